#pragma once
// Deleting to the freedesktop trash (the stand-in for the recycle bin).
#include <QString>

namespace korvana {

// Moves a file or a whole folder into the user's trash, from which it can be restored. A symbolic
// link is trashed as the link itself. False (and the reason in error) when the item does not exist
// or cannot be trashed; the item is then left where it was.
bool MoveToTrash(const QString& path, QString* error = nullptr);

}  // namespace korvana
