#include "platform/x11/X11Desktop.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xfixes.h>
#include <xcb/xtest.h>

namespace korvana::x11 {
namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t* Connection() {
  auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return app ? app->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  return xcb_setup_roots_iterator(setup).data->root;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The cardinals of property on window, at most count of them.
QList<quint32> Cardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, int count) {
  QList<quint32> values;
  Reply<xcb_get_property_reply_t> r(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, uint32_t(count)), nullptr));
  if (!r || r->format != 32) return values;
  const auto* data = static_cast<const quint32*>(xcb_get_property_value(r.get()));
  const int n = xcb_get_property_value_length(r.get()) / 4;
  for (int i = 0; i < n && i < count; ++i) values << data[i];
  return values;
}

bool XFixesReady(xcb_connection_t* c) {
  static bool asked = false, ready = false;
  if (!asked) {
    asked = true;
    Reply<xcb_xfixes_query_version_reply_t> r(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
    ready = r != nullptr;
  }
  return ready;
}

}  // namespace

bool Available() { return Connection() != nullptr; }

QImage GrabRoot(const QRect& rect) {
  xcb_connection_t* c = Connection();
  if (!c || rect.isEmpty()) return {};
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  QImage out(rect.size(), QImage::Format_RGB32);
  out.fill(Qt::black);
  const QRect inside = rect & QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
  if (inside.isEmpty()) return out;
  if (screen->root_depth != 24 && screen->root_depth != 32) return {};
  // A reply is limited to the maximum request length: big areas come in bands of rows.
  const qint64 maxBytes = qint64(xcb_get_maximum_request_length(c)) * 4 - 64;
  const int bandRows = int(std::max<qint64>(1, maxBytes / (qint64(inside.width()) * 4)));
  for (int y = inside.top(); y <= inside.bottom(); y += bandRows) {
    const int rows = std::min(bandRows, inside.bottom() + 1 - y);
    Reply<xcb_get_image_reply_t> r(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(inside.x()), int16_t(y),
                      uint16_t(inside.width()), uint16_t(rows), ~0u),
        nullptr));
    if (!r) return {};
    const uint8_t* data = xcb_get_image_data(r.get());
    const int length = xcb_get_image_data_length(r.get());
    const int stride = length / rows;
    if (stride < inside.width() * 4) return {};
    for (int row = 0; row < rows; ++row) {
      auto* line = reinterpret_cast<quint32*>(out.scanLine(y - rect.y() + row)) + (inside.x() - rect.x());
      const auto* src = reinterpret_cast<const quint32*>(data + qint64(row) * stride);
      for (int x = 0; x < inside.width(); ++x) line[x] = 0xFF000000u | src[x];
    }
  }
  return out;
}

std::optional<CursorShape> CurrentCursor() {
  xcb_connection_t* c = Connection();
  if (!c || !XFixesReady(c)) return std::nullopt;
  Reply<xcb_xfixes_get_cursor_image_reply_t> r(
      xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr));
  if (!r || r->width == 0 || r->height == 0) return std::nullopt;
  CursorShape shape;
  shape.image = QImage(r->width, r->height, QImage::Format_ARGB32_Premultiplied);
  const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(r.get());
  for (int y = 0; y < r->height; ++y)
    std::memcpy(shape.image.scanLine(y), pixels + qint64(y) * r->width, size_t(r->width) * 4);
  shape.hotspot = QPoint(r->xhot, r->yhot);
  shape.position = QPoint(r->x, r->y);
  return shape;
}

std::optional<QPoint> PointerPosition() {
  xcb_connection_t* c = Connection();
  if (!c) return std::nullopt;
  Reply<xcb_query_pointer_reply_t> r(xcb_query_pointer_reply(c, xcb_query_pointer(c, Root(c)), nullptr));
  if (!r) return std::nullopt;
  return QPoint(r->root_x, r->root_y);
}

ActiveWindow CurrentActiveWindow() {
  ActiveWindow active;
  xcb_connection_t* c = Connection();
  if (!c) return active;
  const QList<quint32> id = Cardinals(c, Root(c), Atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1);
  if (id.isEmpty() || id[0] == 0) return active;
  active.id = id[0];
  Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, active.id), nullptr));
  if (!g) return {};
  Reply<xcb_translate_coordinates_reply_t> t(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, active.id, Root(c), 0, 0), nullptr));
  if (!t) return {};
  QRect r(t->dst_x, t->dst_y, g->width, g->height);
  // left, right, top, bottom
  const QList<quint32> e = Cardinals(c, active.id, Atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
  if (e.size() == 4) r.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
  active.frame = r;
  return active;
}

quint32 WindowAt(QPoint point) {
  xcb_connection_t* c = Connection();
  if (!c) return 0;
  Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, Root(c), Root(c), int16_t(point.x()), int16_t(point.y())), nullptr));
  return t ? t->child : 0;
}

namespace {
QRect RootRect(xcb_connection_t* c, xcb_window_t window) {
  Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  if (!g) return {};
  Reply<xcb_translate_coordinates_reply_t> t(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, Root(c), 0, 0), nullptr));
  if (!t) return {};
  return QRect(t->dst_x, t->dst_y, g->width, g->height);
}

// The client window inside a window manager's frame: the first child that has a WM_STATE.
xcb_window_t ClientOf(xcb_connection_t* c, xcb_window_t window, int depth = 0) {
  const xcb_atom_t state = Atom(c, "WM_STATE");
  Reply<xcb_get_property_reply_t> p(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, state, XCB_ATOM_ANY, 0, 0), nullptr));
  if (p && p->type != XCB_ATOM_NONE) return window;
  if (depth > 3) return 0;
  Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
  if (!tree) return 0;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
    if (xcb_window_t found = ClientOf(c, children[i], depth + 1)) return found;
  return 0;
}
}  // namespace

QRect WindowRect(quint32 window, bool clientOnly) {
  xcb_connection_t* c = Connection();
  if (!c || !window) return {};
  if (!clientOnly) return RootRect(c, window);
  const xcb_window_t client = ClientOf(c, window);
  return RootRect(c, client ? client : window);
}

QString WindowText(quint32 window) {
  xcb_connection_t* c = Connection();
  if (!c || !window) return {};
  const xcb_window_t client = ClientOf(c, window);
  const xcb_window_t w = client ? client : window;
  const auto text = [c, w](xcb_atom_t property, xcb_atom_t type) -> QString {
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4000), nullptr));
    if (!r || r->format != 8) return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                             xcb_get_property_value_length(r.get()));
  };
  const QString name = text(Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"));
  return name.isEmpty() ? text(XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : name;
}

bool FakeKey(quint32 keysym, bool press) {
  xcb_connection_t* c = Connection();
  if (!c) return false;
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
  if (!symbols) return false;
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
  const xcb_keycode_t code = codes ? codes[0] : 0;
  std::free(codes);
  xcb_key_symbols_free(symbols);
  if (!code) return false;
  xcb_test_fake_input(c, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(c);
  return true;
}

bool FakeWheel(int notches) {
  xcb_connection_t* c = Connection();
  if (!c) return false;
  const uint8_t button = notches < 0 ? 5 : 4;  // X's wheel down and up buttons
  for (int i = 0; i < std::abs(notches); ++i) {
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
  xcb_flush(c);
  return true;
}

bool WarpPointerBy(int dx, int dy) {
  xcb_connection_t* c = Connection();
  if (!c) return false;
  xcb_warp_pointer(c, XCB_NONE, XCB_NONE, 0, 0, 0, 0, int16_t(dx), int16_t(dy));
  xcb_flush(c);
  return true;
}

}  // namespace korvana::x11
