#include "editor/scan/Scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QByteArray>
#include <memory>

namespace korvana::editor {

namespace {
// SANE for the length of one call.
struct SaneSession {
  SANE_Status status;
  SaneSession() {
    SANE_Int version = 0;
    status = sane_init(&version, nullptr);
  }
  ~SaneSession() {
    if (status == SANE_STATUS_GOOD) sane_exit();
  }
};

QString StatusText(SANE_Status status) { return QString::fromUtf8(sane_strstatus(status)); }

// Largest picture a scan may give (a sane bound against a backend reporting nonsense).
constexpr qint64 kMaxScanPixels = qint64(20000) * 20000;
}  // namespace

QStringList ScannerDevices(QString* error) {
  SaneSession sane;
  if (sane.status != SANE_STATUS_GOOD) {
    if (error) *error = StatusText(sane.status);
    return {};
  }
  const SANE_Device** devices = nullptr;
  const SANE_Status status = sane_get_devices(&devices, SANE_TRUE);
  if (status != SANE_STATUS_GOOD || !devices) {
    if (error) *error = StatusText(status);
    return {};
  }
  QStringList names;
  for (int i = 0; devices[i]; ++i) names << QString::fromUtf8(devices[i]->name);
  return names;
}

namespace {
// Sets the resolution option where the device has one that can be set.
void SetResolution(SANE_Handle handle, int dpi) {
  for (SANE_Int i = 1;; ++i) {
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
    if (!d) return;
    if (!d->name || QByteArray(d->name) != SANE_NAME_SCAN_RESOLUTION || !SANE_OPTION_IS_SETTABLE(d->cap)) continue;
    SANE_Word value = d->type == SANE_TYPE_FIXED ? SANE_FIX(dpi) : SANE_Word(dpi);
    if (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED)
      sane_control_option(handle, i, SANE_ACTION_SET_VALUE, &value, nullptr);
    return;
  }
}
}  // namespace

ScanResult AcquireImage(const QString& device, int dpi, const std::function<bool(int)>& progress) {
  ScanResult result;
  SaneSession sane;
  if (sane.status != SANE_STATUS_GOOD) {
    result.error = StatusText(sane.status);
    return result;
  }
  SANE_Handle handle = nullptr;
  SANE_Status status = sane_open(device.toUtf8().constData(), &handle);
  if (status != SANE_STATUS_GOOD) {
    result.error = StatusText(status);
    return result;
  }
  std::unique_ptr<void, void (*)(void*)> closer(handle, [](void* h) {
    sane_cancel(h);
    sane_close(h);
  });

  if (dpi > 0) SetResolution(handle, dpi);

  // Frames: one for grey, colour or line art; three (red, green, blue) for backends that send the
  // channels apart.
  QImage image;
  bool last = false;
  while (!last) {
    status = sane_start(handle);
    if (status != SANE_STATUS_GOOD) {
      result.error = StatusText(status);
      return result;
    }
    SANE_Parameters p{};
    status = sane_get_parameters(handle, &p);
    if (status != SANE_STATUS_GOOD) {
      result.error = StatusText(status);
      return result;
    }
    last = p.last_frame;
    if (p.lines <= 0 || p.pixels_per_line <= 0 || p.bytes_per_line <= 0 ||
        qint64(p.lines) * p.pixels_per_line > kMaxScanPixels || (p.depth != 1 && p.depth != 8 && p.depth != 16)) {
      result.error = "the scanner reported a frame that cannot be read";
      return result;
    }
    QByteArray data;
    data.reserve(qsizetype(p.bytes_per_line) * p.lines);
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    const qint64 total = qint64(p.bytes_per_line) * p.lines;
    for (;;) {
      SANE_Int got = 0;
      status = sane_read(handle, reinterpret_cast<SANE_Byte*>(buffer.data()), SANE_Int(buffer.size()), &got);
      if (status == SANE_STATUS_EOF) break;
      if (status != SANE_STATUS_GOOD) {
        result.error = StatusText(status);
        return result;
      }
      data.append(buffer.constData(), got);
      if (data.size() > total) data.truncate(total);
      if (progress && !progress(int(100 * data.size() / total))) {
        result.error = "cancelled";
        return result;
      }
    }
    const int lines = int(data.size() / p.bytes_per_line);
    if (lines <= 0) {
      result.error = "the scanner sent no picture";
      return result;
    }
    if (image.isNull()) {
      image = QImage(p.pixels_per_line, lines, QImage::Format_RGB32);
      image.fill(Qt::black);
    }
    const int width = std::min(p.pixels_per_line, image.width());
    const int height = std::min(lines, image.height());
    const auto sample = [&](const uchar* row, int index) -> int {  // 0..255 of sample index
      if (p.depth == 8) return row[index];
      if (p.depth == 16) return (row[2 * index] | (row[2 * index + 1] << 8)) / 257;  // host byte order (little endian here)
      return (row[index / 8] & (0x80 >> (index % 8))) ? 0 : 255;  // line art: 1 is black
    };
    for (int y = 0; y < height; ++y) {
      const uchar* row = reinterpret_cast<const uchar*>(data.constData()) + qsizetype(y) * p.bytes_per_line;
      QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < width; ++x) {
        switch (p.format) {
          case SANE_FRAME_GRAY: {
            const int v = sample(row, x);
            out[x] = qRgb(v, v, v);
            break;
          }
          case SANE_FRAME_RGB:
            out[x] = qRgb(sample(row, 3 * x), sample(row, 3 * x + 1), sample(row, 3 * x + 2));
            break;
          case SANE_FRAME_RED: out[x] = (out[x] & 0xFF00FFFFu) | (uint(sample(row, x)) << 16); break;
          case SANE_FRAME_GREEN: out[x] = (out[x] & 0xFFFF00FFu) | (uint(sample(row, x)) << 8); break;
          case SANE_FRAME_BLUE: out[x] = (out[x] & 0xFFFFFF00u) | uint(sample(row, x)); break;
        }
      }
    }
    if (p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB) last = true;
  }
  result.image = image;
  return result;
}

}  // namespace korvana::editor
