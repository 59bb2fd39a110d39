#pragma once
// Block and stretching copies between 32-bit pictures, standing in for the drawing platform's
// bit-block and stretch calls with the colour-on-colour mode (nearest pixel, no smoothing).
//
// Contract shared by both: coordinates are picture coordinates (x from the left, y from the top);
// every part of the destination outside dst is cut off, so no call reads or writes outside either
// picture whatever the arguments. A block copy copies only the part of the block inside src; a
// stretching copy whose source rectangle reaches beyond src repeats src's nearest edge pixel there
// (a roll's face, whose source may start one column before the picture, thus never shows a pixel
// of the starting image). dst and src may be the same image: the result is that of copying the
// whole source block first.
#include <QImage>

namespace korvana::transitions {

// Copies a w x h block of src at (sx, sy) to dst at (dx, dy).
void CopyRect(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy);

// Stretches src (sx, sy, sw, sh) into dst (dx, dy, dw, dh). A negative dw mirrors left to right and
// covers the columns dx + dw + 1 .. dx (dst column dx takes the first source column); a negative dh
// mirrors likewise top to bottom. Destination pixel i of a run samples source sx + floor((2i + 1) *
// sw / (2 |dw|)). A source width or height of 0 or less draws nothing.
void StretchRect(QImage& dst, int dx, int dy, int dw, int dh, const QImage& src, int sx, int sy, int sw,
                 int sh);

// Makes sure img is 32 bits a pixel (RGB32) and w x h; keeps the pixels when it already is.
void EnsureFrameImage(QImage& img, int w, int h);

}  // namespace korvana::transitions
