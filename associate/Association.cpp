#include "associate/Association.h"

#include "associate/FileRegGroups.h"
#include "platform/sys/WindowsVersion.h"

namespace korvana {
namespace {

bool Failed(const TRegistry& reg, QString* error) {
  if (error) *error = reg.lastError().isEmpty() ? QStringLiteral("registry operation failed") : reg.lastError();
  return false;
}

// Opens a key below the root (never relative to a key left open before).
void OpenAbsolute(TRegistry& reg, const QString& path, bool canCreate) {
  reg.closeKey();
  reg.openKey(u'\\' + path, canCreate);  // a failed open is no error by itself: the next write fails
}

bool WriteDefault(TRegistry& reg, const QString& path, const QString& text, QString* error) {
  OpenAbsolute(reg, path, true);
  if (!reg.writeString(QString(), text)) return Failed(reg, error);
  reg.closeKey();
  return true;
}

}  // namespace

bool IsModernWindowsVersion() { return IsWindows10OrLater(CurrentWindowsVersion()); }

AssociationRoot AssociationRootFor(bool modernWindows) {
  if (modernWindows) return {RootKey::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Classes\\")};
  return {RootKey::HKEY_CLASSES_ROOT, QString()};
}

QString AssociateViewerPath(const QString& associateFolder) {
  QString folder = associateFolder;
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder + QStringLiteral("Viewer.exe");
}

QString AssociationOpenCommand(const QString& viewerPath) {
  return u'"' + viewerPath + QStringLiteral("\" \"%1\"");
}

QString AssociationIconText(const QString& viewerPath) { return viewerPath + QStringLiteral(",0"); }

bool RegisterExtension(const AssociationContext& context, const QString& extension, const QString& progId,
                       const QString& description, const QString& viewerPath, const QString& iconText,
                       QString* error) {
  const AssociationRoot where = AssociationRootFor(context.isModernWindows());
  TRegistry reg(where.root, context.registryFolder);
  const QString K = where.prefix;
  const QString backupName = QString::fromLatin1(kAssociationBackupValue);

  OpenAbsolute(reg, K + extension, true);
  QString former;
  switch (reg.readString(QString(), &former)) {
    case RegStatus::Ok:
      break;
    case RegStatus::NotFound:
    case RegStatus::NoKey:  // the key could not be opened: the write below reports the failure
      former.clear();
      break;
    default:
      return Failed(reg, error);
  }
  if (former != progId && !reg.writeString(backupName, former)) return Failed(reg, error);
  if (!reg.writeString(QString(), progId)) return Failed(reg, error);
  reg.closeKey();

  return WriteDefault(reg, K + progId, description, error) &&
         WriteDefault(reg, K + progId + QStringLiteral("\\DefaultIcon"), iconText, error) &&
         WriteDefault(reg, K + progId + QStringLiteral("\\Shell\\Open"), QStringLiteral("&Open"), error) &&
         WriteDefault(reg, K + progId + QStringLiteral("\\Shell\\Open\\Command"), AssociationOpenCommand(viewerPath), error);
}

bool UnregisterExtension(const AssociationContext& context, const QString& extension, QString* error) {
  const AssociationRoot where = AssociationRootFor(context.isModernWindows());
  TRegistry reg(where.root, context.registryFolder);
  const QString K = where.prefix;
  const QString progId = AssociationProgIdFor(extension).progId;
  const QString backupName = QString::fromLatin1(kAssociationBackupValue);

  reg.closeKey();
  if (reg.openKey(u'\\' + K + extension, false)) {
    QString current;
    bool ours = false;
    switch (reg.readString(QString(), &current)) {
      case RegStatus::Ok:
        ours = current.compare(progId, Qt::CaseInsensitive) == 0;
        break;
      case RegStatus::NotFound:
      case RegStatus::WrongType:  // not a class name at all, so not ours
      case RegStatus::NoKey:      // gone meanwhile: nothing to restore
        break;
      default:
        return Failed(reg, error);
    }
    const RegDataType backupType = reg.dataType(backupName);
    if (backupType == RegDataType::Unknown && reg.lastStatus() == RegStatus::IoError) return Failed(reg, error);
    if (ours) {
      QString former;
      if (backupType != RegDataType::Unknown && reg.readString(backupName, &former) != RegStatus::Ok) {
        return Failed(reg, error);
      }
      if (!former.isEmpty()) {
        if (!reg.writeString(QString(), former)) return Failed(reg, error);
      } else if (!reg.deleteValue(QString()) && reg.lastStatus() != RegStatus::NotFound) {
        return Failed(reg, error);
      }
    }
    if (backupType != RegDataType::Unknown && !reg.deleteValue(backupName) && reg.lastStatus() != RegStatus::NotFound) {
      return Failed(reg, error);
    }
  } else if (reg.lastStatus() != RegStatus::NoKey) {
    return Failed(reg, error);
  }

  reg.closeKey();
  if (!reg.deleteKey(u'\\' + K + progId) && reg.lastStatus() != RegStatus::NoKey) return Failed(reg, error);
  return true;
}

bool IsExtensionRegistered(const AssociationContext& context, const QString& extension) {
  const AssociationRoot where = AssociationRootFor(context.isModernWindows());
  TRegistry reg(where.root, context.registryFolder);
  if (!reg.openKeyReadOnly(u'\\' + where.prefix + extension)) return false;
  QString current;
  return reg.readString(QString(), &current) == RegStatus::Ok &&
         current.compare(AssociationProgIdFor(extension).progId, Qt::CaseInsensitive) == 0;
}

AssociateRun RunAssociate(const QStringList& arguments, const QString& viewerPath, const AssociationContext& context,
                          const std::function<void()>& notifyShell) {
  AssociateRun run;
  const QString command = arguments.value(1);
  const bool doRegister = command == u"/register";
  const bool doUnregister = command == u"/unregister";
  auto fail = [&run] {
    run.exitCode = 1;
    run.output = QString::fromLatin1(kAssociationFailureLine) + u'\n';
    return run;
  };
  AssociationChange change;
  change.registered = doRegister;
  for (const FileRegGroup& group : FileRegGroups()) {
    if (!doRegister && !doUnregister) break;
    if (arguments.value(group.number + 1) != FileRegToken(group.number)) continue;
    for (const QString& extension : group.extensions) {
      bool ok = true;
      if (doRegister) {
        const AssociationProgId id = AssociationProgIdFor(extension);
        ok = RegisterExtension(context, extension, id.progId, id.description, viewerPath,
                               AssociationIconText(viewerPath), &run.error);
      } else {
        ok = UnregisterExtension(context, extension, &run.error);
      }
      if (!ok) return fail();
      ++run.extensionsDone;
      change.extensions << extension;
    }
  }
  if (context.desktop && !change.extensions.isEmpty() && !context.desktop(change, &run.error)) return fail();
  if (notifyShell) notifyShell();
  run.notified = true;
  return run;
}

}  // namespace korvana
