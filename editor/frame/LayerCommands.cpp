// The frame's Layer menu: layers from the selection, removal, merging, arranging, centring,
// conversion to an image layer and the layer selection. GUI thread only.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>

#include "editor/core/EditorRules.h"
#include "editor/document/MDIChild.h"
#include "editor/engine/LayerGeometry.h"
#include "editor/engine/clipboard/Clipboard.h"
#include "editor/engine/view/EditorView.h"
#include "editor/frame/MainForm.h"
#include "platform/sys/MulDiv.h"
#include "platform/ui/MessageBox.h"

namespace korvana::editor {

namespace {
void LayersChanged(TMDIChild* child) {
  child->ImageEnView1->Refresh();
  child->Changed = true;
}
}  // namespace

void TMainForm::CreateLayer1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  TDocument& doc = child->Document();
  if (doc.Selection().IsEmpty()) {
    ShowMessage(this, "Please select an area first", MessageKind::Information, ButtonOK);
    return;
  }
  const int index = doc.CreateLayerFromSelection();
  doc.Selection().Clear();
  if (index > 0 && index < doc.Layers().size()) doc.Layers()[index].selected = true;
  LayersChanged(child);
  PressTool(SelectLayersButton);
  // The tool mode deselects the layers; the new one stays the selected one, and goes on the clipboard.
  if (index > 0 && index < doc.Layers().size()) doc.Layers()[index].selected = true;
  Copy2Click();
  child->ImageEnView1->viewport()->update();
  ApplyEnablingTable();
}

void TMainForm::DeleteLayerButtonClick() {
  TMDIChild* child = ActiveDocument();
  DeleteLayerButton->setChecked(false);
  if (!child) return;
  TDocument& doc = child->Document();
  bool any = false;
  for (int i = 1; i < doc.Layers().size(); ++i) any = any || doc.Layers()[i].selected;
  // The removal can be undone; its step has no caption of its own.
  if (any && child->SaveUndo(QString())) {
    doc.RemoveSelectedLayers();
    LayersChanged(child);
  }
  PressTool(SelectLayersButton);
  child->Undo().SetUndoCaption(0, QString());
  child->Undo().ClearAllRedo();
  UpdateMenu();
  ApplyEnablingTable();
}

void TMainForm::LayerMergeAll1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  ProgressBar1->show();
  child->Document().MergeAll();
  LayersChanged(child);
  ProgressBar1->hide();
  ApplyEnablingTable();
}

void TMainForm::ArrangeLayersClick(int position) {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  ArrangeLayers(&child->Document().Layers(), TArrange(position));
  LayersChanged(child);
  ApplyEnablingTable();
}

void TMainForm::LayerCenterLayer1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  TDocument& doc = child->Document();
  const int i = doc.CurrentLayer();
  if (i <= 0 || i >= doc.Layers().size()) return;
  doc.Layers()[i].rect = PlaceLayer(doc.Layers()[i].rect, QPointF(kLayerCentrePosition, kLayerCentrePosition),
                                     QSizeF(doc.ImageSize()));
  LayersChanged(child);
}

void TMainForm::ConverttoImageLayer1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  TDocument& doc = child->Document();
  const int i = doc.CurrentLayer();
  if (i <= 0 || i >= doc.Layers().size()) return;
  doc.ConvertToImageLayer(i, doc.Layers()[i].kind == TLayerKind::Text ? 1 : 2);
  LayersChanged(child);
}

void TMainForm::SelectAll2Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  for (TLayer& layer : child->Document().Layers()) layer.selected = true;
  child->ImageEnView1->viewport()->update();
  ApplyEnablingTable();
}

void TMainForm::Deselect2Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  for (TLayer& layer : child->Document().Layers()) layer.selected = false;
  child->ImageEnView1->viewport()->update();
  ApplyEnablingTable();
}

void TMainForm::Cut2Click() {
  TMDIChild* child = ActiveDocument();
  if (!child || !CutToClipboard(&child->Document(), TClipboardSource::Layer)) return;
  LayersChanged(child);
  ApplyEnablingTable();
}

void TMainForm::Copy2Click() {
  if (TMDIChild* child = ActiveDocument()) CopyToClipboard(child->Document(), TClipboardSource::Layer);
  ApplyEnablingTable();
}

void TMainForm::Paste3Click() {
  TMDIChild* child = ActiveDocument();
  if (!child || !PasteFromClipboard(&child->Document(), TClipboardSource::Layer)) return;
  LayersChanged(child);
  ApplyEnablingTable();
}

void TMainForm::LayerSizetoFit1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  TDocument& doc = child->Document();
  const int i = doc.CurrentLayer();
  if (i <= 0 || i >= doc.Layers().size() || doc.Layers()[i].kind != TLayerKind::Text) return;
  doc.Layers()[i].rect = SizeToText(doc.Layers()[i]);
  LayersChanged(child);
}

void TMainForm::LayerRestoreAspectRatio1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  TDocument& doc = child->Document();
  const int i = doc.CurrentLayer();
  if (i <= 0 || i >= doc.Layers().size()) return;
  doc.Layers()[i].rect = RestoreAspectRatio(doc.Layers()[i]);
  LayersChanged(child);
}

// --- the picture through the clipboard

void TMainForm::CutItemClick() {
  TMDIChild* child = ActiveDocument();
  if (!child || child->Document().Image().isNull()) return;
  // One undo step, "Cut", holds the picture as it was before the area was copied and cleared.
  if (!child->SaveUndo("Cut")) return;
  child->ImageEnView1->lockPaint();
  const bool cut = CutToClipboard(&child->Document(), TClipboardSource::Selection);
  child->ImageEnView1->unlockPaint();
  ProgressBar1->hide();
  if (!cut) child->Undo().Undo(&child->Document().Layers(), false);  // nothing was selected
  else child->ImageChanged();
  child->Undo().ClearAllRedo();
  UpdateMenu();
  ApplyEnablingTable();
}

void TMainForm::CopyItemClick() {
  TMDIChild* child = ActiveDocument();
  if (!child || child->Document().Image().isNull()) return;
  const bool area = !child->Document().Selection().IsEmpty();
  CopyToClipboard(child->Document(), area ? TClipboardSource::Selection : TClipboardSource::Auto);
  ApplyEnablingTable();
}

void TMainForm::PastetoRect1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  if (!CanPasteFromClipboard(TClipboardSource::Auto)) {
    ShowMessage(this, "There is no image in the clipboard.", MessageKind::Information, ButtonOK);
    return;
  }
  if (!child->SaveUndo("Paste")) return;
  child->ImageEnView1->lockPaint();
  const bool pasted = PasteFromClipboard(&child->Document(), TClipboardSource::Selection);
  child->ImageEnView1->unlockPaint();
  if (!pasted) {
    child->Undo().Undo(&child->Document().Layers(), false);
    UpdateMenu();
    return;
  }
  if (child->Document().Selection().IsEmpty()) {
    // The picture replaced the document's: it is a new picture now.
    OpenedFileName = NewDocumentName(DocumentCount());
    child->SetPath(OpenedFileName);
  }
  child->ImageChanged();
  child->UpdateCaption();
  child->Undo().ClearAllRedo();
  UpdateMenu();
  ShowNavigatorForActiveChild();
  ApplyEnablingTable();
}

void TMainForm::PasteasNewImage1Click() {
  if (!CanPasteFromClipboard(TClipboardSource::Auto)) {
    ShowMessage(this, "There is no image in the clipboard.", MessageKind::Information, ButtonOK);
    return;
  }
  TMDIChild* child = OpenDocument(NewDocumentName(DocumentCount()), true);
  OpenedFileName = NewDocumentName(DocumentCount());
  child->ImageEnView1->lockPaint();
  PasteFromClipboard(&child->Document(), TClipboardSource::Auto);
  child->SetPath(OpenedFileName);
  child->ImageChanged();
  child->UpdateCaption();
  // The window takes the picture's size with the frame's margins (at 96 DPI: 12 and 35 pixels).
  for (QMdiSubWindow* w : MdiArea->subWindowList())
    if (w->widget() == child && !w->isMaximized()) {
      const QSize size = child->Document().ImageSize();
      w->resize(size.width() + MulDiv(12, logicalDpiX(), 96), size.height() + MulDiv(35, logicalDpiY(), 96));
    }
  child->ImageEnView1->unlockPaint();
  child->Undo().ClearAllUndo();
  child->Undo().ClearAllRedo();
  UpdateMenu();
  ShowNavigatorForActiveChild();
  EnableMainMenu();
  ActiveFormChange();
}

}  // namespace korvana::editor
