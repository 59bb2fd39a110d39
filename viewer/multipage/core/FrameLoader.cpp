#include "viewer/multipage/core/FrameLoader.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include "platform/imaging/ImageProcess.h"
#include "platform/imaging/Imaging.h"

namespace korvana::viewer {

QString FrameTopText(int index) { return QStringLiteral("Image %1").arg(index); }
QString FrameInfoText(QSize frameSize) { return QStringLiteral("%1 x %2").arg(frameSize.width()).arg(frameSize.height()); }

namespace {

QImage ToCell(const QImage& image, QSize cell) {
  if (image.isNull()) return {};
  if (image.width() <= cell.width() && image.height() <= cell.height()) return image;
  return imaging::Resample(image, imaging::FitSize(image.size(), cell, false), imaging::ResampleFilter::Triangle);
}

bool ComposedInOrder(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  return suffix == QLatin1String("gif") || suffix == QLatin1String("webp");
}

}  // namespace

TFrameLoader::TFrameLoader(QObject* parent) : QObject(parent) {
  current_ = std::make_shared<QAtomicInteger<quint64>>(0);
  pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

TFrameLoader::~TFrameLoader() {
  Cancel();
  pool_.waitForDone();
}

void TFrameLoader::Cancel() {
  generation_.fetchAndAddRelaxed(1);
  current_->storeRelaxed(generation_.loadRelaxed());
  pool_.clear();
}

void TFrameLoader::Wait() { pool_.waitForDone(); }

void TFrameLoader::Deliver(quint64 generation, int index, const QImage& thumbnail, QSize frameSize, int delayMs) {
  if (generation != generation_.loadRelaxed()) return;
  emit frameReady(index, thumbnail, frameSize, delayMs);
}

int TFrameLoader::Start(const QString& path, QSize cell, int maxFrames) {
  Cancel();
  const quint64 generation = generation_.loadRelaxed();
  const int count = std::min(imaging::FrameCount(path), maxFrames);
  if (count <= 0) return 0;
  const auto current = current_;
  QPointer<TFrameLoader> self(this);
  auto deliver = [self, generation](int index, const QImage& thumb, QSize size, int delay) {
    QMetaObject::invokeMethod(
        self.data(),
        [self, generation, index, thumb, size, delay] {
          if (self) self->Deliver(generation, index, thumb, size, delay);
        },
        Qt::QueuedConnection);
  };
  if (ComposedInOrder(path)) {
    // Animation frames build on the ones before: one worker composes them in order.
    pool_.start([path, cell, count, current, generation, deliver] {
      if (current->loadRelaxed() != generation) return;
      imaging::DecodeOptions options;
      const QList<imaging::DecodeResult> frames = imaging::DecodeAllFrames(path, options, count);
      for (int i = 0; i < count; ++i) {
        if (current->loadRelaxed() != generation) return;
        if (i < frames.size()) {
          const imaging::DecodeResult& f = frames.at(i);
          deliver(i, ToCell(f.image, cell), f.image.size(), 0);
        } else {
          deliver(i, QImage(), QSize(), 0);  // a damaged frame: a blank cell
        }
      }
    });
    return count;
  }
  for (int i = 0; i < count; ++i) {
    pool_.start([path, cell, i, current, generation, deliver] {
      if (current->loadRelaxed() != generation) return;
      imaging::DecodeOptions options;
      options.frameIndex = i;
      options.requestedSize = cell;
      options.jpegScale = imaging::JpegScale::Auto;
      options.reduceToRequestedSize = true;
      options.vectorDpi = 48;  // PDF pages only as large as a cell needs
      const imaging::DecodeResult r = imaging::DecodeImage(path, options);
      QSize size(r.params.width, r.params.height);
      if (size.isEmpty()) size = r.image.size();
      deliver(i, ToCell(r.image, cell), r.ok() ? size : QSize(), 0);
    });
  }
  return count;
}

}  // namespace korvana::viewer
