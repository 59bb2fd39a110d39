#pragma once
// Search's command line (the arguments after the program): none; exactly "/portable" (letter case
// as written); or one other argument, a folder that becomes the location without starting a search.
// Two or more arguments are ignored. Headless.
#include <QString>
#include <QStringList>

namespace korvana::search {

inline constexpr const char* kPortableSwitch = "/portable";

struct TSearchCommandLine {
  bool portable = false;
  bool hasFolder = false;
  QString folder;  // the location text: absolute and cleaned ("a/../b" gives ".../b")
};

// A relative folder is taken against workingFolder (the process's working folder at start).
TSearchCommandLine ParseSearchCommandLine(const QStringList& args, const QString& workingFolder);

}  // namespace korvana::search
