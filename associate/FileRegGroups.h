#pragma once
// The file types that Associate registers: 23 numbered groups of extensions, selected on the command
// line by "FR1" to "FR23", and the class name (ProgID) and description of each extension.
#include <QString>
#include <QStringList>
#include <vector>

namespace korvana {

inline constexpr int kFileRegGroupCount = 23;

struct FileRegGroup {
  int number = 0;          // 1 to 23
  QStringList extensions;  // lower case with the dot, in processing order
};

// Groups 1 to 23 in ascending number; 88 extensions in all.
const std::vector<FileRegGroup>& FileRegGroups();

// "FR" followed by the group number in decimal.
QString FileRegToken(int number);

struct AssociationProgId {
  QString progId;       // "Korvana.bmpfile"; shared: "Korvana.jpegfile", "Korvana.tiffile"
  QString description;  // "BMP file"
};

// The class of one extension (lower case, with its dot).
AssociationProgId AssociationProgIdFor(const QString& extension);

// The extension's value that keeps its default from before the registration.
inline constexpr char kAssociationBackupValue[] = "Korvana.bak";

}  // namespace korvana
