#pragma once
// PreviewLoader: decodes the file the preview is to show on a worker thread, newest request wins.
//
// At most one decode runs and at most one request waits behind it: a new request replaces the
// waiting one, and the result of a decode that a newer request has overtaken is dropped unseen.
// So a held arrow key that steps through a folder never builds a queue of loads, and the preview
// always ends on the last file asked for.
//
// Threads: the object lives on the GUI thread and emits loaded() there; the decode function runs on
// the loader's own worker thread and must be safe to call from it (the imaging layer's is). The
// destructor waits for a running decode to end.
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/imaging/Imaging.h"

namespace korvana::viewer {

struct PreviewLoadResult {
  quint64 ticket = 0;
  QString path;
  imaging::DecodeResult decode;
  imaging::RatingAndColorLabel tags;  // read from the same file in the same job (JPEG only)
  bool tagsRead = false;
};

class PreviewLoader : public QObject {
  Q_OBJECT
 public:
  using DecodeFunction = std::function<imaging::DecodeResult(const QString&, const imaging::DecodeOptions&)>;
  using TagsFunction = std::function<imaging::RatingAndColorLabel(const QString&)>;

  // The default functions are the imaging layer's DecodeImage and ReadRatingAndColorLabel.
  explicit PreviewLoader(QObject* parent = nullptr);
  PreviewLoader(DecodeFunction decode, TagsFunction tags, QObject* parent = nullptr);
  ~PreviewLoader() override;

  // Asks for a file; returns the request's ticket (increasing). Starts at once when idle. With
  // readTags the job also reads the JPEG file's rating and colour label.
  quint64 request(const QString& path, const imaging::DecodeOptions& options, bool readTags = true);
  // Forgets the waiting request and drops the running one's result.
  void cancel();
  // Blocks until the newest request has been decoded and delivered (loaded() emitted before this
  // returns), or until nothing is asked for. Handlers that act on the shown picture call it first.
  void flush();

  bool busy() const;               // a decode runs or a result waits for delivery
  bool hasPendingRequest() const;  // a request waits behind the running decode
  quint64 latestTicket() const;
  // Statistics: the most requests that ever waited at once (never more than 1), and the decodes
  // started and dropped.
  int maxPendingSeen() const;
  int decodesStarted() const;
  int resultsDropped() const;

 signals:
  void loaded(const viewer::PreviewLoadResult& result);

 private:
  struct Request {
    quint64 ticket = 0;
    QString path;
    imaging::DecodeOptions options;
    bool readTags = true;
  };
  struct Shared;

  void startLocked(const Request& request);
  void deliver();

  DecodeFunction decode_;
  TagsFunction tags_;
  std::shared_ptr<Shared> shared_;
  QThreadPool pool_;
};

}  // namespace korvana::viewer

Q_DECLARE_METATYPE(korvana::viewer::PreviewLoadResult)
