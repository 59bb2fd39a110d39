#pragma once
// Metadata of image files through exiv2: EXIF, IPTC and XMP read as key/value lists, ratings and
// colour labels, and in-place writing of EXIF and IPTC into JPEG files without recompression.
//
// Keys are exiv2's ("Exif.Image.Make", "Exif.Photo.UserComment", "Iptc.Application2.Caption",
// "Xmp.dc.title"). Writes touch JPEG files only: the compressed picture (every byte from the first
// SOS marker to EOI) stays identical, every tag not named in the change survives (maker notes
// included), the new file replaces the old one atomically (a temporary file in the same folder,
// then a rename), and a file the owner may not write is left untouched with an error.
//
// Threads: any thread; calls do not share state.
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <vector>

namespace korvana::imaging {

// The warning the programs show when a rating, a colour label or an EXIF change cannot be written.
inline constexpr const char* kFailedToInjectExifTag = "\n\rSorry, failed to inject EXIF tag";

// The five colour-label words, in the order the readers compare them.
inline constexpr const char* kColorLabelWords[] = {"Later", "ToDo", "Personal", "Work", "Important"};

// EXIF rating tag (XPRating): 18246 = 0x4746, SHORT, primary image directory.
inline constexpr int kRatingTag = 0x4746;
// EXIF UserComment tag, which holds the colour label.
inline constexpr int kUserCommentTag = 0x9286;

struct MetadataEntry {
  QString key;       // exiv2 key
  int tag = 0;       // numeric tag (EXIF tag, IPTC dataset); 0 for XMP
  QString typeName;  // exiv2 type name ("Short", "Ascii", "Rational", "Comment", "XmpText" ...)
  QString value;     // the value as text (numbers in decimal, rationals as "n/d"; comments decoded)
  QString interpreted;  // exiv2's human-readable form ("1/250 s", "top, left")
  int count = 0;        // components
};

struct ImageMetadata {
  bool hasExif = false;
  bool hasIptc = false;
  bool hasXmp = false;
  QList<MetadataEntry> exif;
  QList<MetadataEntry> iptc;
  QList<MetadataEntry> xmp;
  QByteArray xmpPacket;  // the raw XMP packet (UTF-8), empty when none
  QString comment;       // JPEG COM marker text, empty when none

  // First entry with the key, or nullptr.
  const MetadataEntry* find(const QString& key) const;
  // Its value text; empty when absent.
  QString value(const QString& key) const;
};

struct MetadataResult {
  ImageMetadata metadata;
  QString error;  // empty on success; a file without metadata is a success with empty lists
  bool ok() const { return error.isEmpty(); }
};

MetadataResult ReadMetadata(const QString& path);
MetadataResult ReadMetadataFromData(const QByteArray& data);

// ---------------------------------------------------------------------------------------------
// Rating and colour label
// ---------------------------------------------------------------------------------------------

struct RatingAndColorLabel {
  int rating = -1;     // 1..5 as stored; -1 when the tag is absent (other stored values are kept)
  QString colorLabel;  // one of kColorLabelWords, or empty when the comment holds none of them
  QString userComment; // the comment as stored, decoded, untrimmed
};

// The label a comment stands for: the comment with blanks and control characters removed at both
// ends, compared letter case included with the five words; empty for anything else.
QString ColorLabelFromComment(const QString& comment);

// Reads rating and label of any file exiv2 can read (a file without EXIF gives -1 and no label).
RatingAndColorLabel ReadRatingAndColorLabel(const QString& path);

// Writes the rating (1..5; -1 removes the tag) into a JPEG file. A JPEG without EXIF gets a new EXIF
// block holding the rating. False, with the reason, for non-JPEG files, read-only files and failures.
bool SetRating(const QString& path, int rating, QString* error = nullptr);

// Writes the colour label into the EXIF UserComment as Unicode text; an empty label removes the tag.
bool SetColorLabel(const QString& path, const QString& label, QString* error = nullptr);

// ---------------------------------------------------------------------------------------------
// General JPEG metadata changes (the EXIF and IPTC editors, clearing commands, EXIF thumbnail)
// ---------------------------------------------------------------------------------------------

// How a value text becomes an EXIF value.
enum class MetaValueKind {
  Auto,     // exiv2's default type of the key, parsed from text
  Ascii,    // 8-bit text (written as UTF-8)
  Short,    // unsigned 16-bit numbers separated by blanks
  Long,     // unsigned 32-bit numbers
  Rational, // "n/d" items separated by blanks, or decimal numbers (converted to n/d)
  SRational,
  XpText,   // Windows XP tag: UTF-16LE bytes with a terminating zero
  Comment,  // UserComment: Unicode character code and UTF-16 text
};

struct MetadataEdit {
  QString key;            // exiv2 key, Exif.* or Iptc.*
  QString value;          // ignored when remove is set
  MetaValueKind kind = MetaValueKind::Auto;
  bool remove = false;    // remove every entry with the key
};

struct JpegMetadataChanges {
  // A SnapshotMetadata of another picture: its EXIF, IPTC and XMP replace this file's before
  // everything below, so a picture saved anew keeps the metadata of the file it was made from.
  QByteArray carriedMetadata;
  QSize exifPixelSize;              // when valid: the EXIF pixel dimensions, where present, become it
  bool clearExif = false;           // drop the whole EXIF block before the edits
  bool clearIptc = false;
  bool clearXmp = false;
  bool removeExifThumbnail = false;
  bool clearGps = false;            // drop every Exif.GPSInfo.* entry
  bool setExifThumbnail = false;    // replace the EXIF thumbnail with exifThumbnail (JPEG, quality 90)
  QImage exifThumbnail;
  bool setOrientationNormal = false;  // EXIF orientation := 1
  // Applied in order after the clearing. An Exif key is set to the value (replacing it). For an Iptc
  // key, the first edit of that key removes every dataset of the key, and each edit with a non-empty
  // value then adds one dataset, so repeated keys (keywords) keep their order.
  QList<MetadataEdit> edits;
};

// The EXIF, IPTC and XMP of a picture file in a small metadata-only container, for
// JpegMetadataChanges::carriedMetadata; empty when the file has none or cannot be read.
QByteArray SnapshotMetadata(const QString& path);

// Applies the changes to a JPEG file in place (see the file comment for the guarantees).
bool WriteJpegMetadata(const QString& path, const JpegMetadataChanges& changes,
                       QString* error = nullptr);

// The same on JPEG bytes in memory; out receives the new file.
bool ApplyJpegMetadata(const QByteArray& jpeg, const JpegMetadataChanges& changes, QByteArray* out,
                       QString* error = nullptr);

// ---------------------------------------------------------------------------------------------
// Field writes that keep every other byte: the image-information pane and the batch writer
// ---------------------------------------------------------------------------------------------

// One EXIF tag change. Numbers are the components of SHORT and LONG values and the numerator,
// denominator pairs of RATIONAL ones; BYTE, ASCII and UNDEFINED values are `bytes`, with `text`
// appended as UTF-16 in the block's byte order when ucs2 is set (the UserComment).
struct ExifTagEdit {
  int ifd = 0;  // 0 IFD0, 1 the Exif directory, 2 the GPS directory
  quint16 tag = 0;
  quint16 type = 2;  // TIFF type: 1 BYTE, 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL, 7 UNDEFINED
  bool remove = false;
  std::vector<quint32> numbers;
  QByteArray bytes;
  bool ucs2 = false;
  QString text;
};

// One IPTC dataset of the application record (2), its text written as UTF-8.
struct IptcItem {
  int dataset = 0;
  QString value;
};

struct JpegFieldWrite {
  // Applied by appending the changed EXIF directories: existing EXIF bytes (maker notes included)
  // stay where they are. An empty list leaves the EXIF block alone.
  std::vector<ExifTagEdit> exif;
  // Not null: becomes the EXIF thumbnail (written as JPEG, quality 90) in the same way.
  QImage exifThumbnail;
  // When writeIptc is set, every record-2 dataset whose number is in iptcDatasets is removed and
  // iptcItems are added in order; every other dataset (record 1, record 2 datasets of no row) and
  // every other resource of the Photoshop segment stay.
  bool writeIptc = false;
  QList<int> iptcDatasets;
  QList<IptcItem> iptcItems;
};

// Applies the write to JPEG bytes; every marker segment other than the EXIF and Photoshop ones (XMP,
// comment, ICC profile) and the picture data stay byte for byte. False with the reason when the
// markers or the blocks are damaged.
bool ApplyJpegFields(const QByteArray& jpeg, const JpegFieldWrite& write, QByteArray* out, QString* error = nullptr);

// The same on a file, replaced atomically in one write; a read-only or non-JPEG file is untouched.
bool WriteJpegFields(const QString& path, const JpegFieldWrite& write, QString* error = nullptr);

}  // namespace korvana::imaging
