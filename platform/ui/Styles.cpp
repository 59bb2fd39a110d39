#include "platform/ui/Styles.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace korvana {
namespace {

struct StyleDef {
  const char* name;
  // Colours as 0xRRGGBB.
  unsigned window, windowText, base, alternateBase, text, button, buttonText, highlight, highlightedText,
      toolTipBase, toolTipText, link, disabledText, toolBar;
};

// Index 0 ("Windows") has no entry of its own: it is the look the program started with.
constexpr StyleDef kStyles[] = {
    {"Windows", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Windows10", 0xF0F0F0, 0x000000, 0xFFFFFF, 0xF5F5F5, 0x000000, 0xE1E1E1, 0x000000, 0x0067C0, 0xFFFFFF,
     0xFFFFE1, 0x000000, 0x0060B0, 0x6D6D6D, 0xEBEBEB},
    {"Windows10 Blue", 0x1E3F66, 0xFFFFFF, 0x16304F, 0x1B3859, 0xFFFFFF, 0x2A5485, 0xFFFFFF, 0x6FB2F2, 0x0B1A2B,
     0x0E2238, 0xFFFFFF, 0x9BD0FF, 0x9FB3C8, 0x2A5485},
    {"Windows10 Dark", 0x2B2B2B, 0xFFFFFF, 0x1E1E1E, 0x262626, 0xFFFFFF, 0x3A3A3A, 0xFFFFFF, 0x1A6FBF, 0xFFFFFF,
     0x1E1E1E, 0xFFFFFF, 0x6CB8FF, 0x8A8A8A, 0x333333},
    {"Windows10 Green", 0x1F4D36, 0xFFFFFF, 0x173B29, 0x1B4430, 0xFFFFFF, 0x2A6347, 0xFFFFFF, 0x8FD6A8, 0x0B2416,
     0x10301F, 0xFFFFFF, 0xA6E3BE, 0x9CB8A8, 0x2A6347},
    {"Windows10 Purple", 0x3E2A5C, 0xFFFFFF, 0x2F2047, 0x372651, 0xFFFFFF, 0x533A78, 0xFFFFFF, 0xC4A5F0, 0x1F1233,
     0x251838, 0xFFFFFF, 0xD6BDFF, 0xA99BC0, 0x533A78},
    {"Windows10 SlateGray", 0x3B4754, 0xFFFFFF, 0x2E3843, 0x34404C, 0xFFFFFF, 0x4A5968, 0xFFFFFF, 0x8FB8DE, 0x14202B,
     0x252E37, 0xFFFFFF, 0xA8D1F5, 0x9AA6B2, 0x4A5968},
    {"Windows11 Modern Dark", 0x202020, 0xFFFFFF, 0x2B2B2B, 0x323232, 0xFFFFFF, 0x373737, 0xFFFFFF, 0x4CC2FF,
     0x000000, 0x2B2B2B, 0xFFFFFF, 0x4CC2FF, 0x8A8A8A, 0x2C2C2C},
    {"Windows11 Modern Light", 0xF3F3F3, 0x1A1A1A, 0xFFFFFF, 0xF9F9F9, 0x1A1A1A, 0xFBFBFB, 0x1A1A1A, 0x005FB8,
     0xFFFFFF, 0xF9F9F9, 0x1A1A1A, 0x005FB8, 0x6E6E6E, 0xEEEEEE},
    {"Windows11 Polar Dark", 0x1B2430, 0xE8EEF5, 0x222D3B, 0x283445, 0xE8EEF5, 0x2C3A4C, 0xE8EEF5, 0x5EB3F6,
     0x0A1520, 0x222D3B, 0xE8EEF5, 0x7CC4FF, 0x8593A3, 0x253142},
    {"Windows11 Polar Light", 0xEDF2F7, 0x1B2633, 0xFFFFFF, 0xF4F7FA, 0x1B2633, 0xE3EAF2, 0x1B2633, 0x2A6FB8,
     0xFFFFFF, 0xFFFFFF, 0x1B2633, 0x1F5FA3, 0x66727F, 0xDDE5EE},
};
constexpr int kStyleCount = int(sizeof kStyles / sizeof kStyles[0]);

QColor Rgb(unsigned v) { return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)); }

QPalette PaletteOf(const StyleDef& d) {
  QPalette p;
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(g, QPalette::Window, Rgb(d.window));
    p.setColor(g, QPalette::WindowText, Rgb(d.windowText));
    p.setColor(g, QPalette::Base, Rgb(d.base));
    p.setColor(g, QPalette::AlternateBase, Rgb(d.alternateBase));
    p.setColor(g, QPalette::Text, Rgb(d.text));
    p.setColor(g, QPalette::Button, Rgb(d.button));
    p.setColor(g, QPalette::ButtonText, Rgb(d.buttonText));
    p.setColor(g, QPalette::Highlight, Rgb(d.highlight));
    p.setColor(g, QPalette::HighlightedText, Rgb(d.highlightedText));
    p.setColor(g, QPalette::ToolTipBase, Rgb(d.toolTipBase));
    p.setColor(g, QPalette::ToolTipText, Rgb(d.toolTipText));
    p.setColor(g, QPalette::Link, Rgb(d.link));
    p.setColor(g, QPalette::LinkVisited, Rgb(d.link));
    p.setColor(g, QPalette::BrightText, Rgb(0xFF4040));
    p.setColor(g, QPalette::PlaceholderText, Rgb(d.disabledText));
    // Shades Fusion draws frames and bevels with.
    const QColor button = Rgb(d.button);
    p.setColor(g, QPalette::Light, button.lighter(150));
    p.setColor(g, QPalette::Midlight, button.lighter(125));
    p.setColor(g, QPalette::Mid, button.darker(130));
    p.setColor(g, QPalette::Dark, button.darker(170));
    p.setColor(g, QPalette::Shadow, Rgb(0x000000));
  }
  for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, r, Rgb(d.disabledText));
  return p;
}

struct State {
  bool saved = false;
  QString originalStyle;
  QPalette originalPalette;
  int active = 0;
  bool changed = false;  // a named style was applied at some time
};

State& TheState() {
  static State s;
  return s;
}

StyleColors ColorsOfPalette(const QPalette& p) {
  return StyleColors{p.color(QPalette::Active, QPalette::Text), p.color(QPalette::Active, QPalette::Base),
                     p.color(QPalette::Active, QPalette::Button), p.color(QPalette::Active, QPalette::Window),
                     p.color(QPalette::Active, QPalette::WindowText)};
}

}  // namespace

QStringList StyleNames() {
  QStringList names;
  for (const StyleDef& d : kStyles) names.append(QString::fromLatin1(d.name));
  return names;
}

bool SetStyle(int index) {
  if (index < 0 || index >= kStyleCount) return false;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  State& s = TheState();
  if (!s.saved) {
    s.saved = true;
    s.originalStyle = QApplication::style()->name();
    s.originalPalette = QApplication::palette();
  }
  if (index == 0 && !s.changed) {
    // Still the look the program started with: nothing to restore.
    s.active = 0;
    return true;
  }
  if (index == 0) {
    QStyle* style = QStyleFactory::create(s.originalStyle);
    if (!style) style = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!style) return false;
    QApplication::setStyle(style);
    QApplication::setPalette(s.originalPalette);
  } else {
    QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!style) return false;
    QApplication::setStyle(style);
    QApplication::setPalette(PaletteOf(kStyles[index]));
    s.changed = true;
  }
  s.active = index;
  return true;
}

QString ActiveStyleName() { return QString::fromLatin1(kStyles[TheState().active].name); }

int ActiveStyleIndex() { return TheState().active; }

StyleColors StyleColorsOf(int index) {
  if (index <= 0 || index >= kStyleCount) {
    const State& s = TheState();
    if (s.saved) return ColorsOfPalette(s.originalPalette);
    return ColorsOfPalette(qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::palette()
                                                                                      : QPalette());
  }
  const StyleDef& d = kStyles[index];
  return StyleColors{Rgb(d.text), Rgb(d.base), Rgb(d.toolBar), Rgb(d.window), Rgb(d.windowText)};
}

StyleColors ActiveStyleColors() { return StyleColorsOf(TheState().active); }

}  // namespace korvana
