#pragma once
// Colour values as the settings files store them.
//
// A `TColor` is a 32-bit value 0xHHBBGGRR: with the high byte 0x00 the low three bytes are blue,
// green and red; with the high byte 0xFF the low byte is the index of a system colour (a role of the
// current palette, e.g. clHighlight = 0xFF00000D). clNone (0x1FFFFFFF) and clDefault (0x20000000)
// stand for "no colour" and "the control's own default".
//
// Text form: the colour's identifier where it has one ("clBlack", "clHighlight", "clMoneyGreen",
// "clDefault"), otherwise "$" and eight upper-case hexadecimal digits ("$00FF8040"). Reading finds
// identifiers without regard to letter case and also takes "$" with one to eight hexadecimal
// digits, "0x" hexadecimal and signed decimal numbers.
//
// Headless: Qt Gui only (QColor, QPalette), no widgets; callable from any thread.
#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace korvana {

using TColor = std::uint32_t;

// Standard colours.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clLtGray = clSilver;  // alias, read only
inline constexpr TColor clDkGray = clGray;    // alias, read only

// Extended colours.
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

// Special values.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// System colours: 0xFF000000 | index.
inline constexpr TColor kSystemColorFlag = 0xFF000000;
inline constexpr TColor clScrollBar = kSystemColorFlag | 0;
inline constexpr TColor clBackground = kSystemColorFlag | 1;
inline constexpr TColor clActiveCaption = kSystemColorFlag | 2;
inline constexpr TColor clInactiveCaption = kSystemColorFlag | 3;
inline constexpr TColor clMenu = kSystemColorFlag | 4;
inline constexpr TColor clWindow = kSystemColorFlag | 5;
inline constexpr TColor clWindowFrame = kSystemColorFlag | 6;
inline constexpr TColor clMenuText = kSystemColorFlag | 7;
inline constexpr TColor clWindowText = kSystemColorFlag | 8;
inline constexpr TColor clCaptionText = kSystemColorFlag | 9;
inline constexpr TColor clActiveBorder = kSystemColorFlag | 10;
inline constexpr TColor clInactiveBorder = kSystemColorFlag | 11;
inline constexpr TColor clAppWorkSpace = kSystemColorFlag | 12;
inline constexpr TColor clHighlight = kSystemColorFlag | 13;
inline constexpr TColor clHighlightText = kSystemColorFlag | 14;
inline constexpr TColor clBtnFace = kSystemColorFlag | 15;
inline constexpr TColor clBtnShadow = kSystemColorFlag | 16;
inline constexpr TColor clGrayText = kSystemColorFlag | 17;
inline constexpr TColor clBtnText = kSystemColorFlag | 18;
inline constexpr TColor clInactiveCaptionText = kSystemColorFlag | 19;
inline constexpr TColor clBtnHighlight = kSystemColorFlag | 20;
inline constexpr TColor cl3DDkShadow = kSystemColorFlag | 21;
inline constexpr TColor cl3DLight = kSystemColorFlag | 22;
inline constexpr TColor clInfoText = kSystemColorFlag | 23;
inline constexpr TColor clInfoBk = kSystemColorFlag | 24;
inline constexpr TColor clHotLight = kSystemColorFlag | 26;
inline constexpr TColor clGradientActiveCaption = kSystemColorFlag | 27;
inline constexpr TColor clGradientInactiveCaption = kSystemColorFlag | 28;
inline constexpr TColor clMenuHighlight = kSystemColorFlag | 29;
inline constexpr TColor clMenuBar = kSystemColorFlag | 30;

// The identifier of a named colour; false for a colour without a name (aliases are never returned).
bool ColorToIdent(TColor color, QString* ident);
// The colour of an identifier, letter case ignored ("CLBTNFACE" is clBtnFace); aliases accepted.
bool IdentToColor(const QString& ident, TColor* color);

// The identifier, or "$" and eight upper-case hexadecimal digits.
QString ColorToString(TColor color);
// Identifier or number (see the file comment); surrounding blanks are ignored. On failure returns
// clBlack and sets *ok to false.
TColor StringToColor(const QString& text, bool* ok = nullptr);

// Every identifier that ColorToString can produce, in table order (for colour pickers and tests).
QStringList ColorIdentifiers();

bool IsSystemColor(TColor color);

// The palette role and group that stands for a system colour; false for any other value.
bool SystemColorRole(TColor color, QPalette::ColorGroup* group, QPalette::ColorRole* role);

// The colour to paint with. System colours come from `palette`; clNone is fully transparent;
// clDefault gives `defaultColor`; any other value is its low three bytes as blue, green, red.
QColor ColorToQColor(TColor color, const QPalette& palette, const QColor& defaultColor = QColor());
// The plain RGB value 0x00BBGGRR of a colour after resolving system colours against `palette`
// (clNone and clDefault stay as they are).
TColor ColorToRGB(TColor color, const QPalette& palette);
// 0x00BBGGRR of a QColor (alpha dropped); an invalid QColor gives clNone.
TColor QColorToColor(const QColor& color);

}  // namespace korvana
