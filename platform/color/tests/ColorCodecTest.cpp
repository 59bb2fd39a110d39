#include <gtest/gtest.h>

#include <QSet>

#include "platform/color/ColorCodec.h"

using namespace korvana;

TEST(ColorCodec, NamedColorsHaveTheirValues) {
  // Independent of the codec's own table: the numeric forms as settings files hold them.
  struct Case {
    const char* text;
    TColor value;
  };
  const Case cases[] = {
      {"clBlack", 0x00000000}, {"clMaroon", 0x00000080}, {"clGreen", 0x00008000},
      {"clOlive", 0x00008080}, {"clNavy", 0x00800000},   {"clPurple", 0x00800080},
      {"clTeal", 0x00808000},  {"clGray", 0x00808080},   {"clSilver", 0x00C0C0C0},
      {"clRed", 0x000000FF},   {"clLime", 0x0000FF00},   {"clYellow", 0x0000FFFF},
      {"clBlue", 0x00FF0000},  {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00},
      {"clWhite", 0x00FFFFFF}, {"clMoneyGreen", 0x00C0DCC0}, {"clSkyBlue", 0x00F0CAA6},
      {"clCream", 0x00F0FBFF}, {"clMedGray", 0x00A4A0A0}, {"clNone", 0x1FFFFFFF},
      {"clDefault", 0x20000000}, {"clScrollBar", 0xFF000000}, {"clBackground", 0xFF000001},
      {"clActiveCaption", 0xFF000002}, {"clInactiveCaption", 0xFF000003}, {"clMenu", 0xFF000004},
      {"clWindow", 0xFF000005}, {"clWindowFrame", 0xFF000006}, {"clMenuText", 0xFF000007},
      {"clWindowText", 0xFF000008}, {"clCaptionText", 0xFF000009}, {"clActiveBorder", 0xFF00000A},
      {"clInactiveBorder", 0xFF00000B}, {"clAppWorkSpace", 0xFF00000C}, {"clHighlight", 0xFF00000D},
      {"clHighlightText", 0xFF00000E}, {"clBtnFace", 0xFF00000F}, {"clBtnShadow", 0xFF000010},
      {"clGrayText", 0xFF000011}, {"clBtnText", 0xFF000012}, {"clInactiveCaptionText", 0xFF000013},
      {"clBtnHighlight", 0xFF000014}, {"cl3DDkShadow", 0xFF000015}, {"cl3DLight", 0xFF000016},
      {"clInfoText", 0xFF000017}, {"clInfoBk", 0xFF000018}, {"clHotLight", 0xFF00001A},
      {"clGradientActiveCaption", 0xFF00001B}, {"clGradientInactiveCaption", 0xFF00001C},
      {"clMenuHighlight", 0xFF00001D}, {"clMenuBar", 0xFF00001E},
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(StringToColor(c.text, &ok), c.value) << c.text;
    EXPECT_TRUE(ok) << c.text;
    EXPECT_EQ(ColorToString(c.value), QString::fromLatin1(c.text)) << c.text;
  }
  // Every identifier the codec can write is one of the cases above, and none is missing.
  QSet<QString> expected;
  for (const Case& c : cases) expected.insert(QString::fromLatin1(c.text));
  const QStringList idents = ColorIdentifiers();
  EXPECT_EQ(QSet<QString>(idents.begin(), idents.end()), expected);
  EXPECT_EQ(idents.size(), expected.size());  // no duplicates
}

TEST(ColorCodec, ReadsIdentifiersAndNumbersLeniently) {
  struct Case {
    const char* text;
    bool ok;
    TColor value;
  };
  const Case cases[] = {
      {"CLHIGHLIGHT", true, 0xFF00000D},
      {"clbtnface", true, 0xFF00000F},
      {"  clRed  ", true, 0x000000FF},
      {"clLtGray", true, 0x00C0C0C0},  // aliases are read
      {"clDkGray", true, 0x00808080},
      {"$00FF8040", true, 0x00FF8040},
      {"$00ff8040", true, 0x00FF8040},
      {"$FF00000D", true, 0xFF00000D},
      {"$1", true, 0x00000001},
      {"0x00123456", true, 0x00123456},
      {"16711680", true, 0x00FF0000},
      {"-16777203", true, 0xFF00000D},  // the signed form of clHighlight
      {"4294967295", true, 0xFFFFFFFF},
      {"", false, clBlack},
      {"$", false, clBlack},
      {"$123456789", false, clBlack},  // more than 32 bits
      {"$00GG0000", false, clBlack},
      {"4294967296", false, clBlack},
      {"-2147483649", false, clBlack},
      {"clNoSuchColor", false, clBlack},
      {"12 34", false, clBlack},
      {"0x", false, clBlack},
  };
  for (const Case& c : cases) {
    bool ok = !c.ok;
    EXPECT_EQ(StringToColor(QString::fromLatin1(c.text), &ok), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
}

TEST(ColorCodec, UnnamedColorsAreDollarAndEightHexDigits) {
  struct Case {
    TColor value;
    const char* text;
  };
  const Case cases[] = {
      {0x00FF8040, "$00FF8040"}, {0x00000001, "$00000001"}, {0xFF0000FF, "$FF0000FF"},
      {0x02ABCDEF, "$02ABCDEF"}, {0xFF000019, "$FF000019"},  // index 25 has no name
      {0x00C0C0C1, "$00C0C0C1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorToString(c.value), QString::fromLatin1(c.text));
    bool ok = false;
    EXPECT_EQ(StringToColor(ColorToString(c.value), &ok), c.value);
    EXPECT_TRUE(ok);
  }
}

TEST(ColorCodec, SystemColorsResolveThroughThePalette) {
  QPalette palette;
  palette.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
  palette.setColor(QPalette::Active, QPalette::Button, QColor(10, 20, 30));
  palette.setColor(QPalette::Active, QPalette::Base, QColor(40, 50, 60));
  palette.setColor(QPalette::Active, QPalette::Text, QColor(70, 80, 90));
  palette.setColor(QPalette::Active, QPalette::Dark, QColor(100, 110, 120));
  palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(5, 6, 7));
  struct Case {
    TColor value;
    QColor expected;
  };
  const Case cases[] = {
      {clHighlight, QColor(1, 2, 3)},       {clBtnFace, QColor(10, 20, 30)},
      {clWindow, QColor(40, 50, 60)},       {clWindowText, QColor(70, 80, 90)},
      {clBtnShadow, QColor(100, 110, 120)}, {clHighlightText, QColor(5, 6, 7)},
      {0x00FF8040, QColor(0x40, 0x80, 0xFF)}, {clRed, QColor(255, 0, 0)},
      {0x02FF0000, QColor(0, 0, 255)},  // a flag byte other than 0xFF keeps the RGB bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorToQColor(c.value, palette), c.expected) << ColorToString(c.value).toStdString();
  }
  EXPECT_EQ(ColorToRGB(clHighlight, palette), TColor(0x00030201));
  EXPECT_EQ(ColorToRGB(0xAB123456, palette), TColor(0x00123456));
  EXPECT_EQ(ColorToQColor(clDefault, palette, QColor(9, 9, 9)), QColor(9, 9, 9));
  EXPECT_EQ(ColorToQColor(clNone, palette).alpha(), 0);
  EXPECT_EQ(ColorToRGB(clNone, palette), clNone);
  // Every named system colour has a role.
  for (TColor index = 0; index <= 30; ++index) {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    EXPECT_EQ(SystemColorRole(kSystemColorFlag | index, &group, &role), true) << index;
  }
  EXPECT_FALSE(SystemColorRole(kSystemColorFlag | 31, nullptr, nullptr));
  EXPECT_FALSE(SystemColorRole(clRed, nullptr, nullptr));
}

TEST(ColorCodec, QColorRoundTrip) {
  const QColor samples[] = {QColor(0, 0, 0), QColor(255, 255, 255), QColor(0x12, 0x34, 0x56),
                            QColor(200, 10, 99, 17)};
  for (const QColor& q : samples) {
    const TColor c = QColorToColor(q);
    EXPECT_EQ(c & 0xFF000000u, 0u);
    const QColor back = ColorToQColor(c, QPalette());
    EXPECT_EQ(back.red(), q.red());
    EXPECT_EQ(back.green(), q.green());
    EXPECT_EQ(back.blue(), q.blue());
  }
  EXPECT_EQ(QColorToColor(QColor(0x40, 0x80, 0xFF)), TColor(0x00FF8040));
  EXPECT_EQ(QColorToColor(QColor()), clNone);
}
