#pragma once
// The Selection Ratio submenu without windows: its check marks (orientation, the ratio items), the
// ratio each choice locks on a view, and the twenty keys it keeps in "Editor.ini". Qt Core only.
#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace korvana::editor {

// A fixed ratio item: caption, object name, the ratio in landscape and in portrait. The portrait
// values are the menu's own rounded constants, not reciprocals.
struct TFixedRatio {
  const char* caption;
  const char* item;
  double landscape;
  double portrait;
};
const QList<TFixedRatio>& FixedRatios();  // the thirteen items in menu order
inline constexpr double kFreeRatio = -1;  // the view's "no locked ratio"

// Reads a number whose decimal separator is `separator` (blanks around it allowed, an exponent too);
// nullopt for anything else, including a number written with another separator.
std::optional<double> ParseDecimal(const QString& text, QChar separator);
// The number as decimal text with `separator` (shortest form that reads back the same).
QString FormatDecimal(double value, QChar separator);

class TSelectionRatioState {
 public:
  enum class TItem { Free, FromImage, Custom, Fixed };

  bool Landscape() const { return landscape_; }
  bool Portrait() const { return portrait_; }
  bool Remember() const { return remember_; }
  void SetRemember(bool on) { remember_ = on; }
  double CustomRatio() const { return custom_; }
  // Whether the ratio item is checked (index: the fixed ratio's, ignored otherwise).
  bool Checked(TItem item, int index = -1) const;

  // Each choice returns the ratio to lock on the active view; nullopt: leave the view's ratio as it is.
  double ChooseLandscape();  // and Free
  double ChoosePortrait();   // and Free
  double ChooseFree();
  double ChooseFromImage(QSize image);
  std::optional<double> ChooseFixed(int index);
  // The input box's answer, read with a comma as decimal separator; nullopt (nothing changed) when it
  // is not such a number.
  std::optional<double> ChooseCustom(const QString& answer);

  // The ratio a document that becomes active takes: the checked item's while Remember is on, else
  // Free (which then also becomes the checked item).
  std::optional<double> ApplyOnActivation(QSize image);

  // The keys of "Editor.ini" (SelectionRatioKeys order). Load reads Remember, and only while it is on
  // the rest, each with the present state as its default; Save writes Remember always and the rest
  // only while it is on. The custom value is written and read in the program's number format.
  using TReadBool = std::function<bool(const QString& key, bool defaultValue)>;
  using TReadText = std::function<QString(const QString& key, const QString& defaultValue)>;
  using TWriteText = std::function<void(const QString& key, const QString& value)>;
  void Load(const TReadBool& readBool, const TReadText& readText, QChar decimalSeparator);
  void Save(const TWriteText& write, QChar decimalSeparator) const;

 private:
  void CheckOnly(TItem item, int index = -1);

  bool landscape_ = true, portrait_ = false, remember_ = false;
  bool free_ = true, fromImage_ = false, customChecked_ = false;
  QList<bool> fixed_ = QList<bool>(13, false);
  double custom_ = 0;
};

}  // namespace korvana::editor
