#pragma once
// JPEG XR, HEIF/AVIF and the formats ImageMagick reads (TGA, PCX, DCX, PSD, DDS, WBMP, DICOM, WMF,
// G3 fax, Alias PIX) are decoded in a separate, short-lived process, "korvana-decode", because the
// libraries behind them (jxrlib, libheif) can read out of bounds or allocate whatever a damaged file
// claims, and because ImageMagick's time limit counts from its first use in a process and then
// ends that process with exit(): in the helper it is a limit per file. The process runs under an address-space limit derived from the pixel limit and a CPU and
// wall-clock limit; whatever happens to it (crash, time-out, limit hit, garbage on the pipe) comes
// back as the reader's ordinary error.
//
// Request: the file bytes on the helper's standard input (an in-memory file), and the
// arguments  <format> <mode> <frame index> <pixel limit>  with format "jxr", "heif" or one of the
// ImageMagick coders of MagickCodersFor ("tga", "psd", ...), and mode "params", "decode" or
// "decode-cms" (decode, then convert from the embedded ICC profile to sRGB: EnableCMS). Standard output and standard error go to /dev/null (libraries print there).
//
// Reply, on file descriptor 3: a fixed header of kReplyHeaderSize bytes (little-endian), then the
// UTF-8 text the header announces (an error or a warning), then, for a decoded picture, its rows,
// 4 bytes a pixel, width * 4 bytes a row, no padding, in the byte order of QImage's 32-bit formats
// on this machine. The reading side trusts nothing of it: every field is range-checked, the picture
// must fit the pixel limit of the request, and any byte beyond what the header announced is an error.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QList>
#include <QStringList>

#include <cstddef>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

// ---------------------------------------------------------------------------------------------
// Reply format (shared by the helper, which writes it, and the layer, which reads it)
// ---------------------------------------------------------------------------------------------

inline constexpr size_t kReplyHeaderSize = 92;
inline constexpr size_t kMaxReplyText = 4096;

// Picture format codes in the reply.
enum class ReplyPixels : quint32 { None = 0, Rgb32 = 1, Argb32Premultiplied = 2 };

// Header and text of a reply. On success, text is the reader's warning (may be empty) and image the
// decoded picture (null for a parameters-only read; it must be RGB32 or ARGB32_Premultiplied); on
// failure, text is the error and params and image are not sent. The pixel rows are not included:
// the helper writes them straight from the picture (AppendReplyPixels for tests and fuzzing corpora).
// layer: the values of a Photoshop layer record (the "layer" mode; defaults otherwise).
QByteArray EncodeReplyHead(bool ok, const QString& text, const ImageParams& params, const QImage& image,
                           const PsdLayerInfo& layer = {});
void AppendReplyPixels(QByteArray* reply, const QImage& image);

// Reads a reply as it arrives, in pieces of any size. The picture is allocated once the header has
// been checked, at the size it announced, and filled row by row; nothing else grows with the input.
class ReplyReader {
 public:
  // maxPixels: the request's pixel limit; expectImage: a decode request (else parameters only).
  ReplyReader(qint64 maxPixels, bool expectImage);

  // Takes the next bytes. False once the reply is malformed (and from then on); fault() says why.
  bool feed(const char* data, size_t size);

  bool complete() const { return stage_ == Stage::Done; }
  bool malformed() const { return stage_ == Stage::Broken; }
  const QString& fault() const { return fault_; }

  // After complete(): whether the helper succeeded, and what it sent. succeeded() with no error
  // means out.params (and out.image for decodes) are filled; otherwise out.error holds its text.
  bool succeeded() const { return ok_; }
  ReadOutput take();

 private:
  enum class Stage { Header, Text, Pixels, Done, Broken };
  bool fail(const QString& why);
  bool parseHeader();

  qint64 maxPixels_;
  bool expectImage_;
  Stage stage_ = Stage::Header;
  QByteArray header_;
  QByteArray text_;
  quint32 textLength_ = 0;
  bool ok_ = false;
  ImageParams params_;
  PsdLayerInfo layer_;
  QImage image_;
  qint64 pixelBytesDone_ = 0;
  qint64 pixelBytesTotal_ = 0;
  QString fault_;
};

// ---------------------------------------------------------------------------------------------
// Running the helper (layer side)
// ---------------------------------------------------------------------------------------------

inline constexpr const char* kDecodeHelperName = "korvana-decode";

// The helper used by this process: the override when one is set, else kDecodeHelperName in the
// folder of the running executable (QCoreApplication::applicationDirPath(), or /proc/self/exe when
// there is no application object).
QString DecodeHelperPath();

// Tests point the layer at a helper in another folder (or at a stand-in); empty restores the default.
void SetDecodeHelperPath(const QString& path);

struct HelperLimits {
  qint64 memoryBytes = 0;      // the helper's RLIMIT_AS (see kAddressLimitApplies)
  int cpuSeconds = 0;          // the helper's RLIMIT_CPU (SIGXCPU, and SIGKILL two seconds later)
  int wallMilliseconds = 0;    // the helper is killed when it has not finished by then
};

// False in sanitizer builds: their run-time reserves terabytes of address space at start, so an
// address-space limit would stop the helper from starting. Those builds bound the helper's memory
// through the sanitizer's own allocation and RSS limits instead.
extern const bool kAddressLimitApplies;

// Limits for one request: a base for the program and its libraries, plus the input's size, plus a
// fixed number of bytes per pixel of the limit for decodes (the libraries' planes and conversions).
HelperLimits LimitsFor(qint64 maxPixels, qint64 inputBytes, bool paramsOnly);

// Runs a helper program with the input on its standard input and feeds its fd 3 into the reader.
// True when the reply arrived whole and the program exited normally; otherwise false with the
// reason in *error (missing program, crash with the signal, time-out, limit, malformed reply).
// Waits for the program in every case; never leaves a child behind.
bool RunDecodeHelper(const QString& program, const QStringList& arguments, const uchar* input, size_t inputSize,
                     const HelperLimits& limits, ReplyReader& reader, QString* error);

// The readers the dispatcher uses for these formats: the container check in this process, then the
// library in the helper.
bool ReadJxrIsolated(const Input&, const ReadRequest&, ReadOutput&);
bool ReadHeifIsolated(const Input&, const ReadRequest&, ReadOutput&);
// Each coder of the format in turn (MagickCodersFor) whose header check passes.
bool ReadMagickIsolated(const Input&, const ReadRequest&, ReadOutput&);

// ---------------------------------------------------------------------------------------------
// ImageMagick's formats
// ---------------------------------------------------------------------------------------------

// The coders to try for a format, in order, by their helper argument names; empty for formats
// ImageMagick does not read here. The name decides between the TGA and Alias PIX coders for ".pix".
QList<const char*> MagickCodersFor(ImageFormat format, const QString& nameHint);

// Whether the helper runs this coder (one of MagickCodersFor's names).
bool IsHelperMagickCoder(const char* coder);

// The checks made in this process before a file goes to the helper: the fixed header fields the
// coder refuses a file for (signature, version, header size, picture type). True for the coders
// without such a check.
bool MagickHeaderLooksSane(const char* coder, const uchar* data, size_t size);

// Helper side (MagickReader.cpp, linked into the helper only): ImageMagick set up for one file, with
// one thread and a time limit of timeLimitSeconds; a fatal error of the library (the time limit
// among them) calls onFatal with its text, which must not return.
void StartMagick(int timeLimitSeconds, void (*onFatal)(const QString& text));
// Reads the file with the coder (parameters, or the frame req.options.frameIndex).
bool ReadMagickCoder(const char* coder, const Input&, const ReadRequest&, ReadOutput&);

}  // namespace korvana::imaging::detail
