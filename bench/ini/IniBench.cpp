// INI storage speed on a settings file of the size the options stores keep: 200 keys, UTF-16LE.
// Each case is measured beside QSettings (INI format, UTF-8, the file written by QSettings itself),
// what a Qt program would use instead, doing the same: a fresh read of every key from the file, all
// keys written and saved once, every key saved on its own. QSettings keeps parsed files in a
// process-wide cache, so its read case changes the file's time before each read to make it read the
// file as ours does.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "bench/common/Goal.h"
#include "bench/common/RunTimer.h"
#include "platform/ini/IniFileStorage.h"
#include "platform/text/TextCodec.h"

using namespace korvana;

namespace {

constexpr int kKeys = 200;
const QString kSection = QStringLiteral("Viewer Options");

QString Key(int i) { return QStringLiteral("OptionControl%1_Checked").arg(i); }
QString SettingsKey(int i) { return kSection + QLatin1Char('/') + Key(i); }


// A file with kKeys entries in one section plus a second section that saves must keep.
QString MakeFile(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("Bench.ini"));
  QStringList lines{QStringLiteral("[") + kSection + QStringLiteral("]")};
  for (int i = 0; i < kKeys; ++i) lines << Key(i) + (i % 2 ? QStringLiteral("=TRUE") : QStringLiteral("=FALSE"));
  lines << QString() << QStringLiteral("[Window State]") << QStringLiteral("NormPos=10,10,810,610");
  WriteFileAtomic(path, EncodeText(JoinLinesCrLf(lines), TextEncoding::Utf16LE));
  return path;
}

// The same content in QSettings' own INI form.
QString MakeSettingsFile(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("Reference.ini"));
  QSettings settings(path, QSettings::IniFormat);
  for (int i = 0; i < kKeys; ++i) settings.setValue(SettingsKey(i), i % 2 == 1);
  settings.setValue(QStringLiteral("Window State/NormPos"), QStringLiteral("10,10,810,610"));
  settings.sync();
  return path;
}

void BM_IniRead200KeysUtf16(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = MakeFile(dir);
  korvana::bench::RunTimer timer(state, "read");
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

void BM_Reference_QSettingsRead200Keys(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = MakeSettingsFile(dir);
  QFile file(path);
  file.open(QIODevice::ReadWrite);
  const QDateTime base = QDateTime::currentDateTime().addDays(-1);
  qint64 bump = 0;
  korvana::bench::RunTimer timer(state, "read reference");
  for (auto _ : state) {
    file.setFileTime(base.addMSecs(++bump * 10), QFileDevice::FileModificationTime);
    QSettings settings(path, QSettings::IniFormat);
    int trues = 0;
    for (int i = 0; i < kKeys; ++i) trues += settings.value(SettingsKey(i), false).toBool();
    benchmark::DoNotOptimize(trues);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_Reference_QSettingsRead200Keys);

// All keys written, then one save (re-read, merge, atomic replace).
void BM_IniWrite200KeysUtf16(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = MakeFile(dir);
  TIniFileStorage ini(path);
  ini.SetEncoding(TextEncoding::Utf16LE);
  bool value = false;
  korvana::bench::RunTimer timer(state, "write");
  for (auto _ : state) {
    value = !value;
    for (int i = 0; i < kKeys; ++i) ini.WriteBool(kSection, Key(i), value);
    if (!ini.Flush()) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_IniWrite200KeysUtf16);

void BM_Reference_QSettingsWrite200Keys(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = MakeSettingsFile(dir);
  QSettings settings(path, QSettings::IniFormat);
  bool value = false;
  korvana::bench::RunTimer timer(state, "write reference");
  for (auto _ : state) {
    value = !value;
    for (int i = 0; i < kKeys; ++i) settings.setValue(SettingsKey(i), value);
    settings.sync();
    if (settings.status() != QSettings::NoError) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_Reference_QSettingsWrite200Keys);

// The options stores save after every single write: 200 saves of the whole file.
void BM_IniAutoFlushWrite200KeysUtf16(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = MakeFile(dir);
  TIniFileStorage ini(path);
  ini.SetEncoding(TextEncoding::Utf16LE);
  ini.SetAutoFlush(true);
  ini.SetAutoReload(true);
  bool value = false;
  korvana::bench::RunTimer timer(state, "save each");
  for (auto _ : state) {
    value = !value;
    for (int i = 0; i < kKeys; ++i)
      if (!ini.WriteBool(kSection, Key(i), value)) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_IniAutoFlushWrite200KeysUtf16)->Unit(benchmark::kMillisecond);

void BM_Reference_QSettingsSyncEach200Keys(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = MakeSettingsFile(dir);
  QSettings settings(path, QSettings::IniFormat);
  bool value = false;
  korvana::bench::RunTimer timer(state, "save each reference");
  for (auto _ : state) {
    value = !value;
    for (int i = 0; i < kKeys; ++i) {
      settings.setValue(SettingsKey(i), value);
      settings.sync();
    }
    if (settings.status() != QSettings::NoError) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_Reference_QSettingsSyncEach200Keys)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n");
  // Ours against QSettings doing the same; no slower is the goal.
  for (const auto& [name, goal] : {std::pair{"read", "ini_read_200_keys"}, {"write", "ini_write_200_keys"},
                                     {"save each", "ini_save_each_200_keys"}}) {
    const std::string reference = std::string(name) + " reference";
    korvana::bench::PrintGoal(goal, korvana::bench::MeanMs(name), korvana::bench::MeanMs(reference), 1.0, "ms");
  }
  return 0;
}
