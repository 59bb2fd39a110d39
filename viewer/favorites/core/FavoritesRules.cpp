#include "viewer/favorites/core/FavoritesRules.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "platform/sys/Trash.h"
#include "shared/lists/CustomShowEntry.h"
#include "shared/lists/ListEditing.h"

namespace korvana::viewer {

QString FavoriteEntryPath(const QString& entry) { return CustomShowEntryPath(entry); }

QStringList FavoriteEntryPaths(const QStringList& entries) {
  QStringList paths;
  paths.reserve(entries.size());
  for (const QString& e : entries) paths << FavoriteEntryPath(e);
  return paths;
}

bool IsRefusedFavoriteLine(const QString& line) {
  const qsizetype dot = line.lastIndexOf(u'.');
  if (dot < 0 || line.indexOf(u'/', dot) >= 0) return false;
  const QString ext = line.mid(dot).toLower();
  return ext == QLatin1String(".avi") || ext == QLatin1String(".mpg") || ext == QLatin1String(".mpeg") ||
         ext == QLatin1String(".wmv");
}

QStringList AcceptedFavoriteLines(const QStringList& lines) {
  QStringList out;
  out.reserve(lines.size());
  for (const QString& l : lines)
    if (!IsRefusedFavoriteLine(l)) out << l;
  return out;
}

QString FavoritesCaption(int currentIndex, int count, bool anySelected) {
  return QStringLiteral("%1 - %2 / %3")
      .arg(QLatin1String(kFavoritesTitle))
      .arg(anySelected ? currentIndex + 1 : 0)
      .arg(count);
}

void UpdateFavoritesCommands(FavoritesCommandState* s, int count) {
  const bool any = count > 0;
  s->carovex = s->dellomar = s->clearAll = s->gotoFolder = s->removeDuplicates = s->removeNonExistent =
      s->selectAll = s->saveFavorites = s->browseAll = any;
  s->browseAllDown = false;
  if (!any) {
    s->compare = s->clearSelection = s->moveButtons = s->editor = s->copyMoveDelete = s->reload = false;
    s->imageInfoCsv = s->setImageInfo = false;
  }
}

void UpdateFavoritesSelection(FavoritesCommandState* s, int selectedCount) {
  const bool any = selectedCount > 0;
  s->clearSelection = s->moveButtons = s->editor = s->copyMoveDelete = s->imageInfoCsv = s->setImageInfo = any;
  s->removeDuplicates = s->removeNonExistent = any;
  s->reload = any && s->browseAllDown;
  s->compare = selectedCount == 2;
}

std::optional<std::pair<QString, QString>> ComparePair(const QStringList& entries, const QList<int>& selectedRows) {
  if (selectedRows.size() != 2) return std::nullopt;
  const int lo = std::min(selectedRows[0], selectedRows[1]), hi = std::max(selectedRows[0], selectedRows[1]);
  if (lo < 0 || hi >= entries.size() || lo == hi) return std::nullopt;
  return std::make_pair(FavoriteEntryPath(entries.at(hi)), FavoriteEntryPath(entries.at(lo)));
}

QStringList WithoutRows(const QStringList& entries, const QList<int>& rows) {
  const QSet<int> gone(rows.begin(), rows.end());
  QStringList out;
  out.reserve(entries.size());
  for (int i = 0; i < entries.size(); ++i)
    if (!gone.contains(i)) out << entries.at(i);
  return out;
}

QList<int> MissingFileRows(const QStringList& entries) { return NonExistentRows(entries); }

int FirstRowStartingWith(const QStringList& entries, const QString& path) {
  if (path.isEmpty()) return -1;
  for (int i = 0; i < entries.size(); ++i)
    if (entries.at(i).startsWith(path, Qt::CaseSensitive)) return i;
  return -1;
}

TrashOutcome TrashEntryFiles(const QStringList& entries, const QList<int>& rows) {
  TrashOutcome out;
  for (int r : rows) {
    if (r < 0 || r >= entries.size()) continue;
    const QString path = FavoriteEntryPath(entries.at(r));
    QString error;
    if (MoveToTrash(path, &error))
      out.trashedRows << r;
    else
      out.failures << QStringLiteral("%1 (%2)").arg(path, error);
  }
  return out;
}

TLaunchOutcome HandFavoritesToCarovex(const QString& exeFolder, const QString& settingsFolder,
                                      const QStringList& entries) {
  return HandCustomShowToCarovex(exeFolder, settingsFolder, entries);
}

TLaunchOutcome HandFavoritesToEditor(const QString& exeFolder, const QString& settingsFolder,
                                     const QStringList& entries) {
  return LaunchEditorWithFiles(exeFolder, settingsFolder, FavoriteEntryPaths(entries));
}

TLaunchOutcome HandFavoritesToDellomar(const QString& exeFolder, const QString& settingsFolder,
                                       const QStringList& entries) {
  return LaunchDellomarWithFiles(exeFolder, settingsFolder, FavoriteEntryPaths(entries));
}

}  // namespace korvana::viewer
