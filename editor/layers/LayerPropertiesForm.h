#pragma once
// The layer properties dialog: name, box, rotation, opacity, visibility and lock of the selected
// layers. With several layers selected the name and box are left alone. GUI thread only.
#include <QDialog>

#include "editor/engine/Layer.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace korvana::editor {

// What the dialog edits, and how it reaches the layers.
struct TLayerProperties {
  QString name;
  QRectF rect;
  double rotation = 0;
  int opacity = 100;  // percent
  bool visible = true;
  bool locked = false;
};
TLayerProperties LayerPropertiesOf(const TLayer& layer);
// Writes props into layer; the name and box only when `whole` (a single layer edited).
void ApplyLayerProperties(const TLayerProperties& props, bool whole, TLayer* layer);

class TLayerPropertiesForm : public QDialog {
  Q_OBJECT
 public:
  explicit TLayerPropertiesForm(QWidget* parent = nullptr);
  // Fills the fields; single: one layer is edited (name and box editable).
  void Show(const TLayerProperties& props, bool single);
  TLayerProperties Read() const;

  QLineEdit* NameEdit = nullptr;
  QSpinBox *LeftEdit = nullptr, *TopEdit = nullptr, *WidthEdit = nullptr, *HeightEdit = nullptr,
           *OpacityEdit = nullptr;
  QDoubleSpinBox* RotationEdit = nullptr;
  QCheckBox *VisibleCheck = nullptr, *LockedCheck = nullptr;
};

}  // namespace korvana::editor
