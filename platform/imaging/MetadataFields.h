#pragma once
// The image-information fields of a file as texts: the one table of field names and the number
// texts that the information pane, the rename tokens and Search's metadata rules show and compare.
//
// A TImageInfo is one parameters-and-metadata read of a file (ReadParams and ReadMetadata: header,
// EXIF, IPTC, XMP and the comment, never the pixels). Its accessors give the values as the imaging
// platform's properties hold them, with the "absent" value each field has when the file lacks it.
//
// Every number text uses "." as the decimal separator, whatever the locale. Headless; any thread.
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/Imaging.h"

namespace korvana::imaging {

struct TImageInfo {
  ImageParams params;      // all zero when the parameters could not be read
  ImageMetadata metadata;  // empty when the metadata could not be read
  bool paramsRead = false;
  bool metadataRead = false;

  // The first EXIF entry of the key, or nullptr.
  const MetadataEntry* Exif(const char* key) const;
  // The EXIF text of the key as stored ("" when absent).
  QString ExifText(const char* key) const;
  // Component `index` of a numeric EXIF value ("n/d" rationals divided out); `absent` when the key
  // is missing or that component is not a number.
  double ExifNumber(const char* key, double absent, int index = 0) const;
  // The first dataset of IPTC record 2 with that number, as text ("" when none).
  QString IptcText(int dataset) const;
  // Whether the user comment carries a character-code header.
  bool HasUserCommentCode() const;
};

// Reads the parameters and the metadata of path; a file that cannot be read gives empty parts.
TImageInfo ReadImageInfo(const QString& path);

// The platform's general number text: shortest decimal form with up to 15 significant digits,
// plain notation for magnitudes from 0.00001 below 1E15, exponent notation otherwise ("1E-6").
QString GeneralNumberText(double value);
// x rounded to the nearest whole number, halves to the even neighbour (whatever the rounding mode).
double RoundHalfEven(double x);
// Fixed notation with `decimals` decimals ("%.*f").
QString FixedNumberText(double value, int decimals);
// Fixed notation, left-justified and padded with blanks on the right to width ("%-8.2f").
QString PaddedNumberText(double value, int decimals, int width);
// An exposure time in seconds as photographers write it: 1/250, 2.5, 3/10.
QString ExposureTimeText(double seconds);
// An APEX shutter-speed value as an exposure: 1/251 for 7.97; a negative value (an exposure of a
// second or longer) as 2^|x| seconds with 2 decimals (-1 gives 2.00).
QString ShutterSpeedText(double apex);
// The code tables of the EXIF values that show as words.
enum class ExifCode { Orientation, ExposureProgram, MeteringMode, LightSource, Flash, ColorSpace, ResolutionUnit };
// The word of a code ("Right side top" for orientation 6); empty for a code outside the table.
QString ExifCodeText(ExifCode table, int code);

// Text with characters of codes 0 to 32 removed at both ends.
QString TrimControls(const QString& text);

// The fields of the metadata rules, in the order of their drop-down list (72 names, from
// "Pixel X Dimension" to "Other Info").
const QStringList& MetadataRuleFieldNames();
// The text of one rule field for the file; empty for a name that is not in the list.
QString MetadataRuleFieldText(const QString& fieldName, const TImageInfo& info);

// The IPTC dataset number of an IPTC field name ("City" 90); 0 when it is none.
int IptcDatasetOfField(const QString& fieldName);

// ---------------------------------------------------------------------------------------------
// The image-information pane's rows, which the CSV export writes as they are shown
// ---------------------------------------------------------------------------------------------

inline constexpr int kExifRowCount = 95;
inline constexpr int kIptcRowCount = 31;

// The label of EXIF row 1 to 95 ("Image Description" to "GPS Date Stamp").
const QStringList& ExifRowLabels();
// The value texts of EXIF rows 1 to 95 (index 0 is row 1), "" where the file lacks the value.
QStringList ExifRowTexts(const TImageInfo& info);

struct IptcDatasetRow {
  int dataset;        // of record 2, the application record
  const char* label;  // the grid row's label, UTF-8
};
// The 31 IPTC datasets the pane, the batch writer and the CSV export show, in row order.
const std::vector<IptcDatasetRow>& IptcDatasetTable();
// Every dataset of record 2 with that number, joined by "; " ("" when none).
QString IptcRowText(const TImageInfo& info, int dataset);
// The texts of the 31 rows, in table order.
QStringList IptcRowTexts(const TImageInfo& info);

// The text cut at every ";", each piece trimmed of codes 0 to 32 and kept even when empty; the part
// after the last ";" only when it is not empty before trimming ("a;;b" gives a, "", b; "a; b;" gives
// a, b; "" gives nothing).
QStringList SplitSemicolonList(const QString& text);

}  // namespace korvana::imaging
