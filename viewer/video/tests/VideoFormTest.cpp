// The video window on the offscreen platform: a generated MPEG-1 clip plays and stops at its end;
// Stop and a second Play start it again; a file the plugins cannot play stops without ending the
// window; the size rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include "platform/imageview/ImageView.h"
#include "tests/support/TestEnv.h"
#include "viewer/video/VideoForm.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// A one-second MPEG-1 clip made with GStreamer's tools; empty when they are missing.
QString MakeClip(const QString& path) {
  const QString launch = QStandardPaths::findExecutable("gst-launch-1.0");
  if (launch.isEmpty()) return {};
  QProcess p;
  p.start(launch, {"-q", "videotestsrc", "num-buffers=25", "!", "video/x-raw,format=I420,width=160,height=120,framerate=25/1",
                   "!", "mpeg2enc", "format=0", "!", "mpegpsmux", "!", "filesink", "location=" + path});
  if (!p.waitForFinished(60000) || p.exitCode() != 0 || QFileInfo(path).size() == 0) return {};
  return path;
}

}  // namespace

TEST(VideoForm, SizeAndCaption) {
  struct Case {
    int ppi, extra;
  };
  for (const Case& c : {Case{96, 70}, Case{144, 105}, Case{120, 88}})
    EXPECT_EQ(VideoWindowSize({320, 240}, c.ppi), QSize(320 + c.extra, 240 + c.extra)) << c.ppi;
  EXPECT_EQ(VideoCaption("/videos/clip.mpg"), "Playing: clip.mpg");
}

TEST(VideoForm, MpegClipPlaysAndStopsAtItsEnd) {
  const QString clip = MakeClip(test::freshDir("video") + "/clip.mpg");
  if (clip.isEmpty()) GTEST_SKIP() << "gst-launch-1.0 with mpeg2enc is needed to make the clip";
  TVideoForm form(nullptr);
  QSignalSpy stopped(&form, &TVideoForm::stopped);
  QList<QMediaPlayer::PlaybackState> states;
  QObject::connect(form.Player(), &QMediaPlayer::playbackStateChanged, &form,
                   [&](QMediaPlayer::PlaybackState s) { states << s; });
  bool checked = false;
  QTimer::singleShot(0, &form, [&] {
    EXPECT_EQ(form.windowTitle(), "Playing: clip.mpg");
    EXPECT_TRUE(WaitFor([&] { return form.Player()->playbackState() == QMediaPlayer::PlayingState; }));
    // The window takes the clip's size and 70 pixels more both ways (96 PPI).
    EXPECT_TRUE(WaitFor([&] { return form.width() == 160 + 70; }, 5000)) << form.width();
    EXPECT_EQ(form.Image1->image().size(), QSize(160, 120));
    // A second Play while playing changes nothing.
    form.PlayButton->click();
    EXPECT_EQ(form.Player()->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_TRUE(WaitFor([&] { return stopped.count() == 1; }));
    EXPECT_EQ(form.Player()->playbackState(), QMediaPlayer::StoppedState);
    EXPECT_TRUE(form.isVisible());  // the window stays after the end
    // Play after the end starts the file again from its beginning.
    form.PlayButton->click();
    EXPECT_TRUE(WaitFor([&] { return form.Player()->playbackState() == QMediaPlayer::PlayingState; }));
    EXPECT_LT(form.Player()->position(), 900);
    checked = true;
    form.CloseButton->click();
  });
  form.PlayFile(clip);
  EXPECT_TRUE(checked);
  EXPECT_EQ(states.value(0), QMediaPlayer::PlayingState);
  EXPECT_EQ(form.Player()->playbackState(), QMediaPlayer::StoppedState);
  EXPECT_TRUE(form.Player()->source().isEmpty());  // closing disconnects
}

TEST(VideoForm, UnplayableFileStopsAndTheWindowGoesOn) {
  const QString bad = test::freshDir("video-bad") + "/broken.avi";
  test::writeAll(bad, QByteArray("RIFF\x10\0\0\0AVI LIST", 16) + QByteArray(200, '\x7f'));
  TVideoForm form(nullptr);
  QSignalSpy stopped(&form, &TVideoForm::stopped);
  bool checked = false;
  QTimer::singleShot(0, &form, [&] {
    EXPECT_TRUE(WaitFor([&] { return stopped.count() >= 1; })) << int(form.Player()->mediaStatus()) << " " << int(form.Player()->error()) << " " << int(form.Player()->playbackState());
    EXPECT_TRUE(form.isVisible());
    checked = true;
    form.reject();
  });
  form.PlayFile(bad);
  EXPECT_TRUE(checked);
}
