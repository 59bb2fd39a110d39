// GIF through giflib, record by record (not DGifSlurp, which allocates whatever the file claims):
// frames are composed on the logical screen with their disposal methods, as a player shows them.
#include <cstring>
#include <vector>

#include <gif_lib.h>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

namespace {

constexpr int kMaxFrames = 10000;

struct MemReader {
  const uchar* data;
  size_t size;
  size_t pos;
};

int ReadFn(GifFileType* gif, GifByteType* buf, int n) {
  auto* r = static_cast<MemReader*>(gif->UserData);
  if (n <= 0) return 0;
  const size_t count = qMin<size_t>(size_t(n), r->size - r->pos);
  std::memcpy(buf, r->data + r->pos, count);
  r->pos += count;
  return int(count);
}

struct Gif {
  GifFileType* file = nullptr;
  ~Gif() {
    if (file) {
      int err = 0;
      DGifCloseFile(file, &err);
    }
  }
};

struct Control {
  int disposal = 0;
  int transparent = -1;
  int delayMs = 0;
};

// Walks the file: counts frames and, when canvas is given, composes frames 0..last onto it and
// hands each composed frame to sink. Returns false when the file is unreadable before any frame.
template <typename Sink>
bool Walk(const Input& in, qint64 maxPixels, bool decode, int lastFrame, int* frameCount,
          ImageParams* params, QString* error, Sink&& sink) {
  MemReader reader{in.data, in.size, 0};
  int err = 0;
  Gif gif;
  gif.file = DGifOpen(&reader, ReadFn, &err);
  if (!gif.file) { *error = QStringLiteral("not a GIF file"); return false; }
  GifFileType* g = gif.file;
  const int screenW = g->SWidth, screenH = g->SHeight;
  params->width = screenW;
  params->height = screenH;
  params->samplesPerPixel = 1;
  params->bitsPerSample = g->SColorMap ? g->SColorMap->BitsPerPixel : 8;
  QImage canvas, previous;
  std::vector<GifPixelType> line;
  Control control;
  Control pendingDisposal;
  QRect lastRect;
  int frames = 0;
  bool done = false;
  while (!done) {
    GifRecordType type;
    if (DGifGetRecordType(g, &type) == GIF_ERROR) break;
    switch (type) {
      case EXTENSION_RECORD_TYPE: {
        int code = 0;
        GifByteType* ext = nullptr;
        if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) { done = true; break; }
        if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
          control.disposal = (ext[1] >> 2) & 7;
          control.transparent = (ext[1] & 1) ? ext[4] : -1;
          control.delayMs = (ext[2] | ext[3] << 8) * 10;
        }
        while (ext) {
          if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) { done = true; break; }
        }
        break;
      }
      case IMAGE_DESC_RECORD_TYPE: {
        if (DGifGetImageDesc(g) == GIF_ERROR) { done = true; break; }
        const GifImageDesc& d = g->Image;
        const bool wanted = decode && frames <= lastFrame;
        if (wanted) {
          if (frames == 0) {
            // The canvas is the logical screen; a first frame reaching beyond it widens it.
            const qint64 cw = qMax<qint64>(screenW, qint64(d.Left) + d.Width);
            const qint64 ch = qMax<qint64>(screenH, qint64(d.Top) + d.Height);
            if (QString e = CheckSize(cw, ch, maxPixels); !e.isEmpty()) { *error = e; return false; }
            canvas = QImage(int(cw), int(ch), QImage::Format_ARGB32_Premultiplied);
            if (canvas.isNull()) { *error = QStringLiteral("out of memory"); return false; }
            canvas.fill(0);
            params->width = int(cw);
            params->height = int(ch);
          } else {
            // Disposal of the previous frame before this one is drawn.
            if (pendingDisposal.disposal == 2) {
              for (int y = lastRect.top(); y <= lastRect.bottom(); ++y)
                std::memset(canvas.scanLine(y) + lastRect.left() * 4, 0, size_t(lastRect.width()) * 4);
            } else if (pendingDisposal.disposal == 3 && !previous.isNull()) {
              canvas = previous;
            }
          }
          if (control.disposal == 3) previous = canvas.copy();
          const ColorMapObject* map = d.ColorMap ? d.ColorMap : g->SColorMap;
          if (d.Width <= 0 || d.Height <= 0 || d.Width > 65535 || d.Height > 65535) {
            *error = QStringLiteral("invalid GIF frame");
            done = true;
            break;
          }
          line.assign(size_t(d.Width), 0);
          const QRect rect = QRect(d.Left, d.Top, d.Width, d.Height).intersected(canvas.rect());
          static const int kOffsets[] = {0, 4, 2, 1}, kSteps[] = {8, 8, 4, 2};
          bool readOk = true;
          const int passes = d.Interlace ? 4 : 1;
          for (int pass = 0; pass < passes && readOk; ++pass) {
            const int start = d.Interlace ? kOffsets[pass] : 0, step = d.Interlace ? kSteps[pass] : 1;
            for (int y = start; y < d.Height; y += step) {
              if (DGifGetLine(g, line.data(), d.Width) == GIF_ERROR) { readOk = false; break; }
              const int cy = d.Top + y;
              if (cy < rect.top() || cy > rect.bottom() || !map) continue;
              QRgb* row = reinterpret_cast<QRgb*>(canvas.scanLine(cy));
              for (int x = rect.left(); x <= rect.right(); ++x) {
                const int index = line[size_t(x - d.Left)];
                if (index == control.transparent || index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                row[x] = qRgb(c.Red, c.Green, c.Blue);
              }
            }
          }
          lastRect = rect;
          pendingDisposal = control;
          sink(frames, canvas, control.delayMs, !readOk);
          if (!readOk) { ++frames; done = true; break; }
        } else {
          // Skip the frame's data without decoding it.
          int codeSize = 0;
          GifByteType* block = nullptr;
          if (DGifGetCode(g, &codeSize, &block) == GIF_ERROR) { done = true; break; }
          while (block) {
            if (DGifGetCodeNext(g, &block) == GIF_ERROR) { done = true; break; }
          }
        }
        control = Control{};
        if (++frames >= kMaxFrames) done = true;
        break;
      }
      case TERMINATE_RECORD_TYPE:
      default:
        done = true;
        break;
    }
  }
  *frameCount = frames;
  if (frames == 0) { *error = QStringLiteral("GIF file without frames"); return false; }
  return true;
}

}  // namespace

bool ReadGif(const Input& in, const ReadRequest& req, ReadOutput& out) {
  const int frame = req.options.frameIndex;
  QImage result;
  bool partial = false;
  int count = 0;
  const bool ok = Walk(in, req.maxPixels, !req.paramsOnly, frame, &count, &out.params, &out.error,
                       [&](int index, const QImage& canvas, int, bool broken) {
                         if (index == frame) { result = canvas.copy(); partial = broken; }
                       });
  if (!ok) return false;
  out.params.frameCount = count;
  out.params.hasAlpha = true;
  if (frame < 0 || frame >= count) { out.error = QStringLiteral("frame %1 not found").arg(frame); return false; }
  if (req.paramsOnly) return true;
  if (result.isNull()) { out.error = QStringLiteral("GIF frame cannot be decoded"); return false; }
  out.image = result;
  if (partial) out.warning = QStringLiteral("GIF data damaged; the frame is incomplete");
  return true;
}

bool ReadGifFrames(const Input& in, const ReadRequest& req, int maxFrames, QList<ReadOutput>& frames) {
  ImageParams params;
  QString error;
  int count = 0;
  const bool ok = Walk(in, req.maxPixels, true, maxFrames - 1, &count, &params, &error,
                       [&](int index, const QImage& canvas, int delayMs, bool broken) {
                         ReadOutput o;
                         o.params.frameIndex = index;
                         o.params.frameDelayMs = delayMs;
                         o.image = canvas.copy();
                         if (broken) o.warning = QStringLiteral("GIF data damaged; the frame is incomplete");
                         frames.append(std::move(o));
                       });
  for (ReadOutput& o : frames) {
    const int index = o.params.frameIndex, delayMs = o.params.frameDelayMs;
    o.params = params;
    o.params.frameIndex = index;
    o.params.frameDelayMs = delayMs;
    o.params.frameCount = count;
    o.params.hasAlpha = true;
  }
  return ok;
}

}  // namespace korvana::imaging::detail
