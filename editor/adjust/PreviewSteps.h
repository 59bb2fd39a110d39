#pragma once
// The picture a preview dialog starts every preview from. The dialog saves its preview's picture when
// it is shown (SaveUndo), and each new preview first goes back to that picture (Undo), so previews never
// build on each other. Saving once per showing, not on every activation, keeps a preview that was on
// screen while the user looked at another window from becoming the start of the next one. GUI thread.
#include <QImage>

#include "platform/imageview/ImageView.h"

namespace korvana::editor::adjust {

class TPreviewSteps {
 public:
  explicit TPreviewSteps(ImageView* view) : view_(view) {}
  void SaveUndo() { saved_ = view_->image(); }
  // Back to the saved picture; the picture stays as it is when nothing was saved.
  void Undo() {
    if (!saved_.isNull()) view_->setImage(saved_);
  }
  const QImage& Saved() const { return saved_; }

 private:
  ImageView* view_;
  QImage saved_;
};

}  // namespace korvana::editor::adjust
