#include "viewer/browsing/rules/BrowsingRules.h"

#include "shared/core/SizeText.h"

namespace korvana::viewer {

QString SelectedStatusText(int count, std::int64_t bytes) {
  if (count == 0) return QStringLiteral("Selected: 0 (0 KB)");
  return QStringLiteral("Selected: %1 (%2)").arg(count).arg(FormatSizeText(sfAuto, 2, bytes));
}

QString SelectedEmptyListText(int count) { return QStringLiteral("Selected: %1 (0 KB)").arg(count); }

QString TotalObjectsText(const QString& objects, const QString& directorySize, bool special) {
  QString text = QStringLiteral("Total Objects: ") + objects;
  if (!special) text += QStringLiteral(" (") + directorySize + u')';
  return text;
}

int StrLICompBounded(const QString& a, const QString& b, int n) {
  if (n <= 0) return 0;
  const QStringView va = QStringView(a).left(n);
  const QStringView vb = QStringView(b).left(n);
  return va.compare(vb, Qt::CaseInsensitive);
}

bool IsVideoFileForEnter(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  const qsizetype dot = path.lastIndexOf(u'.');
  if (dot < 0 || dot < slash) return false;
  const QString ext = path.mid(dot).toLower();
  return ext == u".avi" || ext == u".mpg" || ext == u".mpeg" || ext == u".wmv";
}

const std::vector<TViewStyleRow>& ViewStyleRows() {
  static const std::vector<TViewStyleRow> rows = {
      {0, "Icon", "elsIcon", "ViewStyleIcon"},
      {1, "Small Icon", "elsSmallIcon", "ViewStyleSmallIcon"},
      {2, "List", "elsList", "ViewStyleList"},
      {3, "Report", "elsReport", "ViewStyleReport"},
      {4, "Thumbnails", "elsThumbnail", "ViewStyleThumbnails"},
      {5, "Tile", "elsTile", "ViewStyleTile"},
      {6, "Report Thumb", "elsReportThumb", "ViewStyleReportThumb"},
      {7, "FilmStrip", "elsFilmStrip", "ViewStyleFilmStrip"},
  };
  return rows;
}

QStringList ViewStyleComboItems() {
  QStringList items;
  for (const auto& r : ViewStyleRows()) items << QString::fromLatin1(r.comboItem);
  return items;
}

const std::vector<TSortRow>& SortRows() {
  static const std::vector<TSortRow> rows = {
      {0, true, "Name Ascending", "Name", "NameAscending"},
      {0, false, "Name Descending", "Name", "NameDescending"},
      {1, true, "Size Ascending", "Size", "SizeAscending"},
      {1, false, "Size Descending", "Size", "SizeDescending"},
      {3, true, "Date Modified Ascending", "Date Modified", "DateModifiedAscending"},
      {3, false, "Date Modified Descending", "Date Modified", "DateModifiedDescending"},
  };
  return rows;
}

const std::vector<TPredefinedSize>& PredefinedSizes() {
  static const std::vector<TPredefinedSize> rows = {
      {"60 X 70", "N60X701", 60, 70},       {"90 X 90", "N90X901", 90, 90},
      {"100 X 80", "N100X801", 100, 80},    {"110 X 70", "N110X701", 110, 70},
      {"120 X 100", "N120X1001", 120, 100}, {"120 X 120", "N120X1201", 120, 120},
      {"150 x 150", "N150x1501", 150, 150}, {"200 x 200", "N200x2001", 200, 200},
      {"250 x 250", "N250x2501", 250, 250}, {"300 x 300", "N300x3001", 300, 300},
      {"350 x 350", "N350x3501", 350, 350}, {"400 x 400", "N400x4001", 400, 400},
      {"450 x 450", "N450x4501", 450, 450}, {"500 x 500", "N500x5001", 500, 500},
      {"550 x 550", "N550x5501", 550, 550}, {"600 x 600", "N600x6001", 600, 600},
  };
  return rows;
}

std::vector<TSizeGroup> SizeGroups(bool height) {
  struct Range {
    int first, last;
    bool separatorBefore;
  };
  static const Range ranges[] = {{60, 100, false}, {110, 200, false}, {210, 300, false},
                                 {310, 400, true}, {410, 500, false}, {510, 600, false}};
  const int suffix = height ? 2 : 1;
  std::vector<TSizeGroup> groups;
  for (const Range& r : ranges) {
    TSizeGroup g;
    g.caption = QStringLiteral("%1-%2").arg(r.first).arg(r.last);
    g.separatorBefore = r.separatorBefore;
    for (int v = r.first; v <= r.last; v += 10) {
      // The last item of every group from "110-200" on carries the next suffix.
      const bool bumped = v == r.last && r.first >= 110;
      g.items.push_back({v, QStringLiteral("N%1%2").arg(v).arg(bumped ? suffix + 1 : suffix)});
    }
    groups.push_back(std::move(g));
  }
  return groups;
}

QString ThumbSizeButtonCaption(int width, int height) { return QStringLiteral("%1 X %2").arg(width).arg(height); }

int ShortcutBarHeightAfterRemoval(int remaining, int currentHeight) {
  return remaining < 5 ? kShortcutBarSmallHeight : currentHeight;
}

QStringList RemovePopupCaptions(const QStringList& buttonCaptions) {
  QStringList out;
  for (int i = 0; i < kMaxShortcutButtons; ++i) {
    if (i < buttonCaptions.size())
      out << QStringLiteral("%1. %2").arg(i + 1).arg(buttonCaptions.at(i));
    else
      out << QStringLiteral("%1.").arg(i + 1);
  }
  return out;
}

QStringList PlainRemovePopupCaptions() { return RemovePopupCaptions({}); }

}  // namespace korvana::viewer
