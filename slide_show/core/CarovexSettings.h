#pragma once
// "Carovex.ini": the player's settings file in SettingsFolder, UTF-16LE with the mark FF FE.
// Section "Carovex" holds "Folder" and "MediaFile"; section "Carovex Options" holds the 116 option
// keys below, written in table order ("SetTransitionMode_Checked" twice, "Index" as the play
// position less one), the colour-dialog lists and the folder history as list sections
// ("Carovex Options\Edit_CurrentFolders_Items" with "Count" and "Item0" ...).
//
// The values live in a CarovexOptions map keyed by the key name (as the window's controls hold
// them). Reading passes the current value as default, so a missing key leaves it, and reports
// through a hook what the window must run: a check box's or option button's click handler when the
// value changed, and the handlers that run after certain keys whatever the value. Headless.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace korvana {
class TIniFileStorage;
}

namespace korvana::carovex {

inline constexpr const char* kSettingsFileName = "Carovex.ini";
inline constexpr const char* kDefaultSection = "Carovex";
inline constexpr const char* kOptionsSection = "Carovex Options";

enum class KeyKind {
  CheckBox,   // check box or option button: its click handler runs when reading changes it
  Silent,     // menu check item or speed button: reading runs nothing
  Integer,
  Text,
  Color,      // colour text ("clRed", "$00FF8000")
  List,
};

struct OptionKey {
  const char* name;
  KeyKind kind;
  QVariant builtIn;
};

// Every key in written order ("SetTransitionMode_Checked" appears twice, "Index" once).
const std::vector<OptionKey>& OptionKeys();

class CarovexOptions {
 public:
  CarovexOptions();  // built-in values

  bool Bool(const QString& key) const { return values_.value(key).toBool(); }
  int Int(const QString& key) const { return values_.value(key).toInt(); }
  QString Text(const QString& key) const { return values_.value(key).toString(); }
  QStringList List(const QString& key) const { return values_.value(key).toStringList(); }
  void Set(const QString& key, const QVariant& value) { values_.insert(key, value); }
  bool Has(const QString& key) const { return values_.contains(key); }

 private:
  QHash<QString, QVariant> values_;
};

// Why the hook is called: Click after a check box changed; After for the explicit handler of a key.
enum class HookReason { Click, After };
using ReadHook = std::function<void(const QString& key, HookReason reason)>;

// Reads the option keys of section base in the reader's order ("BackgroundMode_ItemIndex" and
// "UseBackground_Hint" before "UseBackground_Checked", "SetBrowsingFilter_Checked" right before
// "SuppressNoImagesFound_Checked", "StyleComboBox_ItemIndex" not at all, "Index" only when "Start
// from Last Image" is on). hook may be empty.
void ReadFromAppStorage(const TIniFileStorage& storage, const QString& base, CarovexOptions& options,
                        const ReadHook& hook);

// Writes every key in table order.
void WriteToAppStorage(TIniFileStorage& storage, const QString& base, const CarovexOptions& options);

// The explicit handler after a key (empty when none): "ExactTiming_Checked" -> "ExactTimingClick",
// and so on.
QStringList HandlersAfter(const QString& key);

}  // namespace korvana::carovex
