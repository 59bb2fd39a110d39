#pragma once
// The visual styles every windowed program offers, by index of the options' style list:
// 0 "Windows" (the system look the program started with), 1 "Windows10", 2 "Windows10 Blue",
// 3 "Windows10 Dark", 4 "Windows10 Green", 5 "Windows10 Purple", 6 "Windows10 SlateGray",
// 7 "Windows11 Modern Dark", 8 "Windows11 Modern Light", 9 "Windows11 Polar Dark",
// 10 "Windows11 Polar Light". Styles 1 to 10 are Qt's Fusion style with a palette of their own; each
// keeps text readable on its backgrounds (the dark ones use light text). GUI thread only, after the
// QApplication exists.
#include <QColor>
#include <QString>
#include <QStringList>

namespace korvana {

// The eleven names in index order.
QStringList StyleNames();

// Applies the style of that index to the whole application. An index outside 0..10 sets nothing and
// returns false (as does a call without a QApplication); true when the style is active.
bool SetStyle(int index);

// Name of the active style ("Windows" until SetStyle chose another) and its index.
QString ActiveStyleName();
int ActiveStyleIndex();

// The colours the programs take from the active style when it is not "Windows" (for "Windows" they
// are the system palette's own).
struct StyleColors {
  QColor treeItemNormalFont;   // font colour of normal tree items (folder and file texts)
  QColor treeView;             // tree-view background (thumbnail list background)
  QColor toolBarGradientBase;  // base colour of tool-bar gradients
  QColor generalBackground;    // general / common background (preview, histogram)
  QColor labelNormalText;      // text colour of normal labels (histogram text)
};
StyleColors ActiveStyleColors();
// The colours of a style by index (0..10); an invalid index gives those of "Windows".
StyleColors StyleColorsOf(int index);

}  // namespace korvana
