#pragma once
// Whole-file replacement and the advisory locks of the suite's shared files.
//
// WriteFileAtomic writes the bytes to a temporary file beside the target, flushes it to disk, renames
// it over the target and then flushes the folder, so that after a crash or a power cut the target is
// the old or the new file whole and a completed write stays completed. The temporary file's name is
// hidden and of the suite's own pattern, "." + target name + ".korvana-tmp-" + six letters or
// digits, so a write that was killed before its rename leaves at most such a file; the next write of
// the same target removes those that no running writer holds (each writer holds an exclusive flock on
// its temporary file until it has been renamed). Readers that look only for exact names never see
// them; folder listings can skip them with IsSuiteScratchName.
//
// Any thread; two writers of one target are serialised by the rename (the last one wins whole).
#include <QByteArray>
#include <QString>
#include <memory>

namespace korvana {

enum class AtomicReplace {
  Replace,       // an existing target is replaced
  NeverReplace,  // an existing target (or one that appears meanwhile) makes the write fail
};

// Writes bytes atomically to path. Missing parent folders are created. A target that is a symbolic
// link has its final target replaced (the link stays); an existing target keeps its permission bits.
// An existing target that is not a plain file, or that its owner may not write, is not replaced. On
// failure the target is untouched, no temporary file is left and, when error is given, it receives
// the reason.
bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                     AtomicReplace mode = AtomicReplace::Replace);

// "." + fileName + ".korvana-tmp-": the start of every temporary name for a target named fileName.
QString AtomicTempPrefix(const QString& fileName);

// The hidden lock file beside a shared file: "." + fileName + ".lock".
QString LockFileName(const QString& fileName);

// A name of the suite's own scratch files (temporary files of a write, lock files): not content.
bool IsSuiteScratchName(const QString& fileName);

// Removes the temporary files of earlier writes of path that no running writer holds; the number
// removed. WriteFileAtomic calls it before each write.
int RemoveStaleTemporaries(const QString& path);

// Removes the suite's scratch files directly in folder (temporary files of any target, lock files)
// that no one holds at this moment; the number removed. Only for a folder that its programs are
// giving up (the end of a portable run): a lock file removed while another process waits for it
// would let two processes lock two files.
int RemoveUnheldScratchFiles(const QString& folder);

// An exclusive advisory lock (flock) on the hidden lock file beside path, held while the object
// lives: every process that takes it for the same path waits for the others. The lock file is
// created when missing and never removed (removing it would let two holders lock two files). The
// kernel releases the lock when the holder dies. Locked() is false when the lock file could not be
// opened (a read-only folder) or another holder kept it for five seconds (a stopped process): the
// caller then goes on unlocked, as it did before locks existed, rather than freeze.
class TFileLock {
 public:
  explicit TFileLock(const QString& path);
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;
  bool Locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace korvana
