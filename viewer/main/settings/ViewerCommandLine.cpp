#include "viewer/main/settings/ViewerCommandLine.h"

namespace korvana::viewer {

TViewerCommandLine ParseViewerCommandLine(const QStringList& arguments) {
  TViewerCommandLine line;
  if (arguments.isEmpty()) {
    line.kind = TViewerStartKind::vsNormal;
  } else if (arguments.size() >= 2) {
    line.kind = TViewerStartKind::vsIgnored;
  } else if (arguments.front() == QLatin1String(kPortableSwitch)) {
    line.kind = TViewerStartKind::vsPortable;
  } else {
    line.kind = TViewerStartKind::vsFile;
    line.filePath = arguments.front();
  }
  return line;
}

bool IsPortableCommandLine(const QStringList& arguments) {
  return ParseViewerCommandLine(arguments).kind == TViewerStartKind::vsPortable;
}

}  // namespace korvana::viewer
