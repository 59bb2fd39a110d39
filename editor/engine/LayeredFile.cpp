#include "editor/engine/LayeredFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageReader>

#include "platform/imaging/Imaging.h"
#include "platform/text/TextCodec.h"

namespace korvana::editor {

namespace {

constexpr char kMagic[8] = {'K', 'V', 'L', 'A', 'Y', 'E', 'R', 'S'};
constexpr qint32 kMaxLayers = 10000;

QByteArray Png(const QImage& image) {
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG", 1);
  return bytes;
}

bool FromPng(const QByteArray& bytes, QImage* image) {
  if (bytes.isEmpty()) {
    *image = QImage();
    return true;
  }
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, "PNG");
  const QSize size = reader.size();
  if (!size.isValid() || qint64(size.width()) * size.height() > imaging::MaxDecodedPixels()) return false;
  return reader.read(image);
}

bool Fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

QByteArray EncodeLayers(const QList<TLayer>& layers) {
  QByteArray bytes(kMagic, sizeof kMagic);
  QDataStream out(&bytes, QIODevice::Append);
  out.setVersion(QDataStream::Qt_6_4);
  out.setByteOrder(QDataStream::BigEndian);
  out << quint32(kLayeredFileVersion) << qint32(layers.size());
  for (const TLayer& l : layers) {
    out << qint32(l.kind) << l.name << l.rect << l.rotation << l.opacity << l.borderColor << qint32(l.borderWidth)
        << l.fillColor << l.fillColor2 << qint32(l.gradient) << qint32(l.operation) << qint32(l.edgeFeather)
        << l.softShadow << l.antiAlias << l.aspectRatioLocked << l.cropped << l.locked << l.visible << l.selected
        << qint32(l.shape) << Png(l.image) << l.points << l.closed << l.text << l.font.toString();
  }
  return bytes;
}

bool DecodeLayers(const QByteArray& bytes, QList<TLayer>* layers, QString* error) {
  if (bytes.size() < int(sizeof kMagic) + 8 || !bytes.startsWith(QByteArray(kMagic, sizeof kMagic)))
    return Fail(error, QStringLiteral("not a layered document"));
  QDataStream in(bytes.mid(sizeof kMagic));
  in.setVersion(QDataStream::Qt_6_4);
  in.setByteOrder(QDataStream::BigEndian);
  quint32 version = 0;
  qint32 count = 0;
  in >> version >> count;
  if (version == 0 || version > kLayeredFileVersion) return Fail(error, QStringLiteral("unsupported version %1").arg(version));
  if (count < 1 || count > kMaxLayers) return Fail(error, QStringLiteral("bad layer count"));
  QList<TLayer> read;
  for (qint32 i = 0; i < count; ++i) {
    TLayer l;
    qint32 kind = 0, borderWidth = 0, gradient = 0, operation = 0, feather = 0, shape = 0;
    QByteArray png;
    QString font;
    in >> kind >> l.name >> l.rect >> l.rotation >> l.opacity >> l.borderColor >> borderWidth >> l.fillColor >>
        l.fillColor2 >> gradient >> operation >> feather >> l.softShadow >> l.antiAlias >> l.aspectRatioLocked >>
        l.cropped >> l.locked >> l.visible >> l.selected >> shape >> png >> l.points >> l.closed >> l.text >> font;
    if (in.status() != QDataStream::Ok) return Fail(error, QStringLiteral("truncated layered document"));
    if (kind < 0 || kind >= kLayerKindCount || gradient < 0 || gradient >= kFillGradientCount || operation < 0 ||
        operation >= kBlendOperationCount || shape < 0 || shape > 1 || borderWidth < 0 || feather < 0)
      return Fail(error, QStringLiteral("bad value in layer %1").arg(i));
    l.kind = TLayerKind(kind);
    l.borderWidth = borderWidth;
    l.gradient = TFillGradient(gradient);
    l.operation = TBlendOperation(operation);
    l.edgeFeather = feather;
    l.shape = TLayerShape(shape);
    if (!FromPng(png, &l.image)) return Fail(error, QStringLiteral("bad picture in layer %1").arg(i));
    if (!font.isEmpty()) l.font.fromString(font);
    read.append(l);
  }
  if (read[0].image.isNull()) return Fail(error, QStringLiteral("no background picture"));
  *layers = read;
  return true;
}

bool SaveLayeredFile(const QString& path, const QList<TLayer>& layers, QString* error) {
  return WriteFileAtomic(path, EncodeLayers(layers), error);
}

bool LoadLayeredFile(const QString& path, QList<TLayer>* layers, QString* error) {
  QByteArray bytes;
  if (!ReadFileBytes(path, &bytes, qint64(2) << 30)) return Fail(error, QStringLiteral("cannot read ") + path);
  return DecodeLayers(bytes, layers, error);
}

}  // namespace korvana::editor
