#pragma once
// The application object of every windowed program. It installs the crash reporter for the program
// and is the exception boundary of event delivery: an exception that leaves an event handler is
// caught in notify(); the silent abort (SilentAbort) is swallowed without a word, any other
// exception is appended to the crash report (ReportException) and shown in a warning box with its
// text, and the program goes on. GUI thread only.
#include <QApplication>
#include <QString>

namespace korvana {

class KorvanaApplication : public QApplication {
  Q_OBJECT
 public:
  // programName names the crash report ("Viewer.exe"); empty: the file name of argv[0].
  KorvanaApplication(int& argc, char** argv, const QString& programName = {});

  bool notify(QObject* receiver, QEvent* event) override;

  // Number of exceptions (other than the silent abort) caught by notify() so far.
  int caughtExceptions() const { return caught_; }

 private:
  int caught_ = 0;
  int depth_ = 0;  // nesting of reports, so a box that throws while showing is not shown again
};

}  // namespace korvana
