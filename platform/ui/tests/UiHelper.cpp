// ui_helper notify: throws from event handlers under KorvanaApplication and prints what went on.
// ui_helper ppi: prints, per screen, the screen's name, ScreenPpi of a window on it and
// ScaleForPpi(52) there and the window's device pixel ratio.
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/sys/SilentAbort.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/KorvanaApplication.h"

namespace {

enum Kind { kSilent = QEvent::User + 1, kStd, kOther, kPlain };

class Thrower : public QObject {
 public:
  int delivered = 0;
  bool event(QEvent* e) override {
    switch (int(e->type())) {
      case kSilent: korvana::Abort();
      case kStd: throw std::runtime_error("boom: \xC3\xA9vent failed");
      case kOther: throw 42;
      case kPlain: ++delivered; return true;
      default: return QObject::event(e);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  korvana::KorvanaApplication app(argc, argv, "Notify.exe");
  if (argc > 1 && !std::strcmp(argv[1], "ppi")) {
    for (QScreen* s : QGuiApplication::screens()) {
      QWidget w;
      w.setGeometry(QRect(s->geometry().center(), QSize(50, 50)));
      w.show();
      std::printf("%s %d %d %g\n", s->name().toUtf8().constData(), korvana::ScreenPpi(&w),
                  korvana::ScaleForPpi(52, &w), w.devicePixelRatioF());
    }
    // A null widget takes the primary screen's PPI.
    std::printf("primary %d\n",
                korvana::ScreenPpi(nullptr) == qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
    return 0;
  }
  Thrower t;
  // Sent directly, and posted through the event loop.
  for (int k : {kSilent, kPlain, kStd, kPlain, kOther, kPlain}) {
    QEvent e{QEvent::Type(k)};
    QCoreApplication::sendEvent(&t, &e);
  }
  for (int k : {kSilent, kStd, kPlain}) QCoreApplication::postEvent(&t, new QEvent(QEvent::Type(k)));
  QTimer::singleShot(0, &t, [] { throw std::logic_error("from a timer"); });
  QTimer::singleShot(50, &app, &QCoreApplication::quit);
  const int rc = app.exec();
  std::printf("delivered %d caught %d rc %d\n", t.delivered, app.caughtExceptions(), rc);
  return 0;
}
