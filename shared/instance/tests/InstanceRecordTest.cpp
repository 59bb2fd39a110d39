#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstring>
#include <set>

#include "shared/instance/CheckPrevious.h"
#include "shared/instance/InstanceNames.h"

namespace korvana {
namespace {

// A name of this test process alone, so that tests running side by side never meet.
QString TestName(const QString& tag) {
  return QStringLiteral("{4B1D0C3E-TEST}+%1-%2").arg(tag).arg(::getpid());
}

SingleInstanceRecord Record(const QString& name) {
  SingleInstanceRecord r{0xDEADBEEF, -99};
  EXPECT_TRUE(ReadInstanceRecord(name, &r)) << name.toStdString();
  return r;
}

bool RecordExists(const QString& name) { return ReadInstanceRecord(name, nullptr); }

// Writes a record as a process that is gone would have left it.
void PlantRecord(const QString& name, std::uint32_t handle, std::int32_t count) {
  const int fd = ::shm_open(InstanceRecordShmName(name).toUtf8().constData(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  unsigned char bytes[8];
  std::memcpy(bytes, &handle, 4);
  std::memcpy(bytes + 4, &count, 4);
  ASSERT_EQ(::pwrite(fd, bytes, 8, 0), 8);
  ::close(fd);
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value) qputenv(name, value);
    else qunsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) qputenv(name_, old_);
    else qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

TEST(InstanceRecord, ShmNamesWithoutRuntimeFolderArePerUser) {
  const QString uid = QString::number(::getuid());
  for (const char* runtime : {static_cast<const char*>(nullptr), "", "relative/run"}) {
    ScopedEnv env("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(InstanceSessionScope(), uid);
    EXPECT_EQ(InstanceRecordShmName(QString::fromLatin1(kViewerInstanceName)),
              QStringLiteral("/korvana-") + uid + QStringLiteral("-{04E5B907-BF7A-4B38-AD79-2AA6F7412FBA}+Viewer"));
    EXPECT_EQ(InstanceRecordShmName(QStringLiteral("a\\b/c")), QStringLiteral("/korvana-") + uid + QStringLiteral("-a_b_c"));
  }
}

TEST(InstanceRecord, ShmNamesAreScopedToTheRuntimeFolder) {
  const QString uid = QString::number(::getuid());
  const QString base = QDir::tempPath() + QStringLiteral("/korvana-scope-%1").arg(::getpid());
  ASSERT_TRUE(QDir().mkpath(base + "/a") && QDir().mkpath(base + "/b"));
  ASSERT_TRUE(QFile::link(base + "/a", base + "/link-to-a"));
  auto nameUnder = [](const QString& runtime) {
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData());
    return InstanceRecordShmName(QString::fromLatin1(kViewerInstanceName));
  };
  const QString a = nameUnder(base + "/a");
  EXPECT_TRUE(a.startsWith(QStringLiteral("/korvana-") + uid + QLatin1Char('-'))) << a.toStdString();
  EXPECT_TRUE(a.endsWith(QStringLiteral("-{04E5B907-BF7A-4B38-AD79-2AA6F7412FBA}+Viewer"))) << a.toStdString();
  EXPECT_NE(a, QStringLiteral("/korvana-") + uid + QStringLiteral("-{04E5B907-BF7A-4B38-AD79-2AA6F7412FBA}+Viewer"));
  EXPECT_NE(a, nameUnder(base + "/b"));
  // Other spellings of the same folder are the same session.
  EXPECT_EQ(a, nameUnder(base + "/a/"));
  EXPECT_EQ(a, nameUnder(base + "/b/../a"));
  EXPECT_EQ(a, nameUnder(base + "/link-to-a"));
  // A folder that does not exist (yet) still scopes by its path.
  EXPECT_NE(nameUnder(base + "/missing"), nameUnder(base + "/missing2"));
  EXPECT_EQ(nameUnder(base + "/missing"), nameUnder(base + "/missing/"));
  QDir(base).removeRecursively();
}

TEST(InstanceRecord, ShmNames) {
  // "\" becomes "_", so these two name the same record, as they do for the programs.
  EXPECT_EQ(InstanceRecordShmName(QStringLiteral("x\\y")), InstanceRecordShmName(QStringLiteral("x_y")));

  const QString longA = QString(300, QLatin1Char('a')), longB = QString(299, QLatin1Char('a')) + QLatin1Char('b');
  EXPECT_LE(InstanceRecordShmName(longA).toUtf8().size(), 200);
  EXPECT_NE(InstanceRecordShmName(longA), InstanceRecordShmName(longB));

  std::set<QString> distinct;
  for (const ProgramInstanceInfo& p : kProgramInstances) {
    distinct.insert(InstanceRecordShmName(QString::fromLatin1(p.singleInstanceName)));
    EXPECT_TRUE(QString::fromLatin1(p.singleInstanceName).endsWith(QStringLiteral("}+") + QLatin1String(p.program)));
    EXPECT_EQ(QString::fromLatin1(p.applicationTitle), QStringLiteral("Korvana ") + QLatin1String(p.program));
  }
  EXPECT_EQ(distinct.size(), kProgramInstances.size());
}

TEST(InstanceRecord, FirstRegistersSecondFindsItAndDoesNotDecrement) {
  const QString name = TestName(QStringLiteral("basic"));
  auto first = std::make_unique<InstanceRecordSession>();
  EXPECT_FALSE(first->Check(111, name, 1));
  EXPECT_TRUE(first->registered());
  SingleInstanceRecord r = Record(name);
  EXPECT_EQ(r.windowHandle, 111u);
  EXPECT_EQ(r.instanceCount, 1);

  auto second = std::make_unique<InstanceRecordSession>();
  EXPECT_TRUE(second->Check(222, name, 1, /*sendRaise=*/false));
  EXPECT_FALSE(second->registered());
  r = Record(name);
  EXPECT_EQ(r.windowHandle, 111u);
  EXPECT_EQ(r.instanceCount, 1);
  second.reset();  // its release leaves the count alone
  r = Record(name);
  EXPECT_EQ(r.windowHandle, 111u);
  EXPECT_EQ(r.instanceCount, 1);

  first.reset();
  EXPECT_FALSE(RecordExists(name));  // the last holder takes the record away
}

TEST(InstanceRecord, RegisteredEndsWhileAnotherHoldsTheRecord) {
  const QString name = TestName(QStringLiteral("holder"));
  InstanceRecordSession first, holder, next;
  ASSERT_FALSE(first.Check(111, name, 1));
  ASSERT_TRUE(holder.Check(222, name, 1, false));
  first.Release();
  SingleInstanceRecord r = Record(name);
  EXPECT_EQ(r.windowHandle, 0u);  // 1 -> 0 and the handle cleared
  EXPECT_EQ(r.instanceCount, 0);
  bool live = false;
  ASSERT_TRUE(ReadInstanceRecord(name, &r, &live));
  EXPECT_TRUE(live);

  EXPECT_FALSE(next.Check(333, name, 1));  // count 0: registers and its handle replaces the old one
  r = Record(name);
  EXPECT_EQ(r.windowHandle, 333u);
  EXPECT_EQ(r.instanceCount, 1);
}

TEST(InstanceRecord, LimitAndHandleOwnership) {
  const QString name = TestName(QStringLiteral("limit"));
  InstanceRecordSession a, b, c;
  EXPECT_FALSE(a.Check(1, name, 2));
  EXPECT_FALSE(b.Check(2, name, 2));
  EXPECT_TRUE(c.Check(3, name, 2, false));
  SingleInstanceRecord r = Record(name);
  EXPECT_EQ(r.windowHandle, 2u);  // the one that registered last
  EXPECT_EQ(r.instanceCount, 2);
  a.Release();  // not its handle any more: only the count drops
  r = Record(name);
  EXPECT_EQ(r.windowHandle, 2u);
  EXPECT_EQ(r.instanceCount, 1);
  b.Release();
  r = Record(name);
  EXPECT_EQ(r.windowHandle, 0u);
  EXPECT_EQ(r.instanceCount, 0);
}

TEST(InstanceRecord, LeftoversOfEndedProcessesDoNotBlock) {
  struct Case {
    const char* tag;
    std::uint32_t handle;
    std::int32_t count;
  };
  // What a crashed instance, or garbage, leaves behind in a record that nobody holds any more.
  const Case cases[] = {{"crashed", 4242, 1}, {"huge", 1, 0x7FFFFFFF}, {"negative", 7, -3}, {"nohandle", 0, 1}};
  for (const Case& c : cases) {
    const QString name = TestName(QString::fromLatin1(c.tag));
    PlantRecord(name, c.handle, c.count);
    SingleInstanceRecord left;
    bool live = true;
    ASSERT_TRUE(ReadInstanceRecord(name, &left, &live));
    EXPECT_FALSE(live) << c.tag;
    EXPECT_EQ(left.windowHandle, c.handle);
    EXPECT_EQ(left.instanceCount, c.count);
    InstanceRecordSession s;
    EXPECT_FALSE(s.Check(55, name, 1)) << c.tag;
    const SingleInstanceRecord r = Record(name);
    EXPECT_EQ(r.windowHandle, 55u) << c.tag;
    EXPECT_EQ(r.instanceCount, 1) << c.tag;
  }
}

TEST(InstanceRecord, StaleCountBehindALiveHolderIsDropped) {
  // A holder that found an instance keeps the record open while the registered one vanishes without
  // releasing (its leftovers planted here; the process tests do it with a real SIGKILL).
  const QString name = TestName(QStringLiteral("stale-held"));
  InstanceRecordSession registered, holder, next;
  ASSERT_FALSE(registered.Check(10, name, 1));
  ASSERT_TRUE(holder.Check(20, name, 1, false));
  registered.Release();
  PlantRecord(name, 10, 1);
  EXPECT_FALSE(next.Check(30, name, 1));
  const SingleInstanceRecord r = Record(name);
  EXPECT_EQ(r.windowHandle, 30u);
  EXPECT_EQ(r.instanceCount, 1);
}

TEST(InstanceRecord, StoppedLockHolderDoesNotHangAStart) {
  // Someone holds the test-and-update lock and never lets go (a stopped process).
  const QString name = TestName(QStringLiteral("stuck"));
  const int fd = ::shm_open(InstanceRecordShmName(name).toUtf8().constData(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  {
    InstanceRecordSession s;
    EXPECT_FALSE(s.Check(77, name, 1));
    EXPECT_EQ(Record(name).windowHandle, 77u);
  }
  ::close(fd);
  ::shm_unlink(InstanceRecordShmName(name).toUtf8().constData());
}

TEST(InstanceRecord, SessionRules) {
  const QString name = TestName(QStringLiteral("rules"));
  InstanceRecordSession s;
  EXPECT_FALSE(s.isOpen());
  s.Release();  // without Check: nothing happens
  ASSERT_FALSE(s.Check(1, name, 1));
  EXPECT_TRUE(s.isOpen());
  EXPECT_EQ(s.name(), name);
  EXPECT_THROW(s.Check(1, name, 1), std::logic_error);
  s.Release();
  s.Release();
  EXPECT_FALSE(s.isOpen());
  EXPECT_FALSE(s.registered());
  EXPECT_FALSE(RecordExists(name));
}

TEST(InstanceRecord, RaiseRequestWithoutListenerFails) {
  EXPECT_FALSE(SendRaiseRequest(TestName(QStringLiteral("nobody")), 0));
  EXPECT_FALSE(SendRaiseRequest(TestName(QStringLiteral("nobody")), 123456));
}

}  // namespace
}  // namespace korvana
