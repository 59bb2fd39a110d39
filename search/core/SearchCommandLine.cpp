#include "search/core/SearchCommandLine.h"

#include <QDir>

namespace korvana::search {

TSearchCommandLine ParseSearchCommandLine(const QStringList& args, const QString& workingFolder) {
  TSearchCommandLine c;
  if (args.size() != 1) return c;
  const QString& arg = args.first();
  if (arg == QLatin1String(kPortableSwitch)) {
    c.portable = true;
    return c;
  }
  c.hasFolder = true;
  // The long form of the folder; an argument that names no path stands as it is.
  if (arg.trimmed().isEmpty()) {
    c.folder = arg;
    return c;
  }
  c.folder = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(arg));
  return c;
}

}  // namespace korvana::search
