#include "slide_show/controlbox/ControlBoxForm.h"

#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/sys/MulDiv.h"

namespace korvana::carovex {

TControlBoxForm::TControlBoxForm(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      main_(mainWindow) {
  setObjectName(QStringLiteral("ControlBoxForm"));
  setWindowTitle(QStringLiteral("Control Box"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(3, 3, 3, 3);
  v->setSpacing(0);
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  PreviousButton = new QToolButton(ToolBar1);
  PreviousButton->setObjectName(QStringLiteral("PreviousButton"));
  PreviousButton->setArrowType(Qt::LeftArrow);
  PreviousButton->setPopupMode(QToolButton::MenuButtonPopup);
  NextButton = new QToolButton(ToolBar1);
  NextButton->setObjectName(QStringLiteral("NextButton"));
  NextButton->setArrowType(Qt::RightArrow);
  NextButton->setPopupMode(QToolButton::MenuButtonPopup);
  ToolButton4 = new QToolButton(ToolBar1);
  ToolButton4->setObjectName(QStringLiteral("ToolButton4"));
  ToolButton4->setText(QStringLiteral("More"));
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
    if (OnMenuPopup) OnMenuPopup();
  });
  connect(ToolButton4, &QToolButton::clicked, this, [this] { ToolButton4Click(); });
  v->addWidget(ToolBar1);
  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("StatusBar1"));
  status->setSizeGripEnabled(false);
  StatusPanel = new QLabel(status);
  StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
  status->addWidget(StatusPanel, 1);
  v->addWidget(status);
  setMinimumSize(466, 59);
  resize(466, 59);
}

void TControlBoxForm::ToolButton4Click() { PopupMenu1->popup(QCursor::pos()); }

QPoint TControlBoxForm::MenuPointForKeys() const {
  return QPoint(x() + ToolButton4->x(), y() + 45);
}

void TControlBoxForm::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Down && (e->modifiers() & Qt::ControlModifier)) {
    PopupMenu1->popup(MenuPointForKeys());
    return;
  }
  QWidget::keyReleaseEvent(e);
}

void TControlBoxForm::ShowCentred() {
  adjustSize();
  if (main_) move(main_->frameGeometry().center() - QPoint(width() / 2, height() / 2));
  show();
  raise();
}

bool RunInputDialog(QWidget* anchor, const QString& caption, const QString& prompt, QString* text) {
  QDialog form(anchor);
  form.setWindowTitle(caption);
  const QFontMetrics fm(form.font());
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int avgW = fm.horizontalAdvance(letters) / 52, h = fm.height();
  form.setFixedSize(MulDiv(180, avgW, 4), MulDiv(63, h, 8));
  // Placed by its outer size, which is known once it shows (the frame is the window manager's).
  auto place = [&form, anchor] {
    if (!anchor) return;
    const QRect a = anchor->frameGeometry();
    const QSize outer = form.frameGeometry().size();
    form.move(a.left() + (a.width() - outer.width()) / 2, a.top() - outer.height() - 20);
  };
  place();
  QTimer::singleShot(0, &form, place);
  auto* label = new QLabel(prompt, &form);
  label->move(MulDiv(8, avgW, 4), MulDiv(8, h, 8));
  label->adjustSize();
  auto* edit = new QLineEdit(*text, &form);
  edit->setObjectName(QStringLiteral("InputEdit"));
  edit->setMaxLength(255);
  edit->setGeometry(label->x(), MulDiv(19, h, 8), MulDiv(164, avgW, 4), edit->sizeHint().height());
  edit->selectAll();
  auto* ok = new QPushButton(QStringLiteral("OK"), &form);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  ok->setGeometry(MulDiv(38, avgW, 4), MulDiv(41, h, 8), MulDiv(50, avgW, 4), MulDiv(14, h, 8));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &form);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  cancel->setGeometry(MulDiv(92, avgW, 4), MulDiv(41, h, 8), MulDiv(50, avgW, 4), MulDiv(14, h, 8));
  QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
  edit->setFocus();
  if (form.exec() != QDialog::Accepted) return false;
  *text = edit->text();
  return true;
}

}  // namespace korvana::carovex
