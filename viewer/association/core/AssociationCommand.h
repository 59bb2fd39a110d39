#pragma once
// The association page's rules: the 23 extension groups as the page shows them, the command line
// handed to "Associate.exe" and how the tool is started. Headless (Qt Core).
//
// The command line is "/register" or "/unregister" and 23 tokens: token n is "FR" followed by n
// when box n is ticked, else "0". It is passed as an argument vector of 24 arguments.
#include <QString>
#include <QStringList>
#include <array>

#include "platform/sys/WindowsVersion.h"

namespace korvana::viewer {

inline constexpr int kAssociationGroupCount = 23;
inline constexpr const char* kAssociateExe = "Associate.exe";
inline constexpr const char* kAssociateMissingText = "Associate.exe is missing";

using TAssociationBoxes = std::array<bool, kAssociationGroupCount>;  // box n at index n - 1

struct TAssociationGroup {
  const char* caption;  // "*.BMP;*.RLE;*.DIB"
  const char* hint;     // the full list (the caption may be cut short)
};
// Group n (1 to 23).
const TAssociationGroup& AssociationGroup(int n);

enum class TAssociationCommand { Register, Unregister };

// The 24 arguments: the command word and the 23 tokens.
QStringList AssociationArguments(TAssociationCommand command, const TAssociationBoxes& boxes);
// The same as one text, the tokens after single blanks (for logs and messages).
QString AssociationParameterText(TAssociationCommand command, const TAssociationBoxes& boxes);

bool AnyBoxTicked(const TAssociationBoxes& boxes);

// Starts a program elevated ("runas"). The per-user registry of this platform needs no elevation,
// so the start is an ordinary one. True when the start happened.
bool RunElevated(const QString& file, const QStringList& parameters);

enum class TAssociateRun {
  NothingTicked,  // silent stop: nothing started
  ToolMissing,    // "Associate.exe" is not in the Viewer's folder: the warning, nothing started
  Started,
  StartFailed,    // the start did not happen (reported by nothing, but the boxes stay)
};

// Runs "Associate.exe" from exeFolder with the command line of the ticked boxes: "runas" under
// Windows 10 and later (as the classifier reports), else "open". Nothing is waited for.
TAssociateRun RunAssociate(const QString& exeFolder, TAssociationCommand command, const TAssociationBoxes& boxes,
                           WindowsVersion version);

// The page is usable unless the Viewer runs portable with "/portable" as its only argument.
bool AssociationPageUsable(const QStringList& arguments);

}  // namespace korvana::viewer
