#include "viewer/metadata/MetadataPart.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QProgressDialog>

#include "platform/ui/MessageBox.h"
#include "viewer/metadata/SetImageInfoForm.h"
#include "platform/text/AtomicFile.h"
#include "viewer/metadata/core/InfoCsv.h"

namespace korvana::viewer {

TMetadataPart::TMetadataPart(QWidget* window, QMenu* tools, std::function<QStringList()> selection)
    : QObject(window), window_(window), selection_(std::move(selection)) {
  setObjectName(QStringLiteral("MetadataPart"));
  GenerateImageInfotoCSV1 = tools->addAction(QStringLiteral("Generate Image Info to CSV"));
  GenerateImageInfotoCSV1->setObjectName(QStringLiteral("GenerateImageInfotoCSV1"));
  GenerateImageInfotoCSV1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+V")));
  connect(GenerateImageInfotoCSV1, &QAction::triggered, this, [this] { GenerateImageInfotoCSV1Click(); });
  GetSetImageInfoForm(window)->SetSource(selection_);
}

void TMetadataPart::GenerateImageInfotoCSV1Click() { RunImageInfoCsvCommand(window_, selection_); }

bool RunImageInfoCsvCommand(QWidget* parent, const std::function<QStringList()>& paths) {
  QFileDialog dialog(parent, QString(), QString(), QStringLiteral("Comma separated values (*.txt)"));
  dialog.setObjectName(QStringLiteral("CSVSaveDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QStringList list = paths ? paths() : QStringList();
  if (list.isEmpty()) return false;
  return ExportImageInfo(parent, list, dialog.selectedFiles().first());
}

bool ExportImageInfo(QWidget* parent, const QStringList& paths, const QString& target) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QProgressDialog progress(QStringLiteral("Generate Image Info to CSV"), QStringLiteral("Cancel"), 0,
                           int(paths.size()), parent);
  progress.setMinimumDuration(500);
  progress.setWindowModality(Qt::WindowModal);
  bool cancelled = false;
  QString error;
  const QByteArray table = metadata::InfoCsvFile(paths, [&](int done) {
    progress.setValue(done);
    QApplication::processEvents();
    cancelled = progress.wasCanceled();
    return !cancelled;
  });
  // A cancelled run writes nothing.
  const bool ok = !cancelled && WriteFileAtomic(target, table, &error);
  QApplication::restoreOverrideCursor();
  if (!cancelled && !ok) ShowWarning(parent, error);
  return ok;
}

}  // namespace korvana::viewer
