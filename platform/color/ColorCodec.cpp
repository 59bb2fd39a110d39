#include "platform/color/ColorCodec.h"

#include <array>

namespace korvana {
namespace {

struct NamedColor {
  TColor value;
  const char* ident;
};

// Order matters for ColorToIdent: the first entry with a value wins, so the aliases come last.
constexpr NamedColor kNamedColors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
};
constexpr int kAliasCount = 2;

struct SystemRole {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// Index = low byte of the system colour. Index 25 has no colour; it maps to the window colour.
constexpr std::array<SystemRole, 31> kSystemRoles = {{
    {QPalette::Active, QPalette::Button},           // clScrollBar
    {QPalette::Active, QPalette::Window},           // clBackground (desktop)
    {QPalette::Active, QPalette::Highlight},        // clActiveCaption
    {QPalette::Inactive, QPalette::Highlight},      // clInactiveCaption
    {QPalette::Active, QPalette::Window},           // clMenu
    {QPalette::Active, QPalette::Base},             // clWindow
    {QPalette::Active, QPalette::Shadow},           // clWindowFrame
    {QPalette::Active, QPalette::WindowText},       // clMenuText
    {QPalette::Active, QPalette::Text},             // clWindowText
    {QPalette::Active, QPalette::HighlightedText},  // clCaptionText
    {QPalette::Active, QPalette::Window},           // clActiveBorder
    {QPalette::Inactive, QPalette::Window},         // clInactiveBorder
    {QPalette::Active, QPalette::Dark},             // clAppWorkSpace
    {QPalette::Active, QPalette::Highlight},        // clHighlight
    {QPalette::Active, QPalette::HighlightedText},  // clHighlightText
    {QPalette::Active, QPalette::Button},           // clBtnFace
    {QPalette::Active, QPalette::Dark},             // clBtnShadow
    {QPalette::Disabled, QPalette::WindowText},     // clGrayText
    {QPalette::Active, QPalette::ButtonText},       // clBtnText
    {QPalette::Inactive, QPalette::HighlightedText},// clInactiveCaptionText
    {QPalette::Active, QPalette::Light},            // clBtnHighlight
    {QPalette::Active, QPalette::Shadow},           // cl3DDkShadow
    {QPalette::Active, QPalette::Midlight},         // cl3DLight
    {QPalette::Active, QPalette::ToolTipText},      // clInfoText
    {QPalette::Active, QPalette::ToolTipBase},      // clInfoBk
    {QPalette::Active, QPalette::Window},           // (unused index 25)
    {QPalette::Active, QPalette::Link},             // clHotLight
    {QPalette::Active, QPalette::Highlight},        // clGradientActiveCaption
    {QPalette::Inactive, QPalette::Highlight},      // clGradientInactiveCaption
    {QPalette::Active, QPalette::Highlight},        // clMenuHighlight
    {QPalette::Active, QPalette::Window},           // clMenuBar
}};

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

bool ParseHex(QStringView digits, TColor* out) {
  if (digits.isEmpty() || digits.size() > 8) return false;
  TColor v = 0;
  for (QChar c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    v = (v << 4) | TColor(d);
  }
  *out = v;
  return true;
}

bool ParseDecimal(QStringView text, TColor* out) {
  bool negative = false;
  if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
    negative = text[0] == u'-';
    text = text.mid(1);
  }
  if (text.isEmpty() || text.size() > 10) return false;
  qint64 v = 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c.unicode() - '0');
  }
  if (negative) {
    if (v > qint64(1) << 31) return false;  // the signed 32-bit form of a colour
    *out = TColor(std::int32_t(-v));
    return true;
  }
  if (v > qint64(0xFFFFFFFF)) return false;
  *out = TColor(v);
  return true;
}

}  // namespace

bool ColorToIdent(TColor color, QString* ident) {
  constexpr int count = int(std::size(kNamedColors)) - kAliasCount;
  for (int i = 0; i < count; ++i) {
    if (kNamedColors[i].value == color) {
      if (ident) *ident = QString::fromLatin1(kNamedColors[i].ident);
      return true;
    }
  }
  return false;
}

bool IdentToColor(const QString& ident, TColor* color) {
  const QString name = ident.trimmed();
  for (const NamedColor& c : kNamedColors) {
    if (name.compare(QLatin1String(c.ident), Qt::CaseInsensitive) == 0) {
      if (color) *color = c.value;
      return true;
    }
  }
  return false;
}

QString ColorToString(TColor color) {
  QString ident;
  if (ColorToIdent(color, &ident)) return ident;
  return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString& text, bool* ok) {
  const QString t = text.trimmed();
  TColor value = clBlack;
  bool good = IdentToColor(t, &value);
  if (!good) {
    const QStringView v(t);
    if (v.startsWith(u'$'))
      good = ParseHex(v.mid(1), &value);
    else if (v.startsWith(u"0x", Qt::CaseInsensitive))
      good = ParseHex(v.mid(2), &value);
    else
      good = ParseDecimal(v, &value);
  }
  if (!good) value = clBlack;
  if (ok) *ok = good;
  return value;
}

QStringList ColorIdentifiers() {
  QStringList out;
  for (size_t i = 0; i + kAliasCount < std::size(kNamedColors); ++i)
    out << QString::fromLatin1(kNamedColors[i].ident);
  return out;
}

bool IsSystemColor(TColor color) {
  return (color & 0xFF000000u) == kSystemColorFlag;
}

bool SystemColorRole(TColor color, QPalette::ColorGroup* group, QPalette::ColorRole* role) {
  if (!IsSystemColor(color)) return false;
  const TColor index = color & 0x00FFFFFFu;
  if (index >= kSystemRoles.size()) return false;
  if (group) *group = kSystemRoles[index].group;
  if (role) *role = kSystemRoles[index].role;
  return true;
}

QColor ColorToQColor(TColor color, const QPalette& palette, const QColor& defaultColor) {
  if (color == clNone) return QColor(Qt::transparent);
  if (color == clDefault) return defaultColor;
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
  if (SystemColorRole(color, &group, &role)) return palette.color(group, role);
  if (IsSystemColor(color)) return palette.color(QPalette::Active, QPalette::Window);  // unknown index
  return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TColor ColorToRGB(TColor color, const QPalette& palette) {
  if (color == clNone || color == clDefault) return color;
  if (IsSystemColor(color)) return QColorToColor(ColorToQColor(color, palette));
  return color & 0x00FFFFFFu;
}

TColor QColorToColor(const QColor& color) {
  if (!color.isValid()) return clNone;
  const QColor rgb = color.toRgb();
  return TColor(rgb.red()) | (TColor(rgb.green()) << 8) | (TColor(rgb.blue()) << 16);
}

}  // namespace korvana
