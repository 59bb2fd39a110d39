#pragma once
// "Match Color": the target document's name, the source chosen among the open documents, and a
// preview of the target (or of its selected area) recoloured after the source. Made on first use by
// the frame and kept until exit. The frame fills the lists and runs the command; the dialog only
// previews. GUI thread only.
#include <QDialog>
#include <QImage>
#include <QList>

#include "editor/adjust/PreviewSteps.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace korvana::editor::adjust {

class TMatchColorForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMatchColorForm(QWidget* parent = nullptr);

  QLineEdit* TargetEdit = nullptr;        // read-only
  QComboBox* SourceComboBox = nullptr;    // drop-down list of the open documents' file names
  ImageView* ImageEnView1 = nullptr;      // the preview
  QPushButton *OkButton = nullptr, *CancelButton = nullptr;

  // Fills the source list with the documents' file names and pictures (the list's order); nothing is
  // chosen then, and OK waits for a choice.
  void SetSources(const QStringList& names, const QList<QImage>& pictures);
  // The chosen source's picture; null when none is chosen.
  QImage SourcePicture() const;

  void SourceComboBoxSelect(int index);
  void TargetEditMouseEnter();
  void SourceComboBoxMouseEnter();
  // The preview's picture, saved as the start of every preview (the dialog's activation).
  void SetPreview(const QImage& picture);
  void FormActivate() { preview_.SaveUndo(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TPreviewSteps preview_;
  QList<QImage> pictures_;
};

}  // namespace korvana::editor::adjust
