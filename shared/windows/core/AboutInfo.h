#pragma once
// What every windowed program's about box and Help menu show and open. Headless (Qt Core).
//
// The maker's addresses are settings of this build: one base address holds the product page, the
// online help ("Onlinehelp/index.html") and the update page ("update.html?v=" and the version).
#include <QString>

namespace korvana {

// The version text of every about box's hidden label `wholeversionnumber`.
inline constexpr const char* kSuiteVersionText = "6.16";

inline constexpr const char* kMakerSite = "https://korvana.example/";
inline constexpr const char* kSupportMailAddress = "support@korvana.example";
inline constexpr const char* kFacebookPage = "https://www.facebook.com/KorvanaImaging";
inline constexpr const char* kTwitterPage = "https://twitter.com/KorvanaImaging";

enum class TAboutProgram { Viewer, Carovex, Dellomar, Search, Editor, Tavisk };

struct TAboutInfo {
  const char* className;   // the box's class name in that program
  const char* productName; // "Korvana Viewer"
  const char* readmeName;  // opened by a double click on the product line
};
const TAboutInfo& AboutInfo(TAboutProgram program);

// "Korvana Viewer 6.16".
QString ProductLine(TAboutProgram program, const QString& version = QString::fromLatin1(kSuiteVersionText));
// exeFolder + "/" + the program's read-me name.
QString ReadmePath(TAboutProgram program, const QString& exeFolder);

QString ProductPageAddress();                       // kMakerSite
QString OnlineHelpAddress();                        // kMakerSite + "Onlinehelp/index.html"
QString UpdatePageAddress(const QString& version);  // kMakerSite + "update.html?v=" + version
QString SupportMailLink();                          // "mailto:" + kSupportMailAddress

// The Help menu's commands, the same in every windowed program.
// "Viewer.chm" from exeFolder when it exists, else the online help page.
bool OpenViewerHelp(const QString& exeFolder);
// The update page with the version text of the about box.
bool OpenUpdatePage(const QString& version);
bool OpenFacebookPage();
bool OpenTwitterPage();

}  // namespace korvana
