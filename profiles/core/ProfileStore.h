#pragma once
// Settings profiles of the windowed programs: named folders below "<SettingsFolder>/Profiles/<program>"
// holding plain copies of that program's settings files. Nothing inside the files is read or changed.
//
// Profile names are checked at every use (IsValidProfileName): a stored or pasted name can never
// reach outside its program's "Profiles" folder. Copies into place go through a temporary file and a
// rename, so a reader never sees half a settings file.
//
// Headless (Qt Core); one thread at a time.
#include <QString>
#include <QStringList>
#include <array>

namespace korvana::profiles {

// One row of the program table, in tab order.
struct ProfileProgram {
  const char* caption;     // tab caption, "Viewer"
  const char* prefix;      // control-name prefix, "Viewer" ("ViewerComboBox")
  const char* folderName;  // folder under "Profiles"
  const char* process;     // executable tested with the process list, "Viewer.exe"
  QStringList files;       // settings files, in the order handled; the first is the main one
  QStringList resetAlso;   // deleted by Reset too, when present
};

// The five programs: Viewer, Carovex, Editor, Search, Dellomar.
const std::array<ProfileProgram, 5>& ProfileFileSet();

inline constexpr int kMaxProfileNameLength = 50;

// The characters the name box drops when typed: " * / : < > ? \ |.
bool IsDroppedNameCharacter(QChar c);
// text without the dropped characters.
QString WithoutDroppedCharacters(const QString& text);

// A usable profile name: not empty, at most 50 characters, not "." or "..", no folder separator,
// no dropped character and no control character.
bool IsValidProfileName(const QString& name);

// "Close Viewer First", "Close Carovex First", ...
QString CloseFirstText(const ProfileProgram& program);

class ProfileStore {
 public:
  explicit ProfileStore(QString settingsFolder);

  QString SettingsFolder() const { return settingsFolder_; }
  // "<SettingsFolder>/Profiles/<folder name>/<name>"; empty for an invalid name.
  QString ProfileFolder(const ProfileProgram& program, const QString& name) const;

  bool MainFileExists(const ProfileProgram& program) const;

  // Saves the current files as profile name. "Profiles" and the program's folder are created when
  // missing, then the profile folder; created tells whether the profile folder was new (the caller
  // lists the name only then). A missing current file is not copied (an older copy stays); files
  // that cannot be copied are passed over. False only for an invalid name.
  bool Save(const ProfileProgram& program, const QString& name, bool* created = nullptr);

  enum class LoadResult { Loaded, NoProfile, InvalidName, Failed };
  // Loads profile name over the current files: every file of the profile is first copied to a
  // temporary name beside the current files; only when all of them succeeded are the current files
  // replaced (a file the profile lacks is deleted). On failure the temporary copies are removed, the
  // current files stay as they were and error names the file. A missing profile folder touches
  // nothing (NoProfile).
  LoadResult Load(const ProfileProgram& program, const QString& name, QString* error = nullptr);

  // Deletes the current files (and the Reset-also files when present); files that cannot be deleted
  // are passed over.
  void Reset(const ProfileProgram& program);

  // Deletes the profile folder with everything in it. True when the folder no longer exists afterwards
  // (the caller then drops the name from its list); false also for an invalid name.
  bool Delete(const ProfileProgram& program, const QString& name);

 private:
  QString CurrentFile(const QString& file) const;

  QString settingsFolder_;
};

}  // namespace korvana::profiles
