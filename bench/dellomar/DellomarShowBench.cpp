// Showing a 24-megapixel JPEG (6000 x 4000) on a desktop of five monitors: from the list click to the
// picture painted in all four image windows, against one whole-process `djpeg -scale 1/N` of the same
// file at the reduction the windows' largest view needs. The picture is decoded once for all windows.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "bench/common/Goal.h"
#include "bench/imaging/BenchFiles.h"
#include "multi_monitor/DellomarMain.h"
#include "multi_monitor/ImageWindows.h"
#include "platform/imageview/ImageView.h"
#include "platform/imaging/Imaging.h"

using namespace korvana;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + KORVANA_FIVE_SCREENS);
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
  QApplication app(argc, argv);

  const QString photo = bench::MakePhotoJpeg(6000, 4000, 90, "photo24.jpg");
  const QString second = bench::MakePhotoJpeg(6000, 4000, 88, "photo24b.jpg");
  dellomar::TQuorvelMain main({}, home.path() + "/settings", home.path() + "/local", home.path(), home.path());
  main.show();
  main.FormActivate();
  main.AppendEntries({photo, second});

  // One load: click, wait for the shared picture, paint every showing window.
  auto load = [&](int row) {
    QEventLoop loop;
    QObject::connect(&main, &dellomar::TQuorvelMain::PictureShown, &loop, &QEventLoop::quit);
    main.JvListBox1->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    main.JvListBox1Click();
    loop.exec();
    for (dellomar::TScreenForm* f : main.ShowingWindows()) f->Image1->viewport()->repaint();
  };
  load(1);  // warm-up: windows made, shown and laid out
  int row = 0;
  const double ours = bench::Millis([&] { load(row); row = 1 - row; }, 7);

  QSize need;
  for (dellomar::TScreenForm* f : main.ShowingWindows()) need = need.expandedTo(f->ViewSize());
  const int denominator = imaging::AutoJpegDenominator(QSize(6000, 4000), need);
  std::printf("windows showing: %d, largest view %dx%d, JPEG scale 1/%d\n", int(main.ShowingWindows().size()),
              need.width(), need.height(), denominator);
  const QString djpeg = QStandardPaths::findExecutable("djpeg");
  double reference = -1;
  if (!djpeg.isEmpty())
    reference = bench::ProcessMillis(djpeg, {"-scale", QString("1/%1").arg(denominator), "-outfile", "/dev/null", photo}, 7);
  std::printf("ours %.1f ms, djpeg -scale 1/%d %.1f ms\n", ours, denominator, reference);
  bench::PrintGoal("dellomar_five_monitors_vs_one_djpeg", ours, reference, 1.3, "ms");
  main.close();
  return 0;
}
