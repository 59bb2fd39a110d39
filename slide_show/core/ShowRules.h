#pragma once
// Rules of the show loop that need no window: the pause interval, the effect choice per tick and
// the per-picture settings of a custom show entry. Headless (Qt Core).
#include <QString>
#include <cstdint>
#include <optional>
#include <random>

#include "shared/lists/CustomShowEntry.h"

namespace korvana::carovex {

inline constexpr int kMaxStyle = 176;

// Milliseconds of a pause: "Seconds"/"seconds" x 1000, "Minutes"/"minutes" x 60000, "Hours"/"hours"
// x 3600000; nothing for any other unit text (the interval then stays). 64-bit: 600 hours is
// 2,160,000,000 ms, past a signed 32-bit count.
std::optional<std::int64_t> PauseIntervalMs(int pause, const QString& unit);

// "Show The Next Image After: " number " " unit.
QString ShowNextAfterText(int pause, const QString& unit);

enum class StyleChoice { Manual, Turn, Random, Custom };

// The style of the next tick: Random 1..176, Turn the next (176 and above wrap to 1), Manual and
// Custom keep it.
int NextStyle(StyleChoice choice, int style, std::mt19937& rng);

// The settings a custom show entry carries, as the controls hold them.
using EntrySettings = CustomShowSettings;

// Applies the fields of a CustomShowEntry line to current. Each field that is not a whole number
// (or, for the unit, not one of the unit words; for a colour, empty) keeps the current value;
// numbers are clamped to their ranges (style 0..176, step 1..200, delay 1..200, pause 1..600,
// frame width 0..10). False when the line carries no fields (a plain path). With transitions off
// (applyTransition false) style, step and delay are left as they are.
bool ApplyEntrySettings(const QString& line, bool applyTransition, EntrySettings& current);

}  // namespace korvana::carovex

namespace korvana::carovex {

// The pause the control box's question sets: nothing on Cancel, 5 for an empty answer, the answer as
// a whole number, 0 for any other text (the spin box then shows its minimum).
std::optional<int> PauseAnswer(bool ok, const QString& text);

}  // namespace korvana::carovex
