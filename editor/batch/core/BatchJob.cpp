#include "editor/batch/core/BatchJob.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "editor/engine/DocumentWriters.h"
#include "editor/engine/processing/Colour.h"
#include "editor/engine/processing/Geometry.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/ImageProcess.h"
#include "platform/text/AtomicFile.h"
#include "shared/lists/VflFile.h"

namespace korvana::editor::batch {

namespace p = processing;

const QStringList& ActionKindNames() {
  static const QStringList names{"Rotate CW", "Rotate CCW", "Resize Image", "Brightness/Contrast",
                                 "Gamma Correction", "Blur/Sharpen", "HSL", "Grayscale", "Negative", "Sepia",
                                 "Change Image Colors", "Auto Luminosity", "Auto Sharpness", "Auto Equalize",
                                 "Auto White Balance", "Auto White Balance (Gray World)", "Lossless Transform",
                                 "Metadata"};
  return names;
}

int ActionKindIndex(const QString& name) { return int(ActionKindNames().indexOf(name)); }

const QStringList& GoWithNames() {
  static const QStringList names{"Actions", "Actions+Converting", "Converting"};
  return names;
}

const QStringList& SourceNames() {
  static const QStringList names{"Opened Files", "Folder", "Favorites"};
  return names;
}

const QStringList& OutputColorNames() {
  static const QStringList names{"Black and White", "16 Shades of Gray", "256 Shades of Gray", "16 Colors",
                                 "256 Colors", "True Color", "32 Bit"};
  return names;
}

const QStringList& TransformationNames() {
  static const QStringList names{"No transformation.",
                                 "Mirror image horizontally (left-right).",
                                 "Mirror image vertically (top-bottom).",
                                 "Transpose image (across UL-to-LR axis).",
                                 "Transverse transpose (across UR-to-LL axis).",
                                 "Rotate image 90 degrees clockwise.",
                                 "Rotate image 180 degrees.",
                                 "Rotate image 270 degrees clockwise (or 90 ccw).",
                                 "Rotate by EXIF orientation"};
  return names;
}

const QStringList& CopyMarkersNames() {
  static const QStringList names{"Copy no extra markers from source file.", "Copy only comment markers.",
                                 "Copy all extra markers."};
  return names;
}

const QStringList& MetadataOperationNames() {
  static const QStringList names{"Clear EXIF", "Clear EXIF Thumbnail", "Clear EXIF GPS", "Clear IPTC", "Clear XMP",
                                 "Clear EXIF and IPTC", "Clear All", "Update EXIF Thumbnail && EXIF Orientation"};
  return names;
}

const QStringList& ResampleFilterCaptions() {
  static const QStringList names{"None",   "Triangle", "Hermite",    "Bell",     "Spline",
                                 "Lanczos3", "Mitchell", "Nearest",  "Linear",   "FastLinear",
                                 "Bilinear", "Bicubic",  "ProjectBW", "ProjectWB"};
  return names;
}

const QList<TOutputType>& OutputTypes() {
  static const QList<TOutputType> types{
      {"Bitmap files (*.bmp)", ".bmp"}, {"JPEG files (*.jpg)", ".jpg"}, {"PNG files (*.png)", ".png"},
      {"TIF Files (*.tif)", ".tif"},    {"GIF Files (*.gif)", ".gif"},  {"PCX Files (*.pcx)", ".pcx"},
      {"TGA Files (*.tga)", ".tga"},    {"ICO Files (*.ico)", ".ico"},  {"PDF Files (*.pdf)", ".pdf"}};
  return types;
}

const QStringList& TiffCompressionNames() {
  static const QStringList names{"TIFF_UNCOMPRESSED", "TIFF_CCITT1D", "TIFF_G3FAX1D", "TIFF_G3FAX2D",
                                 "TIFF_G4FAX",        "TIFF_LZW",     "TIFF_PACKBITS"};
  return names;
}

const QStringList& PngCompressionNames() {
  static const QStringList names = [] {
    QStringList list;
    for (int i = 0; i <= 9; ++i) list << QString::number(i);
    return list;
  }();
  return names;
}

const QStringList& JpegQualityNames() {
  static const QStringList names = [] {
    QStringList list{"0", "5", "6", "7", "8", "9", "10", "15", "20"};
    for (int q = 25; q <= 100; q += 5) list << QString::number(q);
    return list;
  }();
  return names;
}

const QStringList& TwoCompressionNames() {
  static const QStringList names{"UNCOMPRESSED", "RLE"};
  return names;
}

const QStringList& PdfCompressionNames() {
  static const QStringList names{"PDF_UNCOMPRESSED", "PDF_RLE", "PDF_G4FAX", "PDF_G3FAX2D", "PDF_JPEG", "PDF_LZW"};
  return names;
}

bool ActionsApply(TGoWith mode) { return mode != TGoWith::Converting; }
bool SavesResults(TGoWith mode) { return mode != TGoWith::Actions; }

bool OkEnabled(const TBatchJob& job, int openDocuments) {
  if (job.source == TSource::None) return false;
  const bool haveSource = job.source == TSource::OpenedFiles ? openDocuments > 0 : !job.sourceEdit.isEmpty();
  if (!haveSource) return false;
  if (ActionsApply(job.goWith) && job.actions.isEmpty()) return false;
  if (SavesResults(job.goWith) && job.outputFolder.isEmpty()) return false;
  return true;
}

// --- sources

bool IsBatchPictureName(const QString& fileName) {
  static const QStringList extensions = QStringLiteral(
      "TIF TIFF FAX G3N G3F XIF GIF JPG JPEG JPE JIF PCX BMP DIB RLE ICO CUR PNG DCM DIC DICOM V2 WMF EMF TGA "
      "TARGA VDA ICB VST PIX PXM PPM PGM PBM WBMP JP2 J2K JPC J2C DCX CRW CR2 CR3 DNG NEF RAW RAF X3F ORF SRF "
      "MRW DCR BAY PEF SR2 ARW KDC MEF 3FR K25 ERF CAM CS1 DC2 DCS FFF MDC MOS NRW PTX PXN RDC RW2 RWL IIQ SRW "
      "PSD PSB SVG IEN WEBP WDP HDP JXR DDS HEIC HEIF HEICS AVCS HEIFS")
                                              .split(' ');
  const int dot = int(fileName.lastIndexOf('.'));
  if (dot < 0) return false;
  return extensions.contains(fileName.mid(dot + 1).toUpper());
}

QStringList FolderPictures(const QString& folder) {
  QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return {};
  QStringList paths;
  const QString prefix = QDir::cleanPath(dir.absolutePath()) + (dir.isRoot() ? "" : "/");
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
    if (IsSuiteScratchName(name) || !IsBatchPictureName(name)) continue;
    paths << prefix + name;
  }
  return paths;
}

bool FavoritesPictures(const QString& listFile, QStringList* paths, QString* error) {
  QStringList lines;
  if (!ReadVflFile(listFile, &lines, error)) return false;
  *paths = VflPaths(lines);
  return true;
}

QString NoPicturesMessage(const QString& folder) {
  return folder + "\n\rdoes not contain any supported image file, please select another folder";
}

// --- output rules

QString OutputName(const QString& input, const QString& extension) {
  const QString name = QFileInfo(input).fileName();
  const int dot = int(name.lastIndexOf('.'));
  return (dot > 0 ? name.left(dot) : name) + extension;
}

QString OutputFolder(const QString& input, const QString& outputFolder) {
  QString folder = outputFolder == kSameAsSource ? QFileInfo(input).absolutePath() : outputFolder;
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

QString OutputFilename(const QString& input, const TBatchJob& job, int runNumber,
                       const std::function<bool(const QString&)>& exists) {
  const QString folder = OutputFolder(input, job.outputFolder);
  const QString name = OutputName(input, OutputTypes().value(job.outputType, OutputTypes().first()).extension);
  const QString plain = folder + name;
  if (!job.keepOriginal || !exists(plain)) return plain;
  QString numbered = folder + QString::number(runNumber) + "_" + name;
  for (int k = 2; exists(numbered); ++k) numbered = folder + QString("%1_%2_").arg(runNumber).arg(k) + name;
  return numbered;
}

imaging::SaveOptions SaveOptionsFor(const TBatchJob& job) {
  imaging::SaveOptions options;
  const QString ext = OutputTypes().value(job.outputType).extension;
  if (ext == ".jpg" || ext == ".pdf") options.jpegQuality = std::clamp(job.compression.jpegQuality, 1, 100);
  if (ext == ".png") options.pngCompression = std::clamp(job.compression.png, 0, 9);
  // The lists' orders are those of the writers' methods.
  using imaging::PdfCompression, imaging::TiffCompression;
  static const TiffCompression tiff[] = {TiffCompression::Uncompressed, TiffCompression::CcittRle,
                                         TiffCompression::Group3OneD,   TiffCompression::Group3TwoD,
                                         TiffCompression::Group4,       TiffCompression::Lzw,
                                         TiffCompression::PackBits};
  static const PdfCompression pdf[] = {PdfCompression::Uncompressed, PdfCompression::RunLength,
                                       PdfCompression::Group4,       PdfCompression::Group3TwoD,
                                       PdfCompression::Jpeg,         PdfCompression::Lzw};
  options.tiffCompression = tiff[std::clamp(job.compression.tiff, 0, int(std::size(tiff)) - 1)];
  options.pdfCompression = pdf[std::clamp(job.compression.pdf, 0, int(std::size(pdf)) - 1)];
  options.bmpRle = job.compression.bmp == 1;
  options.pcxRle = job.compression.pcx == 1;
  return options;
}

QString ProgressText(int i, int n) { return QString("%1/%2 done......Please wait...").arg(i).arg(n); }

// --- the work

int RoundHalfEven(double value) { return int(std::nearbyint(value)); }

bool ParseWholeNumber(const QString& text, int* value) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (ok) *value = v;
  return ok;
}

QSize ResizeTarget(const TResizeParams& params, QSize image) {
  const double W = image.width(), H = image.height();
  int w = 0, h = 0;
  ParseWholeNumber(params.width, &w);
  ParseWholeNumber(params.height, &h);
  const bool wp = params.widthUnit == TUnit::Percent, hp = params.heightUnit == TUnit::Percent;
  if (!params.aspectRatio)
    return {wp ? RoundHalfEven(w * W / 100) : w, hp ? RoundHalfEven(h * H / 100) : h};
  if (wp) return {RoundHalfEven(w * W / 100), RoundHalfEven(H * w / 100)};
  if (hp) return {RoundHalfEven(W * h / 100), RoundHalfEven(h * H / 100)};
  if (params.byWidth) return {w, W > 0 ? RoundHalfEven(H * w / W) : 0};
  return {H > 0 ? RoundHalfEven(W * h / H) : 0, h};
}

namespace {

bool NeedNumber(const QString& text, const QString& what, int* value, QString* error) {
  if (ParseWholeNumber(text, value)) return true;
  if (error) *error = what + " is not a number";
  return false;
}

bool IsJpegPath(const QString& path) {
  const QString ext = QFileInfo(path).suffix().trimmed().toLower();
  return ext == "jpg" || ext == "jpeg" || ext == "jpe";
}

}  // namespace

bool ApplyPictureAction(TActionKind kind, const TActionParams& params, TPicture* picture, QString* undoCaption,
                        QString* error) {
  QImage& image = picture->image;
  QString caption = ActionKindNames().value(int(kind));
  switch (kind) {
    case TActionKind::RotateCW: image = p::Rotate(image, -90, p::TAntialias::Fast); break;
    case TActionKind::RotateCCW: image = p::Rotate(image, 90, p::TAntialias::Fast); break;
    case TActionKind::ResizeImage: {
      const QSize size = ResizeTarget(params.resize, image.size());
      if (size.width() > 0 && size.height() > 0)
        image = p::Resample(image, size.width(), size.height(),
                            p::TResampleFilter(std::clamp(params.resize.filter, 0, p::kResampleFilterCount - 1)));
      break;
    }
    case TActionKind::BrightnessContrast: {
      int a = 0;
      if (!NeedNumber(params.brightnessContrast.amount, "Brightness / Contrast Value", &a, error)) return false;
      const auto sign = [](TChange c) { return c == TChange::Increase ? 1 : c == TChange::Decrease ? -1 : 0; };
      if (const int s = sign(params.brightnessContrast.brightness)) image = p::IntensityRGBAll(image, s * a, s * a, s * a);
      if (const int s = sign(params.brightnessContrast.contrast)) image = p::Contrast(image, s * a);
      caption = "Contrast";
      break;
    }
    case TActionKind::GammaCorrection:
      image = p::GammaCorrect(image, params.gamma.position / 10.0,
                              {params.gamma.red, params.gamma.green, params.gamma.blue});
      break;
    case TActionKind::BlurSharpen: {
      if (params.blurSharpen.blur) {
        int radius = 0;
        if (!NeedNumber(params.blurSharpen.blurValue, "Blur Value", &radius, error)) return false;
        image = p::Blur(image, radius);
        caption = "Blur";
      } else {
        int window = 0;
        if (!NeedNumber(params.blurSharpen.windowSize, "Window Size", &window, error)) return false;
        image = p::Sharpen(image, params.blurSharpen.amplitude, window);
        caption = "Sharpen";
      }
      break;
    }
    case TActionKind::HSL: image = p::HSLvar(image, params.hsl.hue, params.hsl.saturation, params.hsl.luminosity); break;
    case TActionKind::Grayscale: image = p::ConvertToGray(image); caption = "Gray Scale"; break;
    case TActionKind::Negative: image = p::Negative(image); break;
    case TActionKind::Sepia: image = p::ConvertToSepia(image, 20); break;
    case TActionKind::ChangeImageColors: {
      TPageParams& pp = picture->params;
      switch (params.colors) {
        case TOutputColors::BlackAndWhite:
          image = p::ConvertToBWOrdered(image), pp.bitsPerSample = 1, pp.samplesPerPixel = 1;
          caption = "Black & White";
          break;
        case TOutputColors::Gray16:
          image = p::ConvertTo(p::ConvertToGray(image), 16), pp.bitsPerSample = 4, pp.samplesPerPixel = 1;
          caption = "16 Shades of Gray";
          break;
        case TOutputColors::Gray256:
          image = p::ConvertTo(p::ConvertToGray(image), 256), pp.bitsPerSample = 8, pp.samplesPerPixel = 1;
          caption = "256 Shades of Gray";
          break;
        case TOutputColors::Colors16:
          image = p::ConvertTo(image, 16), pp.bitsPerSample = 4, pp.samplesPerPixel = 1;
          caption = "16 Color";
          break;
        case TOutputColors::Colors256:
          image = p::ConvertTo(image, 256), pp.bitsPerSample = 8, pp.samplesPerPixel = 1;
          caption = "256 Color";
          break;
        case TOutputColors::TrueColor:
          image = p::ConvertTo24Bit(image), pp.bitsPerSample = 8, pp.samplesPerPixel = 3;
          caption = "True Color";
          break;
        case TOutputColors::Bit32:
          pp.bitsPerSample = 8, pp.samplesPerPixel = 4;
          caption = "32 bit Color";
          break;
      }
      break;
    }
    case TActionKind::AutoLuminosity:
      if (!p::IsBlank(image)) image = p::AdjustGainOffset(image);
      break;
    case TActionKind::AutoSharpness: image = p::AutoSharp(image, 68, 0.035); break;
    case TActionKind::AutoEqualize: image = p::HistAutoEqualize(image); break;
    case TActionKind::AutoWhiteBalance: image = p::WhiteBalance_AutoWhite(image); break;
    case TActionKind::AutoWhiteBalanceGrayWorld: image = p::WhiteBalance_GrayWorld(image); break;
    case TActionKind::LosslessTransform:
    case TActionKind::Metadata: break;
  }
  if (undoCaption) *undoCaption = caption;
  return true;
}

QString LosslessResultPath(const QString& path, bool keepOriginal) {
  if (!keepOriginal) return path;
  const QFileInfo info(path);
  const QString name = info.fileName();
  const int dot = int(name.lastIndexOf('.'));
  return info.absolutePath() + "/" + (dot > 0 ? name.left(dot) + "_LosslessTransform" + name.mid(dot)
                                               : name + "_LosslessTransform");
}

bool ApplyFileAction(TActionKind kind, const TActionParams& params, const QString& path, QString* result,
                     QString* error) {
  if (result) result->clear();
  if (!IsJpegPath(path)) return true;
  if (kind == TActionKind::Metadata) {
    imaging::JpegMetadataChanges changes;
    switch (params.metadata) {
      case 0: changes.clearExif = true; break;
      case 1: changes.removeExifThumbnail = true; break;
      case 2: changes.clearGps = true; break;
      case 3: changes.clearIptc = true; break;
      case 4: changes.clearXmp = true; break;
      case 5: changes.clearExif = changes.clearIptc = true; break;
      case 6: changes.clearExif = changes.clearIptc = changes.clearXmp = true; break;
      default: return true;  // nothing chosen; the thumbnail update is written by the next saving
    }
    if (!imaging::WriteJpegMetadata(path, changes, error)) return false;
    if (result) *result = path;
    return true;
  }
  if (kind != TActionKind::LosslessTransform) return true;
  const TLosslessParams& lp = params.lossless;
  imaging::LosslessOptions options;
  // The batch's list has no crop item: its items 1..8 are the transforms 2..9.
  const int t = std::clamp(lp.transformation, 0, 8);
  options.transform = imaging::JpegTransform(t == 0 ? 0 : t + 1);
  options.copyMarkers = imaging::CopyMarkers(std::clamp(lp.copyMarkers, 0, 2));
  options.grayscale = lp.grayscale;
  options.updateExif = lp.updateExif || options.transform == imaging::JpegTransform::ByExifOrientation;
  const QString target = LosslessResultPath(path, lp.keepOriginal);
  const QDateTime modified = QFileInfo(path).lastModified();
  if (!imaging::LosslessJpegTransform(path, target, options, error)) return false;
  if (lp.keepModified) {
    QFile file(target);
    if (file.open(QIODevice::ReadWrite)) file.setFileTime(modified, QFileDevice::FileModificationTime);
  }
  if (result) *result = target;
  return true;
}

namespace {

// "Update EXIF Thumbnail && EXIF Orientation" takes effect on the saved JPEG: orientation 1 and a
// thumbnail of at most 160 x 160 made from the picture.
bool WriteThumbnailUpdate(const QString& path, const QImage& image, QString* error) {
  if (!IsJpegPath(path)) return true;
  imaging::JpegMetadataChanges changes;
  changes.setOrientationNormal = true;
  changes.setExifThumbnail = true;
  const QSize size = image.size().scaled(160, 160, Qt::KeepAspectRatio);
  changes.exifThumbnail = p::Resample(image, std::max(1, size.width()), std::max(1, size.height()),
                                      p::TResampleFilter::Triangle);
  return imaging::WriteJpegMetadata(path, changes, error);
}

}  // namespace

bool ApplyActions(const TBatchJob& job, const QString& path, TPicture* picture,
                  const std::function<bool(const QString&)>& beforeStep, bool* thumbnailUpdate, QString* error) {
  if (!ActionsApply(job.goWith)) return true;
  for (const QString& entry : job.actions) {
    const int index = ActionKindIndex(entry);
    if (index < 0) continue;
    const auto kind = TActionKind(index);
    if (kind == TActionKind::Metadata) {
      if (job.params.metadata == 7 && thumbnailUpdate) *thumbnailUpdate = true;
      if (!ApplyFileAction(kind, job.params, path, nullptr, error)) return false;
      continue;
    }
    if (kind == TActionKind::LosslessTransform) {
      QString changed;
      if (!ApplyFileAction(kind, job.params, path, &changed, error)) return false;
      if (changed.isEmpty()) continue;
      const imaging::DecodeResult again = imaging::DecodeImage(changed);
      if (!again.ok()) continue;
      if (beforeStep && !beforeStep(QString("Lossless Transform"))) return false;
      picture->image = again.image;
      continue;
    }
    TPicture result = *picture;
    QString caption;
    if (!ApplyPictureAction(kind, job.params, &result, &caption, error)) return false;
    if (beforeStep && !beforeStep(caption)) {
      if (error && error->isEmpty()) *error = "the undo step could not be recorded";
      return false;
    }
    *picture = std::move(result);
  }
  return true;
}

bool SaveResult(const QList<QImage>& pages, const QString& input, const TBatchJob& job, int runNumber,
                bool thumbnailUpdate, QString* written, QString* error) {
  if (written) written->clear();
  if (pages.isEmpty() || pages.first().isNull()) {
    if (error) *error = "nothing to save";
    return false;
  }
  const QString out = OutputFilename(input, job, runNumber, [](const QString& f) { return QFileInfo::exists(f); });
  const imaging::SaveOptions options = SaveOptionsFor(job);
  const QString ext = OutputTypes().value(job.outputType).extension;
  const bool several = pages.size() > 1 && (ext == ".tif" || ext == ".pdf");
  const QList<QImage> saved = several ? pages : QList<QImage>{pages.first()};
  const bool ok = ext == ".pdf" ? SavePdf(saved, out, 96, error, options.pdfCompression)
                  : several     ? imaging::SaveImages(saved, out, options, error)
                                : imaging::SaveImage(saved.first(), out, options, error);
  if (!ok) return false;
  if (thumbnailUpdate && !WriteThumbnailUpdate(out, pages.first(), error)) return false;
  if (written) *written = out;
  return true;
}

bool ProcessFile(const QString& path, const TBatchJob& job, int runNumber, QString* written, QString* error) {
  if (written) written->clear();
  imaging::DecodeResult decoded = imaging::DecodeImage(path);
  TPicture picture;
  if (decoded.ok()) {
    picture.image = decoded.image;
  } else if (!QFileInfo::exists(path)) {
    picture.image = QImage(800, 600, QImage::Format_RGB32);  // a missing file becomes a blank document
    picture.image.fill(Qt::white);
  } else {
    if (error) *error = decoded.error.isEmpty() ? "cannot read " + path : decoded.error;
    return false;
  }
  bool thumbnailUpdate = false;
  if (!ApplyActions(job, path, &picture, {}, &thumbnailUpdate, error)) return false;
  if (!SavesResults(job.goWith)) return true;
  return SaveResult({picture.image}, path, job, runNumber, thumbnailUpdate, written, error);
}

}  // namespace korvana::editor::batch
