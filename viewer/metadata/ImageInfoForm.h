#pragma once
// "Image Info": the image-information pane. A general text and the EXIF thumbnail above five pages
// (EXIF, IPTC, XMP, Other, Histogram); the EXIF and IPTC cells of a JPEG file can be edited and
// written back ("Save EXIF Info", "Save IPTC Info"), the EXIF thumbnail saved or renewed. It floats
// or docks at the side of its owner (the owner does the docking). One per Viewer, made on first use,
// kept until exit. GUI thread.
//
// The values come from the headless tables of platform/imaging/MetadataFields; the writes from
// viewer/metadata/core/PaneWrite, so only the edited cells reach the file.
#include <QDockWidget>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/imaging/MetadataFields.h"
#include "viewer/metadata/core/PaneTexts.h"

class QComboBox;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QAction;

namespace korvana {
class ImageView;
class THistogramBox;
}

namespace korvana::viewer {

// What the pane asks of the Viewer's other windows.
struct TImageInfoHost {
  // The file the write commands act on (the favorites' current line while they show, else the
  // main window's selected file); empty when there is none.
  std::function<QString()> paneFile;
  // After "Save EXIF Info" wrote the file: the views show what it holds.
  std::function<void(const QString& path)> afterExifSave;
  // After "Update EXIF Thumbnail" wrote the file.
  std::function<void(const QString& path)> afterThumbnailSave;
};

class TImageInfoForm : public QDockWidget {
  Q_OBJECT
 public:
  explicit TImageInfoForm(QWidget* parent);

  void SetHost(TImageInfoHost host) { host_ = std::move(host); }

  QWidget* Panel1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  ImageView* ImageEnView1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QToolBar* ToolBar2 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QTableWidget* StringGrid1 = nullptr;  // EXIF, 96 rows
  QTableWidget* StringGrid2 = nullptr;  // IPTC, 32 rows
  QTreeWidget* TreeView1 = nullptr;
  QPlainTextEdit* XMPRichEdit = nullptr;
  QTableWidget* StringGrid3 = nullptr;  // Other
  QPlainTextEdit* OtherRichEdit = nullptr;
  QComboBox* ComboBox1 = nullptr;  // channel
  QComboBox* ComboBox2 = nullptr;  // style
  THistogramBox* HistogramBox1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QAction* SaveEXIFinfo = nullptr;
  QAction* SaveIPTCinfo = nullptr;
  QAction* ShowInGoogleMaps = nullptr;
  QAction* PickupImageGeoInfo = nullptr;
  QAction* CloseButton1 = nullptr;

  // Fills the grids, and the active XMP, Other or Histogram page, from the file's parameters and
  // metadata (read here, without the pixels). An empty path empties them.
  void ReadParameters(const QString& path);
  // The same from a read made elsewhere.
  void ShowInfo(const QString& path, const imaging::TImageInfo& info);
  QString ShownFile() const { return file_; }
  // The value texts of the EXIF grid's rows 1 to 95 as shown now (edits included).
  QStringList ExifCells() const;
  QStringList IptcCells() const;
  // Sets a value cell as the user or the geo-tag picker does: it counts as edited.
  void SetExifCell(int row, const QString& text);
  void SetIptcCell(int row, const QString& text);
  // Called when the general text changes (a new file): both saves off.
  void Memo1Change();

  void SaveEXIFinfoClick();
  void SaveIPTCinfoClick();
  void ShowInGoogleMapsClick();
  void PickupImageGeoInfoClick();
  void SaveEXIFThumbnail1Click();
  void UpdateEXIFThumbnailClick();
  void CopyToClipboardGeneral1Click();
  void CopyToClipboardEXIFIPTCOther1Click();
  bool SaveExifGridAsCsv(const QString& chosenName = QString());
  bool SaveIptcGridAsCsv(const QString& chosenName = QString());
  bool SaveXMPToFile(const QString& chosenName = QString());
  void UpdateMapButton();
  // The geo-tag picker's texts into rows 58 to 66.
  void ApplyGeoRows(const QStringList& gpsRows);

 signals:
  void closedByUser();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void PageControl1Change(int page);
  void ShowIptcTab();
  void ShowOtherTab();
  void ReadXMPInfo();
  void RefreshHistogram();
  void SetRowEditing();
  bool SaveGridAsCsv(QTableWidget* grid, const QString& chosenName);
  void CellEdited(QTableWidget* grid, int row, int column);

  TImageInfoHost host_;
  QString file_;
  imaging::TImageInfo info_;
  bool isJpeg_ = false;
  bool filling_ = false;
  QSet<int> editedExif_;
  int pageFilled_[5] = {0, 0, 0, 0, 0};  // the load count each page was last filled for
  int loads_ = 0;
};

// The pane, made on first use over owner.
TImageInfoForm* GetImageInfoForm(QWidget* owner);

}  // namespace korvana::viewer
