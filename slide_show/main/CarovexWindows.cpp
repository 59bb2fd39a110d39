// TCarovexForm: the control box, the zoom view and the desktop cover.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include "slide_show/controlbox/ControlBoxForm.h"
#include "slide_show/core/ShowRules.h"
#include "slide_show/desktopcover/DesktopCoverForm.h"
#include "slide_show/main/CarovexForm.h"
#include "slide_show/zoomview/ZoomViewForm.h"

namespace korvana::carovex {

TControlBoxForm* TCarovexForm::GetControlBoxForm() {
  if (ControlBoxForm_) return ControlBoxForm_;
  auto* box = new TControlBoxForm(this);
  ControlBoxForm_ = box;
  // Tool bar: previous (with the skip and jump drop-down), start, stop, next, a separator, "More".
  box->PreviousButton->setMenu(PreviousButton->menu());
  box->NextButton->setMenu(NextButton->menu());
  connect(box->PreviousButton, &QToolButton::clicked, this, [this] { ChangePreviousImageExecute(); });
  connect(box->NextButton, &QToolButton::clicked, this, [this] { ChangeNextImageExecute(); });
  box->ToolBar1->addWidget(box->PreviousButton);
  box->ToolBar1->addAction(StartShow1);
  box->ToolBar1->addAction(StopShow1);
  box->ToolBar1->addWidget(box->NextButton);
  box->ToolBar1->addSeparator();
  box->ToolBar1->addWidget(box->ToolButton4);
  box->OnMenuPopup = [this] {
    if (cursorHidden_) ShowCursor1Click();
  };

  QMenu* m = box->PopupMenu1;
  QMenu* change = m->addMenu(QStringLiteral("Image Change Settings"));
  QAction* autoChange = change->addAction(QStringLiteral("Auto Change Image"));
  autoChange->setObjectName(QStringLiteral("AutoChangeImage1"));
  autoChange->setCheckable(true);
  connect(change, &QMenu::aboutToShow, this, [this, autoChange] { autoChange->setChecked(options_.Bool(QStringLiteral("Auto_Checked"))); });
  connect(autoChange, &QAction::triggered, this, [this] { RunRemoteCommand(QStringLiteral("Auto2")); });
  for (auto [name, caption, command] : {std::tuple{"TurnChangeSet2", "Turn", "TurnChangeSet2"},
                                        std::tuple{"RandomChangeSet2", "Random", "RandomChangeSet2"},
                                        std::tuple{"ShuffleChangeSet2", "Shuffle", "ShuffleChangeSet2"},
                                        std::tuple{"ReverseChangeSet2", "Reverse", "ReverseChangeSet2"}}) {
    QAction* a = change->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(true);
    const QString key = QString::fromLatin1(caption) + QStringLiteral("ChangeSet_Checked");
    connect(change, &QMenu::aboutToShow, a, [this, a, key] { a->setChecked(options_.Bool(key)); });
    const QString c = QString::fromLatin1(command);
    connect(a, &QAction::triggered, this, [this, c] { RunRemoteCommand(c); });
  }
  QAction* pause = change->addAction(ShowNextAfterText(options_.Int(QStringLiteral("ShowPause_Value")), TimeButton->text()));
  pause->setObjectName(QStringLiteral("ShowtheNextImageAfter1"));
  connect(pause, &QAction::triggered, this, [this, box, pause] {
    QString text;
    const bool ok = RunInputDialog(box, QStringLiteral("Show the Next Image After"), QStringLiteral("(default 5):"), &text);
    const std::optional<int> value = PauseAnswer(ok, text);
    if (!value) return;
    // The spin box keeps its range; the item tells the answer as it was given.
    findChild<QSpinBox*>(QStringLiteral("ShowPause"))->setValue(*value);
    pause->setText(QStringLiteral("Show the Next Image After: %1 %2").arg(*value).arg(TimeButton->text()));
  });
  m->addAction(MarkImage1);
  m->addMenu(Rotate1);
  QMenu* browse = m->addMenu(QStringLiteral("Browse"));
  browse->menuAction()->setObjectName(QStringLiteral("Browse1"));
  QAction* sub = browse->addAction(QStringLiteral("Include Subfolders"));
  sub->setObjectName(QStringLiteral("SubFolders1"));
  sub->setCheckable(true);
  sub->setChecked(true);
  connect(sub, &QAction::triggered, this, [this](bool on) { findChild<QCheckBox*>(QStringLiteral("SubFolders"))->setChecked(on); });
  QAction* select = browse->addAction(QStringLiteral("Select Folder..."));
  select->setObjectName(QStringLiteral("SelectFolder1"));
  connect(select, &QAction::triggered, this, [this] { SelectFolderClick(); });
  QAction* reload = browse->addAction(QStringLiteral("Reload"));
  reload->setObjectName(QStringLiteral("ReloadFolders"));
  connect(reload, &QAction::triggered, this, [this] { ReloadFoldersClick(); });
  ControlBoxAppend_ = browse->addAction(QStringLiteral("Enable Append"));
  ControlBoxAppend_->setObjectName(QStringLiteral("AppendToCurrentFolders"));
  ControlBoxAppend_->setCheckable(true);
  ControlBoxAppend_->setChecked(AppendToCurrentFolders->isChecked());
  connect(ControlBoxAppend_, &QAction::triggered, this, [this](bool on) { AppendToCurrentFolders->setChecked(on); });
  QMenu* custom = m->addMenu(QStringLiteral("Custom Show"));
  custom->menuAction()->setObjectName(QStringLiteral("CustomShow1"));
  custom->addAction(LoadCustomShow1);
  custom->addAction(ClearCustomShow1);
  m->addAction(BackToStart1);
  m->addSeparator();
  for (QAction* a : {BorderOnlyView1, FullScreenView1, NormalView1}) m->addAction(a);
  m->addAction(ZoomView1);
  m->addMenu(GoTo1);
  m->addMenu(Cursor1);
  m->addMenu(Desktop1);
  m->addSeparator();
  QAction* exit = m->addAction(QStringLiteral("E&xit"));
  exit->setObjectName(QStringLiteral("Exit1"));
  connect(exit, &QAction::triggered, this, &QWidget::close);
  connect(m, &QMenu::aboutToShow, this, [this, browse, sub] {
    browse->setEnabled(!ShowRunning());
    sub->setChecked(options_.Bool(QStringLiteral("SubFolders_Checked")));
  });
  return box;
}

void TCarovexForm::ControlBox1Click() {
  TControlBoxForm* box = GetControlBoxForm();
  if (box->isVisible()) box->close();
  else box->ShowCentred();
}

TZoomViewForm* TCarovexForm::GetZoomViewForm() {
  if (!ZoomViewForm_) ZoomViewForm_ = new TZoomViewForm(this);
  return ZoomViewForm_;
}

void TCarovexForm::ZoomView1Click() {
  StopShow1Click();
  TZoomViewForm* zoom = GetZoomViewForm();
  if (ZoomImageName != state_.ShownImage) zoom->LoadPicture(state_.ShownImage);
  ZoomImageName = state_.ShownImage;
  const int m = MonitorIndex();
  if (m == 0 || m == 1) {
    zoom->showNormal();
    zoom->setGeometry(QGuiApplication::screens().at(m)->geometry());
    zoom->setWindowState(Qt::WindowMaximized);
  }
  const int interact = options_.Int(QStringLiteral("MouseInteractForZoomView_ItemIndex"));
  zoom->SetMouseInteract(interact < 0 ? 0 : interact);
  zoom->exec();
}

TCarovexDesktop* TCarovexForm::GetDesktopCoverForm() {
  if (!DesktopCoverForm_) DesktopCoverForm_ = new TCarovexDesktop();
  return DesktopCoverForm_;
}

void TCarovexForm::HideDesktop1Click() {
  GetDesktopCoverForm()->show();
  raise();
  activateWindow();
  HideDesktop1->setChecked(true);
  HideDesktop1->setEnabled(false);
  ShowDesktop1->setChecked(false);
  ShowDesktop1->setEnabled(true);
}

void TCarovexForm::ShowDesktop1Click() {
  if (DesktopCoverForm_) DesktopCoverForm_->close();
  HideDesktop1->setChecked(false);
  HideDesktop1->setEnabled(true);
  ShowDesktop1->setChecked(true);
  ShowDesktop1->setEnabled(false);
}

}  // namespace korvana::carovex
