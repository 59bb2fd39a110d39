#pragma once
// "Copy To" / "Move To" with a progress dialog (cancellable between files) and a question for every
// target that exists: Yes replaces it, No leaves the file, Cancel stops. Failures are listed in one
// warning at the end. GUI thread; runs the transfer on it, processing events between files.
#include <QString>
#include <QStringList>

#include "platform/shell/FileTransfer.h"

class QWidget;

namespace korvana {

// The question asked for an existing target.
QString TransferConflictQuestion(const QString& target);
// The warning after a transfer with failures (empty when there were none).
QString TransferFailureText(const QString& title, const shell::TTransferOutcome& outcome);

shell::TTransferOutcome RunFileTransfer(QWidget* parent, const QString& title, const QStringList& sources,
                                        const QString& folder, shell::TTransferMode mode);

}  // namespace korvana
