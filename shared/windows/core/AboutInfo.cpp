#include "shared/windows/core/AboutInfo.h"

#include <QFileInfo>
#include <QUrl>

#include "platform/sys/Launcher.h"

namespace korvana {

const TAboutInfo& AboutInfo(TAboutProgram program) {
  static const TAboutInfo kInfos[] = {
      {"TAboutBox", "Korvana Viewer", "Readme_Viewer.txt"},
      {"TCarovexAbout", "Korvana Carovex", "Readme_Carovex.txt"},
      {"TAboutBox", "Korvana Dellomar", "Readme_Viewer.txt"},
      {"TFileSearchAboutBox", "Korvana Search", "Readme_Search.txt"},
      {"TEditorAboutBox", "Korvana Editor", "Readme_Editor.txt"},
      {"TTaviskAboutBox", "Korvana Tavisk", "Readme_Tavisk.txt"},
  };
  return kInfos[static_cast<int>(program)];
}

QString ProductLine(TAboutProgram program, const QString& version) {
  return QString::fromLatin1(AboutInfo(program).productName) + QLatin1Char(' ') + version;
}

QString ReadmePath(TAboutProgram program, const QString& exeFolder) {
  return exeFolder + QLatin1Char('/') + QString::fromLatin1(AboutInfo(program).readmeName);
}

QString ProductPageAddress() { return QString::fromLatin1(kMakerSite); }
QString OnlineHelpAddress() { return QString::fromLatin1(kMakerSite) + QStringLiteral("Onlinehelp/index.html"); }

QString UpdatePageAddress(const QString& version) {
  // The version is a label's text; it is encoded so that it can only ever be the query's value.
  return QString::fromLatin1(kMakerSite) + QStringLiteral("update.html?v=") +
         QString::fromLatin1(QUrl::toPercentEncoding(version, "."));
}

QString SupportMailLink() { return QStringLiteral("mailto:") + QString::fromLatin1(kSupportMailAddress); }

bool OpenViewerHelp(const QString& exeFolder) {
  const QString chm = exeFolder + QStringLiteral("/Viewer.chm");
  if (QFileInfo(chm).isFile()) return ShellOpen(chm);
  return ShellOpen(OnlineHelpAddress());
}

bool OpenUpdatePage(const QString& version) { return ShellOpen(UpdatePageAddress(version)); }
bool OpenFacebookPage() { return ShellOpen(QString::fromLatin1(kFacebookPage)); }
bool OpenTwitterPage() { return ShellOpen(QString::fromLatin1(kTwitterPage)); }

}  // namespace korvana
