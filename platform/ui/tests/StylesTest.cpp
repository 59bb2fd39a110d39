#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <cmath>

#include "platform/ui/Styles.h"

using namespace korvana;

namespace {

// WCAG relative luminance and contrast ratio.
double Luminance(const QColor& c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

TEST(Styles, ElevenNamesInIndexOrder) {
  EXPECT_EQ(StyleNames(), QStringList({"Windows", "Windows10", "Windows10 Blue", "Windows10 Dark", "Windows10 Green",
                                       "Windows10 Purple", "Windows10 SlateGray", "Windows11 Modern Dark",
                                       "Windows11 Modern Light", "Windows11 Polar Dark", "Windows11 Polar Light"}));
}

TEST(Styles, EveryStyleAppliesAndStaysReadable) {
  const QString systemStyle = QApplication::style()->name();
  const QPalette systemPalette = QApplication::palette();
  const QStringList names = StyleNames();
  for (int i = 1; i < names.size(); ++i) {
    ASSERT_TRUE(SetStyle(i)) << i;
    EXPECT_EQ(ActiveStyleName(), names[i]);
    EXPECT_EQ(ActiveStyleIndex(), i);
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    const QPalette p = QApplication::palette();
    struct Pair {
      QPalette::ColorRole fg, bg;
    };
    for (const Pair& pair : {Pair{QPalette::WindowText, QPalette::Window}, Pair{QPalette::Text, QPalette::Base},
                             Pair{QPalette::Text, QPalette::AlternateBase}, Pair{QPalette::ButtonText, QPalette::Button},
                             Pair{QPalette::HighlightedText, QPalette::Highlight},
                             Pair{QPalette::ToolTipText, QPalette::ToolTipBase}})
      EXPECT_GE(Contrast(p.color(pair.fg), p.color(pair.bg)), 4.5)
          << names[i].toStdString() << " role " << int(pair.fg) << " on " << int(pair.bg);
    // The colours handed to the programs match what the palette shows and are readable too.
    const StyleColors c = ActiveStyleColors();
    EXPECT_EQ(c.treeItemNormalFont, p.color(QPalette::Text));
    EXPECT_EQ(c.treeView, p.color(QPalette::Base));
    EXPECT_EQ(c.generalBackground, p.color(QPalette::Window));
    EXPECT_EQ(c.labelNormalText, p.color(QPalette::WindowText));
    EXPECT_GE(Contrast(c.treeItemNormalFont, c.treeView), 4.5) << names[i].toStdString();
    EXPECT_GE(Contrast(c.labelNormalText, c.generalBackground), 4.5) << names[i].toStdString();
    EXPECT_GE(Contrast(p.color(QPalette::ButtonText), c.toolBarGradientBase), 4.5) << names[i].toStdString();
    // Dark styles write light text on dark ground.
    if (names[i].contains("Dark")) {
      EXPECT_GT(p.color(QPalette::Text).lightnessF(), 0.6) << names[i].toStdString();
      EXPECT_LT(p.color(QPalette::Base).lightnessF(), 0.4) << names[i].toStdString();
    }
  }
  // Index 0 brings back the look the program started with.
  ASSERT_TRUE(SetStyle(0));
  EXPECT_EQ(ActiveStyleName(), "Windows");
  EXPECT_EQ(QApplication::style()->name(), systemStyle);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), systemPalette.color(QPalette::Window));
  EXPECT_EQ(QApplication::palette().color(QPalette::Text), systemPalette.color(QPalette::Text));
  EXPECT_EQ(ActiveStyleColors().treeView, systemPalette.color(QPalette::Base));
}

TEST(Styles, IndexOutsideTheListSetsNothing) {
  ASSERT_TRUE(SetStyle(3));
  const QColor window = QApplication::palette().color(QPalette::Window);
  for (int bad : {-1, 11, 132, -2147483647 - 1}) {
    EXPECT_FALSE(SetStyle(bad)) << bad;
    EXPECT_EQ(ActiveStyleName(), "Windows10 Dark");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), window);
  }
  EXPECT_EQ(StyleColorsOf(99).treeView, StyleColorsOf(0).treeView);
  ASSERT_TRUE(SetStyle(0));
}

TEST(Styles, StylesDifferFromEachOther) {
  // Each named style has a look of its own (no two share their window and base colours).
  QSet<QString> seen;
  for (int i = 1; i <= 10; ++i) {
    const StyleColors c = StyleColorsOf(i);
    const QString key = c.generalBackground.name() + c.treeView.name();
    EXPECT_FALSE(seen.contains(key)) << i;
    seen.insert(key);
  }
}
