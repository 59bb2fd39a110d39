#include "search/core/SearchSettings.h"

#include <QDir>

#include "platform/sys/SpecialFolders.h"

namespace korvana::search {

namespace {

const char* const kAttributeNames[kStoredAttributeCount] = {
    "Archive", "Readonly", "Hidden", "Normal", "Compressed", "Encrypted", "Offline", "Virtual",
    "ReparsePoint", "SparseFile", "NotContentIndexed"};

const char* const kDateKeys[4] = {"DateTimePicker_FromDate_Date", "DateTimePicker_FromTime_Time",
                                  "DateTimePicker_ToDate_Date", "DateTimePicker_ToTime_Time"};

QString RuleKey(const char* family, int row, const char* property) {
  return QStringLiteral("%1%2_%3").arg(QLatin1String(family)).arg(row).arg(QLatin1String(property));
}

// The visitor walks the keys in table order; Read and Write and the key list share it, so the three
// can never disagree on names or order.
struct KeyVisitor {
  virtual ~KeyVisitor() = default;
  virtual void Int(const QString& key, int& v) = 0;
  virtual void Bool(const QString& key, bool& v) = 0;
  virtual void Text(const QString& key, QString& v) = 0;
  virtual void Dates(std::array<QDateTime*, 4> values) = 0;
  virtual void State(const QString& key, Qt::CheckState& v) = 0;
};

void VisitKeys(KeyVisitor& k, TSearchSettings& s) {
  k.Int("PreviewPanel_Width", s.previewPanelWidth);
  k.Text("Edit_Filename_Text", s.fileName);
  k.Text("Edit_Location_Text", s.location);
  k.Bool("CheckBox_IncludeSubfolders_Checked", s.includeSubfolders);
  k.Bool("CheckBox_EnableFilters_Checked", s.enableFilters);
  k.Bool("CheckBox_IncludeImagesOnly_Checked", s.includeImagesOnly);
  k.Int("RadioGroup_DateSelection_ItemIndex", s.dateSelection);
  k.Bool("CheckBox_FromDate_Checked", s.fromDate);
  k.Bool("CheckBox_FromTime_Checked", s.fromTime);
  k.Bool("CheckBox_ToDate_Checked", s.toDate);
  k.Bool("CheckBox_ToTime_Checked", s.toTime);
  k.Dates({&s.fromDateValue, &s.fromTimeValue, &s.toDateValue, &s.toTimeValue});
  k.Int("SpinEdit_SizeMin_Value", s.sizeMinKB);
  k.Int("SpinEdit_SizeMax_Value", s.sizeMaxKB);
  for (int i = 0; i < kStoredAttributeCount; ++i)
    k.State(QStringLiteral("%1_attribute_State").arg(QLatin1String(kAttributeNames[i])), s.attributes[size_t(i)]);
  for (int r = 0; r < kRuleRows; ++r) {
    k.Int(RuleKey("MetadataRuleBox", r + 1, "ItemIndex"), s.rules[size_t(r)].fieldIndex);
    k.Bool(RuleKey("MetadataRuleBox", r + 1, "Visible"), s.rules[size_t(r)].fieldVisible);
  }
  for (int r = 0; r < kRuleRows; ++r) {
    k.Int(RuleKey("MetadataRuleOperatorBox", r + 1, "ItemIndex"), s.rules[size_t(r)].operatorIndex);
    k.Bool(RuleKey("MetadataRuleOperatorBox", r + 1, "Visible"), s.rules[size_t(r)].operatorVisible);
  }
  for (int r = 0; r < kRuleRows; ++r) {
    k.Text(RuleKey("MetadataRuleValue", r + 1, "Text"), s.rules[size_t(r)].value);
    k.Bool(RuleKey("MetadataRuleValue", r + 1, "Visible"), s.rules[size_t(r)].valueVisible);
  }
  k.Bool("MemoHelp_Visible", s.memoHelpVisible);
  k.Bool("MetadataMatchGroup_Visible", s.matchGroupVisible);
  k.Int("MetadataMatchGroup_ItemIndex", s.matchIndex);
  k.Bool("UseColorManagementSystem_Checked", s.useColorManagement);
  k.Text("FontName_Caption", s.fontName);
  k.Text("FontSize_Caption", s.fontSize);
  k.Int("FileListNodeHeightEdit_Value", s.nodeHeight);
  for (int i = 0; i < kOpenWithItems; ++i) {
    k.Text(QStringLiteral("OpenWithProgram%1_Caption").arg(i + 1), s.openWith[size_t(i)].caption);
    k.Bool(QStringLiteral("OpenWithProgram%1_Enabled").arg(i + 1), s.openWith[size_t(i)].enabled);
  }
  k.Int("StyleComboBox_ItemIndex", s.styleIndex);
  k.Bool("RotatebyEXIFOrientation_Checked", s.rotateByExifOrientation);
  k.Int("MouseInteractForPreview_ItemIndex", s.mouseInteract);
}

struct KeyLister : KeyVisitor {
  QStringList keys;
  void Int(const QString& key, int&) override { keys << key; }
  void Bool(const QString& key, bool&) override { keys << key; }
  void Text(const QString& key, QString&) override { keys << key; }
  void Dates(std::array<QDateTime*, 4>) override {
    for (const char* k : kDateKeys) keys << QLatin1String(k);
  }
  void State(const QString& key, Qt::CheckState&) override { keys << key; }
};

struct Reader : KeyVisitor {
  const TIniFileStorage& ini;
  IniPath base;
  QDateTime now;
  Reader(const TIniFileStorage& i, const QString& basePath, const QDateTime& n)
      : ini(i), base(SplitIniPath(JoinIniPath(basePath, QStringLiteral("x")), QLatin1String(kSearchOptionsSection))),
        now(n) {}
  void Int(const QString& key, int& v) override { v = ini.ReadInteger(base.section, key, v); }
  void Bool(const QString& key, bool& v) override { v = ini.ReadBool(base.section, key, v); }
  void Text(const QString& key, QString& v) override { v = ini.ReadString(base.section, key, v); }
  void State(const QString& key, Qt::CheckState& v) override {
    v = AttributeStateFromText(ini.ReadString(base.section, key, AttributeStateText(v)));
  }
  void Dates(std::array<QDateTime*, 4> values) override {
    std::array<QDateTime, 4> read;
    bool failed = false;
    for (size_t i = 0; i < 4; ++i) {
      read[i] = *values[i];
      if (!ini.ValueExists(base.section, QLatin1String(kDateKeys[i]))) continue;
      QString text = ini.ReadString(base.section, QLatin1String(kDateKeys[i])).trimmed();
      text.replace(u',', u'.');
      bool ok = false;
      const double serial = text.toDouble(&ok);
      const std::optional<QDateTime> dt = ok ? TIniFileStorage::SerialToDateTime(serial) : std::nullopt;
      if (!dt) {
        failed = true;
        break;
      }
      read[i] = *dt;
    }
    for (size_t i = 0; i < 4; ++i) *values[i] = failed ? now : read[i];
  }
};

struct Writer : KeyVisitor {
  TIniFileStorage& ini;
  IniPath base;
  Writer(TIniFileStorage& i, const QString& basePath)
      : ini(i), base(SplitIniPath(JoinIniPath(basePath, QStringLiteral("x")), QLatin1String(kSearchOptionsSection))) {}
  void Int(const QString& key, int& v) override { ini.WriteInteger(base.section, key, v); }
  void Bool(const QString& key, bool& v) override { ini.WriteBool(base.section, key, v); }
  void Text(const QString& key, QString& v) override { ini.WriteString(base.section, key, v); }
  void State(const QString& key, Qt::CheckState& v) override {
    ini.WriteString(base.section, key, AttributeStateText(v));
  }
  void Dates(std::array<QDateTime*, 4> values) override {
    for (size_t i = 0; i < 4; ++i) {
      const QDateTime& v = *values[i];
      // The date keys keep the day, the time keys the time of day (on day 0).
      const bool dateKey = i == 0 || i == 2;
      const QDateTime part = dateKey ? QDateTime(v.date(), QTime(0, 0))
                                     : QDateTime(QDate(1899, 12, 30), v.time());
      ini.WriteFloat(base.section, QLatin1String(kDateKeys[i]), TIniFileStorage::DateTimeToSerial(part));
    }
  }
};

}  // namespace

const char* StoredAttributeName(int index) {
  return index >= 0 && index < kStoredAttributeCount ? kAttributeNames[index] : "";
}

QString AttributeStateText(Qt::CheckState state) {
  switch (state) {
    case Qt::Unchecked: return QStringLiteral("cbUnchecked");
    case Qt::Checked: return QStringLiteral("cbChecked");
    default: return QStringLiteral("cbGrayed");
  }
}

Qt::CheckState AttributeStateFromText(const QString& text) {
  if (text == QLatin1String("cbUnchecked")) return Qt::Unchecked;
  if (text == QLatin1String("cbChecked")) return Qt::Checked;
  return Qt::PartiallyChecked;
}

TSearchSettings TSearchSettings::Defaults(const QDateTime& now) {
  TSearchSettings s;
  s.location = HomeFolder();
  s.fromDateValue = s.toDateValue = QDateTime(now.date(), QTime(0, 0));
  s.fromTimeValue = s.toTimeValue = now;
  s.attributes.fill(Qt::PartiallyChecked);
  s.attributes[saHidden] = Qt::Unchecked;
  for (int i = 0; i < kOpenWithItems; ++i) s.openWith[size_t(i)].caption = QStringLiteral("%1.").arg(i + 1);
  return s;
}

QStringList SearchSettingsKeys() {
  KeyLister l;
  TSearchSettings s;
  VisitKeys(l, s);
  return l.keys;
}

void ReadSearchSettings(const TIniFileStorage& storage, const QString& basePath, TSearchSettings* settings,
                        const QDateTime& now) {
  Reader r(storage, basePath, now);
  VisitKeys(r, *settings);
}

void WriteSearchSettings(TIniFileStorage& storage, const QString& basePath, const TSearchSettings& settings) {
  Writer w(storage, basePath);
  TSearchSettings copy = settings;
  VisitKeys(w, copy);
}

int ReadStoredStyleIndex(const QString& iniPath) {
  const TMemIniFile ini(iniPath);
  return ini.ReadInteger(QLatin1String(kSearchOptionsSection), QStringLiteral("StyleComboBox_ItemIndex"), 0);
}

}  // namespace korvana::search
