#pragma once
// Size texts ("1.50 MB", "1,024 KB") of the suite.
#include <QString>
#include <cstdint>

#include "platform/sys/FormatSettings.h"

namespace korvana {

enum TSizeFormatType { sfByte = 0, sfKB = 1, sfMB = 2, sfGB = 3, sfAuto = 4 };

// bytes / 1024 truncated toward zero, plus 1 when the remainder is not 0 (so -1 gives 1).
std::int64_t SizeInKBRoundedUp(std::int64_t bytes);

// The number for kind in its unit, a blank and the unit word ("bytes", "KB", "MB", "GB"). Megabytes
// and gigabytes come from the rounded-up kilobyte count; sfAuto divides by 1024 while the number is
// above 1024 and the unit is below GB. Bytes and kilobytes show no decimals, MB and GB show decimals
// digits. Thousands are grouped by three; rounding is half away from zero.
// This form takes the separators from the process's format settings (platform/sys/FormatSettings.h).
QString FormatSizeText(TSizeFormatType kind, int decimals, std::int64_t bytes);
// The same with the separators of settings; an empty thousands separator groups nothing.
QString FormatSizeText(TSizeFormatType kind, int decimals, std::int64_t bytes, const FormatSettings& settings);

// The size in bytes of the file or folder entry that path (made absolute) names, as decimal text;
// "-1" when nothing is there (an empty path names nothing). A folder's entry counts 0 bytes; a
// symbolic link gives its target's size. Wildcards are not expanded: "*" and "?" are ordinary
// characters of a file name here.
QString FileSizeText(const QString& path);

// What a size column shows for path: empty when the file is missing, else
// FormatSizeText(sfAuto, 2, size) with the process's format settings.
QString FileSizeDisplayText(const QString& path);

}  // namespace korvana
