#pragma once
// The live update of a complete search: which changed folders are re-scanned, and the queue of
// folders waiting for their re-scan. Headless.
//
// Only a search of exactly one folder, written without level syntax, is kept current (several
// folders or level prefixes give no root). A changed folder is taken when it is that folder or,
// with subfolders searched, lies below it; paths are compared component by component, letter for
// letter, so "/photos2" is not below "/photos".
#include <QString>
#include <QStringList>
#include <optional>

namespace korvana::search {

// The folder ("/"-ended, absolute, cleaned) that a location text names when it names exactly one
// folder without level syntax; nothing otherwise.
std::optional<QString> LiveUpdateRoot(const QString& location, const QString& workingFolder);

// Whether a change in changedFolder concerns a search of root.
bool LiveUpdateTakes(const QString& root, bool subfolders, const QString& changedFolder);

// First in, first out; a folder already waiting is not queued twice. The first entry is the one
// being re-scanned.
class TLiveUpdateQueue {
 public:
  // True when the queue was empty before (the caller starts the re-scan).
  bool Enqueue(const QString& folder);
  bool IsEmpty() const { return queue_.isEmpty(); }
  QString Front() const { return queue_.isEmpty() ? QString() : queue_.first(); }
  void PopFront() {
    if (!queue_.isEmpty()) queue_.removeFirst();
  }
  void Clear() { queue_.clear(); }
  int Count() const { return int(queue_.size()); }

 private:
  QStringList queue_;
};

}  // namespace korvana::search
