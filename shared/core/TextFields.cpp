#include "shared/core/TextFields.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace korvana {

QString GetDelimitedField(const QString& text, QChar separator, int n) {
  if (n < 2) return {};
  // Field n - 1 begins after separator n - 2 and ends at separator n - 1.
  qsizetype start = 0;
  for (int k = 0; k < n - 2; ++k) {
    const qsizetype at = text.indexOf(separator, start);
    if (at < 0) return {};
    start = at + 1;
  }
  const qsizetype end = text.indexOf(separator, start);
  if (end < 0) return {};
  return text.mid(start, end - start);
}

QString ListLinePath(const QString& line) {
  return line.contains(QLatin1Char('|')) ? GetDelimitedField(line, QLatin1Char('|'), 2) : line;
}

QString StripQuotes(const QString& text) {
  if (text.size() >= 2) {
    const QChar first = text.front();
    if (first == text.back() && (first == QLatin1Char('\'') || first == QLatin1Char('"')))
      return text.mid(1, text.size() - 2);
  }
  return text;
}

QString ReplacePlaceholder(const QString& text, const QString& token, const QString& value) {
  if (token.isEmpty()) return text;
  QString out;
  qsizetype from = 0;
  for (qsizetype at = text.indexOf(token, 0, Qt::CaseSensitive); at >= 0;
       at = text.indexOf(token, from, Qt::CaseSensitive)) {
    out += QStringView(text).mid(from, at - from);
    out += value;
    from = at + token.size();
  }
  out += QStringView(text).mid(from);
  return out;
}

QString NameWithoutExtension(const QString& path) {
  const QString name = path.mid(path.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return name;
  QString out = name;
  out.remove(out.indexOf(name.mid(dot)), name.size() - dot);
  return out;
}

bool GetFileTimes(const QString& path, QDateTime* creation, QDateTime* lastAccess, QDateTime* lastWrite) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct statx sx {};
  const bool ok = ::statx(fd, "", AT_EMPTY_PATH, STATX_ATIME | STATX_MTIME | STATX_BTIME, &sx) == 0;
  ::close(fd);
  if (!ok) return false;
  // Whole milliseconds of UTC; QDateTime's local form applies the zone's rules of that moment.
  auto local = [](const struct statx_timestamp& t) {
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000, Qt::UTC).toLocalTime();
  };
  if (creation) *creation = local((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime);
  if (lastAccess) *lastAccess = local(sx.stx_atime);
  if (lastWrite) *lastWrite = local(sx.stx_mtime);
  return true;
}

}  // namespace korvana
