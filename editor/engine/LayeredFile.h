#pragma once
// The Editor's layered document file (extension ".ien"): every layer with its properties, so that a
// document saved with layers opens with the same layers and the same composed picture.
//
// Format, version 1 (big-endian throughout):
//   8 bytes  "KVLAYERS"
//   uint32   format version (1)
//   then a QDataStream (Qt 6.4 encoding) holding: int32 layer count (1..10000; layer 0 is the
//   background), and for each layer in order: int32 kind, QString name, QRectF rect, double rotation,
//   double opacity, QColor border colour, int32 border width, QColor fill colour, QColor second fill
//   colour, int32 gradient, int32 operation, int32 edge feather, bool soft shadow, bool anti-alias,
//   bool aspect lock, bool cropped, bool locked, bool visible, bool selected, int32 shape,
//   QByteArray picture (PNG, empty when none), QList<QPointF> points, bool closed, QString text,
//   QString font (QFont::toString).
// A reader refuses other magic, newer versions, counts or enumerations out of range, pictures over
// the decode limit and truncated data, leaving the caller's layers as they were. Headless (Qt Gui).
#include <QByteArray>
#include <QList>
#include <QString>

#include "editor/engine/Layer.h"

namespace korvana::editor {

inline constexpr quint32 kLayeredFileVersion = 1;

QByteArray EncodeLayers(const QList<TLayer>& layers);
bool DecodeLayers(const QByteArray& bytes, QList<TLayer>* layers, QString* error = nullptr);

// Written through a temporary file and a rename.
bool SaveLayeredFile(const QString& path, const QList<TLayer>& layers, QString* error = nullptr);
bool LoadLayeredFile(const QString& path, QList<TLayer>* layers, QString* error = nullptr);

}  // namespace korvana::editor
