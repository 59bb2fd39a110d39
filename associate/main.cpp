// Associate.exe: registers or removes the Viewer's file associations from its command line (in the
// registry store and on the desktop), prints one line on failure and ends. No window, no settings,
// no single-instance guard.
#include <QCoreApplication>
#include <cstdio>

#include "associate/Association.h"
#include "associate/DesktopAssociation.h"
#include "associate/FileRegGroups.h"
#include "shared/core/CommandLine.h"

namespace {

// The notice that file associations changed. Every reader of the registry store reads it afresh
// at each call, and the desktop watches mimeapps.list and its applications folder itself, so no
// process holds associations that would need refreshing: the notice has no receiver here.
void NotifyAssociationsChanged() {}

// Associate's own words: its two switches and the group tokens "FR1" to "FR23". It takes no path,
// so nothing it understands is ever resolved against the working folder.
QStringList AssociateWords() {
  QStringList words{QStringLiteral("/register"), QStringLiteral("/unregister")};
  for (int n = 1; n <= korvana::kFileRegGroupCount; ++n) words << korvana::FileRegToken(n);
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString viewerPath = korvana::AssociateViewerPath(QCoreApplication::applicationDirPath());
  QStringList arguments = QCoreApplication::arguments();
  arguments = QStringList{arguments.value(0)} + korvana::ResolvePathArguments(arguments.mid(1), AssociateWords());
  korvana::AssociationContext context;
  context.desktop = [&context, &viewerPath](const korvana::AssociationChange& change, QString* error) {
    return korvana::ApplyDesktopAssociations(context, change, viewerPath, korvana::UserDesktopPlaces(), error);
  };
  const korvana::AssociateRun run = korvana::RunAssociate(arguments, viewerPath, context, NotifyAssociationsChanged);
  if (!run.output.isEmpty()) {
    std::fputs(run.output.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
  }
  return run.exitCode;
}
