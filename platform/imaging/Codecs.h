#pragma once
// Internal contract between the dispatcher (Decode.cpp) and the per-library readers and writers.
// Readers get the whole file in memory and fill ReadOutput; they never throw and never allocate a
// picture before checking its size against request.maxPixels.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>

#include "platform/imaging/Imaging.h"

namespace korvana::imaging::detail {

struct Input {
  const uchar* data = nullptr;
  size_t size = 0;
  QString nameHint;  // file name or path (for the extension), may be empty
};

struct ReadRequest {
  DecodeOptions options;
  qint64 maxPixels = kDefaultMaxDecodedPixels;
  bool paramsOnly = false;
  ImageFormat format = ImageFormat::Unknown;  // the format being tried
  // Photoshop layers (the decoding helper's "layer" mode): options.frameIndex n >= 1 asks for layer n
  // (bottom first) placed on a transparent picture of the canvas's size; 0 for the count only, in
  // params.frameCount.
  bool psdLayer = false;
};

// A Photoshop layer record's values (the helper's "layer" mode).
struct PsdLayerInfo {
  int opacity = 255;    // 0..255
  bool hidden = false;
  QByteArray blendKey;  // four letters ("norm", "scrn", ...); empty when not known
};

struct ReadOutput {
  ImageParams params;
  PsdLayerInfo psdLayer;  // psdLayer requests
  QImage image;
  int denominator = 1;
  QString error;    // set on failure
  QString warning;  // partial picture (truncated data)
  QByteArray iccProfile;  // the embedded ICC profile as stored; empty when none
  bool profileApplied = false;  // the reader already converted the pixels from iccProfile to sRGB
};

using ReaderFn = bool (*)(const Input&, const ReadRequest&, ReadOutput&);

bool ReadJpeg(const Input&, const ReadRequest&, ReadOutput&);
bool ReadPng(const Input&, const ReadRequest&, ReadOutput&);
bool ReadJpeg2000(const Input&, const ReadRequest&, ReadOutput&);
bool ReadTiff(const Input&, const ReadRequest&, ReadOutput&);
bool ReadGif(const Input&, const ReadRequest&, ReadOutput&);
bool ReadWebp(const Input&, const ReadRequest&, ReadOutput&);
bool ReadRaw(const Input&, const ReadRequest&, ReadOutput&);
bool ReadPdf(const Input&, const ReadRequest&, ReadOutput&);
bool ReadSvg(const Input&, const ReadRequest&, ReadOutput&);
bool ReadHeif(const Input&, const ReadRequest&, ReadOutput&);
bool ReadJxr(const Input&, const ReadRequest&, ReadOutput&);
bool ReadQt(const Input&, const ReadRequest&, ReadOutput&);

// Checks of the container done before a library sees the file. jxrlib asserts (aborting the
// process) on some values of its directory: entries must lie inside the file, have known types and a
// valid orientation. A HEIF file must be a chain of boxes inside the file, starting with "ftyp" and
// holding a "meta" box.
bool JxrContainerLooksSane(const uchar* data, size_t size);
bool HeifContainerLooksSane(const uchar* data, size_t size);

// GIF and WebP animations: all frames composed, in order, at most maxFrames.
bool ReadGifFrames(const Input&, const ReadRequest&, int maxFrames, QList<ReadOutput>& frames);
bool ReadWebpFrames(const Input&, const ReadRequest&, int maxFrames, QList<ReadOutput>& frames);

ReaderFn ReaderFor(Codec codec);

// Writers encode pages into bytes.
bool WriteJpeg(const QImage&, const SaveOptions&, QByteArray* out, QString* error);
bool WritePng(const QImage&, const SaveOptions&, QByteArray* out, QString* error);
bool WriteJpeg2000(const QImage&, bool codestream, QByteArray* out, QString* error);
bool WriteTiff(const QList<QImage>&, const SaveOptions&, QByteArray* out, QString* error);
bool WriteGif(const QList<QImage>&, const SaveOptions&, QByteArray* out, QString* error);
bool WriteWebp(const QImage&, const SaveOptions&, QByteArray* out, QString* error);
bool WriteHeif(const QImage&, bool avif, const SaveOptions&, QByteArray* out, QString* error);
bool WriteJxr(const QImage&, const SaveOptions&, QByteArray* out, QString* error);
bool WriteQt(const QImage&, const char* qtFormat, QByteArray* out, QString* error);
enum class MagickCompression { Default, None, Rle };
bool WriteMagick(const QList<QImage>&, const char* magickFormat, QByteArray* out, QString* error,
                 MagickCompression compression = MagickCompression::Default);
bool WriteBmp(const QImage&, const SaveOptions&, QByteArray* out, QString* error);
bool WritePdf(const QList<QImage>&, const SaveOptions&, QByteArray* out, QString* error);
bool WritePostScript(const QList<QImage>&, bool eps, double dpi, QByteArray* out, QString* error);
bool WriteSvg(const QImage&, QByteArray* out, QString* error);

// The stored bytes of a page written as a single-strip TIFF with the method (fax methods: one bit
// per pixel, 1 black), which are also the data of PDF's CCITTFax and LZW filters.
bool EncodeTiffStrip(const QImage& page, TiffCompression method, QByteArray* strip);

// --- helpers shared by the codecs ---

// Rows of (width + 7) / 8 bytes, most significant bit first, 1 where the pixel is black: luminance
// below half after composing over white.
QByteArray PackBlackAndWhite(const QImage& image, int* rowBytes);

// Embedded ICC profiles (ColorProfiles.cpp, Little CMS). Any thread may call these.
enum class ProfileSpace { Unknown, Rgb, Gray, Cmyk };  // Unknown: unreadable or another space
ProfileSpace SpaceOfProfile(const QByteArray& icc);
struct ProfileTransform;
// The transform from the CMYK profile to sRGB, made once per profile and kept; null when the profile
// is not a readable CMYK one. inverted: the samples are stored as 255 - ink (Adobe's CMYK JPEGs).
std::shared_ptr<const ProfileTransform> CmykToSrgbTransform(const QByteArray& icc, bool inverted);
// Converts pixels CMYK samples (4 bytes each) to QImage::Format_RGB32 bytes (B, G, R, 0xFF).
void ApplyCmykTransform(const ProfileTransform& transform, const uchar* cmyk, uchar* bgrx, int pixels);
// The profile when it may be embedded with RGB pixels: a readable RGB profile whose header gives
// its true length (libpng checks that); empty otherwise.
QByteArray EmbeddableRgbProfile(const QByteArray& icc);
// Converts the first rows of a Format_RGB32 picture that hold CMYK samples to sRGB in place, on
// several threads for a large picture.
void ApplyCmykTransformInPlace(const ProfileTransform& transform, QImage& image, int rows);
// The picture converted from an RGB or gray profile to sRGB by Little CMS, keeping its pixel
// format; the picture itself when the profile is of another space or cannot be read.
QImage ConvertWithLittleCms(QImage image, const QByteArray& icc);

// Error text when width x height is not a positive size within maxPixels; empty when it is fine.
QString CheckSize(qint64 width, qint64 height, qint64 maxPixels);

// A QImage of the size, or a null image (allocation failure).
QImage NewImage(int width, int height, bool alpha);

// The picture as 8-bit RGB32 or ARGB32_Premultiplied (the layer's output formats).
QImage Normalise(const QImage& image);

// The picture as non-premultiplied RGBA bytes (Format_RGBA8888), for encoders.
QImage ToRgba(const QImage& image);

// EXIF block (TIFF structure, starting with "II" or "MM") summarised: orientation, resolution and
// the thumbnail. All offsets are checked; a damaged block gives what could be read.
struct ExifSummary {
  bool valid = false;
  int orientation = 0;
  double xResolution = 0, yResolution = 0;
  int resolutionUnit = 0;  // 2 inch, 3 cm
  int pixelWidth = 0, pixelHeight = 0;  // PixelXDimension, PixelYDimension of the Exif directory
  size_t thumbnailOffset = 0;  // inside the block
  size_t thumbnailLength = 0;
};
ExifSummary ParseExif(const uchar* tiff, size_t size);

// Fills hasExif, exifOrientation, exifPixelSize, hasExifThumbnail and exifThumbnailSize from an EXIF
// block.
void ApplyExifSummary(const uchar* tiff, size_t size, ImageParams& params);

// Size of a JPEG from its SOF marker without decoding; empty when none.
QSize JpegHeaderSize(const uchar* data, size_t size);

// The ICC profile of a JPEG from its APP2 "ICC_PROFILE" segments; empty when none or incomplete.
QByteArray JpegIccProfile(const uchar* data, size_t size);

// Locates the EXIF block of a JPEG (the TIFF structure inside APP1 "Exif\0\0"); false when none.
bool FindJpegExif(const uchar* data, size_t size, const uchar** tiff, size_t* tiffSize);

// Sets or removes tags of a JPEG's EXIF block (creating the block and the directories it needs) by
// appending the changed directories, so no existing byte of the block moves and maker notes stay
// valid. False when the markers or the block are damaged or the block would outgrow its segment.
// A thumbnail (JPEG bytes) replaces the EXIF thumbnail and its directory.
bool PatchJpegExif(const QByteArray& jpeg, const std::vector<ExifTagEdit>& edits, QByteArray* out, QString* error,
                   const QByteArray* thumbnail = nullptr);

// Writes the rating (tag 18246; -1 removes it) and/or the UserComment (empty removes it) into a
// JPEG's EXIF block by appending new directories, so no existing byte of the block moves. False
// when the markers or the block are damaged or the block would outgrow its segment.
bool PatchJpegRatingComment(const QByteArray& jpeg, bool setRating, int rating, bool setComment,
                            const QString& comment, QByteArray* out, QString* error);

// MagickCore set-up for the writers (once, thread-safe): one thread a call, no time limit.
void EnsureMagick();

}  // namespace korvana::imaging::detail
