#include "profiles/core/ProfileStore.h"

#include <QDir>
#include <cstdio>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "platform/text/TextCodec.h"
#include "shared/core/FolderTree.h"

namespace korvana::profiles {

const std::array<ProfileProgram, 5>& ProfileFileSet() {
  static const std::array<ProfileProgram, 5> table{{
      {"Viewer", "Viewer", "Viewer", "Viewer.exe",
       {"Viewer.ini", "ViewerMRU.cfg", "ViewerToolBarSettings.cfg", "ViewerWindowColumnStates.ini"}, {}},
      {"Carovex", "Carovex", "Carovex", "Carovex.exe",
       {"Carovex.ini", "CarovexProgramConfigs.ini", "CustomShow.txt"}, {}},
      {"Editor", "Editor", "Editor", "Editor.exe", {"Editor.ini"}, {}},
      {"Search", "Search", "Search", "Search.exe", {"Search.ini"}, {"SearchColumnStates.ini"}},
      {"Dellomar", "Dellomar", "Dellomar", "Dellomar.exe", {"Dellomar.ini"}, {}},
  }};
  return table;
}

bool IsDroppedNameCharacter(QChar c) {
  switch (c.unicode()) {
    case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|':
      return true;
    default:
      return false;
  }
}

QString WithoutDroppedCharacters(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (!IsDroppedNameCharacter(c)) out += c;
  return out;
}

bool IsValidProfileName(const QString& name) {
  if (name.isEmpty() || name.size() > kMaxProfileNameLength) return false;
  if (name == "." || name == "..") return false;
  for (QChar c : name) {
    if (IsDroppedNameCharacter(c)) return false;
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control) return false;
  }
  return true;
}

QString CloseFirstText(const ProfileProgram& program) {
  return QStringLiteral("Close %1 First").arg(QString::fromLatin1(program.caption));
}

namespace {

// Hidden temporary names of the profile copies; a stale one is replaced by the next load.
QString TemporaryName(const QString& target) {
  const QFileInfo info(target);
  return info.absolutePath() + "/.korvana-profile-" + info.fileName() + ".tmp";
}

bool CopyInto(const QString& from, const QString& to) {
  QByteArray bytes;
  if (!ReadFileBytes(from, &bytes)) return false;
  return WriteFileAtomic(to, bytes);
}

}  // namespace

ProfileStore::ProfileStore(QString settingsFolder) : settingsFolder_(std::move(settingsFolder)) {}

QString ProfileStore::CurrentFile(const QString& file) const { return settingsFolder_ + "/" + file; }

QString ProfileStore::ProfileFolder(const ProfileProgram& program, const QString& name) const {
  if (!IsValidProfileName(name)) return {};
  return settingsFolder_ + "/Profiles/" + QString::fromLatin1(program.folderName) + "/" + name;
}

bool ProfileStore::MainFileExists(const ProfileProgram& program) const {
  return QFileInfo(CurrentFile(program.files.first())).isFile();
}

bool ProfileStore::Save(const ProfileProgram& program, const QString& name, bool* created) {
  if (created) *created = false;
  const QString folder = ProfileFolder(program, name);
  if (folder.isEmpty()) return false;
  // One level at a time, as the folders are made by hand; a failure shows in the copies.
  QDir().mkdir(settingsFolder_ + "/Profiles");
  QDir().mkdir(settingsFolder_ + "/Profiles/" + QString::fromLatin1(program.folderName));
  if (!QFileInfo(folder).isDir()) {
    QDir().mkdir(folder);
    if (created) *created = true;  // listed even when the folder could not be made
  }
  for (const QString& file : program.files) {
    const QString current = CurrentFile(file);
    if (QFileInfo(current).isFile()) CopyInto(current, folder + "/" + file);
  }
  return true;
}

ProfileStore::LoadResult ProfileStore::Load(const ProfileProgram& program, const QString& name, QString* error) {
  const QString folder = ProfileFolder(program, name);
  if (folder.isEmpty()) return LoadResult::InvalidName;
  if (!QFileInfo(folder).isDir()) return LoadResult::NoProfile;

  struct Step {
    QString current;
    QString temporary;  // empty: the profile lacks the file, so the current one goes
  };
  std::vector<Step> steps;
  auto dropTemporaries = [&steps] {
    for (const Step& s : steps)
      if (!s.temporary.isEmpty()) QFile::remove(s.temporary);
  };
  for (const QString& file : program.files) {
    Step step{CurrentFile(file), {}};
    const QString saved = folder + "/" + file;
    if (QFileInfo::exists(saved)) {  // present but unreadable is a failure, not a missing file
      step.temporary = TemporaryName(step.current);
      if (!CopyInto(saved, step.temporary)) {
        if (error) *error = saved;
        dropTemporaries();
        return LoadResult::Failed;
      }
    }
    steps.push_back(step);
  }
  // Every copy is in place beside its target: now the renames, each atomic.
  for (const Step& s : steps) {
    if (s.temporary.isEmpty()) {
      QFile::remove(s.current);
      continue;
    }
    if (std::rename(QFile::encodeName(s.temporary).constData(), QFile::encodeName(s.current).constData()) != 0) {
      if (error) *error = s.current;
      dropTemporaries();
      return LoadResult::Failed;
    }
  }
  return LoadResult::Loaded;
}

void ProfileStore::Reset(const ProfileProgram& program) {
  for (const QString& file : program.files) QFile::remove(CurrentFile(file));
  for (const QString& file : program.resetAlso) QFile::remove(CurrentFile(file));
}

bool ProfileStore::Delete(const ProfileProgram& program, const QString& name) {
  const QString folder = ProfileFolder(program, name);
  if (folder.isEmpty()) return false;
  if (QFileInfo(folder).exists() || QFileInfo(folder).isSymLink()) DeleteFolderTree(folder);
  return !QFileInfo(folder).exists() && !QFileInfo(folder).isSymLink();
}

}  // namespace korvana::profiles
