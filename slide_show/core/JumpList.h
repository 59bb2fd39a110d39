#pragma once
// The rules of the jump-to window: the entry selected when it opens, the search as you type, find
// next, and the position that makes the next preparation yield the chosen entry. Headless (Qt Core).
#include <QString>
#include <QStringList>

namespace korvana::carovex {

// The row to select when the window opens on the play list of count entries, from the prepared
// position and the direction ("Down", "Up" or empty): the entry on screen. Always a valid row for a
// non-empty list; with nothing on screen yet the entry the show starts with. -1 for an empty list.
int JumpOpeningRow(int index, const QString& changeDirection, int count, bool pictureShown);

// The first row from `from` on whose entry contains text without regard to letter case; -1 when none.
// An empty text finds the first non-empty entry.
int FindEntry(const QStringList& entries, const QString& text, int from = 0);

// The Index that makes the next preparation in the direction prepare row.
int JumpIndex(int row, bool forward, int count);

}  // namespace korvana::carovex
