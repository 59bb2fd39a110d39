#pragma once
// The player's command line: "/multi" (first argument, exactly: no single-instance guard),
// "/portable" (first argument, exactly), and a ".vfl" list or a folder as the only argument or the
// second of two. Relative list and folder paths are taken from the working folder. Headless.
#include <QString>
#include <QStringList>

namespace korvana::carovex {

struct CarovexCommandLine {
  bool multi = false;
  bool portable = false;
  QString listFile;  // absolute path of a ".vfl" (any letter case) argument, else empty
  QString folder;    // absolute path of a folder argument, else empty
  // Only "/multi" and "/portable" (or nothing): an existing "CustomShow.txt" is played and keeps
  // the folders from being scanned.
  bool playsCustomShow = true;
};

// args without the program name; workingFolder resolves relative paths.
CarovexCommandLine ParseCarovexCommandLine(const QStringList& args, const QString& workingFolder);

}  // namespace korvana::carovex
