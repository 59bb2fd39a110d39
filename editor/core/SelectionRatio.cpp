#include "editor/core/SelectionRatio.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "editor/core/EditorRules.h"

namespace korvana::editor {

const QList<TFixedRatio>& FixedRatios() {
  static const QList<TFixedRatio> ratios = {
      {"1.0 (1:1)", "N10111", 1.0, 1.0},
      {"2.0 (2:1)", "N20211", 2.0, 0.5},
      {"1.5 (3:2)", "N15321", 1.5, 0.67},
      {"1.33 (4:3)", "N133431", 1.33, 0.75},
      {"1.66 (5:3)", "N166531", 1.66, 0.6},
      {"1.25 (5:4)", "N125541", 1.25, 0.8},
      {"1.4 (7:5)", "N14751", 1.4, 0.71},
      {"1.28 (9:7)", "N128971", 1.28, 0.78},
      {"1.2 (12:10)", "N1212101", 1.2, 0.83},
      {"1.78 (16:9)", "N1781691", 1.78, 0.56},
      {"1.6 (16:10)", "N1616101", 1.6, 0.625},
      {"1.41 (A4,A3,A2..)", "N141A4A3A21", 1.41, 0.707},
      {"1.29 (US Letter)", "N129USLetter1", 1.29, 0.77},
  };
  return ratios;
}

std::optional<double> ParseDecimal(const QString& text, QChar separator) {
  const QString t = text.trimmed();
  const QString sep = QRegularExpression::escape(QString(separator));
  const QRegularExpression number("^[+-]?(\\d+(" + sep + "\\d*)?|" + sep + "\\d+)([eE][+-]?\\d+)?$");
  if (!number.match(t).hasMatch()) return std::nullopt;
  QString c = t;
  c.replace(separator, '.');
  bool ok = false;
  const double v = c.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

QString FormatDecimal(double value, QChar separator) {
  // The shortest digits that read back the same value, never in exponent form.
  QString s = QString::number(value, 'f', QLocale::FloatingPointShortest);
  s.replace('.', separator);
  return s;
}

bool TSelectionRatioState::Checked(TItem item, int index) const {
  switch (item) {
    case TItem::Free: return free_;
    case TItem::FromImage: return fromImage_;
    case TItem::Custom: return customChecked_;
    case TItem::Fixed: return index >= 0 && index < fixed_.size() && fixed_[index];
  }
  return false;
}

void TSelectionRatioState::CheckOnly(TItem item, int index) {
  free_ = item == TItem::Free;
  fromImage_ = item == TItem::FromImage;
  customChecked_ = item == TItem::Custom;
  for (int i = 0; i < fixed_.size(); ++i) fixed_[i] = item == TItem::Fixed && i == index;
}

double TSelectionRatioState::ChooseLandscape() {
  landscape_ = true;
  portrait_ = false;
  return ChooseFree();
}

double TSelectionRatioState::ChoosePortrait() {
  portrait_ = true;
  landscape_ = false;
  return ChooseFree();
}

double TSelectionRatioState::ChooseFree() {
  CheckOnly(TItem::Free);
  return kFreeRatio;
}

double TSelectionRatioState::ChooseFromImage(QSize image) {
  CheckOnly(TItem::FromImage);
  if (image.isEmpty()) return kFreeRatio;
  return portrait_ && !landscape_ ? double(image.height()) / image.width() : double(image.width()) / image.height();
}

std::optional<double> TSelectionRatioState::ChooseFixed(int index) {
  if (index < 0 || index >= FixedRatios().size()) return std::nullopt;
  CheckOnly(TItem::Fixed, index);
  const TFixedRatio& r = FixedRatios()[index];
  if (index == 0) return r.landscape;
  if (landscape_) return r.landscape;
  if (portrait_) return r.portrait;
  return std::nullopt;
}

std::optional<double> TSelectionRatioState::ChooseCustom(const QString& answer) {
  const std::optional<double> v = ParseDecimal(answer, ',');
  if (!v) return std::nullopt;
  custom_ = *v;
  CheckOnly(TItem::Custom);
  return custom_;
}

std::optional<double> TSelectionRatioState::ApplyOnActivation(QSize image) {
  if (!remember_) return ChooseFree();
  if (free_) return ChooseFree();
  if (fromImage_) return ChooseFromImage(image);
  if (customChecked_) {
    CheckOnly(TItem::Custom);
    return custom_;
  }
  for (int i = 0; i < fixed_.size(); ++i)
    if (fixed_[i]) return ChooseFixed(i);
  return std::nullopt;
}

void TSelectionRatioState::Load(const TReadBool& readBool, const TReadText& readText, QChar decimalSeparator) {
  const QStringList& keys = SelectionRatioKeys();
  remember_ = readBool(keys[0], remember_);
  if (!remember_) return;
  landscape_ = readBool(keys[1], landscape_);
  portrait_ = readBool(keys[2], portrait_);
  free_ = readBool(keys[3], free_);
  fromImage_ = readBool(keys[4], fromImage_);
  customChecked_ = readBool(keys[5], customChecked_);
  const QString current = FormatDecimal(custom_, decimalSeparator);
  if (const std::optional<double> v = ParseDecimal(readText(keys[6], current), decimalSeparator)) custom_ = *v;
  for (int i = 0; i < fixed_.size(); ++i) fixed_[i] = readBool(keys[7 + i], fixed_[i]);
}

void TSelectionRatioState::Save(const TWriteText& write, QChar decimalSeparator) const {
  const QStringList& keys = SelectionRatioKeys();
  const auto text = [](bool b) { return QString(b ? "TRUE" : "FALSE"); };
  write(keys[0], text(remember_));
  if (!remember_) return;
  write(keys[1], text(landscape_));
  write(keys[2], text(portrait_));
  write(keys[3], text(free_));
  write(keys[4], text(fromImage_));
  write(keys[5], text(customChecked_));
  write(keys[6], FormatDecimal(custom_, decimalSeparator));
  for (int i = 0; i < fixed_.size(); ++i) write(keys[7 + i], text(fixed_[i]));
}

}  // namespace korvana::editor
