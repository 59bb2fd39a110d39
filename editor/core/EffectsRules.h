#pragma once
// The rules of the effect, merge, compare and GIF commands without windows: the merge dialog's
// percentage and group caption, its list items, the visual-compare answer and the optimised GIF's
// file name. Qt Core only.
#include <QString>

namespace korvana::editor {

// The merge track bar (0..100) gives the percentage of the source picture: 100 minus its position.
int MergePercent(int trackBarPosition);
// The group caption around the track bar: " Merge " followed by the percentage and "% ".
QString MergeGroupCaption(int trackBarPosition);
// A source list item: the part of a document caption after its last folder separator, so the file
// name followed by the rest of the caption (" - (", the size, and so on).
QString MergeSourceItem(const QString& caption);

// The visual-compare answer: empty means 55, any other text is read as a whole number (0 when it is
// not one).
inline constexpr int kDefaultComparePercent = 55;
int ComparePercent(const QString& answer);

// Whether a document path names a GIF file: ".gif", letter case and surrounding blanks ignored.
bool IsGifDocumentPath(const QString& path);
// The optimised GIF lies beside the source: its folder, its name without extension, "_Optimized" and
// its extension ("/d/a.gif" gives "/d/a_Optimized.gif").
QString OptimizedGifPath(const QString& source);

}  // namespace korvana::editor
