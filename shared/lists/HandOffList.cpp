#include "shared/lists/HandOffList.h"

#include "platform/imaging/Imaging.h"
#include "shared/core/CommandLine.h"
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "platform/text/TextCodec.h"

namespace korvana {

bool IsListablePath(const QString& path) {
  if (path.isEmpty()) return false;
  for (const QChar c : path)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0) return false;
  return true;
}

static QStringList Listable(const QStringList& paths, QStringList* refused) {
  QStringList kept;
  kept.reserve(paths.size());
  for (const QString& p : paths) {
    if (IsListablePath(p)) kept.append(p);
    else if (refused) refused->append(p);
  }
  return kept;
}

QByteArray HandOffListBytes(const QStringList& paths) {
  return EncodeText(JoinLinesCrLf(Listable(paths, nullptr)), TextEncoding::Utf16LE);
}

bool WriteHandOffList(const QString& file, const QStringList& paths, QStringList* refused, QString* error) {
  if (refused) refused->clear();
  const QStringList kept = Listable(paths, refused);
  return WriteFileAtomic(file, EncodeText(JoinLinesCrLf(kept), TextEncoding::Utf16LE), error);
}

QStringList ParseHandOffList(const QByteArray& bytes) {
  QStringList paths;
  for (const QString& line : SplitLines(DecodeText(bytes).text))
    if (!line.isEmpty() && !line.contains(QChar(0))) paths.append(line);
  return paths;
}

bool ReadHandOffList(const QString& file, QStringList* paths, QString* error) {
  QByteArray bytes;
  if (!ReadFileBytes(file, &bytes, kMaxListFileBytes)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(file);
    return false;
  }
  *paths = ParseHandOffList(bytes);
  return true;
}

bool TakeHandOffList(const QString& file, QStringList* paths, QString* error) {
  paths->clear();
  const QFileInfo info(file);
  // The claimed name differs from every name a sender writes or a reader looks for.
  const QString claimed = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".taken-") +
                          QUuid::createUuid().toString(QUuid::Id128);
  if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(claimed).constData()) != 0) {
    if (error) *error = QStringLiteral("no list %1").arg(file);
    return false;
  }
  const bool ok = ReadHandOffList(claimed, paths, error);
  QFile::remove(claimed);
  return ok;
}

QStringList HandOffArgumentPaths(const QStringList& args, const QString& workFolder) {
  QStringList paths;
  for (const QString& path : ResolvePathArguments(args, {QStringLiteral("/portable")}, workFolder))
    if (!path.isEmpty() && path != QLatin1String("/portable") && imaging::IsKnownImageFormat(path)) paths << path;
  return paths;
}

void HandArgumentsOff(const QString& file, const QStringList& args, const QString& workFolder) {
  if (args.isEmpty() || QFileInfo::exists(file)) return;
  const QStringList paths = HandOffArgumentPaths(args, workFolder);
  if (!paths.isEmpty()) WriteHandOffList(file, paths);
}

}  // namespace korvana
