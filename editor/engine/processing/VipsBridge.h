#pragma once
// The bridge between QImage and libvips: 32-bit pictures are handed to libvips as 4-band 8-bit images
// over the QImage's own memory (no copy; bands in memory order B, G, R, A), and results come back as
// QImages that own the buffer libvips wrote. Any thread; libvips is initialised once, with its operation
// cache off, since cached operations would keep pointers into pictures their callers have since freed.
#include <QImage>
#include <vips/vips8>

namespace korvana::editor::processing {

// The 32-bit format an operation works in for `in`: RGB32 and ARGB32 stay, the premultiplied format
// stays, every other format becomes ARGB32.
QImage To32(const QImage& in);

// `in` as a filtering operation wants it: opaque pictures as they are, pictures with alpha premultiplied
// (so that transparent pixels do not bleed their colour into their neighbours).
QImage ToFilterable(const QImage& in);

// Converts a filtering result back to the 32-bit format the caller gave (`like`).
QImage FromFilterable(QImage img, const QImage& like);

// A 4-band VImage over `img`'s pixels; `img` must be 32-bit and outlive every use of the VImage.
vips::VImage Wrap(const QImage& img);

// A 1-band VImage over a Grayscale8 picture's pixels (copied when rows are padded).
vips::VImage WrapGray(const QImage& img);

// Evaluates `v` (4 bands, 8-bit) into a new QImage of `format` (a 32-bit format).
QImage Unwrap(const vips::VImage& v, QImage::Format format);

// Evaluates `v` (1 band, 8-bit) into a new Grayscale8 QImage.
QImage UnwrapGray(const vips::VImage& v);

}  // namespace korvana::editor::processing
