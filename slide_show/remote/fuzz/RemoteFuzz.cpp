// Feeds arbitrary bytes to the remote-control frame reader and message parser, in chunks of the
// sizes the first byte picks: none may crash, hang, read out of bounds or keep more than a frame.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "slide_show/remote/RemoteProtocol.h"

using namespace korvana::carovex::remote;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = 1 + data[0] % 64;
  FrameReader reader;
  for (std::size_t at = 1; at < size; at += chunk) {
    reader.Append(QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(std::min(chunk, size - at))));
    QByteArray payload;
    while (reader.Next(&payload) == FrameReader::Result::Frame) {
      if (payload.size() > kMaxMessageBytes) __builtin_trap();
      if (const auto words = ParseMessage(payload)) {
        if (words->size() > 8) __builtin_trap();
        for (const QByteArray& w : *words) FromHex(w, kNonceBytes);
      }
    }
  }
  ParseMessage(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  return 0;
}
