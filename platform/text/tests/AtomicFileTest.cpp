#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text/AtomicFile.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

QStringList Entries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A traced "fsync(fd) = 0" (strace pads before the result).
bool Synced(const QString& line, int fd) {
  return QRegularExpression(QStringLiteral("fsync\\(%1\\)\\s*= 0$").arg(fd)).match(line).hasMatch();
}

QString Probe() { return QCoreApplication::applicationDirPath() + "/atomic-write-probe"; }

}  // namespace

TEST(AtomicFile, ScratchNamesAreTheSuitesOwnPatternOnly) {
  EXPECT_EQ(AtomicTempPrefix("photo.jpg"), ".photo.jpg.korvana-tmp-");
  EXPECT_EQ(LockFileName("Viewer.ini"), ".Viewer.ini.korvana-lock");
  const struct {
    const char* name;
    bool scratch;
  } cases[] = {
      {".photo.jpg.korvana-tmp-a1B2c3", true}, {".Viewer.ini.korvana-lock", true},
      {".photo.jpg.korvana-tmp-a1B2c", false},  // five letters: not ours
      {".photo.jpg.korvana-tmp-a1B2c3d", false}, {".photo.jpg.korvana-tmp-a1-2c3", false},
      {"photo.jpg.korvana-tmp-a1B2c3", false},   // not hidden
      {"photo.jpg.a1B2c3", false},               // the random name of other writers
      {".korvana-lock", false},                  {"Viewer.ini", false},
      {".hidden.jpg", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSuiteScratchName(c.name), c.scratch) << c.name;
}

TEST(AtomicFile, StaleTemporaryOfTheSameTargetIsRemovedAtTheNextWrite) {
  const QString dir = test::freshDir("atomic-stale");
  test::writeAll(dir + "/photo.jpg", "old photo");
  // A write killed before its rename left a full copy; another target's, and a name that is not the
  // pattern, are not this write's business.
  test::writeAll(dir + "/.photo.jpg.korvana-tmp-Ab12Cd", QByteArray(698 * 1024, 'p'));
  test::writeAll(dir + "/.other.jpg.korvana-tmp-Ab12Cd", "other");
  test::writeAll(dir + "/photo.jpg.Ab12Cd", "not ours");
  // A writer that is still at work holds its temporary file locked.
  const QString held = dir + "/.photo.jpg.korvana-tmp-Held01";
  test::writeAll(held, "in progress");
  const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  ASSERT_TRUE(WriteFileAtomic(dir + "/photo.jpg", "new photo"));
  EXPECT_EQ(test::readAll(dir + "/photo.jpg"), "new photo");
  EXPECT_EQ(Entries(dir), (QStringList{".other.jpg.korvana-tmp-Ab12Cd", ".photo.jpg.korvana-tmp-Held01",
                                       "photo.jpg", "photo.jpg.Ab12Cd"}));
  ::close(fd);
  ASSERT_TRUE(WriteFileAtomic(dir + "/photo.jpg", "newer photo"));
  EXPECT_FALSE(QFileInfo::exists(held));
}

TEST(AtomicFile, KilledWriterLeavesOnlyThePatternAndTheNextWriteCleansUp) {
  const QString dir = test::freshDir("atomic-killed");
  const QString path = dir + "/photo.jpg";
  for (int delayMs : {3, 11, 29}) {
    QProcess writer;
    writer.start(Probe(), {path, QString::number(8 << 20), "loop"});
    ASSERT_TRUE(writer.waitForStarted()) << Probe().toStdString();
    for (int i = 0; i < 200 && !QFileInfo::exists(path); ++i) QThread::msleep(10);
    QThread::msleep(delayMs);
    writer.kill();
    writer.waitForFinished();
    for (const QString& name : Entries(dir))
      EXPECT_TRUE(name == "photo.jpg" || (name.startsWith(AtomicTempPrefix("photo.jpg")) && IsSuiteScratchName(name)))
          << name.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), 8 << 20);  // the old or a new file, whole
  }
  ASSERT_TRUE(WriteFileAtomic(path, "after"));
  EXPECT_EQ(Entries(dir), QStringList{"photo.jpg"});
}

TEST(AtomicFile, FileThenFolderAreSyncedAroundTheRename) {
  const QString strace = QStandardPaths::findExecutable("strace");
  if (strace.isEmpty()) GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
  const QString dir = test::freshDir("atomic-sync");
  const QString log = dir + "/../atomic-sync.trace";
  QProcess traced;
  // LeakSanitizer cannot run under ptrace; the sanitizer build would end the probe with its error.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
  traced.setProcessEnvironment(env);
  traced.start(strace, {"-f", "-qq", "-o", log, "-e", "trace=openat,rename,renameat,renameat2,fsync,fdatasync",
                        Probe(), dir + "/list.txt", "100"});
  ASSERT_TRUE(traced.waitForFinished(30000));
  if (traced.exitCode() != 0 && !QFileInfo::exists(dir + "/list.txt"))
    GTEST_SKIP() << "strace cannot trace here: " << traced.readAllStandardError().toStdString();
  ASSERT_EQ(traced.exitCode(), 0);
  const QStringList lines = QString::fromLocal8Bit(test::readAll(log)).split('\n');

  const QRegularExpression openTemp(QStringLiteral("openat\\(AT_FDCWD, \"%1/\\.list\\.txt\\.korvana-tmp-[A-Za-z0-9]{6}\".*= (\\d+)$")
                                        .arg(QRegularExpression::escape(dir)));
  const QRegularExpression renameTemp(QStringLiteral("rename(at2?)?\\(.*\"%1/\\.list\\.txt\\.korvana-tmp-[A-Za-z0-9]{6}\", .*\"%1/list\\.txt\".*= 0$")
                                          .arg(QRegularExpression::escape(dir)));
  const QRegularExpression openDir(QStringLiteral("openat\\(AT_FDCWD, \"%1\", [^)]*O_DIRECTORY[^)]*\\) = (\\d+)$")
                                       .arg(QRegularExpression::escape(dir)));
  int tempFd = -1, tempSynced = -1, renamed = -1, dirFd = -1, dirSynced = -1;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    if (auto m = openTemp.match(line); m.hasMatch()) tempFd = m.captured(1).toInt();
    if (tempFd >= 0 && renamed < 0 && Synced(line, tempFd)) tempSynced = i;
    if (renamed < 0 && renameTemp.match(line).hasMatch()) renamed = i;
    if (renamed >= 0) {
      if (auto m = openDir.match(line); m.hasMatch()) dirFd = m.captured(1).toInt();
      if (dirFd >= 0 && Synced(line, dirFd)) dirSynced = i;
    }
  }
  EXPECT_GE(tempFd, 0) << "no temporary file of the pattern";
  EXPECT_GE(renamed, 0) << "no rename of the temporary file over the target";
  EXPECT_TRUE(tempSynced >= 0 && tempSynced < renamed) << "the file was not synced before its rename";
  EXPECT_GT(dirSynced, renamed) << "the folder was not synced after the rename";
}

TEST(AtomicFile, ReplacementKeepsModeAndLinksAndRefusesWhatItMayNotReplace) {
  const QString dir = test::freshDir("atomic-keeps");
  test::writeAll(dir + "/private.ini", "old");
  ASSERT_EQ(::chmod(QFile::encodeName(dir + "/private.ini").constData(), 0600), 0);
  ASSERT_TRUE(WriteFileAtomic(dir + "/private.ini", "new"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(dir + "/private.ini").constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // A settings file kept elsewhere through a link: the link stays, its target gets the bytes.
  test::writeAll(dir + "/real/Viewer.ini", "old");
  ASSERT_TRUE(QFile::link(dir + "/real/Viewer.ini", dir + "/Viewer.ini"));
  ASSERT_TRUE(WriteFileAtomic(dir + "/Viewer.ini", "through the link"));
  EXPECT_TRUE(QFileInfo(dir + "/Viewer.ini").isSymLink());
  EXPECT_EQ(test::readAll(dir + "/real/Viewer.ini"), "through the link");

  // Never replacing: an existing file, or a link even when dangling, is left as it is.
  QString error;
  EXPECT_FALSE(WriteFileAtomic(dir + "/private.ini", "x", &error, AtomicReplace::NeverReplace));
  EXPECT_EQ(test::readAll(dir + "/private.ini"), "new");
  ASSERT_TRUE(QFile::link(dir + "/nowhere", dir + "/dangling.txt"));
  EXPECT_FALSE(WriteFileAtomic(dir + "/dangling.txt", "x", &error, AtomicReplace::NeverReplace));
  EXPECT_FALSE(QFileInfo::exists(dir + "/nowhere"));
  EXPECT_TRUE(WriteFileAtomic(dir + "/fresh.txt", "made", &error, AtomicReplace::NeverReplace)) << error.toStdString();

  // A file its owner may not write (read-only) is not replaced; root may write anything.
  test::writeAll(dir + "/readonly.txt", "kept");
  ASSERT_EQ(::chmod(QFile::encodeName(dir + "/readonly.txt").constData(), 0444), 0);
  if (::geteuid() != 0) {
    EXPECT_FALSE(WriteFileAtomic(dir + "/readonly.txt", "x", &error));
    EXPECT_EQ(test::readAll(dir + "/readonly.txt"), "kept");
  }
  for (const QString& name : Entries(dir)) EXPECT_FALSE(IsSuiteScratchName(name)) << name.toStdString();
}

TEST(AtomicFile, FileLockIsExclusiveAndGivesUpOnAStuckHolder) {
  const QString path = test::freshDir("lock") + "/Viewer.ini";
  {
    const TFileLock first(path);
    ASSERT_TRUE(first.Locked());
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(path).absolutePath() + "/.Viewer.ini.korvana-lock"));
    // A holder that never lets go (here: this scope) makes the next taker go on unlocked in the end.
    const TFileLock second(path);
    EXPECT_FALSE(second.Locked());
  }
  const TFileLock again(path);
  EXPECT_TRUE(again.Locked());
}
