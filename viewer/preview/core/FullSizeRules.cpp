#include "viewer/preview/core/FullSizeRules.h"

#include "platform/sys/MulDiv.h"

namespace korvana::viewer {

QList<FullSizeCommand> FullSizeModeCommands(bool shrinkToFit, bool originalSize, bool fullScreenView) {
  QList<FullSizeCommand> commands;
  if (shrinkToFit) commands << FullSizeCommand::ShrinkToFit2Click;
  if (originalSize) commands << FullSizeCommand::OriginalSize2Click;
  commands << (fullScreenView ? FullSizeCommand::FullScreenView1Click : FullSizeCommand::Unhide1Click);
  return commands;
}

int ScreenModeOfCombo(int itemIndex, const QString& text) {
  if (itemIndex == 0 || text == QLatin1String("Shrink To Fit")) return 0;
  if (itemIndex == 1 || text == QLatin1String("Original Size")) return 1;
  if (itemIndex == 2 || text == QLatin1String("Full Screen View")) return 2;
  return -1;
}

bool IsSmallForFullSize(QSize picture, QSize area, int ppi, bool fullScreen) {
  const int allowance = fullScreen ? 0 : MulDiv(52, ppi, 96);
  return picture.width() < area.width() && picture.height() < area.height() - allowance;
}

FullSizeFit FullSizeFitFor(bool small, bool autoFitSmall, bool fullScreen) {
  FullSizeFit fit;
  if (!small) {
    fit.autoShrink = true;
    fit.customChecked = true;
  } else if (autoFitSmall) {
    fit.fitEnlarging = true;
    fit.customChecked = !fullScreen;
  }
  return fit;
}

QString FullSizeStatusText(const QString& name, QSize imageSize, int scale) {
  return name + QStringLiteral(" - ") + QString::asprintf(" (%d x %d)", imageSize.width(), imageSize.height()) +
         QStringLiteral(" - 1:") + QString::number(scale);
}

QString FullSizeZoomText(int percent) { return QStringLiteral("Zoom: %1 %").arg(percent); }

}  // namespace korvana::viewer
