#include "viewer/export/ExportPart.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include "platform/sys/FormatSettings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "viewer/export/core/FileListExport.h"
#include "viewer/preview/ViewAccess.h"

namespace korvana::viewer {

TExportPart::TExportPart(QWidget* window, QMenu* tools, std::function<QAbstractItemView*()> fileList)
    : QObject(window), window_(window), fileList_(std::move(fileList)) {
  setObjectName(QStringLiteral("ExportPart"));
  SaveContent1 = NewAction(window, QStringLiteral("SaveContent1"), QStringLiteral("Generate File Listing"));
  SaveContent1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  connect(SaveContent1, &QAction::triggered, this, &TExportPart::SaveContent1Click);
  tools->addAction(SaveContent1);
}

void TExportPart::SaveContent1Click() {
  const QStringList filters = ExportFilterCaptions();
  QFileDialog dialog(window_, QStringLiteral("Save As"));
  dialog.setObjectName(QStringLiteral("SaveDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  // Every question goes through the suite's message helper: the dialog asks nothing itself, and a
  // name that exists, as typed or as the extension rule changes it, is asked about below.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString typed = dialog.selectedFiles().first();
  const int index = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
  const ExportFilter filter = ExportFilterFromIndex(index);
  const QString path = ExportFileName(typed, filter);
  ReplaceMode mode = ReplaceMode::NeverReplace;
  if (QFileInfo::exists(path)) {
    if (NeedsReplaceQuestion(typed, path, false)) {
      const MessageButton answer =
          ShowMessage(window_, QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                      MessageKind::Confirmation, ButtonYes | ButtonNo, ButtonNo);
      if (answer != ButtonYes) return;
    }
    mode = ReplaceMode::Replace;
  }
  const QString separators = CurrentFormatSettings().listSeparator;
  const QChar listSeparator = separators.isEmpty() ? QLatin1Char(',') : separators.at(0);
  const QByteArray bytes = ExportBytes(VisibleTable(fileList_ ? fileList_() : nullptr), filter, listSeparator);
  QString error;
  if (!WriteExportFile(path, bytes, mode, &error))
    ShowMessage(window_, QStringLiteral("\n\rSorry, cannot save %1\n%2").arg(QFileInfo(path).fileName(), error),
                MessageKind::Warning, ButtonOK);
}

}  // namespace korvana::viewer
