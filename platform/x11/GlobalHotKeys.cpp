#include "platform/x11/GlobalHotKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace korvana::x11 {
namespace {

constexpr quint16 kLock = XCB_MOD_MASK_LOCK;
constexpr quint16 kNumLock = XCB_MOD_MASK_2;
constexpr quint16 kLockVariants[] = {0, kLock, kNumLock, kLock | kNumLock};

xcb_connection_t* Connection() {
  auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return app ? app->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

}  // namespace

GlobalHotKeys::GlobalHotKeys(QObject* parent) : QObject(parent) {}

GlobalHotKeys::~GlobalHotKeys() {
  for (const Key& key : keys_) Ungrab(key);
  if (filtering_ && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool GlobalHotKeys::Register(int id, quint32 keysym, quint16 modifiers) {
  Unregister(id);
  xcb_connection_t* c = Connection();
  if (!c) return false;
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
  if (!symbols) return false;
  Key key{{}, modifiers};
  if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym)) {
    for (const xcb_keycode_t* code = codes; *code != XCB_NO_SYMBOL; ++code) key.codes << *code;
    std::free(codes);
  }
  xcb_key_symbols_free(symbols);
  if (key.codes.isEmpty()) return false;
  bool all = true;
  for (quint8 code : key.codes)
    for (quint16 lock : kLockVariants) {
      xcb_void_cookie_t cookie = xcb_grab_key_checked(c, 1, Root(c), uint16_t(modifiers | lock), code,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
      if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
        std::free(error);
        all = false;
      }
    }
  if (!all) {  // held elsewhere: take back what was granted
    Ungrab(key);
    return false;
  }
  keys_.insert(id, key);
  if (!filtering_) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    filtering_ = true;
  }
  return true;
}

void GlobalHotKeys::Unregister(int id) {
  auto it = keys_.find(id);
  if (it == keys_.end()) return;
  Ungrab(*it);
  keys_.erase(it);
}

void GlobalHotKeys::Ungrab(const Key& key) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  for (quint8 code : key.codes)
    for (quint16 lock : kLockVariants) xcb_ungrab_key(c, code, Root(c), uint16_t(key.modifiers | lock));
  xcb_flush(c);
}

bool GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || keys_.isEmpty()) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_KEY_PRESS) return false;
  const auto* press = static_cast<const xcb_key_press_event_t*>(message);
  xcb_connection_t* c = Connection();
  if (!c || press->event != Root(c)) return false;
  const quint16 state = press->state & quint16(~(kLock | kNumLock)) & 0xFF;
  for (auto it = keys_.cbegin(); it != keys_.cend(); ++it)
    if (it->codes.contains(press->detail) && it->modifiers == state) {
      emit Activated(it.key());
      return true;
    }
  return false;
}

}  // namespace korvana::x11
