#include "platform/registry/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>

#include "platform/text/TextCodec.h"

namespace korvana {
namespace {

constexpr int kLockWaitMs = 10000;
constexpr qint64 kMaxStoreFileBytes = qint64(64) << 20;

// The whole file; false when it cannot be read or is larger than the store ever writes.
bool ReadStoreFile(const QString& path, QByteArray* bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxStoreFileBytes) return false;
  *bytes = file.readAll();
  return bytes->size() <= kMaxStoreFileBytes && file.error() == QFileDevice::NoError;
}

// Holds the store's exclusive lock; released when destroyed (closing the descriptor drops the flock).
class StoreLock {
 public:
  explicit StoreLock(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/registry.lock"));
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      error_ = QString::fromLocal8Bit(strerror(errno));
      return;
    }
    for (int waited = 0;;) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        locked_ = true;
        return;
      }
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK || waited >= kLockWaitMs) {
        error_ = errno == EWOULDBLOCK ? QStringLiteral("the store stayed locked by another program")
                                      : QString::fromLocal8Bit(strerror(errno));
        return;
      }
      QThread::msleep(5);
      waited += 5;
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  bool locked() const { return locked_; }
  const QString& error() const { return error_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
  QString error_;
};

// The path of a key in the spelling the tree keeps.
QStringList StoredSpelling(const RegKey& root, const QStringList& path) {
  QStringList spelled;
  const RegKey* key = &root;
  for (const QString& name : path) {
    key = key->subkey(name);
    if (!key) return path;
    spelled.append(key->name());
  }
  return spelled;
}

}  // namespace

QString RootKeyName(RootKey root) {
  switch (root) {
    case RootKey::HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case RootKey::HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case RootKey::HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RootKey::HKEY_USERS: return QStringLiteral("HKEY_USERS");
    case RootKey::HKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
  }
  return QStringLiteral("HKEY_CURRENT_USER");
}

QString RegistryFolder() {
  const QString dir = qEnvironmentVariable("KORVANA_REGISTRY_DIR");
  if (!dir.isEmpty()) return dir;
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
  return config + QStringLiteral("/Korvana Registry");
}

QString RegistryFilePath(const QString& folder, RootKey root) {
  return folder + u'/' + RootKeyName(root) + QStringLiteral(".txt");
}

TRegistry::TRegistry(RootKey root) : TRegistry(root, RegistryFolder()) {}

TRegistry::TRegistry(RootKey root, QString folder) : root_(root), folder_(std::move(folder)) {}

void TRegistry::setRootKey(RootKey root) {
  closeKey();
  root_ = root;
}

bool TRegistry::fail(RegStatus status, const QString& error) const {
  status_ = status;
  error_ = error;
  return false;
}

void TRegistry::succeed() const {
  status_ = RegStatus::Ok;
  error_.clear();
}

std::optional<QStringList> TRegistry::resolve(const QString& path) const {
  auto names = SplitRegKeyPath(path);
  if (!names) {
    fail(RegStatus::InvalidName, QStringLiteral("invalid key path \"%1\"").arg(path.left(300)));
    return std::nullopt;
  }
  if (path.startsWith(u'\\') || !current_) return names;
  QStringList full = current_->path + *names;
  if (full.size() > kRegMaxKeyDepth) {
    fail(RegStatus::InvalidName, QStringLiteral("key path too deep"));
    return std::nullopt;
  }
  return full;
}

std::unique_ptr<RegKey> TRegistry::load() const {
  const QString file = RegistryFilePath(folder_, root_);
  if (!QFileInfo::exists(file)) return std::make_unique<RegKey>();
  QByteArray bytes;
  if (!ReadStoreFile(file, &bytes)) {
    fail(RegStatus::IoError, QStringLiteral("cannot read %1").arg(file));
    return nullptr;
  }
  return ParseRegistryText(DecodeText(bytes).text);
}

// change(RegKey& root, bool& changed) -> RegStatus runs on the freshly read tree while the store is
// locked; the file is rewritten only when it reports a change.
template <typename Change>
bool TRegistry::modify(Change&& change) {
  if (!QDir().mkpath(folder_)) return fail(RegStatus::IoError, QStringLiteral("cannot create folder %1").arg(folder_));
  StoreLock lock(folder_);
  if (!lock.locked()) return fail(RegStatus::IoError, QStringLiteral("cannot lock the store: %1").arg(lock.error()));
  std::unique_ptr<RegKey> tree = load();
  if (!tree) return false;
  bool changed = false;
  const RegStatus status = change(*tree, changed);
  if (status != RegStatus::Ok) return fail(status, QStringLiteral("the key does not exist"));
  if (changed) {
    const QString file = RegistryFilePath(folder_, root_);
    QString error;
    if (!WriteFileAtomic(file, SerializeRegistry(*tree, RootKeyName(root_)).toUtf8(), &error)) {
      return fail(RegStatus::IoError, QStringLiteral("cannot write %1: %2").arg(file, error));
    }
  }
  succeed();
  return true;
}

bool TRegistry::openKey(const QString& path, bool canCreate) {
  auto names = resolve(path);
  closeKey();
  if (!names) return false;
  QStringList spelled;
  if (canCreate) {
    const bool ok = modify([&](RegKey& root, bool& changed) {
      changed = root.find(*names) == nullptr;
      root.create(*names);
      spelled = StoredSpelling(root, *names);
      return RegStatus::Ok;
    });
    if (!ok) return false;
  } else {
    std::unique_ptr<RegKey> tree = load();
    if (!tree) return false;
    if (!tree->find(*names)) return fail(RegStatus::NoKey, QStringLiteral("the key does not exist"));
    spelled = StoredSpelling(*tree, *names);
  }
  current_ = OpenKey{spelled, false};
  succeed();
  return true;
}

bool TRegistry::openKeyReadOnly(const QString& path) {
  auto names = resolve(path);
  closeKey();
  if (!names) return false;
  std::unique_ptr<RegKey> tree = load();
  if (!tree) return false;
  if (!tree->find(*names)) return fail(RegStatus::NoKey, QStringLiteral("the key does not exist"));
  current_ = OpenKey{StoredSpelling(*tree, *names), true};
  succeed();
  return true;
}

void TRegistry::closeKey() { current_.reset(); }

QString TRegistry::currentPath() const { return current_ ? current_->path.join(u'\\') : QString(); }

bool TRegistry::keyExists(const QString& path) const {
  auto names = resolve(path);
  if (!names) return false;
  std::unique_ptr<RegKey> tree = load();
  if (!tree) return false;
  succeed();
  return tree->find(*names) != nullptr;
}

bool TRegistry::createKey(const QString& path) {
  auto names = resolve(path);
  if (!names) return false;
  return modify([&](RegKey& root, bool& changed) {
    changed = root.find(*names) == nullptr;
    root.create(*names);
    return RegStatus::Ok;
  });
}

bool TRegistry::deleteKey(const QString& path) {
  auto names = resolve(path);
  if (!names) return false;
  if (names->isEmpty()) return fail(RegStatus::InvalidName, QStringLiteral("the root cannot be deleted"));
  const QStringList parentPath = names->mid(0, names->size() - 1);
  return modify([&](RegKey& root, bool& changed) {
    RegKey* parent = root.find(parentPath);
    changed = parent && parent->removeSubkey(names->last());
    return changed ? RegStatus::Ok : RegStatus::NoKey;
  });
}

QStringList TRegistry::keyNames() const {
  QStringList names;
  std::unique_ptr<RegKey> tree = load();
  if (!tree) return names;
  const RegKey* key = tree->find(current_ ? current_->path : QStringList());
  if (!key) {
    fail(RegStatus::NoKey, QStringLiteral("the key does not exist"));
    return names;
  }
  for (const RegKey* child : key->subkeys()) names.append(child->name());
  succeed();
  return names;
}

QStringList TRegistry::valueNames() const {
  QStringList names;
  std::unique_ptr<RegKey> tree = load();
  if (!tree) return names;
  const RegKey* key = tree->find(current_ ? current_->path : QStringList());
  if (!key) {
    fail(RegStatus::NoKey, QStringLiteral("the key does not exist"));
    return names;
  }
  for (const RegValue& v : key->values()) names.append(v.name);
  succeed();
  return names;
}

bool TRegistry::hasSubKeys() const {
  std::unique_ptr<RegKey> tree = load();
  if (!tree) return false;
  const RegKey* key = tree->find(current_ ? current_->path : QStringList());
  if (!key) return fail(RegStatus::NoKey, QStringLiteral("the key does not exist"));
  succeed();
  return key->hasSubkeys();
}

const RegValue* TRegistry::findValue(const RegKey& root, const QString& name) const {
  if (!current_) {
    fail(RegStatus::NoKey, QStringLiteral("no key is open"));
    return nullptr;
  }
  const RegKey* key = root.find(current_->path);
  if (!key) {
    fail(RegStatus::NoKey, QStringLiteral("the key does not exist"));
    return nullptr;
  }
  const RegValue* value = key->value(name);
  if (!value) fail(RegStatus::NotFound, QStringLiteral("the value \"%1\" does not exist").arg(name.left(300)));
  return value;
}

bool TRegistry::valueExists(const QString& name) const { return dataType(name) != RegDataType::Unknown; }

RegDataType TRegistry::dataType(const QString& name) const {
  std::unique_ptr<RegKey> tree = load();
  if (!tree) return RegDataType::Unknown;
  const RegValue* value = findValue(*tree, name);
  if (!value) return RegDataType::Unknown;
  succeed();
  return value->type;
}

RegStatus TRegistry::readTyped(const QString& name, RegDataType type, const char* kind,
                               const std::function<void(const RegValue&)>& take) const {
  std::unique_ptr<RegKey> tree = load();
  if (!tree) return status_;
  const RegValue* value = findValue(*tree, name);
  if (!value) return status_;
  if (value->type != type) {
    fail(RegStatus::WrongType, QStringLiteral("the value \"%1\" is not a %2").arg(name.left(300), QLatin1String(kind)));
    return status_;
  }
  take(*value);
  succeed();
  return status_;
}

RegStatus TRegistry::readString(const QString& name, QString* text) const {
  return readTyped(name, RegDataType::String, "text", [text](const RegValue& v) {
    if (text) *text = v.text;
  });
}

RegStatus TRegistry::readInteger(const QString& name, quint32* number) const {
  return readTyped(name, RegDataType::Integer, "number", [number](const RegValue& v) {
    if (number) *number = v.number;
  });
}

bool TRegistry::writeValue(const RegValue& value) {
  if (!current_) return fail(RegStatus::NoKey, QStringLiteral("no key is open"));
  if (current_->readOnly) return fail(RegStatus::ReadOnly, QStringLiteral("the key is open for reading only"));
  if (value.name.size() > kRegMaxValueNameLength) return fail(RegStatus::InvalidName, QStringLiteral("value name too long"));
  const QStringList path = current_->path;
  return modify([&](RegKey& root, bool& changed) {
    RegKey* key = root.find(path);
    if (!key) return RegStatus::NoKey;
    changed = key->setValue(value);
    return RegStatus::Ok;
  });
}

bool TRegistry::writeString(const QString& name, const QString& text) {
  RegValue value;
  value.name = name;
  value.type = RegDataType::String;
  value.text = text;
  return writeValue(value);
}

bool TRegistry::writeInteger(const QString& name, quint32 number) {
  RegValue value;
  value.name = name;
  value.type = RegDataType::Integer;
  value.number = number;
  return writeValue(value);
}

bool TRegistry::deleteValue(const QString& name) {
  if (!current_) return fail(RegStatus::NoKey, QStringLiteral("no key is open"));
  if (current_->readOnly) return fail(RegStatus::ReadOnly, QStringLiteral("the key is open for reading only"));
  const QStringList path = current_->path;
  bool missingValue = false;
  const bool ok = modify([&](RegKey& root, bool& changed) {
    RegKey* key = root.find(path);
    if (!key) return RegStatus::NoKey;
    changed = key->removeValue(name);
    missingValue = !changed;
    return RegStatus::Ok;
  });
  if (ok && missingValue) return fail(RegStatus::NotFound, QStringLiteral("the value \"%1\" does not exist").arg(name.left(300)));
  return ok;
}

}  // namespace korvana
