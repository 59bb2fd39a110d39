#pragma once
// What Associate does, without the program around it: it makes the Viewer the handler of chosen
// groups of file types in the registry (register) or takes that back (unregister).
//
// Registry entries of one registered extension, below the association root and its key prefix:
//   <ext>                              default: the ProgID; "Korvana.bak": the former default
//   <ProgID>                           default: the description
//   <ProgID>\DefaultIcon               default: the Viewer path and ",0"
//   <ProgID>\Shell\Open                default: "&Open"
//   <ProgID>\Shell\Open\Command        default: "<Viewer path>" "%1"
// Every value is a text.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/registry/Registry.h"

namespace korvana {

// Windows 10, Windows 11 and Windows Server 2016, 2019 and 2022, as the Windows-version classifier
// reports them at the moment of the call.
bool IsModernWindowsVersion();

struct AssociationRoot {
  RootKey root;
  QString prefix;  // "" or "Software\Classes\"
};

// HKEY_LOCAL_MACHINE with "Software\Classes\" on the modern versions, else HKEY_CLASSES_ROOT.
AssociationRoot AssociationRootFor(bool modernWindows);

// "Viewer.exe" in the given folder (Associate's own).
QString AssociateViewerPath(const QString& associateFolder);
// A double quote, the Viewer path, a double quote, a blank and "%1" in double quotes.
QString AssociationOpenCommand(const QString& viewerPath);
QString AssociationIconText(const QString& viewerPath);

// What a run did to the registry: the command and the extensions it acted on, in order.
struct AssociationChange {
  bool registered = false;  // "/register"; else "/unregister"
  QStringList extensions;
};

struct AssociationContext {
  QString registryFolder = RegistryFolder();
  // Asked anew for every extension, so the root follows the classifier.
  std::function<bool()> isModernWindows = IsModernWindowsVersion;
  // The desktop's side of the associations (DesktopAssociation.h), called once after every registry
  // operation of a run that acted on some extension succeeded, before the notice; false fails the
  // run as a registry failure does (error gets why). Empty: the registry alone.
  std::function<bool(const AssociationChange&, QString* error)> desktop;
};

// Whether the extension's default names its ProgID now (letter case aside, as unregistration
// compares it).
bool IsExtensionRegistered(const AssociationContext& context, const QString& extension);

// Writes the entries of one extension. The extension's former default goes into "Korvana.bak" unless
// it already is the ProgID, so a second registration keeps the first one's backup. A default of
// another type than text is an error. False on the first failed registry operation (error gets why).
bool RegisterExtension(const AssociationContext& context, const QString& extension, const QString& progId,
                       const QString& description, const QString& viewerPath, const QString& iconText,
                       QString* error = nullptr);

// Removes the entries of one extension. The extension's default is restored from "Korvana.bak" (or
// cleared when the backup is empty or missing) only while it still names the extension's ProgID; a
// default that another program set since is left as it is. "Korvana.bak" is deleted in either case
// and the ProgID key goes with all its subkeys (a missing one is no error). An extension key that
// does not exist is not created.
bool UnregisterExtension(const AssociationContext& context, const QString& extension, QString* error = nullptr);

inline constexpr char kAssociationFailureLine[] = "Oops, Failed to set registry data";

struct AssociateRun {
  int exitCode = 0;    // 1 after a registry failure, else 0
  QString output;      // for standard output: empty, or the failure line with its line end
  bool notified = false;  // the "associations changed" notice was sent
  QString error;       // why the registry operation failed (for logs; not printed)
  int extensionsDone = 0;
};

// One run of the program. arguments is the full argument list, the program's path first:
// arguments[1] is "/register" or "/unregister" (exact), arguments[n + 1] selects group n when it is
// exactly "FR" + n; anything else leaves the group out. Groups run in ascending number, extensions in
// table order; the first failure ends the run without the notice. Then the desktop's side follows
// (context.desktop). notifyShell is called once when every operation succeeded, also when nothing
// was selected.
AssociateRun RunAssociate(const QStringList& arguments, const QString& viewerPath, const AssociationContext& context,
                          const std::function<void()>& notifyShell);

}  // namespace korvana
