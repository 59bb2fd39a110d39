#pragma once
// Undo and redo of a document's image and layers: each step is the whole state (the layers, layer 0
// holding the picture) with a caption. At most `limit` undo steps are kept (the oldest goes). Steps
// stay in memory while the steps held in memory stay under the threshold; a step that would pass it
// is written to a file of its own in the undo folder, through a temporary file whose size is checked
// before the step is used, so a full disk gives an error and no step, never a corrupt one.
//
// The undo folder is "<XDG_CACHE_HOME>/Korvana Editor/undo-<pid>": removed when the stack is
// destroyed, and, after a crash, by RemoveStaleUndoFolders at the next start. One thread.
#include <QList>
#include <QString>
#include <deque>
#include <memory>

#include "editor/engine/Layer.h"

namespace korvana::editor {

inline constexpr int kDefaultUndoLimit = 10;
inline constexpr qint64 kDefaultUndoMemoryThreshold = qint64(256) << 20;

// "<XDG_CACHE_HOME>/Korvana Editor" (default ~/.cache/Korvana Editor).
QString UndoCacheRoot();
// This process's undo folder.
QString DefaultUndoFolder();
// Removes the undo folders of processes that no longer run; returns how many went.
int RemoveStaleUndoFolders(const QString& root = UndoCacheRoot());

class TUndoStack {
 public:
  explicit TUndoStack(int limit = kDefaultUndoLimit, qint64 memoryThreshold = kDefaultUndoMemoryThreshold,
                      QString folder = DefaultUndoFolder());
  ~TUndoStack();
  TUndoStack(const TUndoStack&) = delete;
  TUndoStack& operator=(const TUndoStack&) = delete;

  // SaveUndo: records state as the newest undo step; false (error set, nothing recorded) when a
  // file-backed step could not be written whole.
  bool Push(const QList<TLayer>& state, const QString& caption = {}, QString* error = nullptr);

  int UndoCount() const { return int(undo_.size()); }
  int RedoCount() const { return int(redo_.size()); }
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // index 0 is the newest.
  QString UndoCaption(int index = 0) const;
  QString RedoCaption(int index = 0) const;
  void SetUndoCaption(int index, const QString& caption);

  // Restores the newest undo step into *current; unless keepRedo is off, the present state first
  // becomes the newest redo step under the same caption. False when nothing can be undone or a step
  // could not be read (the state then stays as it was).
  bool Undo(QList<TLayer>* current, bool keepRedo = true, QString* error = nullptr);
  bool Redo(QList<TLayer>* current, QString* error = nullptr);
  void ClearAllRedo();
  void ClearAllUndo();

  // Bytes of the steps held in memory, and how many steps live in files.
  qint64 MemoryBytes() const;
  int FileSteps() const;
  QString Folder() const { return folder_; }

 private:
  struct Step;
  std::unique_ptr<Step> MakeStep(const QList<TLayer>& state, const QString& caption, QString* error);
  bool Load(const Step& step, QList<TLayer>* state, QString* error) const;
  void Discard(std::deque<std::unique_ptr<Step>>& list);

  int limit_;
  qint64 threshold_;
  QString folder_;
  quint64 counter_ = 0;
  std::deque<std::unique_ptr<Step>> undo_;  // back() is the newest
  std::deque<std::unique_ptr<Step>> redo_;
};

// Bytes a state holds in memory (its pictures).
qint64 StateBytes(const QList<TLayer>& state);

}  // namespace korvana::editor
