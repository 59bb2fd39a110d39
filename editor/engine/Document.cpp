#include "editor/engine/Document.h"

#include <QPainter>
#include <algorithm>

namespace korvana::editor {

TPixelFormat PixelFormatOf(const QImage& image) {
  switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return TPixelFormat::Mono1;
    case QImage::Format_Grayscale8: return TPixelFormat::Gray8;
    case QImage::Format_Indexed8: return image.isGrayscale() ? TPixelFormat::Gray8 : TPixelFormat::Palette8;
    case QImage::Format_RGB888:
    case QImage::Format_RGB32: return TPixelFormat::Rgb24;
    default: return image.hasAlphaChannel() ? TPixelFormat::Argb32 : TPixelFormat::Rgb24;
  }
}

QImage ToPixelFormat(const QImage& image, TPixelFormat format) {
  switch (format) {
    case TPixelFormat::Mono1: return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    case TPixelFormat::Gray8: return image.convertToFormat(QImage::Format_Grayscale8);
    case TPixelFormat::Palette8: return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    case TPixelFormat::Rgb24: return image.convertToFormat(QImage::Format_RGB888);
    case TPixelFormat::Argb32: return image.convertToFormat(QImage::Format_ARGB32);
  }
  return image;
}

namespace {
TLayer BackgroundLayer(const QImage& picture) {
  TLayer background;
  background.kind = TLayerKind::Image;
  background.rect = QRectF(QPointF(0, 0), QSizeF(picture.size()));
  background.image = picture;
  background.borderColor = QColor();
  return background;
}
}  // namespace

TDocument::TDocument(const QImage& picture, const TPageParams& params) {
  pages_.append({picture, params});
  layers_.append(BackgroundLayer(picture));
  selection_.Reset(picture.size());
}

TDocument TDocument::Blank(int width, int height, const QColor& colour) {
  QImage picture(width, height, QImage::Format_ARGB32);
  picture.fill(colour);
  return TDocument(picture);
}

void TDocument::InsertPage(int index, const TPage& page) {
  pages_.insert(std::clamp(index, 0, int(pages_.size())), page);
  if (pages_.size() == 1) SelectPage(0);
}

void TDocument::DeletePage(int index) {
  if (index < 0 || index >= pages_.size() || pages_.size() == 1) return;
  pages_.removeAt(index);
  current_ = std::min(current_, int(pages_.size()) - 1);
}

void TDocument::MovePage(int from, int to) {
  if (from < 0 || from >= pages_.size() || to < 0 || to >= pages_.size()) return;
  pages_.move(from, to);
}

void TDocument::SelectPage(int index) {
  if (index < 0 || index >= pages_.size()) return;
  if (!layers_.isEmpty() && current_ < pages_.size()) pages_[current_].image = Composed();
  current_ = index;
  layers_ = {BackgroundLayer(pages_[index].image)};
  currentLayer_ = 0;
  selection_.Reset(pages_[index].image.size());
}

void TDocument::SetImage(const QImage& image) {
  if (layers_.isEmpty()) layers_.append(BackgroundLayer(image));
  layers_[0].image = image;
  layers_[0].rect = QRectF(QPointF(0, 0), QSizeF(image.size()));
  if (selection_.PictureSize() != image.size()) selection_.Reset(image.size());
  if (current_ < pages_.size()) pages_[current_].image = image;
}

void TDocument::SetCurrentLayer(int index) {
  if (index >= 0 && index < layers_.size()) currentLayer_ = index;
}

int TDocument::AddLayer(const TLayer& layer) {
  layers_.append(layer);
  currentLayer_ = int(layers_.size()) - 1;
  return currentLayer_;
}

void TDocument::RemoveSelectedLayers() {
  for (int i = int(layers_.size()) - 1; i >= 1; --i)
    if (layers_[i].selected) layers_.removeAt(i);
  currentLayer_ = int(layers_.size()) - 1;
}

int TDocument::CreateLayerFromSelection() {
  const QRect box = selection_.BoundingRect();
  if (box.isEmpty()) return -1;
  TLayer layer;
  layer.kind = TLayerKind::Image;
  layer.rect = QRectF(box);
  layer.image = selection_.CopyToBitmap(Composed());
  layer.selected = true;
  for (TLayer& l : layers_) l.selected = false;
  selection_.Clear();
  return AddLayer(layer);
}

void TDocument::MergeAll() {
  const QImage merged = Composed();
  layers_ = {BackgroundLayer(merged)};
  currentLayer_ = 0;
  if (current_ < pages_.size()) pages_[current_].image = merged;
}

void TDocument::ConvertToImageLayer(int index, int quality) {
  if (index <= 0 || index >= layers_.size()) return;
  TLayer& layer = layers_[index];
  if (layer.kind == TLayerKind::Image) return;
  const int q = std::clamp(quality, 1, 2);
  TLayer big = layer;
  big.rect = QRectF(QPointF(0, 0), layer.rect.size() * q);
  big.borderWidth *= q;
  for (QPointF& p : big.points) p *= q;
  // A font sized in pixels has no point size (-1): scale whichever it has.
  if (layer.font.pixelSize() > 0) big.font.setPixelSize(layer.font.pixelSize() * q);
  else big.font.setPointSizeF(layer.font.pointSizeF() * q);
  QImage rendered = RenderLayer(big);
  if (q > 1) rendered = rendered.scaled(rendered.size() / q, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  layer.kind = TLayerKind::Image;
  layer.image = rendered.convertToFormat(QImage::Format_ARGB32);
  layer.points.clear();
  layer.text.clear();
  layer.fillColor = QColor();
  layer.fillColor2 = QColor();
  layer.borderColor = QColor();
}

QString DocumentCaption(const QString& path, QSize size, double zoomPercent) {
  // "%-3.0f": no decimals, left-aligned in at least three characters.
  const QString zoom = QString::number(zoomPercent, 'f', 0).leftJustified(3, ' ');
  return QStringLiteral("%1 - (%2 x %3) @ %4 %").arg(path).arg(size.width()).arg(size.height()).arg(zoom);
}

QString DocumentPath(const QString& caption) {
  const int at = caption.lastIndexOf(QLatin1String(" - ("));
  return at < 0 ? caption : caption.left(at);
}

}  // namespace korvana::editor
