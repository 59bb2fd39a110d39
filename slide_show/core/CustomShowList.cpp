#include "slide_show/core/CustomShowList.h"

#include <algorithm>


namespace korvana::carovex {

void SortSelectedFiles(QStringList& files) {
  // Keys computed once: the sort compares n log n times, lower-casing each name only once.
  std::vector<std::pair<QString, qsizetype>> keyed;
  keyed.reserve(size_t(files.size()));
  for (qsizetype i = 0; i < files.size(); ++i) keyed.emplace_back(files.at(i).toLower(), i);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return QString::compare(a.first, b.first) < 0; });
  QStringList out;
  out.reserve(files.size());
  for (const auto& k : keyed) out << files.at(k.second);
  files = out;
}

QStringList RemoveDuplicatesAndSort(const QStringList& lines) {
  return korvana::RemoveDuplicatesAndSort(lines, Qt::CaseInsensitive);
}

QString EditorCaption(int currentRow, int count) {
  if (count <= 0) return QString();
  return QStringLiteral("%1 - %2 / %3").arg(QLatin1String(kEditorCaption)).arg(currentRow + 1).arg(count);
}

QString ChangeLine(const QString& line, const CustomShowSettings& settings) {
  return FormatCustomShowEntry(CustomShowEntry{CustomShowEntryPath(line), settings});
}

QString UndoLine(const QString& line) { return CustomShowEntryPath(line); }

QStringList DroppedLines(const QStringList& files) { return DroppedPictures(files, 260); }

QStringList AddDialogFilters(const QString& pictureMask) {
  QStringList all;
  for (const QString& m : pictureMask.split(u';', Qt::SkipEmptyParts)) {
    all << m;
    if (m.compare(QLatin1String("*.TIF"), Qt::CaseInsensitive) == 0) all << QStringLiteral("*.TIFF");
    if (m.compare(QLatin1String("*.JPG"), Qt::CaseInsensitive) == 0) all << QStringLiteral("*.JPEG");
    if (m.compare(QLatin1String("*.DIC"), Qt::CaseInsensitive) == 0) all << QStringLiteral("*.DICOM");
  }
  QStringList filters{QStringLiteral("All Known Image Formats (%1)").arg(all.join(u' '))};
  for (const char* family :
       {"Tiff (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)", "CompuServe Bitmap (*.gif)", "JPEG (*.jpg;*.jpeg;*.jpe;*.jif)",
        "PaintBrush (*.pcx)", "Multipage PCX (*.dcx)", "Windows Bitmap (*.bmp;*.dib;*.rle)", "Windows Icon (*.ico)",
        "Windows Cursor (*.cur)", "Portable Network Graphics (*.png)", "Windows Metafile (*.wmf)",
        "Enhanced Windows Metafile (*.emf)", "Targa Bitmap (*.tga;*.targa;*.vda;*.icb;*.vst;*.pix)",
        "Photoshop (*.psd;*.psb)", "Scalable Vector Graphics (*.svg)",
        "Portable Pixmap, GrayMap, BitMap (*.pxm;*.ppm;*.pgm;*.pbm)", "Wireless Bitmap (*.wbmp)",
        "JPEG2000 (*.jp2;*.j2k;*.jpc;*.j2c)", "DICOM Bitmap (*.dcm;*.dic;*.dicom)",
        "Microsoft HD Photo and JPEG XR (*.wdp;*.hdp;*.jxr)", "WebP (*.webp)",
        "WIC (*.dds;*.heic;*.heif;*.heics;*.avcs;*.heifs)"}) {
    // Qt's filter syntax separates the masks with spaces.
    filters << QString::fromLatin1(family).replace(u';', u' ');
  }
  // The camera formats: the masks from "*.CRW" to "*.SRW" of the scan masks, in lower case.
  const QStringList masks = pictureMask.toLower().split(u';', Qt::SkipEmptyParts);
  const qsizetype first = masks.indexOf(QLatin1String("*.crw")), last = masks.indexOf(QLatin1String("*.srw"));
  if (first >= 0 && last >= first)
    filters << QStringLiteral("Camera RAW (%1)").arg(masks.mid(first, last - first + 1).join(u' '));
  return filters;
}

}  // namespace korvana::carovex
