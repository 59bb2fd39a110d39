#pragma once
// Helpers of the window tests (offscreen): modal windows answered from the test, and the suite's
// message boxes answered from a queue and logged. Header-only; the test links Qt Widgets and
// korvana_sys.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "platform/sys/MessageHooks.h"
#include "tests/support/TestEnv.h"

namespace korvana::test {

// Runs `inspect` on the next modal window and closes it (unless the inspection did), so that a
// handler that shows a window modally returns. Watches only while it lives.
class WhenModal {
 public:
  explicit WhenModal(std::function<void(QWidget*)> inspect) : inspect_(std::move(inspect)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        timer_.stop();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        inspect_(modal);
        if (!modal->isVisible()) return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
          dialog->reject();
        else
          modal->close();
      }
    });
    timer_.start();
  }

 private:
  std::function<void(QWidget*)> inspect_;
  QTimer timer_;
};

// While it lives, message boxes take their answers from `answers` (KORVANA_MESSAGE_ANSWERS) and
// are logged to a file in folder (KORVANA_MESSAGE_LOG).
class ScopedMessages {
 public:
  ScopedMessages(const QString& folder, const char* answers) : log_(folder + "/messages.log") {
    QFile::remove(log_);
    qputenv("KORVANA_MESSAGE_LOG", log_.toLocal8Bit());
    qputenv("KORVANA_MESSAGE_ANSWERS", answers);
    ResetMessageAnswerQueue();
  }
  ~ScopedMessages() {
    qunsetenv("KORVANA_MESSAGE_LOG");
    qunsetenv("KORVANA_MESSAGE_ANSWERS");
    ResetMessageAnswerQueue();
  }
  ScopedMessages(const ScopedMessages&) = delete;
  ScopedMessages& operator=(const ScopedMessages&) = delete;
  // The boxes shown so far, one log line each.
  QStringList Lines() const { return QString::fromUtf8(readAll(log_)).split(u'\n', Qt::SkipEmptyParts); }

 private:
  QString log_;
};

}  // namespace korvana::test
