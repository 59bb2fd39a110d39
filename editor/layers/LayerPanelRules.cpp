#include "editor/layers/LayerPanelRules.h"

#include <cmath>

namespace korvana::editor {

const QStringList& LayerGradientItems() {
  static const QStringList items = {"None",          "Horizontal",     "Vertical",    "Horz Center", "Vert Center",
                                    "Diagonal ",     "Diagonal 2",     "Diag. Center ", "Diag. Center 2", "Left",
                                    "Right",         "Top",            "Bottom",      "Top Left",    "Top Right",
                                    "Bottom Left",   "Bottom Right"};
  return items;
}

const QStringList& LayerOperationItems() {
  static const QStringList items = {
      "Normal",      "Add (Additive)",      "Sub (Difference)",   "Div",        "Mul",        "OR",
      "AND",         "XOR",                 "MAX (Lighten)",      "MIN (Darken)", "Average",  "Screen",
      "Negation",    "Exclusion",           "Overlay",            "Hard Light", "Soft Light", "XFader",
      "Color Edge",  "Color Burn",          "Inverse Color Dodge", "Inverse Color Burn", "Soft Dodge", "Soft Burn",
      "Reflect",     "Glow",                "Freeze",             "Eat",        "Subtractive", "Interpolation",
      "Stamp",       "Red",                 "Green",              "Blue",       "Hue",        "Saturation",
      "Color",       "Luminosity"};
  return items;
}

QString LayerRectangleText(const QRectF& rect) {
  return QString("X: %1, Y: %2, W: %3, H: %4")
      .arg(qRound(rect.x()))
      .arg(qRound(rect.y()))
      .arg(qRound(rect.width()))
      .arg(qRound(rect.height()));
}

void EnableStyleControls(TLayerPanelState* s, TLayerKind kind) {
  s->borderWidthEnabled = s->borderEnabled && s->borderChecked;
  s->fillColorEnabled = s->fillEnabled && s->fillChecked;
  s->gradientEnabled = s->fillColorEnabled && SupportsGradient(kind);
  s->fillColor2Enabled = s->gradientEnabled && s->gradient > 0;
}

TLayerPanelState PanelStateOf(const TLayer& layer, int index) {
  TLayerPanelState s;
  s.caption = LayerPanelCaption(layer.kind, index);
  s.rectangle = LayerRectangleText(layer.rect);
  s.cropped = layer.cropped;
  s.aspectRatioLocked = layer.aspectRatioLocked;
  s.borderEnabled = SupportsBorder(layer.kind);
  s.borderChecked = layer.borderColor.isValid() && layer.borderWidth > 0;
  s.borderColor = s.borderChecked ? layer.borderColor : kPanelBorderColor;
  s.borderWidth = s.borderChecked ? layer.borderWidth : 1;
  s.fillEnabled = SupportsFill(layer.kind);
  s.fillChecked = layer.fillColor.isValid();
  s.fillColor = s.fillChecked ? layer.fillColor : kPanelFillColor;
  if (layer.fillColor2.isValid()) {
    s.fillColor2 = layer.fillColor2;
    s.gradient = int(layer.gradient);
  } else {
    s.fillColor2 = kPanelFillColor2;
    s.gradient = 0;
  }
  EnableStyleControls(&s, layer.kind);
  s.opacity = int(std::trunc(layer.opacity * 100 + 1e-9));
  s.softShadow = layer.softShadow;
  s.operation = int(layer.operation) < 0 ? 0 : int(layer.operation);
  s.edgeFeather = layer.edgeFeather;
  s.antiAlias = layer.antiAlias;
  s.centerEnabled = index > 0;
  s.sizeToFitEnabled = layer.kind == TLayerKind::Text;
  return s;
}

void AssignPanelState(const TLayerPanelState& s, TLayer* layer) {
  layer->aspectRatioLocked = s.aspectRatioLocked;
  layer->cropped = s.cropped;
  if (s.borderChecked) {
    layer->borderColor = s.borderColor;
    layer->borderWidth = s.borderWidth;
  } else {
    layer->borderColor = QColor();
  }
  layer->fillColor = s.fillChecked ? s.fillColor : QColor();
  if (s.gradient > 0 && s.gradient < kFillGradientCount) {
    layer->fillColor2 = s.fillColor2;
    layer->gradient = TFillGradient(s.gradient);
  } else {
    layer->fillColor2 = QColor();
  }
  layer->softShadow = s.softShadow;
  layer->edgeFeather = s.edgeFeather;
  layer->opacity = s.opacity / 100.0;
  if (s.operation >= 0 && s.operation < kBlendOperationCount) layer->operation = TBlendOperation(s.operation);
  layer->antiAlias = s.antiAlias;
}

const QList<TRetouchModeItem>& RetouchModeItems(TRetouchTool tool) {
  static const QList<TRetouchModeItem> blur = {{"BlurTool", "Blur", TRetouchMode::Blur},
                                               {"MotionBlurTool", "Motion Blur", TRetouchMode::MotionBlur},
                                               {"UnSharpenTool", "UnSharpen", TRetouchMode::Unsharpen},
                                               {"SmoothTool", "Smooth", TRetouchMode::Smooth}};
  static const QList<TRetouchModeItem> sharpen = {{"SharpenTool", "Sharpen", TRetouchMode::Sharpen},
                                                  {"AutoSharpenTool", "Auto-Sharpen", TRetouchMode::AutoSharpen},
                                                  {"BrightnessTool", "Brightness", TRetouchMode::Brightness}};
  static const QList<TRetouchModeItem> smudge = {{"SmudgeTool", "Smudge", TRetouchMode::Smudge},
                                                 {"PixelizeTool", "Pixelize", TRetouchMode::Pixelize},
                                                 {"SaturationTool", "Saturation", TRetouchMode::Saturation},
                                                 {"WaveTool", "Wave", TRetouchMode::Wave}};
  switch (tool) {
    case TRetouchTool::Blur: return blur;
    case TRetouchTool::Sharpen: return sharpen;
    case TRetouchTool::Smudge: break;
  }
  return smudge;
}

}  // namespace korvana::editor
