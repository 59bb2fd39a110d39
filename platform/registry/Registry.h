#pragma once
// The registry of the suite: a per-user store of our own that stands in for the Windows registry.
//
// The store is a folder (KORVANA_REGISTRY_DIR, else "$XDG_CONFIG_HOME/Korvana Registry") with one
// text file per root key ("HKEY_CURRENT_USER.txt", format in RegistryFile.h). Every change is one
// read-modify-write of that file under an exclusive flock on "registry.lock" in the folder, and the
// file is replaced by an atomic rename, so two programs writing at once keep each other's keys and a
// reader always sees a whole file. Reads take no lock. Nothing is cached between calls: each call
// sees what other processes wrote before it.
//
// HKEY_CLASSES_ROOT is a root of its own here, not a merged view of the local machine's and the
// current user's "Software\Classes".
//
// Key paths use "\" between names; a path that begins with "\" starts at the root, any other is
// relative to the open key (the root when none is open). Key and value names are matched without
// regard to letter case and keep the spelling they were created with. The empty value name is the
// key's default value.
//
// A TRegistry object belongs to one thread at a time; separate objects may be used on separate
// threads and in separate processes.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/registry/RegistryFile.h"

namespace korvana {

enum class RootKey { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG };

QString RootKeyName(RootKey root);

enum class RegStatus {
  Ok,
  NoKey,        // no key is open, or the open key or a named key does not exist (any more)
  NotFound,     // the value does not exist
  WrongType,    // the value exists with another data type
  ReadOnly,     // the key was opened for reading only
  InvalidName,  // a key path or value name the registry cannot hold
  IoError,      // the store could not be read, locked or written
};

// The store's folder for this process: KORVANA_REGISTRY_DIR when set and not empty, else
// "Korvana Registry" in $XDG_CONFIG_HOME (default "~/.config").
QString RegistryFolder();

// The file that holds one root key in a store folder.
QString RegistryFilePath(const QString& folder, RootKey root);

class TRegistry {
 public:
  explicit TRegistry(RootKey root = RootKey::HKEY_CURRENT_USER);
  TRegistry(RootKey root, QString folder);

  RootKey rootKey() const { return root_; }
  // Closes the open key.
  void setRootKey(RootKey root);
  const QString& folder() const { return folder_; }

  // Opens a key for reading and writing; with canCreate the missing keys of the path are created
  // (which writes the store). False when the key is missing (and not created) or cannot be made; the
  // previously open key is closed either way. An empty path opens the root itself.
  bool openKey(const QString& path, bool canCreate);
  bool openKeyReadOnly(const QString& path);
  void closeKey();
  bool hasCurrentKey() const { return current_.has_value(); }
  // Full path of the open key below the root, in its stored spelling; empty for the root or none.
  QString currentPath() const;

  bool keyExists(const QString& path) const;
  // Creates a key with its missing parents; true also when it existed.
  bool createKey(const QString& path);
  // Deletes a key with all its subkeys. False with NoKey when it does not exist; the root cannot be
  // deleted. Deleting the open key or one of its parents leaves the open key dangling: later value
  // calls report NoKey.
  bool deleteKey(const QString& path);
  // Names of the open key's subkeys (sorted without regard to case) and values (in creation order);
  // the root's when no key is open.
  QStringList keyNames() const;
  QStringList valueNames() const;
  bool hasSubKeys() const;

  // The value calls below act on the open key and report NoKey when none is open.
  bool valueExists(const QString& name) const;
  RegDataType dataType(const QString& name) const;  // Unknown when missing
  RegStatus readString(const QString& name, QString* text) const;
  RegStatus readInteger(const QString& name, quint32* number) const;
  bool writeString(const QString& name, const QString& text);
  bool writeInteger(const QString& name, quint32 number);
  // False with NotFound when there was no such value.
  bool deleteValue(const QString& name);

  // Outcome of the last call that can fail, and a sentence for logs.
  RegStatus lastStatus() const { return status_; }
  const QString& lastError() const { return error_; }

 private:
  struct OpenKey {
    QStringList path;
    bool readOnly = false;
  };

  std::optional<QStringList> resolve(const QString& path) const;
  std::unique_ptr<RegKey> load() const;  // nullptr on a read failure (status set)
  const RegValue* findValue(const RegKey& root, const QString& name) const;
  // Reads value name of the open key when it has type; kind names the type in the failure text.
  RegStatus readTyped(const QString& name, RegDataType type, const char* kind,
                      const std::function<void(const RegValue&)>& take) const;
  template <typename Change>
  bool modify(Change&& change);
  bool writeValue(const RegValue& value);
  bool fail(RegStatus status, const QString& error) const;
  void succeed() const;

  RootKey root_;
  QString folder_;
  std::optional<OpenKey> current_;
  mutable RegStatus status_ = RegStatus::Ok;
  mutable QString error_;
};

}  // namespace korvana
