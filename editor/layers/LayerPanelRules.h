#pragma once
// The layer panel's model without widgets: what its controls show for a layer (RefreshControls),
// what a layer takes from them (AssignControlValues), which controls the style check boxes enable,
// the two drawn lists' items, and the retouch modes of the Blur, Sharpen and Smudge tool menus.
// Headless (Qt Gui), any thread.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "editor/engine/Layer.h"
#include "editor/engine/retouch/Retouch.h"

namespace korvana::editor {

// The gradient list's items (index = TFillGradient) and the operation list's (index = TBlendOperation).
const QStringList& LayerGradientItems();
const QStringList& LayerOperationItems();

// The colours the panel shows where the layer has none.
inline const QColor kPanelBorderColor = QColor(0, 0, 0);       // black
inline const QColor kPanelFillColor = QColor(255, 0, 0);       // red
inline const QColor kPanelFillColor2 = QColor(0, 0, 255);      // blue
inline const QColor kGradientListColor1 = QColor(0xE5, 0x39, 0x35);  // the gradient list's painter
inline const QColor kGradientListColor2 = QColor(0x42, 0x76, 0xFF);

// The panel's controls: their values and which of them are enabled.
struct TLayerPanelState {
  QString caption;    // "Layer %d (Kind)"
  QString rectangle;  // "X: x, Y: y, W: w, H: h"
  bool cropped = false;
  bool aspectRatioLocked = false;
  bool borderEnabled = false, borderChecked = false;  // "Border/Line:"
  QColor borderColor = kPanelBorderColor;
  int borderWidth = 1;
  bool borderWidthEnabled = false;  // the width label, edit, up-down and the border colour button
  bool fillEnabled = false, fillChecked = false;  // "Solid Fill:"
  QColor fillColor = kPanelFillColor;
  bool fillColorEnabled = false;
  bool gradientEnabled = false;  // "Gradient:" and its list
  int gradient = 0;              // list index; 0 "None"
  QColor fillColor2 = kPanelFillColor2;
  bool fillColor2Enabled = false;
  int opacity = 100;  // 0..100
  bool softShadow = false;
  int operation = 0;
  int edgeFeather = 0;
  bool antiAlias = true;
  bool centerEnabled = false;     // Layer > "Center Layer"
  bool sizeToFitEnabled = false;  // Layer > "Size to Fit"
};

// "X: 10, Y: 5, W: 30, H: 20" of a layer's box, whole numbers.
QString LayerRectangleText(const QRectF& rect);

// The panel for layer `index` of a document.
TLayerPanelState PanelStateOf(const TLayer& layer, int index);

// The enabled states the style check boxes and the gradient list decide, for a layer of `kind`.
void EnableStyleControls(TLayerPanelState* state, TLayerKind kind);

// Writes the panel's values into the layer (the width stays when the border is off, the gradient when
// the list is on "None").
void AssignPanelState(const TLayerPanelState& state, TLayer* layer);

// The retouch tool menus: Blur, Sharpen and Smudge, each with its items in order.
enum class TRetouchTool { Blur = 0, Sharpen = 1, Smudge = 2 };
struct TRetouchModeItem {
  const char* name;     // the menu item's object name
  const char* caption;  // caption and hint
  TRetouchMode mode;
};
const QList<TRetouchModeItem>& RetouchModeItems(TRetouchTool tool);

}  // namespace korvana::editor
