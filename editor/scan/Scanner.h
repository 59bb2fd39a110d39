#pragma once
// Scanning through SANE: the devices the backends find, and one acquisition from a device into a
// picture (grey, colour or line-art frames of 1, 8 or 16 bits). Headless (Qt Gui). Each call
// initialises SANE and ends it again, so no device stays open between commands. GUI thread or a
// worker, one call at a time.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

namespace korvana::editor {

// Names of the devices SANE finds ("test:0", "epson2:libusb:001:004", ...), in the backends' order.
QStringList ScannerDevices(QString* error = nullptr);

struct ScanResult {
  QImage image;   // null on failure
  QString error;  // why, or empty
  bool ok() const { return !image.isNull(); }
};

// Scans one page from device at dpi (0: the device's own setting). progress gets 0..100 and may
// answer false to cancel.
ScanResult AcquireImage(const QString& device, int dpi = 0, const std::function<bool(int)>& progress = {});

}  // namespace korvana::editor
