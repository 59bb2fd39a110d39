#include "slide_show/transitions/Region.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace korvana::transitions {

namespace {

const std::vector<Span> kNoSpans;

// First pixel whose centre is at or right of x.
inline int64_t FirstCentreAtOrAfter(double x) { return int64_t(std::ceil(x - 0.5)); }

}  // namespace

Region::Region(int width, int height)
    : w_(std::max(0, width)), h_(std::max(0, height)), rows_(size_t(h_)) {}

void Region::AddSpan(int y, double xLeft, double xRight) {
  if (y < 0 || y >= h_) return;
  int64_t a = FirstCentreAtOrAfter(xLeft);
  int64_t b = FirstCentreAtOrAfter(xRight);
  a = std::max<int64_t>(a, 0);
  b = std::min<int64_t>(b, w_);
  if (a >= b) return;
  auto& row = rows_[size_t(y)];
  if (!row.empty() && row.back().x1 >= a && row.back().x0 <= a) {
    // Common case: shapes added left to right that touch; extend in place.
    row.back().x1 = std::max<int>(row.back().x1, int(b));
    return;
  }
  if (!row.empty()) dirty_ = true;
  row.push_back({int(a), int(b)});
}

void Region::AddRect(int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom) return;
  const int l = std::max(left, 0), r = std::min(right, w_);
  const int t = std::max(top, 0), b = std::min(bottom, h_);
  if (l >= r || t >= b) return;
  for (int y = t; y < b; ++y) {
    auto& row = rows_[size_t(y)];
    if (!row.empty() && row.back().x1 >= l && row.back().x0 <= l) {
      row.back().x1 = std::max(row.back().x1, r);
      continue;
    }
    if (!row.empty()) dirty_ = true;
    row.push_back({l, r});
  }
}

void Region::AddPolygon(const QPoint* points, int count) {
  if (count < 3 || h_ == 0 || w_ == 0) return;
  double minY = points[0].y(), maxY = points[0].y();
  for (int i = 1; i < count; ++i) {
    minY = std::min<double>(minY, points[i].y());
    maxY = std::max<double>(maxY, points[i].y());
  }
  const int64_t y0 = std::max<int64_t>(0, FirstCentreAtOrAfter(minY));
  const int64_t y1 = std::min<int64_t>(h_, FirstCentreAtOrAfter(maxY));
  struct Crossing {
    double x;
    int dir;
  };
  std::vector<Crossing> xs;
  xs.reserve(size_t(count));
  for (int64_t y = y0; y < y1; ++y) {
    const double yc = double(y) + 0.5;
    xs.clear();
    for (int i = 0; i < count; ++i) {
      const QPoint& p = points[i];
      const QPoint& q = points[(i + 1) % count];
      if (p.y() == q.y()) continue;
      const double lo = std::min(p.y(), q.y()), hi = std::max(p.y(), q.y());
      if (yc < lo || yc >= hi) continue;
      const double x = p.x() + (yc - p.y()) * double(q.x() - p.x()) / double(q.y() - p.y());
      xs.push_back({x, q.y() > p.y() ? 1 : -1});
    }
    if (xs.size() < 2) continue;
    std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    double start = 0;
    for (const Crossing& c : xs) {
      const int before = winding;
      winding += c.dir;
      if (before == 0 && winding != 0) start = c.x;
      else if (before != 0 && winding == 0) AddSpan(int(y), start, c.x);
    }
  }
}

void Region::AddEllipse(int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom) return;
  const double cx = (double(left) + right) / 2, cy = (double(top) + bottom) / 2;
  const double rx = (double(right) - left) / 2, ry = (double(bottom) - top) / 2;
  const int64_t y0 = std::max<int64_t>(0, top), y1 = std::min<int64_t>(h_, bottom);
  for (int64_t y = y0; y < y1; ++y) {
    const double dy = (double(y) + 0.5 - cy) / ry;
    if (dy <= -1 || dy >= 1) continue;
    const double hw = rx * std::sqrt(1 - dy * dy);
    AddSpan(int(y), cx - hw, cx + hw);
  }
}

void Region::AddRoundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH) {
  if (left >= right || top >= bottom) return;
  const double rx = std::min<double>(std::abs(double(ellipseW)), double(right) - left) / 2;
  const double ry = std::min<double>(std::abs(double(ellipseH)), double(bottom) - top) / 2;
  const int64_t y0 = std::max<int64_t>(0, top), y1 = std::min<int64_t>(h_, bottom);
  for (int64_t y = y0; y < y1; ++y) {
    const double yc = double(y) + 0.5;
    double inset = 0;
    if (ry > 0) {
      double dy = 0;
      if (yc < top + ry) dy = (top + ry - yc) / ry;
      else if (yc > bottom - ry) dy = (yc - (bottom - ry)) / ry;
      if (dy >= 1) continue;
      inset = rx * (1 - std::sqrt(1 - dy * dy));
    }
    AddSpan(int(y), left + inset, right - inset);
  }
}

void Region::Normalize() const {
  if (!dirty_) return;
  for (auto& row : rows_) {
    if (row.size() < 2) continue;
    if (!std::is_sorted(row.begin(), row.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; }))
      std::sort(row.begin(), row.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    size_t out = 0;
    for (size_t i = 1; i < row.size(); ++i) {
      if (row[i].x0 <= row[out].x1) row[out].x1 = std::max(row[out].x1, row[i].x1);
      else row[++out] = row[i];
    }
    row.resize(out + 1);
  }
  dirty_ = false;
}

void Region::Combine(const Region& other, RegionOp op) {
  Normalize();
  other.Normalize();
  std::vector<Span> out;
  std::vector<std::pair<int, int>> edges;  // (x, which: 1 = this, 2 = other)
  for (int y = 0; y < h_; ++y) {
    const auto& a = rows_[size_t(y)];
    const auto& b = y < other.h_ ? other.rows_[size_t(y)] : kNoSpans;
    if (b.empty()) {
      if (op == RegionOp::And) rows_[size_t(y)].clear();
      continue;
    }
    if (a.empty() && op != RegionOp::Or && op != RegionOp::Xor) continue;
    edges.clear();
    for (const Span& s : a) {
      edges.push_back({s.x0, 1});
      edges.push_back({s.x1, 1});
    }
    for (const Span& s : b) {
      edges.push_back({std::min(s.x0, w_), 2});
      edges.push_back({std::min(s.x1, w_), 2});
    }
    std::sort(edges.begin(), edges.end());
    out.clear();
    bool inA = false, inB = false, inside = false;
    int start = 0;
    for (size_t i = 0; i < edges.size();) {
      const int x = edges[i].first;
      while (i < edges.size() && edges[i].first == x) {
        if (edges[i].second == 1) inA = !inA;
        else inB = !inB;
        ++i;
      }
      bool now = false;
      switch (op) {
        case RegionOp::Or: now = inA || inB; break;
        case RegionOp::And: now = inA && inB; break;
        case RegionOp::Xor: now = inA != inB; break;
        case RegionOp::Diff: now = inA && !inB; break;
      }
      if (now && !inside) start = x;
      else if (!now && inside && x > start) out.push_back({start, x});
      inside = now;
    }
    rows_[size_t(y)] = out;
  }
}

bool Region::IsEmpty() const {
  for (const auto& row : rows_)
    if (!row.empty()) return false;
  return true;
}

bool Region::Contains(int x, int y) const {
  if (y < 0 || y >= h_) return false;
  Normalize();
  for (const Span& s : rows_[size_t(y)])
    if (x >= s.x0 && x < s.x1) return true;
  return false;
}

int64_t Region::Area() const {
  Normalize();
  int64_t a = 0;
  for (const auto& row : rows_)
    for (const Span& s : row) a += s.x1 - s.x0;
  return a;
}

const std::vector<Span>& Region::Row(int y) const {
  if (y < 0 || y >= h_) return kNoSpans;
  Normalize();
  return rows_[size_t(y)];
}

void Region::CopyThrough(QImage& dst, const QImage& src) const {
  if (dst.depth() != 32 || src.depth() != 32) return;
  Normalize();
  const int h = std::min({h_, dst.height(), src.height()});
  const int w = std::min({w_, dst.width(), src.width()});
  for (int y = 0; y < h; ++y) {
    const auto& row = rows_[size_t(y)];
    if (row.empty()) continue;
    auto* d = reinterpret_cast<uint32_t*>(dst.scanLine(y));
    const auto* s = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
    for (const Span& sp : row) {
      const int x1 = std::min(sp.x1, w);
      if (sp.x0 < x1) std::copy(s + sp.x0, s + x1, d + sp.x0);
    }
  }
}

void TComplexRegion::Clear() {
  rects_.clear();
  rects_.shrink_to_fit();
  capacity_ = 0;
  bounds_ = {INT_MAX, INT_MAX, -INT_MAX, -INT_MAX};
}

void TComplexRegion::AddRect(int left, int top, int right, int bottom) {
  if (int(rects_.size()) == capacity_) {
    capacity_ += 500;
    rects_.reserve(size_t(capacity_));
  }
  rects_.push_back({left, top, right, bottom});
  bounds_.Left = std::min(bounds_.Left, left);
  bounds_.Top = std::min(bounds_.Top, top);
  bounds_.Right = std::max(bounds_.Right, right);
  bounds_.Bottom = std::max(bounds_.Bottom, bottom);
}

std::optional<Region> TComplexRegion::CreateRegion(int width, int height) const {
  if (capacity_ == 0) return std::nullopt;
  Region r(width, height);
  for (const RectL& q : rects_) r.AddRect(q.Left, q.Top, q.Right, q.Bottom);
  return r;
}

}  // namespace korvana::transitions
