#pragma once
// The rules of the colour and channel commands without windows: the Swap Channels table, the undo
// captions of Convert to BW and Reduce Colors, the colour-count message, the picker's "R, G, B" text
// and the histogram dialog's channel choice. Qt Core and Gui only.
#include <QColor>
#include <QList>
#include <QString>
#include <cstdint>

namespace korvana::editor {

// One Swap Channels item, in menu order: its action name, caption, the three-letter channel order
// handed to the channel rearrangement, and the undo caption.
struct TSwapChannelItem {
  const char* name;
  const char* caption;
  const char* format;
  const char* undoCaption;
};
const QList<TSwapChannelItem>& SwapChannelItems();

// Convert to BW with "Threshold": the threshold handed on (-1 automatic while "Auto" is down, else
// the value text as a whole number, 0 when empty or not one) and the undo caption.
struct TBWThreshold {
  int threshold = 0;
  QString caption;
};
TBWThreshold BWThreshold(bool autoDown, const QString& valueText);
inline constexpr const char* kBWOrderedCaption = "Convert To BW (Ordered)";

// Reduce Colors: the count entered (0 when empty or not a number) and its undo caption.
int ReduceColorsCount(const QString& entry);
QString ReduceColorsCaption(int count);

// Calc Image Colors: "The active image has N color(s)."
QString ColourCountMessage(int64_t count);

// The transparency picker's label: red, green and blue in decimal, separated by ", ".
QString ColourValueText(const QColor& colour);

// The histogram dialog: the kinds (bits Gray 1, Red 2, Green 4, Blue 8) after choosing channel item
// `index` ("RGB (Gray)", "Red", "Green", "Blue", "All") while `shown` are shown. "All" adds the four
// kinds to those shown; the others show their channel alone.
enum THistogramKind { kHistGray = 1, kHistRed = 2, kHistGreen = 4, kHistBlue = 8 };
int HistogramKindsAfterChoice(int index, int shown);

}  // namespace korvana::editor
