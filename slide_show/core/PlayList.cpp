#include "slide_show/core/PlayList.h"

#include <QCollator>
#include <algorithm>

#include "shared/core/TextFields.h"

namespace korvana::carovex {

QString PictureMask() {
  return QStringLiteral(
      "*.TIF;*.FAX;*.G3N;*.G3F;*.XIF;*.GIF;*.JPG;*.JPE;*.JIF;*.PCX;*.BMP;*.DIB;*.RLE;*.ICO;*.CUR;*.PNG;*.DCM;"
      "*.DIC;*.V2;*.WMF;*.EMF;*.TGA;*.TARGA;*.VDA;*.ICB;*.VST;*.PIX;*.PXM;*.PPM;*.PGM;*.PBM;*.WBMP;*.JP2;*.J2K;"
      "*.JPC;*.J2C;*.DCX;*.CRW;*.CR2;*.CR3;*.DNG;*.NEF;*.RAW;*.RAF;*.X3F;*.ORF;*.SRF;*.MRW;*.DCR;*.BAY;*.PEF;"
      "*.SR2;*.ARW;*.KDC;*.MEF;*.3FR;*.K25;*.ERF;*.CAM;*.CS1;*.DC2;*.DCS;*.FFF;*.MDC;*.MOS;*.NRW;*.PTX;*.PXN;"
      "*.RDC;*.RW2;*.RWL;*.IIQ;*.SRW;*.PSD;*.PSB;*.SVG;*.WDP;*.WEBP;*.HDP;*.JXR;*.DDS;*.HEIC;*.HEIF;*.HEICS;"
      "*.AVCS;*.HEIFS");
}

QString EntryPath(const QString& entry) { return ListLinePath(entry); }

void SortPictures(QStringList& list) {
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(list.begin(), list.end(),
                   [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

void ShuffleList(QStringList& list, std::mt19937& rng) {
  const int n = int(list.size());
  for (int i = 0; i < n; ++i) {
    std::uniform_int_distribution<int> d(0, n - i - 1);
    list.swapItemsAt(i, i + d(rng));
  }
}

void ReverseList(QStringList& list) { std::reverse(list.begin(), list.end()); }

void ApplyOrderMode(PlayState& s, OrderMode mode, std::mt19937& rng) {
  if (s.OriginalPicturesOrder.isEmpty() && s.Pictures.isEmpty()) return;
  s.Pictures = s.OriginalPicturesOrder;
  if (mode == OrderMode::Shuffle) ShuffleList(s.Pictures, rng);
  if (mode == OrderMode::Reverse) ReverseList(s.Pictures);
}

bool StepIndex(PlayState& s, OrderMode mode, bool nonStop, std::mt19937& rng) {
  s.LoadedImage.clear();
  const int n = int(s.Pictures.size());
  if (n == 0) return false;
  if (mode == OrderMode::Random) {
    std::uniform_int_distribution<int> d(0, n - 1);
    s.Index = d(rng);
    // All entries may name the shown picture (the same path twice): the redraw is bounded.
    for (int tries = 0; n >= 2 && tries < 64; ++tries) {
      const QString& e = s.Pictures.at(s.Index);
      if (e != s.ShownImage && EntryPath(e) != s.ShownImage) break;
      s.Index = d(rng);
    }
  } else if (s.LoadNextImageOk) {
    if (s.Index >= n - 1) {
      s.Index = -1;
      if (!nonStop) s.LastImage = true;
    }
    ++s.Index;
  } else {
    if (s.Index <= 0) {
      s.Index = n;
      if (!nonStop) s.LastImage = true;
    }
    --s.Index;
  }
  s.Index = std::clamp(s.Index, 0, n - 1);
  s.FullImageNameBeforeSplit = s.Pictures.at(s.Index);
  s.LoadedImage = EntryPath(s.FullImageNameBeforeSplit);
  return true;
}

NavResult Next(PlayState& s) {
  NavResult r;
  s.LoadNextImageOk = true;
  if (s.ChangeDirection == QLatin1String("Up")) r.preloads = 2;
  s.ChangeDirection = QStringLiteral("Down");
  r.click = true;
  return r;
}

NavResult Previous(PlayState& s, bool allowDirectionChange, bool showRunning) {
  NavResult r;
  const int n = int(s.Pictures.size());
  // One picture: nothing before it to go to.
  if (n <= 1) return r;
  if (allowDirectionChange) {
    s.LoadNextImageOk = false;
    if (s.ChangeDirection == QLatin1String("Down")) r.preloads = 2;
    s.ChangeDirection = QStringLiteral("Up");
    r.click = true;
    return r;
  }
  if (s.Index == 1) return r;  // the first picture shows: nothing before it
  s.LoadNextImageOk = true;
  if (s.Index > 0) {
    s.Index -= 3;
  } else {
    s.Index = n - 3;
    if (showRunning) s.LastImage = false;
  }
  // Index - 3 may fall before the list on short lists: the forward step then wraps to the end,
  // which is the entry before the shown one again.
  if (s.Index < -1) s.Index += n;
  r.preloads = 1;
  r.click = true;
  return r;
}

NavResult Skip(PlayState& s, int n, bool allowDirectionChange, bool showRunning) {
  const int count = int(s.Pictures.size());
  if (count == 0) return {};
  s.Index = std::clamp(s.Index + n, -1, count);
  return n < 0 ? Previous(s, allowDirectionChange, showRunning) : Next(s);
}

NavResult BackToStart(PlayState& s) {
  s.Index = s.LoadNextImageOk ? -1 : int(s.Pictures.size());
  NavResult r;
  r.preloads = 1;
  return r;
}

bool ConsumeLastImage(PlayState& s) {
  if (!s.LastImage) return false;
  const int n = int(s.Pictures.size());
  if (s.LoadNextImageOk) {
    if (s.Index + 1 == n || s.Index > n - 1) s.Index = -1;
  } else if (s.Index <= 0) {
    s.Index = n - 1;
  }
  s.LastImage = false;
  return true;
}

int ResumeIndexToStore(const PlayState& s) {
  const int n = int(s.Pictures.size());
  if (n == 0) return -1;
  // The entry on screen, not the prepared one (which is one step ahead).
  int shown = -1;
  if (!s.ShownImage.isEmpty()) {
    if (s.Index >= 0 && s.Index < n && EntryPath(s.Pictures.at(s.Index)) == s.ShownImage) shown = s.Index;
    for (int d = 1; shown < 0 && d <= n; ++d) {
      const int i = ((s.LoadNextImageOk ? s.Index - d : s.Index + d) % n + n) % n;
      if (EntryPath(s.Pictures.at(i)) == s.ShownImage) shown = i;
    }
  }
  if (shown < 0) return std::clamp(s.Index, 0, n) - 1;
  return shown - 1;
}

int ClampStoredIndex(int stored, int count) {
  if (count <= 0) return -1;
  return std::clamp(stored, -1, count - 2 < -1 ? -1 : count - 2);
}

const QList<ListOnlyItem>& ListOnlyItems() {
  static const QList<ListOnlyItem> items = {
      {"ListOnlyNewest1", true, 60},    {"ListOnlyNewest5", true, 300},   {"ListOnlyNewest10", true, 600},
      {"ListOnlyNewest15", true, 900},  {"ListOnlyNewest30", true, 1800}, {"ListOnlyNewest45", true, 2700},
      {"ListOnlyNewest60", true, 3600}, {"ListOnlyLast1", false, 60},     {"ListOnlyLast5", false, 300},
      {"ListOnlyLast10", false, 600},   {"ListOnlyLast15", false, 900},   {"ListOnlyLast30", false, 1800},
      {"ListOnlyLast45", false, 2700},  {"ListOnlyLast60", false, 3600}};
  return items;
}

QString PositionInfo(const PlayState& s, OrderMode mode, int shownIndex) {
  const int n = int(s.Pictures.size());
  int pos = shownIndex + 1;
  if (mode == OrderMode::Shuffle || mode == OrderMode::Reverse)
    pos = int(s.OriginalPicturesOrder.indexOf(s.FullImageNameBeforeSplit)) + 1;
  return QString::number(pos) + QStringLiteral(" / ") + QString::number(n);
}

}  // namespace korvana::carovex
