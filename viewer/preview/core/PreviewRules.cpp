#include "viewer/preview/core/PreviewRules.h"

#include <QFileInfo>
#include <Qt>

#include "platform/imaging/ImageMetadata.h"
#include "platform/sys/FormatSettings.h"
#include "platform/sys/MulDiv.h"

namespace korvana::viewer {
namespace {

int PresetPosition(int percent) {
  for (size_t i = 0; i < kPreviewZoomPresets.size(); ++i)
    if (kPreviewZoomPresets[i] == percent) return int(i);
  return -1;
}

}  // namespace

QString PresetCaption(int percent) { return QStringLiteral("%1 %").arg(percent); }

ZoomStep ZoomInStep(int checkedPreset, bool customChecked) {
  const int at = PresetPosition(checkedPreset);
  if (at == 0) return {};  // 1600 % checked
  if (at > 0) return {ZoomStep::Preset, kPreviewZoomPresets[size_t(at - 1)]};
  if (customChecked) return {ZoomStep::GaugeUp, 0};
  return {};
}

ZoomStep ZoomOutStep(int checkedPreset, bool customChecked) {
  const int at = PresetPosition(checkedPreset);
  const int last = int(kPreviewZoomPresets.size()) - 1;
  if (at == last) return {};  // 5 % checked
  if (at >= 0) return {ZoomStep::Preset, kPreviewZoomPresets[size_t(at + 1)]};
  if (customChecked) return {ZoomStep::GaugeDown, 0};
  return {};
}

int WholePercent(double zoom) { return QString::asprintf("%4.0f", zoom).trimmed().toInt(); }

QString ZoomHint(int position) { return QStringLiteral("Zoom: %1 %").arg(position); }

QString CustomZoomCaption(int position) { return QStringLiteral("Custom: %1 %").arg(position); }

QString PreviewDescription(const QString& fileName, QSize imageSize, int scaleDenominator, double zoom) {
  return fileName + QStringLiteral(" - ") +
         QString::asprintf(" (%d x %d)", imageSize.width(), imageSize.height()) + QStringLiteral(" - 1:") +
         QString::number(scaleDenominator) + QStringLiteral(" @ ") + QString::asprintf("%-4.0f", zoom) +
         QStringLiteral("%");
}

QString MultipageDescription(const QString& fileName, QSize frameSize, double zoom) {
  return fileName + QStringLiteral(" - ") +
         QString::asprintf(" (%d x %d)", frameSize.width(), frameSize.height()) + QStringLiteral(" @ ") +
         QString::asprintf("%-4.0f", zoom) + QStringLiteral("%");
}

QString LoadedInText(double milliseconds) {
  // The shortest decimal form, as a general float-to-text conversion writes it.
  QString seconds = QString::number(milliseconds / 1000.0, 'g', 15);
  if (seconds.contains(QLatin1Char('e'))) seconds = QString::number(milliseconds / 1000.0, 'f', 6);
  seconds.replace(QLatin1Char('.'), CurrentFormatSettings().decimalSeparator);
  return QStringLiteral("Loaded in: ") + seconds + QStringLiteral(" s");
}

imaging::JpegScale JpegScaleFromIndex(int index) {
  switch (index) {
    case 1: return imaging::JpegScale::Full;
    case 2: return imaging::JpegScale::Half;
    case 3: return imaging::JpegScale::Quarter;
    case 4: return imaging::JpegScale::Eighth;
    default: return imaging::JpegScale::Auto;
  }
}

int UsedScaleForPreview(imaging::ImageFormat format, int scaleChoice, int decoderDenominator) {
  if (format == imaging::ImageFormat::CameraRaw) return 2;
  if (format != imaging::ImageFormat::Jpeg) return 1;
  const imaging::JpegScale scale = JpegScaleFromIndex(scaleChoice);
  if (scale == imaging::JpegScale::Auto) return decoderDenominator > 0 ? decoderDenominator : 1;
  return imaging::DenominatorOf(scale);
}

bool IsVideoPath(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return false;
  const QString ext = name.mid(dot).toLower();
  return ext == QLatin1String(".avi") || ext == QLatin1String(".mpg") || ext == QLatin1String(".mpeg") ||
         ext == QLatin1String(".wmv");
}

int TagIconForLabel(const QString& label) {
  static const std::pair<const char*, int> tags[] = {{"Later", kIconTagGrey},
                                                     {"ToDo", kIconTagBlue},
                                                     {"Personal", kIconTagPink},
                                                     {"Work", kIconTagOrange},
                                                     {"Important", kIconTagRed}};
  for (const auto& [word, icon] : tags)
    if (label == QLatin1String(word)) return icon;
  return -1;
}

QList<OverlayIcon> PreviewOverlay(bool optionOn, bool hasPicture, bool isJpeg, int rating,
                                  const QString& userComment, bool videoEnabled, int ppi) {
  QList<OverlayIcon> icons;
  if (optionOn && hasPicture && isJpeg) {
    if (rating >= 1 && rating <= 5) icons.append({kIconRating1 + rating - 1, QPoint(0, 0)});
    const int tag = TagIconForLabel(imaging::ColorLabelFromComment(userComment));
    if (tag >= 0) icons.append({tag, QPoint(MulDiv(16, ppi, 96), 0)});
  }
  if (videoEnabled) icons.append({kIconVideo, QPoint(0, 0)});
  return icons;
}

QList<CommandState> ImageMenuStates(bool previewHasPicture) {
  static const char* const image[] = {
      "Rotate1",   "Zoom1",     "SetWallpaper1",  "SetWallpaperButton", "SetWallpaper2",
      "ImageInfo1", "ImageInfo2", "ImageInfo3",    "RotateCCWButton",    "RotateCWButton",
      "RotateCW2", "RotateCCW2", "RotatebyEXIFOrientation2", "GaugeBar1", "FullScreen1"};
  static const char* const emptied[] = {"MultipageView1", "Multipageview2", "Multipageview3",
                                        "MultipageView4", "Video1",         "Video2",
                                        "Play3",          "Play2"};
  QList<CommandState> states;
  for (const char* name : image) states.append({name, previewHasPicture});
  if (!previewHasPicture)
    for (const char* name : emptied) states.append({name, false});
  return states;
}

MultiPageDecision CheckMultiplePagesStates(const QString& selectedPath, bool readable, int frameCount) {
  static const char* const multi[] = {"MultipageView1", "Multipageview2", "Multipageview3",
                                      "MultipageView4"};
  MultiPageDecision d;
  auto setMulti = [&](bool on) {
    for (const char* name : multi) d.states.append({name, on});
  };
  if (readable) {
    if (frameCount > 1) {
      setMulti(true);
    } else if (frameCount == 1) {
      setMulti(false);
      d.closeStrip = true;
    }
    for (const char* name : {"Video1", "Video2", "Play2"}) d.states.append({name, false});
  } else {
    setMulti(false);
    for (const char* name : {"Video1", "Video2", "Play2", "Play3"}) d.states.append({name, false});
  }
  d.states.append({"Play3", false});
  if (IsVideoPath(selectedPath))
    for (const char* name : {"Video1", "Video2", "Play2", "Play3"}) d.states.append({name, true});
  return d;
}

bool FileListTakesFocusOnKeyUp(int key, int mouseInteract) {
  switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Right: return mouseInteract != 2;
    default: return false;
  }
}

int NextImageRow(int firstSelected, int rowCount) {
  if (rowCount <= 0) return -1;
  if (firstSelected < 0) return 0;
  if (firstSelected >= rowCount - 1) return -1;
  return firstSelected + 1;
}

int PreviousImageRow(int firstSelected, int rowCount) {
  if (rowCount <= 0) return -1;
  if (firstSelected < 0) return 0;
  if (firstSelected == 0 || firstSelected >= rowCount) return -1;
  return firstSelected - 1;
}

}  // namespace korvana::viewer
