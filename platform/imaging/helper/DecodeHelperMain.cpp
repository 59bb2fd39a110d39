// korvana-decode: decodes one JPEG XR, HEIF/AVIF or ImageMagick file in a process of its own, for the
// imaging layer (DecodeHelper.h describes the request and the reply). It is started under memory and
// CPU limits, and sets ImageMagick's own limits for this one file; whatever the libraries do to it
// stays in here.
//   korvana-decode <jxr|heif|tga|pcx|...> <params|decode> <frame index> <pixel limit>
//   korvana-decode psd layer <layer number, 0 for the count> <pixel limit>
// Input: the file on standard input. Reply: on file descriptor 3. Exit code 0 after a reply, 2 for
// a wrong call, 3 when memory ran out, 4 after a fatal ImageMagick error.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/imaging/DecodeHelper.h"

using namespace korvana::imaging;
using namespace korvana::imaging::detail;

namespace {

constexpr int kReplyFd = 3;
constexpr size_t kMaxInput = size_t(2) << 30;

// Made before decoding, so that running out of memory needs no memory to be told.
QByteArray* gOutOfMemoryReply = nullptr;

bool WriteFully(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(kReplyFd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

int Fail(const QString& error, int code) {
  const QByteArray reply = EncodeReplyHead(false, error, {}, {});
  WriteFully(reply.constData(), size_t(reply.size()));
  return code;
}

void OutOfMemory() {
  WriteFully(gOutOfMemoryReply->constData(), size_t(gOutOfMemoryReply->size()));
  ::_exit(3);
}

// ImageMagick's fatal errors (its time limit among them) would end the process through exit(),
// with no reply; the caller gets the text instead, and nothing is cleaned up.
[[noreturn]] void MagickFatal(const QString& text) {
  Fail(text, 4);
  ::_exit(4);
}

bool ParseNumber(const char* text, qint64 low, qint64 high, qint64* value) {
  if (!text || !*text) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  *value = v;
  return true;
}

bool ReadInput(QByteArray* bytes) {
  struct stat st;
  if (::fstat(0, &st) == 0 && S_ISREG(st.st_mode)) {
    if (size_t(st.st_size) > kMaxInput) return false;
    bytes->reserve(qsizetype(st.st_size));
  }
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(0, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (size_t(bytes->size()) + size_t(n) > kMaxInput) return false;
    bytes->append(chunk, qsizetype(n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  static QByteArray outOfMemory =
      EncodeReplyHead(false, QStringLiteral("the picture needs more memory than the decode limit allows"), {}, {});
  gOutOfMemoryReply = &outOfMemory;
  std::set_new_handler(OutOfMemory);

  qint64 frame = 0, maxPixels = 0;
  const bool jxr = argc == 5 && std::strcmp(argv[1], "jxr") == 0;
  const bool heif = argc == 5 && std::strcmp(argv[1], "heif") == 0;
  const bool magick = argc == 5 && IsHelperMagickCoder(argv[1]);
  const bool paramsOnly = argc == 5 && std::strcmp(argv[2], "params") == 0;
  const bool cms = argc == 5 && std::strcmp(argv[2], "decode-cms") == 0;
  const bool decode = cms || (argc == 5 && std::strcmp(argv[2], "decode") == 0);
  const bool layer = argc == 5 && std::strcmp(argv[1], "psd") == 0 && std::strcmp(argv[2], "layer") == 0;
  if (!(jxr || heif || magick) || !(paramsOnly || decode || layer) || !ParseNumber(argv[3], 0, 1 << 20, &frame) ||
      !ParseNumber(argv[4], 1, qint64(1) << 40, &maxPixels))
    return Fail(QStringLiteral("usage: korvana-decode <jxr|heif|coder> <params|decode|decode-cms> <frame> <pixel limit>, or psd layer <n> <pixel limit>"), 2);

  QByteArray bytes;
  if (!ReadInput(&bytes)) return Fail(QStringLiteral("the file cannot be read from standard input"), 2);
  if (bytes.isEmpty()) return Fail(QStringLiteral("empty file"), 0);

  const Input in{reinterpret_cast<const uchar*>(bytes.constData()), size_t(bytes.size()), QString()};
  ReadRequest req;
  req.options.frameIndex = int(frame);
  req.maxPixels = maxPixels;
  req.paramsOnly = paramsOnly || (layer && frame == 0);
  req.psdLayer = layer;
  req.format = jxr ? ImageFormat::JpegXR : heif ? ImageFormat::Heif : ImageFormat::Unknown;
  // ImageMagick stops itself a second before the caller would kill this process, with a reply.
  if (magick) StartMagick(LimitsFor(maxPixels, bytes.size(), req.paramsOnly).wallMilliseconds / 1000 - 1, MagickFatal);
  ReadOutput out;
  if (!(jxr ? ReadJxr(in, req, out) : heif ? ReadHeif(in, req, out) : ReadMagickCoder(argv[1], in, req, out)))
    return Fail(out.error.isEmpty() ? QStringLiteral("the file cannot be decoded") : out.error, 0);
  bytes = QByteArray();  // the input is not needed any more; its memory goes back before the reply

  const QImage image = req.paramsOnly ? QImage()
                       : cms        ? ConvertProfileToSrgb(Normalise(out.image), out.iccProfile)
                                    : Normalise(out.image);
  if (!req.paramsOnly && image.isNull()) return Fail(QStringLiteral("the file cannot be decoded"), 0);
  const QByteArray head = EncodeReplyHead(true, out.warning, out.params, image, out.psdLayer);
  if (!WriteFully(head.constData(), size_t(head.size()))) return 1;
  const size_t row = size_t(image.width()) * 4;
  for (int y = 0; y < image.height(); ++y)
    if (!WriteFully(reinterpret_cast<const char*>(image.constScanLine(y)), row)) return 1;
  // Nothing is left to do: no library clean-up (which would only give damaged files more chances).
  ::_exit(0);
}
