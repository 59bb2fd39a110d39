#include "editor/engine/retouch/Retouch.h"

#include <QColor>
#include <QLineF>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace korvana::editor {

namespace {

struct Channels {
  double v[4] = {0, 0, 0, 0};  // b, g, r, a
};

Channels Split(QRgb c) { return {{double(qBlue(c)), double(qGreen(c)), double(qRed(c)), double(qAlpha(c))}}; }

int Byte(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : int(v + 0.5); }

QRgb Join(const Channels& c) { return qRgba(Byte(c.v[2]), Byte(c.v[1]), Byte(c.v[0]), Byte(c.v[3])); }

QRgb Mix(QRgb from, QRgb to, double w) {
  Channels a = Split(from);
  const Channels b = Split(to);
  for (int i = 0; i < 4; ++i) a.v[i] += (b.v[i] - a.v[i]) * w;
  return Join(a);
}

// Read access to a copy of the picture around a dab, in picture coordinates, clamped to the copy.
class Source {
 public:
  Source(const QImage& picture, const QRect& area) : rect_(area.intersected(picture.rect())), copy_(picture.copy(rect_)) {}
  QRgb At(int x, int y) const {
    x = std::clamp(x, rect_.left(), rect_.right());
    y = std::clamp(y, rect_.top(), rect_.bottom());
    return reinterpret_cast<const QRgb*>(copy_.constScanLine(y - rect_.top()))[x - rect_.left()];
  }
  QRgb Mean(int x, int y, int k) const {
    Channels sum;
    for (int dy = -k; dy <= k; ++dy)
      for (int dx = -k; dx <= k; ++dx) {
        const Channels c = Split(At(x + dx, y + dy));
        for (int i = 0; i < 4; ++i) sum.v[i] += c.v[i];
      }
    const double n = double((2 * k + 1) * (2 * k + 1));
    for (double& v : sum.v) v /= n;
    return Join(sum);
  }

 private:
  QRect rect_;
  QImage copy_;
};

QRect DabBox(QPointF at, double radius) {
  const int l = int(std::floor(at.x() - radius)), t = int(std::floor(at.y() - radius));
  const int size = int(std::ceil(2 * radius)) + 1;
  return QRect(l, t, size, size);
}

QRgb Filtered(TRetouchMode mode, const Source& s, int x, int y, QPointF direction) {
  const QRgb c = s.At(x, y);
  switch (mode) {
    case TRetouchMode::Blur: return s.Mean(x, y, 1);
    case TRetouchMode::Unsharpen: return s.Mean(x, y, 2);
    case TRetouchMode::MotionBlur: {
      Channels sum;
      for (int i = -3; i <= 3; ++i) {
        const Channels p = Split(s.At(x + int(std::lround(direction.x() * i)), y + int(std::lround(direction.y() * i))));
        for (int k = 0; k < 4; ++k) sum.v[k] += p.v[k];
      }
      for (double& v : sum.v) v /= 7;
      return Join(sum);
    }
    case TRetouchMode::Smooth: {
      Channels out;
      for (int k = 0; k < 4; ++k) {
        std::array<double, 9> values{};
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) values[size_t(n++)] = Split(s.At(x + dx, y + dy)).v[k];
        std::nth_element(values.begin(), values.begin() + 4, values.end());
        out.v[k] = values[4];
      }
      return Join(out);
    }
    case TRetouchMode::Sharpen: {
      Channels out = Split(c);
      const Channels n = Split(s.At(x, y - 1)), so = Split(s.At(x, y + 1)), w = Split(s.At(x - 1, y)),
                     e = Split(s.At(x + 1, y));
      for (int k = 0; k < 3; ++k) out.v[k] = 5 * out.v[k] - n.v[k] - so.v[k] - w.v[k] - e.v[k];
      return Join(out);
    }
    case TRetouchMode::AutoSharpen: {
      int lo = 255, hi = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int l = qGray(s.At(x + dx, y + dy));
          lo = std::min(lo, l);
          hi = std::max(hi, l);
        }
      const double amount = 1.5 * (1 - (hi - lo) / 255.0);  // strong edges are sharp already
      Channels out = Split(c);
      const Channels mean = Split(s.Mean(x, y, 2));
      for (int k = 0; k < 3; ++k) out.v[k] += amount * (out.v[k] - mean.v[k]);
      return Join(out);
    }
    case TRetouchMode::Brightness: {
      Channels out = Split(c);
      for (int k = 0; k < 3; ++k) out.v[k] += 24;
      return Join(out);
    }
    case TRetouchMode::Pixelize: {
      const int bx = x - ((x % 8) + 8) % 8, by = y - ((y % 8) + 8) % 8;
      Channels sum;
      for (int yy = by; yy < by + 8; ++yy)
        for (int xx = bx; xx < bx + 8; ++xx) {
          const Channels p = Split(s.At(xx, yy));
          for (int k = 0; k < 4; ++k) sum.v[k] += p.v[k];
        }
      for (double& v : sum.v) v /= 64;
      return Join(sum);
    }
    case TRetouchMode::Saturation: {
      QColor hsl = QColor::fromRgba(c).toHsl();
      hsl.setHsl(hsl.hslHue(), std::min(255, int(std::ceil(hsl.hslSaturation() * 1.25))), hsl.lightness(),
                 hsl.alpha());
      return hsl.toRgb().rgba();
    }
    case TRetouchMode::Wave: {
      const int shift = int(std::lround(4 * std::sin(y * 2 * std::numbers::pi / 16)));
      return s.At(x + shift, y);
    }
    case TRetouchMode::Smudge: break;
  }
  return c;
}

}  // namespace

double BrushWeight(const TBrush& brush, double distance) {
  const double radius = std::max(0.5, brush.size / 2.0);
  if (distance >= radius) return 0;
  const double core = radius * std::clamp(brush.hardness, 0, 100) / 100.0;
  if (distance <= core) return 1;
  return (radius - distance) / (radius - core);
}

TBrushStroke::TBrushStroke(const TBrush& brush) : brush_(brush) {
  brush_.size = std::clamp(brush_.size, 1, 500);
  brush_.strength = std::clamp(brush_.strength, 1, 100);
}

void TBrushStroke::Dab(QImage* picture, QPointF at) {
  if (!picture || picture->depth() != 32) return;
  if (!started_) {
    started_ = true;
    last_ = at;
    One(picture, at);
    return;
  }
  const double spacing = std::max(1.0, brush_.size / 4.0);
  const double distance = QLineF(last_, at).length();
  const int steps = int(distance / spacing);
  if (steps == 0) return;
  const QPointF from = last_;
  direction_ = (at - from) / distance;
  for (int i = 1; i <= steps; ++i) {
    last_ = from + (at - from) * (i * spacing / distance);
    One(picture, last_);
  }
}

TRetouchStroke::TRetouchStroke(TRetouchMode mode, const TBrush& brush) : TBrushStroke(brush), mode_(mode) {}

void TRetouchStroke::One(QImage* picture, QPointF at) {
  const double radius = brush_.size / 2.0;
  const QRect full = DabBox(at, radius);
  const QRect box = full.intersected(picture->rect());
  if (box.isEmpty()) return;
  const double strength = brush_.strength / 100.0;
  if (mode_ == TRetouchMode::Smudge) {
    // The brush picks up the colours under it and lays them down a step further on.
    if (carried_.isNull()) {
      carried_ = picture->copy(full).convertToFormat(QImage::Format_ARGB32);
      return;
    }
    for (int y = box.top(); y <= box.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(picture->scanLine(y));
      auto* carried = reinterpret_cast<QRgb*>(carried_.scanLine(y - full.top()));
      for (int x = box.left(); x <= box.right(); ++x) {
        const double w = BrushWeight(brush_, QLineF(at, QPointF(x + 0.5, y + 0.5)).length()) * strength;
        if (w <= 0) continue;
        const int cx = x - full.left();
        line[x] = Mix(line[x], carried[cx], w);
        carried[cx] = line[x];
      }
    }
    changed_ |= box;
    return;
  }
  const Source source(*picture, box.adjusted(-8, -8, 8, 8));
  for (int y = box.top(); y <= box.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture->scanLine(y));
    for (int x = box.left(); x <= box.right(); ++x) {
      const double w = BrushWeight(brush_, QLineF(at, QPointF(x + 0.5, y + 0.5)).length()) * strength;
      if (w <= 0) continue;
      line[x] = Mix(line[x], Filtered(mode_, source, x, y, direction_), w);
    }
  }
  changed_ |= box;
}

TCloneStroke::TCloneStroke(const TBrush& brush, const QImage& picture, QPointF source, QPointF start)
    : TBrushStroke(brush), original_(picture.convertToFormat(QImage::Format_ARGB32)), offset_(source - start) {}

void TCloneStroke::One(QImage* picture, QPointF at) {
  const QRect box = DabBox(at, brush_.size / 2.0).intersected(picture->rect());
  if (box.isEmpty()) return;
  const int dx = int(std::lround(offset_.x())), dy = int(std::lround(offset_.y()));
  const double strength = brush_.strength / 100.0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    if (y + dy < 0 || y + dy >= original_.height()) continue;
    auto* line = reinterpret_cast<QRgb*>(picture->scanLine(y));
    const auto* from = reinterpret_cast<const QRgb*>(original_.constScanLine(y + dy));
    for (int x = box.left(); x <= box.right(); ++x) {
      if (x + dx < 0 || x + dx >= original_.width()) continue;
      const double w = BrushWeight(brush_, QLineF(at, QPointF(x + 0.5, y + 0.5)).length()) * strength;
      if (w > 0) line[x] = Mix(line[x], from[x + dx], w);
    }
  }
  changed_ |= box;
}

}  // namespace korvana::editor
