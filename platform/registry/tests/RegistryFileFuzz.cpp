// Feeds arbitrary bytes to the store's file reader and checks that what it keeps survives a
// write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "platform/registry/RegistryFile.h"
#include "platform/text/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  auto tree = korvana::ParseRegistryText(korvana::DecodeText(bytes).text);
  const QString once = korvana::SerializeRegistry(*tree, "HKEY_CURRENT_USER");
  int skipped = 0;
  auto again = korvana::ParseRegistryText(once, &skipped);
  if (skipped != 0 || korvana::SerializeRegistry(*again, "HKEY_CURRENT_USER") != once) std::abort();
  return 0;
}
