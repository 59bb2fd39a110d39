#pragma once
// Global hot keys: a key grab on the root window per key and modifier set, made four times (with and
// without Caps Lock and Num Lock) so that the lock keys never hide a hot key. The press arrives
// through Qt's native event filter on the GUI thread and is emitted as Activated(id). The grabs are
// released by Unregister and by the destructor. A grab that the server refuses (another client holds
// the key) makes Register return false and grabs nothing.
#include <QAbstractNativeEventFilter>
#include <QList>
#include <QMap>
#include <QObject>

namespace korvana::x11 {

class GlobalHotKeys : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT
 public:
  enum Modifier : quint16 { Shift = 1, Control = 4, Alt = 8 };  // X's ShiftMask, ControlMask, Mod1Mask
  explicit GlobalHotKeys(QObject* parent = nullptr);
  ~GlobalHotKeys() override;

  // keysym: an X keysym (0xFF61 is Print); modifiers: Modifier flags.
  bool Register(int id, quint32 keysym, quint16 modifiers);
  void Unregister(int id);
  bool IsRegistered(int id) const { return keys_.contains(id); }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 signals:
  void Activated(int id);

 private:
  struct Key {
    QList<quint8> codes;  // every key that carries the keysym
    quint16 modifiers = 0;
  };
  void Ungrab(const Key& key);
  QMap<int, Key> keys_;
  bool filtering_ = false;
};

}  // namespace korvana::x11
