#include "editor/engine/previews/ProcessingRunner.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace korvana::editor::previews {

namespace {

TProcessingOutcome Run(const QImage& image, const std::function<QImage(const QImage&)>& op) {
  try {
    TProcessingOutcome out;
    out.image = op(image);
    if (out.image.isNull() && !image.isNull()) return {TProcessingOutcome::TState::Failed, {}, "The operation gave no picture."};
    return out;
  } catch (const std::exception& e) {
    return {TProcessingOutcome::TState::Failed, {}, QString::fromLocal8Bit(e.what()).trimmed()};
  } catch (...) {
    return {TProcessingOutcome::TState::Failed, {}, "The operation failed."};
  }
}

}  // namespace

TProcessingOutcome RunProcessing(QWidget* parent, const QString& caption, const QImage& image,
                                 const std::function<QImage(const QImage&)>& op, qint64 inlinePixels) {
  if (qint64(image.width()) * image.height() <= inlinePixels) return Run(image, op);
  QFutureWatcher<TProcessingOutcome> watcher;
  QProgressDialog progress(caption + "...", "Cancel", 0, 0, parent);
  progress.setWindowTitle(caption);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  QEventLoop loop;
  QObject::connect(&watcher, &QFutureWatcher<TProcessingOutcome>::finished, &loop, &QEventLoop::quit);
  QObject::connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
  // The worker owns copies of the picture and the operation, so it may outlive this call.
  watcher.setFuture(QtConcurrent::run([image, op] { return Run(image, op); }));
  if (!watcher.isFinished()) loop.exec();
  if (!watcher.isFinished()) return {TProcessingOutcome::TState::Cancelled, {}, {}};
  return watcher.result();
}

}  // namespace korvana::editor::previews
