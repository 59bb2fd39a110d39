#pragma once
// The compare window's file commands without a window: copying or moving one picture into a folder
// and moving it to the trash. Nothing is replaced unless the caller says the user agreed; a copy
// appears in the folder whole or not at all (written under a temporary name, then renamed).
// Headless; GUI thread (blocking file work).
#include <QString>

namespace korvana::viewer {

enum class FileOpResult { Done, TargetExists, Failed };

struct FileOpOutcome {
  FileOpResult result = FileOpResult::Failed;
  QString target;  // folder + the file's name
  QString error;   // why it failed
};

// Copies (move: moves) source into folder under its own name. An existing file of that name is
// replaced only with replace set; otherwise the result is TargetExists and nothing changes. A move
// across file systems copies, then removes the source.
FileOpOutcome CopyOrMoveIntoFolder(const QString& source, const QString& folder, bool move, bool replace);

// The question asked before an existing file is replaced, and the failure messages.
QString ReplaceQuestion(const QString& target);
QString FileOpFailureText(const QString& source, bool move, const QString& error);
QString TrashFailureText(const QString& source, const QString& error);

}  // namespace korvana::viewer
