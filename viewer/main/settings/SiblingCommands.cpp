#include "viewer/main/settings/SiblingCommands.h"

#include <QFileInfo>

namespace korvana::viewer {
namespace {
bool Missing(const QString& folder, const char* name) {
  return !QFileInfo(folder + QLatin1Char('/') + QLatin1String(name)).isFile();
}
}  // namespace

TMissingSiblings FindMissingSiblings(const QString& exeFolder) {
  TMissingSiblings m;
  m.carovex = Missing(exeFolder, "Carovex.exe");
  m.editor = Missing(exeFolder, "Editor.exe");
  m.search = Missing(exeFolder, "Search.exe");
  return m;
}

}  // namespace korvana::viewer
