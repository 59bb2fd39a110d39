// libFuzzer targets for what this process parses of the formats that are decoded in the helper
// process (KORVANA_FUZZ_NAME): "jxr" and "heic" run the container checks made before a helper is
// started, "tga", "pcx", "dcx", "psd", "dds" and "wbmp" the ImageMagick coders' header checks; "reply"
// feeds the input, in pieces whose sizes it picks itself, to the reader of the
// helper's reply, which must refuse anything malformed and never give a picture beyond the limit.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/imaging/DecodeHelper.h"

using namespace korvana::imaging::detail;

namespace {

constexpr qint64 kMaxPixels = 1 << 16;

void FeedReply(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const bool expectImage = data[0] & 1;
  const size_t piece = 1 + (data[0] >> 1);  // 1..128 bytes at a time
  ++data;
  --size;
  ReplyReader reader(kMaxPixels, expectImage);
  for (size_t at = 0; at < size; at += piece)
    if (!reader.feed(reinterpret_cast<const char*>(data) + at, size - at < piece ? size - at : piece)) break;
  const bool complete = reader.complete(), succeeded = reader.succeeded();
  const ReadOutput out = reader.take();
  if (complete && succeeded) {
    if (!out.error.isEmpty()) std::abort();
    if (expectImage != !out.image.isNull()) std::abort();
    if (!out.image.isNull() && qint64(out.image.width()) * out.image.height() > kMaxPixels) std::abort();
  } else if (out.error.isEmpty() || !out.image.isNull()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* name = KORVANA_FUZZ_NAME;
  if (std::strcmp(name, "jxr") == 0) {
    JxrContainerLooksSane(data, size);
  } else if (std::strcmp(name, "heic") == 0) {
    HeifContainerLooksSane(data, size);
  } else if (std::strcmp(name, "reply") == 0) {
    FeedReply(data, size);
  } else {
    MagickHeaderLooksSane(name, data, size);
  }
  return 0;
}
