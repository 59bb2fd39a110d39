#pragma once
// The rename mask language of the batch rename: free text with tokens ("#" for a running number and
// texts in angle brackets for file facts, today's date, image parameters, EXIF, GPS and IPTC
// values), its expansion for one file and the new path it gives. Metadata comes only through
// platform/imaging (parameters and metadata, never the pixels), at most once per file and cache.
// Headless; GUI thread (the expansion switches the process's decimal separator to ".").
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "platform/imaging/MetadataFields.h"

namespace korvana::viewer {

// One token of the Insert menu, in menu order, which is also the order of expansion (71 in all).
// menu: "" for the top level, else "Current Date", "Image", "EXIF" or "IPTC".
struct TRenameMaskToken {
  const char* menu;
  const char* item;     // object name of the menu item ("Folder1")
  const char* caption;  // as shown ("&&" shows one "&")
  const char* token;    // the text inserted into the mask
};
const QList<TRenameMaskToken>& RenameMaskTokens();

// What the expansions read of files: the parameters and the metadata, each read at most once per
// path and only when a token needs it, kept until Clear (the dialog keeps one for its preview and a
// fresh one for each run).
class TRenameFileCache {
 public:
  const imaging::TImageInfo& Info(const QString& path, bool needParams, bool needMetadata);
  void Clear() { entries_.clear(); }
  // Files read so far (a file counts once however many of its parts were read).
  int ReadCount() const { return int(entries_.size()); }

 private:
  struct Entry {
    imaging::TImageInfo info;
    bool paramsTried = false;
    bool metadataTried = false;
  };
  QHash<QString, std::shared_ptr<Entry>> entries_;
};

// A value taken from a file's own metadata made fit for a file name: "/", NUL and the other control
// characters become "_", so that a field cannot move the file or cut its name.
QString MetadataNameText(const QString& value);

// The mask expanded for the file at path as row rowIndex (0 for the first row and the example) with
// digitCount digits (1 to 7) and the start-number text ("#" stays as typed while it is empty).
// Without a cache the file is read afresh.
QString ExpandRenameMask(const QString& mask, const QString& path, int rowIndex, int digitCount,
                         const QString& startNumber, TRenameFileCache* cache = nullptr);

// The file's folder with its final "/" ("" for a bare name), its name without the final extension
// and that extension with its dot ("" when the name has none).
QString RenameFolderOf(const QString& path);
QString RenameStemOf(const QString& path);
QString RenameExtensionOf(const QString& path);

// The new path of a row: folder + expansion + extension; folder + extension for an empty mask
// (nothing is read then).
QString RenameNewPath(const QString& mask, const QString& path, int rowIndex, int digitCount,
                      const QString& startNumber, TRenameFileCache* cache = nullptr);

// The example line above the mask: "Example File Name: " and the new path of examplePath as row 0.
QString RenameExampleText(const QString& mask, const QString& examplePath, int digitCount,
                          const QString& startNumber, TRenameFileCache* cache = nullptr);

}  // namespace korvana::viewer
