#pragma once
// A document window of the Editor: one TDocument shown in the editing view, its undo list, its
// change flag and its path (kept in a field of its own; the caption is built from it, never parsed
// back), and, for multi-page documents, the page strip at the left and the page commands at the
// right. Lives inside the frame's MDI area; the frame owns the commands. GUI thread only.
#include <QWidget>
#include <functional>

#include "editor/engine/Document.h"
#include "editor/engine/Undo.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QCheckBox;
class QTimer;

namespace korvana::editor {

class TEditorView;
struct TDocumentSettings;

class TMDIChild : public QWidget {
  Q_OBJECT
 public:
  explicit TMDIChild(QWidget* parent = nullptr);
  ~TMDIChild() override;

  TEditorView* ImageEnView1 = nullptr;
  QListWidget* ImageEnMView1 = nullptr;  // the page strip
  QScrollArea* RightPanel = nullptr;
  QPushButton *PlayButton = nullptr, *PreviousFrameButton = nullptr, *NextFrameButton = nullptr,
              *ApplyButton = nullptr, *UpdatePageButton = nullptr, *AddPageButton = nullptr,
              *DeletePageButton = nullptr, *CopyPageButton = nullptr, *PastePageButton = nullptr,
              *MoveUpButton = nullptr, *MoveDownButton = nullptr;
  QSpinBox *FrameDelayEdit = nullptr, *ThumbWidthEdit = nullptr, *ThumbHeightEdit = nullptr,
           *ColumnsEdit = nullptr;
  QCheckBox* AutoCheckBox = nullptr;
  QComboBox* ResizeAllFramesComboBox = nullptr;

  bool Changed = false;
  bool fUpdating = true;
  QString CurrentFrameDelay;

  TDocument& Document() { return doc_; }
  const TDocument& Document() const { return doc_; }
  TUndoStack& Undo() { return undo_; }
  QString Path() const { return path_; }
  void SetPath(const QString& path) { path_ = path; }
  double Zoom() const;
  // The caption in its DocumentCaption form from the kept path, the image size and the zoom.
  void UpdateCaption();
  void SetCaptionText(const QString& text);
  QString Caption() const { return windowTitle(); }

  // Applies the view settings of the options dialog as they are now.
  void ApplySettings(const TDocumentSettings& settings, bool atCreation);

  // Loading: a blank picture, or the file (all pages when it has more than one). False with error set
  // when the file could not be read; the window stays with what was read.
  void MakeBlank(int width, int height);
  bool Load(const QString& path, QString* error);
  // A multi-page document of one blank page.
  void MakeMultiPage();
  bool IsMultiPage() const { return multiPage_; }
  // All pages as the strip holds them (the shown page with its layers merged).
  QList<QImage> PageImages() const;
  int PageDelayMs(int index) const;

  // Records the present state as an undo step with caption; false when it could not be recorded.
  bool SaveUndo(const QString& caption);
  // The picture changed by a command: repaint and mark changed.
  void ImageChanged();

  // Page strip handlers.
  void ImageEnMView1ImageSelect(int index);
  void FillStrip();
  void Renumber();
  void PlayButtonClick();
  void PreviousFrameButtonClick();
  void NextFrameButtonClick();
  void FrameDelayEditChange();
  void AddPageButtonClick();
  void DeletePageButtonClick();
  void UpdatePageButtonClick();
  void MoveUpButtonClick();
  void MoveDownButtonClick();
  void ApplyButtonClick();
  void AutoCheckBoxClick();
  void ThumbSizeChange();
  void StopPlaying();
  bool Playing() const;

  // The close question's answer provider and the save the frame runs on Yes (false: not saved).
  std::function<bool(TMDIChild*)> saveOnClose;
  std::function<void(TMDIChild*)> activated;
  std::function<void(TMDIChild*)> zoomedByView;
  std::function<void(int)> progress;

 signals:
  void CaptionChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildStrip();
  // A Photoshop file's layers over its background layer (locked and current); the composite stays
  // when the file has no readable layers.
  void LoadPsdLayers(const QString& path);
  void ShowStrip(bool on);
  void SetPageButtonsEnabled(bool on);

  TDocument doc_;
  TUndoStack undo_;
  QString path_;
  bool multiPage_ = false;
  QString extension_;
  QTimer* playTimer_ = nullptr;
  int shownPage_ = -1;
  bool delayEnabled_ = false;
};

// The options a new document window takes (copied from the options dialog by the frame).
struct TDocumentSettings {
  QColor rubberband1 = Qt::white, rubberband2 = Qt::red;
  QColor grip1 = Qt::white, grip2 = Qt::red;
  int gripSize = 5;
  bool extendedGrips = true;
  int zoomFilter = 9;
  bool delayedFiltering = true;
  bool markOuter = false;
  bool zoomWithWheel = true;
  bool hideScrollBars = true;
  bool drawLayerBoxes = false;
  int layerPreviewQuality = 1;
};

}  // namespace korvana::editor
