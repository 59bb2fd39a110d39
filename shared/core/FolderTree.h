#pragma once
// Permanent deletion of a folder with everything in it.
#include <QString>

namespace korvana {

// Deletes folder and its whole content permanently (no trash), silently. Symbolic links are never
// followed: a link inside the tree is removed as a link and its target is left alone; when folder
// itself is a link, only the link is removed. A plain file given as folder is deleted as well.
// True when everything is gone; false when folder is empty or missing or anything could not be
// deleted (what was deleted stays deleted); error then receives the reason.
bool DeleteFolderTree(const QString& folder, QString* error = nullptr);

}  // namespace korvana
