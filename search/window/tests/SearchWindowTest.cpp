// Search's window on the offscreen platform: first start, Find, rules, settings across a restart,
// column states, rule rows and the live update.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorSpace>
#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <sys/stat.h>

#include "platform/sys/MessageHooks.h"
#include "platform/ui/Dpi.h"
#include "platform/imageview/ImageView.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/Imaging.h"
#include "search/core/FolderWatch.h"
#include "search/core/SearchColumnStates.h"
#include "search/core/SearchResultModel.h"
#include "search/window/SearchFilesForm.h"
#include "platform/sys/SpecialFolders.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestExif.h"
#include "tests/support/TestPictures.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace korvana;
using namespace korvana::search;
using korvana::test::freshDir;
using korvana::test::readAll;
using korvana::test::writeAll;

namespace {

QByteArray RatedJpeg(int rating) {
  const QByteArray jpeg = test::Jpeg(test::Quadrants(32, 24));
  if (rating < 0) return jpeg;
  return test::WithExif(jpeg, "Exif.Image.Rating", std::to_string(rating).c_str());
}

QStringList Listed(const TSearchFilesForm& form) {
  QStringList paths;
  for (int r = 0; r < form.Results()->rowCount(); ++r) paths << form.Results()->Path(r);
  paths.sort();
  return paths;
}

void Find(TSearchFilesForm& form, const QString& masks, const QString& location) {
  form.Edit_Filename->setEditText(masks);
  form.Edit_Location->setEditText(location);
  form.Button_FindClick();
}

// Row 1: "XP Rating" ">=" 3.
void SetRatingRule(TSearchFilesForm& form) {
  form.AddRuleButtonClick();
  form.MetadataRuleBox[0]->setCurrentText("XP Rating");
  form.MetadataRuleOperatorBox[0]->setCurrentText(">=");
  form.MetadataRuleValue[0]->setText("3");
}

// A picture folder: three rated JPEGs, one unrated, a text file, a PNG, a subfolder.
QString PictureFolder() {
  const QString root = freshDir("pictures");
  QDir().mkpath(root + "/sub");
  writeAll(root + "/r1.jpg", RatedJpeg(1));
  writeAll(root + "/r3.jpg", RatedJpeg(3));
  writeAll(root + "/r5.jpg", RatedJpeg(5));
  writeAll(root + "/plain.jpg", RatedJpeg(-1));
  writeAll(root + "/notes.txt", "text");
  writeAll(root + "/sub/r4.jpg", RatedJpeg(4));
  return root;
}

// Each case starts as a first start: no settings left by an earlier case of the same process.
class SearchWindow : public ::testing::Test {
 protected:
  void SetUp() override { QDir(SettingsFolder()).removeRecursively(); }
};

}  // namespace

TEST_F(SearchWindow, FirstStartShowsTheBuiltInValues) {
  TSearchFilesForm form({});
  form.show();
  EXPECT_EQ(form.windowTitle(), "Korvana Search");
  EXPECT_EQ(form.Edit_Location->currentText(), QDir::homePath());
  EXPECT_EQ(form.Edit_Filename->currentText(), "");
  EXPECT_TRUE(form.CheckBox_IncludeSubfolders->isChecked());
  EXPECT_TRUE(form.CheckBox_IncludeImagesOnly->isChecked());
  EXPECT_FALSE(form.CheckBox_EnableFilters->isChecked());
  EXPECT_EQ(form.AttributeBoxes[saHidden]->checkState(), Qt::Unchecked);
  EXPECT_EQ(form.AttributeBoxes[saArchive]->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(form.StyleComboBox->currentIndex(), 0);
  EXPECT_EQ(form.SearchResult->verticalHeader()->defaultSectionSize(), form.FileListNodeHeightEdit->value());
  if (ScreenPpi(&form) == 96) {
    EXPECT_EQ(form.SearchResult->verticalHeader()->defaultSectionSize(), 17);
  }
  EXPECT_FALSE(form.Button_Stop->isEnabled());
  EXPECT_FALSE(form.EditorButton1->isEnabled());
  EXPECT_EQ(form.PageControl->count(), 4);
  EXPECT_EQ(form.PageControl->tabText(0), "Name, Location && Filters");
  EXPECT_EQ(form.ShownRuleRows(), 0);
}

TEST_F(SearchWindow, FolderArgumentBecomesTheLocationWithoutASearch) {
  const QString root = PictureFolder();
  TSearchFilesForm form({root + "/sub/.."});
  form.show();
  EXPECT_EQ(form.Edit_Location->currentText(), root);
  EXPECT_EQ(form.Results()->rowCount(), 0);
  EXPECT_EQ(form.StatusLine(), "");
}

TEST_F(SearchWindow, FindListsTheMatchingImagesEachOnce) {
  const QString root = PictureFolder();
  TSearchFilesForm form({});
  form.show();
  // Two masks reach r1.jpg; it is listed once.
  Find(form, "*.jpg;r1*;*.txt", root);
  EXPECT_EQ(Listed(form), (QStringList{root + "/plain.jpg", root + "/r1.jpg", root + "/r3.jpg", root + "/r5.jpg",
                                       root + "/sub/r4.jpg"}));
  EXPECT_TRUE(form.StatusLine().startsWith("2 folder(s) searched and 5 file(s) found - ")) << form.StatusLine().toStdString();
  EXPECT_TRUE(form.CompleteSearchResultExists());
  EXPECT_TRUE(form.Button_Find->isEnabled());
  EXPECT_FALSE(form.Button_Stop->isEnabled());
  // The first result is selected and the commands follow the selection.
  EXPECT_EQ(form.SelectedPaths().size(), 1);
  EXPECT_TRUE(form.EditorButton1->isEnabled());
  form.DeselectAll1Click();
  EXPECT_FALSE(form.EditorButton1->isEnabled());
  form.SelectAll1Click();
  EXPECT_EQ(form.SelectedPaths().size(), 5);

  // Without "Include Images Only" the text file is listed too; without subfolders the subfolder is not.
  form.CheckBox_IncludeImagesOnly->setChecked(false);
  form.CheckBox_IncludeSubfolders->setChecked(false);
  Find(form, "*.jpg;*.txt", root);
  EXPECT_EQ(Listed(form), (QStringList{root + "/notes.txt", root + "/plain.jpg", root + "/r1.jpg", root + "/r3.jpg",
                                       root + "/r5.jpg"}));
  // A missing folder counts as one folder searched and yields nothing.
  Find(form, "*.jpg", root + "/missing");
  EXPECT_TRUE(form.StatusLine().startsWith("1 folder(s) searched and 0 file(s) found")) << form.StatusLine().toStdString();
}

TEST_F(SearchWindow, RatingRuleListsOnlyRatedThreeOrMore) {
  const QString root = PictureFolder();
  TSearchFilesForm form({});
  form.show();
  SetRatingRule(form);
  Find(form, "*.jpg", root);
  EXPECT_EQ(Listed(form), (QStringList{root + "/r3.jpg", root + "/r5.jpg", root + "/sub/r4.jpg"}));
  EXPECT_FALSE(form.StatusLine().startsWith("Search aborted")) << form.StatusLine().toStdString();

  // A field that is not a number fails the rule for that file; the search runs to its end.
  form.MetadataRuleBox[0]->setCurrentText("Focal Length");
  form.MetadataRuleValue[0]->setText("50");
  Find(form, "*.jpg", root);
  EXPECT_TRUE(Listed(form).isEmpty());
  EXPECT_TRUE(form.CompleteSearchResultExists());
  EXPECT_TRUE(form.StatusLine().startsWith("2 folder(s) searched and 0 file(s)")) << form.StatusLine().toStdString();
}

TEST_F(SearchWindow, RuleValueThatIsNotANumberIsRefusedAtFind) {
  const QString log = freshDir("messages") + "/log.txt";
  qputenv("KORVANA_MESSAGE_LOG", log.toLocal8Bit());
  const QString root = PictureFolder();
  TSearchFilesForm form({});
  form.show();
  Find(form, "*.jpg", root);
  ASSERT_EQ(form.Results()->rowCount(), 5);
  form.AddRuleButtonClick();
  form.MetadataRuleBox[0]->setCurrentText("FNumber");
  form.MetadataRuleOperatorBox[0]->setCurrentText("<=");
  form.MetadataRuleValue[0]->setText("5,6");
  form.Button_FindClick();
  qunsetenv("KORVANA_MESSAGE_LOG");
  EXPECT_TRUE(QString::fromUtf8(readAll(log)).contains("is not a number")) << readAll(log).constData();
  // Nothing ran: the earlier results stay, Find stays enabled.
  EXPECT_EQ(form.Results()->rowCount(), 5);
  EXPECT_TRUE(form.Button_Find->isEnabled());
}

TEST_F(SearchWindow, RuleRowsFormAPrefixAndKeepTheirValues) {
  TSearchFilesForm form({});
  form.show();
  form.RemoveRuleButtonClick();  // nothing shown: nothing happens
  EXPECT_EQ(form.ShownRuleRows(), 0);
  form.AddRuleButtonClick();
  EXPECT_EQ(form.ShownRuleRows(), 1);
  EXPECT_FALSE(form.MemoHelp->isHidden());
  EXPECT_EQ(form.MetadataRuleOperatorBox[0]->currentText(), "Contains");
  form.AddRuleButtonClick();  // row 1 has no field: nothing happens
  EXPECT_EQ(form.ShownRuleRows(), 1);
  form.MetadataRuleBox[0]->setCurrentText("Make");
  form.AddRuleButtonClick();
  EXPECT_EQ(form.ShownRuleRows(), 2);
  EXPECT_FALSE(form.MetadataMatchGroup->isHidden());
  form.MetadataRuleBox[1]->setCurrentText("Model");
  form.MetadataRuleValue[1]->setText("K1");
  form.RemoveRuleButtonClick();
  EXPECT_TRUE(form.MetadataMatchGroup->isHidden());
  form.AddRuleButtonClick();
  EXPECT_EQ(form.MetadataRuleBox[1]->currentText(), "Model");
  EXPECT_EQ(form.MetadataRuleValue[1]->text(), "K1");
  for (int i = 2; i < 6; ++i) {
    form.MetadataRuleBox[size_t(i - 1)]->setCurrentText("Make");
    form.AddRuleButtonClick();
  }
  EXPECT_EQ(form.ShownRuleRows(), 6);
  form.AddRuleButtonClick();
  EXPECT_EQ(form.ShownRuleRows(), 6);
  // Under ">=" typed letters, commas and minus signs are dropped.
  form.MetadataRuleOperatorBox[0]->setCurrentText(">=");
  form.MetadataRuleValue[0]->clear();
  QTest::keyClicks(form.MetadataRuleValue[0], "-1,a5.5");
  EXPECT_EQ(form.MetadataRuleValue[0]->text(), "15.5");
  form.PageControl->setCurrentIndex(2);
  form.Button_ResetClick();
  EXPECT_EQ(form.ShownRuleRows(), 0);
  EXPECT_EQ(form.MetadataRuleBox[0]->currentIndex(), -1);
}

TEST_F(SearchWindow, SettingsSurviveARestartInUtf16WithMark) {
  const QString root = PictureFolder();
  const QString ini = SettingsFolder() + "/Search.ini";
  {
    TSearchFilesForm form({});
    form.show();
    form.Edit_Filename->setEditText("*.jpg;*.png");
    form.Button_Filename_AddClick();
    form.Edit_Location->setEditText(root);
    form.CheckBox_IncludeSubfolders->setChecked(false);
    form.AttributeBoxes[saReadonly]->setCheckState(Qt::Checked);
    form.CheckBox_ToDate->setChecked(true);
    form.AddRuleButtonClick();
    form.MetadataRuleBox[0]->setCurrentText("XP Rating");
    form.MetadataRuleOperatorBox[0]->setCurrentText(">=");
    form.MetadataRuleValue[0]->setText("3");
    form.FileListNodeHeightEdit->setValue(80);  // held within 15 to 50
    form.close();
  }
  const QByteArray bytes = readAll(ini);
  ASSERT_GE(bytes.size(), 2);
  EXPECT_EQ(uchar(bytes[0]), 0xFF);
  EXPECT_EQ(uchar(bytes[1]), 0xFE);
  EXPECT_FALSE(QFile::exists(SettingsFolder() + "/SearchColumnStates.ini"));

  TSearchFilesForm again({});
  again.show();
  EXPECT_EQ(again.Edit_Filename->currentText(), "*.jpg;*.png");
  EXPECT_EQ(again.Edit_Filename->count(), 1);
  EXPECT_EQ(again.Edit_Location->currentText(), root);
  EXPECT_FALSE(again.CheckBox_IncludeSubfolders->isChecked());
  EXPECT_EQ(again.AttributeBoxes[saReadonly]->checkState(), Qt::Checked);
  EXPECT_TRUE(again.CheckBox_ToDate->isChecked());
  EXPECT_TRUE(again.DateTimePicker_ToDate->isEnabled());
  EXPECT_EQ(again.ShownRuleRows(), 1);
  EXPECT_EQ(again.MetadataRuleBox[0]->currentText(), "XP Rating");
  EXPECT_EQ(again.MetadataRuleOperatorBox[0]->currentText(), ">=");
  EXPECT_EQ(again.MetadataRuleValue[0]->text(), "3");
  EXPECT_EQ(again.FileListNodeHeightEdit->value(), 50);
  EXPECT_EQ(again.SearchResult->verticalHeader()->defaultSectionSize(), 50);
}

TEST_F(SearchWindow, UnreadableColumnStatesFallBackToTheDesignedColumns) {
  TSearchFilesForm form({});
  form.show();
  QHeaderView* header = form.SearchResult->horizontalHeader();
  form.HideAllColumns();
  writeAll(SettingsFolder() + "/SearchColumnStates.ini", "[Column State]\r\n0=\"garbage\"\r\n");
  form.RestoreColumnStates();
  for (int c = 0; c < kResultColumnCount; ++c)
    EXPECT_EQ(!header->isSectionHidden(c), ResultColumnDesign(c).visible) << c;
  EXPECT_EQ(header->visualIndex(rcPath), 1);

  // Readable states are applied as written.
  form.SearchResult->horizontalHeader()->setSectionHidden(rcType, true);
  form.SaveColumnStates();
  form.HideAllColumns();
  form.RestoreColumnStates();
  EXPECT_TRUE(header->isSectionHidden(rcType));
  EXPECT_FALSE(header->isSectionHidden(rcName));
}

TEST_F(SearchWindow, LiveUpdateKeepsACompleteSearchCurrent) {
  const QString root = PictureFolder();
  const QString sibling = root + "2";  // "/pictures2" holds the text "/pictures" but is not below it
  QDir().mkpath(sibling);
  TSearchFilesForm form({});
  form.show();
  form.Watch()->SetDelays(20, 100);
  Find(form, "*.jpg", root);
  ASSERT_EQ(form.Results()->rowCount(), 5);
  ASSERT_TRUE(form.Watch()->Watches(root));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.Watch()->Watches(root + "/sub"); }, 2000));

  writeAll(root + "/new.jpg", RatedJpeg(2));
  writeAll(root + "/sub/deeper.jpg", RatedJpeg(2));
  writeAll(root + "/ignored.txt", "text");
  QFile::remove(root + "/r1.jpg");
  writeAll(sibling + "/outside.jpg", RatedJpeg(2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.Results()->Contains(root + "/sub/deeper.jpg") &&
                                           form.Results()->Contains(root + "/new.jpg") &&
                                           !form.Results()->Contains(root + "/r1.jpg"); }, 5000));
  EXPECT_EQ(Listed(form), (QStringList{root + "/new.jpg", root + "/plain.jpg", root + "/r3.jpg", root + "/r5.jpg",
                                       root + "/sub/deeper.jpg", root + "/sub/r4.jpg"}));
  EXPECT_TRUE(form.BackgroundUpdatedPaths().IsEmpty());
  // A changed path that only holds the searched folder's text is not taken.
  form.SearchResultShellNotify(sibling + "/");
  EXPECT_FALSE(form.Results()->Contains(sibling + "/outside.jpg"));
}

TEST_F(SearchWindow, NoLiveUpdateAfterStopOrForSeveralFolders) {
  const QString root = PictureFolder();
  TSearchFilesForm form({});
  form.show();
  Find(form, "*.jpg", root + ";" + root + "/sub");
  EXPECT_TRUE(form.CompleteSearchResultExists());
  EXPECT_EQ(form.Watch()->Count(), 0);
  form.SearchResultShellNotify(root + "/");
  EXPECT_TRUE(form.BackgroundUpdatedPaths().IsEmpty());

  // Stop pressed while the first folder is searched (the engine pumps events there).
  form.Edit_Filename->setEditText("*.jpg");
  form.Edit_Location->setEditText(root);
  QTimer::singleShot(0, &form, [&] { form.Button_StopClick(); });
  form.Button_FindClick();
  EXPECT_TRUE(form.StatusLine().startsWith("Search aborted - ")) << form.StatusLine().toStdString();
  EXPECT_FALSE(form.CompleteSearchResultExists());
  EXPECT_EQ(form.Watch()->Count(), 0);
  writeAll(root + "/later.jpg", RatedJpeg(2));
  form.SearchResultShellNotify(root + "/");
  EXPECT_FALSE(form.Results()->Contains(root + "/later.jpg"));
}

TEST_F(SearchWindow, BadEntriesAreSkippedOrShownAsTheyAreAndTheRunCompletes) {
  const QString root = freshDir("bad");
  QDir().mkpath(root + "/loop");
  writeAll(root + "/good.jpg", RatedJpeg(4));
  writeAll(root + "/damaged.jpg", QByteArray("\xFF\xD8\xFF\xE1\x00\x10" "Exif\x00\x00garbage", 20));
  writeAll(root + "/empty.jpg", QByteArray());
  writeAll(root + "/line\nbreak.jpg", RatedJpeg(5));
  const QByteArray rawName = QFile::encodeName(root) + "/bad\xFF\xFE" "name.jpg";
  {
    FILE* f = fopen(rawName.constData(), "wb");
    ASSERT_NE(f, nullptr);
    const QByteArray jpeg = RatedJpeg(3);
    fwrite(jpeg.constData(), 1, size_t(jpeg.size()), f);
    fclose(f);
  }
  ASSERT_EQ(mkfifo(QFile::encodeName(root + "/pipe.jpg").constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(root, root + "/loop/up"));
  const QString locked = root + "/locked";
  QDir().mkpath(locked);
  writeAll(locked + "/hidden-inside.jpg", RatedJpeg(5));
  QFile::setPermissions(locked, QFileDevice::Permissions());

  TSearchFilesForm form({});
  form.show();
  SetRatingRule(form);
  Find(form, "*.jpg", root);
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_TRUE(form.CompleteSearchResultExists());
  const QStringList listed = Listed(form);
  EXPECT_TRUE(listed.contains(root + "/good.jpg"));
  EXPECT_TRUE(listed.contains(root + "/line\nbreak.jpg"));
  EXPECT_FALSE(listed.contains(root + "/damaged.jpg"));  // no rating: -1 < 3
  EXPECT_FALSE(listed.contains(root + "/empty.jpg"));
  EXPECT_FALSE(listed.contains(root + "/pipe.jpg"));
  // The walk through the link back to the root lists nothing twice.
  EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
  EXPECT_EQ(listed.size(), 3) << listed.join(" | ").toStdString();
}

TEST_F(SearchWindow, RatingsAndLabelsGoIntoSelectedJpegFilesOnly) {
  const QString root = freshDir("labels");
  writeAll(root + "/a.jpg", RatedJpeg(-1));  // no EXIF at all
  writeAll(root + "/b.jpg", RatedJpeg(2));
  QImage png(8, 8, QImage::Format_RGB32);
  png.fill(Qt::red);
  ASSERT_TRUE(png.save(root + "/c.png"));
  const QByteArray pngBefore = readAll(root + "/c.png");
  TSearchFilesForm form({});
  form.show();
  Find(form, "*.jpg;*.png", root);
  ASSERT_EQ(form.Results()->rowCount(), 3);
  form.SelectAll1Click();
  form.RatingItems[1]->trigger();  // "4 - Good"
  EXPECT_EQ(imaging::ReadRatingAndColorLabel(root + "/a.jpg").rating, 4);
  EXPECT_EQ(imaging::ReadRatingAndColorLabel(root + "/b.jpg").rating, 4);
  form.LabelItems[5]->trigger();  // "Uncolored" is written as the word
  EXPECT_EQ(imaging::ReadRatingAndColorLabel(root + "/a.jpg").userComment.trimmed(), "Uncolored");
  form.LabelItems[1]->trigger();  // "Work"
  EXPECT_EQ(imaging::ReadRatingAndColorLabel(root + "/b.jpg").colorLabel, "Work");
  form.RatingItems[5]->trigger();  // "Unrated"
  EXPECT_EQ(imaging::ReadRatingAndColorLabel(root + "/b.jpg").rating, -1);
  EXPECT_EQ(readAll(root + "/c.png"), pngBefore);
}

TEST_F(SearchWindow, StepsThroughTheListFromTheFirstSelected) {
  TSearchFilesForm form({});
  form.show();
  form.DisplayNextImageButtonClick();  // empty list: nothing
  form.DisplayPreviousImageButtonClick();
  const QString root = freshDir("steps");
  for (int i = 1; i <= 8; ++i) writeAll(root + QStringLiteral("/%1.txt").arg(i), "x");
  form.CheckBox_IncludeImagesOnly->setChecked(false);
  Find(form, "*.txt", root);
  ASSERT_EQ(form.Results()->rowCount(), 8);
  form.DeselectAll1Click();
  form.DisplayNextImageButtonClick();  // nothing selected: the first item
  EXPECT_EQ(form.SelectedPaths(), QStringList{form.Results()->Path(0)});
  form.DisplayPreviousImageButtonClick();  // on the first: nothing
  EXPECT_EQ(form.SelectedPaths(), QStringList{form.Results()->Path(0)});
  // Items 2, 5 and 7 selected: Next leaves item 3 alone selected.
  QItemSelection selection;
  for (int r : {1, 4, 6}) selection.select(form.Results()->index(r, 0), form.Results()->index(r, kResultColumnCount - 1));
  form.SearchResult->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  form.DisplayNextImageButtonClick();
  EXPECT_EQ(form.SelectedPaths(), QStringList{form.Results()->Path(2)});
  form.SearchResult->selectionModel()->select(
      QItemSelection(form.Results()->index(7, 0), form.Results()->index(7, kResultColumnCount - 1)),
      QItemSelectionModel::ClearAndSelect);
  form.DisplayNextImageButtonClick();  // on the last: nothing
  EXPECT_EQ(form.SelectedPaths(), QStringList{form.Results()->Path(7)});
  form.InvertSelection1Click();
  EXPECT_EQ(form.SelectedPaths().size(), 7);
}

TEST_F(SearchWindow, StyleChangeAsksToRestartAndKeepsTheChoiceOnCancel) {
  const QString log = freshDir("style-messages") + "/log.txt";
  qputenv("KORVANA_MESSAGE_LOG", log.toLocal8Bit());
  qputenv("KORVANA_MESSAGE_ANSWERS", "Cancel");
  {
    TSearchFilesForm form({});
    form.show();
    form.StyleComboBox->setCurrentIndex(3);
    form.StyleComboBoxChange();
    EXPECT_TRUE(form.isVisible());
    form.close();
  }
  qunsetenv("KORVANA_MESSAGE_LOG");
  qunsetenv("KORVANA_MESSAGE_ANSWERS");
  EXPECT_TRUE(QString::fromUtf8(readAll(log)).contains("Search restart required, close Search now?"));
  EXPECT_EQ(ReadStoredStyleIndex(SettingsFolder() + "/Search.ini"), 3);
}

TEST_F(SearchWindow, ColourManagementBoxRedrawsThePreviewInItsColours) {
  korvana::imaging::EnableCMS = false;
  const QString root = freshDir("cms-preview");
  // Red and green primaries swapped: stored red is shown green once the profile is applied.
  QImage picture = korvana::test::Solid(64, 48, Qt::red);
  picture.setColorSpace(QColorSpace(QPointF(0.3127, 0.3290), QPointF(0.30, 0.60), QPointF(0.64, 0.33),
                                    QPointF(0.15, 0.06), QColorSpace::TransferFunction::SRgb));
  ASSERT_TRUE(picture.save(root + "/swapped.png"));
  TSearchFilesForm form({});
  form.show();
  Find(form, "*.png", root);
  ASSERT_EQ(form.Results()->rowCount(), 1);
  form.SearchResult->selectionModel()->select(
      QItemSelection(form.Results()->index(0, 0), form.Results()->index(0, kResultColumnCount - 1)),
      QItemSelectionModel::ClearAndSelect);
  form.SearchResultClick();
  ASSERT_TRUE(form.PreviewImage->hasImage());
  EXPECT_EQ(form.PreviewImage->image().pixelColor(4, 4), QColor(Qt::red));
  for (bool on : {true, false}) {
    form.UseColorManagementSystem->click();
    ASSERT_EQ(korvana::imaging::CmsEnabled(), on);
    const QColor shown = form.PreviewImage->image().pixelColor(4, 4);
    const QColor want = on ? QColor(Qt::green) : QColor(Qt::red);
    EXPECT_LE(std::abs(shown.red() - want.red()) + std::abs(shown.green() - want.green()), 8)
        << on << " " << shown.name().toStdString();
  }
  form.close();
  korvana::imaging::EnableCMS = false;
}

TEST_F(SearchWindow, ColourManagementFollowsTheBoxAndItsStoredValue) {
  korvana::imaging::EnableCMS = false;
  {
    TSearchFilesForm form({});
    form.show();
    form.UseColorManagementSystem->click();
    EXPECT_TRUE(korvana::imaging::CmsEnabled());
    form.close();
  }
  korvana::imaging::EnableCMS = false;
  TSearchFilesForm again({});
  again.show();
  EXPECT_TRUE(again.UseColorManagementSystem->isChecked());
  EXPECT_TRUE(korvana::imaging::CmsEnabled());  // the stored TRUE applies at start
  again.UseColorManagementSystem->click();
  EXPECT_FALSE(korvana::imaging::CmsEnabled());
  again.close();
}

TEST_F(SearchWindow, CopyAndMoveToReplaceAnExistingTargetOnlyOnYes) {
  const QString root = freshDir("transfer");
  writeAll(root + "/b.jpg", RatedJpeg(2));
  const QByteArray picture = readAll(root + "/b.jpg");
  const QString target = freshDir("transfer-target");
  TSearchFilesForm form({});
  form.show();
  Find(form, "*.jpg", root);
  ASSERT_EQ(form.Results()->rowCount(), 1);
  const auto chooser = TSearchFilesForm::FolderChooser();
  QString answer;
  TSearchFilesForm::FolderChooser() = [&answer](QWidget*, const QString&) { return answer; };
  const QString log = target + "/../transfer-messages.log";
  qputenv("KORVANA_MESSAGE_LOG", log.toLocal8Bit());
  struct Case {
    bool cancelChooser;
    bool move;
    const char* answer;  // to "... already exists. Do you want to replace it?"
    bool replaced;
  } cases[] = {
      {true, false, "", false},
      {false, false, "No", false},
      {false, false, "Yes", true},
      {false, true, "No", false},
      {false, true, "Yes", true},
  };
  for (const Case& c : cases) {
    writeAll(target + "/b.jpg", "old");
    answer = c.cancelChooser ? QString() : target;
    qputenv("KORVANA_MESSAGE_ANSWERS", c.answer);
    ResetMessageAnswerQueue();
    form.SelectAll1Click();
    if (c.move)
      form.MoveTo1Click();
    else
      form.CopyTo1Click();
    EXPECT_EQ(readAll(target + "/b.jpg"), c.replaced ? picture : QByteArray("old")) << c.move << c.answer;
    EXPECT_EQ(QFile::exists(root + "/b.jpg"), !(c.move && c.replaced)) << c.move << c.answer;
    if (!QFile::exists(root + "/b.jpg")) writeAll(root + "/b.jpg", picture);
  }
  const QString boxes = QString::fromUtf8(readAll(log));
  EXPECT_EQ(boxes.count("Do you want to replace it?"), 4) << boxes.toStdString();
  qunsetenv("KORVANA_MESSAGE_LOG");
  qunsetenv("KORVANA_MESSAGE_ANSWERS");
  ResetMessageAnswerQueue();
  TSearchFilesForm::FolderChooser() = chooser;
}

namespace {
// Pixels of the text area (the left part of the box, inside its frame) that differ from its
// commonest colour: the drawn digits.
int TextPixels(QWidget* box) {
  const QImage image = box->grab().toImage();
  QHash<QRgb, int> counts;
  const int x1 = 4, x2 = image.width() * 3 / 5, y1 = 4, y2 = image.height() - 4;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) ++counts[image.pixel(x, y)];
  int most = 0;
  for (int n : counts) most = std::max(most, n);
  return (x2 - x1) * (y2 - y1) - most;
}
}  // namespace

TEST_F(SearchWindow, DisabledTimeBoxesAreBlankAndKeepTheirTime) {
  TSearchFilesForm form({});
  form.resize(900, 700);
  form.show();
  form.PageControl->setCurrentWidget(form.TabSheet3);
  QApplication::processEvents();
  for (auto [check, box] : {std::pair{form.CheckBox_FromTime, form.DateTimePicker_FromTime},
                            std::pair{form.CheckBox_ToTime, form.DateTimePicker_ToTime}}) {
    box->setTime(QTime(18, 48, 38));
    ASSERT_FALSE(box->isEnabled());
    EXPECT_LE(TextPixels(box), 2) << "a disabled time box shows no time";
    check->setChecked(true);
    QApplication::processEvents();
    ASSERT_TRUE(box->isEnabled());
    EXPECT_GT(TextPixels(box), 20) << "an enabled one shows its time";
    EXPECT_EQ(box->time(), QTime(18, 48, 38));
    check->setChecked(false);
  }
}

TEST_F(SearchWindow, InPlaceRenameDetachesThePopupAndRenamesTheFile) {
  const QString root = freshDir("inplace");
  writeAll(root + "/a.jpg", RatedJpeg(-1));
  writeAll(root + "/taken.jpg", RatedJpeg(2));
  const QByteArray taken = readAll(root + "/taken.jpg");
  TSearchFilesForm form({});
  form.show();
  Find(form, "*.jpg", root);
  ASSERT_EQ(form.Results()->rowCount(), 2);
  int row = form.Results()->Path(0).endsWith("/a.jpg") ? 0 : 1;
  const QModelIndex name = form.Results()->index(row, rcName);
  form.SearchResult->setCurrentIndex(name);
  form.SearchResult->edit(name);
  auto* editor = form.SearchResult->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr) << "the name is edited in place";
  EXPECT_FALSE(form.PopupAttached()) << "the popup menu is detached while editing";

  // A taken name is refused with a warning and replaces nothing.
  const QString log = root + "/../inplace-messages.log";
  qputenv("KORVANA_MESSAGE_LOG", log.toLocal8Bit());
  editor->setText("taken.jpg");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(form.PopupAttached());
  EXPECT_EQ(readAll(root + "/taken.jpg"), taken);
  EXPECT_TRUE(QFile::exists(root + "/a.jpg"));
  EXPECT_TRUE(QString::fromUtf8(readAll(log)).contains("taken.jpg"));
  qunsetenv("KORVANA_MESSAGE_LOG");

  form.SearchResult->edit(name);
  editor = form.SearchResult->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("renamed.jpg");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(QFile::exists(root + "/renamed.jpg"));
  EXPECT_FALSE(QFile::exists(root + "/a.jpg"));
  EXPECT_EQ(form.Results()->Path(row), root + "/renamed.jpg");
}

TEST_F(SearchWindow, PicturesInTheResultListShowTheirThumbnails) {
  const QString root = freshDir("thumbs");
  QImage red(64, 48, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(root + "/red.png"));
  writeAll(root + "/notes.txt", "text");
  TSearchFilesForm form({});
  form.resize(900, 600);
  form.show();
  form.CheckBox_IncludeImagesOnly->setChecked(false);
  Find(form, "*.png;*.txt", root);
  ASSERT_EQ(form.Results()->rowCount(), 2);
  const int png = form.Results()->Path(0).endsWith(".png") ? 0 : 1;
  // The first paint asks; the thumbnail arrives from the engine's threads.
  form.SearchResult->viewport()->repaint();
  for (int i = 0; i < 500 && !form.HasResultThumbnail(root + "/red.png"); ++i) {
    QApplication::processEvents();
    QTest::qWait(10);
  }
  ASSERT_TRUE(form.HasResultThumbnail(root + "/red.png"));
  EXPECT_FALSE(form.HasResultThumbnail(root + "/notes.txt"));
  const QVariant decoration = form.Results()->data(form.Results()->index(png, rcName), Qt::DecorationRole);
  ASSERT_EQ(decoration.typeId(), QMetaType::QPixmap);
  const QImage thumb = decoration.value<QPixmap>().toImage();
  EXPECT_LE(thumb.height(), form.ResultThumbnailBox().height());
  EXPECT_EQ(thumb.pixelColor(thumb.width() / 2, thumb.height() / 2), QColor(Qt::red));
  // Other files keep their type's icon.
  EXPECT_EQ(form.Results()->data(form.Results()->index(1 - png, rcName), Qt::DecorationRole).typeId(),
            QMetaType::QIcon);
}
