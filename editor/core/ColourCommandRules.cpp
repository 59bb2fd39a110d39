#include "editor/core/ColourCommandRules.h"

#include "editor/core/ImageCommandRules.h"

namespace korvana::editor {

const QList<TSwapChannelItem>& SwapChannelItems() {
  // The "<>" items give the five orders other than "RGB"; the ">" items copy one channel into all three.
  static const QList<TSwapChannelItem> items = {
      {"SwapChannelRtoG", "R <> G", "RBG", "Swap Channels R<>G"},
      {"SwapChannelBtoR", "B <> R", "BGR", "Swap Channels B<>R"},
      {"SwapChannelBtoG", "B <> G", "BRG", "Swap Channels B<>G"},
      {"SwapChannelGtoB", "G <> B", "GRB", "Swap Channels G<>B"},
      {"SwapChannelGtoR", "G <> R", "GBR", "Swap Channels G<>R"},
      {"SwapChannelRtoR", "R > R", "RRR", "Swap Channels R>R"},
      {"SwapChannelBtoB", "B > B", "BBB", "Swap Channels B>B"},
      {"SwapChannelGtoG", "G > G", "GGG", "Swap Channels G>G"},
  };
  return items;
}

TBWThreshold BWThreshold(bool autoDown, const QString& valueText) {
  if (autoDown) return {-1, QStringLiteral("Convert To BW (Threshold): Auto")};
  return {WholeNumber(valueText), QStringLiteral("Convert To BW (Threshold): ") + valueText};
}

int ReduceColorsCount(const QString& entry) { return WholeNumber(entry); }

QString ReduceColorsCaption(int count) { return QStringLiteral("Reduce Colors to: ") + QString::number(count); }

QString ColourCountMessage(int64_t count) {
  return QStringLiteral("The active image has ") + QString::number(count) + QStringLiteral(" color(s).");
}

QString ColourValueText(const QColor& colour) {
  return QStringLiteral("%1, %2, %3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

int HistogramKindsAfterChoice(int index, int shown) {
  switch (index) {
    case 0: return kHistGray;
    case 1: return kHistRed;
    case 2: return kHistGreen;
    case 3: return kHistBlue;
    case 4: return shown | kHistGray | kHistRed | kHistGreen | kHistBlue;
    default: return shown;
  }
}

}  // namespace korvana::editor
