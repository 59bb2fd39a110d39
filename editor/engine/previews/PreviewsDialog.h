#pragma once
// The previews dialog: the original picture and the processed one side by side, one page per
// operation with its parameters, the preview made on a worker thread whenever a value changes, and
// OK giving exactly the previewed pixels. The dialog never changes the picture it was given: the
// caller applies the result (and records its undo step) only when DoPreviews returns one.
#include <QDialog>
#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <optional>

#include "editor/engine/previews/PreviewPages.h"

class QLabel;
class QTabWidget;

namespace korvana::editor::previews {

struct TPreviewResult {
  QImage image;
  TPreviewPage page;
  QString caption;  // the page's title, for the undo step
};

class TPreviewsDialog : public QDialog {
  Q_OBJECT
 public:
  TPreviewsDialog(const QImage& image, const QList<TPreviewPage>& pages, QWidget* parent = nullptr);
  ~TPreviewsDialog() override;

  // The page shown and its values (the controls' state).
  TPreviewPage CurrentPage() const;
  QList<int> Values() const;
  void SetValue(int index, int value);  // on the current page; starts a new preview
  void SetCurrentPage(int index);
  bool PreviewPending() const;
  QImage Preview() const { return preview_; }
  TPreviewResult Result() const;

  void accept() override;  // waits for the preview under way, then closes with it

 Q_SIGNALS:
  void PreviewReady();

 private:
  void StartPreview();
  void ShowPictures();
  void resizeEvent(QResizeEvent* e) override;

  QImage original_, preview_;
  QList<TPreviewPage> pages_;
  QList<QList<QWidget*>> editors_;  // per page, one spin box or combo box per parameter
  QTabWidget* tabs_ = nullptr;
  QLabel* originalView_ = nullptr;
  QLabel* previewView_ = nullptr;
  QLabel* status_ = nullptr;
  QFutureWatcher<QImage> watcher_;
  int generation_ = 0, shownGeneration_ = -1;
  bool restart_ = false;
};

// Runs the dialog modally; the processed picture on OK, nothing on Cancel.
std::optional<TPreviewResult> DoPreviews(QWidget* parent, const QImage& image, const QList<TPreviewPage>& pages);

}  // namespace korvana::editor::previews
