#pragma once
// "Search.ini": the keys Search keeps in section "Search Options" besides the form storage's
// entries (window placement, the two entry lists and the filter lines), in the order they are read
// and written. The file is UTF-16LE with the mark FF FE. Headless.
//
// Reading starts from the values the window shows (the caller fills the record from its controls),
// so a missing key leaves its control as it is. Booleans are "TRUE"/"FALSE" (also read: "YES", "Y",
// "NO", "N"); date-times are day numbers; attribute states are "cbUnchecked", "cbChecked",
// "cbGrayed".
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <Qt>
#include <array>

#include "platform/ini/IniFileStorage.h"

namespace korvana::search {

inline constexpr const char* kSearchIniName = "Search.ini";
inline constexpr const char* kSearchOptionsSection = "Search Options";
inline constexpr int kRuleRows = 6;
inline constexpr int kOpenWithItems = 9;

// The eleven attribute boxes in the order of the stored keys.
enum TStoredAttribute {
  saArchive, saReadonly, saHidden, saNormal, saCompressed, saEncrypted, saOffline, saVirtual,
  saReparsePoint, saSparseFile, saNotContentIndexed, kStoredAttributeCount
};
// "Archive", "Readonly", ... as in "Archive_attribute_State".
const char* StoredAttributeName(int index);

QString AttributeStateText(Qt::CheckState state);
// "cbUnchecked" and "cbChecked" give those states, every other text the grayed one.
Qt::CheckState AttributeStateFromText(const QString& text);

struct TRuleRowSettings {
  int fieldIndex = -1;  // -1: no field chosen
  bool fieldVisible = false;
  int operatorIndex = -1;
  bool operatorVisible = false;
  QString value;
  bool valueVisible = false;
};

struct TOpenWithItemSettings {
  QString caption;
  bool enabled = false;
};

struct TSearchSettings {
  int previewPanelWidth = 300;
  QString fileName;
  QString location;  // the built-in value is the user's home folder
  bool includeSubfolders = true;
  bool enableFilters = false;
  bool includeImagesOnly = true;
  int dateSelection = 0;
  bool fromDate = false, fromTime = false, toDate = false, toTime = false;
  QDateTime fromDateValue, fromTimeValue, toDateValue, toTimeValue;
  int sizeMinKB = 0, sizeMaxKB = 0;
  std::array<Qt::CheckState, kStoredAttributeCount> attributes{};
  std::array<TRuleRowSettings, kRuleRows> rules{};
  bool memoHelpVisible = false;
  bool matchGroupVisible = false;
  int matchIndex = 0;
  bool useColorManagement = false;
  QString fontName = QStringLiteral("Segoe UI");
  QString fontSize = QStringLiteral("9");
  int nodeHeight = 17;
  std::array<TOpenWithItemSettings, kOpenWithItems> openWith{};
  int styleIndex = 0;
  bool rotateByExifOrientation = true;
  int mouseInteract = 0;

  // The built-in values (dates and times: now).
  static TSearchSettings Defaults(const QDateTime& now = QDateTime::currentDateTime());
};

// The 92 key names in read and write order.
QStringList SearchSettingsKeys();

// Reads every key under basePath (normally "Search Options") over the values in settings. When one
// of the four dates or times is stored but unreadable, all four become now.
void ReadSearchSettings(const TIniFileStorage& storage, const QString& basePath, TSearchSettings* settings,
                        const QDateTime& now = QDateTime::currentDateTime());
// Writes every key; the date keys keep the date part, the time keys the time part.
void WriteSearchSettings(TIniFileStorage& storage, const QString& basePath, const TSearchSettings& settings);

// The style index stored in the file at iniPath (0 when the file or the key is missing).
int ReadStoredStyleIndex(const QString& iniPath);

}  // namespace korvana::search
