#pragma once
// A colour box: a list of the sixteen standard colours with swatches, plus any other colour set from
// code (added as its "$" text). Setting it from code runs nothing. GUI thread only.
#include <QComboBox>

#include "platform/color/ColorCodec.h"

namespace korvana::editor {

class TColorBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TColorBox(QWidget* parent = nullptr);
  TColor Selected() const;
  void SetSelected(TColor color);
  QColor SelectedQColor() const;
};

}  // namespace korvana::editor
