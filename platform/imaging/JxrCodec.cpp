// JPEG XR (WDP, HDP, JXR) through jxrlib's glue layer, on a memory stream of our own.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/imaging/Codecs.h"

// jxrlib's headers define annotation macros that break standard headers, and min and max: they
// come after every other header, and the two macros are dropped.
#include <JXRGlue.h>
#undef min
#undef max

namespace korvana::imaging::detail {

namespace {

// Stream over a read-only buffer or a growing QByteArray.
struct Backing {
  const uchar* data = nullptr;
  QByteArray* buffer = nullptr;
  size_t size = 0;
  size_t pos = 0;
};

Backing* B(WMPStream* s) { return static_cast<Backing*>(s->state.pvObj); }

ERR SClose(WMPStream** s) {
  if (s && *s) {
    std::free(*s);
    *s = nullptr;
  }
  return WMP_errSuccess;
}
Bool SEos(WMPStream* s) { return B(s)->pos >= B(s)->size; }
ERR SRead(WMPStream* s, void* pv, size_t cb) {
  Backing* b = B(s);
  if (b->pos > b->size || cb > b->size - b->pos) return WMP_errFileIO;
  const uchar* src = b->buffer ? reinterpret_cast<const uchar*>(b->buffer->constData()) : b->data;
  std::memcpy(pv, src + b->pos, cb);
  b->pos += cb;
  return WMP_errSuccess;
}
ERR SWrite(WMPStream* s, const void* pv, size_t cb) {
  Backing* b = B(s);
  if (!b->buffer) return WMP_errFileIO;
  if (b->pos + cb > size_t(b->buffer->size())) b->buffer->resize(qsizetype(b->pos + cb));
  std::memcpy(b->buffer->data() + b->pos, pv, cb);
  b->pos += cb;
  b->size = qMax(b->size, b->pos);
  return WMP_errSuccess;
}
ERR SSetPos(WMPStream* s, size_t off) {
  Backing* b = B(s);
  if (!b->buffer && off > b->size) return WMP_errFileIO;
  b->pos = off;
  return WMP_errSuccess;
}
ERR SGetPos(WMPStream* s, size_t* off) {
  *off = B(s)->pos;
  return WMP_errSuccess;
}

WMPStream* NewStream(Backing* b) {
  auto* s = static_cast<WMPStream*>(std::calloc(1, sizeof(WMPStream)));
  if (!s) return nullptr;
  s->state.pvObj = b;
  s->fMem = TRUE;
  s->Close = SClose;
  s->EOS = SEos;
  s->Read = SRead;
  s->Write = SWrite;
  s->SetPos = SSetPos;
  s->GetPos = SGetPos;
  return s;
}

}  // namespace

bool JxrContainerLooksSane(const uchar* d, size_t n) {
  if (!d || n < 8 || std::memcmp(d, "II\xBC", 3) != 0) return false;
  auto u16 = [&](size_t o) { return quint16(d[o] | d[o + 1] << 8); };
  auto u32 = [&](size_t o) { return quint32(d[o]) | quint32(d[o + 1]) << 8 | quint32(d[o + 2]) << 16 | quint32(d[o + 3]) << 24; };
  const quint32 ifd = u32(4);
  if (ifd < 8 || size_t(ifd) + 2 > n) return false;
  const quint16 count = u16(ifd);
  if (count == 0 || count > 256 || size_t(ifd) + 2 + size_t(count) * 12 > n) return false;
  static const int kSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
  for (quint16 i = 0; i < count; ++i) {
    const size_t e = ifd + 2 + size_t(i) * 12;
    const quint16 tag = u16(e), type = u16(e + 2);
    const quint32 items = u32(e + 4), value = u32(e + 8);
    if (type == 0 || type > 12 || items == 0) return false;
    const quint64 bytes = quint64(kSizes[type]) * items;
    if (bytes > 4 && (quint64(value) + bytes > n)) return false;
    if (tag == 0xBC02 && (type == 3 ? u16(e + 8) : value) >= 8) return false;
  }
  return true;
}

bool ReadJxr(const Input& in, const ReadRequest& req, ReadOutput& out) {
  if (in.size < 4 || std::memcmp(in.data, "II\xBC", 3) != 0) { out.error = QStringLiteral("not a JPEG XR file"); return false; }
  if (!JxrContainerLooksSane(in.data, in.size)) { out.error = QStringLiteral("damaged JPEG XR container"); return false; }
  // jxrlib's own memory stream for reading: its decoder reads past the end and expects short reads.
  WMPStream* stream = nullptr;
  if (CreateWS_Memory(&stream, const_cast<uchar*>(in.data), in.size) != WMP_errSuccess) stream = nullptr;
  PKImageDecode* decoder = nullptr;
  PKCodecFactory* factory = nullptr;
  PKFormatConverter* converter = nullptr;
  auto cleanup = [&] {
    if (converter) converter->Release(&converter);
    // The decoder does not own a stream it was initialised with: close it after the decoder.
    if (decoder) decoder->Release(&decoder);
    if (stream) stream->Close(&stream);
    if (factory) factory->Release(&factory);
  };
  if (!stream || PKCodecFactory_CreateCodec(&IID_PKImageWmpDecode, reinterpret_cast<void**>(&decoder)) != WMP_errSuccess ||
      decoder->Initialize(decoder, stream) != WMP_errSuccess) {
    cleanup();
    out.error = QStringLiteral("JPEG XR header cannot be read");
    return false;
  }
  I32 w = 0, h = 0;
  Float rx = 0, ry = 0;
  decoder->GetSize(decoder, &w, &h);
  decoder->GetResolution(decoder, &rx, &ry);
  U32 frames = 1;
  decoder->GetFrameCount(decoder, &frames);
  ImageParams& p = out.params;
  p.width = w;
  p.height = h;
  // A damaged header may hold any float; what is not a plain resolution counts as none.
  p.dpiX = std::isfinite(rx) && rx > 0 && rx <= 1e7 ? rx : 0;
  p.dpiY = std::isfinite(ry) && ry > 0 && ry <= 1e7 ? ry : 0;
  p.frameCount = int(qMax<U32>(1, frames));
  p.hasAlpha = decoder->WMP.bHasAlpha;
  p.bitsPerSample = 8;
  p.samplesPerPixel = p.hasAlpha ? 4 : 3;
  if (req.options.frameIndex != 0) { cleanup(); out.error = QStringLiteral("frame index out of range"); return false; }
  if (req.paramsOnly) { cleanup(); return true; }
  if (QString e = CheckSize(w, h, req.maxPixels); !e.isEmpty()) { cleanup(); out.error = e; return false; }
  // The colour context is the embedded ICC profile.
  U32 iccSize = 0;
  if (decoder->GetColorContext(decoder, nullptr, &iccSize) == WMP_errSuccess && iccSize > 0 && iccSize <= (32u << 20)) {
    QByteArray icc(qsizetype(iccSize), Qt::Uninitialized);
    if (decoder->GetColorContext(decoder, reinterpret_cast<U8*>(icc.data()), &iccSize) == WMP_errSuccess &&
        iccSize == U32(icc.size()))
      out.iccProfile = icc;
  }
  // The alpha plane is decoded only when asked for; otherwise the converter leaves the alpha bytes
  // of the target as they were.
  if (p.hasAlpha) decoder->WMP.wmiSCP.uAlphaMode = 2;
  const PKPixelFormatGUID target = p.hasAlpha ? GUID_PKPixelFormat32bppBGRA : GUID_PKPixelFormat24bppBGR;
  if (PKCreateCodecFactory(&factory, WMP_SDK_VERSION) != WMP_errSuccess ||
      factory->CreateFormatConverter(&converter) != WMP_errSuccess ||
      converter->Initialize(converter, decoder, nullptr, target) != WMP_errSuccess) {
    cleanup();
    out.error = QStringLiteral("JPEG XR pixel format not supported");
    return false;
  }
  QImage image(w, h, p.hasAlpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
  if (image.isNull()) { cleanup(); out.error = QStringLiteral("out of memory"); return false; }
  // jxrlib writes whole rows of the target format; it wants rows of at least width * pixel bytes.
  PKRect rect = {0, 0, w, h};
  const ERR err = converter->Copy(converter, &rect, image.bits(), U32(image.bytesPerLine()));
  cleanup();
  if (err != WMP_errSuccess) { out.error = QStringLiteral("JPEG XR data cannot be decoded"); return false; }
  out.image = image.convertToFormat(p.hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  return true;
}

bool WriteJxr(const QImage& source, const SaveOptions& options, QByteArray* out, QString* error) {
  if (source.isNull()) { if (error) *error = QStringLiteral("no picture"); return false; }
  const bool alpha = source.hasAlphaChannel();
  QImage img = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
  out->clear();
  Backing backing{nullptr, out, 0, 0};
  WMPStream* stream = NewStream(&backing);
  PKImageEncode* encoder = nullptr;
  if (!stream || PKCodecFactory_CreateCodec(&IID_PKImageWmpEncode, reinterpret_cast<void**>(&encoder)) != WMP_errSuccess) {
    if (stream) stream->Close(&stream);
    if (error) *error = QStringLiteral("JPEG XR encoder cannot be started");
    return false;
  }
  CWMIStrCodecParam scp;
  std::memset(&scp, 0, sizeof scp);
  scp.bVerbose = FALSE;
  scp.cfColorFormat = YUV_444;
  scp.bdBitDepth = BD_LONG;
  scp.bfBitstreamFormat = FREQUENCY;
  scp.bProgressiveMode = TRUE;
  scp.olOverlap = OL_ONE;
  scp.cNumOfSliceMinus1H = scp.cNumOfSliceMinus1V = 0;
  scp.sbSubband = SB_ALL;
  scp.uAlphaMode = alpha ? 2 : 0;
  // Quantisation index 1 is lossless; higher qualities map onto small indices.
  const int q = qBound(1, options.jpegQuality, 100);
  scp.uiDefaultQPIndex = U8(q >= 100 ? 1 : 1 + (100 - q) * 2);
  scp.uiDefaultQPIndexAlpha = 1;
  bool ok = encoder->Initialize(encoder, stream, &scp, sizeof scp) == WMP_errSuccess;
  if (!ok) {
    // Initialize failed before taking the stream.
    encoder->Release(&encoder);
    if (error) *error = QStringLiteral("JPEG XR encoder cannot be started");
    return false;
  }
  if (alpha) encoder->WMP.wmiSCP_Alpha.uiDefaultQPIndex = 1;
  ok = encoder->SetPixelFormat(encoder, alpha ? GUID_PKPixelFormat32bppBGRA : GUID_PKPixelFormat24bppBGR) == WMP_errSuccess &&
       encoder->SetSize(encoder, img.width(), img.height()) == WMP_errSuccess &&
       encoder->SetResolution(encoder, Float(options.dpi > 0 ? options.dpi : 96), Float(options.dpi > 0 ? options.dpi : 96)) == WMP_errSuccess;
  // The colour context goes into the container's directory, which WritePixels writes first.
  if (const QByteArray icc = EmbeddableRgbProfile(options.iccProfile); ok && !icc.isEmpty())
    ok = encoder->SetColorContext(encoder, reinterpret_cast<const U8*>(icc.constData()), U32(icc.size())) == WMP_errSuccess;
  ok = ok && encoder->WritePixels(encoder, U32(img.height()), img.bits(), U32(img.bytesPerLine())) == WMP_errSuccess;
  encoder->Release(&encoder);  // finishes the container and closes the stream
  if (ok) out->resize(qsizetype(backing.size));
  else if (error) *error = QStringLiteral("JPEG XR encoding failed");
  return ok;
}

}  // namespace korvana::imaging::detail
