#pragma once
// Small pictures that tests make themselves, and their JPEG bytes (Qt's own JPEG writer, so the code
// under test does not make its own fixtures).
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdlib>

namespace korvana::test {

inline QImage Solid(int w, int h, QColor color) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// Red top-left, green top-right, blue bottom-left, white bottom-right: shows turns and flips.
inline QImage Quadrants(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(0, 0, w / 2, h / 2, Qt::red);
  p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
  p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
  p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::white);
  return image;
}

inline QByteArray Jpeg(const QImage& image, int quality = 92) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", quality);
  return bytes;
}

// How many of the shot's pixels, sampled every second row and column, lie within 24 of color in each
// channel.
inline qint64 PixelsNear(const QImage& shot, QColor color) {
  const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
  qint64 count = 0;
  for (int y = 0; y < rgb.height(); y += 2)
    for (int x = 0; x < rgb.width(); x += 2) {
      const QColor c = rgb.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) < 24 && std::abs(c.green() - color.green()) < 24 &&
          std::abs(c.blue() - color.blue()) < 24)
        ++count;
    }
  return count;
}

}  // namespace korvana::test
