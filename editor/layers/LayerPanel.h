#pragma once
// The frame's layer panel: the brush "Properties" button, the current layer's caption and box, its
// general and style controls, and the list of the active document's layers. The panel only shows and
// reads values (TLayerPanelState); the frame decides what they do to the document. GUI thread only.
#include <QGroupBox>
#include <QToolButton>
#include <functional>

#include "editor/engine/Document.h"
#include "editor/layers/LayerPanelRules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;

namespace korvana::editor {

// A button that shows a colour and asks for another on a click (through the suite's ColorChooser()).
class TColorButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TColorButton(QWidget* parent = nullptr);
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);  // runs nothing
 signals:
  void ColorChanged();

 private:
  QColor color_;
};

class TLayerPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TLayerPanel(QWidget* parent = nullptr);

  QPushButton* BrushPropertiesButton = nullptr;
  QLabel *lblSelectedLayer = nullptr, *lblRectangle = nullptr;
  QCheckBox *LayerCropped = nullptr, *LayerAspectRatio = nullptr;
  QCheckBox *LayerStyleBorder = nullptr, *LayerStyleSolidFill = nullptr, *LayerStyleSoftShadow = nullptr,
            *LayerStyleAntiAlias = nullptr;
  TColorButton *LayerStyleBorderColor = nullptr, *LayerStyleSolidFillColor = nullptr, *LayerStyleFillColor2 = nullptr;
  QLabel *lblBorderWidth = nullptr, *lblGradient = nullptr, *lblOpacity = nullptr, *lblOperation = nullptr,
         *lblFeather = nullptr;
  QSpinBox *LayerStyleBorderWidth = nullptr, *LayerStyleEdgeFeather = nullptr;
  QComboBox *LayerStyleGradient = nullptr, *LayerStyleOperation = nullptr;
  QSlider* LayerStyleOpacity = nullptr;
  QListWidget* IELayerMView1 = nullptr;  // the layers, topmost first; check box = visible

  // A row's layer index (Qt::UserRole) and lock state (kLockedRole, bool).
  static constexpr int kLockedRole = Qt::UserRole + 1;
  // The lock button of the list row that occupies rowRect (viewport coordinates).
  static QRect LockButtonRect(const QRect& rowRect);

  // Shows the values and enabled states (emits nothing).
  void Show(const TLayerPanelState& state);
  // The values as the controls hold them.
  TLayerPanelState Read() const;
  // Sets the enabled states the style check boxes decide for a layer of kind.
  void EnableStyleControls(TLayerKind kind);
  // Fills the layer list from the document's layers (emits nothing).
  void ShowLayers(const TDocument& document);

 signals:
  void LayerControlChange();  // a general or value control changed
  void StyleControlChange();  // "Border/Line:", "Solid Fill:" or the gradient list changed
  void LayerClicked(int index);
  void LayerVisibilityChanged(int index, bool visible);
  void LayerLockChanged(int index, bool locked);  // a row's lock button was clicked

 private:
  // The controls the style check boxes and the gradient list enable.
  void EnableDependentControls(const TLayerPanelState& state);
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool showing_ = false;
};

}  // namespace korvana::editor
