#pragma once
// The compare window: two pictures side by side, zoomed together by one bar, their measures,
// histograms and each file's copy, move and delete. Thin: the measures, texts and file work are
// viewer/compare/core. GUI thread only; made on first use by its owner and reused, shown modally.
#include <QDialog>
#include <QString>
#include <functional>

#include "viewer/compare/core/CompareMeasures.h"
#include "shared/windows/HistogramBox.h"

class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class QWidget;

namespace korvana {
class ImageView;
}

namespace korvana::viewer {

class TCompareForm1 : public QDialog {
  Q_OBJECT
 public:
  explicit TCompareForm1(QWidget* parent);

  QToolBar* ToolBar1 = nullptr;
  QToolButton* RotateCWButton = nullptr;
  QToolButton* RotateCCWButton = nullptr;
  QScrollBar* GaugeBar1 = nullptr;
  QMenu* ZoomPopupMenu1 = nullptr;
  QToolButton* ViewImage1 = nullptr;
  QToolButton* ViewImage2 = nullptr;
  QToolButton* ViewBothImages = nullptr;
  QToolButton* ViewHistograms = nullptr;
  QToolButton* CloseButton = nullptr;
  QWidget* Panel3 = nullptr;
  QToolBar* ToolBar3 = nullptr;
  QToolButton* CopyMoveDeleteButton1 = nullptr;
  QToolButton* CopyMoveDeleteButton2 = nullptr;
  QMenu* Image1PopupMenu = nullptr;
  QMenu* Image2PopupMenu = nullptr;
  ImageView* ImageEnView1 = nullptr;
  ImageView* ImageEnView2 = nullptr;
  QWidget* Panel1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusPanel[2] = {};
  QWidget* Panel4 = nullptr;
  QLabel* Label4 = nullptr;   // PSNR
  QLabel* Label6 = nullptr;   // MSE
  QLabel* Label8 = nullptr;   // RMSE
  QLabel* Label10 = nullptr;  // PAE
  QLabel* Label12 = nullptr;  // MAE
  QLabel* Label14 = nullptr;  // match
  QLabel* Label16 = nullptr;  // equality
  THistogramBox* HistogramBox1 = nullptr;
  THistogramBox* HistogramBox2 = nullptr;
  QMenu* HistogramPopupMenu1 = nullptr;
  QToolButton* Button1 = nullptr;  // hidden "Compare"

  QString CompareFile1;
  QString CompareFile2;

  // The opening contract: both files loaded, the window sized to the screen and maximised, run
  // modally; showing compares them.
  int ShowPair(const QString& file1, const QString& file2);
  static void CloseOpen();

  // The folder the user picks for a copy or move ("" when cancelled). Tests replace it.
  std::function<QString(QWidget* parent, const QString& title)> BrowseForFolder;
  // The main window's help command (F1).
  std::function<void()> Help;

  void Button1Click();
  void GaugeBar1Change();
  void RotateCWButtonClick();
  void RotateCCWButtonClick();
  void ViewImage1Click();
  void ViewImage2Click();
  void ViewBothImagesClick();
  void ViewHistogramsClick();
  void CopyClick(int image);    // 1 or 2
  void MoveClick(int image);
  void DeleteClick(int image);
  // Channels 0 red, 1 green, 2 blue, 3 gray.
  void ChannelClick(const std::array<bool, 4>& channels, QAction* item);
  void StyleClick(bool bars, QAction* item);
  const CompareMeasures& Measures() const { return measures_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormShow();
  void UpdateStatusPanel(int image);
  void ApplyViewWidths(int which);  // 1, 2 or 0 (both)
  void CopyOrMove(int image, bool move);
  QString FileOf(int image) const { return image == 1 ? CompareFile1 : CompareFile2; }
  CompareMeasures measures_;
  int viewing_ = 0;
  QList<QAction*> channelItems_;
  QList<QAction*> styleItems_;
};

}  // namespace korvana::viewer
