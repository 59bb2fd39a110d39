#include "editor/capture/CaptureCommands.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <optional>

#include "editor/capture/ScreenCapture.h"
#include "editor/core/EditorRules.h"
#include "editor/document/MDIChild.h"
#include "editor/engine/view/EditorView.h"
#include "editor/frame/MainForm.h"
#include "platform/sys/MulDiv.h"
#include "platform/x11/GlobalHotKeys.h"
#include "platform/x11/X11Desktop.h"

namespace korvana::editor {
namespace {
constexpr quint32 kPrintKeysym = 0xFF61;
QString Padded(const char* caption, int blanks, const char* key) {
  return QString::fromLatin1(caption) + QString(blanks, ' ') + QString::fromLatin1(key);
}
}  // namespace

std::function<QString(QWidget*)>& TCaptureCommands::DelayAsker() {
  static std::function<QString(QWidget*)> asker = [](QWidget* parent) {
    return QInputDialog::getText(parent, "Screen Delay", "Enter Screen Refresh Delay(default=50):");
  };
  return asker;
}

QAction* TCaptureCommands::Item(const char* name, const QString& caption, const QString& hint,
                                void (TCaptureCommands::*handler)()) {
  auto* a = new QAction(caption, frame_);
  a->setObjectName(name);
  a->setStatusTip(hint);
  a->setToolTip(hint);
  if (handler) connect(a, &QAction::triggered, this, handler);
  return a;
}

TCaptureCommands::TCaptureCommands(TMainForm* frame) : QObject(frame), frame_(frame) {
  setObjectName("CaptureCommands");
  ASGScreenCapture1 = new TASGScreenCapture(this);
  ASGScreenCapture1->SetMainWindow(frame_);
  using C = TCaptureCommands;
  CaptureDesktop1 = Item("CaptureDesktop1", Padded("Desktop", 58, "PrtSc"), "Capture Desktop Area", &C::CaptureDesktop1Click);
  CaptureSpeedCaptureDesktop1 = Item("CaptureSpeedCaptureDesktop1", "Speed Capture Desktop",
                                     "Speed Capture Desktop Area", &C::CaptureSpeedCaptureDesktop1Click);
  CaptureWholeScreenDualMonitors1 =
      Item("CaptureWholeScreenDualMonitors1", "Capture Whole Screen (Dual Monitors)", "Capture Dual Monitor Screen Area",
           &C::CaptureWholeScreenDualMonitors1Click);
  CaptureWindow1 = Item("CaptureWindow1", Padded("Window", 58, "Alt+PrtSc"), "Capture Active Window", &C::CaptureWindow1Click);
  CaptureArea1 = Item("CaptureArea1", Padded("Area", 63, "Ctrl+PrtSc"), "Capture Area", &C::CaptureArea1Click);
  CaptureIcon1 = Item("CaptureIcon1", Padded("Icon", 64, "Ctrl+Alt+PrtSc"), "Capture Icon", &C::CaptureIcon1Click);

  CaptureOptionsMinimize1 = Item("CaptureOptionsMinimize1", "Minimize", "Minimize before Capturing", nullptr);
  CaptureOptionsAutomatic1 =
      Item("CaptureOptionsAutomatic1", "Automatic", "Automatically copy Captured image in to clipboard", nullptr);
  CaptureOptionsIncludeCursor1 =
      Item("CaptureOptionsIncludeCursor1", "Include Cursor", "Include Cursor in to Captured image", nullptr);
  CaptureOptionsDelay1 = Item("CaptureOptionsDelay1", "Delay..", "Choose Capture Delay", nullptr);
  CaptureOptionsShowHint1 = Item("CaptureOptionsShowHint1", "Show Hint", "Show Hint in Capturing", nullptr);
  const bool initially[] = {true, true, false, false, true};
  for (int i = 0; i < 5; ++i) {
    OptionItem(i)->setCheckable(true);
    OptionItem(i)->setChecked(initially[i]);
  }
  // The mark toggles on its own as the item is chosen; the handler copies it into the component.
  connect(CaptureOptionsMinimize1, &QAction::triggered, this, [this] { ASGScreenCapture1->Minimize = CaptureOptionsMinimize1->isChecked(); });
  connect(CaptureOptionsAutomatic1, &QAction::triggered, this, [this] { ASGScreenCapture1->Auto = CaptureOptionsAutomatic1->isChecked(); });
  connect(CaptureOptionsIncludeCursor1, &QAction::triggered, this,
          [this] { ASGScreenCapture1->ShowCursor = CaptureOptionsIncludeCursor1->isChecked(); });
  connect(CaptureOptionsDelay1, &QAction::triggered, this, &C::CaptureOptionsDelay1Click);
  connect(CaptureOptionsShowHint1, &QAction::triggered, this, [this] { ASGScreenCapture1->ShowHint = CaptureOptionsShowHint1->isChecked(); });

  QMenu* menu = frame_->Capture1;
  menu->addActions({CaptureDesktop1, CaptureSpeedCaptureDesktop1, CaptureWholeScreenDualMonitors1, CaptureWindow1,
                    CaptureArea1, CaptureIcon1});
  menu->addSeparator();
  Options2 = menu->addMenu("Options");
  Options2->setObjectName("Options2");
  for (int i = 0; i < 5; ++i) Options2->addAction(OptionItem(i));

  CapturePopupMenu = new QMenu(frame_);
  CapturePopupMenu->setObjectName("CapturePopupMenu");
  const auto popup = [this](const char* name, const QString& caption, const QString& hint, QAction* target) {
    QAction* a = Item(name, caption, hint, nullptr);
    if (target) connect(a, &QAction::triggered, target, &QAction::trigger);
    CapturePopupMenu->addAction(a);
  };
  popup("Desktop1", Padded("Capture Desktop", 6, "PrtSc"), "Capture Desktop Area", CaptureDesktop1);
  popup("Window2", Padded("Capture Window", 6, "Alt+PrtSc"), "Capture Active Window", CaptureWindow1);
  popup("Area1", Padded("Capture Area", 11, "Ctrl+PrtSc"), "Capture Area", CaptureArea1);
  popup("Object2", Padded("Capture Object", 8, "Shift+Ctrl+PrtSc"), "Capture Object", nullptr);
  popup("CaptureIcon2", Padded("Capture Icon", 12, "Ctrl+Alt+PrtSc"), "Capture Icon", CaptureIcon1);

  CaptureIconPopupMenu = new QMenu(frame_);
  CaptureIconPopupMenu->setObjectName("CaptureIconPopupMenu");
  for (int side : {16, 24, 32, 48, 64, 72, 80, 96, 128, 256}) {
    QAction* a = CaptureIconPopupMenu->addAction(QStringLiteral("%1x%1").arg(side));
    a->setObjectName(QStringLiteral("N%1x%21").arg(side).arg(side));
    connect(a, &QAction::triggered, this, [this, side] { CaptureIconSizeClick(side); });
  }

  CaptureModeToolButton = new QToolButton(frame_);
  CaptureModeToolButton->setObjectName("CaptureModeToolButton");
  CaptureModeToolButton->setText("Capture");
  CaptureModeToolButton->setToolTip("Capture Mode");
  CaptureModeToolButton->setMenu(CapturePopupMenu);
  CaptureModeToolButton->setPopupMode(QToolButton::InstantPopup);
  frame_->TopToolBar1->addSeparator();
  frame_->TopToolBar1->addWidget(CaptureModeToolButton);

  TrayIcon1 = new QSystemTrayIcon(frame_->windowIcon(), this);
  TrayIcon1->setObjectName("TrayIcon1");
  TrayIcon1->setContextMenu(CapturePopupMenu);
  TrayIcon1->setToolTip(kAppTitle);
  connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) {
      frame_->raise();
      frame_->activateWindow();
      CapturePopupMenu->popup(QCursor::pos());
    } else if (reason == QSystemTrayIcon::DoubleClick) {
      frame_->showNormal();
      frame_->raise();
      frame_->activateWindow();
    }
  });

  hotKeys_ = new x11::GlobalHotKeys(this);
  connect(hotKeys_, &x11::GlobalHotKeys::Activated, this, &TCaptureCommands::WMHotKey);
}

TCaptureCommands::~TCaptureCommands() { UnregisterHotKeys(); }

QAction* TCaptureCommands::OptionItem(int index) const {
  switch (index) {
    case 0: return CaptureOptionsMinimize1;
    case 1: return CaptureOptionsAutomatic1;
    case 2: return CaptureOptionsIncludeCursor1;
    case 3: return CaptureOptionsDelay1;
    default: return CaptureOptionsShowHint1;
  }
}

void TCaptureCommands::SetOptionItem(int index, bool checked) {
  QAction* item = OptionItem(index);
  item->setChecked(checked);
  switch (index) {
    case 0: ASGScreenCapture1->Minimize = checked; break;
    case 1: ASGScreenCapture1->Auto = checked; break;
    case 2: ASGScreenCapture1->ShowCursor = checked; break;
    case 3: break;  // the delay comes with the value
    default: ASGScreenCapture1->ShowHint = checked; break;
  }
}

void TCaptureCommands::SetDelay(int ms) { ASGScreenCapture1->Delay = unsigned(std::max(0, ms)); }

void TCaptureCommands::SetTrayIconActive(bool on) { TrayIcon1->setVisible(on && QSystemTrayIcon::isSystemTrayAvailable()); }

TOptionsForm::Hooks TCaptureCommands::OptionHooks() {
  TOptionsForm::Hooks hooks;
  hooks.trayIcon = [this](bool on) { SetTrayIconActive(on); };
  hooks.captureItem = [this](int index, bool on) { SetOptionItem(index, on); };
  hooks.captureItemChecked = [this](int index) { return OptionItem(index)->isChecked(); };
  hooks.captureDelay = [this](int ms) { SetDelay(ms); };
  return hooks;
}

void TCaptureCommands::RegisterHotKeys(const std::function<bool(int, quint32, quint16)>& grab) {
  if (!grab && !x11::Available()) return;  // no X server: no global keys to grab
  struct Row {
    int id;
    quint16 modifiers;
    const char* name;
  };
  using K = x11::GlobalHotKeys;
  const Row rows[] = {{1, 0, "PrtSc"},
                      {2, K::Alt, "Alt+PrtSc"},
                      {3, K::Control, "Ctrl+PrtSc"},
                      {4, quint16(K::Alt | K::Control), "Ctrl+Alt+PrtSc"}};
  failedHotKeys_.clear();
  for (const Row& row : rows)
    if (!(grab ? grab(row.id, kPrintKeysym, row.modifiers) : hotKeys_->Register(row.id, kPrintKeysym, row.modifiers)))
      failedHotKeys_ << row.name;
  if (!failedHotKeys_.isEmpty())
    frame_->statusBar()->showMessage(QStringLiteral("Hot key not available (another program holds it): %1")
                                         .arg(failedHotKeys_.join(", ")));
}

void TCaptureCommands::UnregisterHotKeys() {
  if (!hotKeys_) return;
  for (int id = 1; id <= 4; ++id) hotKeys_->Unregister(id);
}

void TCaptureCommands::WMHotKey(int id) {
  // Dropped, not queued, while a dialog or a long command holds the Capture menu, or a capture runs.
  if (capturing_ || QApplication::activeModalWidget() || !frame_->Capture1->isEnabled() ||
      !frame_->Capture1->menuAction()->isEnabled())
    return;
  switch (id) {
    case 1: CaptureDesktop1Click(); break;
    case 2: CaptureWindow1Click(); break;
    case 3: CaptureArea1Click(); break;
    case 4: CaptureIcon1Click(); break;
    default: break;
  }
}

void TCaptureCommands::RunCapture(const std::function<std::optional<QImage>()>& operation) {
  capturing_ = true;
  const int before = frame_->DocumentCount();
  TMDIChild* child = frame_->OpenDocument(NewDocumentName(before), true);
  frame_->OpenedFileName = NewDocumentName(frame_->DocumentCount());
  std::optional<QImage> picture = operation();
  const bool hasImage = picture && !picture->isNull() && !picture->size().isEmpty();
  if (hasImage) {
    child->Document().SetImage(picture->convertToFormat(QImage::Format_RGB888));
    child->ImageEnView1->SetDocument(&child->Document());
    child->ImageChanged();
    child->SetPath(frame_->OpenedFileName);
    child->UpdateCaption();
    if (auto* window = qobject_cast<QMdiSubWindow*>(child->parentWidget())) {
      const int dpi = frame_->logicalDpiX();
      if (!window->isMaximized())
        window->resize(picture->width() + MulDiv(12, dpi, 96), picture->height() + MulDiv(35, dpi, 96));
    }
    // Only the new document's lists: an abandoned capture never touches another document.
    child->Undo().ClearAllUndo();
    child->Undo().ClearAllRedo();
  } else {
    child->Changed = false;
    frame_->FileCloseItemClick();
  }
  if (auto* active = frame_->MdiArea->activeSubWindow(); active && active->isMaximized()) {
    active->showNormal();
    active->showMaximized();
  }
  frame_->UpdateMenu();
  frame_->ShowNavigatorForActiveChild();
  frame_->EnableMainMenu();
  capturing_ = false;
}

void TCaptureCommands::CaptureDesktop1Click() { RunCapture([this] { return ASGScreenCapture1->CaptureDesktop(); }); }
void TCaptureCommands::CaptureSpeedCaptureDesktop1Click() {
  RunCapture([this] { return ASGScreenCapture1->SpeedCaptureDesktop(); });
}
void TCaptureCommands::CaptureWholeScreenDualMonitors1Click() {
  RunCapture([this] { return ASGScreenCapture1->CaptureWholeDesktop(); });
}
void TCaptureCommands::CaptureWindow1Click() { RunCapture([this] { return ASGScreenCapture1->CaptureActiveWindow(); }); }
void TCaptureCommands::CaptureArea1Click() { RunCapture([this] { return ASGScreenCapture1->CaptureSelection(); }); }
void TCaptureCommands::CaptureIconSizeClick(int side) {
  RunCapture([this, side] { return ASGScreenCapture1->CaptureSpecificSize(side, side); });
}
void TCaptureCommands::CaptureIcon1Click() { CaptureIconPopupMenu->popup(QCursor::pos()); }

void TCaptureCommands::CaptureOptionsDelay1Click() {
  const QString text = DelayAsker()(frame_);
  bool ok = false;
  const int ms = text.trimmed().toInt(&ok);
  ASGScreenCapture1->Delay = ok && ms > 0 ? unsigned(ms) : 0;
}

}  // namespace korvana::editor
