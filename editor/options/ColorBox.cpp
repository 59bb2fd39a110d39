#include "editor/options/ColorBox.h"

#include <QPixmap>

namespace korvana::editor {

namespace {
QIcon Swatch(TColor color, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(ColorToQColor(color, {}));
  return QIcon(pixmap);
}
}  // namespace

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent) {
  const TColor standard[] = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray,
                             clSilver, clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, 0xFFFFFF};
  const int size = fontMetrics().height() - 2;
  for (TColor c : standard) addItem(Swatch(c, size), ColorToString(c), QVariant::fromValue<uint>(c));
}

TColor TColorBox::Selected() const { return currentIndex() < 0 ? clBlack : TColor(currentData().toUInt()); }

QColor TColorBox::SelectedQColor() const { return ColorToQColor(Selected(), palette()); }

void TColorBox::SetSelected(TColor color) {
  int index = findData(QVariant::fromValue<uint>(color));
  if (index < 0) {
    addItem(Swatch(color, fontMetrics().height() - 2), ColorToString(color), QVariant::fromValue<uint>(color));
    index = count() - 1;
  }
  const QSignalBlocker block(this);
  setCurrentIndex(index);
}

}  // namespace korvana::editor
