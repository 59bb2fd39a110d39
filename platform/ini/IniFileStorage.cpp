#include "platform/ini/IniFileStorage.h"

#include <QFile>
#include <QLocale>
#include <cmath>
#include <sys/stat.h>

#include "platform/text/AtomicFile.h"

namespace korvana {
namespace {

const QString kListCount = QStringLiteral("Count");

QString ListSection(const QString& section, const QString& key) { return JoinIniPath(section, key); }

// Day 0 of the day numbers.
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

}  // namespace

IniPath SplitIniPath(const QString& path, const QString& defaultSection) {
  QString p = path;
  while (p.startsWith(u'\\')) p.remove(0, 1);
  const qsizetype cut = p.lastIndexOf(u'\\');
  if (cut < 0) return {defaultSection, p};
  return {p.left(cut), p.mid(cut + 1)};
}

QString JoinIniPath(const QString& basePath, const QString& key) {
  QString base = basePath;
  while (base.endsWith(u'\\')) base.chop(1);
  if (base.isEmpty()) return key;
  return base + u'\\' + key;
}

TIniFileStorage::TIniFileStorage(const QString& fileName) : fileName_(fileName) { LoadFromDisk(); }

TIniFileStorage::~TIniFileStorage() {
  // A destructor has no one to tell of a failed save; the file on disk stays as it was then. Owners
  // that must know flush before.
  if (flushOnDestroy_) (void)Flush();
}

void TIniFileStorage::SetFileName(const QString& fileName) {
  fileName_ = fileName;
  journal_.clear();
  lastSet_.clear();
  LoadFromDisk();
}

TIniFileStorage::FileStamp TIniFileStorage::Stamp() const {
  FileStamp s;
  struct stat st {};
  const QByteArray native = QFile::encodeName(fileName_);
  if (::stat(native.constData(), &st) != 0) return s;
  s.exists = true;
  s.regular = S_ISREG(st.st_mode);
  s.size = qint64(st.st_size);
  s.device = quint64(st.st_dev);
  s.inode = quint64(st.st_ino);
  s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
  return s;
}

void TIniFileStorage::LoadFromDisk() const {
  stamp_ = Stamp();
  QByteArray bytes;
  if (stamp_.regular && ReadFileBytes(fileName_, &bytes)) {
    const DecodedText d = DecodeText(bytes);
    doc_.Parse(d.text);
    fileEncoding_ = bytes.isEmpty() ? TextEncoding::SystemCodePage : d.encoding;
  } else {
    doc_.Clear();
    fileEncoding_ = TextEncoding::SystemCodePage;
  }
  for (const Op& op : journal_) Apply(doc_, op);
}

void TIniFileStorage::Reload() { LoadFromDisk(); }

void TIniFileStorage::MaybeReload() const {
  if (!autoReload_) return;
  if (Stamp() == stamp_) return;
  LoadFromDisk();
}

void TIniFileStorage::Apply(IniDocument& doc, const Op& op) {
  switch (op.kind) {
    case OpKind::Set:
      doc.SetValue(op.section, op.key, op.value);
      break;
    case OpKind::DeleteKey:
      doc.DeleteKey(op.section, op.key);
      break;
    case OpKind::EraseSection:
      doc.EraseSection(op.section);
      break;
  }
}

bool TIniFileStorage::Record(Op op) {
  if (op.kind == OpKind::Set) {
    if (!doc_.SetValue(op.section, op.key, op.value)) return false;
    const QString id = op.section.trimmed().toCaseFolded() + u'\n' + op.key.trimmed().toCaseFolded();
    auto it = lastSet_.constFind(id);
    if (it != lastSet_.constEnd()) {
      journal_[it.value()] = std::move(op);  // same place in the replay, same result
    } else {
      lastSet_.insert(id, journal_.size());
      journal_.push_back(std::move(op));
    }
  } else {
    Apply(doc_, op);
    lastSet_.clear();
    journal_.push_back(std::move(op));
  }
  return autoFlush_ ? Flush() : true;
}

bool TIniFileStorage::Flush() { return SaveNow(false); }

bool TIniFileStorage::SaveNow(bool evenWhenUnchanged) {
  if (journal_.empty() && !evenWhenUnchanged) return true;
  // Programs of the suite save the same files: the read, merge and write below happen under the
  // file's lock, so a save never drops what another one wrote in between. The lock file sits beside
  // the INI because the INI itself is replaced by a rename.
  const TFileLock lock(fileName_);
  const FileStamp before = Stamp();
  QByteArray bytes;
  if (before.exists && (!before.regular || !ReadFileBytes(fileName_, &bytes))) {
    // Writing now would replace content we could not see.
    lastError_ = QStringLiteral("cannot read %1").arg(fileName_);
    return false;
  }
  IniDocument merged;
  TextEncoding encoding = TextEncoding::SystemCodePage;
  if (before.exists) {
    const DecodedText d = DecodeText(bytes);
    merged.Parse(d.text);
    if (!bytes.isEmpty()) encoding = d.encoding;
  }
  if (encoding_) encoding = *encoding_;
  for (const Op& op : journal_) Apply(merged, op);
  const QByteArray out = EncodeText(merged.ToText(), encoding);
  if (!before.exists || out != bytes) {
    QString error;
    if (!WriteFileAtomic(fileName_, out, &error)) {
      lastError_ = error;
      return false;
    }
  }
  doc_ = std::move(merged);
  journal_.clear();
  lastSet_.clear();
  fileEncoding_ = encoding;
  stamp_ = Stamp();
  lastError_.clear();
  return true;
}

QString TIniFileStorage::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  MaybeReload();
  const std::optional<QString> v = doc_.Value(section, key);
  return v ? *v : defaultValue;
}

int TIniFileStorage::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
  MaybeReload();
  const std::optional<QString> v = doc_.Value(section, key);
  if (!v) return defaultValue;
  if (v->isEmpty()) return 0;
  bool ok = false;
  const int n = v->toInt(&ok, 10);
  return ok ? n : defaultValue;
}

std::optional<bool> TIniFileStorage::ParseBool(const QString& text) {
  const QString t = text.trimmed();
  for (const char* s : {"TRUE", "YES", "Y", "1"})
    if (t.compare(QLatin1String(s), Qt::CaseInsensitive) == 0) return true;
  for (const char* s : {"FALSE", "NO", "N", "0"})
    if (t.compare(QLatin1String(s), Qt::CaseInsensitive) == 0) return false;
  return std::nullopt;
}

bool TIniFileStorage::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
  MaybeReload();
  const std::optional<QString> v = doc_.Value(section, key);
  if (!v) return defaultValue;
  return ParseBool(*v).value_or(defaultValue);
}

double TIniFileStorage::ReadFloat(const QString& section, const QString& key, double defaultValue) const {
  MaybeReload();
  const std::optional<QString> v = doc_.Value(section, key);
  if (!v) return defaultValue;
  QString t = *v;
  t.replace(u',', u'.');
  bool ok = false;
  const double d = QLocale::c().toDouble(t, &ok);
  return ok && std::isfinite(d) ? d : defaultValue;
}

double TIniFileStorage::DateTimeToSerial(const QDateTime& value) {
  const qint64 days = kEpoch.daysTo(value.date());
  const double frac = double(value.time().msecsSinceStartOfDay()) / kMsPerDay;
  // Before day 0 the fraction counts forward from midnight although the day number is negative.
  return days >= 0 ? double(days) + frac : double(days) - frac;
}

std::optional<QDateTime> TIniFileStorage::SerialToDateTime(double serial) {
  // 0001-01-01 is day -693593, 9999-12-31 is day 2958465.
  if (!std::isfinite(serial) || serial <= -693594.0 || serial >= 2958466.0) return std::nullopt;
  const double whole = std::trunc(serial);
  qint64 ms = std::llround(std::fabs(serial - whole) * kMsPerDay);
  qint64 days = qint64(whole);
  if (ms >= qint64(kMsPerDay)) {  // rounding reached the next midnight
    ms -= qint64(kMsPerDay);
    days += serial < 0 ? -1 : 1;
  }
  const QDate date = kEpoch.addDays(days);
  if (!date.isValid() || date.year() < 1 || date.year() > 9999) return std::nullopt;
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QDateTime TIniFileStorage::ReadDateTime(const QString& section, const QString& key,
                                        const QDateTime& defaultValue) const {
  MaybeReload();
  const std::optional<QString> v = doc_.Value(section, key);
  if (!v) return defaultValue;
  QString t = *v;
  t.replace(u',', u'.');
  bool ok = false;
  const double d = QLocale::c().toDouble(t, &ok);
  if (!ok) return defaultValue;
  return SerialToDateTime(d).value_or(defaultValue);
}

TColor TIniFileStorage::ReadColor(const QString& section, const QString& key, TColor defaultValue) const {
  MaybeReload();
  const std::optional<QString> v = doc_.Value(section, key);
  if (!v) return defaultValue;
  bool ok = false;
  const TColor c = StringToColor(*v, &ok);
  return ok ? c : defaultValue;
}

std::optional<QStringList> TIniFileStorage::TryReadStringList(const QString& section, const QString& key) const {
  MaybeReload();
  const QString listSection = ListSection(section, key);
  if (!doc_.SectionExists(listSection)) return std::nullopt;
  bool ok = false;
  const std::optional<QString> countText = doc_.Value(listSection, kListCount);
  const int count = countText ? countText->toInt(&ok) : 0;
  if (!ok || count < 0) return std::nullopt;
  // A count larger than the section can hold is a damaged file; read what is there.
  const int limit = std::min<qsizetype>(count, doc_.Keys(listSection).size());
  QStringList out;
  out.reserve(limit);
  for (int i = 0; i < limit; ++i)
    out.append(doc_.Value(listSection, QStringLiteral("Item%1").arg(i)).value_or(QString()));
  return out;
}

QStringList TIniFileStorage::ReadStringList(const QString& section, const QString& key,
                                            const QStringList& defaultValue) const {
  return TryReadStringList(section, key).value_or(defaultValue);
}

bool TIniFileStorage::SectionExists(const QString& section) const {
  MaybeReload();
  return doc_.SectionExists(section);
}

bool TIniFileStorage::ValueExists(const QString& section, const QString& key) const {
  MaybeReload();
  return doc_.ValueExists(section, key);
}

QStringList TIniFileStorage::ReadSection(const QString& section) const {
  MaybeReload();
  return doc_.Keys(section);
}

QList<QPair<QString, QString>> TIniFileStorage::ReadSectionValues(const QString& section) const {
  MaybeReload();
  return doc_.Entries(section);
}

QStringList TIniFileStorage::ReadSections() const {
  MaybeReload();
  return doc_.Sections();
}

bool TIniFileStorage::WriteString(const QString& section, const QString& key, const QString& value) {
  MaybeReload();
  return Record({OpKind::Set, section, key, value});
}

bool TIniFileStorage::WriteInteger(const QString& section, const QString& key, int value) {
  return WriteString(section, key, QString::number(value));
}

bool TIniFileStorage::WriteBool(const QString& section, const QString& key, bool value) {
  return WriteString(section, key, BoolText(value));
}

bool TIniFileStorage::WriteFloat(const QString& section, const QString& key, double value) {
  if (!std::isfinite(value)) return false;
  return WriteString(section, key, QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest));
}

bool TIniFileStorage::WriteDateTime(const QString& section, const QString& key, const QDateTime& value) {
  if (!value.isValid()) return false;
  return WriteFloat(section, key, DateTimeToSerial(value));
}

bool TIniFileStorage::WriteColor(const QString& section, const QString& key, TColor value) {
  return WriteString(section, key, ColorToString(value));
}

bool TIniFileStorage::WriteStringList(const QString& section, const QString& key, const QStringList& values) {
  const QString listSection = ListSection(section, key);
  if (!IniDocument::IsValidSectionName(listSection) || !IniDocument::IsValidKeyName(key)) return false;
  // One save for the whole list, not one per item.
  const bool autoFlush = autoFlush_;
  autoFlush_ = false;
  MaybeReload();
  Record({OpKind::EraseSection, listSection, QString(), QString()});
  bool ok = Record({OpKind::Set, listSection, kListCount, QString::number(values.size())});
  for (qsizetype i = 0; i < values.size(); ++i)
    ok = Record({OpKind::Set, listSection, QStringLiteral("Item%1").arg(i), values[i]}) && ok;
  autoFlush_ = autoFlush;
  return autoFlush_ ? Flush() && ok : ok;
}

bool TIniFileStorage::DeleteKey(const QString& section, const QString& key) {
  MaybeReload();
  return Record({OpKind::DeleteKey, section, key, QString()});
}

bool TIniFileStorage::EraseSection(const QString& section) {
  MaybeReload();
  return Record({OpKind::EraseSection, section, QString(), QString()});
}

TMemIniFile::TMemIniFile(const QString& fileName) : TIniFileStorage(fileName) { SetFlushOnDestroy(false); }

}  // namespace korvana
