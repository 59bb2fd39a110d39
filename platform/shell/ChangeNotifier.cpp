#include "platform/shell/ChangeNotifier.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSocketNotifier>
#include <memory>

namespace korvana::shell {
namespace {

constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                           IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The process's one inotify instance and the notifiers of each watch descriptor.
class Hub {
 public:
  // Never destroyed: notifiers may outlive the event loop at process exit.
  static Hub& Get() {
    static Hub* hub = new Hub;
    return *hub;
  }
  int Add(const QString& folder, TShellChangeNotifier* client) {
    if (fd_ < 0) return -1;
    const int wd = inotify_add_watch(fd_, QFile::encodeName(folder).constData(), kMask);
    if (wd < 0) return -1;
    clients_.insert(wd, client);
    return wd;
  }
  void Remove(int wd, TShellChangeNotifier* client) {
    if (wd < 0) return;
    clients_.remove(wd, client);
    // The kernel gives one descriptor per folder, shared by all who watch it.
    if (!clients_.contains(wd) && fd_ >= 0) inotify_rm_watch(fd_, wd);
  }

 private:
  Hub() {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) {
      notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
      QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Read(); });
    }
  }
  void Read() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (char* p = buffer; p < buffer + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        const bool gone = e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED);
        for (TShellChangeNotifier* c : clients_.values(e->wd)) c->Event(gone);
        if (e->mask & IN_IGNORED) clients_.remove(e->wd);
        p += sizeof(inotify_event) + e->len;
      }
    }
  }
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  QMultiHash<int, TShellChangeNotifier*> clients_;
};

}  // namespace

TShellChangeNotifier::TShellChangeNotifier(QObject* parent) : QObject(parent) {
  quiet_.setSingleShot(true);
  quiet_.setInterval(150);
  max_.setSingleShot(true);
  max_.setInterval(600);
  connect(&quiet_, &QTimer::timeout, this, &TShellChangeNotifier::Fire);
  connect(&max_, &QTimer::timeout, this, &TShellChangeNotifier::Fire);
}

TShellChangeNotifier::~TShellChangeNotifier() { Hub::Get().Remove(wd_, this); }

bool TShellChangeNotifier::Watch(const QString& folder) {
  if (folder == watched_ && wd_ >= 0) return true;
  Hub::Get().Remove(wd_, this);
  wd_ = -1;
  watched_.clear();
  quiet_.stop();
  max_.stop();
  if (!folder.startsWith(u'/') || !QFileInfo(folder).isDir()) return false;
  wd_ = Hub::Get().Add(folder, this);
  if (wd_ >= 0) watched_ = folder;
  return wd_ >= 0;
}

void TShellChangeNotifier::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) {
    quiet_.stop();
    max_.stop();
  }
}

void TShellChangeNotifier::SetDelays(int quietMs, int maxDelayMs) {
  quiet_.setInterval(std::max(0, quietMs));
  max_.setInterval(std::max(quietMs, maxDelayMs));
}

void TShellChangeNotifier::Event(bool folderGone) {
  if (folderGone) wd_ = -1;  // the kernel dropped the watch
  if (!enabled_) return;
  quiet_.start();
  if (!max_.isActive()) max_.start();
}

void TShellChangeNotifier::Fire() {
  quiet_.stop();
  max_.stop();
  if (enabled_) emit Changed(watched_);
}

}  // namespace korvana::shell
