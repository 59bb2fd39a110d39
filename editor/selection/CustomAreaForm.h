#pragma once
// The "Choose Selected Area" dialog of Select > Custom Area: a predefined size, or a position and size
// in pixels, inches or centimetres converted by the image, print or screen resolution. A click on a
// field or a unit clears the predefined choice; a predefined size empties the fields. Made on first use
// by the frame and kept until exit. GUI thread only.
#include <QDialog>
#include <QList>
#include <functional>

#include "editor/core/ImageCommandRules.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvana::editor {

class TCustomSelectedAreaForm1 : public QDialog {
  Q_OBJECT
 public:
  explicit TCustomSelectedAreaForm1(QWidget* parent = nullptr);

  QGroupBox* PredefinedSizesRadioGroup = nullptr;
  QList<QRadioButton*> PredefinedSizes;  // PredefinedAreaSizes() order
  QLineEdit *XPosEdit = nullptr, *YPosEdit = nullptr, *WidthEdit = nullptr, *HeightEdit = nullptr;
  QRadioButton *PixelsRadioButton = nullptr, *InchesRadioButton = nullptr, *CentimetersRadioButton = nullptr;
  QList<QRadioButton*> BasedOn;  // "Image DPI", "Print DPI", "Screen DPI"
  QPushButton *OkButton = nullptr, *CancelButton = nullptr;
  std::function<void()> help;  // F1

  int PredefinedIndex() const;  // -1: none chosen
  TCustomAreaFields Fields() const;

  void PredefinedSizesRadioGroupClick();
  void ClearPredefined();  // the fields' and units' click handlers

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QButtonGroup* predefined_ = nullptr;
};

}  // namespace korvana::editor
