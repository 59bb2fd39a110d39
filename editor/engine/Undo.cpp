#include "editor/engine/Undo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <signal.h>
#include <unistd.h>

#include "editor/engine/LayeredFile.h"
#include "platform/text/TextCodec.h"

namespace korvana::editor {

struct TUndoStack::Step {
  QString caption;
  QList<TLayer> state;  // in memory unless file is set
  QString file;
  qint64 bytes = 0;     // in memory
};

QString UndoCacheRoot() {
  QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
  if (cache.isEmpty() || !QDir::isAbsolutePath(cache)) cache = QDir::homePath() + "/.cache";
  return cache + "/Korvana Editor";
}

QString DefaultUndoFolder() { return UndoCacheRoot() + QStringLiteral("/undo-%1").arg(getpid()); }

int RemoveStaleUndoFolders(const QString& root) {
  int removed = 0;
  const QFileInfoList entries = QDir(root).entryInfoList({"undo-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QFileInfo& e : entries) {
    bool ok = false;
    const int pid = e.fileName().mid(5).toInt(&ok);
    if (!ok || pid <= 0) continue;
    if (pid == getpid() || kill(pid, 0) == 0 || errno == EPERM) continue;  // still running
    if (QDir(e.absoluteFilePath()).removeRecursively()) ++removed;
  }
  return removed;
}

qint64 StateBytes(const QList<TLayer>& state) {
  qint64 bytes = 0;
  for (const TLayer& l : state) bytes += l.image.sizeInBytes();
  return bytes;
}

TUndoStack::TUndoStack(int limit, qint64 memoryThreshold, QString folder)
    : limit_(std::max(1, limit)), threshold_(memoryThreshold), folder_(std::move(folder)) {}

TUndoStack::~TUndoStack() {
  undo_.clear();
  redo_.clear();
  if (!folder_.isEmpty()) QDir(folder_).removeRecursively();
}

qint64 TUndoStack::MemoryBytes() const {
  qint64 bytes = 0;
  for (const auto* list : {&undo_, &redo_})
    for (const auto& s : *list) bytes += s->bytes;
  return bytes;
}

int TUndoStack::FileSteps() const {
  int n = 0;
  for (const auto* list : {&undo_, &redo_})
    for (const auto& s : *list) n += s->file.isEmpty() ? 0 : 1;
  return n;
}

std::unique_ptr<TUndoStack::Step> TUndoStack::MakeStep(const QList<TLayer>& state, const QString& caption,
                                                        QString* error) {
  auto step = std::make_unique<Step>();
  step->caption = caption;
  const qint64 bytes = StateBytes(state);
  if (MemoryBytes() + bytes <= threshold_) {
    step->state = state;
    step->bytes = bytes;
    return step;
  }
  // Above the threshold: the step goes to a file, checked whole before it counts.
  if (!QDir().mkpath(folder_)) {
    if (error) *error = QStringLiteral("cannot create the undo folder ") + folder_;
    return nullptr;
  }
  const QByteArray encoded = EncodeLayers(state);
  const QString file = folder_ + QStringLiteral("/step-%1.ien").arg(++counter_);
  QString why;
  if (!WriteFileAtomic(file, encoded, &why) || QFileInfo(file).size() != encoded.size()) {
    QFile::remove(file);
    if (error) *error = QStringLiteral("cannot write the undo step: ") + (why.isEmpty() ? QStringLiteral("disk full") : why);
    return nullptr;
  }
  step->file = file;
  return step;
}

bool TUndoStack::Load(const Step& step, QList<TLayer>* state, QString* error) const {
  if (step.file.isEmpty()) {
    *state = step.state;
    return true;
  }
  return LoadLayeredFile(step.file, state, error);
}

void TUndoStack::Discard(std::deque<std::unique_ptr<Step>>& list) {
  for (const auto& s : list)
    if (!s->file.isEmpty()) QFile::remove(s->file);
  list.clear();
}

bool TUndoStack::Push(const QList<TLayer>& state, const QString& caption, QString* error) {
  auto step = MakeStep(state, caption, error);
  if (!step) return false;
  undo_.push_back(std::move(step));
  while (int(undo_.size()) > limit_) {
    if (!undo_.front()->file.isEmpty()) QFile::remove(undo_.front()->file);
    undo_.pop_front();
  }
  return true;
}

QString TUndoStack::UndoCaption(int index) const {
  return index >= 0 && index < int(undo_.size()) ? undo_[undo_.size() - 1 - index]->caption : QString();
}

QString TUndoStack::RedoCaption(int index) const {
  return index >= 0 && index < int(redo_.size()) ? redo_[redo_.size() - 1 - index]->caption : QString();
}

void TUndoStack::SetUndoCaption(int index, const QString& caption) {
  if (index >= 0 && index < int(undo_.size())) undo_[undo_.size() - 1 - index]->caption = caption;
}

bool TUndoStack::Undo(QList<TLayer>* current, bool keepRedo, QString* error) {
  if (undo_.empty()) return false;
  QList<TLayer> restored;
  if (!Load(*undo_.back(), &restored, error)) return false;
  if (keepRedo) {
    auto redo = MakeStep(*current, undo_.back()->caption, error);
    if (!redo) return false;
    redo_.push_back(std::move(redo));
  }
  if (!undo_.back()->file.isEmpty()) QFile::remove(undo_.back()->file);
  undo_.pop_back();
  *current = restored;
  return true;
}

bool TUndoStack::Redo(QList<TLayer>* current, QString* error) {
  if (redo_.empty()) return false;
  QList<TLayer> restored;
  if (!Load(*redo_.back(), &restored, error)) return false;
  auto undo = MakeStep(*current, redo_.back()->caption, error);
  if (!undo) return false;
  if (!redo_.back()->file.isEmpty()) QFile::remove(redo_.back()->file);
  redo_.pop_back();
  undo_.push_back(std::move(undo));
  *current = restored;
  return true;
}

void TUndoStack::ClearAllRedo() { Discard(redo_); }
void TUndoStack::ClearAllUndo() { Discard(undo_); }

}  // namespace korvana::editor
