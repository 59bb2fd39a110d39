// The shared windows on the offscreen platform: their components, handlers and files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "platform/registry/Registry.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/windows/AboutBox.h"
#include "shared/windows/ExternalProgramsChooser.h"
#include "shared/windows/HistogramBox.h"
#include "shared/windows/WallpaperForm.h"
#include "shared/windows/core/Wallpaper.h"
#include "shared/windows/tests/TestPrint.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

// Screenshots of the windows go to KORVANA_SCREENSHOT_DIR when it is set (to be looked at).
void SaveScreenshot(QWidget* w, const char* name) {
  const QString dir = qEnvironmentVariable("KORVANA_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  w->grab().save(dir + "/" + name + ".png");
}

// Distinct colours in a grab: a window that drew its texts has many.
int ColourCount(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  return colours.size();
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshDir("windows");
    launchLog = dir + "/launch.log";
    messageLog = dir + "/message.log";
    qputenv("KORVANA_LAUNCH_LOG", launchLog.toLocal8Bit());
    qputenv("KORVANA_MESSAGE_LOG", messageLog.toLocal8Bit());
  }
  void TearDown() override {
    qunsetenv("KORVANA_LAUNCH_LOG");
    qunsetenv("KORVANA_MESSAGE_LOG");
    qunsetenv("KORVANA_MESSAGE_ANSWERS");
  }
  QStringList Lines(const QString& file) const {
    return QString::fromUtf8(test::readAll(file)).split('\n', Qt::SkipEmptyParts);
  }
  QString dir, launchLog, messageLog;
};

// ---- about box ----

using AboutBoxTest = LogTest;

TEST_F(AboutBoxTest, ComponentsOfEveryProgramsBox) {
  TAboutBox viewer;
  TCarovexAbout carovex;
  TFileSearchAboutBox search;
  TEditorAboutBox editor;
  TTaviskAboutBox tavisk;
  TAboutBox dellomar(TAboutProgram::Dellomar);
  struct Case {
    TAboutBox* box;
    const char* className;
    const char* line;
  } cases[] = {{&viewer, "TAboutBox", "Korvana Viewer 6.16"},   {&carovex, "TCarovexAbout", "Korvana Carovex 6.16"},
               {&search, "TFileSearchAboutBox", "Korvana Search 6.16"},
               {&editor, "TEditorAboutBox", "Korvana Editor 6.16"}, {&tavisk, "TTaviskAboutBox", "Korvana Tavisk 6.16"},
               {&dellomar, "TAboutBox", "Korvana Dellomar 6.16"}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.box->objectName(), c.className);
    EXPECT_EQ(c.box->windowTitle(), "About");
    EXPECT_EQ(c.box->size(), QSize(479, 421));
    EXPECT_EQ(c.box->wholeversionnumber->text(), "6.16");
    EXPECT_TRUE(c.box->wholeversionnumber->isHidden());
    EXPECT_EQ(c.box->ProductNameVersion->text(), c.line);
    EXPECT_EQ(c.box->ProductNameVersion->toolTip(), "Change Log");
    EXPECT_EQ(c.box->EmailLink->text(), kSupportMailAddress);
    EXPECT_EQ(c.box->WebsiteLink->text(), ProductPageAddress());
    EXPECT_TRUE(c.box->OKButton->isDefault());
    EXPECT_EQ(c.box->findChild<QLabel*>("ProductNameVersion"), c.box->ProductNameVersion);
  }
}

TEST_F(AboutBoxTest, DoubleClicksOpenReadmeMailAndProductPage) {
  TAboutBox viewer;
  TAboutBox dellomar(TAboutProgram::Dellomar);
  viewer.SetProgramFolder(dir);
  dellomar.SetProgramFolder(dir + "/dellomar");
  viewer.show();
  QTest::mouseDClick(viewer.ProductNameVersion, Qt::LeftButton);
  QTest::mouseDClick(viewer.EmailLink, Qt::LeftButton);
  QTest::mouseDClick(viewer.WebsiteLink, Qt::LeftButton);
  dellomar.ProductNameVersionDblClick();
  EXPECT_EQ(Lines(launchLog), (QStringList{"open\t" + dir + "/Readme_Viewer.txt", "open\tmailto:" + QString(kSupportMailAddress),
                                           "open\t" + ProductPageAddress(),
                                           "open\t" + dir + "/dellomar/Readme_Viewer.txt"}));
}

TEST_F(AboutBoxTest, HoverUnderlinesAndKeepsOtherStyles) {
  TAboutBox box;
  struct Case {
    QLabel* label;
    void (TAboutBox::*enter)();
    void (TAboutBox::*leave)();
  } cases[] = {
      {box.ProductNameVersion, &TAboutBox::ProductNameVersionMouseEnter, &TAboutBox::ProductNameVersionMouseLeave},
      {box.EmailLink, &TAboutBox::EmailLinkMouseEnter, &TAboutBox::EmailLinkMouseLeave},
      {box.WebsiteLink, &TAboutBox::WebsiteLinkMouseEnter, &TAboutBox::WebsiteLinkMouseLeave},
  };
  for (const Case& c : cases) {
    QFont f = c.label->font();
    f.setItalic(true);
    c.label->setFont(f);
    const bool bold = c.label->font().bold();
    (box.*c.enter)();
    EXPECT_TRUE(c.label->font().underline()) << c.label->objectName();
    EXPECT_TRUE(c.label->font().italic());
    EXPECT_EQ(c.label->font().bold(), bold);
    // Through the real events too.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(c.label, &leave);
    EXPECT_FALSE(c.label->font().underline()) << c.label->objectName();
    EXPECT_TRUE(c.label->font().italic());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(c.label, &enter);
    EXPECT_TRUE(c.label->font().underline());
    (box.*c.leave)();
    EXPECT_FALSE(c.label->font().underline());
  }
  EXPECT_TRUE(box.ProductNameVersion->font().bold());
}

TEST_F(AboutBoxTest, OkClosesAndTheBoxIsKept) {
  TAboutBox* box = GetAboutBox();
  EXPECT_EQ(GetAboutBox(TAboutProgram::Search), box);
  box->show();
  QTest::mouseClick(box->OKButton, Qt::LeftButton);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(box->result(), QDialog::Accepted);
  box->show();
  const QImage shot = box->grab().toImage();
  EXPECT_EQ(shot.size(), box->size() * box->devicePixelRatio());
  EXPECT_GT(ColourCount(shot), 20);
  SaveScreenshot(box, "about-box");
  box->hide();
}

// ---- "Open With" programs dialog ----

class ChooserTest : public LogTest {
 protected:
  void SetUp() override {
    LogTest::SetUp();
    QDir(SettingsFolder()).removeRecursively();
    file = SettingsFolder() + "/ExternalProgramConfigs.ini";
    for (int n = 1; n <= 9; ++n) {
      auto* item = new QAction(QString("%1.").arg(n), &owner);
      item->setEnabled(false);
      items << item;
      companions << new QAction(&owner);
    }
  }
  void TearDown() override {
    TExternalProgramsChooserForm::ProgramChooser() = saved;
    LogTest::TearDown();
  }
  // Opens the dialog as the menu command does (without waiting in a modal loop).
  static void Open(TExternalProgramsChooserForm& form) {
    form.show();
    QApplication::processEvents();
  }
  void Choose(const QString& path) {
    TExternalProgramsChooserForm::ProgramChooser() = [path](QWidget*) { return path; };
  }
  QObject owner;
  QList<QAction*> items, companions;
  QString file;
  std::function<QString(QWidget*)> saved = TExternalProgramsChooserForm::ProgramChooser();
};

QByteArray FileOf(const QStringList& names, const QStringList& paths, const QStringList& parameters) {
  QByteArray b = "3\r\n10\r\n";
  for (const QStringList* column : {&names, &paths, &parameters})
    for (const QString& cell : *column) b += cell.toUtf8() + "\r\n";
  return b;
}

QStringList Placeholders(const char* header) {
  QStringList l{header};
  for (int n = 1; n <= 9; ++n) l << QString("%1.").arg(n);
  return l;
}
QStringList Empty(const char* header) {
  QStringList l{header};
  for (int n = 1; n <= 9; ++n) l << "";
  return l;
}

TEST_F(ChooserTest, LayoutOfTheDialog) {
  TExternalProgramsChooserForm form;
  EXPECT_EQ(form.windowTitle(), "External Programs Chooser");
  EXPECT_EQ(form.size(), QSize(947, 303));
  EXPECT_EQ(form.StringGrid1->columnCount(), 3);
  EXPECT_EQ(form.StringGrid1->rowCount(), 9);  // programs below the header row
  EXPECT_EQ(form.StringGrid1->columnWidth(0), 200);
  EXPECT_EQ(form.StringGrid1->columnWidth(1), 500);
  EXPECT_EQ(form.StringGrid1->columnWidth(2), 300);
  EXPECT_EQ(form.StringGrid1->horizontalHeaderItem(0)->text(), "Program Name");
  EXPECT_EQ(form.StringGrid1->horizontalHeaderItem(2)->text(), "Parameters");
  EXPECT_EQ(form.StringGrid1->item(4, 0)->text(), "5.");
  EXPECT_TRUE(form.ProgramPathEdit->isReadOnly());
  EXPECT_EQ(form.ProgramPathEdit->toolTip(), "Program Path");
  EXPECT_EQ(form.ProgramParametersEdit->toolTip(), "Parameters for Program");
  EXPECT_EQ(form.ApplyButton->text(), "   A&pply   ");
  EXPECT_EQ(form.ApplyButton->toolTip(), "Saves Config");
  EXPECT_EQ(form.ChangeButton->toolTip(), "Apply Program Path and Parameters to Selected Line");
  EXPECT_EQ(form.BrowseButton->toolTip(), "Browse Program");
  EXPECT_EQ(form.Help1->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(ChooserTest, FirstUseWritesTheThirtyTwoLinesAndKeepsItemsOff) {
  TExternalProgramsChooserForm form;
  form.SetOpenWithItems(items, companions);
  EXPECT_FALSE(QFile::exists(file));  // reading never writes
  Open(form);
  form.ApplyButtonClick();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(test::readAll(file), FileOf(Placeholders("Program Name"), Empty("Path"), Empty("Parameters")));
  for (int n = 1; n <= 9; ++n) {
    EXPECT_EQ(items[n - 1]->text(), QString("%1.").arg(n));
    EXPECT_FALSE(items[n - 1]->isEnabled()) << n;
    EXPECT_FALSE(companions[n - 1]->isEnabled()) << n;
  }
}

TEST_F(ChooserTest, BrowseAndChangeNameTheRowAndEnableItsItem) {
  TExternalProgramsChooserForm form;
  form.SetOpenWithItems(items, companions);
  Open(form);
  form.SelectRow(3);
  Choose("/opt/tools/editor.exe");
  QTest::mouseClick(form.BrowseButton, Qt::LeftButton);
  EXPECT_EQ(form.ProgramPathEdit->text(), "/opt/tools/editor.exe");
  form.ProgramParametersEdit->setText("-v \"x y\"");
  QTest::mouseClick(form.ChangeButton, Qt::LeftButton);
  EXPECT_EQ(form.StringGrid1->item(2, 0)->text(), "editor");
  // Selecting another row shows its cells; back on row 3 they return.
  form.SelectRow(5);
  EXPECT_EQ(form.ProgramPathEdit->text(), "");
  form.SelectRow(3);
  EXPECT_EQ(form.ProgramPathEdit->text(), "/opt/tools/editor.exe");
  EXPECT_EQ(form.ProgramParametersEdit->text(), "-v \"x y\"");
  // A cancelled open dialog keeps the path.
  Choose("");
  form.BrowseButtonClick();
  EXPECT_EQ(form.ProgramPathEdit->text(), "/opt/tools/editor.exe");
  form.close();
  EXPECT_EQ(items[2]->text(), "editor");
  EXPECT_TRUE(items[2]->isEnabled());
  EXPECT_TRUE(companions[2]->isEnabled());
  EXPECT_FALSE(items[1]->isEnabled());
  QStringList names = Placeholders("Program Name"), paths = Empty("Path"), params = Empty("Parameters");
  names[3] = "editor";
  paths[3] = "/opt/tools/editor.exe";
  params[3] = "-v \"x y\"";
  EXPECT_EQ(test::readAll(file), FileOf(names, paths, params));
}

TEST_F(ChooserTest, ChangeWithoutPathDoesNothingAndClearAllDisablesAll) {
  QStringList names = Placeholders("Program Name"), paths = Empty("Path"), params = Empty("Parameters");
  names[1] = "gimp";
  paths[1] = "/usr/bin/gimp";
  names[7] = "";
  test::writeAll(file, FileOf(names, paths, params));
  TExternalProgramsChooserForm form;
  form.SetOpenWithItems(items);
  Open(form);
  form.SelectRow(2);
  form.ProgramParametersEdit->setText("-x");
  form.ChangeButtonClick();  // no path: nothing
  EXPECT_EQ(form.Grid().cell(2, 2), "");
  form.ClearAllButtonClick();
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(test::readAll(file), FileOf(names, paths, params)) << "the file waits for the close";
  form.close();
  EXPECT_EQ(test::readAll(file), FileOf(Placeholders("Program Name"), Empty("Path"), Empty("Parameters")));
  for (QAction* item : items) EXPECT_FALSE(item->isEnabled()) << item->text();
}

TEST_F(ChooserTest, TableSurvivesARestartByteExact) {
  QByteArray written;
  {
    TExternalProgramsChooserForm first;
    Open(first);
    first.SelectRow(1);
    Choose("/usr/bin/gimp");
    first.BrowseButtonClick();
    first.ProgramParametersEdit->setText("--new-instance $HOME;x");
    first.ChangeButtonClick();
    first.SelectRow(9);
    Choose("/opt/Ü tools/view er");
    first.BrowseButtonClick();
    first.ChangeButtonClick();
    first.close();
    written = test::readAll(file);
  }
  // The next run reads it, shows it and writes it back unchanged.
  TExternalProgramsChooserForm second;
  second.SetOpenWithItems(items);
  EXPECT_EQ(second.Grid().cell(0, 9), "view er");
  EXPECT_EQ(second.Grid().cell(2, 1), "--new-instance $HOME;x");
  Open(second);
  second.close();
  EXPECT_EQ(test::readAll(file), written);
  EXPECT_EQ(items[0]->text(), "gimp");
  EXPECT_EQ(items[8]->text(), "view er");
}

TEST_F(ChooserTest, AnotherProgramsChangeIsReadNotOverwritten) {
  TExternalProgramsChooserForm viewer;
  viewer.SetOpenWithItems(items);
  Open(viewer);
  viewer.close();
  // Another program's dialog writes the table meanwhile.
  QStringList names = Placeholders("Program Name"), paths = Empty("Path"), params = Empty("Parameters");
  names[4] = "darktable";
  paths[4] = "/usr/bin/darktable";
  const QByteArray others = FileOf(names, paths, params);
  {
    TExternalProgramsChooserForm other;
    other.SelectRow(4);
    Choose("/usr/bin/darktable");
    other.BrowseButtonClick();
    Open(other);
    other.SelectRow(4);
    other.ChangeButtonClick();
    other.close();
  }
  ASSERT_EQ(test::readAll(file), others);
  // The live table follows the file, and this program's next close keeps the other's row.
  EXPECT_EQ(viewer.Grid().cell(1, 4), "/usr/bin/darktable");
  Open(viewer);
  viewer.close();
  EXPECT_EQ(test::readAll(file), others);
  EXPECT_EQ(items[3]->text(), "darktable");
  EXPECT_TRUE(items[3]->isEnabled());
}

TEST_F(ChooserTest, HelpKeyAndSingleDialog) {
  TExternalProgramsChooserForm form;
  int helped = 0;
  form.SetHelpHandler([&] { ++helped; });
  form.Help1->trigger();
  EXPECT_EQ(helped, 1);
  TExternalProgramsChooserForm* shared = GetExternalProgramsChooserForm();
  EXPECT_EQ(GetExternalProgramsChooserForm(), shared);
  TCarovexExternalProgramsChooserForm carovex;
  EXPECT_EQ(carovex.objectName(), "TCarovexExternalProgramsChooserForm");
  Open(form);
  form.SelectRow(2);
  const QImage shot = form.grab().toImage();
  EXPECT_GT(ColourCount(shot), 20);
  SaveScreenshot(&form, "open-with-programs");
  form.close();
}

TEST_F(ChooserTest, UnwritableFileIsReportedNotSilentlyLost) {
  QDir().mkpath(file);  // a folder where the file should be
  TExternalProgramsChooserForm form;
  Open(form);
  form.SelectRow(1);
  Choose("/usr/bin/gimp");
  form.BrowseButtonClick();
  form.ChangeButtonClick();  // a change that cannot be saved
  form.close();
  const QStringList messages = Lines(messageLog);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Warning\tOK\t")) << messages[0];
}

TEST_F(ChooserTest, CloseWithoutChangeNeverOverwritesAnotherProgramsTable) {
  test::writeAll(file, FileOf(Placeholders("Program Name"), Empty("Path"), Empty("Parameters")));
  TExternalProgramsChooserForm viewer;
  viewer.SetOpenWithItems(items);
  Open(viewer);
  // While the dialog is open another program saves its table.
  QStringList names = Placeholders("Program Name"), paths = Empty("Path"), params = Empty("Parameters");
  names[6] = "darktable";
  paths[6] = "/usr/bin/darktable";
  const QByteArray others = FileOf(names, paths, params);
  test::writeAll(file + ".new", others);
  ASSERT_TRUE(QFile::remove(file) && QFile::rename(file + ".new", file));
  // Escape closes without a change: the file stays the other program's, and the items follow it.
  QTest::keyClick(&viewer, Qt::Key_Escape);
  EXPECT_FALSE(viewer.isVisible());
  EXPECT_EQ(test::readAll(file), others);
  EXPECT_EQ(items[5]->text(), "darktable");
  EXPECT_TRUE(items[5]->isEnabled());
  EXPECT_EQ(viewer.Grid().cell(1, 6), "/usr/bin/darktable");
  EXPECT_TRUE(Lines(messageLog).isEmpty());
}

TEST_F(ChooserTest, ChangeMergesWithATableSavedMeanwhile) {
  QStringList names = Placeholders("Program Name"), paths = Empty("Path"), params = Empty("Parameters");
  names[2] = "old two";
  paths[2] = "/usr/bin/old-two";
  test::writeAll(file, FileOf(names, paths, params));
  TExternalProgramsChooserForm viewer;
  viewer.SetOpenWithItems(items);
  Open(viewer);
  viewer.SelectRow(1);
  Choose("/usr/bin/gimp");
  viewer.BrowseButtonClick();
  viewer.ChangeButtonClick();
  viewer.SelectRow(2);
  Choose("/usr/bin/krita");
  viewer.BrowseButtonClick();
  viewer.ChangeButtonClick();
  // Another program saves rows 2 and 5 meanwhile.
  QStringList theirNames = names, theirPaths = paths;
  theirNames[2] = "their two";
  theirPaths[2] = "/usr/bin/their-two";
  theirNames[5] = "darktable";
  theirPaths[5] = "/usr/bin/darktable";
  test::writeAll(file + ".new", FileOf(theirNames, theirPaths, params));
  ASSERT_TRUE(QFile::remove(file) && QFile::rename(file + ".new", file));
  viewer.close();
  // Row 1 and row 2 are this user's edits (row 2, changed by both, goes to the later save); row 5
  // stays the other program's.
  QStringList wantNames = theirNames, wantPaths = theirPaths;
  wantNames[1] = "gimp";
  wantPaths[1] = "/usr/bin/gimp";
  wantNames[2] = "krita";
  wantPaths[2] = "/usr/bin/krita";
  EXPECT_EQ(test::readAll(file), FileOf(wantNames, wantPaths, params));
  EXPECT_EQ(items[4]->text(), "darktable");
  EXPECT_TRUE(items[4]->isEnabled());
  EXPECT_EQ(items[0]->text(), "gimp");
}

TEST_F(ChooserTest, ProgramPathWithALineBreakIsRefusedWhenChosen) {
  TExternalProgramsChooserForm form;
  form.SetOpenWithItems(items);
  Open(form);
  form.SelectRow(4);
  for (const QString& bad : {QStringLiteral("/opt/two\nlines"), QStringLiteral("/opt/cr\rhere")}) {
    Choose(bad);
    form.BrowseButtonClick();
    EXPECT_EQ(form.ProgramPathEdit->text(), "") << "refused when entered";
    form.ChangeButtonClick();
    EXPECT_EQ(form.Grid().cell(1, 4), "");
  }
  // A path set by other means is refused by "Change" as well.
  form.ProgramPathEdit->setText("/opt/set\ndirectly");
  form.ChangeButtonClick();
  EXPECT_EQ(form.Grid().cell(0, 4), "4.");
  form.close();
  EXPECT_FALSE(items[3]->isEnabled());
  // Each refusal is one warning box of the suite's message helper, none at the close.
  const QStringList messages = Lines(messageLog);
  ASSERT_EQ(messages.size(), 3) << messages.join('\n').toStdString();
  for (const QString& line : messages)
    EXPECT_TRUE(line.startsWith("Warning\tOK\t\\n\\rSorry, a program path with a line break cannot be used\t"))
        << line.toStdString();
}

// ---- wallpaper dialog ----

class WallpaperFormTest : public LogTest {
 protected:
  void SetUp() override {
    LogTest::SetUp();
    QDir(RegistryFolder()).removeRecursively();
    QDir(LocalSettingsFolder()).removeRecursively();
    picture = dir + "/holiday photo.png";
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture, "PNG"));
  }
  static QString Desktop(const char* value) {
    TRegistry reg(RootKey::HKEY_CURRENT_USER);
    QString text = "<none>";
    if (reg.openKeyReadOnly(kDesktopKey)) reg.readString(value, &text);
    return text;
  }
  QString picture;
};

TEST_F(WallpaperFormTest, LabelsAndButtons) {
  TWallpaperForm1 form;
  form.SetRequest(picture, "Filled");
  EXPECT_EQ(form.windowTitle(), "Set Wallpaper...");
  EXPECT_EQ(form.size(), QSize(491, 87));
  EXPECT_EQ(form.PictureValueLabel->text(), "holiday photo.png");
  EXPECT_EQ(form.inValueLabel->text(), dir + "/");
  EXPECT_EQ(form.ModeValueLabel->text(), "Filled");
  EXPECT_EQ(form.PicturePath(), picture);
  form.PictureValueLabel->setText(picture);
  EXPECT_EQ(form.PicturePath(), picture);
  EXPECT_EQ(form.SetWallpaperButton->text(), "Set &Wallpaper");
  EXPECT_EQ(form.CancelButton->text(), "&Cancel");
  form.show();
  QApplication::processEvents();
  const QImage shot = form.grab().toImage();
  EXPECT_GT(ColourCount(shot), 10);
  SaveScreenshot(&form, "wallpaper");
  form.hide();
}

TEST_F(WallpaperFormTest, SetWallpaperUsesTheCopyAndCancelChangesNothing) {
  TWallpaperForm1 form;
  form.SetRequest(picture, "Tiled");
  form.show();
  QTest::mouseClick(form.CancelButton, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Desktop("Wallpaper"), "<none>");
  EXPECT_FALSE(QFile::exists(WallpaperBitmapPath()));
  form.show();
  QTest::mouseClick(form.SetWallpaperButton, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Desktop("Wallpaper"), WallpaperBitmapPath());
  EXPECT_EQ(Desktop("TileWallpaper"), "1");
  EXPECT_EQ(Desktop("WallpaperStyle"), "0");
  EXPECT_FALSE(QImage(WallpaperBitmapPath(), "BMP").isNull());
}

TEST_F(WallpaperFormTest, UnreadablePictureWarnsAndWritesNothing) {
  TWallpaperForm1 form;
  form.SetRequest(picture, "Centered");
  form.SetWallpaperButtonClick();
  ASSERT_EQ(Desktop("WallpaperStyle"), "0");
  const QString broken = dir + "/broken.png";
  test::writeAll(broken, "\x89PNG\r\n\x1a\n truncated");
  form.SetRequest(broken, "Stretched");
  form.SetWallpaperButtonClick();
  const QStringList messages = Lines(messageLog);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Warning\tOK\t\\n\\rSorry, cannot save image\t")) << messages[0];
  EXPECT_EQ(Desktop("WallpaperStyle"), "0") << "the older copy must not become the wallpaper";
}

}  // namespace

// The histogram box keeps its channels and style and draws the channels shown, in their colours,
// over its background.
TEST(HistogramBox, KeepsChannelsAndStyleAndPaintsTheShownChannels) {
  QImage picture(32, 32, QImage::Format_RGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) picture.setPixel(x, y, qRgb(x * 8, 255 - y * 8, (x * y) & 255));
  const THistogramCounts h = ComputeHistogram(picture);
  quint32 total = 0;
  for (quint32 n : h.counts[3]) total += n;
  EXPECT_EQ(total, 32u * 32u);
  EXPECT_EQ(h.counts[0][0], 32u);  // column 0 is red 0
  THistogramBox box;
  box.resize(256, 120);
  box.SetColors(Qt::white, Qt::black);
  box.SetHistogram(h);
  box.SetChannels({true, false, true, false});
  EXPECT_EQ(box.channels(), (std::array<bool, 4>{true, false, true, false}));
  for (auto style : {THistogramBox::Bars, THistogramBox::Lines, THistogramBox::FilledLines}) {
    box.SetStyle(style);
    EXPECT_EQ(box.style(), style);
    const QImage shot = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    bool reddish = false, bluish = false, greenish = false;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        reddish = reddish || (c.red() > 150 && c.green() < 100 && c.blue() < 100);
        bluish = bluish || (c.blue() > 150 && c.red() < 100 && c.green() < 100);
        greenish = greenish || (c.green() > 120 && c.red() < 100 && c.blue() < 100);
      }
    EXPECT_TRUE(reddish) << style;
    EXPECT_TRUE(bluish) << style;
    EXPECT_FALSE(greenish) << style;  // green is not shown
  }
}

