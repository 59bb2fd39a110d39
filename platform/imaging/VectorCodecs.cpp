// PDF pages through poppler-qt6 and SVG through Qt Svg, rendered into pictures.
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <poppler-qt6.h>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

namespace {
void QuietPoppler(const QString&, const QVariant&) {}
}  // namespace

bool ReadPdf(const Input& in, const ReadRequest& req, ReadOutput& out) {
  static const bool quiet = [] {
    Poppler::setDebugErrorFunction(QuietPoppler, QVariant());
    return true;
  }();
  (void)quiet;
  const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(in.data), qsizetype(in.size));
  if (!data.startsWith("%PDF-")) { out.error = QStringLiteral("not a PDF file"); return false; }
  // poppler keeps pointers into the data while the document lives: give it its own copy.
  std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(QByteArray(data.constData(), data.size()));
  if (!doc || doc->isLocked()) { out.error = QStringLiteral("PDF document cannot be opened"); return false; }
  ImageParams& p = out.params;
  p.frameCount = doc->numPages();
  const int index = req.options.frameIndex;
  if (index < 0 || index >= p.frameCount) { out.error = QStringLiteral("page %1 not found").arg(index); return false; }
  std::unique_ptr<Poppler::Page> page = doc->page(index);
  if (!page) { out.error = QStringLiteral("page %1 cannot be read").arg(index); return false; }
  const double dpi = req.options.vectorDpi > 0 ? req.options.vectorDpi : 96;
  const QSizeF points = page->pageSizeF();
  p.width = int(qBound(0.0, points.width() * dpi / 72.0 + 0.5, 2e9));
  p.height = int(qBound(0.0, points.height() * dpi / 72.0 + 0.5, 2e9));
  p.dpiX = p.dpiY = dpi;
  p.bitsPerSample = 8;
  p.samplesPerPixel = 3;
  if (req.paramsOnly) return true;
  if (QString e = CheckSize(p.width, p.height, req.maxPixels); !e.isEmpty()) { out.error = e; return false; }
  doc->setRenderHint(Poppler::Document::Antialiasing, true);
  doc->setRenderHint(Poppler::Document::TextAntialiasing, true);
  const QImage image = page->renderToImage(dpi, dpi);
  if (image.isNull()) { out.error = QStringLiteral("PDF page cannot be rendered"); return false; }
  out.image = image;
  return true;
}

bool ReadSvg(const Input& in, const ReadRequest& req, ReadOutput& out) {
  // Painting text needs the font database, which exists only with a GUI application object.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    out.error = QStringLiteral("SVG rendering needs a GUI application");
    return false;
  }
  QSvgRenderer renderer(QByteArray(reinterpret_cast<const char*>(in.data), qsizetype(in.size)));
  if (!renderer.isValid()) { out.error = QStringLiteral("not a valid SVG file"); return false; }
  QSize size = renderer.defaultSize();
  if (size.isEmpty()) size = renderer.viewBox().size();
  ImageParams& p = out.params;
  p.width = size.width();
  p.height = size.height();
  p.bitsPerSample = 8;
  p.samplesPerPixel = 4;
  p.hasAlpha = true;
  p.frameCount = 1;
  if (req.options.frameIndex != 0) { out.error = QStringLiteral("frame index out of range"); return false; }
  if (req.paramsOnly) return true;
  if (QString e = CheckSize(size.width(), size.height(), req.maxPixels); !e.isEmpty()) { out.error = e; return false; }
  QImage image = NewImage(size.width(), size.height(), true);
  if (image.isNull()) { out.error = QStringLiteral("out of memory"); return false; }
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  out.image = image;
  return true;
}

}  // namespace korvana::imaging::detail
