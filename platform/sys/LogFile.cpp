#include "platform/sys/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace korvana::detail {

bool AppendLogLine(const QString& path, const QString& line) {
  if (path.isEmpty()) return false;
  const QByteArray bytes = (line + '\n').toUtf8();
  const QByteArray p = path.toLocal8Bit();
  const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ssize_t n;
  do {
    n = ::write(fd, bytes.constData(), size_t(bytes.size()));
  } while (n < 0 && errno == EINTR);
  ::close(fd);
  return n == bytes.size();
}

QString EscapeLogField(const QString& field) {
  QString out;
  out.reserve(field.size());
  for (const QChar c : field) {
    if (c == '\r')
      out += QLatin1String("\\r");
    else if (c == '\n')
      out += QLatin1String("\\n");
    else if (c == '\t')
      out += QLatin1String("\\t");
    else
      out += c;
  }
  return out;
}

}  // namespace korvana::detail
