#pragma once
// Headless imaging layer: the format registry, parameters-only reads, decoding and saving.
//
// Threads: every function here may be called from any thread at the same time (the thumbnail pool
// decodes on worker threads); nothing keeps state between calls except the process-wide decode limit
// and the one-time library set-up done on first use. No Qt Widgets; QImage only.
//
// Pixels: a decoded picture is always 32 bits a pixel, QImage::Format_RGB32 when it is opaque and
// QImage::Format_ARGB32_Premultiplied when it carries transparency. Samples of more than 8 bits are
// reduced to 8 bits. Width and height in ImageParams are those stored in the file (before any EXIF
// orientation and before any JPEG reduction).
//
// Bad input (truncated, corrupt, zero-byte or hostile files) never crashes and never allocates without
// bound: a picture whose decoded size exceeds the pixel limit is refused with an error text. JPEG XR
// and HEIF/AVIF files are decoded (and their parameters read) in a helper process, "korvana-decode",
// which must sit beside the running program (DecodeHelper.h); without it those formats give an error.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <atomic>

#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/ImageProcess.h"

namespace korvana::imaging {

// ---------------------------------------------------------------------------------------------
// Format registry
// ---------------------------------------------------------------------------------------------

enum class ImageFormat {
  Unknown,
  Jpeg,
  Png,
  Jpeg2000,       // JP2 container
  J2kCodestream,  // raw JPEG 2000 code stream (J2K, JPC, J2C)
  Tiff,
  Gif,
  WebP,
  CameraRaw,
  Pdf,
  Svg,
  Heif,  // HEIC, HEIF and their sequence variants
  Avif,
  JpegXR,
  Bmp,
  Ico,
  Cur,
  Tga,
  Pnm,
  Wbmp,
  Pcx,
  Dcx,
  Psd,
  Dds,
  Dicom,
  Wmf,
  Emf,
  Fax,       // raw Group 3 fax (G3N, G3F); ".fax" files are TIFF-based and read as TIFF
  AliasPix,  // Alias/Wavefront PIX
  PostScript,
};

// The library that reads or writes a format. None: nothing on this system handles that direction.
enum class Codec { None, LibJpeg, LibPng, OpenJpeg, LibTiff, GifLib, LibWebP, LibRaw, Poppler, QtSvg,
                   LibHeif, LibJxr, Qt, Magick, QtPdf,
                   Builtin };  // Builtin: our own small encoder (SVG wrapper, PostScript)

struct FormatInfo {
  ImageFormat format = ImageFormat::Unknown;
  const char* name = "";  // short name shown to users and in ImageParams::formatName ("JPEG")
  Codec reader = Codec::None;
  Codec writer = Codec::None;
  bool multiFrame = false;  // the format may hold several pages or frames
};

struct ExtensionEntry {
  const char* extension;  // upper case, without dot ("JPG")
  ImageFormat format;
};

// Every extension of the suite's known-format masks with its format, in registry order.
const QList<ExtensionEntry>& ExtensionTable();

// Registry row of a format (never null; Unknown has no reader or writer).
const FormatInfo& InfoOf(ImageFormat format);

// Format of an extension, with or without the leading dot, in any letter case; Unknown when absent.
ImageFormat FormatForExtension(QStringView extension);

// Format of a path by the extension of its file name (the part from the last "." on).
ImageFormat FormatForPath(const QString& path);

// The known-format test every program uses: the path's extension belongs to a format that this layer
// can read. Looks at the name only. Video extensions are never known. Extensions that stay in the
// filter tables but that nothing here reads (EMF) are not known either.
bool IsKnownImageFormat(const QString& path);

// True when the path's extension, lower-cased, is ".jpg", ".jpeg", ".jpe" or ".jif".
bool IsJpegPath(const QString& path);

// Format told by the first bytes of the content (magic numbers); Unknown when none matches.
ImageFormat DetectFormat(const QByteArray& head);

// True when this layer can write the format (SaveImage accepts its extensions).
bool CanWrite(ImageFormat format);

// ---------------------------------------------------------------------------------------------
// Decode limit
// ---------------------------------------------------------------------------------------------

// Default for the largest picture (width x height of the decoded result) that any decoder accepts.
inline constexpr qint64 kDefaultMaxDecodedPixels = qint64(256) * 1024 * 1024;

// Process-wide limit used when DecodeOptions::maxPixels is 0. Programs set it from their settings.
qint64 MaxDecodedPixels();
void SetMaxDecodedPixels(qint64 pixels);  // values <= 0 restore the default

// ---------------------------------------------------------------------------------------------
// Colour management
// ---------------------------------------------------------------------------------------------

// Process-wide colour-management switch, off by default; any thread may set or read it. When on, a
// picture decoded afterwards that carries an embedded ICC profile (JPEG APP2 "ICC_PROFILE" chunks,
// PNG iCCP, WebP ICCP, TIFF tag 34675, HEIF/AVIF colour profiles, the JPEG XR colour context) is
// converted from that profile to sRGB: RGB and gray profiles, and CMYK profiles of 8-bit CMYK JPEG
// (Adobe's inverted ones too) and TIFF pictures. A JPEG's EXIF thumbnail goes through the profile of
// its file. A profile that cannot be read, or that does not fit the picture, is ignored and the
// picture is given as stored. Pictures decoded before a change keep their pixels.
extern std::atomic<bool> EnableCMS;
inline bool CmsEnabled() { return EnableCMS.load(std::memory_order_relaxed); }

// The picture converted from the colour space of the ICC profile to sRGB; the picture itself when
// the profile is empty, unreadable, CMYK (whose conversion needs the stored ink values, done by the
// readers) or already sRGB. An empty profile takes the picture's own colour space instead. The
// result keeps the picture's pixel format; a picture moved in is converted over its own pixels.
QImage ConvertProfileToSrgb(QImage image, const QByteArray& iccProfile);

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

struct ImageParams {
  ImageFormat format = ImageFormat::Unknown;
  QString formatName;           // InfoOf(format).name
  int width = 0;                // of the frame read, as stored
  int height = 0;
  int bitsPerSample = 0;        // per channel, as stored (1, 8, 16 ...)
  int samplesPerPixel = 0;      // channels as stored (1 gray, 3 colour, 4 with alpha or CMYK)
  double dpiX = 0;              // 0 when the file holds no resolution
  double dpiY = 0;
  int frameCount = 0;           // pages or frames; 1 for single pictures
  int frameIndex = 0;           // the frame these values describe
  int frameDelayMs = 0;         // GIF frames read by DecodeAllFrames: the frame's display time; 0 when none
  bool hasAlpha = false;
  bool hasExif = false;         // the file carries an EXIF block
  int exifOrientation = 0;      // EXIF orientation 1..8; 0 when absent
  QSize exifPixelSize;          // the photo's PixelXDimension and PixelYDimension (Exif directory), empty when absent
  bool hasExifThumbnail = false;
  QSize exifThumbnailSize;      // size of the EXIF thumbnail (its JPEG header), empty when none
  qint64 fileSize = 0;          // bytes
  bool progressive = false;     // JPEG: progressive scan; PNG: interlaced (Adam7)
};

struct ParamsResult {
  ImageParams params;
  QString error;  // empty on success
  bool ok() const { return error.isEmpty(); }
};

// Reads the parameters of one frame without decoding its pixels. With detectFromContent the content
// decides when the extension names no readable format or its reader fails.
ParamsResult ReadParams(const QString& path, int frameIndex = 0, bool detectFromContent = true);

// The same for bytes in memory; nameHint supplies the extension (may be empty).
ParamsResult ReadParamsFromData(const QByteArray& data, const QString& nameHint, int frameIndex = 0,
                                bool detectFromContent = true);

// Number of frames (1 for single pictures, 0 when the file cannot be read). Cheap: no pixels.
int FrameCount(const QString& path);

// ---------------------------------------------------------------------------------------------
// Decoding
// ---------------------------------------------------------------------------------------------

// JPEG decoding scale; the order is the order of the options' choice lists.
enum class JpegScale { Auto = 0, Full = 1, Half = 2, Quarter = 3, Eighth = 4 };

// The denominator of a fixed choice (Full 1, Half 2, Quarter 4, Eighth 8); Auto gives 0.
int DenominatorOf(JpegScale scale);

// The "Auto" rule, written once: the largest reduction (8, 4, 2 or 1) whose result still covers the
// requested size in both directions, sizes rounded up as the JPEG decoder rounds them. An empty
// requested size (0 in either direction) gives 1.
int AutoJpegDenominator(QSize imageSize, QSize requestedSize);

// Size of a picture decoded at 1/denominator (rounded up, as libjpeg does).
QSize ScaledJpegSize(QSize imageSize, int denominator);

// The smallest size of the picture's aspect ratio that covers the requested size in both
// directions, never larger than the picture; the picture's size for an empty request.
QSize CoveringSize(QSize imageSize, QSize requestedSize);

// The largest whole box (k x k pixels averaged into one) whose result, rounded up, still covers the
// requested size; 1 for an empty request.
int CoveringBoxFactor(QSize imageSize, QSize requestedSize);

struct DecodeOptions {
  int frameIndex = 0;                // page or frame to decode
  JpegScale jpegScale = JpegScale::Full;
  QSize requestedSize;               // what Auto covers: the view's size or the screen's size
  bool applyExifOrientation = false; // turn the result by the EXIF orientation (ApplyExifOrientation)
  bool rawHalfSize = true;           // camera RAW at half size (denominator 2)
  bool detectFromContent = true;     // try the content's format when the extension's reader fails
  qint64 maxPixels = 0;              // 0: MaxDecodedPixels()
  double vectorDpi = 96;             // PDF pages are rendered at this resolution
  // Thumbnails: when the file has an EXIF thumbnail at least as large as requestedSize in both
  // directions, decode that instead of the picture (scaleDenominator then reports 0).
  bool preferExifThumbnail = false;
  // Thumbnails: the formats whose decoder can reduce while it decodes deliver the smallest picture
  // that still covers requestedSize (in the shown orientation) in both directions: WebP through
  // libwebp's scaling, non-interlaced PNG averaged over boxes of rows and columns as the rows arrive,
  // JPEG 2000 by resolution levels.
  // JPEG follows jpegScale, camera RAW rawHalfSize; the other formats decode whole.
  bool reduceToRequestedSize = false;
};

struct DecodeResult {
  QImage image;              // null on failure
  ImageParams params;        // of the file and frame (stored size, not the decoded size)
  int scaleDenominator = 1;  // JPEG reduction used (1, 2, 4, 8); 2 for half-size RAW; 0 EXIF thumbnail;
                             // the whole part of the reduction for reduceToRequestedSize
  bool orientationApplied = false;  // the EXIF orientation turned the image
  QString error;             // why the image is null; may also hold a warning for a partial picture
  // The ICC profile embedded in the file (empty when none), and whether the pixels were converted
  // from it to sRGB. Unconverted pixels are still in that profile's colours.
  QByteArray iccProfile;
  bool profileConverted = false;
  bool ok() const { return !image.isNull(); }
};

DecodeResult DecodeImage(const QString& path, const DecodeOptions& options = {});
DecodeResult DecodeImageData(const QByteArray& data, const QString& nameHint,
                             const DecodeOptions& options = {});

// Decodes the frames of a multi-page or animated file in order (GIF and WebP frames composed as they
// are shown), at most maxFrames of them; stops at the first frame that fails.
QList<DecodeResult> DecodeAllFrames(const QString& path, const DecodeOptions& options = {},
                                    int maxFrames = 1024);

// The layers of a layered Photoshop file (".psd", ".psb"), bottom first, each on a transparent
// picture of the canvas's size (ARGB32_Premultiplied), read in the decoding helper. At most
// kMaxPsdLayers of them. Empty for a file without layers; empty with the reason in error when the
// file cannot be read.
inline constexpr int kMaxPsdLayers = 100;
QList<QImage> DecodePsdLayers(const QString& path, QString* error = nullptr);

// A layer of a layered Photoshop file with the values of its layer record. The picture is the
// layer's own, without its opacity (the reader applies the opacity to the alpha; it is taken out
// again here, to the nearest level; a layer of opacity 0 stays fully transparent).
struct PsdLayer {
  QImage image;  // as DecodePsdLayers gives it
  int opacity = 255;
  bool visible = true;
  QByteArray blendKey = "norm";  // the record's four-letter blend mode ("norm", "mul ", "scrn", ...)
};
QList<PsdLayer> DecodePsdLayerRecords(const QString& path, QString* error = nullptr);

// The EXIF thumbnail of a file (JPEG files and TIFF-based files with an EXIF block), decoded; null
// when the file has none or it is unreadable.
QImage ExifThumbnail(const QString& path);

// ---------------------------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------------------------

// The fax methods store a picture of one bit per pixel: other pictures are reduced to black and
// white (luminance below half is black) on the way.
enum class TiffCompression { Uncompressed, CcittRle, Group3OneD, Group3TwoD, Group4, Lzw, PackBits, Deflate };
enum class PdfCompression { Uncompressed, RunLength, Group4, Group3TwoD, Jpeg, Lzw, Deflate };

struct SaveOptions {
  int jpegQuality = 90;         // 1..100; also the PDF's JPEG pages
  bool jpegProgressive = false;
  int pngCompression = 6;       // zlib level 0..9
  TiffCompression tiffCompression = TiffCompression::Deflate;
  bool bmpRle = false;          // RLE8 for a picture of at most 256 colours; others stay uncompressed
  bool pcxRle = true;
  PdfCompression pdfCompression = PdfCompression::Deflate;
  bool encapsulated = false;    // PostScript: the first page only, as EPS (also for a path ending ".eps")
  bool webpLossless = false;
  int webpQuality = 90;
  int gifFrameDelayMs = 100;    // multi-frame GIF: the frame time of pages without one below
  QList<int> gifFrameDelays;    // multi-frame GIF: each page's frame time in hundredths of a second
  double dpi = 0;               // resolution written where the format keeps one; 0: none
  // The ICC profile the pixels are in, embedded in JPEG, PNG, TIFF and JPEG XR files when it is a readable RGB
  // profile; otherwise (and when empty) the file is written untagged, which readers take as sRGB.
  QByteArray iccProfile;
};

// Saves a picture in the format of the path's extension. The file is written to a temporary file in
// the same folder and renamed over the target, so an existing file is either replaced whole or left
// as it was. False (and the reason in error) when the format has no writer or writing fails.
bool SaveImage(const QImage& image, const QString& path, const SaveOptions& options = {},
               QString* error = nullptr);

// Saves several pages into one file (TIFF, GIF, DCX, PDF, PostScript; other formats take the first
// page only).
bool SaveImages(const QList<QImage>& pages, const QString& path, const SaveOptions& options = {},
                QString* error = nullptr);

// Encodes into memory instead of a file; the format is given directly.
bool EncodeImage(const QList<QImage>& pages, ImageFormat format, QByteArray* out,
                 const SaveOptions& options = {}, QString* error = nullptr);

}  // namespace korvana::imaging
