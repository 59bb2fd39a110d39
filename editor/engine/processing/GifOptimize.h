#pragma once
// The GIF frame optimiser: rewrites an animation so that every frame after the first holds only the
// rectangle that changed since the frame before, unchanged pixels in it transparent, each frame kept
// on the screen for the next ("do not dispose"). The frames a player shows, their delays and the loop
// count stay the same. Files the optimiser cannot improve safely (local colour tables, frames that
// uncover the background) and results that would not be smaller are written as an exact copy.
// Headless, any thread; giflib.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

namespace korvana::editor::processing {

struct TGifAnimation {
  QList<QImage> frames;  // composed as shown, ARGB32, the logical screen's size
  QList<int> delays;     // hundredths of a second
};

// Decodes every frame of GIF bytes; nullopt with `error` on a file giflib cannot read.
std::optional<TGifAnimation> ReadGifAnimation(const QByteArray& data, QString* error = nullptr);

// The optimised bytes of GIF bytes; nullopt with `error` when the data is not a readable GIF.
std::optional<QByteArray> OptimizeGif(const QByteArray& data, QString* error = nullptr);

// Reads `source`, writes the optimised file to `target` (through a temporary file and a rename).
bool OptimizeGifFile(const QString& source, const QString& target, QString* error = nullptr);

}  // namespace korvana::editor::processing
