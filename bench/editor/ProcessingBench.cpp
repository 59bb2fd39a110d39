// Speed of the Editor's processing operations on a 24-megapixel photo, beside the same operation of
// libvips (the operation the `vips` tool runs, on the same four bands, memory to memory, so that process
// start and file input and output do not drown it) and of ImageMagick's `convert` (a whole process on
// ".ppm" files; the time of a plain copy is printed beside it). Ours is the function over the QImage,
// conversions included. Goals: within 1.2x of vips, faster than ImageMagick. Every figure
// is the fastest of its runs, which on a shared machine is the least disturbed one.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vips/vips8>

#include "bench/common/Goal.h"
#include "bench/imaging/BenchFiles.h"
#include "editor/engine/processing/Colour.h"
#include "editor/engine/processing/Geometry.h"
#include "editor/engine/processing/VipsBridge.h"

using namespace korvana::editor::processing;
using korvana::bench::Millis;
using korvana::bench::PrintGoal;
using korvana::bench::ProcessMillis;

namespace {

struct Row {
  QString name;
  std::function<QImage()> ours;
  std::function<void()> vips;  // the libvips operation, memory to memory
  QStringList magick;          // options between the input and the output
};

double Fastest(const std::function<void()>& f, int runs) {
  double best = -1;
  for (int i = 0; i < runs; ++i) {
    const double t = Millis(f, 1);
    if (best < 0 || t < best) best = t;
  }
  return best;
}

double FastestProcess(const QString& program, const QStringList& args, int runs) {
  double best = -1;
  for (int i = 0; i < runs; ++i) {
    const double t = ProcessMillis(program, args, 1);
    if (t < 0) return -1;
    if (best < 0 || t < best) best = t;
  }
  return best;
}

void Evaluate(const vips::VImage& v) {
  size_t size = 0;
  g_free(v.write_to_memory(&size));
}

QImage Photo() {
  const QStringList candidates = {"/usr/share/wallpapers/Flow/contents/images/5120x2880.jpg",
                                  "/usr/share/wallpapers/Volna/contents/images/5120x2880.jpg",
                                  "/usr/share/wallpapers/SafeLanding/contents/images/5120x2880.jpg"};
  for (const QString& c : candidates) {
    QImage img(c);
    if (!img.isNull()) return img.convertToFormat(QImage::Format_RGB32).scaled(6000, 4000, Qt::IgnoreAspectRatio,
                                                                               Qt::SmoothTransformation);
  }
  std::printf("no wallpaper photo found; using a made photo\n");
  return QImage(korvana::bench::MakePhotoJpeg(6000, 4000, 90, "photo.jpg")).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QImage photo = Photo();
  const QString inPpm = dir.filePath("in.ppm");
  // The libvips reference works on the same four bands, tagged sRGB so that sharpen knows them.
  const vips::VImage bgra = Wrap(photo);
  const vips::VImage rgba = vips::VImage::bandjoin({bgra[2], bgra[1], bgra[0], bgra[3]})
                                .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
                                .copy_memory();
  const QString inV = dir.filePath("in.v");
  rgba.write_to_file(inV.toUtf8().constData());
  photo.save(inPpm);
  const int w = photo.width() / 2, h = photo.height() / 2;
  const double vipsPng = FastestProcess("vips", {"copy", inV, dir.filePath("out.png[compression=1]")}, 2);
  const double vipsPalette =
      FastestProcess("vips", {"copy", inV, dir.filePath("out.png[compression=1,palette,Q=100,dither=0.5]")}, 2);
  const double magickCopy = FastestProcess("convert", {inPpm, dir.filePath("out.ppm")}, 3);

  struct Filter {
    TResampleFilter f;
    VipsKernel vipsKernel;
    const char* magickFilter;
  };
  const Filter filters[] = {
      {TResampleFilter::None, VIPS_KERNEL_NEAREST, "Point"},       {TResampleFilter::Triangle, VIPS_KERNEL_LINEAR, "Triangle"},
      {TResampleFilter::Hermite, VIPS_KERNEL_CUBIC, "Hermite"},    {TResampleFilter::Bell, VIPS_KERNEL_MITCHELL, "Quadratic"},
      {TResampleFilter::Spline, VIPS_KERNEL_MITCHELL, "Spline"},   {TResampleFilter::Lanczos3, VIPS_KERNEL_LANCZOS3, "Lanczos"},
      {TResampleFilter::Mitchell, VIPS_KERNEL_MITCHELL, "Mitchell"}, {TResampleFilter::Nearest, VIPS_KERNEL_NEAREST, "Point"},
      {TResampleFilter::Linear, VIPS_KERNEL_LINEAR, "Triangle"},   {TResampleFilter::FastLinear, VIPS_KERNEL_LINEAR, "Triangle"},
      {TResampleFilter::Bilinear, VIPS_KERNEL_LINEAR, "Triangle"}, {TResampleFilter::Bicubic, VIPS_KERNEL_CUBIC, "Catrom"},
      {TResampleFilter::ProjectBW, VIPS_KERNEL_NEAREST, "Box"},    {TResampleFilter::ProjectWB, VIPS_KERNEL_NEAREST, "Box"},
  };
  std::vector<Row> rows;
  for (const Filter& f : filters)
    rows.push_back({"resample_" + ResampleFilterNames()[int(f.f)], [&photo, f, w, h] { return Resample(photo, w, h, f.f); },
                    [&rgba, f] {
                      Evaluate(rgba.resize(0.5, vips::VImage::option()->set("kernel", f.vipsKernel)));
                    },
                    {"-filter", f.magickFilter, "-resize", QString("%1x%2!").arg(w).arg(h)}});
  rows.push_back({"rotate45", [&] { return Rotate(photo, 45, TAntialias::Bicubic); },
                  [&] {
                    Evaluate(rgba.rotate(-45, vips::VImage::option()->set(
                                                  "interpolate", vips::VInterpolate::new_from_name("bicubic"))));
                  }, {"-background", "white", "-rotate", "45"}});
  rows.push_back({"blur", [&] { return Blur(photo, 3); }, [&] { Evaluate(rgba.gaussblur(3)); }, {"-blur", "0x3"}});
  rows.push_back({"sharpen", [&] { return Sharpen(photo, 3, 2); }, [&] { Evaluate(rgba.sharpen()); }, {"-sharpen", "0x0.5"}});
  rows.push_back({"equalize", [&] { return HistAutoEqualize(photo); }, [&] { Evaluate(rgba.hist_equal()); }, {"-equalize"}});
  rows.push_back({"gamma", [&] { return GammaCorrect(photo, 2.2); }, [&] { Evaluate(rgba.gamma(vips::VImage::option()->set("exponent", 1 / 2.2))); }, {"-gamma", "2.2"}});
  rows.push_back({"reduce256", [&] { return ConvertTo(photo, 256); }, {}, {"-colors", "256"}});

  // One untimed run of each side first, so that neither the first row pays for libvips' thread pool.
  rows.front().ours();
  rows.front().vips();
  std::printf("convert copying the .ppm alone: %.1f ms\n", magickCopy);
  std::printf("%-22s %10s %10s %10s\n", "operation", "ours ms", "vips ms", "magick ms");
  struct Result {
    QString name;
    double ours, vips, magick;
  };
  std::vector<Result> results;
  for (const Row& r : rows) {
    const double ours = Fastest(r.ours, 5);
    // libvips has no palette reduction of its own outside its PNG and GIF writers: time the PNG writer
    // with a 256-colour palette less the same writer without one.
    const double v = r.vips ? Fastest(r.vips, 5) : (vipsPalette > 0 && vipsPng > 0 ? vipsPalette - vipsPng : -1);
    const double m = FastestProcess("convert", QStringList{inPpm} + r.magick + QStringList{dir.filePath("out.ppm")}, 1);
    const Result res{r.name, ours, v, m};
    std::printf("%-22s %10.1f %10.1f %10.1f\n", qPrintable(res.name), res.ours, res.vips, res.magick);
    std::fflush(stdout);
    results.push_back(res);
  }
  for (const Result& r : results) {
    PrintGoal((r.name + "_vs_vips").toStdString(), r.ours, r.vips, 1.2, "ms");
    PrintGoal((r.name + "_vs_magick").toStdString(), r.ours, r.magick, 1.0, "ms");
  }
  return 0;
}
