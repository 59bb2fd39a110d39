#include "viewer/browsing/rules/FilterTable.h"

#include <array>

namespace korvana::viewer {
namespace {

const char kKnownFormats[] =
    "*.TIF|*.TIFF|*.FAX|*.G3N|*.G3F|*.XIF|*.GIF|*.JPG|*.JPEG|*.JPE|*.JIF|*.PCX|*.BMP|*.DIB|*.RLE|*.ICO|*.CUR|"
    "*.PNG|*.DCM|*.DIC|*.DICOM|*.V2|*.WMF|*.EMF|*.TGA|*.TARGA|*.VDA|*.ICB|*.VST|*.PIX|*.PXM|*.PPM|*.PGM|*.PBM|"
    "*.WBMP|*.JP2|*.J2K|*.JPC|*.J2C|*.DCX|*.CRW|*.CR2|*.CR3|*.DNG|*.NEF|*.RAW|*.RAF|*.X3F|*.ORF|*.SRF|*.MRW|"
    "*.DCR|*.BAY|*.PEF|*.SR2|*.ARW|*.KDC|*.MEF|*.3FR|*.K25|*.ERF|*.CAM|*.CS1|*.DC2|*.DCS|*.FFF|*.MDC|*.MOS|"
    "*.NRW|*.PTX|*.PXN|*.RDC|*.RW2|*.RWL|*.IIQ|*.SRW|*.PSD|*.PSB|*.SVG|*.WDP|*.WEBP|*.HDP|*.JXR|*.DDS|*.HEIC|"
    "*.HEIF|*.HEICS|*.AVCS|*.HEIFS";

const char kCameraRaw[] =
    "*.CRW|*.CR2|*.CR3|*.DNG|*.NEF|*.RAW|*.RAF|*.X3F|*.ORF|*.SRF|*.MRW|*.DCR|*.BAY|*.PEF|*.SR2|*.ARW|*.KDC|"
    "*.MEF|*.3FR|*.K25|*.ERF|*.CAM|*.CS1|*.DC2|*.DCS|*.FFF|*.MDC|*.MOS|*.NRW|*.PTX|*.PXN|*.RDC|*.RW2|*.RWL|"
    "*.IIQ|*.SRW";

const char kVideo[] = "*.AVI|*.MPE|*.MPG|*.MPEG|*.WMV";

const std::array<TFilterRow, kFilterCount>& Rows() {
  static const std::array<TFilterRow, kFilterCount> rows = {{
      {"Custom Filter", QString()},
      {"All Known Image Formats", QString::fromLatin1(kKnownFormats)},
      {"All Known Image+Video Formats", QString::fromLatin1(kKnownFormats) + '|' + QString::fromLatin1(kVideo)},
      {"Standard Windows BitMap (*.BMP)", "*.BMP"},
      {"Standard Windows RLE (*.RLE)", "*.RLE"},
      {"Standard Windows DIB (*.DIB)", "*.DIB"},
      {"JPEG (*.JPG;*.JPE;*.JPEG)", "*.JPG|*.JPE|*.JPEG"},
      {"JPEG2000 (*.JP2;*.J2K;*.JPC;*.J2C)", "*.JP2|*.J2K|*.JPC|*.J2C"},
      {"JIF (*.JIF)", "*.JIF"},
      {"MetaFiles (*.EMF;*.WMF)", "*.EMF|*.WMF"},
      {"Icon and Cursor (*.ICO;*.CUR)", "*.ICO|*.CUR"},
      {"Compuserve (*.GIF)", "*.GIF"},
      {"Tif (*.TIF;*.TIFF;*.G3N;*.G3F;*.XIF)", "*.TIF|*.TIFF|*.G3N|*.G3F|*.XIF"},
      {"Truevision (*.TGA;*.VST;*.ICB;*.VDA)", "*.TGA|*.VST|*.ICB|*.VDA"},
      {"ZSoft Paintbrush (*.PCX)", "*.PCX"},
      {"Multipage PCX (*.DCX)", "*.DCX"},
      {"Portable pixel/gray map (*.PPM;*.PGM;*.PBM;*.PXM)", "*.PPM|*.PGM|*.PBM|*.PXM"},
      {"PIX (*.PIX)", "*.PIX"},
      {"Photoshop (*.PSD;*.PSB)", "*.PSD|*.PSB"},
      {"Scalable Vector Graphics (*.SVG)", "*.SVG"},
      {"GFI fax image (*.FAX)", "*.FAX"},
      {"Portable Network Graphic (*.PNG)", "*.PNG"},
      {"Wireless Bitmap (*.WBMP)", "*.WBMP"},
      {"DICOM Bitmap (*.DCM;*.DIC;*.DICOM)", "*.DCM|*.DIC|*.DICOM"},
      {"WebP (*.WEBP)", "*.WEBP"},
      {"Microsoft HD Photo and JPEG XR (*.WDP;*.HDP;*.JXR)", "*.WDP|*.HDP|*.JXR"},
      {"WIC (*.DDS;*.HEIC;*.HEIF;*.HEICS;*.AVCS;*.HEIFS)", "*.DDS|*.HEIC|*.HEIF|*.HEICS|*.AVCS|*.HEIFS"},
      {"Camera RAW (*.CRW;*.CR2;*.CR3;*.NEF;*.RAW..)", QString::fromLatin1(kCameraRaw)},
      {"Video (*.AVI;*.MPE;*.MPG;*.MPEG;*.WMV)", QString::fromLatin1(kVideo)},
  }};
  return rows;
}

// Space and the control characters count as blanks of the delimited-text split; NUL ends the text.
bool IsBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

}  // namespace

const TFilterRow* FilterRow(int row) {
  if (row < 0 || row >= kFilterCount) return nullptr;
  return &Rows()[static_cast<size_t>(row)];
}

QString FilterMenuItemName(int row) { return QStringLiteral("FilterPopupMenuFilter%1").arg(row + 1); }

QString KnownFormatsMask() { return QString::fromLatin1(kKnownFormats); }
QString CameraRawMask() { return QString::fromLatin1(kCameraRaw); }

QStringList SplitMaskEntries(const QString& mask) {
  const QString text = mask.toUpper();
  QStringList out;
  const int n = static_cast<int>(text.size());
  auto at = [&](int i) { return i < n ? text.at(i) : QChar(0); };
  int p = 0;
  while (IsBlank(at(p))) ++p;
  while (at(p).unicode() != 0) {
    QString entry;
    if (at(p) == u'"') {
      ++p;
      while (at(p).unicode() != 0) {
        if (at(p) == u'"') {
          if (at(p + 1) == u'"') {
            entry += u'"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        entry += at(p);
        ++p;
      }
    } else {
      const int start = p;
      while (at(p).unicode() > 32 && at(p) != u'|') ++p;
      entry = text.mid(start, p - start);
    }
    out << entry;
    while (IsBlank(at(p))) ++p;
    if (at(p) == u'|') {
      if (at(p + 1).unicode() == 0) out << QString();
      do {
        ++p;
      } while (IsBlank(at(p)));
    }
  }
  return out;
}

QString FileExtension(const QString& parseName) {
  const qsizetype slash = parseName.lastIndexOf(u'/');
  const qsizetype dot = parseName.lastIndexOf(u'.');
  if (dot < 0 || dot < slash) return QString();
  return parseName.mid(dot);
}

TExtensionMask::TExtensionMask(const QString& mask) : text_(mask) {
  star_ = mask.toUpper().startsWith(u'*');
  entries_ = SplitMaskEntries(mask);
  for (const QString& e : entries_) set_.insert(e);
}

QString TExtensionMask::Key(const QString& parseName) const {
  const QString ext = FileExtension(parseName).toUpper();
  return star_ ? QStringLiteral("*") + ext : ext;
}

bool TExtensionMask::Allows(const QString& parseName) const {
  // Entries are upper-cased already; the key is too, so set membership is the case-blind compare.
  return set_.contains(Key(parseName));
}

TEnumTestResult TestListItem(const TExtensionMask& mask, const QString& parseName, bool isFolder,
                             bool isControlPanel, bool allowOnEntry) {
  TEnumTestResult r;
  r.allowAsChild = allowOnEntry && !isControlPanel;
  if (isFolder) return r;
  r.tested = true;
  r.objAllowed = mask.Allows(parseName);
  if (!r.objAllowed) r.allowAsChild = false;
  return r;
}

}  // namespace korvana::viewer
