// The criteria tabs turned into the engine's criteria, and searches run with them.
#include <gtest/gtest.h>

#include <QDir>

#include "search/core/SearchCriteriaInput.h"
#include "search/engine/FindFile.h"
#include "tests/support/TestEnv.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace korvana;
using namespace korvana::search;
using korvana::test::freshDir;
using korvana::test::writeAll;

namespace {

TCriteriaInput DefaultInput() {
  TCriteriaInput in;
  in.attributes.fill(Qt::PartiallyChecked);
  in.attributes[faaHidden] = Qt::Unchecked;
  return in;
}

QStringList Found(TSearchCriteria& criteria) {
  TFindFile engine;
  engine.SetCriteria(criteria);
  QStringList found;
  engine.OnFileMatch = [&](TFindFile&, const TFileDetails& d) { found << d.Location + d.Name; };
  engine.Execute();
  found.sort();
  return found;
}

}  // namespace

TEST(CriteriaInput, NamesLocationSubfoldersAndFilters) {
  const QString root = freshDir("criteria");
  QDir().mkpath(root + "/sub");
  for (const char* f : {"a.jpg", "b.png", "c.txt", "sub/d.JPG", "sub/skip.jpg", ".hidden.jpg"})
    writeAll(root + "/" + f, "x");
  TCriteriaInput in = DefaultInput();
  in.fileName = "*.jpg;*.png";
  in.location = root;
  TSearchCriteria criteria;
  ApplyCriteriaInput(in, criteria);
  EXPECT_EQ(Found(criteria), (QStringList{root + "/a.jpg", root + "/b.png", root + "/sub/d.JPG", root + "/sub/skip.jpg"}));

  in.subfolders = false;
  ApplyCriteriaInput(in, criteria);
  EXPECT_EQ(Found(criteria), (QStringList{root + "/a.jpg", root + "/b.png"}));

  in.subfolders = true;
  in.enableFilters = true;
  in.filterLines = {"*skip*"};
  ApplyCriteriaInput(in, criteria);
  EXPECT_EQ(Found(criteria), (QStringList{root + "/a.jpg", root + "/b.png", root + "/sub/d.JPG"}));
  // Filter lines count only while "Enable Filters" is checked.
  in.enableFilters = false;
  ApplyCriteriaInput(in, criteria);
  EXPECT_TRUE(criteria.Files().Filters().isEmpty());

  in.attributes[faaHidden] = Qt::Checked;
  ApplyCriteriaInput(in, criteria);
  EXPECT_EQ(Found(criteria), (QStringList{root + "/.hidden.jpg"}));
}

TEST(CriteriaInput, SizesInKilobytesAndDateBounds) {
  TCriteriaInput in = DefaultInput();
  in.sizeMinKB = 3000000;
  in.sizeMaxKB = 5;
  in.dateSelection = 1;
  in.toTime = true;
  in.toTimeValue = QTime(12, 0);
  in.fromDate = true;
  in.fromDateValue = QDate(2024, 3, 1);
  TSearchCriteria criteria;
  criteria.TimeStamp().AccessedAfter = 77;
  ApplyCriteriaInput(in, criteria);
  EXPECT_EQ(criteria.Size().Min, qint64(3072000000));
  EXPECT_EQ(criteria.Size().Max, 5120);
  EXPECT_DOUBLE_EQ(criteria.TimeStamp().ModifiedBefore, 0.5);
  EXPECT_DOUBLE_EQ(criteria.TimeStamp().ModifiedAfter, EncodeDateTime(QDate(2024, 3, 1)));
  EXPECT_EQ(criteria.TimeStamp().CreatedBefore, 0);
  EXPECT_EQ(criteria.TimeStamp().AccessedAfter, 0);

  in.dateSelection = 0;
  in.toDate = true;
  in.toDateValue = QDate(2024, 3, 5);
  ApplyCriteriaInput(in, criteria);
  EXPECT_DOUBLE_EQ(criteria.TimeStamp().CreatedBefore, EncodeDateTime(QDate(2024, 3, 5)) + 0.5);
  EXPECT_EQ(criteria.TimeStamp().ModifiedBefore, 0);
}

TEST(CriteriaInput, AttributeStatesAndUntouchedDefaults) {
  EXPECT_EQ(AttributeStatusFromCheckBox(Qt::Unchecked), fsUnset);
  EXPECT_EQ(AttributeStatusFromCheckBox(Qt::Checked), fsSet);
  EXPECT_EQ(AttributeStatusFromCheckBox(Qt::PartiallyChecked), fsIgnore);
  TCriteriaInput in = DefaultInput();
  in.attributes[faaReadonly] = Qt::Checked;
  TSearchCriteria criteria;
  ApplyCriteriaInput(in, criteria);
  EXPECT_EQ(criteria.Attributes().Readonly(), fsSet);
  EXPECT_EQ(criteria.Attributes().Hidden(), fsUnset);
  EXPECT_EQ(criteria.Attributes().Archive(), fsIgnore);
  // The window never sets these: the engine's defaults stay.
  EXPECT_EQ(criteria.Attributes().System(), fsUnset);
  EXPECT_EQ(criteria.Attributes().Directory(), fsUnset);
}
