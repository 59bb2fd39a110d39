#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include "editor/core/EditorRules.h"
#include "editor/core/EnablingTable.h"
#include "editor/core/ImageCommandRules.h"
#include "editor/core/SelectionRatio.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace korvana::editor {
namespace {

using TItem = TSelectionRatioState::TItem;

TEST(SelectionRatio, FixedRatiosFollowTheOrientationAndPortraitUsesTheMenuConstants) {
  ASSERT_EQ(FixedRatios().size(), 13);
  struct Case {
    int index;
    double landscape, portrait;
  } cases[] = {{0, 1.0, 1.0}, {1, 2.0, 0.5}, {2, 1.5, 0.67}, {10, 1.6, 0.625}, {11, 1.41, 0.707}, {12, 1.29, 0.77}};
  for (const Case& c : cases) {
    TSelectionRatioState s;
    EXPECT_EQ(s.ChooseFixed(c.index), c.landscape) << c.index;
    s.ChoosePortrait();
    EXPECT_TRUE(s.Checked(TItem::Free));
    EXPECT_FALSE(s.Checked(TItem::Fixed, c.index));
    EXPECT_EQ(s.ChooseFixed(c.index), c.portrait) << c.index;
    EXPECT_TRUE(s.Checked(TItem::Fixed, c.index));
    EXPECT_FALSE(s.Checked(TItem::Free));
    for (int other = 0; other < 13; ++other) {
      EXPECT_EQ(s.Checked(TItem::Fixed, other), other == c.index) << other;
    }
  }
  EXPECT_EQ(TSelectionRatioState().ChooseFixed(13), std::nullopt);
}

TEST(SelectionRatio, FromImageCustomAndFree) {
  TSelectionRatioState s;
  EXPECT_DOUBLE_EQ(s.ChooseFromImage({800, 600}), 800.0 / 600);
  EXPECT_TRUE(s.Checked(TItem::FromImage));
  s.ChoosePortrait();
  EXPECT_DOUBLE_EQ(s.ChooseFromImage({800, 600}), 0.75);

  EXPECT_EQ(s.ChooseCustom("1,33"), 1.33);
  EXPECT_TRUE(s.Checked(TItem::Custom));
  EXPECT_FALSE(s.Checked(TItem::FromImage));
  // Not a number with a comma: nothing changes.
  for (const char* answer : {"", "1.5", "abc", "1,2,3"}) {
    EXPECT_EQ(s.ChooseCustom(answer), std::nullopt) << answer;
    EXPECT_EQ(s.CustomRatio(), 1.33);
    EXPECT_TRUE(s.Checked(TItem::Custom));
  }
  EXPECT_EQ(s.ChooseFree(), kFreeRatio);
  EXPECT_FALSE(s.Checked(TItem::Custom));
}

TEST(SelectionRatio, ActivationRepeatsTheCheckedItemOnlyWhileRemembered) {
  TSelectionRatioState s;
  s.ChooseFixed(3);
  EXPECT_EQ(s.ApplyOnActivation({100, 100}), kFreeRatio);  // not remembered: Free
  EXPECT_TRUE(s.Checked(TItem::Free));
  s.SetRemember(true);
  s.ChooseFixed(3);
  EXPECT_EQ(s.ApplyOnActivation({100, 100}), 1.33);
  s.ChooseFromImage({10, 10});
  EXPECT_DOUBLE_EQ(*s.ApplyOnActivation({300, 100}), 3.0);
  s.ChooseCustom("2,5");
  EXPECT_EQ(s.ApplyOnActivation({300, 100}), 2.5);
}

TEST(SelectionRatio, SettingsWriteOnlyRememberWhenOffAndReadBackWhole) {
  QMap<QString, QString> ini;
  const auto write = [&](const QString& k, const QString& v) { ini[k] = v; };
  TSelectionRatioState off;
  off.ChooseFixed(2);
  off.Save(write, ',');
  EXPECT_EQ(ini, (QMap<QString, QString>{{"RememberSelectionRatio_Checked", "FALSE"}}));

  TSelectionRatioState on;
  on.SetRemember(true);
  on.ChoosePortrait();
  on.ChooseCustom("1,75");
  on.ChooseFixed(9);
  ini.clear();
  QStringList order;
  on.Save([&](const QString& k, const QString& v) { ini[k] = v; order << k; }, ',');
  EXPECT_EQ(order, SelectionRatioKeys());
  EXPECT_EQ(ini["CustomSelectionAspectRatio_Value"], "1,75");
  EXPECT_EQ(ini["N1781691_Checked"], "TRUE");
  EXPECT_EQ(ini["PortraitSelectionAspectRatio_Checked"], "TRUE");
  EXPECT_EQ(ini["LandscapeSelectionAspectRatio_Checked"], "FALSE");

  const auto readBool = [&](const QString& k, bool d) { return ini.contains(k) ? ini[k] == "TRUE" : d; };
  const auto readText = [&](const QString& k, const QString& d) { return ini.value(k, d); };
  TSelectionRatioState back;
  back.Load(readBool, readText, ',');
  EXPECT_TRUE(back.Remember());
  EXPECT_TRUE(back.Portrait());
  EXPECT_FALSE(back.Landscape());
  EXPECT_EQ(back.CustomRatio(), 1.75);
  EXPECT_TRUE(back.Checked(TItem::Fixed, 9));
  EXPECT_FALSE(back.Checked(TItem::Free));
  EXPECT_EQ(back.ApplyOnActivation({10, 10}), 0.56);

  // A damaged value keeps the current one; with Remember off nothing else is read.
  ini["CustomSelectionAspectRatio_Value"] = "x";
  TSelectionRatioState kept;
  kept.SetRemember(true);
  kept.ChooseCustom("3,0");
  kept.Load(readBool, readText, ',');
  EXPECT_EQ(kept.CustomRatio(), 3.0);
  ini["RememberSelectionRatio_Checked"] = "FALSE";
  TSelectionRatioState notRead;
  notRead.Load(readBool, readText, ',');
  EXPECT_TRUE(notRead.Landscape());
  EXPECT_TRUE(notRead.Checked(TItem::Free));
}

TEST(SelectionRatio, DecimalsReadAndWrittenWithTheGivenSeparator) {
  struct Case {
    const char* text;
    QChar sep;
    std::optional<double> value;
  } cases[] = {{"1,33", ',', 1.33}, {" 2 ", ',', 2.0}, {"-0,5", ',', -0.5}, {"1.33", ',', std::nullopt},
               {"1.33", '.', 1.33}, {"1,33", '.', std::nullopt}, {"", '.', std::nullopt}, {"1e3", '.', 1000.0},
               {"nan", '.', std::nullopt}, {"1e999", '.', std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseDecimal(c.text, c.sep), c.value) << c.text;
  EXPECT_EQ(FormatDecimal(0.1, ','), "0,1");
  EXPECT_EQ(FormatDecimal(45, '.'), "45");
  EXPECT_EQ(FormatDecimal(-30, '.'), "-30");
}

TEST(ImageCommandRules, RotateFastOnlyForExactQuarterTurnsAndTheCaptionRepeatsTheEntry) {
  for (double a : {0.0, 90.0, -90.0, 180.0, -180.0, 270.0, -270.0}) EXPECT_TRUE(RotateIsFast(a)) << a;
  for (double a : {45.0, -30.0, 90.5, 360.0, -359.0}) EXPECT_FALSE(RotateIsFast(a)) << a;
  EXPECT_EQ(RotateUndoCaption(45, '.'), "Rotate: 45");
  EXPECT_EQ(RotateUndoCaption(-30, '.'), "Rotate: -30");
  EXPECT_EQ(RotateUndoCaption(12.5, ','), "Rotate: 12,5");
}

TEST(ImageCommandRules, ResizeDialogLinksTheFieldsAndRoundsHalvesToEven) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
  struct Case {
    int value;
    TSizeUnit driver, partner;
    int org, orgPartner;
    const char* partnerText;
    bool setsPixels;
  } cases[] = {
      {400, TSizeUnit::Pixels, TSizeUnit::Pixels, 800, 600, "300", true},
      {400, TSizeUnit::Pixels, TSizeUnit::Percent, 800, 600, "300", true},  // a pixel value whatever the unit
      {50, TSizeUnit::Percent, TSizeUnit::Percent, 800, 600, "50", false},
      {50, TSizeUnit::Percent, TSizeUnit::Pixels, 800, 600, "300", false},
      {1, TSizeUnit::Pixels, TSizeUnit::Pixels, 2, 5, "2", true},           // 2.5 to even
      {3, TSizeUnit::Pixels, TSizeUnit::Pixels, 2, 5, "8", true},           // 7.5 to even
      {10, TSizeUnit::Pixels, TSizeUnit::Pixels, 0, 5, "0", true},
  };
  for (const Case& c : cases) {
    const TLinkedField f = LinkedFieldText(c.value, c.driver, c.partner, c.org, c.orgPartner);
    EXPECT_EQ(f.partnerText, c.partnerText) << c.value << " " << c.org << " " << c.orgPartner;
    EXPECT_EQ(f.setsPixels, c.setsPixels);
  }
  EXPECT_EQ(ResultPixelsText("50", TSizeUnit::Percent, 801), "400");  // 400.5 to even
  EXPECT_EQ(ResultPixelsText("abc", TSizeUnit::Percent, 800), "0");
  EXPECT_EQ(ResultPixelsText("123", TSizeUnit::Pixels, 800), "123");
  EXPECT_EQ(WholeNumber("x"), 0);
}

TEST(ImageCommandRules, CustomAreaCornersByUnitAndResolution) {
  struct Case {
    TCustomAreaFields fields;
    std::optional<QPoint> from, to;
  } cases[] = {
      {{"0", "0", "10", "5", TAreaUnit::Centimeters, TAreaDpiBase::Print}, QPoint(0, 0), QPoint(1181, 591)},
      {{"5", "7", "640", "480", TAreaUnit::Pixels, TAreaDpiBase::Print}, QPoint(5, 7), QPoint(640, 480)},
      {{"1", "2", "2", "1", TAreaUnit::Inches, TAreaDpiBase::Image}, QPoint(1, 2), QPoint(144, 72)},
      {{"0", "0", "1", "1", TAreaUnit::Inches, TAreaDpiBase::Screen}, QPoint(0, 0), QPoint(96, 96)},
      {{"", "0", "1", "1", TAreaUnit::Pixels, TAreaDpiBase::Print}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<TAreaCorners> got = CustomAreaCorners(c.fields, 72, 96);
    ASSERT_EQ(got.has_value(), c.from.has_value());
    if (!got) continue;
    EXPECT_EQ(got->from, *c.from);
    EXPECT_EQ(got->to, *c.to);
  }
  ASSERT_EQ(PredefinedAreaSizes().size(), 10);
  EXPECT_EQ(PredefinedAreaCaption(PredefinedAreaSizes()[7]), "1920 x 1080 pixels");
}

TEST(ImageCommandRules, LosslessResultBesideTheSourceAndJpegDocuments) {
  struct Case {
    const char* source;
    bool keep;
    const char* result;
  } cases[] = {{"/pics/Beach.jpg", true, "/pics/Beach_LosslessTransform.jpg"},
               {"/pics/Beach.jpg", false, "/pics/Beach.jpg"},
               {" /pics/a b.JPEG ", true, "/pics/a b_LosslessTransform.JPEG"},
               {"/pics/Pic.001.jpg", true, "/pics/Pic.001_LosslessTransform.jpg"},
               {"a.jpe", true, "a_LosslessTransform.jpe"}};
  for (const Case& c : cases) EXPECT_EQ(LosslessResultPath(c.source, c.keep), c.result) << c.source;
  for (const char* p : {"/a/b.jpg", "/a/b.JPEG", " /a/b.jpe ", "/a/b.JpG"}) EXPECT_TRUE(IsJpegDocumentPath(p)) << p;
  for (const char* p : {"/a/b.png", "/a/b.jpgx", "/a/jpg", "New1"}) EXPECT_FALSE(IsJpegDocumentPath(p)) << p;
}

TEST(EnablingTable, DocumentSelectionAndLayerRules) {
  struct Case {
    const char* command;
    TEditorState state;
    bool enabled;
  } cases[] = {
      {"RotateCW1", {0, false, 0, 0}, false},       {"RotateCW1", {1, false, 0, 0}, true},
      {"CreateLayer1", {1, false, 0, 0}, false},    {"CreateLayer1", {1, true, 0, 0}, true},
      {"CreateLayer1", {0, true, 0, 0}, false},     {"DeleteLayer1", {2, false, 0, 3}, false},
      {"DeleteLayer1", {2, false, 1, 1}, true},     {"BringtoFront1", {1, false, 2, 0}, true},
      {"ConverttoImageLayer1", {1, false, 0, 0}, false}, {"ConverttoImageLayer1", {1, false, 0, 2}, true},
      {"Exif1", {0, false, 0, 0}, false},           {"Exif1", {1, false, 0, 0}, true},
  };
  for (const Case& c : cases) {
    bool known = false;
    EXPECT_EQ(CommandEnabled(c.command, c.state, &known), c.enabled) << c.command;
    EXPECT_TRUE(known) << c.command;
  }
  bool known = true;
  CommandEnabled("NoSuchCommand", {1, true, 1, 1}, &known);
  EXPECT_FALSE(known);
  // Every command has one rule.
  QStringList names;
  for (const TEnablingRule& r : EnablingTable()) names << r.command;
  EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
}

}  // namespace
}  // namespace korvana::editor
