#include "viewer/preview/core/OverlayIcons.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

#include "viewer/preview/core/PreviewRules.h"

namespace korvana::viewer {
namespace {

QColor TagColor(int index) {
  switch (index) {
    case kIconTagGrey: return QColor(128, 128, 128);
    case kIconTagBlue: return QColor(40, 110, 230);
    case kIconTagPink: return QColor(235, 90, 170);
    case kIconTagOrange: return QColor(245, 140, 20);
    default: return QColor(220, 30, 30);
  }
}

QImage Render(int index, qreal dpr) {
  const int px = qMax(1, qRound(kOverlayIconSize * dpr));
  QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(dpr);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(0.5, 0.5, kOverlayIconSize - 1.0, kOverlayIconSize - 1.0);
  if (index >= kIconRating1 && index < kIconRating1 + 5) {
    // A gold disc with the rating's digit.
    p.setPen(QPen(QColor(120, 80, 0), 1));
    p.setBrush(QColor(255, 200, 40));
    p.drawEllipse(box);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, QString::number(index - kIconRating1 + 1));
  } else if (index >= kIconTagGrey && index <= kIconTagRed) {
    // A luggage tag pointing left, with its hole.
    QPainterPath tag;
    tag.moveTo(1, 8);
    tag.lineTo(6, 2);
    tag.lineTo(15, 2);
    tag.lineTo(15, 14);
    tag.lineTo(6, 14);
    tag.closeSubpath();
    p.setPen(QPen(TagColor(index).darker(160), 1));
    p.setBrush(TagColor(index));
    p.drawPath(tag);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(6.5, 8), 1.6, 1.6);
  } else {
    // A blue round button with a white triangle.
    p.setPen(QPen(QColor(10, 50, 140), 1));
    p.setBrush(QColor(40, 110, 230));
    p.drawEllipse(box);
    QPainterPath play;
    play.moveTo(6, 4);
    play.lineTo(12.5, 8);
    play.lineTo(6, 12);
    play.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(play);
  }
  return image;
}

}  // namespace

QString OverlayIconName(int index) {
  static const char* const names[kOverlayIconCount] = {"1",         "2",        "3",        "4",
                                                       "5",         "Tag_Grey", "Tag_Blue", "Tag_Pink",
                                                       "Tag_Orange", "Tag_Red", "button_blue_play"};
  return index >= 0 && index < kOverlayIconCount ? QString::fromLatin1(names[index]) : QString();
}

QImage OverlayIconImage(int index, qreal devicePixelRatio) {
  if (index < 0 || index >= kOverlayIconCount) return {};
  static QMutex mutex;
  static QHash<QPair<int, int>, QImage> cache;
  const QPair<int, int> key(index, qRound(devicePixelRatio * 100));
  QMutexLocker lock(&mutex);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.insert(key, Render(index, devicePixelRatio));
  return *it;
}

void DrawOverlayIcon(QPainter* painter, int index, QPoint position) {
  if (!painter || index < 0 || index >= kOverlayIconCount) return;
  const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  const QImage icon = OverlayIconImage(index, dpr);
  painter->drawImage(QRectF(position, QSizeF(kOverlayIconSize, kOverlayIconSize)), icon);
}

}  // namespace korvana::viewer
