// transition-render: draws frames of one transition effect between two pictures.
//
//   transition-render --effect N|NAME --old A --new B [--size WxH] [--progress 0,25,50,75,100]
//                     [--key K] [--out FOLDER]
//
// Both pictures are scaled to the size (default: the old picture's size) without keeping their
// aspect, as the control draws frames at the picture's size. One PNG is written per progress value,
// named "effect-NNN-pPPP.png". Exit code 0 on success, 1 on bad arguments or unreadable pictures,
// 2 when a file cannot be written.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QTextStream>

#include "slide_show/transitions/PSEffect.h"

using namespace korvana::transitions;

namespace {

QImage LoadScaled(const QString& path, QSize size, QString& error) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  QImage img = reader.read();
  if (img.isNull()) {
    error = QStringLiteral("cannot read %1: %2").arg(path, reader.errorString());
    return {};
  }
  if (size.isValid() && img.size() != size)
    img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return img.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream err(stderr);
  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral("Renders frames of one transition effect into PNG files."));
  p.addHelpOption();
  p.addOption({QStringLiteral("effect"), QStringLiteral("Effect number 1..176 or its name."), QStringLiteral("N")});
  p.addOption({QStringLiteral("old"), QStringLiteral("Starting picture."), QStringLiteral("FILE")});
  p.addOption({QStringLiteral("new"), QStringLiteral("New picture."), QStringLiteral("FILE")});
  p.addOption({QStringLiteral("size"), QStringLiteral("Frame size WxH."), QStringLiteral("WxH")});
  p.addOption({QStringLiteral("progress"), QStringLiteral("Comma-separated progress values 0..100."),
               QStringLiteral("LIST"), QStringLiteral("0,25,50,75,100")});
  p.addOption({QStringLiteral("key"), QStringLiteral("Transition key (fixes the random choices)."), QStringLiteral("K"),
               QStringLiteral("12345")});
  p.addOption({QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("FOLDER"), QStringLiteral(".")});
  p.addOption({QStringLiteral("list"), QStringLiteral("Print the effect numbers and names.")});
  p.process(app);

  if (p.isSet(QStringLiteral("list"))) {
    QTextStream out(stdout);
    const QStringList names = EffectNames();
    for (int i = 0; i < names.size(); ++i) out << (i + 1) << '\t' << names[i] << '\n';
    return 0;
  }

  bool ok = false;
  const QString effectArg = p.value(QStringLiteral("effect"));
  int style = effectArg.toInt(&ok);
  if (!ok) style = StyleByName(effectArg);
  if (style < 0 || style > kEffectCount || effectArg.isEmpty()) {
    err << "unknown effect: " << effectArg << '\n';
    return 1;
  }
  if (!p.isSet(QStringLiteral("old")) || !p.isSet(QStringLiteral("new"))) {
    err << "--old and --new are required\n";
    return 1;
  }
  QSize size;
  if (p.isSet(QStringLiteral("size"))) {
    const QStringList wh = p.value(QStringLiteral("size")).split(QLatin1Char('x'));
    bool okW = false, okH = false;
    if (wh.size() == 2) size = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
    if (!okW || !okH || size.width() < 1 || size.height() < 1 || size.width() > 16384 || size.height() > 16384) {
      err << "bad --size (WxH, 1..16384)\n";
      return 1;
    }
  }
  QString error;
  QImage oldPic = LoadScaled(p.value(QStringLiteral("old")), size, error);
  if (oldPic.isNull()) {
    err << error << '\n';
    return 1;
  }
  if (!size.isValid()) size = oldPic.size();
  QImage newPic = LoadScaled(p.value(QStringLiteral("new")), size, error);
  if (newPic.isNull()) {
    err << error << '\n';
    return 1;
  }
  const uint32_t key = p.value(QStringLiteral("key")).toUInt(&ok);
  if (!ok) {
    err << "bad --key\n";
    return 1;
  }
  QList<int> progress;
  for (const QString& v : p.value(QStringLiteral("progress")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const int n = v.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 100) {
      err << "bad progress value: " << v << '\n';
      return 1;
    }
    progress << n;
  }
  const QDir out(p.value(QStringLiteral("out")));
  if (!out.exists() && !QDir().mkpath(out.path())) {
    err << "cannot create " << out.path() << '\n';
    return 2;
  }
  QImage frame;
  uint32_t frameKey = key;
  for (int n : progress) {
    frameKey = frameKey * 1664525u + 1013904223u;
    RenderFrame(frame, oldPic, newPic, style, n, key, frameKey);
    const QString file = out.filePath(QStringLiteral("effect-%1-p%2.png")
                                          .arg(style, 3, 10, QLatin1Char('0'))
                                          .arg(n, 3, 10, QLatin1Char('0')));
    QSaveFile f(file);  // written beside the target and renamed over it
    if (!f.open(QIODevice::WriteOnly) || !frame.save(&f, "PNG") || !f.commit()) {
      err << "cannot write " << file << '\n';
      return 2;
    }
  }
  return 0;
}
