#include "shared/windows/FileTransferDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>

#include "platform/ui/MessageBox.h"

namespace korvana {

QString TransferConflictQuestion(const QString& target) {
  return QStringLiteral("%1 already exists.\n\nDo you want to replace it?").arg(target);
}

QString TransferFailureText(const QString& title, const shell::TTransferOutcome& outcome) {
  if (outcome.failed.isEmpty()) return QString();
  QStringList lines{QStringLiteral("%1: %2 file(s) could not be handled:").arg(title).arg(outcome.failed.size())};
  for (const shell::TTransferFailure& f : outcome.failed) lines << QStringLiteral("%1 (%2)").arg(f.source, f.reason);
  return lines.join(u'\n');
}

shell::TTransferOutcome RunFileTransfer(QWidget* parent, const QString& title, const QStringList& sources,
                                        const QString& folder, shell::TTransferMode mode) {
  QProgressDialog progress(title, QStringLiteral("Cancel"), 0, int(sources.size()), parent);
  progress.setObjectName(QStringLiteral("FileTransferProgress"));
  progress.setWindowTitle(title);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(400);
  shell::TTransferHooks hooks;
  hooks.onProgress = [&progress](int index, int, const QString& source) {
    progress.setValue(index);
    progress.setLabelText(QFileInfo(source).fileName());
    QApplication::processEvents();
    return !progress.wasCanceled();
  };
  hooks.onConflict = [parent](const QString&, const QString& target) {
    switch (ShowMessage(parent, TransferConflictQuestion(target), MessageKind::Confirmation,
                        ButtonYes | ButtonNo | ButtonCancel, ButtonNo)) {
      case ButtonYes:
        return shell::TConflictAnswer::Overwrite;
      case ButtonNo:
        return shell::TConflictAnswer::Skip;
      default:
        return shell::TConflictAnswer::Cancel;
    }
  };
  const shell::TTransferOutcome outcome = shell::TransferFiles(sources, folder, mode, hooks);
  progress.setValue(int(sources.size()));
  if (const QString text = TransferFailureText(title, outcome); !text.isEmpty()) ShowWarning(parent, text);
  return outcome;
}

}  // namespace korvana
