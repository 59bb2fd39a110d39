#pragma once
// Runs one processing operation for a window. Pictures up to `inlinePixels` are processed at once on
// the calling (window) thread; larger ones on a worker thread while a modal progress notice with a
// Cancel button shows. Cancel returns at once with nothing: the worker's result is dropped when it
// ends (a libvips operation cannot be stopped midway), so the picture stays as it was. A failure of
// the operation (an exception) comes back as a message, never as a picture.
#include <QImage>
#include <QString>
#include <functional>

class QWidget;

namespace korvana::editor::previews {

inline constexpr qint64 kInlinePixels = 4'000'000;

struct TProcessingOutcome {
  enum class TState { Done, Cancelled, Failed } state = TState::Done;
  QImage image;   // Done only
  QString error;  // Failed only
};

TProcessingOutcome RunProcessing(QWidget* parent, const QString& caption, const QImage& image,
                                 const std::function<QImage(const QImage&)>& op, qint64 inlinePixels = kInlinePixels);

}  // namespace korvana::editor::previews
