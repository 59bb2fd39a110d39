#pragma once
// Which sibling programs' commands the Viewer's windows hide because the executable is missing
// from the folder of the Viewer's executable. Nothing is hidden for Dellomar or Tavisk. Headless.
#include <QString>

namespace korvana::viewer {

struct TMissingSiblings {
  bool carovex = false;  // "Carovex.exe"
  bool editor = false;   // "Editor.exe"
  bool search = false;   // "Search.exe"
  // The separators between the commands go only when all three are missing.
  bool All() const { return carovex && editor && search; }
};

TMissingSiblings FindMissingSiblings(const QString& exeFolder);

}  // namespace korvana::viewer
