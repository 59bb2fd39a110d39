#pragma once
// The information overlay's text: a mask with placeholders ("<File Name> - <Size>") expanded with the
// shown file's data, its parameters and the few metadata fields the overlay offers (EXIF, IPTC,
// GPS), read through platform/imaging (parameters without decoding, metadata through its exiv2
// access). Placeholders match with letter case; unknown ones stay as typed. Headless; any thread.
#include <QList>
#include <QString>

#include "platform/imaging/Imaging.h"

namespace korvana::carovex {

// What the overlay reads for one file.
struct OverlayFileData {
  bool read = false;  // parameters and metadata were read
  imaging::ImageParams params;
  imaging::ImageMetadata metadata;
};

// Reads the parameters and metadata of path (no picture is decoded); read is false when the file
// cannot be read, so the caller keeps the values of an earlier picture.
OverlayFileData ReadOverlayFileData(const QString& path);

// The mask expanded for shownImage with positionInfo ("3 / 10") and data.
QString ExpandOverlayMask(const QString& mask, const QString& shownImage, const QString& positionInfo,
                          const OverlayFileData& data);

// The placeholder menu of the "Insert" button, in menu order: the group ("File", "Image", "EXIF",
// "IPTC"), the item's object name, its caption and the placeholder it inserts (73 in all).
struct OverlayPlaceholder {
  const char* group;
  const char* item;
  const char* caption;
  const char* placeholder;
};
const QList<OverlayPlaceholder>& OverlayPlaceholders();

}  // namespace korvana::carovex
