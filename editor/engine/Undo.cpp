#include "editor/engine/Undo.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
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

namespace {
// An undo file, private to the process that wrote it: "KVUNDO" and a 16-bit version (1), then a
// QDataStream (Qt 6.4 encoding) of the layered record of the layers with their pictures left out
// (layer 0's replaced by a 1 x 1 stand-in, LayeredFile.h), the layer count, and for each layer its
// picture: int32 width, height, QImage format, bytes per line, dots per metre x and y, the colour
// table, then the rows as they lie in memory. Pictures are kept raw, not compressed: a 24-megapixel
// step is written and read back at the disk's speed instead of a PNG coder's.
constexpr char kUndoMagic[8] = {'K', 'V', 'U', 'N', 'D', 'O', 0, 1};
constexpr qint64 kChunk = qint64(1) << 30;  // raw reads and writes take an int length

void WriteRaw(QDataStream& out, const uchar* data, qint64 size) {
  for (qint64 done = 0; done < size; done += kChunk)
    out.writeRawData(reinterpret_cast<const char*>(data + done), int(std::min(kChunk, size - done)));
}

bool ReadRaw(QDataStream& in, uchar* data, qint64 size) {
  for (qint64 done = 0; done < size; done += kChunk) {
    const int n = int(std::min(kChunk, size - done));
    if (in.readRawData(reinterpret_cast<char*>(data + done), n) != n) return false;
  }
  return true;
}

QByteArray EncodeStep(const QList<TLayer>& state) {
  QList<TLayer> bare = state;
  for (TLayer& l : bare) l.image = QImage();
  if (!bare.isEmpty()) {
    bare[0].image = QImage(1, 1, QImage::Format_ARGB32);
    bare[0].image.fill(Qt::transparent);
  }
  qint64 pixels = 0;
  for (const TLayer& l : state) pixels += l.image.sizeInBytes();
  QByteArray bytes;
  bytes.reserve(qsizetype(pixels + (1 << 16)));
  bytes.append(kUndoMagic, sizeof kUndoMagic);
  QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
  out.setVersion(QDataStream::Qt_6_4);
  out << EncodeLayers(bare) << qint32(state.size());
  for (const TLayer& l : state) {
    const QImage& img = l.image;
    out << qint32(img.width()) << qint32(img.height()) << qint32(img.format()) << qint64(img.bytesPerLine())
        << qint32(img.dotsPerMeterX()) << qint32(img.dotsPerMeterY()) << img.colorTable();
    if (!img.isNull()) WriteRaw(out, img.constBits(), img.sizeInBytes());
  }
  return bytes;
}

// Written to "<file>.part", its size checked, then renamed: a step that did not reach the disk whole
// never counts. Not flushed to disk: a step lives no longer than its process, and the folder of a
// process that crashed is removed at the next start, so waiting for the disk would buy nothing.
bool WriteStepFile(const QString& file, const QByteArray& bytes, QString* why) {
  const QString part = file + QStringLiteral(".part");
  QFile out(part);
  bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
  ok = ok && out.write(bytes) == bytes.size();
  if (out.isOpen()) out.close();
  ok = ok && out.error() == QFileDevice::NoError && QFileInfo(part).size() == bytes.size();
  if (!ok) *why = out.errorString();
  ok = ok && QFile::rename(part, file);
  if (!ok) QFile::remove(part);
  return ok;
}

bool DecodeStep(const QByteArray& bytes, QList<TLayer>* state, QString* error) {
  auto fail = [&](const char* why) {
    if (error) *error = QStringLiteral("damaged undo step: ") + QLatin1String(why);
    return false;
  };
  if (bytes.size() < qsizetype(sizeof kUndoMagic) || !bytes.startsWith(QByteArray(kUndoMagic, sizeof kUndoMagic)))
    return fail("not an undo step");
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_6_4);
  in.skipRawData(int(sizeof kUndoMagic));
  QByteArray layered;
  qint32 count = 0;
  in >> layered >> count;
  QList<TLayer> layers;
  if (in.status() != QDataStream::Ok || !DecodeLayers(layered, &layers, error)) return fail("layers");
  if (count != layers.size()) return fail("layer count");
  for (TLayer& l : layers) {
    qint32 w = 0, h = 0, format = 0, dpmX = 0, dpmY = 0;
    qint64 stride = 0;
    QList<QRgb> colours;
    in >> w >> h >> format >> stride >> dpmX >> dpmY >> colours;
    if (in.status() != QDataStream::Ok) return fail("truncated");
    if (w == 0 && h == 0) {
      l.image = QImage();
      continue;
    }
    if (w <= 0 || h <= 0 || format <= QImage::Format_Invalid || format >= QImage::NImageFormats) return fail("picture");
    QImage img(w, h, QImage::Format(format));
    if (img.isNull() || img.bytesPerLine() != stride) return fail("picture size");
    if (!ReadRaw(in, img.bits(), img.sizeInBytes())) return fail("truncated picture");
    img.setColorTable(colours);
    img.setDotsPerMeterX(dpmX);
    img.setDotsPerMeterY(dpmY);
    l.image = img;
  }
  *state = layers;
  return true;
}
}  // namespace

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
  const QByteArray encoded = EncodeStep(state);
  const QString file = folder_ + QStringLiteral("/step-%1.undo").arg(++counter_);
  QString why;
  if (!WriteStepFile(file, encoded, &why)) {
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
  QByteArray bytes;
  if (!ReadFileBytes(step.file, &bytes, qint64(8) << 30)) {
    if (error) *error = QStringLiteral("cannot read the undo step ") + step.file;
    return false;
  }
  return DecodeStep(bytes, state, error);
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
