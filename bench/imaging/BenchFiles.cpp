#include "bench/imaging/BenchFiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <turbojpeg.h>

#include <vector>

namespace korvana::bench {

QString MakePhotoJpeg(int width, int height, int quality, const QString& name) {
  static QTemporaryDir dir;
  std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
  unsigned int state = 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const int grain = int(state >> 28) - 8;  // light sensor grain, as in a real photo
      unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
      p[0] = static_cast<unsigned char>(std::clamp(x * 255 / width + grain, 0, 255));
      p[1] = static_cast<unsigned char>(std::clamp(y * 255 / height + grain, 0, 255));
      p[2] = static_cast<unsigned char>(std::clamp(((x / 64 + y / 64) % 2) * 160 + 40 + grain, 0, 255));
    }
  tjhandle tj = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  tjCompress2(tj, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_420, quality, 0);
  const QString path = dir.path() + "/" + name;
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(reinterpret_cast<const char*>(jpeg), qint64(size));
  f.close();
  tjFree(jpeg);
  tjDestroy(tj);
  return path;
}

double ProcessMillis(const QString& program, const QStringList& arguments, int runs) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    QProcess p;
    QElapsedTimer timer;
    timer.start();
    p.start(program, arguments);
    if (!p.waitForStarted(5000)) return -1;
    p.waitForFinished(60000);
    t.push_back(timer.nsecsElapsed() / 1e6);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace korvana::bench
