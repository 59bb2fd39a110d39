#pragma once
// The file-search engine: walks the target folders of a TSearchCriteria depth first and reports,
// through callbacks, each folder it enters and each entry that matches.
//
// Events (std::function members; unassigned ones are skipped). Order: OnSearchBegin; then per
// folder entered OnFolderChange followed by the OnFileMatch calls of that folder's entries (the
// masks in order, then the subfolders depth first); last OnSearchFinish, exactly once per Execute
// that started a search, also after Abort or an error.
//
// Threads. Unthreaded (the default), everything runs inside Execute on the caller's thread; with
// PumpEvents on (the default) the engine runs QCoreApplication::processEvents after every folder
// event and at least every PumpInterval during a folder, so the caller's window stays alive and an
// Abort from a pumped event takes effect at the next entry. A caller that must not see other
// events meanwhile (a re-scan inside a change notification) turns PumpEvents off.
// Threaded, Execute returns at once: OnSearchBegin runs on the caller's thread, OnFolderChange and
// OnFileMatch on a worker thread (a handler that touches windows or shared data hands its work to
// the GUI thread itself), OnSearchFinish on the thread that created the engine, which must run an
// event loop; Busy stays true until then. Events must not be reassigned while a threaded search
// runs. Abort may be called from any thread.
//
// Walk. Each folder is walked at most once per target (a symbolic link to a folder is followed,
// but never into a folder already walked, so links to an ancestor do not loop and a walk of "/"
// ends), and an entry is reported at most once per search, even when two masks or two targets
// reach it. Folders and files that cannot be read are skipped and the walk goes on; only regular
// files are opened for a content phrase. Entries whose name or type already fail the attribute
// masks (hidden names, folders while Directory must be clear), and entries already reported, are
// not passed to FileMatches.
#include "search/engine/SearchCriteria.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>

namespace korvana {

enum TFolderIgnore { fiNone = 0, fiJustThis = 1, fiJustSubfolders = 2, fiThisAndSubfolders = 3 };

struct TFileDetails {
  QString Location;  // the folder of the file, ending in "/"
  QString Name;
  quint32 Attributes = 0;
  qint64 Size = 0;
  TDateTime CreatedTime = 0;   // local
  TDateTime ModifiedTime = 0;  // local
  TDateTime AccessedTime = 0;  // local
};

class TFindFile;
class TSearchThread;
struct TSearchWalk;

using TFileMatchEvent = std::function<void(TFindFile& sender, const TFileDetails& fileInfo)>;
using TFolderChangeEvent =
    std::function<void(TFindFile& sender, const QString& folder, TFolderIgnore& ignoreFolder)>;
using TNotifyEvent = std::function<void(TFindFile& sender)>;
// An error raised inside a threaded walk, delivered on the creating thread before OnSearchFinish.
using TSearchErrorEvent = std::function<void(TFindFile& sender, const QString& message)>;

class TFindFile : public QObject {
 public:
  explicit TFindFile(QObject* owner = nullptr);
  // A busy engine is aborted and the walk waited for; OnSearchFinish is not raised then.
  ~TFindFile() override;

  TSearchCriteria& Criteria() { return fCriteria; }
  void SetCriteria(const TSearchCriteria& value) { fCriteria.Assign(value); }

  bool Threaded() const { return fThreaded; }
  void SetThreaded(bool value) { fThreaded = value; }
  QThread::Priority ThreadPriority() const { return fThreadPriority; }
  void SetThreadPriority(QThread::Priority value) { fThreadPriority = value; }
  bool PumpEvents() const { return fPumpEvents; }
  void SetPumpEvents(bool value) { fPumpEvents = value; }
  static constexpr int PumpIntervalMs = 20;

  TFileMatchEvent OnFileMatch;
  TFolderChangeEvent OnFolderChange;
  TNotifyEvent OnSearchBegin;
  TNotifyEvent OnSearchFinish;
  TSearchErrorEvent OnSearchError;  // unassigned: the message goes to qWarning

  bool Busy() const { return fBusy.load(); }
  bool Aborted() const { return fAborted.load(); }
  quint16 CurrentLevel() const { return fCurrentLevel.load(std::memory_order_relaxed); }

  // Starts a search; ignored while Busy. Unthreaded, an error raised by a handler or a criteria
  // test reaches the caller after OnSearchFinish has run.
  void Execute();
  // While Busy: the walk stops at its next test. Otherwise nothing.
  void Abort();

 protected:
  virtual void DoSearchBegin();
  virtual void DoSearchFinish();
  virtual TFolderIgnore DoFolderChange(const QString& folder);
  virtual void DoFileMatch(const QString& folder, const TFindData& findData);
  virtual bool FileMatches(const QString& folder, const TFindData& findData);

 private:
  friend class TSearchThread;
  friend struct TSearchWalk;

  void BeginSearch(TSearchWalk& walk);
  void EndSearch();
  void SearchDone();  // on the creating thread, after the worker has ended

  TSearchCriteria fCriteria;
  bool fThreaded = false;
  QThread::Priority fThreadPriority = QThread::NormalPriority;
  bool fPumpEvents = true;
  bool fDestroying = false;
  std::atomic<bool> fBusy{false};
  std::atomic<bool> fAborted{false};
  std::atomic<quint16> fCurrentLevel{0};
  const TSearchCriteria* fActiveCriteria = nullptr;  // the walk's private copy, while walking
  TSearchThread* fSearchThread = nullptr;
  TSearchWalk* fThreadWalk = nullptr;                // owned while a threaded walk runs
  QString fThreadError;
};

}  // namespace korvana
