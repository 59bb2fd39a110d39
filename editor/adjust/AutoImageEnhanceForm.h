#pragma once
// "Auto Image Enhance": three pages of the three automatic enhancements with their values and a
// "Preview" each, and the preview of the (reduced) document. Made on first use by the frame and kept
// until exit; OK runs the active page's method on the document (the frame does it). The ranges in
// the labels are shown only. GUI thread only.
#include <QDialog>
#include <functional>

#include "editor/adjust/PreviewSteps.h"
#include "editor/engine/processing/Effects.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace korvana::editor::adjust {

class TAutoImageEnhanceForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAutoImageEnhanceForm(QWidget* parent = nullptr);

  QTabWidget* PageControl1 = nullptr;  // "Enhancement 1" .. "Enhancement 3"
  QLineEdit *SubsampledSizeEdit = nullptr, *SlopeEdit = nullptr, *CutEdit = nullptr, *NeighbourEdit = nullptr;
  QLineEdit *ScaleCountEdit = nullptr, *ScaleCurveEdit = nullptr, *VarianceEdit = nullptr, *ScaleHighEdit = nullptr;
  QCheckBox* OnlyLuminanceCheckBox = nullptr;
  QLineEdit *GammaEdit = nullptr, *SaturationEdit = nullptr;
  QPushButton *Preview1Button = nullptr, *Preview2Button = nullptr, *Preview3Button = nullptr;
  ImageView* ImageEnView1 = nullptr;  // stretched and shrunk to fit
  QPushButton *OkButton = nullptr, *CancelButton = nullptr;
  std::function<void()> help;  // F1

  // The pages' values as the methods take them.
  processing::TAutoEnhance1 Enhance1() const;
  processing::TAutoEnhance2 Enhance2() const;
  processing::TAutoEnhance3 Enhance3() const;
  // The active page's method with its values (page 0 .. 2).
  int Page() const;
  QImage Apply(const QImage& picture) const { return Apply(Page(), picture); }
  QImage Apply(int page, const QImage& picture) const;

  void SetPreview(const QImage& picture);  // also the start of every preview (the activation)
  QImage Preview() const { return ImageEnView1->image(); }
  void Preview1ButtonClick() { PreviewPage(0); }
  void Preview2ButtonClick() { PreviewPage(1); }
  void Preview3ButtonClick() { PreviewPage(2); }

 private:
  void PreviewPage(int page);
  TPreviewSteps preview_;
};

}  // namespace korvana::editor::adjust
