#pragma once
// The navigator ("Nav"): a small always-on-top tool window with the whole picture of one document
// view and, in red and yellow, the rectangle of the part that view shows. Created on first use and
// kept until exit; follows the view it is attached to. GUI thread only.
#include <QPointer>
#include <QWidget>

#include "editor/engine/view/EditorView.h"

namespace korvana::editor {

class Tfnav : public QWidget {
  Q_OBJECT
 public:
  explicit Tfnav(QWidget* parent = nullptr);

  ImageView* ImageEnView1 = nullptr;

  void Attach(TEditorView* view);
  TEditorView* Attached() const { return view_; }
  // The visible part of the attached view, in picture pixels (empty when none is attached).
  QRect VisibleRect() const;

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Refresh();
  QPointer<TEditorView> view_;
  QMetaObject::Connection changed_, imageChanged_;
};

}  // namespace korvana::editor
