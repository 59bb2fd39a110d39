#include "editor/core/EffectsRules.h"

#include <QFileInfo>
#include <algorithm>

#include "editor/core/ImageCommandRules.h"
#include "shared/core/TextFields.h"

namespace korvana::editor {

int MergePercent(int trackBarPosition) { return 100 - std::clamp(trackBarPosition, 0, 100); }

QString MergeGroupCaption(int trackBarPosition) {
  return " Merge " + QString::number(MergePercent(trackBarPosition)) + "% ";
}

QString MergeSourceItem(const QString& caption) { return caption.mid(caption.lastIndexOf('/') + 1); }

int ComparePercent(const QString& answer) {
  return answer.isEmpty() ? kDefaultComparePercent : WholeNumber(answer);
}

bool IsGifDocumentPath(const QString& path) {
  return QFileInfo(path.trimmed()).suffix().trimmed().toLower() == "gif";
}

QString OptimizedGifPath(const QString& source) {
  const QString path = source.trimmed();
  const QString name = QFileInfo(path).fileName();
  const int dot = int(name.lastIndexOf('.'));
  const QString extension = dot >= 0 ? name.mid(dot) : QString();
  const int slash = int(path.lastIndexOf('/'));
  return path.left(slash + 1) + NameWithoutExtension(path) + "_Optimized" + extension;
}

}  // namespace korvana::editor
