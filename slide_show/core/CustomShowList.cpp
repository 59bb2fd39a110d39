#include "slide_show/core/CustomShowList.h"

#include <QCollator>
#include <QFileInfo>
#include <algorithm>
#include <numeric>

#include "platform/imaging/Imaging.h"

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
  QCollator coll;
  coll.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<std::pair<QCollatorSortKey, qsizetype>> keyed;
  keyed.reserve(size_t(lines.size()));
  // Keyed by the case-folded line, so lines equal but for case sort next to each other in any locale.
  for (qsizetype i = 0; i < lines.size(); ++i) keyed.emplace_back(coll.sortKey(lines.at(i).toCaseFolded()), i);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
  QStringList out;
  out.reserve(lines.size());
  for (const auto& k : keyed) {
    // Equal without regard to case: the first of them (stable order) stays.
    const QString& line = lines.at(k.second);
    if (!out.isEmpty() && QString::compare(out.last(), line, Qt::CaseInsensitive) == 0) continue;
    out << line;
  }
  return out;
}

QList<int> MoveSelectedUp(QStringList& lines, const QList<int>& selected) {
  QList<int> rows = selected;
  std::sort(rows.begin(), rows.end());
  QList<int> out;
  int floor = 0;  // a selected row cannot pass the row above it once that one stayed
  for (int r : rows) {
    if (r < 0 || r >= lines.size()) continue;
    if (r > floor) {
      lines.swapItemsAt(r, r - 1);
      out << r - 1;
      floor = r;
    } else {
      out << r;
      floor = r + 1;
    }
  }
  return out;
}

QList<int> MoveSelectedDown(QStringList& lines, const QList<int>& selected) {
  QList<int> rows = selected;
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  QList<int> out;
  int ceiling = int(lines.size()) - 1;
  for (int r : rows) {
    if (r < 0 || r >= lines.size()) continue;
    if (r < ceiling) {
      lines.swapItemsAt(r, r + 1);
      out << r + 1;
      ceiling = r;
    } else {
      out << r;
      ceiling = r - 1;
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

QString EditorCaption(int currentRow, int count) {
  if (count <= 0) return QString();
  return QStringLiteral("%1 - %2 / %3").arg(QLatin1String(kEditorCaption)).arg(currentRow + 1).arg(count);
}

QString ChangeLine(const QString& line, const CustomShowSettings& settings) {
  return FormatCustomShowEntry(CustomShowEntry{CustomShowEntryPath(line), settings});
}

QString UndoLine(const QString& line) { return CustomShowEntryPath(line); }

QList<int> NonExistentRows(const QStringList& lines) {
  QList<int> rows;
  for (int i = 0; i < lines.size(); ++i)
    if (!QFileInfo(CustomShowEntryPath(lines.at(i))).isFile()) rows << i;
  return rows;
}

QStringList DroppedLines(const QStringList& files) {
  QStringList out;
  for (const QString& f : files)
    if (f.size() <= 260 && !f.contains(u'|') && QFileInfo(f).isFile() && imaging::IsKnownImageFormat(f)) out << f;
  return out;
}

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
