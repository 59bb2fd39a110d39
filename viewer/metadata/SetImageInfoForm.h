#pragma once
// "Set Image Info": the batch metadata writer. One set of EXIF text fields, a rating, a GPS position
// and IPTC datasets written into every JPEG file of a list (the main window's selection or the
// selected favorites: whoever opens it hands the paths), with a progress bar, then "Done". Modal;
// one per Viewer, made on first use, kept until exit. GUI thread; the run pumps events between files.
#include <QDialog>
#include <QStringList>
#include <functional>

class QProgressBar;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QAction;

namespace korvana::viewer {

class TSetImageInfoForm : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString CurrentFileName MEMBER CurrentFileName)
 public:
  explicit TSetImageInfoForm(QWidget* parent);

  // The paths the list shows at each opening, in the source's order.
  void SetSource(std::function<QStringList()> source) { source_ = std::move(source); }

  QWidget* TopPanel = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QTableWidget* StringGrid1 = nullptr;  // EXIF, 20 rows
  QTableWidget* StringGrid2 = nullptr;  // IPTC, 32 rows
  QProgressBar* Progress1 = nullptr;
  QTreeWidget* VST1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QAction* GoandSaveEXIFIPTCInfo = nullptr;
  QAction* PickupImageGeoInfo = nullptr;
  QAction* CloseButton1 = nullptr;
  QString CurrentFileName;

  // The opening command (main window or favorites): progress 0, the labels, after a finished run the
  // list, the grids and the buttons back and the window windowHeight high (600 at 96 DPI, scaled by
  // the caller); then shown modally.
  void Open(int windowHeight);
  // The same for a list of its own (the selected favorites); the source set before serves again
  // at the next opening.
  void Open(int windowHeight, const QStringList& paths);
  // The EXIF labels of rows 1 to 19.
  Q_INVOKABLE void ReadParameters();
  void GoandSaveEXIFIPTCInfoClick();
  void ApplyGeoRows(const QStringList& gpsRows);
  QStringList ExifCells() const;
  QStringList IptcCells() const;
  // Files whose write failed in the last run, with the reason ("path: reason").
  const QStringList& Failures() const { return failures_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<QStringList()> source_;
  QStringList failures_;
  bool running_ = false;
  bool stop_ = false;
};

TSetImageInfoForm* GetSetImageInfoForm(QWidget* owner);

}  // namespace korvana::viewer
