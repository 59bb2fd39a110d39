// Members of TMainForm1 for "Generate File Listing": the save dialog, the file name rule and the
// write of the file list's visible rows and columns.
#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include "platform/sys/FormatSettings.h"
#include "platform/ui/MessageBox.h"
#include "viewer/export/core/FileListExport.h"
#include "viewer/main/MainForm.h"
#include "viewer/preview/PreviewWindows.h"
#include "viewer/preview/ViewAccess.h"

namespace korvana::viewer {

void TMainForm1::BuildExport() {
  auto* item = new QAction(QStringLiteral("Generate File Listing"), this);
  item->setObjectName(QStringLiteral("SaveContent1"));
  item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  connect(item, &QAction::triggered, this, &TMainForm1::SaveContent1Click);
  Tools1->addAction(item);
}

void TMainForm1::SaveContent1Click() {
  const QStringList filters = ExportFilterCaptions();
  QFileDialog dialog(this, QStringLiteral("Save As"));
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
          ShowMessage(this, QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                      MessageKind::Confirmation, ButtonYes | ButtonNo, ButtonNo);
      if (answer != ButtonYes) return;
    }
    mode = ReplaceMode::Replace;
  }
  const QString separators = CurrentFormatSettings().listSeparator;
  const QChar listSeparator = separators.isEmpty() ? QLatin1Char(',') : separators.at(0);
  const QByteArray bytes = ExportBytes(VisibleTable(previewState_->FileList()), filter, listSeparator);
  QString error;
  if (!WriteExportFile(path, bytes, mode, &error))
    ShowMessage(this, QStringLiteral("\n\rSorry, cannot save %1\n%2").arg(QFileInfo(path).fileName(), error),
                MessageKind::Warning, ButtonOK);
}

}  // namespace korvana::viewer
