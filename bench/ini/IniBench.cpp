// INI storage speed on a settings file of the size the options stores keep: 200 keys, UTF-16LE.
#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>

#include "platform/ini/IniFileStorage.h"
#include "platform/text/TextCodec.h"

using namespace korvana;

namespace {

constexpr int kKeys = 200;
const QString kSection = QStringLiteral("Viewer Options");

QString Key(int i) { return QStringLiteral("OptionControl%1_Checked").arg(i); }

// A file with kKeys entries in one section plus a second section that saves must keep.
QString MakeFile(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("Bench.ini"));
  QStringList lines{QStringLiteral("[") + kSection + QStringLiteral("]")};
  for (int i = 0; i < kKeys; ++i) lines << Key(i) + (i % 2 ? QStringLiteral("=TRUE") : QStringLiteral("=FALSE"));
  lines << QString() << QStringLiteral("[Window State]") << QStringLiteral("NormPos=10,10,810,610");
  WriteFileAtomic(path, EncodeText(JoinLinesCrLf(lines), TextEncoding::Utf16LE));
  return path;
}

void BM_IniRead200KeysUtf16(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = MakeFile(dir);
  for (auto _ : state) {
    TIniFileStorage ini(path);
    ini.SetFlushOnDestroy(false);
    int trues = 0;
    for (int i = 0; i < kKeys; ++i) trues += ini.ReadBool(kSection, Key(i), false);
    benchmark::DoNotOptimize(trues);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_IniRead200KeysUtf16);

// All keys written, then one save (re-read, merge, atomic replace).
void BM_IniWrite200KeysUtf16(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = MakeFile(dir);
  TIniFileStorage ini(path);
  ini.SetEncoding(TextEncoding::Utf16LE);
  bool value = false;
  for (auto _ : state) {
    value = !value;
    for (int i = 0; i < kKeys; ++i) ini.WriteBool(kSection, Key(i), value);
    if (!ini.Flush()) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_IniWrite200KeysUtf16);

// The options stores save after every single write: 200 saves of the whole file.
void BM_IniAutoFlushWrite200KeysUtf16(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = MakeFile(dir);
  TIniFileStorage ini(path);
  ini.SetEncoding(TextEncoding::Utf16LE);
  ini.SetAutoFlush(true);
  ini.SetAutoReload(true);
  bool value = false;
  for (auto _ : state) {
    value = !value;
    for (int i = 0; i < kKeys; ++i)
      if (!ini.WriteBool(kSection, Key(i), value)) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_IniAutoFlushWrite200KeysUtf16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
