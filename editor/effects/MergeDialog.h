#pragma once
// The Merge dialog ("Merge..."): the open documents as source pictures and a vertical track bar whose
// distance from the top is the percentage of the source merged into the active document. Made on first
// use by the frame and kept until exit, so it keeps the last position. GUI thread only.
#include <QDialog>
#include <QStringList>
#include <functional>

class QGroupBox;
class QListWidget;
class QPushButton;
class QSlider;

namespace korvana::editor {

class TfMergeDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TfMergeDialog(QWidget* parent = nullptr);
  QGroupBox *SourceGroupBox = nullptr, *MergeGroupBox = nullptr;
  QListWidget* SourceImageListBox = nullptr;
  QSlider* MergeTrackBar = nullptr;  // 0..100, 50 at first
  QPushButton *MergeButton = nullptr, *CancelButton = nullptr;
  std::function<void()> help;  // F1
  // Gives the captions of the document windows in the frame's document order (set by the frame).
  std::function<QStringList()> documentCaptions;

  // Refills the source list from the document captions (the frame runs it before every showing).
  void FormActivate();
  void MergeTrackBarChange();
  // The percentage of the source picture the merge takes.
  int Percent() const;
};

}  // namespace korvana::editor
