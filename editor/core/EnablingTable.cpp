#include "editor/core/EnablingTable.h"

namespace korvana::editor {

namespace {
bool AnyDocument(const TEditorState& s) { return s.documents > 0; }
bool SelectionShown(const TEditorState& s) { return s.documents > 0 && s.hasSelection; }
bool LayersSelected(const TEditorState& s) { return s.documents > 0 && s.selectedLayers > 0; }
bool LayerAboveBackground(const TEditorState& s) { return s.documents > 0 && s.currentLayer > 0; }
bool TextLayerCurrent(const TEditorState& s) { return LayerAboveBackground(s) && s.currentIsText; }
bool PictureToPaste(const TEditorState& s) { return s.clipboardPicture; }
bool PictureToPasteInto(const TEditorState& s) { return s.documents > 0 && s.clipboardPicture; }
}  // namespace

const QList<TEnablingRule>& EnablingTable() {
  static const QList<TEnablingRule> rules = {
      // File, Edit, View and Window commands on the active document.
      {"FileCloseItem", AnyDocument}, {"CloseAll1", AnyDocument}, {"FileSaveItem", AnyDocument},
      {"FileSaveAsItem", AnyDocument}, {"Print1", AnyDocument}, {"Selectscanner1", AnyDocument},
      {"Acquire1", AnyDocument}, {"ZoomIn1", AnyDocument}, {"ZoomOut1", AnyDocument},
      {"FitonScreen1", AnyDocument}, {"ActualPixels1", AnyDocument}, {"WindowCascadeItem", AnyDocument},
      {"WindowTileVerticallyItem", AnyDocument}, {"WindowTileHorizontallyItem", AnyDocument},
      {"WindowArrangeItem", AnyDocument}, {"WindowMinimizeItem", AnyDocument}, {"WindowNextItem", AnyDocument},
      {"WindowPreviousItem", AnyDocument}, {"Navigator1", AnyDocument},
      {"Fit3", AnyDocument}, {"N253", AnyDocument}, {"N333", AnyDocument}, {"N503", AnyDocument},
      {"N1003", AnyDocument}, {"N2003", AnyDocument}, {"N3003", AnyDocument}, {"N4003", AnyDocument},
      {"N6003", AnyDocument}, {"N8003", AnyDocument}, {"N12003", AnyDocument}, {"N16003", AnyDocument},
      // Image and the picture's Edit commands.
      {"Rotate1", AnyDocument}, {"RotateCW1", AnyDocument}, {"RotateCCW1", AnyDocument},
      {"Verticalflip1", AnyDocument}, {"Horizontalflip1", AnyDocument}, {"Resize1", AnyDocument},
      {"Resample1", AnyDocument}, {"Crop1", AnyDocument}, {"CropVisibleArea1", AnyDocument}, {"Clear1", AnyDocument},
      // Layer: the selection makes a layer; selected layers are removed and arranged.
      {"CreateLayer1", SelectionShown}, {"DeleteLayer1", LayersSelected}, {"LayerMergeAll1", AnyDocument},
      {"BringtoFront1", LayersSelected}, {"BringForward1", LayersSelected}, {"SendBackward1", LayersSelected},
      {"SendtoBack1", LayersSelected}, {"LayerCenterLayer1", LayerAboveBackground},
      {"ConverttoImageLayer1", LayerAboveBackground}, {"SelectAll2", AnyDocument}, {"Deselect2", AnyDocument},
      {"Cut2", LayersSelected}, {"Copy2", LayersSelected}, {"Paste3", AnyDocument},
      {"LayerSizetoFit1", TextLayerCurrent}, {"LayerRestoreAspectRatio1", LayerAboveBackground},
      // The layer Properties command, the guides and the view's context menu.
      {"Properties1", AnyDocument}, {"HorizontalGuide1", AnyDocument}, {"VerticalGuide1", AnyDocument},
      {"SelectAll3", AnyDocument}, {"Unselect2", AnyDocument}, {"InvertSelection2", AnyDocument},
      {"Paste2", AnyDocument},
      // The picture's clipboard commands: Paste while the clipboard holds a picture.
      {"CutItem", AnyDocument}, {"CopyItem", AnyDocument}, {"PastetoRect1", PictureToPasteInto},
      {"PasteasNewImage1", PictureToPaste},
      // Select.
      {"SelectAll1", AnyDocument}, {"Unselect1", AnyDocument}, {"InvertSelection1", AnyDocument},
      {"CustomSelection1", AnyDocument}, {"SaveSelection1", AnyDocument}, {"RestoreSelection1", AnyDocument},
      {"Rectangle1", AnyDocument}, {"Polygon1", AnyDocument}, {"Circle1", AnyDocument}, {"Lasso1", AnyDocument},
      {"MagicWand1", AnyDocument}, {"SetMagicWandTolerance1", AnyDocument},
      // Tools > Metadata and the ratings: they change the document's file.
      {"LosslessTransform1", AnyDocument}, {"UpdateExifThumbnail1", AnyDocument}, {"UpdateEXIFOrientation1", AnyDocument},
      {"ReplaceEXIFThumbnail1", AnyDocument}, {"Exif1", AnyDocument}, {"ExifThumbnail1", AnyDocument},
      {"EXIFGPS1", AnyDocument}, {"IPTC1", AnyDocument}, {"XMP1", AnyDocument},
      {"N5Excellent1", AnyDocument}, {"N4Good1", AnyDocument}, {"N3Average1", AnyDocument},
      {"N2BelowAverage1", AnyDocument}, {"N1Bad1", AnyDocument}, {"Unrated1", AnyDocument},
      {"Important1", AnyDocument}, {"Work1", AnyDocument}, {"Personal1", AnyDocument}, {"ToDo1", AnyDocument},
      {"Later1", AnyDocument}, {"Uncolored1", AnyDocument},
      // Colour and channel commands.
      {"ColorAdjust1", AnyDocument}, {"Autosharpness1", AnyDocument}, {"Autoequalize1", AnyDocument},
      {"AutoWhiteBalance1", AnyDocument}, {"AutoWhiteBalanceGrayWorld1", AnyDocument}, {"Autoluminosity1", AnyDocument},
      {"Grayscale1", AnyDocument}, {"Negative1", AnyDocument}, {"Reducecolors1", AnyDocument},
      {"ConverttoBW1", AnyDocument}, {"ConverttoTruecolor1", AnyDocument}, {"Calccolornumber1", AnyDocument},
      {"Histogram1", AnyDocument}, {"GetHSVchannels1", AnyDocument}, {"GetRGBchannels1", AnyDocument},
      {"SwapChannelRtoG", AnyDocument}, {"SwapChannelBtoR", AnyDocument}, {"SwapChannelBtoG", AnyDocument},
      {"SwapChannelGtoB", AnyDocument}, {"SwapChannelGtoR", AnyDocument}, {"SwapChannelRtoR", AnyDocument},
      {"SwapChannelBtoB", AnyDocument}, {"SwapChannelGtoG", AnyDocument},
      {"PickTransparencyColorButton", AnyDocument},
      // Image > Adjustments and Image > Effects: the submenus and the preview dialogs' commands.
      {"Adjustments1", AnyDocument}, {"Effects2", AnyDocument}, {"MatchColor1", AnyDocument},
      {"FrameMask1", AnyDocument}, {"Curves1", AnyDocument}, {"AutoImageEnhance1", AnyDocument},
      // Effects, merge and compare, clearing EXIF and IPTC or all metadata, GIF optimisation.
      {"Effects1", AnyDocument}, {"ApplyEffectsButton", AnyDocument}, {"Edgedetection1", AnyDocument},
      {"SoftShadows1", AnyDocument}, {"Sepia1", AnyDocument}, {"RemoveRedEyes1", AnyDocument},
      {"Merge1", AnyDocument}, {"VisualCompare1", AnyDocument}, {"VisualCompare2", AnyDocument},
      {"ClearBoth1", AnyDocument}, {"ClearAll1", AnyDocument}, {"OptimizeGIFImage1", AnyDocument},
  };
  return rules;
}

bool CommandEnabled(const QString& command, const TEditorState& state, bool* known) {
  for (const TEnablingRule& r : EnablingTable()) {
    if (command == QLatin1String(r.command)) {
      if (known) *known = true;
      return r.enabled(state);
    }
  }
  if (known) *known = false;
  return false;
}

}  // namespace korvana::editor
