#include "slide_show/core/CommandLine.h"

#include <QDir>
#include <QFileInfo>

namespace korvana::carovex {

CarovexCommandLine ParseCarovexCommandLine(const QStringList& args, const QString& workingFolder) {
  CarovexCommandLine c;
  if (!args.isEmpty()) {
    c.multi = args.first() == QLatin1String("/multi");
    c.portable = args.first() == QLatin1String("/portable");
  }
  // The switches are not arguments that keep the custom show from playing.
  QStringList rest;
  for (int i = 0; i < args.size(); ++i) {
    if (i == 0 && (c.multi || c.portable)) continue;
    rest << args.at(i);
  }
  c.playsCustomShow = rest.isEmpty();

  // A list or folder is the only argument, or the second of two.
  QString candidate;
  if (args.size() == 1 && rest.size() == 1) candidate = args.at(0);
  if (args.size() == 2) candidate = args.at(1);
  if (candidate.isEmpty()) return c;
  const QString absolute = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(candidate));
  if (candidate.toLower().endsWith(QLatin1String(".vfl"))) c.listFile = absolute;
  else if (QFileInfo(absolute).isDir()) c.folder = absolute;
  return c;
}

}  // namespace korvana::carovex
