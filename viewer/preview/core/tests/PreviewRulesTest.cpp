#include "viewer/preview/core/PreviewRules.h"

#include <gtest/gtest.h>

#include <QSet>

#include "platform/sys/FormatSettings.h"

namespace korvana::viewer {
namespace {

// Runs zoom steps the way the window does: a preset step checks that preset; a gauge step moves the
// bar by one. Returns the zoom after each step, until a step changes nothing.
QList<int> Ladder(int start, bool in) {
  QList<int> seen;
  int checked = start;
  for (int guard = 0; guard < 40; ++guard) {
    const ZoomStep s = in ? ZoomInStep(checked, false) : ZoomOutStep(checked, false);
    if (s.kind == ZoomStep::None) break;
    EXPECT_EQ(s.kind, ZoomStep::Preset);
    checked = s.percent;
    seen.append(checked);
  }
  return seen;
}

TEST(PreviewZoomLadder, WheelUpFrom100ClimbsThePresetsAndStopsAt1600) {
  EXPECT_EQ(Ladder(100, true), (QList<int>{150, 200, 300, 400, 500, 600, 700, 800, 1600}));
  EXPECT_EQ(Ladder(1600, false),
            (QList<int>{800, 700, 600, 500, 400, 300, 200, 150, 100, 75, 50, 40, 30, 20, 10, 5}));
  EXPECT_TRUE(Ladder(5, false).isEmpty());
  EXPECT_TRUE(Ladder(1600, true).isEmpty());
}

TEST(PreviewZoomLadder, CustomZoomMovesTheBarByOne) {
  EXPECT_EQ(ZoomInStep(0, true).kind, ZoomStep::GaugeUp);
  EXPECT_EQ(ZoomOutStep(0, true).kind, ZoomStep::GaugeDown);
  EXPECT_EQ(ZoomInStep(0, false).kind, ZoomStep::None);
  // A preset wins over a stray "Custom:" check.
  EXPECT_EQ(ZoomInStep(20, true).percent, 30);
}

TEST(PreviewZoomLadder, PresetNamesFollowTheirPercentages) {
  QSet<QString> names;
  for (size_t i = 0; i < kPreviewZoomPresets.size(); ++i) {
    const int p = kPreviewZoomPresets[i];
    const QString name = kPreviewZoomPresetNames[i];
    names.insert(name);
    // N + percentage + one digit of the menu's numbering.
    EXPECT_TRUE(name.startsWith("N" + QString::number(p))) << name.toStdString();
    EXPECT_EQ(name.size(), QString::number(p).size() + 2) << name.toStdString();
    if (i > 0) {
      EXPECT_LT(p, kPreviewZoomPresets[i - 1]);
    }
  }
  EXPECT_EQ(names.size(), 17);
  EXPECT_EQ(PresetCaption(1600), "1600 %");
}

TEST(PreviewZoomTexts, WholePercentHintAndCaption) {
  const std::pair<double, int> cases[] = {{19.6, 20}, {19.4, 19}, {100, 100}, {4.2, 4}, {1599.7, 1600},
                                          {0.3, 0}};
  for (const auto& [zoom, whole] : cases) EXPECT_EQ(WholePercent(zoom), whole) << zoom;
  EXPECT_EQ(ZoomHint(75), "Zoom: 75 %");
  EXPECT_EQ(CustomZoomCaption(19), "Custom: 19 %");
}

TEST(PreviewDescription, ConcatenatesTheParts) {
  EXPECT_EQ(PreviewDescription("big.jpg", {4000, 3000}, 4, 80.0), "big.jpg -  (4000 x 3000) - 1:4 @ 80  %");
  EXPECT_EQ(PreviewDescription("a.png", {300, 200}, 1, 100.0), "a.png -  (300 x 200) - 1:1 @ 100 %");
  EXPECT_EQ(PreviewDescription("w.png", {10, 10}, 1, 1600.0), "w.png -  (10 x 10) - 1:1 @ 1600%");
  EXPECT_EQ(MultipageDescription("p.tif", {640, 480}, 7.4), "p.tif -  (640 x 480) @ 7   %");
}

TEST(LoadedInText, SecondsInTheCurrentDecimalFormat) {
  const FormatSettings saved = CurrentFormatSettings();
  FormatSettings dot = saved;
  dot.decimalSeparator = ".";
  SetFormatSettings(dot);
  EXPECT_EQ(LoadedInText(31), "Loaded in: 0.031 s");
  EXPECT_EQ(LoadedInText(1500), "Loaded in: 1.5 s");
  EXPECT_EQ(LoadedInText(2000), "Loaded in: 2 s");
  SetDecimalSeparator(",");
  EXPECT_EQ(LoadedInText(250), "Loaded in: 0,25 s");
  SetFormatSettings(saved);
}

TEST(UsedScaleForPreview, ByFormatAndChoice) {
  using imaging::ImageFormat;
  struct Case {
    ImageFormat format;
    int choice, decoder, used;
  } cases[] = {
      {ImageFormat::Jpeg, 0, 4, 4},  {ImageFormat::Jpeg, 0, 1, 1},  {ImageFormat::Jpeg, 1, 4, 1},
      {ImageFormat::Jpeg, 2, 1, 2},  {ImageFormat::Jpeg, 3, 1, 4},  {ImageFormat::Jpeg, 4, 1, 8},
      {ImageFormat::Jpeg, -1, 2, 2}, {ImageFormat::CameraRaw, 4, 2, 2}, {ImageFormat::CameraRaw, 0, 1, 2},
      {ImageFormat::Png, 4, 1, 1},   {ImageFormat::Tiff, 0, 1, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UsedScaleForPreview(c.format, c.choice, c.decoder), c.used)
        << int(c.format) << " choice " << c.choice;
  EXPECT_EQ(JpegScaleFromIndex(7), imaging::JpegScale::Auto);
  EXPECT_EQ(JpegScaleFromIndex(3), imaging::JpegScale::Quarter);
}

TEST(IsVideoPath, LowerCasedExtension) {
  const std::pair<const char*, bool> cases[] = {
      {"/m/clip.avi", true},  {"/m/CLIP.AVI", true},  {"/m/a.Mpg", true},   {"/m/a.mpeg", true},
      {"/m/a.wmv", true},     {"/m/a.mp4", false},    {"/m/avi", false},    {"/m.avi/still.jpg", false},
      {"/m/a.avi.jpg", false}, {"", false},
  };
  for (const auto& [path, video] : cases) EXPECT_EQ(IsVideoPath(path), video) << path;
}

TEST(PreviewOverlay, RatingTagAndVideoIcons) {
  struct Case {
    bool option, picture, jpeg;
    int rating;
    const char* comment;
    bool video;
    int ppi;
    QList<std::pair<int, QPoint>> icons;
  } cases[] = {
      {true, true, true, 3, "", false, 96, {{2, {0, 0}}}},
      {true, true, true, 5, " Work\t\r\n", false, 96, {{4, {0, 0}}, {8, {16, 0}}}},
      {true, true, true, -1, "work", false, 96, {}},
      {true, true, true, -1, "Important", false, 144, {{9, {24, 0}}}},
      {true, true, true, 0, "Later", false, 120, {{5, {20, 0}}}},
      {true, true, true, 6, "ToDo", false, 96, {{6, {16, 0}}}},
      {true, true, false, 3, "Work", false, 96, {}},
      {false, true, true, 3, "Work", true, 96, {{10, {0, 0}}}},
      {true, false, true, 3, "Work", false, 96, {}},
      {true, true, true, 1, "Personal", true, 96, {{0, {0, 0}}, {7, {16, 0}}, {10, {0, 0}}}},
  };
  for (const auto& c : cases) {
    const QList<OverlayIcon> got = PreviewOverlay(c.option, c.picture, c.jpeg, c.rating, c.comment, c.video, c.ppi);
    ASSERT_EQ(got.size(), c.icons.size()) << c.comment << " rating " << c.rating;
    for (int i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].index, c.icons[i].first) << c.comment;
      EXPECT_EQ(got[i].position, c.icons[i].second) << c.comment;
    }
  }
}

bool StateOf(const QList<CommandState>& states, const char* name, bool* found) {
  // The last assignment wins, as the window applies them in order.
  bool value = false;
  *found = false;
  for (const auto& s : states)
    if (QLatin1String(s.name) == QLatin1String(name)) {
      value = s.enabled;
      *found = true;
    }
  return value;
}

TEST(ImageMenuStates, EmptyPreviewAlsoDisablesMultipageAndVideo) {
  bool found = false;
  for (const bool picture : {true, false}) {
    const auto states = ImageMenuStates(picture);
    for (const char* name : {"Rotate1", "Zoom1", "GaugeBar1", "FullScreen1", "RotateCW2", "ImageInfo3"}) {
      EXPECT_EQ(StateOf(states, name, &found), picture) << name;
      EXPECT_TRUE(found) << name;
    }
    StateOf(states, "MultipageView1", &found);
    EXPECT_EQ(found, !picture) << "a shown picture leaves the multi-page items to CheckMultiplePages";
    StateOf(states, "Play2", &found);
    EXPECT_EQ(found, !picture);
  }
}

TEST(CheckMultiplePages, FramesAndVideoExtension) {
  struct Case {
    const char* path;
    bool readable;
    int frames;
    bool multi, multiTouched, video, play3, close;
  } cases[] = {
      {"/p/three.tif", true, 3, true, true, false, false, false},
      {"/p/one.jpg", true, 1, false, true, false, false, true},
      {"/p/clip.AVI", false, 0, false, true, true, true, false},
      {"/p/clip.mp4", false, 0, false, true, false, false, false},
      {"/p/odd.tif", true, 0, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    const MultiPageDecision d = CheckMultiplePagesStates(c.path, c.readable, c.frames);
    bool found = false;
    const bool multi = StateOf(d.states, "Multipageview3", &found);
    EXPECT_EQ(found, c.multiTouched) << c.path;
    if (found) {
      EXPECT_EQ(multi, c.multi) << c.path;
    }
    EXPECT_EQ(StateOf(d.states, "Video1", &found), c.video) << c.path;
    EXPECT_EQ(StateOf(d.states, "Play2", &found), c.video) << c.path;
    EXPECT_EQ(StateOf(d.states, "Play3", &found), c.play3) << c.path;
    EXPECT_EQ(d.closeStrip, c.close) << c.path;
  }
}

TEST(FileListTakesFocusOnKeyUp, DependsOnTheMouseMode) {
  struct Case {
    int key, mode;
    bool focus;
  } cases[] = {
      {Qt::Key_Down, 0, true},   {Qt::Key_Up, 1, true},      {Qt::Key_Left, 0, true},
      {Qt::Key_Right, 2, false}, {Qt::Key_Down, 2, false},   {Qt::Key_Home, 2, true},
      {Qt::Key_PageDown, 2, true}, {Qt::Key_End, 0, true},   {Qt::Key_Escape, 0, false},
      {Qt::Key_A, 0, false},     {Qt::Key_PageUp, 1, true},
  };
  for (const auto& c : cases) EXPECT_EQ(FileListTakesFocusOnKeyUp(c.key, c.mode), c.focus) << c.key << "/" << c.mode;
}

TEST(ImageRows, StepsChangeNothingAtTheEnds) {
  struct Case {
    int selected, count, next, previous;
  } cases[] = {
      {-1, 5, 0, 0}, {0, 5, 1, -1}, {2, 5, 3, 1}, {4, 5, -1, 3}, {0, 1, -1, -1}, {-1, 0, -1, -1}, {7, 5, -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NextImageRow(c.selected, c.count), c.next) << c.selected << "/" << c.count;
    EXPECT_EQ(PreviousImageRow(c.selected, c.count), c.previous) << c.selected << "/" << c.count;
  }
}

}  // namespace
}  // namespace korvana::viewer
