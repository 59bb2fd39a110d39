// Any bytes as an INI file: parsing never fails, a write round-trips, and text that went through
// the document once is stable (untouched lines keep their text).
#include <QByteArray>
#include <QString>
#include <cstdlib>

#include "platform/ini/IniDocument.h"
#include "platform/text/TextCodec.h"

using namespace korvana;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  IniDocument doc(DecodeText(bytes).text);
  const QString once = doc.ToText();
  if (IniDocument(once).ToText() != once) std::abort();

  const QStringList sections = doc.Sections();
  const QString section = sections.isEmpty() ? QStringLiteral("S") : sections.front();
  const QStringList keys = doc.Keys(section);
  for (const QString& k : keys)
    if (!doc.Value(section, k)) std::abort();
  if (doc.SetValue(section, QStringLiteral("FuzzKey"), QStringLiteral("v\r\n[x]"))) {
    const IniDocument again(doc.ToText());
    if (again.Value(section, QStringLiteral("fuzzkey")).value_or(QString()) != QStringLiteral("v  [x]")) std::abort();
    // Every key that was there is still there.
    for (const QString& k : keys)
      if (!again.ValueExists(section, k)) std::abort();
  }
  if (!keys.isEmpty()) {
    doc.DeleteKey(section, keys.front());
    if (doc.ValueExists(section, keys.front())) std::abort();
  }
  doc.EraseSection(section);
  if (doc.SectionExists(section)) std::abort();
  return 0;
}
