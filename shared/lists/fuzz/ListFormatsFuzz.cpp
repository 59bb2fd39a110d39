// Feeds arbitrary bytes to every list reader: none may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "shared/lists/CustomShowEntry.h"
#include "shared/lists/GridTextFile.h"
#include "shared/lists/HandOffList.h"
#include "shared/lists/VflFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  korvana::ParseHandOffList(bytes);
  for (const QString& line : korvana::ParseVflBytes(bytes)) {
    korvana::CustomShowEntry entry;
    if (korvana::ParseCustomShowEntry(line, &entry)) korvana::FormatCustomShowEntry(entry);
  }
  korvana::GridCells grid(3, 10);
  korvana::LoadGridFromBytes(&grid, bytes);
  korvana::GridTextBytes(grid);
  return 0;
}
