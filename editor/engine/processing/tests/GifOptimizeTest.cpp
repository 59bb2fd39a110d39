#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <gif_lib.h>

#include "editor/engine/processing/GifOptimize.h"
#include "editor/engine/processing/tests/Fixtures.h"
#include "platform/imaging/Imaging.h"

namespace korvana::editor::processing {
namespace {

using testing::SameBytes;

int Append(GifFileType* g, const GifByteType* b, int n) {
  static_cast<QByteArray*>(g->UserData)->append(reinterpret_cast<const char*>(b), n);
  return n;
}

struct TestFrame {
  std::vector<GifByteType> pixels;  // full screen, colour indices
  int delay;
  bool localMap = false;
};

// An animation of w x h frames over a 4-colour global palette, looping forever.
QByteArray MakeGif(int w, int h, const std::vector<TestFrame>& frames) {
  QByteArray bytes;
  int e = 0;
  GifFileType* g = EGifOpen(&bytes, Append, &e);
  const GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  g->SWidth = w, g->SHeight = h, g->SColorResolution = 8, g->SBackGroundColor = 0;
  g->SColorMap = GifMakeMapObject(4, colours);
  for (size_t i = 0; i < frames.size(); ++i) {
    SavedImage* s = GifMakeSavedImage(g, nullptr);
    s->ImageDesc = GifImageDesc{0, 0, w, h, false, frames[i].localMap ? GifMakeMapObject(4, colours) : nullptr};
    s->RasterBits = static_cast<GifByteType*>(malloc(size_t(w * h)));
    std::memcpy(s->RasterBits, frames[i].pixels.data(), size_t(w * h));
    if (i == 0) {
      GifAddExtensionBlock(&s->ExtensionBlockCount, &s->ExtensionBlocks, APPLICATION_EXT_FUNC_CODE, 11,
                           (GifByteType*)"NETSCAPE2.0");
      GifByteType loop[3] = {1, 0, 0};
      GifAddExtensionBlock(&s->ExtensionBlockCount, &s->ExtensionBlocks, CONTINUE_EXT_FUNC_CODE, 3, loop);
    }
    GraphicsControlBlock gcb{DISPOSE_BACKGROUND, false, frames[i].delay, NO_TRANSPARENT_COLOR};
    GifByteType buf[4];
    EGifGCBToExtension(&gcb, buf);
    GifAddExtensionBlock(&s->ExtensionBlockCount, &s->ExtensionBlocks, GRAPHICS_EXT_FUNC_CODE, 4, buf);
  }
  GifFileType images{};  // EGifSpew frees the writer, not its frames
  images.SavedImages = g->SavedImages, images.ImageCount = g->ImageCount;
  ColorMapObject* screenMap = g->SColorMap;  // nor the screen palette it copies
  EXPECT_EQ(EGifSpew(g), GIF_OK);
  GifFreeSavedImages(&images);
  GifFreeMapObject(screenMap);
  return bytes;
}

// With localMap the last frame has its own palette (last, because giflib leaks the copy of a local
// palette that a frame without one follows).
std::vector<TestFrame> Moving(int w, int h, bool localMap = false) {
  std::vector<TestFrame> frames;
  for (int i = 0; i < 4; ++i) {
    TestFrame f{std::vector<GifByteType>(size_t(w * h), 0), 10 * (i + 1), localMap && i == 3};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) f.pixels[size_t(y * w + x)] = GifByteType((x / 8 + y / 8) % 3 + 1);
    for (int y = 4; y < 10; ++y)
      for (int x = 4 + 6 * std::min(i, 2); x < 10 + 6 * std::min(i, 2); ++x) f.pixels[size_t(y * w + x)] = 0;
    frames.push_back(f);
  }
  return frames;  // the last frame repeats the third
}

TEST(GifOptimize, SameFramesAndDelaysAndSmaller) {
  const QByteArray original = MakeGif(64, 40, Moving(64, 40));
  QString error;
  const auto optimised = OptimizeGif(original, &error);
  ASSERT_TRUE(optimised) << error.toStdString();
  EXPECT_LT(optimised->size(), original.size());
  const auto a = ReadGifAnimation(original), b = ReadGifAnimation(*optimised);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->frames.size(), 4);
  ASSERT_EQ(b->frames.size(), 4);
  EXPECT_EQ(b->delays, (QList<int>{10, 20, 30, 40}));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameBytes(a->frames[i], b->frames[i])) << i;
  // The suite's own decoder agrees, and keeps the loop extension.
  QTemporaryDir dir;
  QFile f(dir.filePath("a_Optimized.gif"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(*optimised);
  f.close();
  const auto decoded = imaging::DecodeAllFrames(f.fileName());
  ASSERT_EQ(decoded.size(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameBytes(decoded[i].image, a->frames[i])) << i;
  EXPECT_TRUE(optimised->contains("NETSCAPE2.0"));
}

TEST(GifOptimize, LocalPalettesAndBadFilesAreHandled) {
  const QByteArray local = MakeGif(32, 20, Moving(32, 20, true));
  const auto same = OptimizeGif(local);
  ASSERT_TRUE(same);
  EXPECT_EQ(*same, local);  // written as an exact copy
  QString error;
  EXPECT_FALSE(OptimizeGif("not a gif", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(OptimizeGif(local.left(40), &error));
  EXPECT_FALSE(ReadGifAnimation(QByteArray(), &error));
}

TEST(GifOptimize, FileVersionWritesBesideTheSource) {
  QTemporaryDir dir;
  const QString src = dir.filePath("a.gif"), dst = dir.filePath("a_Optimized.gif");
  QFile f(src);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(MakeGif(64, 40, Moving(64, 40)));
  f.close();
  QString error;
  ASSERT_TRUE(OptimizeGifFile(src, dst, &error)) << error.toStdString();
  EXPECT_LE(QFileInfo(dst).size(), QFileInfo(src).size());
  EXPECT_FALSE(OptimizeGifFile(dir.filePath("missing.gif"), dst, &error));
}

}  // namespace
}  // namespace korvana::editor::processing
