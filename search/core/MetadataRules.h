#pragma once
// The metadata rules of the "EXIF, IPTC, XMP && Other" tab: up to six rows of field, operator and
// value, combined with "all" or "any". Headless.
//
// The rules apply only when at least one row is shown and every shown row is complete (a field
// chosen and a value that is not empty); otherwise every image passes. The file is read once for
// all rows (parameters and metadata, never the pixels).
//
// ">=" and "<=" compare numbers written with "." (sign and exponent allowed, blanks around ignored).
// A rule value that is not a number is refused before a search starts (RuleValueError); a field
// text that is not a number makes that rule fail for that file, and the search goes on.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/imaging/MetadataFields.h"

namespace korvana::search {

enum TRuleOperator { roContains, roNotContaining, roIs, roStartsWith, roEndsWith, roAtLeast, roAtMost };

// "Contains", "not Containing", "is", "Starts with", "Ends with", ">=", "<=".
const QStringList& RuleOperatorTexts();
// The operator of a displayed text; nothing for another text.
std::optional<TRuleOperator> RuleOperatorOfText(const QString& text);

struct TMetadataRule {
  QString field;     // a name of imaging::MetadataRuleFieldNames(); empty: none chosen
  QString op;        // the operator's displayed text
  QString value;
  bool Complete() const { return !field.isEmpty() && !value.isEmpty(); }
};

struct TMetadataRuleSet {
  std::vector<TMetadataRule> shown;  // rows 1 to k as shown
  bool matchAny = false;             // "If any rules are met"
  // At least one row and every one complete.
  bool Applies() const;
};

// A number in a rule or field text; nothing for anything else (empty text, units, fractions, dates).
std::optional<double> ReadRuleNumber(const QString& text);

// Whether one rule holds for the field text F and value V.
bool RuleHolds(TRuleOperator op, const QString& fieldText, const QString& value);

// The message that refuses a search whose rules cannot be evaluated, or nothing when they can:
// a ">=" or "<=" row of a rule set that applies whose value is not a number.
std::optional<QString> RuleValueError(const TMetadataRuleSet& rules);

// Whether the image passes the rules, from its information read (used after Applies()).
bool RulesPass(const TMetadataRuleSet& rules, const imaging::TImageInfo& info);

// The filter of one image file: true when it is listed. Reads the file only when the rules apply.
using TImageInfoReader = std::function<imaging::TImageInfo(const QString& path)>;
bool MetadataRuleFilter(const TMetadataRuleSet& rules, const QString& path,
                        const TImageInfoReader& read = imaging::ReadImageInfo);

}  // namespace korvana::search
