#include "multi_monitor/core/DellomarRules.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <numeric>

#include "platform/imaging/Imaging.h"
#include "platform/ini/IniFileStorage.h"
#include "platform/sys/MulDiv.h"
#include "shared/core/TextFields.h"

namespace korvana::dellomar {

QString EntryPath(const QString& entry) { return ListLinePath(entry); }

bool IsVideoEntry(const QString& entry) {
  const QString path = EntryPath(entry);
  const QString name = path.mid(path.lastIndexOf('/') + 1);
  const int dot = name.lastIndexOf('.');
  if (dot < 0) return false;
  const QString ext = name.mid(dot).toLower();
  return ext == ".avi" || ext == ".mpg" || ext == ".mpeg" || ext == ".wmv";
}

bool IsRecognisedImage(const QString& path) { return imaging::IsKnownImageFormat(path); }

QStringList SortDialogFiles(const QStringList& files) {
  if (files.size() < 2) return files;
  std::vector<QString> keys;
  keys.reserve(files.size());
  for (const QString& f : files) keys.push_back(f.toLower());
  std::vector<int> order(files.size());
  std::iota(order.begin(), order.end(), 0);
  // QString's operator< compares UTF-16 code units, as the ordinal comparison does.
  std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
  QStringList sorted;
  sorted.reserve(files.size());
  for (int i : order) sorted << files[i];
  return sorted;
}

QString CounterCaption(int caretIndex, int count, bool anySelected) {
  if (count <= 0) return kAppTitle;
  return QStringLiteral("%1 - %2 / %3").arg(kAppTitle).arg(anySelected ? caretIndex + 1 : 0).arg(count);
}

QList<int> WindowsForMonitorCount(int monitors) {
  QList<int> windows{1};
  for (int k = 2; k <= kImageWindowCount; ++k)
    if (monitors > k) windows << k;
  return windows;
}

QSize FirstMonitorSize(int ppi) { return {MulDiv(800, ppi, 96), MulDiv(600, ppi, 96)}; }

QString AddDialogFilter() {
  static const char* const rows[][2] = {
      {"All Known Image Formats",
       "*.TIF;*.TIFF;*.FAX;*.G3N;*.G3F;*.XIF;*.GIF;*.JPG;*.JPEG;*.JPE;*.JIF;*.PCX;*.BMP;*.DIB;*.RLE;*.ICO;*.CUR;"
       "*.PNG;*.DCM;*.DIC;*.DICOM;*.V2;*.WMF;*.EMF;*.TGA;*.TARGA;*.VDA;*.ICB;*.VST;*.PIX;*.PXM;*.PPM;*.PGM;*.PBM;"
       "*.WBMP;*.JP2;*.J2K;*.JPC;*.J2C;*.DCX;*.CRW;*.CR2;*.CR3;*.DNG;*.NEF;*.RAW;*.RAF;*.X3F;*.ORF;*.SRF;*.MRW;"
       "*.DCR;*.BAY;*.PEF;*.SR2;*.ARW;*.KDC;*.MEF;*.3FR;*.K25;*.ERF;*.CAM;*.CS1;*.DC2;*.DCS;*.FFF;*.MDC;*.MOS;"
       "*.NRW;*.PTX;*.PXN;*.RDC;*.RW2;*.RWL;*.IIQ;*.SRW;*.PSD;*.PSB;*.SVG;*.WDP;*.WEBP;*.HDP;*.JXR;*.DDS;*.HEIC;"
       "*.HEIF;*.HEICS;*.AVCS;*.HEIFS"},
      {"Tiff (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)", "*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif"},
      {"CompuServe Bitmap (*.gif)", "*.gif"},
      {"JPEG (*.jpg;*.jpeg;*.jpe;*.jif)", "*.jpg;*.jpeg;*.jpe;*.jif"},
      {"PaintBrush (*.pcx)", "*.pcx"},
      {"Multipage PCX (*.dcx)", "*.dcx"},
      {"Windows Bitmap (*.bmp;*.dib;*.rle)", "*.bmp;*.dib;*.rle"},
      {"Windows Icon (*.ico)", "*.ico"},
      {"Windows Cursor (*.cur)", "*.cur"},
      {"Portable Network Graphics (*.png)", "*.png"},
      {"Windows Metafile (*.wmf)", "*.wmf"},
      {"Enhanced Windows Metafile (*.emf)", "*.emf"},
      {"Targa Bitmap (*.tga;*.targa;*.vda;*.icb;*.vst;*.pix)", "*.tga;*.targa;*.vda;*.icb;*.vst;*.pix"},
      {"Photoshop (*.psd;*.psb)", "*.psd;*.psb"},
      {"Scalable Vector Graphics (*.svg)", "*.svg"},
      {"Portable Pixmap, GrayMap, BitMap (*.pxm;*.ppm;*.pgm;*.pbm)", "*.pxm;*.ppm;*.pgm;*.pbm"},
      {"Wireless Bitmap (*.wbmp)", "*.wbmp"},
      {"JPEG2000 (*.jp2;*.j2k;*.jpc;*.j2c)", "*.jp2;*.j2k;*.jpc;*.j2c"},
      {"DICOM Bitmap (*.dcm;*.dic;*.dicom)", "*.dcm;*.dic;*.dicom"},
      {"Microsoft HD Photo and JPEG XR (*.wdp;*.hdp;*.jxr)", "*.wdp;*.hdp;*.jxr"},
      {"WebP (*.webp)", "*.webp"},
      {"WIC (*.dds;*.heic;*.heif;*.heics;*.avcs;*.heifs)", "*.dds;*.heic;*.heif;*.heics;*.avcs;*.heifs"},
      {"Camera RAW (*.crw;*.cr2;*.cr3;*.dng;*.nef;*.raw;*.raf;*.x3f..)",
       "*.crw;*.cr2;*.cr3;*.dng;*.nef;*.raw;*.raf;*.x3f;*.orf;*.srf;*.mrw;*.dcr;*.bay;*.pef;*.sr2;*.arw;*.kdc;"
       "*.mef;*.3fr;*.k25;*.erf;*.cam;*.cs1;*.dc2;*.dcs;*.fff;*.mdc;*.mos;*.nrw;*.ptx;*.pxn;*.rdc;*.rw2;*.rwl;"
       "*.iiq;*.srw"},
  };
  QStringList parts;
  for (const auto& row : rows) parts << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
  return parts.join('|');
}

void UpdateListActions(CommandStates* s, int count, int selectedCount) {
  if (count == 0) {
    *s = CommandStates{};
  } else {
    s->clearAll = s->selectAll = s->saveFavorites = s->browseAll = true;
    s->browseAllChecked = false;
  }
  if (selectedCount == 1) s->search = true;
}

void UpdateSelectionActions(CommandStates* s, int selectedCount, bool browseAllDown) {
  const bool any = selectedCount > 0;
  s->clearSelection = s->moveButtons = s->editor = any;
  s->reload = any && browseAllDown;
  s->search = selectedCount == 1;
}

QStringList GeometryKeys() {
  QStringList keys;
  for (int n = 1; n <= kImageWindowCount; ++n)
    for (const char* part : {"Width", "Height", "Left", "Top"}) keys << QStringLiteral("Form%1%2").arg(n).arg(part);
  return keys;
}

void WriteGeometries(TIniFileStorage& storage, const WindowGeometries& g) {
  for (int n = 0; n < kImageWindowCount; ++n) {
    const QString form = QStringLiteral("Form%1").arg(n + 1);
    storage.WriteInteger(kSection, form + "Width", g[n].width);
    storage.WriteInteger(kSection, form + "Height", g[n].height);
    storage.WriteInteger(kSection, form + "Left", g[n].left);
    storage.WriteInteger(kSection, form + "Top", g[n].top);
  }
}

void ReadGeometries(const TIniFileStorage& storage, WindowGeometries* g) {
  for (int n = 0; n < kImageWindowCount; ++n) {
    const QString form = QStringLiteral("Form%1").arg(n + 1);
    WindowGeometry& w = (*g)[n];
    w.width = storage.ReadInteger(kSection, form + "Width", w.width);
    w.height = storage.ReadInteger(kSection, form + "Height", w.height);
    w.left = storage.ReadInteger(kSection, form + "Left", w.left);
    w.top = storage.ReadInteger(kSection, form + "Top", w.top);
  }
}

OpenWithStates DefaultOpenWithStates() {
  OpenWithStates states;
  for (int n = 0; n < kOpenWithCount; ++n) states[n] = {QStringLiteral("%1.").arg(n + 1), false};
  return states;
}

void WriteOpenWithStates(TIniFileStorage& storage, const OpenWithStates& states) {
  for (int n = 0; n < kOpenWithCount; ++n) {
    const QString item = QStringLiteral("OpenWithProgram%1").arg(n + 1);
    storage.WriteString(kSection, item + "_Caption", states[n].caption);
    storage.WriteBool(kSection, item + "_Enabled", states[n].enabled);
  }
}

void ReadOpenWithStates(const TIniFileStorage& storage, OpenWithStates* states) {
  for (int n = 0; n < kOpenWithCount; ++n) {
    const QString item = QStringLiteral("OpenWithProgram%1").arg(n + 1);
    (*states)[n].caption = storage.ReadString(kSection, item + "_Caption", (*states)[n].caption);
    (*states)[n].enabled = storage.ReadBool(kSection, item + "_Enabled", (*states)[n].enabled);
  }
}

}  // namespace korvana::dellomar
