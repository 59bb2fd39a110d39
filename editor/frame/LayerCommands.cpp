// The frame's Layer menu: layers from the selection, removal, merging, arranging, centring,
// conversion to an image layer and the layer selection. GUI thread only.
#include <QAction>
#include <QMenu>
#include <QProgressBar>

#include "editor/document/MDIChild.h"
#include "editor/engine/view/EditorView.h"
#include "editor/frame/MainForm.h"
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
  // The tool mode deselects the layers; the new one stays the selected one.
  if (index > 0 && index < doc.Layers().size()) doc.Layers()[index].selected = true;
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
  QRectF r = doc.Layers()[i].rect;
  r.moveCenter(QRectF(QPointF(0, 0), QSizeF(doc.ImageSize())).center());
  doc.Layers()[i].rect = r;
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

}  // namespace korvana::editor
