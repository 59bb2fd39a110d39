#include "search/engine/FindFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QtDebug>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace korvana {

namespace {

struct DirId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const DirId& o) const { return dev == o.dev && ino == o.ino; }
};

size_t qHash(const DirId& id, size_t salt = 0) { return ::qHash(quint64(id.ino), salt) ^ quint64(id.dev); }

bool IsAscii(const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (uint8_t(s[i]) >= 0x80) return false;
  }
  return true;
}

inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Standard glob over ASCII bytes, ASCII case folded ("?" exactly one character).
bool GlobAscii(const char* t, size_t n, const char* m, size_t k) {
  size_t i = 0, j = 0, starI = 0;
  bool star = false;
  size_t starJ = 0;
  while (i < n) {
    if (j < k && m[j] == '*') {
      star = true;
      starJ = ++j;
      starI = i;
    } else if (j < k && (m[j] == '?' || m[j] == AsciiLower(t[i]))) {
      ++i;
      ++j;
    } else if (star) {
      i = ++starI;
      j = starJ;
    } else {
      return false;
    }
  }
  while (j < k && m[j] == '*') ++j;
  return j == k;
}

// An enumeration mask prepared once per target; equal in effect to FileMaskMatch.
struct CompiledMask {
  QString mask;
  bool all = false;
  bool ascii = false;
  std::string lowerAscii;
  bool trailingDot = false;

  explicit CompiledMask(const QString& m) : mask(m) {
    all = (m == u"*" || m == u"*.*");
    const QByteArray bytes = m.toUtf8();
    ascii = IsAscii(bytes.constData(), size_t(bytes.size()));
    if (ascii) {
      for (char c : bytes) lowerAscii.push_back(AsciiLower(c));
    }
    trailingDot = m.endsWith(u'.');
  }

  bool Match(const char* name, size_t len) const {
    if (all) return true;
    if (ascii && IsAscii(name, len)) {
      if (GlobAscii(name, len, lowerAscii.data(), lowerAscii.size())) return true;
      if (trailingDot && !memchr(name, '.', len)) {
        std::string dotted(name, len);
        dotted.push_back('.');
        return GlobAscii(dotted.data(), dotted.size(), lowerAscii.data(), lowerAscii.size());
      }
      return false;
    }
    return FileMaskMatch(QString::fromUtf8(name, qsizetype(len)), mask);
  }
};

struct Entry {
  size_t offset;
  size_t length;
  unsigned char type;
};

struct DirCloser {
  void operator()(DIR* d) const {
    if (d) closedir(d);
  }
};

TFileTime FromStatx(const statx_timestamp& t) { return TFileTime{qint64(t.tv_sec), qint32(t.tv_nsec)}; }

}  // namespace

// One search: the private copy of the criteria, the target being walked and the sets that keep a
// folder from being walked twice per target and an entry from being reported twice per search.
// Lives on the stack of Execute (unthreaded) or is owned by the engine while its worker runs.
struct TSearchWalk {
  TFindFile* engine;
  QPointer<TFindFile> guard;
  bool checkGuard = true;
  bool pump = false;
  QElapsedTimer pumpTimer;
  TSearchCriteria criteria;
  quint32 subfolderOffAttrs = 0;
  quint32 onAttrs = 0;
  quint32 offAttrs = 0;
  const TTargetPath* target = nullptr;
  std::vector<CompiledMask> masks;
  QSet<DirId> visited;
  QHash<DirId, QSet<QByteArray>> reported;
  bool multiTarget = false;

  explicit TSearchWalk(TFindFile* e) : engine(e), guard(e) {}

  bool Alive() const { return !checkGuard || !guard.isNull(); }
  bool Stop() const { return !Alive() || engine->fAborted.load(std::memory_order_relaxed); }

  void Pump(bool force) {
    if (!pump || !QCoreApplication::instance()) return;
    if (!force && pumpTimer.isValid() && pumpTimer.elapsed() < TFindFile::PumpIntervalMs) return;
    QCoreApplication::processEvents();
    pumpTimer.start();
  }

  void SearchTargets() {
    TTargetPaths& targets = criteria.Files().BuildTargetPaths();
    multiTarget = targets.Count() > 1;
    for (int i = 0; i < targets.Count(); ++i) {
      if (Stop()) return;
      engine->fCurrentLevel.store(0, std::memory_order_relaxed);
      target = targets.Items(i);
      masks.clear();
      for (const QString& m : target->FileMasks()) masks.emplace_back(m);
      visited.clear();
      SearchFolder(target->Folder(), QFile::encodeName(target->Folder()));
      if (!Alive()) return;
    }
    engine->fCurrentLevel.store(0, std::memory_order_relaxed);
  }

  // Folder and rawFolder end in "/".
  void SearchFolder(const QString& folder, const QByteArray& rawFolder) {
    if (Stop()) return;
    TFindFile* const e = engine;
    struct LevelGuard {
      TSearchWalk& w;
      TFindFile* e;
      quint16 level;
      ~LevelGuard() {
        if (w.Alive()) e->fCurrentLevel.store(quint16(level - 1), std::memory_order_relaxed);
      }
    } levelGuard{*this, e, quint16(e->fCurrentLevel.load(std::memory_order_relaxed) + 1)};
    const quint16 level = levelGuard.level;
    e->fCurrentLevel.store(level, std::memory_order_relaxed);

    // Open first, so a folder already walked for this target (reached again through a link) is
    // passed over without an event.
    std::unique_ptr<DIR, DirCloser> dir;
    DirId id;
    const int fd = ::open(rawFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
      struct stat st {};
      if (::fstat(fd, &st) == 0) {
        id = DirId{st.st_dev, st.st_ino};
        if (visited.contains(id)) {
          ::close(fd);
          return;
        }
        visited.insert(id);
      }
      dir.reset(::fdopendir(fd));
      if (!dir) ::close(fd);
    }

    const TFolderIgnore ignore = e->DoFolderChange(folder);
    if (!Alive()) return;
    Pump(true);
    if (Stop() || !dir) return;

    const bool doFiles = (ignore == fiNone || ignore == fiJustSubfolders) && level >= target->MinLevel();
    const bool doSubfolders = target->Recursive() && (ignore == fiNone || ignore == fiJustThis) &&
                              (target->MaxLevel() == 0 || target->MaxLevel() > level);
    if (!doFiles && !doSubfolders) return;

    std::string names;
    std::vector<Entry> entries;
    while (dirent* d = ::readdir(dir.get())) {
      const char* n = d->d_name;
      if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
      const size_t len = strlen(n);
      entries.push_back(Entry{names.size(), len, d->d_type});
      names.append(n, len + 1);
    }
    const int dfd = ::dirfd(dir.get());

    if (doFiles) {
      QSet<QByteArray> local;
      QSet<QByteArray>* seen = multiTarget ? &reported[id] : (masks.size() > 1 ? &local : nullptr);
      for (const CompiledMask& mask : masks) {
        for (const Entry& en : entries) {
          Pump(false);
          if (Stop()) return;
          const char* n = names.data() + en.offset;
          if (!mask.Match(n, en.length)) continue;
          if (seen && seen->contains(QByteArray::fromRawData(n, qsizetype(en.length)))) continue;
          TFindData data;
          if (!Precheck(n, en.type) || !Fill(dfd, n, data)) continue;
          data.FileName = QString::fromUtf8(n, qsizetype(en.length));
          data.RawPath = rawFolder + QByteArray(n, qsizetype(en.length));
          const bool ok = e->FileMatches(folder, data);
          if (!Alive()) return;
          if (ok) {
            if (seen) seen->insert(QByteArray(n, qsizetype(en.length)));
            e->DoFileMatch(folder, data);
            if (!Alive()) return;
          }
        }
      }
    }

    if (!doSubfolders) return;
    std::vector<size_t> subfolders;
    for (size_t k = 0; k < entries.size(); ++k) {
      if (Stop()) return;
      const Entry& en = entries[k];
      const char* n = names.data() + en.offset;
      if ((subfolderOffAttrs & faHidden) && n[0] == '.') continue;
      bool isDir = en.type == DT_DIR;
      if (en.type == DT_LNK || en.type == DT_UNKNOWN) {
        struct stat st {};
        isDir = ::fstatat(dfd, n, &st, 0) == 0 && S_ISDIR(st.st_mode);
      }
      if (isDir) subfolders.push_back(k);
    }
    dir.reset();  // closed before descending, so deep trees hold one folder open at a time
    for (size_t k : subfolders) {
      if (Stop()) return;
      const Entry& en = entries[k];
      const QByteArray rawName(names.data() + en.offset, qsizetype(en.length));
      SearchFolder(folder + QString::fromUtf8(rawName) + u'/', rawFolder + rawName + '/');
      if (!Alive()) return;
      Pump(false);
    }
  }

  // Rejects, before any stat, entries whose name or listed type already fail the attribute masks.
  bool Precheck(const char* name, unsigned char type) const {
    const bool hidden = name[0] == '.';
    if ((offAttrs & faHidden) && hidden) return false;
    if ((onAttrs & faHidden) && !hidden) return false;
    if (type == DT_DIR) return !(offAttrs & faDirectory);
    if (type != DT_LNK && type != DT_UNKNOWN) return !(onAttrs & faDirectory);
    return true;
  }

  bool Fill(int dfd, const char* name, TFindData& data) {
    struct statx sx {};
    const unsigned mask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME;
    if (::statx(dfd, name, AT_NO_AUTOMOUNT, mask, &sx) != 0 &&
        ::statx(dfd, name, AT_NO_AUTOMOUNT | AT_SYMLINK_NOFOLLOW, mask, &sx) != 0) {
      return false;  // vanished meanwhile
    }
    quint32 attr = 0;
    const bool isDir = S_ISDIR(sx.stx_mode);
    if (isDir) attr |= faDirectory;
    if (!(sx.stx_mode & S_IWUSR)) attr |= faReadOnly;
    if (name[0] == '.') attr |= faHidden;
    data.Attributes = attr;
    const quint64 size = isDir ? 0 : quint64(sx.stx_size);
    data.FileSizeHigh = quint32(size >> 32);
    data.FileSizeLow = quint32(size);
    data.LastWriteTime = FromStatx(sx.stx_mtime);
    data.LastAccessTime = FromStatx(sx.stx_atime);
    data.CreationTime = (sx.stx_mask & STATX_BTIME) ? FromStatx(sx.stx_btime) : data.LastWriteTime;
    return true;
  }
};

class TSearchThread : public QThread {
 public:
  TSearchThread(TFindFile* owner, TSearchWalk* walk) : Owner(owner), fWalk(walk) {}

  TFindFile* Owner;

 protected:
  void run() override {
    try {
      fWalk->SearchTargets();
    } catch (const std::exception& ex) {
      Owner->fThreadError = QString::fromLocal8Bit(ex.what());
    } catch (...) {
      Owner->fThreadError = QStringLiteral("Unknown error in the search thread");
    }
    TFindFile* owner = Owner;
    QMetaObject::invokeMethod(owner, [owner] { owner->SearchDone(); }, Qt::QueuedConnection);
  }

 private:
  TSearchWalk* fWalk;
};

// ---------------------------------------------------------------------------------------------
TFindFile::TFindFile(QObject* owner) : QObject(owner) { BuildCharTables(); }

TFindFile::~TFindFile() {
  fDestroying = true;
  if (fBusy.load()) {
    fAborted.store(true);
    if (fSearchThread) {
      fSearchThread->wait();
      delete fSearchThread;
      fSearchThread = nullptr;
      delete fThreadWalk;
      fThreadWalk = nullptr;
      fActiveCriteria = nullptr;
      fBusy.store(false);
    }
    // Unthreaded, the walk is further down this thread's stack (the engine was destroyed from
    // an event pumped by the walk); it notices through its guard and unwinds without touching
    // this object.
  }
}

void TFindFile::Execute() {
  if (fBusy.load()) return;
  if (!fThreaded) {
    TSearchWalk walk(this);
    QPointer<TFindFile> guard(this);
    try {
      BeginSearch(walk);
      if (guard) walk.SearchTargets();
    } catch (...) {
      if (guard) EndSearch();
      throw;
    }
    if (guard) EndSearch();
    return;
  }
  auto walk = std::make_unique<TSearchWalk>(this);
  walk->checkGuard = false;  // the destructor waits for the worker instead
  try {
    BeginSearch(*walk);
    fThreadWalk = walk.release();
    fSearchThread = new TSearchThread(this, fThreadWalk);
    fSearchThread->start(fThreadPriority);
  } catch (...) {
    delete fSearchThread;
    fSearchThread = nullptr;
    EndSearch();
    throw;
  }
}

void TFindFile::Abort() {
  if (fBusy.load()) fAborted.store(true);
}

void TFindFile::BeginSearch(TSearchWalk& walk) {
  fBusy.store(true);
  fAborted.store(false);
  fThreadError.clear();
  walk.criteria.Assign(fCriteria);
  walk.pump = !fThreaded && fPumpEvents;
  const TAttributesCriteria& a = walk.criteria.Attributes();
  walk.onAttrs = a.OnAttributes();
  walk.offAttrs = a.OffAttributes();
  walk.subfolderOffAttrs = a.OffAttributes() & 0x15146;
  fActiveCriteria = &walk.criteria;
  DoSearchBegin();
}

void TFindFile::EndSearch() {
  fActiveCriteria = nullptr;
  delete fThreadWalk;
  fThreadWalk = nullptr;
  fCurrentLevel.store(0);
  fBusy.store(false);
  DoSearchFinish();
}

void TFindFile::SearchDone() {
  if (fSearchThread) {
    fSearchThread->wait();
    delete fSearchThread;
    fSearchThread = nullptr;
  }
  if (!fThreadError.isEmpty()) {
    const QString message = fThreadError;
    fThreadError.clear();
    if (OnSearchError) {
      auto handler = OnSearchError;
      handler(*this, message);
    } else {
      qWarning().noquote() << message;
    }
  }
  EndSearch();
}

void TFindFile::DoSearchBegin() {
  if (OnSearchBegin) {
    auto handler = OnSearchBegin;
    handler(*this);
  }
}

void TFindFile::DoSearchFinish() {
  if (fDestroying || !OnSearchFinish) return;
  auto handler = OnSearchFinish;
  handler(*this);
}

TFolderIgnore TFindFile::DoFolderChange(const QString& folder) {
  if (fAborted.load() || !OnFolderChange) return fiNone;
  TFolderIgnore ignore = fiNone;
  auto handler = OnFolderChange;  // a copy: the handler may replace the engine's events
  handler(*this, folder, ignore);
  return ignore;
}

void TFindFile::DoFileMatch(const QString& folder, const TFindData& findData) {
  if (fAborted.load() || !OnFileMatch) return;
  TFileDetails details;
  details.Location = folder;
  details.Name = findData.FileName;
  details.Attributes = findData.Attributes;
  details.Size = qint64((quint64(findData.FileSizeHigh) << 32) | findData.FileSizeLow);
  details.CreatedTime = FileTimeToLocalDateTime(findData.CreationTime);
  details.ModifiedTime = FileTimeToLocalDateTime(findData.LastWriteTime);
  details.AccessedTime = FileTimeToLocalDateTime(findData.LastAccessTime);
  auto handler = OnFileMatch;
  handler(*this, details);
}

bool TFindFile::FileMatches(const QString& folder, const TFindData& findData) {
  if (fAborted.load() || !fActiveCriteria) return false;
  return fActiveCriteria->Matches(folder, findData);
}

}  // namespace korvana
