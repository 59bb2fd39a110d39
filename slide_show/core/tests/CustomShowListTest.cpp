#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "shared/lists/VflFile.h"
#include "slide_show/core/CustomShowList.h"
#include "slide_show/core/PlayList.h"

using namespace korvana::carovex;

TEST(CustomShowList, SortSelectedFilesByLowerCasePathOrdinal) {
  QStringList f{"/p/b.jpg", "/p/A.jpg", "/p/a.jpg", "/P/c.jpg", "/p/_x.jpg"};
  SortSelectedFiles(f);
  EXPECT_EQ(f, (QStringList{"/p/_x.jpg", "/p/A.jpg", "/p/a.jpg", "/p/b.jpg", "/P/c.jpg"}));
}

TEST(CustomShowList, RemoveDuplicatesAndSortKeepsTheFirstOfLinesEqualButForCase) {
  const QStringList in{"/p/b.jpg", "/p/A.jpg", "/p/a.jpg", "/p/B.JPG", "/p/c.jpg"};
  EXPECT_EQ(RemoveDuplicatesAndSort(in), (QStringList{"/p/A.jpg", "/p/b.jpg", "/p/c.jpg"}));
  EXPECT_TRUE(RemoveDuplicatesAndSort({}).isEmpty());
}

TEST(CustomShowList, MoveSelectedKeepsOrderAndStopsAtTheEdges) {
  QStringList l{"a", "b", "c", "d"};
  EXPECT_EQ(MoveSelectedUp(l, {0, 2}), (QList<int>{0, 1}));
  EXPECT_EQ(l, (QStringList{"a", "c", "b", "d"}));
  EXPECT_EQ(MoveSelectedUp(l, {0, 1}), (QList<int>{0, 1}));
  EXPECT_EQ(l, (QStringList{"a", "c", "b", "d"}));
  EXPECT_EQ(MoveSelectedDown(l, {2, 3}), (QList<int>{2, 3}));
  EXPECT_EQ(MoveSelectedDown(l, {0}), (QList<int>{1}));
  EXPECT_EQ(l, (QStringList{"c", "a", "b", "d"}));
  EXPECT_EQ(MoveSelectedDown(l, {7}), QList<int>{});
}

TEST(CustomShowList, CaptionChangeAndUndo) {
  EXPECT_EQ(EditorCaption(1, 3), "Custom Show List Editor - 2 / 3");
  EXPECT_TRUE(EditorCaption(0, 0).isEmpty());
  korvana::CustomShowSettings s;
  s.style = 12;
  s.pauseUnit = "Minutes";
  s.backgroundColor = "$00FF8000";
  const QString changed = ChangeLine("/p/a.jpg|1|2|3|4|Hours|clRed|1|clBlue|", s);
  EXPECT_EQ(changed, "/p/a.jpg|12|8|30|5|Minutes|$00FF8000|0|clBlack|");
  EXPECT_EQ(UndoLine(changed), "/p/a.jpg");
  EXPECT_EQ(UndoLine("/p/plain.jpg"), "/p/plain.jpg");
}

TEST(CustomShowList, NonExistentRowsAndDrops) {
  QTemporaryDir dir;
  const QString pic = dir.filePath("a.png"), text = dir.filePath("t.txt");
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(pic));
  QFile t(text);
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  t.write("not a picture");
  t.close();
  const QStringList lines{pic, dir.filePath("gone.jpg") + "|1|8|30|5|Seconds|clBlack|0|clBlack|", dir.path(),
                          pic + "|1|8|30|5|Seconds|clBlack|0|clBlack|"};
  EXPECT_EQ(NonExistentRows(lines), (QList<int>{1, 2}));
  EXPECT_EQ(DroppedLines({pic, text, dir.filePath("gone.png"), dir.path(), "/" + QString(300, 'x') + ".png"}),
            QStringList{pic});
}

TEST(CustomShowList, AddFiltersNameEveryFamilyAndTheLongForms) {
  const QStringList f = AddDialogFilters("*.JPG;*.TIF;*.DIC;*.PNG");
  ASSERT_GE(f.size(), 22);
  EXPECT_EQ(f.first(), "All Known Image Formats (*.JPG *.JPEG *.TIF *.TIFF *.DIC *.DICOM *.PNG)");
  EXPECT_TRUE(f.contains("WebP (*.webp)"));
  const QStringList all = AddDialogFilters(PictureMask());
  ASSERT_TRUE(all.last().startsWith("Camera RAW (*.crw *.cr2 "));
  EXPECT_TRUE(all.last().endsWith(" *.srw)"));
  EXPECT_EQ(all.last().count("*."), 36);
}

TEST(CustomShowList, SavedListIsByteExactAndLoadsBack) {
  QTemporaryDir dir;
  const QString vfl = dir.filePath("show.VFL");
  const QStringList lines{"/p/\u00e9t\u00e9.jpg|3|8|30|5|Seconds|clBlack|0|$000000FF|", "/p/b.jpg"};
  ASSERT_TRUE(korvana::WriteVflFile(vfl, lines));
  QFile f(vfl);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const QString text = lines.join("\r\n") + "\r\n";
  EXPECT_EQ(bytes, QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
  QStringList back;
  ASSERT_TRUE(korvana::ReadVflFile(vfl, &back));
  EXPECT_EQ(back, lines);
}
