#include "platform/imageview/StripLayout.h"

#include <algorithm>

namespace korvana {

StripLayout::StripLayout(const StripMetrics& m) : m_(m) {
  m_.count = std::max(0, m_.count);
  m_.thumb = QSize(std::max(1, m_.thumb.width()), std::max(1, m_.thumb.height()));
  m_.horizontalGap = std::max(0, m_.horizontalGap);
  m_.upperGap = std::max(0, m_.upperGap);
  m_.bottomGap = std::max(0, m_.bottomGap);
  pitchX_ = m_.thumb.width() + m_.horizontalGap;
  pitchY_ = m_.upperGap + m_.thumb.height() + m_.bottomGap;
  if (m_.gridWidth == 0) {
    columns_ = std::max(1, m_.count);
  } else if (m_.gridWidth > 0) {
    columns_ = m_.gridWidth;
  } else {
    // As many as fit: n cells need n * thumb + (n - 1) gaps.
    const int avail = std::max(0, m_.viewport.width()) + m_.horizontalGap;
    columns_ = std::max(1, avail / pitchX_);
  }
  rows_ = m_.count == 0 ? 0 : (m_.count + columns_ - 1) / columns_;
  const int usedColumns = std::min(columns_, std::max(1, m_.count));
  const int gridW = usedColumns * pitchX_ - m_.horizontalGap;
  const int gridH = rows_ * pitchY_;
  left_ = 0;
  top_ = 0;
  if (m_.count == 1 && m_.centerSingle) {
    left_ = std::max(0, (m_.viewport.width() - m_.thumb.width()) / 2);
    top_ = std::max(0, (m_.viewport.height() - pitchY_) / 2);
  } else if (m_.padColumns) {
    left_ = std::max(0, (m_.viewport.width() - gridW) / 2);
  }
  content_ = m_.count == 0 ? QSize(0, 0) : QSize(left_ + std::max(0, gridW), top_ + gridH);
}

QRect StripLayout::cellRect(int index) const {
  if (index < 0 || index >= m_.count) return {};
  const int c = index % columns_;
  const int r = index / columns_;
  return QRect(left_ + c * pitchX_, top_ + r * pitchY_ + m_.upperGap, m_.thumb.width(), m_.thumb.height());
}

int StripLayout::indexAt(QPoint p) const {
  if (m_.count == 0) return -1;
  const int x = p.x() - left_;
  const int y = p.y() - top_;
  if (x < 0 || y < 0) return -1;
  const int c = x / pitchX_;
  const int r = y / pitchY_;
  if (c >= columns_ || r >= rows_) return -1;
  const int index = r * columns_ + c;
  if (index >= m_.count) return -1;
  return cellRect(index).contains(p) ? index : -1;
}

void StripLayout::visibleRange(const QRect& v, int* first, int* last) const {
  *first = 0;
  *last = -1;
  if (m_.count == 0 || v.isEmpty()) return;
  const int r0 = std::max(0, (v.top() - top_) / pitchY_);
  const int r1 = std::min(rows_ - 1, (v.bottom() - top_) / pitchY_);
  const int c0 = std::max(0, (v.left() - left_) / pitchX_);
  const int c1 = std::min(columns_ - 1, std::max(0, v.right() - left_) / pitchX_);
  if (r1 < r0 || c1 < c0 || v.bottom() < top_ || v.right() < left_) return;
  *first = std::min(m_.count - 1, r0 * columns_ + c0);
  *last = std::min(m_.count - 1, r1 * columns_ + c1);
}

int StripLayout::step(int index, int dx, int dy) const {
  if (m_.count == 0) return -1;
  if (index < 0) return 0;
  const int next = index + dx + dy * columns_;
  return std::clamp(next, 0, m_.count - 1);
}

}  // namespace korvana
