#pragma once
// The "Histogram" dialog: the histogram of the picture it is attached to, by channel ("RGB (Gray)",
// "Red", "Green", "Blue", "All") and drawing style ("Bars", "Lines", "Filled Lines"). Made on first
// use by the frame and kept until exit. GUI thread only.
#include <QDialog>
#include <QImage>
#include <functional>

class QComboBox;
class QPushButton;

namespace korvana {
class THistogramBox;
}

namespace korvana::editor {

class TfHistogram : public QDialog {
  Q_OBJECT
 public:
  explicit TfHistogram(QWidget* parent = nullptr);
  THistogramBox* HistogramBox1 = nullptr;
  QComboBox *ChannelComboBox = nullptr, *StyleComboBox = nullptr;
  QPushButton* CloseButton = nullptr;
  std::function<void()> help;  // F1

  // The picture the histogram is made of (the active document's, as its view shows it now).
  void Attach(const QImage& picture);
  // The kinds shown (bits of THistogramKind in editor/core/ColourCommandRules.h).
  int Kinds() const { return kinds_; }

  void FormShow();
  void ChannelComboBoxChange();
  void StyleComboBoxChange();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int kinds_;
};

}  // namespace korvana::editor
