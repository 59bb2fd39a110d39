#include "slide_show/core/CarovexSettings.h"

#include "platform/color/ColorCodec.h"
#include "platform/ini/IniFileStorage.h"

#include <deque>
#include <string>

namespace korvana::carovex {

namespace {

OptionKey B(const char* n, bool v) { return {n, KeyKind::CheckBox, v}; }
OptionKey M(const char* n, bool v) { return {n, KeyKind::Silent, v}; }
OptionKey I(const char* n, int v) { return {n, KeyKind::Integer, v}; }
OptionKey T(const char* n, const char* v) { return {n, KeyKind::Text, QString::fromLatin1(v)}; }
OptionKey C(const char* n, const char* v) { return {n, KeyKind::Color, QString::fromLatin1(v)}; }
OptionKey L(const char* n) { return {n, KeyKind::List, QStringList()}; }

// Names built at run time live as long as the table.
const char* Keep(std::string name) {
  static std::deque<std::string> names;
  names.push_back(std::move(name));
  return names.back().c_str();
}

std::vector<OptionKey> BuildKeys() {
  std::vector<OptionKey> k = {
      B("LaunchAsMaxiMized_Checked", true), B("LaunchInFullScreenView_Checked", false),
      B("LaunchInBorderOnlyView_Checked", false), B("StopCarovexIfInActive_Checked", false),
      B("ShowTrayIcon_Checked", false), B("AutoStartShow_Checked", false),
      B("SetTransitionMode_Checked", true), I("Style_Value", 0), I("Step_Value", 8), I("Delay_Value", 30),
      B("ManualStyle_Checked", false), B("TurnStyle_Checked", false), B("RandomStyle_Checked", true),
      B("CustomStyle_Checked", false), B("ReverseStyle_Checked", false), B("Auto_Checked", true),
      B("TurnChangeSet_Checked", true), B("RandomChangeSet_Checked", false),
      B("ShuffleChangeSet_Checked", false), B("ReverseChangeSet_Checked", false),
      T("TimeButton_Caption", "Seconds"), I("ShowPause_Value", 5), B("ClearOldImage_Checked", false),
      B("SetDesktopMode_Checked", false), B("TiledButton_Checked", false),
      B("CenteredButton_Checked", false), B("StretchedButton_Checked", false),
      B("SmartButton_Checked", false), B("FittedButton_Checked", false), B("FilledButton_Checked", false),
      B("ExactTiming_Checked", true), B("UseBackground_Checked", false), I("BackgroundMode_ItemIndex", -1),
      T("UseBackground_Hint", "Enable Background"), C("BackgroundColor_SelectedColor", "clDefault"),
      L("BackgroundColor_ColorDlgCustomColors"), B("UseManualColor_Checked", true),
      B("UseAverageColor_Checked", false), B("UseDominantColor_Checked", false), I("FrameWidth_Value", 0),
      C("FrameColor_SelectedColor", "clDefault"), L("FrameColor_ColorDlgCustomColors"),
      B("AutoRunwhenWindowsStarts_Checked", false), B("SubFolders_Checked", true),
      B("NonStop_Checked", true), B("AllowDirectionChange_Checked", true),
      B("HideCursorInFullScreenView_Checked", false), B("HideDesktopInFullScreenView_Checked", false),
      B("SetAutoRotate_Checked", false), B("RotatebyEXIFOrientation_Checked", true),
      B("AutoMonitorSwitch_Checked", false), I("AutoMonitorSwitchMonitor1_ItemIndex", 0),
      I("AutoMonitorSwitchMonitor2_ItemIndex", 1), B("RotatePortraitLandscape_Checked", false),
      I("RotatePortraitBy_ItemIndex", 0), I("RotateLandscapeBy_ItemIndex", 0), I("FontSize_Value", 12),
      C("FontColor_Value", "clRed"), B("FontTransparent_Checked", false), L("FontColor_ColorDlgCustomColors"),
      I("ImageInfoPosition_ItemIndex", 0), T("ImageInfoMask_Text", ""), B("SetImageInfo_Checked", false),
      B("HideImageInfo_Checked", false), L("Edit_CurrentFolders_Items"), M("AppendToCurrentFolders_Down", false),
      M("WatchFolderChanges_Checked", false), M("AutoStartShowafterFolderChanges_Checked", false),
      M("ListOnlyNewest_Checked", false)};
  for (const char* n : {"1", "5", "10", "15", "30", "45", "60"})
    k.push_back({Keep(std::string("ListOnlyNewest") + n + "_Checked"), KeyKind::Silent, false});
  k.push_back(M("ListOnlyLast_Checked", false));
  for (const char* n : {"1", "5", "10", "15", "30", "45", "60"})
    k.push_back({Keep(std::string("ListOnlyLast") + n + "_Checked"), KeyKind::Silent, false});
  for (const OptionKey& o :
       {B("SuppressNoImagesFound_Checked", false), B("SuppressImageLoadingWarnings_Checked", false),
        B("SetBrowsingFilter_Checked", false), B("StartfromLastImage_Checked", false), I("Index", -1),
        B("SetMultimedia_Checked", false), B("ResizeImagetoFullScreen_Checked", false),
        B("AutoFitSmallImage_Checked", false), B("AutoFillSmallImage_Checked", false),
        B("UseColorManagementSystem_Checked", false)})
    k.push_back(o);
  for (int n = 1; n <= 9; ++n) {
    k.push_back({Keep("OpenWithProgram" + std::to_string(n) + "_Caption"), KeyKind::Text,
                 QString::number(n) + u'.'});
    k.push_back({Keep("OpenWithProgram" + std::to_string(n) + "_Enabled"), KeyKind::Silent, false});
  }
  for (const OptionKey& o : {B("SetRemoteMode_Checked", false), B("RemoteActiveCheckBox_Checked", false),
                             I("StyleComboBox_ItemIndex", 0), I("MouseInteractForZoomView_ItemIndex", -1)})
    k.push_back(o);
  return k;
}

const OptionKey* Find(const char* name) {
  for (const OptionKey& k : OptionKeys())
    if (qstrcmp(k.name, name) == 0) return &k;
  return nullptr;
}

void ReadOne(const TIniFileStorage& st, const QString& section, const OptionKey& k, CarovexOptions& o,
             const ReadHook& hook) {
  const QString key = QString::fromLatin1(k.name);
  switch (k.kind) {
    case KeyKind::CheckBox: {
      const bool before = o.Bool(key);
      const bool now = st.ReadBool(section, key, before);
      o.Set(key, now);
      if (now != before && hook) hook(key, HookReason::Click);
      break;
    }
    case KeyKind::Silent: o.Set(key, st.ReadBool(section, key, o.Bool(key))); break;
    case KeyKind::Integer: o.Set(key, st.ReadInteger(section, key, o.Int(key))); break;
    case KeyKind::Text: o.Set(key, st.ReadString(section, key, o.Text(key))); break;
    case KeyKind::Color: {
      // Read as text and converted: a text that is no colour keeps the value.
      const QString text = st.ReadString(section, key, o.Text(key));
      bool ok = false;
      StringToColor(text, &ok);
      if (ok) o.Set(key, text.trimmed());
      break;
    }
    case KeyKind::List:
      if (auto list = st.TryReadStringList(section, key)) o.Set(key, *list);
      break;
  }
  if (hook && !HandlersAfter(key).isEmpty()) hook(key, HookReason::After);
}

}  // namespace

const std::vector<OptionKey>& OptionKeys() {
  static const std::vector<OptionKey> keys = BuildKeys();
  return keys;
}

CarovexOptions::CarovexOptions() {
  for (const OptionKey& k : OptionKeys()) values_.insert(QString::fromLatin1(k.name), k.builtIn);
}

QStringList HandlersAfter(const QString& key) {
  static const QHash<QString, QStringList> table = {
      {"ExactTiming_Checked", {"ExactTimingClick", "SetDesktopModeClick"}},
      {"UseBackground_Hint", {"BackgroundModeChange"}},
      {"UseBackground_Checked", {"UseBackgroundClick"}},
      {"BackgroundColor_SelectedColor", {"BackgroundColorColorChange"}},
      {"FrameColor_SelectedColor", {"FrameColorColorChange"}},
      {"AutoRunwhenWindowsStarts_Checked", {"AutoRunwhenWindowsStartsClick"}},
      {"AppendToCurrentFolders_Down", {"AppendToCurrentFoldersClick"}},
      {"WatchFolderChanges_Checked", {"WatchFolderChangesClick"}},
      {"SetBrowsingFilter_Checked", {"SetBrowsingFilterClick"}},
      {"AutoFitSmallImage_Checked", {"AutoFitSmallImageClick"}},
      {"AutoFillSmallImage_Checked", {"AutoFillSmallImageClick"}},
      {"UseColorManagementSystem_Checked", {"UseColorManagementSystemClick"}},
  };
  return table.value(key);
}

void ReadFromAppStorage(const TIniFileStorage& st, const QString& base, CarovexOptions& o, const ReadHook& hook) {
  const std::vector<OptionKey>& keys = OptionKeys();
  auto skip = [](const char* n) {
    return qstrcmp(n, "StyleComboBox_ItemIndex") == 0 || qstrcmp(n, "BackgroundMode_ItemIndex") == 0 ||
           qstrcmp(n, "UseBackground_Hint") == 0 || qstrcmp(n, "SetBrowsingFilter_Checked") == 0 ||
           qstrcmp(n, "Index") == 0;
  };
  for (const OptionKey& k : keys) {
    if (skip(k.name)) continue;
    if (qstrcmp(k.name, "UseBackground_Checked") == 0) {
      ReadOne(st, base, *Find("BackgroundMode_ItemIndex"), o, hook);
      ReadOne(st, base, *Find("UseBackground_Hint"), o, hook);
    }
    if (qstrcmp(k.name, "SuppressNoImagesFound_Checked") == 0)
      ReadOne(st, base, *Find("SetBrowsingFilter_Checked"), o, hook);
    ReadOne(st, base, k, o, hook);
    if (qstrcmp(k.name, "SetTransitionMode_Checked") == 0) ReadOne(st, base, k, o, hook);
    if (qstrcmp(k.name, "StartfromLastImage_Checked") == 0 && o.Bool(QStringLiteral("StartfromLastImage_Checked")))
      o.Set(QStringLiteral("Index"), st.ReadInteger(base, QStringLiteral("Index"), o.Int(QStringLiteral("Index"))));
  }
}

void WriteToAppStorage(TIniFileStorage& st, const QString& base, const CarovexOptions& o) {
  for (const OptionKey& k : OptionKeys()) {
    const QString key = QString::fromLatin1(k.name);
    const int times = qstrcmp(k.name, "SetTransitionMode_Checked") == 0 ? 2 : 1;
    for (int t = 0; t < times; ++t) {
      switch (k.kind) {
        case KeyKind::CheckBox:
        case KeyKind::Silent: st.WriteBool(base, key, o.Bool(key)); break;
        case KeyKind::Integer: st.WriteInteger(base, key, o.Int(key)); break;
        case KeyKind::Text:
        case KeyKind::Color: st.WriteString(base, key, o.Text(key)); break;
        case KeyKind::List: st.WriteStringList(base, key, o.List(key)); break;
      }
    }
  }
}

}  // namespace korvana::carovex
