#include "shared/core/CommandLine.h"

#include <QDir>

namespace korvana {

QStringList ResolvePathArguments(const QStringList& arguments, const QStringList& words,
                                 const QString& workingFolder) {
  const QString base = workingFolder.isEmpty() ? QDir::currentPath() : workingFolder;
  QStringList resolved;
  resolved.reserve(arguments.size());
  for (const QString& argument : arguments) {
    if (argument.isEmpty() || argument.startsWith(QLatin1Char('/')) || words.contains(argument))
      resolved << argument;
    else
      resolved << QDir::cleanPath(base + QLatin1Char('/') + argument);
  }
  return resolved;
}

}  // namespace korvana
