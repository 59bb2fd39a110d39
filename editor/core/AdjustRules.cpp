#include "editor/core/AdjustRules.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "editor/core/SelectionRatio.h"
#include "platform/imaging/Imaging.h"

namespace korvana::editor {

QString CurvesFolder(const QString& exeFolder) { return exeFolder + "/Curves"; }
QString MaskFolder(const QString& exeFolder) { return exeFolder + "/Mask"; }

std::optional<QStringList> CurvePresetNames(const QString& folder) {
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return std::nullopt;
  QStringList names;
  for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (file.size() > 4 && file.endsWith(QLatin1String(".acv"))) names << file.chopped(4);
  }
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

QString CurvePresetPath(const QString& folder, const QString& name) { return folder + "/" + name + ".acv"; }

QStringList MaskPictures(const QString& folder) {
  QStringList paths;
  if (folder.isEmpty()) return paths;
  const QDir dir(folder);
  for (const QString& file : dir.entryList(QDir::Files, QDir::Name))
    if (imaging::IsKnownImageFormat(file)) paths << dir.filePath(file);
  return paths;
}

double EitherDecimal(const QString& text, QChar separator) {
  if (const auto v = ParseDecimal(text, separator)) return *v;
  QString swapped = text;
  for (QChar& c : swapped) {
    if (c == '.') c = ',';
    else if (c == ',') c = '.';
  }
  if (const auto v = ParseDecimal(swapped, separator)) return *v;
  return 0;
}

QString AutoImageEnhanceCaption(int page) { return QString("Auto Image Enhance %1").arg(std::clamp(page, 0, 2) + 1); }

}  // namespace korvana::editor
