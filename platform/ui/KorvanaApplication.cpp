#include "platform/ui/KorvanaApplication.h"

#include <QFileInfo>
#include <exception>

#include "platform/sys/CrashReport.h"
#include "platform/sys/SilentAbort.h"
#include "platform/ui/MessageBox.h"

namespace korvana {

KorvanaApplication::KorvanaApplication(int& argc, char** argv, const QString& programName)
    : QApplication(argc, argv) {
  QString name = programName;
  if (name.isEmpty() && argc > 0 && argv[0]) name = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
  InstallCrashReporter(name);
}

bool KorvanaApplication::notify(QObject* receiver, QEvent* event) {
  QString text;
  try {
    return QApplication::notify(receiver, event);
  } catch (const SilentAbort&) {
    return false;
  } catch (const std::exception& e) {
    text = QString::fromUtf8(e.what());
  } catch (...) {
    text = QStringLiteral("Unknown exception");
  }
  ++caught_;
  ReportException(text);
  // A failure while the box itself is up is only reported, so that one fault cannot stack boxes.
  if (depth_ == 0) {
    ++depth_;
    try {
      ShowMessage(nullptr, text, MessageKind::Warning, ButtonOK);
    } catch (...) {
    }
    --depth_;
  }
  return false;
}

}  // namespace korvana
