#pragma once
// Keeps a window's placement and chosen properties of its controls in a TIniFileStorage.
//
// Keys: a stored property is kept under "<ObjectName>_<Property>" ("LaunchAsMaximized_Checked",
// "ThumbWidth_Position", "StyleComboBox_ItemIndex") unless the entry names its own key (for keys
// whose letter case differs from the control's name, like "LaunchAsMaxiMized_Checked"). List
// properties (Items, Lines) are string lists of the storage: a section "<section>\<key>".
//
// Placement keys, in the form storage's section: "NormPos" (left, top, right and bottom of the
// window's normal geometry, without the frame), "PixelsPerInch" (logical DPI of the window's
// screen when saved; positions are Qt's logical pixels, so nothing is rescaled on restore), and with
// the state kept also "Flags", "ShowCmd" (1 normal, 2 minimized, 3 maximized) and "MinMaxPos"
// (written as "-1,-1,-1,-1"; ignored when read). A minimized window comes back normal, or maximized
// when it was maximized before. A stored rectangle that is malformed is ignored; one whose top edge
// lies on no screen is moved onto the primary screen and made to fit it.
//
// Controls and their properties (what the property means for each kind of object):
//   Checked, Down  QAbstractButton (check box, radio button, checkable tool button), QAction,
//                  checkable QGroupBox
//   ItemIndex      QComboBox, QListWidget, QAbstractItemView (row), QTabWidget, QStackedWidget,
//                  QButtonGroup and QGroupBox (index of the checked radio button); -1 = no choice
//   Position,Value QAbstractSlider, QSpinBox, QDoubleSpinBox (rounded), QProgressBar
//   Text           QLineEdit, QComboBox (edit text, or the chosen item's text), QSpinBox,
//                  QPlainTextEdit and QTextEdit (one line), QLabel, QAbstractButton
//   Caption        QLabel, QAbstractButton, QGroupBox, QAction, QMenu, a window's title
//   SelectedColor, Selected  an object with the property "selectedColor" (unsigned TColor, so system
//                  colours keep their names) or else "color" (QColor)
//   Enabled        QWidget (its own flag, not its parent's), QAction
//   Visible        QWidget (whether it shows when its parent shows), QAction
//   Items          QComboBox, QListWidget
//   Lines          QPlainTextEdit, QTextEdit
// A missing key, a value that does not convert and an item index outside the list leave the control
// as it is. Setting a property runs the control's own change signals, as a user's change would.
//
// GUI thread only. The storage is not owned and must outlive the form storage; stored controls are
// tracked with QPointer and skipped once deleted.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/ini/IniFileStorage.h"

namespace korvana {

enum class StoredProperty {
  Checked,
  Down,
  ItemIndex,
  Position,
  Value,
  Text,
  Caption,
  SelectedColor,
  Selected,
  Enabled,
  Visible,
  Items,
  Lines,
};

// "Checked", "Down", "ItemIndex", ... as used in key names.
QString StoredPropertyName(StoredProperty property);

struct StoredProp {
  QPointer<QObject> object;
  StoredProperty property;
  QString key;  // empty: "<objectName>_<Property>"
};

// The key of an entry (empty when neither a key nor an object name is given).
QString StoredPropKey(const StoredProp& prop);
// Writes one property; false when the object is gone, has no key, does not have the property or
// the storage refused the write.
bool WriteStoredProp(TIniFileStorage& storage, const QString& section, const StoredProp& prop);
// Reads one property into the control; false when nothing was applied (see the file comment).
bool ReadStoredProp(const TIniFileStorage& storage, const QString& section, const StoredProp& prop);

class TFormStorage : public QObject {
  Q_OBJECT

 public:
  // `appStoragePath` is the section, written as a storage path ("ViewerOptions\",
  // "Window State"); a trailing "\" is ignored. The form storage is a child of `form`.
  TFormStorage(QWidget* form, TIniFileStorage* storage, const QString& appStoragePath);

  QString Section() const { return section_; }

  // What is kept: placement (size and location) and the window state; both on by default.
  void SetStorePlacement(bool on) { storePlacement_ = on; }
  bool StorePlacement() const { return storePlacement_; }
  void SetStoreState(bool on) { storeState_ = on; }
  bool StoreState() const { return storeState_; }

  void AddStoredProp(QObject* object, StoredProperty property, const QString& key = QString());
  const std::vector<StoredProp>& StoredProps() const { return props_; }
  void ClearStoredProps() { props_.clear(); }

  // With this on, the first showing of the form restores and every close event saves (also one that
  // the form then refuses). Deleting a form sends no close event, so nothing is saved from inside
  // its destructor, where a storage held by the form itself may already be gone; a program that
  // ends without closing its window calls Save itself.
  void SetAutoRestoreAndSave(bool on);

  // The saves are false when the storage could not write its file (nothing to save: true).
  [[nodiscard]] bool SaveFormPlacement();
  // False when no usable placement is stored.
  bool RestoreFormPlacement();
  [[nodiscard]] bool SaveProperties();
  void RestoreProperties();
  // Placement (when kept) and then the properties, in the order they were added.
  [[nodiscard]] bool Save();
  void Restore();

 signals:
  // The automatic save of a close event failed; file: the storage's file.
  void SaveFailed(const QString& file);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> form_;
  TIniFileStorage* storage_;
  QString section_;
  bool storePlacement_ = true;
  bool storeState_ = true;
  bool autoMode_ = false;
  bool restoredOnShow_ = false;
  std::vector<StoredProp> props_;
};

}  // namespace korvana
