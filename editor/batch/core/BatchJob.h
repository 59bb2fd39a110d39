#pragma once
// The Editor's batch job without windows: the action kinds and their parameters, the job's choices,
// the rules of the OK button, the sources ("Opened Files", "Folder", "Favorites"), the output name,
// folder and format of each saved file, and the work of each action on one picture or its file.
// Headless (Qt Gui); any thread, no shared state.
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "editor/engine/Document.h"
#include "platform/imaging/Imaging.h"

namespace korvana::editor::batch {

// The action kinds in the order of the action selector (index 0 to 17).
enum class TActionKind {
  RotateCW, RotateCCW, ResizeImage, BrightnessContrast, GammaCorrection, BlurSharpen, HSL, Grayscale,
  Negative, Sepia, ChangeImageColors, AutoLuminosity, AutoSharpness, AutoEqualize, AutoWhiteBalance,
  AutoWhiteBalanceGrayWorld, LosslessTransform, Metadata,
};
inline constexpr int kActionKindCount = 18;
const QStringList& ActionKindNames();
// The kind of a list entry's text; -1 for a text that names no kind (an empty entry).
int ActionKindIndex(const QString& name);

enum class TGoWith { Actions = 0, ActionsConverting = 1, Converting = 2 };
enum class TSource { None = -1, OpenedFiles = 0, Folder = 1, Favorites = 2 };
const QStringList& GoWithNames();
const QStringList& SourceNames();

// --- parameters of the kinds (the dialog's controls as numbers; texts where the user types them)
enum class TUnit { Percent = 0, Pixels = 1 };
struct TResizeParams {
  QString width = "800", height = "600";  // the edits' texts
  TUnit widthUnit = TUnit::Pixels, heightUnit = TUnit::Pixels;
  bool aspectRatio = true;
  bool byWidth = true;  // CheckBoxWidth ticked (else CheckBoxHeight)
  int filter = 11;      // cmbFilter index ("Bicubic")
};
enum class TChange { Increase = 0, Decrease = 1, NoChange = 2 };
struct TBrightnessContrastParams {
  TChange brightness = TChange::NoChange, contrast = TChange::NoChange;
  QString amount = "50";
};
struct TGammaParams {
  int position = 10;  // tenths of the gamma value
  bool red = true, green = true, blue = true;
};
struct TBlurSharpenParams {
  bool blur = true;
  QString blurValue = "4";
  int amplitude = 1;
  QString windowSize = "4";
};
struct THslParams {
  int hue = 0, saturation = 0, luminosity = 0;
};
enum class TOutputColors { BlackAndWhite, Gray16, Gray256, Colors16, Colors256, TrueColor, Bit32 };
const QStringList& OutputColorNames();
struct TLosslessParams {
  int transformation = 6;  // index of the batch's list ("Rotate image 180 degrees.")
  int copyMarkers = 2;     // "Copy all extra markers."
  bool grayscale = false, updateExif = false, keepOriginal = true, closeAfter = false, keepModified = false;
};
const QStringList& TransformationNames();
const QStringList& CopyMarkersNames();
const QStringList& MetadataOperationNames();
const QStringList& ResampleFilterCaptions();

struct TActionParams {
  TResizeParams resize;
  TBrightnessContrastParams brightnessContrast;
  TGammaParams gamma;
  TBlurSharpenParams blurSharpen;
  THslParams hsl;
  TOutputColors colors = TOutputColors::TrueColor;
  TLosslessParams lossless;
  int metadata = -1;  // MetadataRadioGroup index; -1: nothing chosen
};

// --- output
struct TOutputType {
  QString caption;    // "PNG files (*.png)"
  QString extension;  // ".png"
};
const QList<TOutputType>& OutputTypes();
const QStringList& TiffCompressionNames();
const QStringList& PngCompressionNames();
const QStringList& JpegQualityNames();
const QStringList& TwoCompressionNames();  // "UNCOMPRESSED", "RLE"
const QStringList& PdfCompressionNames();

inline constexpr const char* kSameAsSource = "Same as Source";

struct TCompression {
  int tiff = 5;           // "TIFF_LZW"
  int png = 5;            // level
  int jpegQuality = 90;
  int bmp = 0, pcx = 1;   // "UNCOMPRESSED", "RLE"
  int pdf = 5;            // "PDF_LZW"
};

struct TBatchJob {
  TGoWith goWith = TGoWith::Actions;
  QStringList actions;  // the action list's entries in order
  TActionParams params;
  TSource source = TSource::None;
  QString sourceEdit;
  QString outputFolder;
  int outputType = 0;  // index of OutputTypes()
  bool keepOriginal = false;
  TCompression compression;
};

bool ActionsApply(TGoWith mode);   // "Actions", "Actions+Converting"
bool SavesResults(TGoWith mode);   // "Actions+Converting", "Converting"
// OK's state for the job with openDocuments documents open.
bool OkEnabled(const TBatchJob& job, int openDocuments);

// --- sources
// Whether a file name matches the folder mask of the batch (letter case ignored).
bool IsBatchPictureName(const QString& fileName);
// The matching files directly in folder (not its subfolders), as full paths in name order; empty
// when none matches or the folder cannot be read. Hidden and suite scratch files are left out.
QStringList FolderPictures(const QString& folder);
// The paths of a saved list: per line the text before the first "|", else the line; false when the
// file cannot be read.
bool FavoritesPictures(const QString& listFile, QStringList* paths, QString* error = nullptr);
// "\n\rdoes not contain any supported image file, please select another folder" after folder.
QString NoPicturesMessage(const QString& folder);

// --- the output rules
// The output name of input: its file name with the extension replaced by (or given) extension.
QString OutputName(const QString& input, const QString& extension);
// The folder a result goes to, with a trailing "/": outputFolder's text, or the input's folder for
// "Same as Source".
QString OutputFolder(const QString& input, const QString& outputFolder);
// The full output path. With keepOriginal and an existing file of the plain name, the run number and
// "_" go before the name; when that numbered name exists too, "_2", "_3", ... follow the number, so
// that no result ever replaces an earlier file. exists is asked for each candidate.
QString OutputFilename(const QString& input, const TBatchJob& job, int runNumber,
                       const std::function<bool(const QString&)>& exists);
imaging::SaveOptions SaveOptionsFor(const TBatchJob& job);
// The panel text of the progress window after file i of n.
QString ProgressText(int i, int n);

// --- the work
// Round to nearest, halves to the even neighbour.
int RoundHalfEven(double value);
// The size "Resize Image" computes for a W x H picture. Both percent with the aspect ratio kept
// scale both sides by the width's percent.
QSize ResizeTarget(const TResizeParams& params, QSize image);
// A number field's whole number; false for an empty or non-numeric text.
bool ParseWholeNumber(const QString& text, int* value);

struct TPicture {
  QImage image;
  TPageParams params;
};
// Applies kind to one picture with params. False with the reason when the kind cannot work (a number
// field left empty); picture is then unchanged. "Lossless Transform" and the file operations of
// "Metadata" change nothing here (see ApplyFileAction). undoCaption receives the caption of the step.
bool ApplyPictureAction(TActionKind kind, const TActionParams& params, TPicture* picture,
                        QString* undoCaption, QString* error);
// The part of an action that works on the picture's file on disk: the clearing operations of
// "Metadata" (JPEG files; others are left alone) and "Lossless Transform" (JPEG files only: the result
// goes to name + "_LosslessTransform" + extension beside it with "Keep original", else replaces the
// file atomically). result receives the path now holding the picture (empty when nothing was done).
// Where "Lossless Transform" writes the picture of path: beside it as name + "_LosslessTransform" +
// extension with "Keep original", else path itself.
QString LosslessResultPath(const QString& path, bool keepOriginal);
bool ApplyFileAction(TActionKind kind, const TActionParams& params, const QString& path, QString* result,
                     QString* error);

// Applies the job's action list in order to picture, the picture of the file path (the file actions
// work on path). beforeStep runs before each change with its undo caption (false stops the run).
// thumbnailUpdate is set when the list asks for the EXIF thumbnail update at saving. False with the
// reason at the first action that fails; picture then holds the steps before it.
bool ApplyActions(const TBatchJob& job, const QString& path, TPicture* picture,
                  const std::function<bool(const QString&)>& beforeStep, bool* thumbnailUpdate, QString* error);
// Saves a result of input under the output rules: several pages for ".tif" and ".pdf", else the first.
// Written through a temporary file and a rename, so an existing file is replaced whole or not at all.
bool SaveResult(const QList<QImage>& pages, const QString& input, const TBatchJob& job, int runNumber,
                bool thumbnailUpdate, QString* written, QString* error);

// A whole batch round over one file with no window: decode, apply the action list, save under the
// output rules. The source is never written unless the output path is the source itself, which is
// then replaced atomically. written receives the output path.
bool ProcessFile(const QString& path, const TBatchJob& job, int runNumber, QString* written, QString* error);

}  // namespace korvana::editor::batch
