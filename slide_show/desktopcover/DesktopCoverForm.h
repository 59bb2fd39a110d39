#pragma once
// The desktop cover: a borderless black window over the whole virtual desktop (every monitor),
// shown behind the main window in full-screen view so that the other monitors go black. GUI thread
// only.
#include <QWidget>

namespace korvana::carovex {

class TCarovexDesktop : public QWidget {
  Q_OBJECT
 public:
  TCarovexDesktop();
  // The rectangle that spans all monitors.
  static QRect VirtualDesktop();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool placed_ = false;
};

}  // namespace korvana::carovex
