#include "editor/core/EditorRules.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "platform/imaging/Imaging.h"
#include "shared/core/CommandLine.h"

namespace korvana::editor {

bool IsRecognisedImage(const QString& path) { return imaging::IsKnownImageFormat(path); }

bool IsPortableCommandLine(const QStringList& args) { return args == QStringList{"/portable"}; }

namespace {
const char* const kAllKnownMasks =
    "*.TIF;*.TIFF;*.FAX;*.G3N;*.G3F;*.XIF;*.GIF;*.JPG;*.JPEG;*.JPE;*.JIF;*.PCX;*.BMP;*.DIB;*.RLE;*.ICO;*.CUR;"
    "*.PNG;*.DCM;*.DIC;*.DICOM;*.V2;*.WMF;*.EMF;*.TGA;*.TARGA;*.VDA;*.ICB;*.VST;*.PIX;*.PXM;*.PPM;*.PGM;*.PBM;"
    "*.WBMP;*.JP2;*.J2K;*.JPC;*.J2C;*.DCX;*.CRW;*.CR2;*.CR3;*.DNG;*.NEF;*.RAW;*.RAF;*.X3F;*.ORF;*.SRF;*.MRW;"
    "*.DCR;*.BAY;*.PEF;*.SR2;*.ARW;*.KDC;*.MEF;*.3FR;*.K25;*.ERF;*.CAM;*.CS1;*.DC2;*.DCS;*.FFF;*.MDC;*.MOS;"
    "*.NRW;*.PTX;*.PXN;*.RDC;*.RW2;*.RWL;*.IIQ;*.SRW;*.PSD;*.PSB;*.SVG;*.IEN;*.WDP;*.WEBP;*.HDP;*.JXR;*.DDS;"
    "*.HEIC;*.HEIF;*.HEICS;*.AVCS;*.HEIFS";
const char* const kRawMasks =
    "*.crw;*.cr2;*.cr3;*.dng;*.nef;*.raw;*.raf;*.x3f;*.orf;*.srf;*.mrw;*.dcr;*.bay;*.pef;*.sr2;*.arw;*.kdc;"
    "*.mef;*.3fr;*.k25;*.erf;*.cam;*.cs1;*.dc2;*.dcs;*.fff;*.mdc;*.mos;*.nrw;*.ptx;*.pxn;*.rdc;*.rw2;*.rwl;"
    "*.iiq;*.srw";

// A row whose description ends in the masks in brackets.
FileFilter Row(const QString& description, const QString& masks) { return {description, masks}; }
}  // namespace

const QList<FileFilter>& OpenFilters() {
  static const QList<FileFilter> filters = {
      Row("All Known Image Formats", kAllKnownMasks),
      Row("Tiff (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)", "*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif"),
      Row("CompuServe Bitmap (*.gif)", "*.gif"),
      Row("JPEG (*.jpg;*.jpeg;*.jpe;*.jif)", "*.jpg;*.jpeg;*.jpe;*.jif"),
      Row("PaintBrush (*.pcx)", "*.pcx"),
      Row("Multipage PCX (*.dcx)", "*.dcx"),
      Row("Windows Bitmap (*.bmp;*.dib;*.rle)", "*.bmp;*.dib;*.rle"),
      Row("Windows Icon (*.ico)", "*.ico"),
      Row("Windows Cursor (*.cur)", "*.cur"),
      Row("Portable Network Graphics (*.png)", "*.png"),
      Row("Windows Metafile (*.wmf)", "*.wmf"),
      Row("Enhanced Windows Metafile (*.emf)", "*.emf"),
      Row("Targa Bitmap (*.tga;*.targa;*.vda;*.icb;*.vst;*.pix)", "*.tga;*.targa;*.vda;*.icb;*.vst;*.pix"),
      Row("Photoshop (*.psd;*.psb)", "*.psd;*.psb"),
      Row("Scalable Vector Graphics (*.svg)", "*.svg"),
      Row("Portable Pixmap, GrayMap, BitMap (*.pxm;*.ppm;*.pgm;*.pbm)", "*.pxm;*.ppm;*.pgm;*.pbm"),
      Row("Wireless Bitmap (*.wbmp)", "*.wbmp"),
      Row("JPEG2000 (*.jp2;*.j2k;*.jpc;*.j2c)", "*.jp2;*.j2k;*.jpc;*.j2c"),
      Row("DICOM Bitmap (*.dcm;*.dic;*.dicom)", "*.dcm;*.dic;*.dicom"),
      Row("Microsoft HD Photo and JPEG XR (*.wdp;*.hdp;*.jxr)", "*.wdp;*.hdp;*.jxr"),
      Row("WebP (*.webp)", "*.webp"),
      Row("WIC (*.dds;*.heic;*.heif;*.heics;*.avcs;*.heifs)", "*.dds;*.heic;*.heif;*.heics;*.avcs;*.heifs"),
      Row("Camera RAW (*.crw;*.cr2;*.cr3;*.dng;*.nef;*.raw;*.raf;*.x3f..)", kRawMasks),
      Row("Video (*.avi;*.mpg;*.mpeg;*.wmv)", "*.avi;*.mpg;*.mpeg;*.wmv"),
  };
  return filters;
}

const QList<FileFilter>& SaveFilters() {
  static const QList<FileFilter> filters = {
      Row("Tiff (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)", "*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif"),
      Row("CompuServe Bitmap (*.gif)", "*.gif"),
      Row("JPEG (*.jpg;*.jpeg;*.jpe;*.jif)", "*.jpg;*.jpeg;*.jpe;*.jif"),
      Row("PaintBrush (*.pcx)", "*.pcx"),
      Row("Multipage PCX (*.dcx)", "*.dcx"),
      Row("Windows Bitmap (*.bmp;*.dib;*.rle)", "*.bmp;*.dib;*.rle"),
      Row("Windows Icon (*.ico)", "*.ico"),
      Row("Portable Network Graphics (*.png)", "*.png"),
      Row("Targa Bitmap (*.tga;*.targa;*.vda;*.icb;*.vst;*.pix)", "*.tga;*.targa;*.vda;*.icb;*.vst;*.pix"),
      Row("Photoshop (*.psd;*.psb)", "*.psd;*.psb"),
      Row("Portable Pixmap, GrayMap, BitMap (*.pxm;*.ppm;*.pgm;*.pbm)", "*.pxm;*.ppm;*.pgm;*.pbm"),
      Row("Wireless Bitmap (*.wbmp)", "*.wbmp"),
      Row("JPEG2000 (*.jp2)", "*.jp2"),
      Row("JPEG2000 Code Stream (*.j2k;*.jpc;*.j2c)", "*.j2k;*.jpc;*.j2c"),
      Row("Microsoft HD Photo and JPEG XR (*.wdp;*.hdp;*.jxr)", "*.wdp;*.hdp;*.jxr"),
      Row("ImageEn Layers (*.ien)", "*.ien"),
      Row("Scalable Vector Graphics (*.svg)", "*.svg"),
      Row("PostScript Level 2 (*.ps;*.eps)", "*.ps;*.eps"),
      Row("Adobe PDF (*.pdf)", "*.pdf"),
  };
  return filters;
}

QStringList QtFilterTexts(const QList<FileFilter>& filters) {
  QStringList texts;
  for (const FileFilter& f : filters) {
    // Qt reads the masks from the last brackets of the text; the description keeps its own.
    QString masks = f.masks;
    masks.replace(';', ' ');
    texts << QStringLiteral("%1 [%2]").arg(f.description, masks);
  }
  return texts;
}

namespace {
QString Dotted(const QString& ext) {
  const QString e = ext.trimmed().toLower();
  return e.startsWith('.') ? e : "." + e;
}
bool MasksHold(const QString& masks, const QString& dottedExt) {
  for (const QString& m : masks.split(';'))
    if (m.mid(1).compare(dottedExt, Qt::CaseInsensitive) == 0) return true;
  return false;
}
}  // namespace

int PreselectSaveFilter(const QString& ext, int previous) {
  const QString e = Dotted(ext);
  const QList<FileFilter>& filters = SaveFilters();
  for (int i = 0; i < filters.size(); ++i)
    if (MasksHold(filters[i].masks, e)) return i + 1;
  return previous;
}

int PreselectMultiPageSaveFilter(const QString& ext, int previous) {
  const QString e = Dotted(ext);
  if (e == ".tif" || e == ".tiff") return 1;
  if (e == ".gif") return 2;
  return previous;
}

int SaveFilterOfPath(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.isEmpty() ? 0 : PreselectSaveFilter(suffix, 0);
}

const QStringList& ZoomListItems() {
  static const QStringList items = {"Fit", "25", "33", "50", "100", "200", "300", "400", "600", "800", "1200", "1600"};
  return items;
}

int ZoomEntryTrackPosition(const QString& entry) {
  bool ok = false;
  const double v = entry.trimmed().toDouble(&ok);
  return ok ? int(std::trunc(v * 10)) : 100;
}

QString NewDocumentName(int number) { return QStringLiteral("New%1").arg(number); }

QString FitCaption(const QString& path, QSize size, double zoomPercent) {
  return QStringLiteral("%1 - (%2 x %3) @ %4 %")
      .arg(path)
      .arg(size.width())
      .arg(size.height())
      .arg(qint64(std::trunc(zoomPercent)));
}

QString PageTopText(int index) { return QStringLiteral("Image %1").arg(index); }
QString PageInfoText(QSize size) { return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()); }
int GifDelayOfMs(int ms) { return ms / 10; }
bool CanMovePage(int index, int delta, int count) {
  const int to = index + delta;
  return index >= 0 && index < count && to >= 0 && to < count;
}

const QList<OptionKey>& OptionKeys() {
  static const QList<OptionKey> keys = {
      {"LaunchAsMaximized", "LaunchAsMaxiMized_Checked", OptionKind::Check, "TRUE"},
      {"OpenImagesAsMaximized", "OpenImagesAsMaximized_Checked", OptionKind::Check, "FALSE"},
      {"UseColorManagementSystem", "UseColorManagementSystem_Checked", OptionKind::Check, "FALSE"},
      {"ShowTrayIcon", "ShowTrayIcon_Checked", OptionKind::Check, "FALSE"},
      {"GripSize1", "GripSize1_Text", OptionKind::Text, "5"},
      {"CheckBoxExtendedSelectionDrawing", "CheckBoxExtendedSelectionDrawing_Checked", OptionKind::Check, "TRUE"},
      {"ColorBoxColor1", "ColorBoxColor1_Selected", OptionKind::Colour, "clWhite"},
      {"ColorBoxColor2", "ColorBoxColor2_Selected", OptionKind::Colour, "clRed"},
      {"ColorBox1", "ColorBox1_Selected", OptionKind::Colour, "clWhite"},
      {"ColorBox2", "ColorBox2_Selected", OptionKind::Colour, "clRed"},
      {"CheckBoxMarkOuter", "CheckBoxMarkOuter_Checked", OptionKind::Check, "FALSE"},
      {"ZoomFilterBox", "ZoomFilterBox_ItemIndex", OptionKind::Index, "9"},
      {"DelayedFiltering", "DelayedFiltering_Checked", OptionKind::Check, "TRUE"},
      {"ZoomwithScrollWheel", "ZoomwithScrollWheel_Checked", OptionKind::Check, "TRUE"},
      {"HideScrollBars", "HideScrollBars_Checked", OptionKind::Check, "TRUE"},
      {"LayerDrawBoxaroundLayers", "LayerDrawBoxaroundLayers_Checked", OptionKind::Check, "FALSE"},
      {"LayerPreviewQuality", "LayerPreviewQuality_ItemIndex", OptionKind::Index, "1"},
      {"CaptureMinimize", "CaptureMinimize_Checked", OptionKind::Check, "TRUE"},
      {"CaptureAutomatic", "CaptureAutomatic_Checked", OptionKind::Check, "TRUE"},
      {"CaptureIncludeCursor", "CaptureIncludeCursor_Checked", OptionKind::Check, "FALSE"},
      {"CaptureDelay", "CaptureDelay_Checked", OptionKind::Check, "FALSE"},
      {"CaptureDelayValue", "CaptureDelayValue_Value", OptionKind::Number, "50"},
      {"CaptureShowHint", "CaptureShowHint_Checked", OptionKind::Check, "TRUE"},
      {"MouseInteract", "MouseInteract_ItemIndex", OptionKind::Index, "0"},
      {"StyleComboBox", "StyleComboBox_ItemIndex", OptionKind::Index, "0"},
  };
  return keys;
}

const QStringList& SelectionRatioKeys() {
  static const QStringList keys = {
      "RememberSelectionRatio_Checked", "LandscapeSelectionAspectRatio_Checked",
      "PortraitSelectionAspectRatio_Checked", "FreeSelectionAspectRatio_Checked",
      "SelectionRatioFromImage_Checked", "CustomSelectionAspectRatio_Checked", "CustomSelectionAspectRatio_Value",
      "N10111_Checked", "N20211_Checked", "N15321_Checked", "N133431_Checked", "N166531_Checked",
      "N125541_Checked", "N14751_Checked", "N128971_Checked", "N1212101_Checked", "N1781691_Checked",
      "N1616101_Checked", "N141A4A3A21_Checked", "N129USLetter1_Checked"};
  return keys;
}

const QStringList& ZoomFilterNames() {
  static const QStringList names = {"None", "Triangle", "Hermite", "Bell", "BSpline", "Lanczos3", "Mitchell",
                                    "Nearest", "Linear", "FastLinear", "BiLinear", "BiCubic", "ProjectBW",
                                    "ProjectWB"};
  return names;
}

int WholeNumberAnswer(const std::optional<QString>& answer, int empty) {
  if (!answer || answer->isEmpty()) return empty;
  bool ok = false;
  const int value = answer->trimmed().toInt(&ok);
  return ok ? value : 0;
}

}  // namespace korvana::editor
