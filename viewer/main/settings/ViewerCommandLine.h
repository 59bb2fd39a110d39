#pragma once
// What the Viewer's command line asks for. Headless.
//
//   no argument                        a normal start; the stored filter choice is restored
//   exactly "/portable" (case as is)   a portable run; the window then shows as for a normal start
//   exactly one other argument         a file path to open
//   two or more arguments              every argument is ignored, the filter choice is not restored
#include <QString>
#include <QStringList>

namespace korvana::viewer {

inline constexpr const char* kPortableSwitch = "/portable";

enum class TViewerStartKind { vsNormal, vsPortable, vsFile, vsIgnored };

struct TViewerCommandLine {
  TViewerStartKind kind = TViewerStartKind::vsNormal;
  QString filePath;  // vsFile only

  // The stored filter choice is applied only for a start without arguments or a portable one.
  bool RestoresFilterChoice() const {
    return kind == TViewerStartKind::vsNormal || kind == TViewerStartKind::vsPortable;
  }
};

// arguments: the command line without the program name.
TViewerCommandLine ParseViewerCommandLine(const QStringList& arguments);

// The command line is exactly "/portable".
bool IsPortableCommandLine(const QStringList& arguments);

}  // namespace korvana::viewer
