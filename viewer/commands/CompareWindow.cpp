#include "viewer/commands/CompareWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/imageview/ImageView.h"
#include "platform/imaging/Imaging.h"

namespace korvana::viewer {

TCompareWindow::TCompareWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CompareForm1"));
  setWindowTitle(QStringLiteral("Compare Images"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  ImageEnView1 = new ImageView(this);
  ImageEnView1->setObjectName(QStringLiteral("ImageEnView1"));
  ImageEnView2 = new ImageView(this);
  ImageEnView2->setObjectName(QStringLiteral("ImageEnView2"));
  for (ImageView* v : {ImageEnView1, ImageEnView2}) {
    v->setAutoShrink(true);
    row->addWidget(v, 1);
  }
  layout->addLayout(row, 1);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  for (int i = 0; i < 2; ++i) {
    Panel[i] = new QLabel(StatusBar1);
    Panel[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
    StatusBar1->addWidget(Panel[i], 1);
  }
  layout->addWidget(StatusBar1);
  resize(1000, 600);
}

int TCompareWindow::ShowPair(const QString& file1, const QString& file2) {
  ImageEnView1->setImage(imaging::DecodeImage(file1).image);
  ImageEnView2->setImage(imaging::DecodeImage(file2).image);
  Panel[0]->setText(QFileInfo(file1).fileName());
  Panel[1]->setText(QFileInfo(file2).fileName());
  const int result = exec();
  ImageEnView1->clear();
  ImageEnView2->clear();
  return result;
}

void TCompareWindow::CloseOpen() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<TCompareWindow*>(w); c && c->isVisible()) c->reject();
}

}  // namespace korvana::viewer
