#include "search/core/MetadataRules.h"

#include <QRegularExpression>

namespace korvana::search {

namespace {

// Lowers the letters A to Z only; other characters stay as they are.
QString LowerAsciiLetters(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
  return out;
}

}  // namespace

const QStringList& RuleOperatorTexts() {
  static const QStringList texts = {"Contains", "not Containing", "is", "Starts with", "Ends with", ">=", "<="};
  return texts;
}

std::optional<TRuleOperator> RuleOperatorOfText(const QString& text) {
  const qsizetype i = RuleOperatorTexts().indexOf(text);
  if (i < 0) return std::nullopt;
  return TRuleOperator(i);
}

bool TMetadataRuleSet::Applies() const {
  if (shown.empty()) return false;
  for (const TMetadataRule& r : shown)
    if (!r.Complete()) return false;
  return true;
}

std::optional<double> ReadRuleNumber(const QString& text) {
  static const QRegularExpression number(
      QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
  if (!number.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return v;
}

bool RuleHolds(TRuleOperator op, const QString& f, const QString& v) {
  switch (op) {
    case roContains: return f.toUpper().contains(v.toUpper());
    case roNotContaining: return !f.toUpper().contains(v.toUpper());
    case roIs: return f == v;
    case roStartsWith: return LowerAsciiLetters(f).startsWith(LowerAsciiLetters(v));
    case roEndsWith: return LowerAsciiLetters(f).endsWith(LowerAsciiLetters(v));
    case roAtLeast:
    case roAtMost: {
      const std::optional<double> a = ReadRuleNumber(f), b = ReadRuleNumber(v);
      if (!a || !b) return false;
      return op == roAtLeast ? *a >= *b : *a <= *b;
    }
  }
  return false;
}

std::optional<QString> RuleValueError(const TMetadataRuleSet& rules) {
  if (!rules.Applies()) return std::nullopt;
  for (size_t i = 0; i < rules.shown.size(); ++i) {
    const TMetadataRule& r = rules.shown[i];
    const std::optional<TRuleOperator> op = RuleOperatorOfText(r.op);
    if ((op == roAtLeast || op == roAtMost) && !ReadRuleNumber(r.value))
      return QStringLiteral("Rule %1: \"%2\" is not a number.").arg(i + 1).arg(r.value);
  }
  return std::nullopt;
}

bool RulesPass(const TMetadataRuleSet& rules, const imaging::TImageInfo& info) {
  bool any = false, all = true;
  for (const TMetadataRule& r : rules.shown) {
    const std::optional<TRuleOperator> op = RuleOperatorOfText(r.op);
    const bool holds = op && RuleHolds(*op, imaging::MetadataRuleFieldText(r.field, info), r.value);
    any = any || holds;
    all = all && holds;
  }
  return rules.matchAny && rules.shown.size() > 1 ? any : all;
}

bool MetadataRuleFilter(const TMetadataRuleSet& rules, const QString& path, const TImageInfoReader& read) {
  if (!rules.Applies()) return true;
  return RulesPass(rules, read(path));
}

}  // namespace korvana::search
