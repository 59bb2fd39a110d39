#include "slide_show/desktopcover/DesktopCoverForm.h"

#include <QGuiApplication>
#include <QScreen>

namespace korvana::carovex {

TCarovexDesktop::TCarovexDesktop() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("CarovexDesktop"));
  setWindowTitle(QStringLiteral("Carovex Desktop"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::black);
  setPalette(p);
  setFont(QFont(QStringLiteral("Segoe UI Black")));
}

QRect TCarovexDesktop::VirtualDesktop() {
  QRect all;
  for (QScreen* s : QGuiApplication::screens()) all = all.united(s->geometry());
  return all;
}

void TCarovexDesktop::showEvent(QShowEvent* e) {
  // The first showing takes the desktop's bounds; later ones keep them.
  if (!placed_) {
    placed_ = true;
    setGeometry(VirtualDesktop());
  }
  QWidget::showEvent(e);
}

}  // namespace korvana::carovex
