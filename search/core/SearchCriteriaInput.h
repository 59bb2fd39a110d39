#pragma once
// What Find takes from the two criteria tabs, and how it becomes the engine's criteria. Headless.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <Qt>
#include <array>

#include "search/engine/SearchCriteria.h"

namespace korvana::search {

// The eleven attribute boxes in the order Find reads them.
enum TFindAttribute {
  faaArchive, faaReadonly, faaHidden, faaCompressed, faaEncrypted, faaOffline, faaReparsePoint,
  faaSparseFile, faaNormal, faaVirtual, faaNotContentIndexed, kFindAttributeCount
};

// Unchecked: the attribute must be clear; checked: it must be set; grayed: not tested.
TFileAttributeStatus AttributeStatusFromCheckBox(Qt::CheckState state);

struct TCriteriaInput {
  QString fileName;       // masks separated by ";"
  QString location;       // folder entries separated by ";"
  bool subfolders = true;
  bool enableFilters = false;
  QStringList filterLines;
  std::array<Qt::CheckState, kFindAttributeCount> attributes{};
  qint64 sizeMinKB = 0;   // 0: no bound
  qint64 sizeMaxKB = 0;
  int dateSelection = 0;  // 0 created, 1 modified
  bool fromDate = false, fromTime = false, toDate = false, toTime = false;
  QDate fromDateValue, toDateValue;
  QTime fromTimeValue, toTimeValue;
};

// Sets name, location, subfolders, filters, the eleven attribute states, sizes (KB x 1024) and the
// date bounds; the other criteria (System, Directory, Device, Temporary, the content phrase, the
// accessed bounds) keep what criteria holds, apart from the date bounds, which are all cleared.
void ApplyCriteriaInput(const TCriteriaInput& input, TSearchCriteria& criteria);

// A bound from a date and a time box: the whole day, the time of day alone, both, or 0 (none).
TDateTime DateBound(bool useDate, const QDate& date, bool useTime, const QTime& time);

}  // namespace korvana::search
