#pragma once
// The frame's Capture menu with its Options submenu, the capture-mode tool button and tray menu, the
// icon-size menu, the tray icon and the four global Print Screen hot keys; each capture command turns
// the component's picture into a new document "New" + number, or leaves no document. Owned by the
// frame, which composes it after building its menus. GUI thread only.
#include <QObject>
#include <QStringList>
#include <functional>

#include "editor/options/OptionsForm.h"

class QAction;
class QMenu;
class QSystemTrayIcon;
class QToolButton;

namespace korvana::x11 {
class GlobalHotKeys;
}

namespace korvana::editor {

class TASGScreenCapture;
class TMainForm;
class TMDIChild;

class TCaptureCommands : public QObject {
  Q_OBJECT
 public:
  explicit TCaptureCommands(TMainForm* frame);
  ~TCaptureCommands() override;

  TASGScreenCapture* ASGScreenCapture1 = nullptr;
  QAction *CaptureDesktop1 = nullptr, *CaptureSpeedCaptureDesktop1 = nullptr,
          *CaptureWholeScreenDualMonitors1 = nullptr, *CaptureWindow1 = nullptr, *CaptureArea1 = nullptr,
          *CaptureIcon1 = nullptr, *CaptureOptionsMinimize1 = nullptr, *CaptureOptionsAutomatic1 = nullptr,
          *CaptureOptionsIncludeCursor1 = nullptr, *CaptureOptionsDelay1 = nullptr, *CaptureOptionsShowHint1 = nullptr;
  QMenu *Options2 = nullptr, *CapturePopupMenu = nullptr, *CaptureIconPopupMenu = nullptr;
  QToolButton* CaptureModeToolButton = nullptr;
  QSystemTrayIcon* TrayIcon1 = nullptr;

  // The Options items in the options dialog's order: Minimize, Automatic, Include Cursor, Delay.., Show Hint.
  QAction* OptionItem(int index) const;
  // Sets an Options item's check mark from the options dialog and runs its handler.
  void SetOptionItem(int index, bool checked);
  void SetDelay(int ms);
  void SetTrayIconActive(bool on);
  // The options dialog's links to the Capture > Options items and the tray icon (endProgram unset).
  TOptionsForm::Hooks OptionHooks();

  // The hot keys: Print, Alt+Print, Ctrl+Print, Ctrl+Alt+Print (identifiers 1 to 4). The keys whose grab
  // failed are named once in the frame's status bar.
  // grab stands in for the X key grab (tests); by default the root-window grab, none without X.
  void RegisterHotKeys(const std::function<bool(int id, quint32 keysym, quint16 modifiers)>& grab = {});
  void UnregisterHotKeys();
  void WMHotKey(int id);
  QStringList FailedHotKeys() const { return failedHotKeys_; }

  void CaptureDesktop1Click();
  void CaptureSpeedCaptureDesktop1Click();
  void CaptureWholeScreenDualMonitors1Click();
  void CaptureWindow1Click();
  void CaptureArea1Click();
  void CaptureIcon1Click();
  void CaptureIconSizeClick(int side);
  void CaptureOptionsDelay1Click();

  // The delay's input box ("Screen Delay"), answered by tests; returns the text (empty: Cancel).
  static std::function<QString(QWidget*)>& DelayAsker();

 private:
  QAction* Item(const char* name, const QString& caption, const QString& hint, void (TCaptureCommands::*handler)());
  void RunCapture(const std::function<std::optional<QImage>()>& operation);

  TMainForm* frame_;
  x11::GlobalHotKeys* hotKeys_ = nullptr;
  QStringList failedHotKeys_;
  bool capturing_ = false;
};

}  // namespace korvana::editor
