#pragma once
// The progress window of a batch run over files: "Batch process...", no border, on top, not modal; a
// panel with the count and a bar. Esc in it asks the run to stop (the run reads the request between
// files). Created on first use and kept until exit. GUI thread only.
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;

namespace korvana::editor::batch {

class TBatchProcessForm : public QWidget {
  Q_OBJECT
 public:
  explicit TBatchProcessForm(QWidget* parent = nullptr);
  QLabel* Panel1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  std::function<void()> cancelRequested;

  // Placed over the centre of frame and shown without taking the focus from it.
  void ShowOver(QWidget* frame);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

TBatchProcessForm* BatchProcessForm(QWidget* parent);

}  // namespace korvana::editor::batch
