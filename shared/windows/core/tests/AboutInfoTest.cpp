#include <gtest/gtest.h>

#include <QFile>

#include "shared/windows/core/AboutInfo.h"
#include "shared/windows/tests/StubProgram.h"
#include "shared/windows/tests/TestPrint.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

TEST(AboutInfo, EveryProgramsLineAndReadme) {
  struct Case {
    TAboutProgram program;
    const char* className;
    const char* line;
    const char* readme;
  } cases[] = {
      {TAboutProgram::Viewer, "TAboutBox", "Korvana Viewer 6.16", "Readme_Viewer.txt"},
      {TAboutProgram::Carovex, "TCarovexAbout", "Korvana Carovex 6.16", "Readme_Carovex.txt"},
      {TAboutProgram::Dellomar, "TAboutBox", "Korvana Dellomar 6.16", "Readme_Viewer.txt"},
      {TAboutProgram::Search, "TFileSearchAboutBox", "Korvana Search 6.16", "Readme_Search.txt"},
      {TAboutProgram::Editor, "TEditorAboutBox", "Korvana Editor 6.16", "Readme_Editor.txt"},
      {TAboutProgram::Tavisk, "TTaviskAboutBox", "Korvana Tavisk 6.16", "Readme_Tavisk.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(AboutInfo(c.program).className, c.className);
    EXPECT_EQ(ProductLine(c.program), c.line);
    EXPECT_EQ(ReadmePath(c.program, "/opt/k"), QString("/opt/k/") + c.readme);
  }
}

TEST(AboutInfo, AddressesKeepTheirFixedPaths) {
  EXPECT_EQ(OnlineHelpAddress(), QString(kMakerSite) + "Onlinehelp/index.html");
  EXPECT_EQ(UpdatePageAddress("6.16"), QString(kMakerSite) + "update.html?v=6.16");
  // A label text cannot add further query keys or a fragment.
  EXPECT_EQ(UpdatePageAddress("6.16&x=1#f"), QString(kMakerSite) + "update.html?v=6.16%26x%3D1%23f");
  EXPECT_EQ(SupportMailLink(), QString("mailto:") + kSupportMailAddress);
  EXPECT_TRUE(QString(kMakerSite).endsWith('/'));
}

class HelpCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = test::freshDir("help-exe");
    bin = test::freshDir("help-bin");
    xdgOpen = test::InstallStub(bin, "xdg-open");
    oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
  }
  void TearDown() override { qputenv("PATH", oldPath); }
  QString exe, bin, xdgOpen;
  QByteArray oldPath;
};

TEST_F(HelpCommands, HelpFileWhenPresentElseOnlineHelp) {
  ASSERT_TRUE(OpenViewerHelp(exe));
  test::writeAll(exe + "/Viewer.chm", "chm");
  ASSERT_TRUE(OpenViewerHelp(exe));
  ASSERT_TRUE(OpenUpdatePage(kSuiteVersionText));
  ASSERT_TRUE(OpenFacebookPage());
  ASSERT_TRUE(OpenTwitterPage());
  const QList<QStringList> calls = test::WaitForStubCalls(xdgOpen, 5);
  ASSERT_EQ(calls.size(), 5);
  QStringList targets;
  for (const QStringList& c : calls) targets << c.value(0);
  // Detached starts may finish in any order.
  targets.sort();
  QStringList expected{OnlineHelpAddress(), exe + "/Viewer.chm", UpdatePageAddress("6.16"), kFacebookPage, kTwitterPage};
  expected.sort();
  EXPECT_EQ(targets, expected);
}

}  // namespace
