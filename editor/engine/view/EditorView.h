#pragma once
// The Editor's editing view: a document's composed picture in the suite's image view, with the
// chessboard under transparent pixels, the pixel grid from 1200 %, the selection outline in two
// alternating colours, grips around the selected layers, and the mouse tools that make selections
// and move, resize, rotate and create layers, and edit a text layer's text in place. The document is
// the caller's and must outlive the view; the view repaints from it on Refresh(). GUI thread only.
#include <QColor>
#include <QPolygon>
#include <QTimer>
#include <optional>

class QPlainTextEdit;

#include "editor/engine/Document.h"
#include "editor/engine/retouch/Retouch.h"
#include "platform/imageview/ImageView.h"

namespace korvana::editor {

enum class TEditorTool {
  Scroll,
  SelectRect,
  SelectEllipse,
  SelectPolygon,
  SelectLasso,
  MagicWand,
  SelectZoom,
  MoveLayers,        // also resizes by the grips and rotates by the rotation grip
  CreateShapeLayer,  // the default shape decides rectangle or ellipse
  CreateTextLayer,
  CreateLineLayer,
  CreatePolylineLayer,  // a click per point; a double click ends, a click on the first point closes
  CreateAngleLayer,     // three clicks: one arm's end, the vertex, the other arm's end
  Retouch,              // the retouch brush in the view's retouch mode, on the current layer
  Clone,                // Ctrl+click picks the source, then the brush paints from it
};

struct TEditorViewOptions {
  bool chessboard = true;
  int chessboardSquare = 6;
  int minZoomDisplayGrid = 1200;            // the pixel grid shows from this zoom on
  QColor selectionColor1 = Qt::black;       // the outline's two colours
  QColor selectionColor2 = Qt::white;
  QColor gripColor1 = Qt::black;            // selection grips
  QColor gripColor2 = Qt::white;
  int gripSize = 5;
  QColor layerGripColor1 = Qt::black;       // layer grips: black and lime, size 5
  QColor layerGripColor2 = QColor(0, 255, 0);
  int layerGripSize = 5;
  int rotationGripDistance = 20;            // view pixels above the top edge's middle
  bool drawLayerBoxes = true;
  double selectionAspectRatio = -1;          // <= 0: free
  int magicWandTolerance = 15;
  TLayerShape defaultShape = TLayerShape::Rectangle;
  TRetouchMode retouchMode = TRetouchMode::Blur;
  TBrush brush;
};

// The brush's properties dialog ("Brush Properties": size, strength, hardness); true and the
// brush changed on OK.
bool EditBrush(QWidget* parent, TBrush* brush);

class TEditorView : public ImageView {
  Q_OBJECT
 public:
  explicit TEditorView(QWidget* parent = nullptr);
  ~TEditorView() override;

  void SetDocument(TDocument* document);
  TDocument* Document() const { return document_; }
  // Composes the document again and shows it (keeps the zoom).
  void Refresh();

  void SetTool(TEditorTool tool);
  TEditorTool Tool() const { return tool_; }
  TEditorViewOptions& Options() { return options_; }
  const TEditorViewOptions& Options() const { return options_; }

  // The picture as shown: the composition over the chessboard.
  QImage ShownImage() const { return image(); }

  // In-place text editing of a text layer: an editor over the layer that takes its text and font.
  // Commit writes the text back (and happens when the editor loses the focus); LayersCancelEditor
  // closes the editor, writing the text back when `apply` is set and leaving the layer as it was
  // otherwise (Escape). Double-clicking a text layer with the layer tools opens it.
  bool EditLayerText(int index);
  bool IsEditingText() const { return editor_ != nullptr; }
  QPlainTextEdit* TextEditor() const { return editor_; }
  void CommitLayerEditor();
  void LayersCancelEditor(bool apply = false);
  // The brush dialog for this view's brush.
  bool BrushShowPropertiesDialog() { return EditBrush(this, &options_.brush); }
  // Forgets the clone source (the next Ctrl+click picks a new one).
  void CancelCloneSource() { hasCloneSource_ = hasCloneOffset_ = false; }
  bool HasCloneSource() const { return hasCloneSource_; }
  // Points clicked so far for a polyline or angle layer (picture coordinates).
  const QList<QPointF>& PendingPoints() const { return clicks_; }

 signals:
  void SelectionChanged();
  void LayersChanged();
  void NewLayer(int index);
  // Before a retouch or clone stroke writes the first pixel (an undo step can be saved then), and
  // after its last.
  void ImageChanging();
  void ImageChanged();

 private:
  enum class Drag { None, Band, Lasso, MoveLayer, ResizeLayer, RotateLayer, CreateLayer, Paint };
  QPoint ToBitmap(QPoint viewPoint) const;
  void OnMouseDown(QMouseEvent* event, bool* handled);
  void OnMouseMove(QMouseEvent* event, bool* handled);
  void OnMouseUp(QMouseEvent* event, bool* handled);
  void OnPaintOver(QPainter* painter);
  int LayerAt(QPoint bitmapPoint) const;
  int GripAt(QPoint viewPoint, int layer) const;  // 0..7, -1 none
  bool OnRotationGrip(QPoint viewPoint, int layer) const;
  QPointF RotationGripInView(int layer) const;
  QRectF GripRect(QPointF viewCentre, int size) const;
  QList<QRectF> GripRects(const QRectF& viewRect, int size) const;
  void FinishPolygon();
  void ClickPoint(QPointF bitmapPoint, bool doubleClick);
  void AddPointsLayer(bool closed);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void PlaceTextEditor();
  bool StartPaint(QPointF bitmapPoint);
  void PaintTo(QPointF bitmapPoint);
  QPointF ToPaintedLayer(QPointF bitmapPoint) const;

  TDocument* document_ = nullptr;
  TEditorTool tool_ = TEditorTool::SelectRect;
  TEditorViewOptions options_;
  Drag drag_ = Drag::None;
  QPoint anchor_;          // bitmap point of the press
  QPoint current_;         // bitmap point now
  bool adding_ = false;    // Shift held at the press
  int dragLayer_ = -1;
  int dragGrip_ = -1;
  QRectF dragStartRect_;
  double dragStartRotation_ = 0;
  QPointF anchorF_;        // exact bitmap point of the press (rotation)
  QList<QPointF> clicks_;  // polyline and angle points
  QPointF hover_;          // bitmap point under the mouse (the rubber segment)
  QPlainTextEdit* editor_ = nullptr;  // a child of the viewport while open
  int editedLayer_ = -1;
  // Retouch and clone strokes: the layer painted, its picture while painted, the strokes.
  int paintLayer_ = -1;
  QImage painted_;
  std::optional<TRetouchStroke> retouch_;
  std::optional<TCloneStroke> clone_;
  bool hasCloneSource_ = false;
  bool hasCloneOffset_ = false;
  QPointF cloneSource_;
  QPointF cloneOffset_;  // source less destination, kept from the first clone stroke on
  QPolygon outline_;       // polygon and lasso points (bitmap)
  QTimer ants_;
  int antsPhase_ = 0;
};

}  // namespace korvana::editor
