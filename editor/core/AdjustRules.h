#pragma once
// The rules of the Editor's preview dialogs without windows: the curve presets and mask pictures
// found beside the executable, the auto-enhance fields read as numbers, and the auto-enhance step's
// undo caption. Qt Core (and the imaging formats table) only.
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

namespace korvana::editor {

// The folders beside the executable: "Curves" (".acv" presets) and "Mask" (frame masks).
QString CurvesFolder(const QString& exeFolder);
QString MaskFolder(const QString& exeFolder);

// The preset names of `folder`: every file named "*.acv" (hidden ones too) without that extension,
// sorted without regard to case; nullopt when the folder does not exist (the list then stays as it is).
std::optional<QStringList> CurvePresetNames(const QString& folder);
// The file a preset name stands for.
QString CurvePresetPath(const QString& folder, const QString& name);

// The pictures of `folder` the mask strip shows: files of a known image format, by name.
QStringList MaskPictures(const QString& folder);

// A decimal field read by trying the text with `separator` as the decimal separator and then with
// "." and "," exchanged; 0 when neither reading is a number.
double EitherDecimal(const QString& text, QChar separator);

// "Auto Image Enhance 1" .. "Auto Image Enhance 3" for pages 0 .. 2.
QString AutoImageEnhanceCaption(int page);

}  // namespace korvana::editor
