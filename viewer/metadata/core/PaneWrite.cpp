#include "viewer/metadata/core/PaneWrite.h"

#include <QFileInfo>

#include <cmath>
#include <thread>
#include <vector>
#include <optional>

#include <QRegularExpression>

#include "platform/imaging/MetadataFields.h"

namespace korvana::viewer::metadata {

namespace {

using imaging::ExifTagEdit;

enum class Kind { Ascii, Xp, Comment, Rating };

// A text field of both grids: its rows, its tag.
struct TextField {
  int paneRow;
  int batchRow;
  Kind kind;
  int ifd;
  quint16 tag;
};

const TextField kTextFields[] = {
    {1, 1, Kind::Ascii, 0, 0x010E},    // Image Description
    {15, 2, Kind::Ascii, 0, 0x8298},   // Copyright
    {49, 3, Kind::Comment, 1, 0x9286}, // User Comment
    {51, 4, Kind::Ascii, 0, 0x013B},   // Artist
    {52, 5, Kind::Xp, 0, 0x9C9B},      // XP Title
    {53, 6, Kind::Xp, 0, 0x9C9C},      // XP Comment
    {54, 7, Kind::Xp, 0, 0x9C9D},      // XP Author
    {55, 8, Kind::Xp, 0, 0x9C9E},      // XP Keywords
    {56, 9, Kind::Xp, 0, 0x9C9F},      // XP Subject
    {57, 10, Kind::Rating, 0, 0x4746}, // XP Rating
};

// The GPS group's rows in the pane and in the batch writer: version, then latitude reference,
// degrees, minutes, seconds, then the same for the longitude.
constexpr int kPaneGps = 58;
constexpr int kBatchGps = 11;

struct Failure {
  int offset;  // row within the group or the field's row
  QString reason;
};

ExifTagEdit TextEdit(const TextField& f, const QString& text) {
  ExifTagEdit e;
  e.ifd = f.ifd;
  e.tag = f.tag;
  e.remove = text.isEmpty();
  switch (f.kind) {
    case Kind::Ascii:
      e.type = 2;
      e.bytes = text.toUtf8() + QByteArray(1, '\0');
      break;
    case Kind::Xp:
      e.type = 1;
      e.bytes = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2) + QByteArray(2, '\0');
      break;
    case Kind::Comment:
      e.type = 7;
      e.ucs2 = true;
      e.bytes = QByteArray("UNICODE\0", 8);
      e.text = text;
      break;
    case Kind::Rating:
      break;
  }
  return e;
}

// A whole number for the rating: -1 removes the tag.
std::optional<ExifTagEdit> RatingEdit(const TextField& f, const QString& text, QString* reason) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok || v < -1 || v > 65535) {
    *reason = QStringLiteral("\"%1\" is not a whole number from -1 to 65535").arg(text);
    return std::nullopt;
  }
  ExifTagEdit e;
  e.ifd = f.ifd;
  e.tag = f.tag;
  e.type = 3;
  e.remove = v == -1;
  e.numbers = {quint32(v)};
  return e;
}

// A decimal number with "." as separator (a "," is taken as well) as an unsigned rational.
bool Rational(const QString& text, std::vector<quint32>* out, QString* reason) {
  QString t = text.trimmed();
  t.replace(u',', u'.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) {
    *reason = QStringLiteral("\"%1\" is not a number").arg(text);
    return false;
  }
  if (v < 0 || v > 4e6) {
    *reason = QStringLiteral("%1 is not a number from 0 to 4000000").arg(text);
    return false;
  }
  // The smallest power-of-ten denominator that holds the value (to a millionth).
  quint32 den = 1;
  while (den < 1000000 && std::fabs(std::round(v * den) - v * den) > 1e-6 * den) den *= 10;
  out->push_back(quint32(std::llround(v * den)));
  out->push_back(den);
  return true;
}

// The GPS group from its nine cells (version, lat ref, d, m, s, lon ref, d, m, s); nullopt when the
// group is incomplete (nothing to write); a failure names the offset of the bad cell.
std::optional<std::vector<ExifTagEdit>> GpsEdits(const QStringList& cells, std::optional<Failure>* failure) {
  for (int k : {0, 1, 2, 3, 5, 6, 7})
    if (cells[k].isEmpty()) return std::nullopt;
  std::vector<ExifTagEdit> edits;
  ExifTagEdit version;
  version.ifd = 2;
  version.tag = 0x0000;
  version.type = 1;
  const QStringList parts = cells[0].split(QRegularExpression(QStringLiteral("[. ]")), Qt::SkipEmptyParts);
  bool ok = parts.size() == 4;
  for (int k = 0; ok && k < parts.size(); ++k) {
    const int b = parts[k].toInt(&ok);
    ok = ok && b >= 0 && b <= 255;
    version.bytes.append(char(b));
  }
  if (!ok) {
    *failure = Failure{0, QStringLiteral("\"%1\" is not a version of four numbers such as 2.2.0.0").arg(cells[0])};
    return std::nullopt;
  }
  edits.push_back(version);
  for (int side = 0; side < 2; ++side) {
    const int at = 1 + side * 4;
    ExifTagEdit ref;
    ref.ifd = 2;
    ref.tag = quint16(side == 0 ? 0x0001 : 0x0003);
    ref.type = 2;
    ref.bytes = cells[at].toUtf8() + QByteArray(1, '\0');
    edits.push_back(ref);
    ExifTagEdit dms;
    dms.ifd = 2;
    dms.tag = quint16(side == 0 ? 0x0002 : 0x0004);
    dms.type = 5;
    for (int k = 1; k <= 3; ++k) {
      QString reason;
      if (cells[at + k].isEmpty()) reason = QStringLiteral("a number is needed");
      else if (Rational(cells[at + k], &dms.numbers, &reason)) continue;
      *failure = Failure{at + k, reason};
      return std::nullopt;
    }
    edits.push_back(dms);
  }
  return edits;
}

// Makes out the failure of one cell (nothing to write).
GridWrite& Fail(GridWrite& out, int row, const QString& label, const QString& reason) {
  out.write = {};
  out.badRow = row;
  out.badLabel = label;
  out.reason = reason;
  return out;
}

QList<imaging::IptcItem> IptcItems(const QStringList& iptcRows, QList<int>* datasets, bool onlyFilled) {
  QList<imaging::IptcItem> items;
  const auto& table = imaging::IptcDatasetTable();
  for (int k = 0; k < int(table.size()) && k < iptcRows.size(); ++k) {
    const QStringList pieces = imaging::SplitSemicolonList(iptcRows[k]);
    if (onlyFilled && iptcRows[k].trimmed().isEmpty()) continue;
    datasets->append(table[size_t(k)].dataset);
    for (const QString& piece : pieces)
      if (!piece.isEmpty()) items.append({table[size_t(k)].dataset, piece});
  }
  return items;
}

}  // namespace

QString GridWrite::CellText() const {
  if (ok()) return {};
  return QStringLiteral("\"%1\" (row %2): %3").arg(badLabel).arg(badRow).arg(reason);
}

bool IsEditableExifRow(int row) {
  return row == 1 || row == 15 || row == 49 || (row >= 51 && row <= 66);
}

GridWrite PaneExifWrite(const QStringList& rows, const QSet<int>& editedRows) {
  GridWrite out;
  const QStringList& labels = imaging::ExifRowLabels();
  auto cell = [&](int row) { return row - 1 < rows.size() ? rows[row - 1] : QString(); };
  for (const TextField& f : kTextFields) {
    if (!editedRows.contains(f.paneRow)) continue;
    const QString text = cell(f.paneRow);
    if (f.kind == Kind::Rating) {
      if (text.isEmpty()) continue;
      QString reason;
      const auto e = RatingEdit(f, text, &reason);
      if (!e) return Fail(out, f.paneRow, labels[f.paneRow - 1], reason);
      out.write.exif.push_back(*e);
      continue;
    }
    out.write.exif.push_back(TextEdit(f, text));
  }
  bool gpsEdited = false;
  for (int row = kPaneGps; row < kPaneGps + 9; ++row) gpsEdited = gpsEdited || editedRows.contains(row);
  if (gpsEdited) {
    QStringList cells;
    for (int row = kPaneGps; row < kPaneGps + 9; ++row) cells << cell(row).trimmed();
    std::optional<Failure> failure;
    const auto gps = GpsEdits(cells, &failure);
    if (failure) return Fail(out, kPaneGps + failure->offset, labels[kPaneGps + failure->offset - 1], failure->reason);
    if (gps) out.write.exif.insert(out.write.exif.end(), gps->begin(), gps->end());
  }
  return out;
}

imaging::JpegFieldWrite PaneIptcWrite(const QStringList& iptcRows) {
  imaging::JpegFieldWrite w;
  w.writeIptc = true;
  w.iptcItems = IptcItems(iptcRows, &w.iptcDatasets, false);
  return w;
}

const QStringList& BatchExifLabels() {
  static const QStringList labels = {
      "Image Description", "Copyright", "User Comment", "Artist", "XP Title", "XP Comment", "XP Author",
      "XP Keywords", "XP Subject", "XP Rating", "GPS Version ID", "GPS Latitude Ref", "GPS Latitude Degrees",
      "GPS Latitude Minutes", "GPS Latitude Seconds", "GPS Longitude Ref", "GPS Longitude Degrees",
      "GPS Longitude Minutes", "GPS Longitude Seconds"};
  return labels;
}

GridWrite BatchWrite(const QStringList& exifRows, const QStringList& iptcRows) {
  GridWrite out;
  const QStringList& labels = BatchExifLabels();
  auto cell = [&](int row) { return row - 1 < exifRows.size() ? exifRows[row - 1] : QString(); };
  for (const TextField& f : kTextFields) {
    const QString text = cell(f.batchRow);
    if (text.isEmpty()) continue;
    if (f.kind == Kind::Rating) {
      QString reason;
      const auto e = RatingEdit(f, text, &reason);
      if (!e) return Fail(out, f.batchRow, labels[f.batchRow - 1], reason);
      out.write.exif.push_back(*e);
      continue;
    }
    out.write.exif.push_back(TextEdit(f, text));
  }
  QStringList cells;
  for (int row = kBatchGps; row < kBatchGps + 9; ++row) cells << cell(row).trimmed();
  std::optional<Failure> failure;
  const auto gps = GpsEdits(cells, &failure);
  if (failure) return Fail(out, kBatchGps + failure->offset, labels[kBatchGps + failure->offset - 1], failure->reason);
  if (gps) out.write.exif.insert(out.write.exif.end(), gps->begin(), gps->end());
  bool anyIptc = false;
  for (const QString& t : iptcRows) anyIptc = anyIptc || !t.trimmed().isEmpty();
  if (anyIptc) {
    out.write.writeIptc = true;
    out.write.iptcItems = IptcItems(iptcRows, &out.write.iptcDatasets, true);
  }
  return out;
}

QStringList WriteFieldsToFiles(const QStringList& paths, const imaging::JpegFieldWrite& write,
                               const std::function<bool(int)>& progress) {
  constexpr int kGroup = 48;
  QStringList failures;
  for (qsizetype from = 0; from < paths.size(); from += kGroup) {
    const QStringList group = paths.mid(from, kGroup);
    std::vector<QString> errors(size_t(group.size()));
    std::vector<std::thread> threads;
    threads.reserve(size_t(group.size()));
    for (qsizetype i = 0; i < group.size(); ++i) {
      const QString ext = QFileInfo(group[i]).suffix().toLower();
      if (ext != QLatin1String("jpg") && ext != QLatin1String("jpeg") && ext != QLatin1String("jpe")) continue;
      threads.emplace_back([&, i] {
        QString error;
        if (!imaging::WriteJpegFields(group[i], write, &error)) errors[size_t(i)] = error.isEmpty() ? QStringLiteral("not written") : error;
      });
    }
    for (std::thread& t : threads) t.join();
    for (qsizetype i = 0; i < group.size(); ++i)
      if (!errors[size_t(i)].isEmpty()) failures << group[i] + QStringLiteral(": ") + errors[size_t(i)];
    if (progress && !progress(int(from + group.size()))) break;
  }
  return failures;
}

}  // namespace korvana::viewer::metadata
