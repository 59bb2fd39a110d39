#include "editor/engine/processing/GifOptimize.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <vector>

#include "platform/text/AtomicFile.h"

namespace korvana::editor::processing {

namespace {

constexpr qint64 kMaxScreenPixels = qint64(64) * 1024 * 1024;

struct Reader {
  const QByteArray* data;
  int pos = 0;
};

int ReadFn(GifFileType* gif, GifByteType* buf, int n) {
  auto* r = static_cast<Reader*>(gif->UserData);
  const int k = std::max(0, std::min(n, int(r->data->size()) - r->pos));
  std::memcpy(buf, r->data->constData() + r->pos, size_t(k));
  r->pos += k;
  return k;
}

int WriteFn(GifFileType* gif, const GifByteType* buf, int n) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(buf), n);
  return n;
}

struct CloseIn {
  void operator()(GifFileType* g) const {
    int e = 0;
    DGifCloseFile(g, &e);
  }
};
using GifIn = std::unique_ptr<GifFileType, CloseIn>;

GifIn Slurp(const QByteArray& data, Reader& reader, QString* error) {
  int e = 0;
  GifIn gif(DGifOpen(&reader, ReadFn, &e));
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return GifIn();
  };
  if (!gif) return fail("The file is not a GIF picture.");
  if (qint64(gif->SWidth) * gif->SHeight > kMaxScreenPixels || gif->SWidth <= 0 || gif->SHeight <= 0)
    return fail("The GIF picture is too large.");
  if (DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) return fail("The GIF picture is damaged.");
  for (int i = 0; i < gif->ImageCount; ++i) {
    const GifImageDesc& d = gif->SavedImages[i].ImageDesc;
    if (d.Left < 0 || d.Top < 0 || d.Width <= 0 || d.Height <= 0 || d.Left + d.Width > gif->SWidth ||
        d.Top + d.Height > gif->SHeight)
      return fail("A GIF frame lies outside the picture.");
  }
  (void)data;
  return gif;
}

GraphicsControlBlock ControlOf(GifFileType* gif, int i) {
  GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  DGifSavedExtensionToGCB(gif, i, &gcb);
  return gcb;
}

// Composes the frames in colour-index space; -1 is a pixel no frame has drawn.
std::vector<std::vector<int>> ComposeIndices(GifFileType* gif) {
  const size_t w = size_t(gif->SWidth), n = w * size_t(gif->SHeight);
  std::vector<int> canvas(n, -1), saved;
  std::vector<std::vector<int>> frames;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& s = gif->SavedImages[i];
    const GifImageDesc& d = s.ImageDesc;
    const GraphicsControlBlock gcb = ControlOf(gif, i);
    if (gcb.DisposalMode == DISPOSE_PREVIOUS) saved = canvas;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int idx = s.RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
        if (idx != gcb.TransparentColor) canvas[size_t(d.Top + y) * w + size_t(d.Left + x)] = idx;
      }
    frames.push_back(canvas);
    if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = 0; y < d.Height; ++y)
        std::fill_n(canvas.begin() + std::ptrdiff_t(size_t(d.Top + y) * w + size_t(d.Left)), d.Width, -1);
    } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
      canvas = saved;
    }
  }
  return frames;
}

}  // namespace

std::optional<TGifAnimation> ReadGifAnimation(const QByteArray& data, QString* error) {
  Reader reader{&data};
  GifIn gif = Slurp(data, reader, error);
  if (!gif) return std::nullopt;
  TGifAnimation anim;
  const int w = gif->SWidth, h = gif->SHeight;
  QImage canvas(w, h, QImage::Format_ARGB32), saved;
  canvas.fill(0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& s = gif->SavedImages[i];
    const GifImageDesc& d = s.ImageDesc;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    const GraphicsControlBlock gcb = ControlOf(gif.get(), i);
    if (gcb.DisposalMode == DISPOSE_PREVIOUS) saved = canvas.copy();
    for (int y = 0; y < d.Height; ++y) {
      auto* row = reinterpret_cast<QRgb*>(canvas.scanLine(d.Top + y)) + d.Left;
      for (int x = 0; x < d.Width; ++x) {
        const int idx = s.RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
        if (idx == gcb.TransparentColor) continue;
        const GifColorType c = map && idx < map->ColorCount ? map->Colors[idx] : GifColorType{0, 0, 0};
        row[x] = qRgb(c.Red, c.Green, c.Blue);
      }
    }
    anim.frames << canvas.copy();
    anim.delays << gcb.DelayTime;
    if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = 0; y < d.Height; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(canvas.scanLine(d.Top + y)) + d.Left, d.Width, QRgb(0));
    } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
      canvas = saved;
    }
  }
  return anim;
}

std::optional<QByteArray> OptimizeGif(const QByteArray& data, QString* error) {
  Reader reader{&data};
  GifIn gif = Slurp(data, reader, error);
  if (!gif) return std::nullopt;
  if (!gif->SColorMap) return data;
  for (int i = 0; i < gif->ImageCount; ++i)
    if (gif->SavedImages[i].ImageDesc.ColorMap) return data;
  const int w = gif->SWidth, h = gif->SHeight;
  const auto frames = ComposeIndices(gif.get());

  // A colour index that no shown pixel uses serves as the transparent one; the palette grows by one
  // entry when every index is in use and there is room.
  std::vector<bool> used(256, false);
  for (const auto& f : frames)
    for (int v : f)
      if (v >= 0) used[size_t(v)] = true;
  int transparent = -1;
  for (int i = 0; i < gif->SColorMap->ColorCount; ++i)
    if (!used[size_t(i)]) {
      transparent = i;
      break;
    }
  ColorMapObject* map = gif->SColorMap;
  std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> grown(nullptr, GifFreeMapObject);
  if (transparent < 0 && map->ColorCount < 256) {
    grown.reset(GifMakeMapObject(std::min(256, map->ColorCount * 2), nullptr));
    if (!grown) return data;
    std::memcpy(grown->Colors, map->Colors, sizeof(GifColorType) * size_t(map->ColorCount));
    transparent = map->ColorCount;
    map = grown.get();
  }

  struct Frame {
    GifImageDesc desc{};
    std::vector<GifByteType> raster;
  };
  std::vector<Frame> out;
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::vector<int>* prev = i ? &frames[i - 1] : nullptr;
    int l = w, t = h, r = -1, b = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t k = size_t(y) * size_t(w) + size_t(x);
        const int now = frames[i][k], before = prev ? (*prev)[k] : -1;
        if (now == before) continue;
        if (now < 0) return data;  // the frame uncovers the background: cannot be drawn over the last
        l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
      }
    if (r < 0) l = t = r = b = 0;  // nothing changed: one pixel, transparent (or as it is)
    Frame f;
    f.desc.Left = l, f.desc.Top = t, f.desc.Width = r - l + 1, f.desc.Height = b - t + 1;
    f.desc.Interlace = false;
    f.desc.ColorMap = nullptr;
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) {
        const size_t k = size_t(y) * size_t(w) + size_t(x);
        const int now = frames[i][k], before = prev ? (*prev)[k] : -1;
        if (now < 0 || (now == before && transparent >= 0)) {
          if (transparent < 0) return data;
          f.raster.push_back(GifByteType(transparent));
        } else {
          f.raster.push_back(GifByteType(now));
        }
      }
    out.push_back(std::move(f));
  }

  QByteArray bytes;
  int e = 0;
  GifFileType* o = EGifOpen(&bytes, WriteFn, &e);
  if (!o) return data;
  o->SWidth = w, o->SHeight = h, o->SColorResolution = gif->SColorResolution;
  o->SBackGroundColor = gif->SBackGroundColor, o->AspectByte = gif->AspectByte;
  o->SColorMap = GifMakeMapObject(map->ColorCount, map->Colors);
  bool ok = o->SColorMap != nullptr;
  for (size_t i = 0; ok && i < out.size(); ++i) {
    SavedImage* s = GifMakeSavedImage(o, nullptr);
    if (!s) {
      ok = false;
      break;
    }
    s->ImageDesc = out[i].desc;
    s->RasterBits = static_cast<GifByteType*>(malloc(out[i].raster.size()));
    if (!s->RasterBits) {
      ok = false;
      break;
    }
    std::memcpy(s->RasterBits, out[i].raster.data(), out[i].raster.size());
    // The frame's own extensions (the loop count, comments), then its new control block.
    const SavedImage& src = gif->SavedImages[i];
    for (int k = 0; k < src.ExtensionBlockCount; ++k) {
      const ExtensionBlock& x = src.ExtensionBlocks[k];
      if (x.Function == GRAPHICS_EXT_FUNC_CODE) continue;
      GifAddExtensionBlock(&s->ExtensionBlockCount, &s->ExtensionBlocks, x.Function, unsigned(x.ByteCount), x.Bytes);
    }
    GraphicsControlBlock gcb = ControlOf(gif.get(), int(i));
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.TransparentColor = transparent;
    GifByteType buf[4];
    EGifGCBToExtension(&gcb, buf);
    GifAddExtensionBlock(&s->ExtensionBlockCount, &s->ExtensionBlocks, GRAPHICS_EXT_FUNC_CODE, 4, buf);
  }
  // EGifSpew frees the writer but not the frames, and writes a copy of the screen palette in place of
  // the one given, which is left to us.
  ColorMapObject* screenMap = o->SColorMap;
  GifFileType images{};
  images.SavedImages = o->SavedImages, images.ImageCount = o->ImageCount;
  o->SavedImages = nullptr, o->ImageCount = 0;
  const bool written = ok && [&] {
    o->SavedImages = images.SavedImages, o->ImageCount = images.ImageCount;
    const bool spewed = EGifSpew(o) == GIF_OK;
    GifFreeMapObject(screenMap);
    return spewed;
  }();
  if (!ok) EGifCloseFile(o, &e);
  GifFreeSavedImages(&images);
  if (!written) return data;
  return bytes.size() < data.size() ? bytes : data;
}

bool OptimizeGifFile(const QString& source, const QString& target, QString* error) {
  QFile f(source);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  const auto bytes = OptimizeGif(f.readAll(), error);
  return bytes && WriteFileAtomic(target, *bytes, error);
}

}  // namespace korvana::editor::processing
