#pragma once
// A drop-down colour picker: the button shows the chosen colour; its menu ("Color Window") offers
// "No Color", "Automatic", the standard colours and "Other Colors..." (the full colour dialog). A
// button made with opensColorDialog opens the full colour dialog at once instead of the menu.
// The colour is a TColor, so system colours keep their names when stored. GUI thread only.
#include <QToolButton>
#include <functional>
#include <optional>

#include "platform/color/ColorCodec.h"

namespace korvana::viewer {

class TColorButton : public QToolButton {
  Q_OBJECT
  Q_PROPERTY(unsigned selectedColor READ SelectedColorValue WRITE SetSelectedColorValue NOTIFY ColorChange)
 public:
  explicit TColorButton(const QString& name, bool opensColorDialog, QWidget* parent = nullptr);

  TColor SelectedColor() const { return color_; }
  // Emits ColorChange when the colour differs (unless signals are blocked).
  void SetSelectedColor(TColor color);
  unsigned SelectedColorValue() const { return color_; }
  void SetSelectedColorValue(unsigned color) { SetSelectedColor(TColor(color)); }

  // Sizes in pixels, designed at 96 pixels per inch: 25, 18, 13.
  int ButtonHeight() const { return buttonHeight_; }
  int ColorSize() const { return colorSize_; }
  int ArrowWidth() const { return arrowWidth_; }
  void SetMetrics(int buttonHeight, int colorSize, int arrowWidth);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // The full colour dialog; replaceable so that tests need no modal dialog. Nothing on Cancel.
  using Chooser = std::function<std::optional<TColor>(QWidget* parent, TColor current)>;
  static void SetOtherColorsChooser(Chooser chooser);
  // Runs the chooser and takes its colour (what "Other Colors..." and the direct buttons do).
  void ChooseOtherColor();

 signals:
  void ColorChange();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildMenu();

  TColor color_ = clBlack;
  bool opensDialog_ = false;
  int buttonHeight_ = 25, colorSize_ = 18, arrowWidth_ = 13;
};

}  // namespace korvana::viewer
