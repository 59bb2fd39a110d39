#include "viewer/options/store/OptionValues.h"

#include <QtGlobal>
#include <algorithm>

namespace korvana::viewer {
namespace {

const QString kTrue = QStringLiteral("TRUE");
const QString kFalse = QStringLiteral("FALSE");

// The row of a control of the given kind; the table is fixed, so a missing row is a build error of
// the member list, caught by the test of every member.
const TOptionDef& RowOf(const char* control, TOptionKind kind) {
  for (const TOptionDef& d : ViewerOptionTable())
    if (d.kind == kind && d.control == QLatin1String(control)) return d;
  qFatal("option row missing: %s", control);
}

const TOptionDef& IndexedRow(const char* prefix, int n, TOptionKind kind) {
  return RowOf(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n)), kind);
}

int ReadInt(const QString& text) { return text.toInt(); }
QString WriteInt(int value) { return QString::number(value); }
bool ReadBool(const QString& text) { return text == kTrue; }
QString WriteBool(bool value) { return value ? kTrue : kFalse; }
TColor ReadColor(const QString& text) { return StringToColor(text); }
QString WriteColor(TColor value) { return ColorToString(value); }
const QString& ReadSame(const QString& text) { return text; }
const QString& WriteSame(const QString& text) { return text; }

}  // namespace

TViewerOptionValues::TViewerOptionValues() {
  const auto& table = ViewerOptionTable();
  values_.reserve(table.size());
  for (const TOptionDef& d : table) values_.push_back(d.builtIn);
}

void TViewerOptionValues::Reset() {
  for (const TOptionDef& d : ViewerOptionTable()) SetText(d, d.builtIn);
}

const QString& TViewerOptionValues::Text(const TOptionDef& def) const { return values_[size_t(def.number - 1)]; }

void TViewerOptionValues::SetText(const TOptionDef& def, const QString& canonical) {
  QString value = canonical;
  if ((def.kind == TOptionKind::okPosition || def.kind == TOptionKind::okValue) && def.maximum > def.minimum)
    value = QString::number(std::clamp(canonical.toInt(), def.minimum, def.maximum));
  QString& slot = values_[size_t(def.number - 1)];
  if (slot == value) return;
  slot = value;
  if (listener_) listener_(def);
}

#define KORVANA_OPTION_CONVERT_Checked Bool
#define KORVANA_OPTION_CONVERT_ItemIndex Int
#define KORVANA_OPTION_CONVERT_Position Int
#define KORVANA_OPTION_CONVERT_Value Int
#define KORVANA_OPTION_CONVERT_Text Same
#define KORVANA_OPTION_CONVERT_Caption Same
#define KORVANA_OPTION_CONVERT_Color Color
#define KORVANA_OPTION_KIND_Checked okChecked
#define KORVANA_OPTION_KIND_ItemIndex okItemIndex
#define KORVANA_OPTION_KIND_Position okPosition
#define KORVANA_OPTION_KIND_Value okValue
#define KORVANA_OPTION_KIND_Text okText
#define KORVANA_OPTION_KIND_Caption okCaption
#define KORVANA_OPTION_KIND_Color okSelectedColor
#define KORVANA_CAT2(a, b) a##b
#define KORVANA_CAT(a, b) KORVANA_CAT2(a, b)

#define KORVANA_OPTION_DEFINE(kind, name)                                                                  \
  KORVANA_OPTION_TYPE_##kind TViewerOptionValues::name() const {                                          \
    static const TOptionDef& row = RowOf(#name, TOptionKind::KORVANA_OPTION_KIND_##kind);                  \
    return KORVANA_CAT(Read, KORVANA_OPTION_CONVERT_##kind)(Text(row));                                    \
  }                                                                                                        \
  void TViewerOptionValues::Set##name(KORVANA_OPTION_TYPE_##kind value) {                                 \
    static const TOptionDef& row = RowOf(#name, TOptionKind::KORVANA_OPTION_KIND_##kind);                  \
    SetText(row, KORVANA_CAT(Write, KORVANA_OPTION_CONVERT_##kind)(value));                                 \
  }
KORVANA_VIEWER_OPTIONS(KORVANA_OPTION_DEFINE)
#undef KORVANA_OPTION_DEFINE

bool TViewerOptionValues::FileReg(int n) const {
  if (n < 1 || n > kAssociationOptionCount) return false;
  return ReadBool(Text(IndexedRow("FileReg", n, TOptionKind::okChecked)));
}

QString TViewerOptionValues::OpenWithProgramCaption(int n) const {
  if (n < 1 || n > kOpenWithOptionCount) return {};
  return Text(IndexedRow("OpenWithProgram", n, TOptionKind::okItemCaption));
}

bool TViewerOptionValues::OpenWithProgramEnabled(int n) const {
  if (n < 1 || n > kOpenWithOptionCount) return false;
  return ReadBool(Text(IndexedRow("OpenWithProgram", n, TOptionKind::okItemEnabled)));
}

int TViewerOptionValues::QuickZoomPercent(int index) {
  static const TOptionDef& row = RowOf("QuickZoomLevelForPreview", TOptionKind::okItemIndex);
  const QStringList levels = QuickZoomItems();
  if (index < 0 || index >= levels.size()) index = row.fillIn;
  return levels[index].toInt();
}

TViewerOptionValues& ViewerOptionValues() {
  static TViewerOptionValues values;
  return values;
}

}  // namespace korvana::viewer
