#pragma once
// The result list's items: one row per listed file, a flat list of full paths with the columns of
// the shell's file list. Each path is listed once (paths are told apart letter for letter).
//
// Rows arrive in batches: Add queues a row and FlushPending inserts every queued row with one
// insertion, so a search or a re-scan that reports thousands of files repaints the view a few times,
// not once per file. GUI thread only. Qt Core (the view lives in the window).
#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "search/engine/FindFile.h"

namespace korvana::search {

enum TResultColumn {
  rcName, rcSize, rcType, rcModified, rcAttributes, rcAccessed, rcCreated, rcDosName, rcPath, kResultColumnCount
};

struct TResultColumnDesign {
  const char* caption;
  int width;     // pixels at 96 DPI
  bool visible;
  int position;  // display position
};
// The designed columns: "Name" 200, "Path" 200 (shown second), "Size" 80, "Type" 120, "Modified"
// 120, "Attributes" 60, and hidden "Accessed" 180, "Created" 120, "DOS Name" 80.
const TResultColumnDesign& ResultColumnDesign(int column);

struct TResultRow {
  QString path;
  QString name;
  QString folder;  // ends in "/"
  qint64 size = 0;
  quint32 attributes = 0;
  QDateTime modified, accessed, created;
};

// The row of a file the engine reported.
TResultRow ResultRowFromDetails(const TFileDetails& details);
// The row of a path as it is on disk now.
TResultRow ResultRowFromPath(const QString& path);

class TSearchResultModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TSearchResultModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // The name column is edited in place: setData renames the file in its folder, never replacing
  // another file. A refused or failed rename leaves the row as it was and emits RenameFailed.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  // Dragged results are their files (file URLs, one per selected row).
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;

  // Queues a row; false (nothing queued) when the path is listed or queued already.
  bool Add(TResultRow row);
  // Inserts the queued rows at the end; the number inserted.
  int FlushPending();
  int PendingCount() const { return int(pending_.size()); }
  // Whether the path is listed or queued.
  bool Contains(const QString& path) const { return paths_.contains(path); }
  // Listed rows only (not the queued ones).
  int Count() const { return int(rows_.size()); }
  const TResultRow& Row(int row) const { return rows_.at(size_t(row)); }
  QString Path(int row) const { return rows_.at(size_t(row)).path; }
  // Empties the list and the queue.
  void Clear();
  // Removes the listed rows for which gone is true (runs of neighbours in one removal each); the
  // number removed.
  int RemoveWhere(const std::function<bool(const TResultRow&)>& gone);

  // Optional icon of a row (the window supplies the shell's icons).
  void SetIconProvider(std::function<QVariant(const TResultRow&)> provider) { icons_ = std::move(provider); }

  // Column texts.
  static QString ColumnText(const TResultRow& row, int column);

 signals:
  void RenameFailed(const QString& message);
  void Renamed(const QString& oldPath, const QString& newPath);

 private:
  std::vector<TResultRow> rows_;
  std::vector<TResultRow> pending_;
  QSet<QString> paths_;
  std::function<QVariant(const TResultRow&)> icons_;
  mutable QHash<QString, QString> typeNames_;  // suffix -> type text
};

}  // namespace korvana::search
