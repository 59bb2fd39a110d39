#include "editor/engine/clipboard/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include "editor/engine/LayerGeometry.h"
#include "editor/engine/LayeredFile.h"
#include "editor/engine/processing/Geometry.h"

namespace korvana::editor {

namespace {
enum class What { Nothing, Layers, Area, Picture };

bool AnyLayerSelected(const TDocument& d) {
  for (int i = 1; i < d.Layers().size(); ++i)
    if (d.Layers()[i].selected) return true;
  return false;
}

What Resolve(const TDocument& d, TClipboardSource source) {
  switch (source) {
    case TClipboardSource::Layer: return AnyLayerSelected(d) ? What::Layers : What::Nothing;
    case TClipboardSource::Selection: return d.Selection().IsEmpty() ? What::Nothing : What::Area;
    case TClipboardSource::Auto: break;
  }
  if (AnyLayerSelected(d)) return What::Layers;
  if (!d.Selection().IsEmpty()) return What::Area;
  return d.Image().isNull() ? What::Nothing : What::Picture;
}

QImage PictureOf(const QMimeData* data) {
  return data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
}
}  // namespace

std::unique_ptr<QMimeData> CopyToMime(const TDocument& d, TClipboardSource source) {
  auto data = std::make_unique<QMimeData>();
  switch (Resolve(d, source)) {
    case What::Nothing: return nullptr;
    case What::Layers: {
      QImage placeholder(1, 1, QImage::Format_ARGB32);
      placeholder.fill(Qt::transparent);
      TLayer background;
      background.image = placeholder;
      background.rect = QRectF(0, 0, 1, 1);
      QList<TLayer> copied{background};
      QImage canvas(d.ImageSize(), QImage::Format_ARGB32);
      canvas.fill(Qt::transparent);
      QList<TLayer> look{background};
      look[0].image = canvas;
      look[0].rect = QRectF(canvas.rect());
      QRectF area;
      for (int i = 1; i < d.Layers().size(); ++i)
        if (d.Layers()[i].selected) {
          copied << d.Layers()[i];
          look << d.Layers()[i];
          area |= LayerOutline(d.Layers()[i]).boundingRect();
        }
      data->setData(QString::fromLatin1(kLayersMimeType), EncodeLayers(copied));
      const QRect box = area.toAlignedRect().intersected(canvas.rect());
      if (!box.isEmpty()) data->setImageData(ComposeLayers(look).copy(box));
      break;
    }
    case What::Area: data->setImageData(d.Selection().CopyToBitmap(d.Composed())); break;
    case What::Picture: data->setImageData(d.Composed()); break;
  }
  return data;
}

bool CanPasteFromMime(const QMimeData* data, TClipboardSource source) {
  if (!data) return false;
  if (source == TClipboardSource::Layer && data->hasFormat(QString::fromLatin1(kLayersMimeType))) return true;
  return data->hasImage();
}

bool PasteFromMime(TDocument* d, const QMimeData* data, TClipboardSource source) {
  if (!d || !data) return false;
  if (source == TClipboardSource::Layer) {
    QList<TLayer> pasted;
    QList<TLayer> decoded;
    if (data->hasFormat(QString::fromLatin1(kLayersMimeType)) &&
        DecodeLayers(data->data(QString::fromLatin1(kLayersMimeType)), &decoded))
      pasted = decoded.mid(1);
    if (pasted.isEmpty()) {
      const QImage picture = PictureOf(data);
      if (picture.isNull()) return false;
      TLayer layer;
      layer.kind = TLayerKind::Image;
      layer.image = picture.convertToFormat(QImage::Format_ARGB32);
      layer.rect = QRectF(QPointF(0, 0), QSizeF(picture.size()));
      pasted << layer;
    }
    for (TLayer& l : d->Layers()) l.selected = false;
    for (TLayer& l : pasted) {
      l.selected = true;
      d->AddLayer(l);
    }
    return true;
  }
  const QImage picture = PictureOf(data);
  if (picture.isNull()) return false;
  if (d->Selection().IsEmpty()) {
    // The clipboard's picture becomes the document's picture, without layers.
    while (d->Layers().size() > 1) d->Layers().removeLast();
    d->SetImage(picture.hasAlphaChannel() ? picture.convertToFormat(QImage::Format_ARGB32)
                                          : picture.convertToFormat(QImage::Format_RGB32));
    d->SetCurrentLayer(0);
    return true;
  }
  const QImage before =
      d->Image().depth() == 32 ? d->Image() : d->Image().convertToFormat(QImage::Format_ARGB32);
  QImage after = before.copy();
  {
    QPainter p(&after);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRectF(d->Selection().BoundingRect()), picture);
  }
  d->SetImage(processing::KeepOutsideSelection(before, after, d->Selection().Mask()));
  return true;
}

bool CopyToClipboard(const TDocument& d, TClipboardSource source) {
  std::unique_ptr<QMimeData> data = CopyToMime(d, source);
  if (!data) return false;
  QGuiApplication::clipboard()->setMimeData(data.release());  // the clipboard owns it
  return true;
}

bool CutToClipboard(TDocument* d, TClipboardSource source, QColor fill) {
  if (!d) return false;
  const What what = Resolve(*d, source);
  if (!CopyToClipboard(*d, source)) return false;
  switch (what) {
    case What::Layers: d->RemoveSelectedLayers(); break;
    case What::Area: d->SetImage(processing::Clear(d->Image(), fill, d->Selection().Mask())); break;
    case What::Picture: d->SetImage(processing::Clear(d->Image(), fill)); break;
    case What::Nothing: break;
  }
  return true;
}

bool CanPasteFromClipboard(TClipboardSource source) {
  return CanPasteFromMime(QGuiApplication::clipboard()->mimeData(), source);
}

bool PasteFromClipboard(TDocument* d, TClipboardSource source) {
  return PasteFromMime(d, QGuiApplication::clipboard()->mimeData(), source);
}

}  // namespace korvana::editor
