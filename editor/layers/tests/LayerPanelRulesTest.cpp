#include <gtest/gtest.h>

#include "editor/layers/LayerPanelRules.h"

namespace korvana::editor {
namespace {

TLayer ShapeLayer() {
  TLayer l;
  l.kind = TLayerKind::Shape;
  l.rect = QRectF(10.4, 5.6, 30, 20);
  l.borderColor = QColor(10, 20, 30);
  l.borderWidth = 4;
  l.fillColor = QColor(200, 100, 50);
  l.fillColor2 = QColor(1, 2, 3);
  l.gradient = TFillGradient::Vertical;
  l.opacity = 0.57;
  l.operation = TBlendOperation::Screen;
  l.edgeFeather = 3;
  l.softShadow = true;
  l.antiAlias = false;
  l.cropped = true;
  return l;
}

TEST(LayerPanel, ListsHoldTheirItemsInTheEnginesOrder) {
  ASSERT_EQ(LayerGradientItems().size(), kFillGradientCount);
  ASSERT_EQ(LayerOperationItems().size(), kBlendOperationCount);
  EXPECT_EQ(LayerGradientItems()[int(TFillGradient::Diagonal)], "Diagonal ");
  EXPECT_EQ(LayerGradientItems()[int(TFillGradient::DiagCenter)], "Diag. Center ");
  EXPECT_EQ(LayerGradientItems()[int(TFillGradient::BottomRight)], "Bottom Right");
  EXPECT_EQ(LayerOperationItems()[int(TBlendOperation::Screen)], "Screen");
  EXPECT_EQ(LayerOperationItems()[int(TBlendOperation::Luminosity)], "Luminosity");
  EXPECT_EQ(LayerOperationItems()[int(TBlendOperation::InverseColorDodge)], "Inverse Color Dodge");
}

TEST(LayerPanel, AShapeLayerShowsItsOwnValues) {
  const TLayerPanelState s = PanelStateOf(ShapeLayer(), 2);
  EXPECT_EQ(s.caption, "Layer 2 (Shape)");
  EXPECT_EQ(s.rectangle, "X: 10, Y: 6, W: 30, H: 20");
  EXPECT_TRUE(s.cropped);
  EXPECT_TRUE(s.borderEnabled && s.borderChecked && s.borderWidthEnabled);
  EXPECT_EQ(s.borderColor, QColor(10, 20, 30));
  EXPECT_EQ(s.borderWidth, 4);
  EXPECT_TRUE(s.fillEnabled && s.fillChecked && s.fillColorEnabled);
  EXPECT_EQ(s.fillColor, QColor(200, 100, 50));
  EXPECT_TRUE(s.gradientEnabled && s.fillColor2Enabled);
  EXPECT_EQ(s.gradient, int(TFillGradient::Vertical));
  EXPECT_EQ(s.fillColor2, QColor(1, 2, 3));
  EXPECT_EQ(s.opacity, 57);  // truncated, never rounded up
  EXPECT_EQ(s.operation, int(TBlendOperation::Screen));
  EXPECT_EQ(s.edgeFeather, 3);
  EXPECT_TRUE(s.softShadow);
  EXPECT_FALSE(s.antiAlias);
  EXPECT_TRUE(s.centerEnabled);
  EXPECT_FALSE(s.sizeToFitEnabled);
}

// What each kind enables, and the colours shown where the layer has none.
TEST(LayerPanel, KindsEnableTheirControlsAndMissingColoursShowTheDefaults) {
  struct Case {
    TLayerKind kind;
    int index;
    const char* caption;
    bool fill, gradient, sizeToFit, center;
  };
  const Case cases[] = {
      {TLayerKind::Image, 0, "Layer 0 (Image)", false, false, false, false},
      {TLayerKind::Shape, 1, "Layer 1 (Shape)", true, true, false, true},
      {TLayerKind::Line, 1, "Layer 1 (Line)", false, false, false, true},
      {TLayerKind::Polyline, 3, "Layer 3 (Polyline)", true, false, false, true},
      {TLayerKind::Text, 1, "Layer 1 (Text)", true, true, true, true},
      {TLayerKind::Angle, 4, "Layer 4 (Angle)", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    TLayer l;
    l.kind = c.kind;
    l.fillColor = Qt::green;
    l.fillColor2 = Qt::yellow;
    l.gradient = TFillGradient::Left;
    l.borderColor = QColor();  // no border: black and 1 shown
    l.borderWidth = 7;
    const TLayerPanelState s = PanelStateOf(l, c.index);
    EXPECT_EQ(s.caption, c.caption);
    EXPECT_TRUE(s.borderEnabled);
    EXPECT_FALSE(s.borderChecked);
    EXPECT_FALSE(s.borderWidthEnabled);
    EXPECT_EQ(s.borderColor, QColor(Qt::black));
    EXPECT_EQ(s.borderWidth, 1);
    EXPECT_EQ(s.fillEnabled, c.fill);
    EXPECT_EQ(s.fillColorEnabled, c.fill);
    EXPECT_EQ(s.gradientEnabled, c.gradient);
    EXPECT_EQ(s.fillColor2Enabled, c.gradient);
    EXPECT_EQ(s.sizeToFitEnabled, c.sizeToFit);
    EXPECT_EQ(s.centerEnabled, c.center);
  }
  TLayer bare;
  bare.kind = TLayerKind::Shape;
  bare.gradient = TFillGradient::Top;  // without a second colour the list shows "None"
  const TLayerPanelState s = PanelStateOf(bare, 1);
  EXPECT_FALSE(s.fillChecked);
  EXPECT_EQ(s.fillColor, QColor(255, 0, 0));
  EXPECT_EQ(s.fillColor2, QColor(0, 0, 255));
  EXPECT_EQ(s.gradient, 0);
  EXPECT_FALSE(s.gradientEnabled);
}

TEST(LayerPanel, AssigningWritesTheControlsAndOffStylesClearTheirColours) {
  TLayer layer = ShapeLayer();
  TLayerPanelState s = PanelStateOf(layer, 1);
  // Everything read back as shown leaves the layer as it was.
  TLayer same = layer;
  AssignPanelState(s, &same);
  EXPECT_EQ(same, layer);

  s.opacity = 25;
  s.operation = int(TBlendOperation::Overlay);
  s.aspectRatioLocked = true;
  s.cropped = false;
  s.borderWidth = 9;
  s.edgeFeather = 5;
  AssignPanelState(s, &layer);
  EXPECT_DOUBLE_EQ(layer.opacity, 0.25);
  EXPECT_EQ(layer.operation, TBlendOperation::Overlay);
  EXPECT_TRUE(layer.aspectRatioLocked);
  EXPECT_FALSE(layer.cropped);
  EXPECT_EQ(layer.borderWidth, 9);
  EXPECT_EQ(layer.edgeFeather, 5);

  // Border off: no colour, the width kept; the width controls go off with it.
  s.borderChecked = false;
  s.borderWidth = 2;
  EnableStyleControls(&s, layer.kind);
  EXPECT_FALSE(s.borderWidthEnabled);
  AssignPanelState(s, &layer);
  EXPECT_FALSE(layer.borderColor.isValid());
  EXPECT_EQ(layer.borderWidth, 9);
  // Gradient back to "None": no second colour, the gradient itself left.
  s.gradient = 0;
  EnableStyleControls(&s, layer.kind);
  EXPECT_FALSE(s.fillColor2Enabled);
  EXPECT_TRUE(s.gradientEnabled);
  AssignPanelState(s, &layer);
  EXPECT_FALSE(layer.fillColor2.isValid());
  // A gradient again: the second colour from its button.
  s.gradient = int(TFillGradient::Horizontal);
  s.fillColor2 = QColor(9, 8, 7);
  EnableStyleControls(&s, layer.kind);
  EXPECT_TRUE(s.fillColor2Enabled);
  AssignPanelState(s, &layer);
  EXPECT_EQ(layer.fillColor2, QColor(9, 8, 7));
  EXPECT_EQ(layer.gradient, TFillGradient::Horizontal);
  // Fill off: no fill colour, and nothing below it enabled.
  s.fillChecked = false;
  EnableStyleControls(&s, layer.kind);
  EXPECT_FALSE(s.fillColorEnabled || s.gradientEnabled || s.fillColor2Enabled);
  AssignPanelState(s, &layer);
  EXPECT_FALSE(layer.fillColor.isValid());
  // An operation outside the list changes nothing.
  s.operation = -1;
  AssignPanelState(s, &layer);
  EXPECT_EQ(layer.operation, TBlendOperation::Overlay);
}

TEST(LayerPanel, RetouchMenusHoldTheirModesInOrder) {
  struct Case {
    TRetouchTool tool;
    QStringList captions;
    QList<TRetouchMode> modes;
  };
  const Case cases[] = {
      {TRetouchTool::Blur,
       {"Blur", "Motion Blur", "UnSharpen", "Smooth"},
       {TRetouchMode::Blur, TRetouchMode::MotionBlur, TRetouchMode::Unsharpen, TRetouchMode::Smooth}},
      {TRetouchTool::Sharpen,
       {"Sharpen", "Auto-Sharpen", "Brightness"},
       {TRetouchMode::Sharpen, TRetouchMode::AutoSharpen, TRetouchMode::Brightness}},
      {TRetouchTool::Smudge,
       {"Smudge", "Pixelize", "Saturation", "Wave"},
       {TRetouchMode::Smudge, TRetouchMode::Pixelize, TRetouchMode::Saturation, TRetouchMode::Wave}},
  };
  for (const Case& c : cases) {
    const QList<TRetouchModeItem>& items = RetouchModeItems(c.tool);
    ASSERT_EQ(items.size(), c.captions.size());
    for (int i = 0; i < items.size(); ++i) {
      EXPECT_EQ(QString(items[i].caption), c.captions[i]);
      EXPECT_EQ(items[i].mode, c.modes[i]);
    }
  }
}

}  // namespace
}  // namespace korvana::editor
