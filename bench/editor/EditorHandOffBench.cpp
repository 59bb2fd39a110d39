// Twenty photos handed to the Editor through "EditorFiles.txt": from the pick-up of the list to all
// twenty document windows shown and painted, against whole-process `djpeg` of the same files in turn.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/common/Goal.h"
#include "bench/imaging/BenchFiles.h"
#include "editor/document/MDIChild.h"
#include "editor/engine/view/EditorView.h"
#include "editor/frame/MainForm.h"
#include "editor/options/OptionsForm.h"
#include "shared/lists/HandOffList.h"

using namespace korvana;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit());
  QApplication app(argc, argv);

  constexpr int kPhotos = 20;
  QStringList photos;
  for (int i = 0; i < kPhotos; ++i)
    photos << bench::MakePhotoJpeg(3000, 2000, 90, QStringLiteral("photo%1.jpg").arg(i));

  const QString settings = home.path() + "/settings";
  editor::TMainForm main({}, settings, home.path() + "/local", home.path(), home.path());
  editor::TOptionsForm options(settings, {}, &main);
  main.SetOptionsForm(&options);
  main.resize(1600, 1000);
  main.show();

  // One run: the list picked up, every document opened, then every window painted; closed after.
  auto run = [&] {
    WriteHandOffList(settings + "/" + kEditorHandOffFile, photos);
    main.IdlePollFileList();
    for (editor::TMDIChild* c : main.Documents()) c->ImageEnView1->viewport()->repaint();
  };
  auto closeAll = [&] {
    for (editor::TMDIChild* c : main.Documents()) c->Changed = false;
    main.CloseAll1Click();
    QCoreApplication::processEvents();
  };
  run();  // warm-up
  const int shown = main.DocumentCount();
  closeAll();
  std::vector<double> times;
  for (int i = 0; i < 3; ++i) {
    times.push_back(bench::Millis(run, 1));
    closeAll();
  }
  std::sort(times.begin(), times.end());
  const double ours = times[1];

  const QString djpeg = QStandardPaths::findExecutable("djpeg");
  double reference = -1;
  if (!djpeg.isEmpty()) {
    std::vector<double> refs;
    for (int r = 0; r < 3; ++r) {
      double sum = 0;
      for (const QString& p : photos) sum += bench::ProcessMillis(djpeg, {"-outfile", "/dev/null", p}, 1);
      refs.push_back(sum);
    }
    std::sort(refs.begin(), refs.end());
    reference = refs[1];
  }
  std::printf("documents shown: %d; ours %.1f ms, %d x djpeg %.1f ms\n", shown, ours, kPhotos, reference);
  bench::PrintGoal("editor_twenty_photos_vs_djpeg", ours, reference, 1.5, "ms");
  main.close();
  return shown == kPhotos ? 0 : 1;
}
