#include "search/core/SearchCriteriaInput.h"

namespace korvana::search {

TFileAttributeStatus AttributeStatusFromCheckBox(Qt::CheckState state) {
  switch (state) {
    case Qt::Unchecked: return fsUnset;
    case Qt::Checked: return fsSet;
    default: return fsIgnore;
  }
}

TDateTime DateBound(bool useDate, const QDate& date, bool useTime, const QTime& time) {
  TDateTime bound = 0;
  if (useDate && date.isValid()) bound = EncodeDateTime(date);
  if (useTime && time.isValid()) bound += EncodeTime(time);
  return bound;
}

void ApplyCriteriaInput(const TCriteriaInput& in, TSearchCriteria& criteria) {
  TFileCriteria& files = criteria.Files();
  files.SetFileName(in.fileName);
  files.SetLocation(in.location);
  files.SetPaths({});
  files.SetFolders({});
  files.SetSubfolders(in.subfolders);
  files.SetFilters(in.enableFilters ? in.filterLines : QStringList{});

  TAttributesCriteria& a = criteria.Attributes();
  const auto st = [&](TFindAttribute i) { return AttributeStatusFromCheckBox(in.attributes[size_t(i)]); };
  a.SetArchive(st(faaArchive));
  a.SetReadonly(st(faaReadonly));
  a.SetHidden(st(faaHidden));
  a.SetCompressed(st(faaCompressed));
  a.SetEncrypted(st(faaEncrypted));
  a.SetOffline(st(faaOffline));
  a.SetReparsePoint(st(faaReparsePoint));
  a.SetSparseFile(st(faaSparseFile));
  a.SetNormal(st(faaNormal));
  a.SetVirtual(st(faaVirtual));
  a.SetNotContentIndexed(st(faaNotContentIndexed));

  criteria.Size().Min = in.sizeMinKB * 1024;
  criteria.Size().Max = in.sizeMaxKB * 1024;

  TDateTimeCriteria& t = criteria.TimeStamp();
  t.CreatedBefore = t.CreatedAfter = t.ModifiedBefore = t.ModifiedAfter = t.AccessedBefore = t.AccessedAfter = 0;
  const TDateTime before = DateBound(in.toDate, in.toDateValue, in.toTime, in.toTimeValue);
  const TDateTime after = DateBound(in.fromDate, in.fromDateValue, in.fromTime, in.fromTimeValue);
  if (in.dateSelection == 0) {
    t.CreatedBefore = before;
    t.CreatedAfter = after;
  } else if (in.dateSelection == 1) {
    t.ModifiedBefore = before;
    t.ModifiedAfter = after;
  }
}

}  // namespace korvana::search
