#include "search/core/FolderWatch.h"

#include <QDir>

#include "platform/shell/ChangeNotifier.h"

namespace korvana::search {

namespace {
QString Key(const QString& folder) {
  QString f = QDir::cleanPath(folder);
  if (!f.endsWith(u'/')) f += u'/';
  return f;
}
}  // namespace

TFolderWatch::TFolderWatch(QObject* parent) : QObject(parent) {}

TFolderWatch::~TFolderWatch() { Clear(); }

void TFolderWatch::Clear() {
  for (shell::TShellChangeNotifier* n : std::as_const(notifiers_)) delete n;
  notifiers_.clear();
}

bool TFolderWatch::Add(const QString& folder) {
  const QString key = Key(folder);
  if (notifiers_.contains(key) || notifiers_.size() >= kMaxWatchedFolders) return false;
  auto* n = new shell::TShellChangeNotifier(this);
  n->SetDelays(quietMs_, maxDelayMs_);
  if (!n->Watch(key.size() > 1 ? key.left(key.size() - 1) : key)) {
    delete n;
    return false;
  }
  connect(n, &shell::TShellChangeNotifier::Changed, this, [this, key](const QString&) { emit Changed(key); });
  notifiers_.insert(key, n);
  return true;
}

bool TFolderWatch::Watches(const QString& folder) const { return notifiers_.contains(Key(folder)); }

void TFolderWatch::SetDelays(int quietMs, int maxDelayMs) {
  quietMs_ = quietMs;
  maxDelayMs_ = maxDelayMs;
  for (shell::TShellChangeNotifier* n : std::as_const(notifiers_)) n->SetDelays(quietMs, maxDelayMs);
}

}  // namespace korvana::search
