#pragma once
// The multi-page strip's frames, decoded at cell size on worker threads: pages of TIFF and PDF
// files and images of ICO files each by itself, the frames of GIF and WebP animations composed in
// order by one worker. Results arrive on the loader's thread (the GUI thread) through frameReady;
// nothing waits for a decode there. A new Start or Cancel drops what is still running.
#include <QAtomicInteger>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <memory>

namespace korvana::viewer {

// The strip's texts of frame index: "Image " + index, "w x h", and the file's name.
QString FrameTopText(int index);
QString FrameInfoText(QSize frameSize);

class TFrameLoader : public QObject {
  Q_OBJECT
 public:
  explicit TFrameLoader(QObject* parent = nullptr);
  ~TFrameLoader() override;  // cancels and waits for the workers

  // Counts the frames of path (at most maxFrames) and starts decoding each to fit cell. Returns the
  // count (0 for an unreadable file); the cells get their pictures as frameReady arrives.
  int Start(const QString& path, QSize cell, int maxFrames = 100000);
  void Cancel();
  // Waits until every worker of the current start has finished (tests, benchmarks).
  void Wait();
  quint64 Generation() const { return generation_.loadRelaxed(); }

 signals:
  // A frame of the current start: its thumbnail (null when it could not be decoded: a blank
  // cell), its own size, and its delay when played (ms, 0 for none).
  void frameReady(int index, const QImage& thumbnail, QSize frameSize, int delayMs);

 private:
  void Deliver(quint64 generation, int index, const QImage& thumbnail, QSize frameSize, int delayMs);
  std::shared_ptr<QAtomicInteger<quint64>> current_;
  QAtomicInteger<quint64> generation_{0};
  QThreadPool pool_;
};

}  // namespace korvana::viewer
