#include "viewer/metadata/SetImageInfoForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>


#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/MetadataFields.h"
#include "platform/ui/MessageBox.h"
#include "viewer/metadata/ImageGeoInfoForm.h"
#include "viewer/metadata/core/PaneWrite.h"

namespace korvana::viewer {

namespace {

QTableWidget* Grid(QWidget* parent, const char* name, int rows, int w0, int w1) {
  auto* g = new QTableWidget(rows, 2, parent);
  g->setObjectName(QString::fromLatin1(name));
  g->horizontalHeader()->hide();
  g->verticalHeader()->hide();
  g->setColumnWidth(0, w0);
  g->setColumnWidth(1, w1);
  g->verticalHeader()->setDefaultSectionSize(18);
  g->setStyleSheet(QStringLiteral("QTableWidget { background-color: #F9F8F4; }"));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 2; ++c) {
      auto* item = new QTableWidgetItem;
      if (r == 0 || c == 0) item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      g->setItem(r, c, item);
    }
  g->item(0, 0)->setText(QStringLiteral("Property name"));
  return g;
}

}  // namespace

TSetImageInfoForm::TSetImageInfoForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SetImageInfoForm"));
  setWindowTitle(QStringLiteral("Set Image Info"));
  resize(996, 711);
  auto* layout = new QVBoxLayout(this);
  TopPanel = new QWidget(this);
  TopPanel->setObjectName(QStringLiteral("TopPanel"));
  TopPanel->setMinimumHeight(280);
  auto* topLayout = new QVBoxLayout(TopPanel);
  topLayout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = new QTabWidget(TopPanel);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  StringGrid1 = Grid(PageControl1, "StringGrid1", 20, 170, 828);
  StringGrid2 = Grid(PageControl1, "StringGrid2", imaging::kIptcRowCount + 1, 230, 768);
  for (int row : {1, 3, 4, 5, 6, 7, 8, 9}) StringGrid1->setRowHeight(row, 55);
  for (int row : {1, 2, 3, 4, 12, 30}) StringGrid2->setRowHeight(row, 55);
  const auto& iptc = imaging::IptcDatasetTable();
  for (size_t r = 0; r < iptc.size(); ++r) StringGrid2->item(int(r) + 1, 0)->setText(QString::fromUtf8(iptc[r].label));
  PageControl1->addTab(StringGrid1, QStringLiteral("EXIF"));
  PageControl1->addTab(StringGrid2, QStringLiteral("IPTC"));
  topLayout->addWidget(PageControl1);
  layout->addWidget(TopPanel);
  Progress1 = new QProgressBar(this);
  Progress1->setObjectName(QStringLiteral("Progress1"));
  Progress1->setFixedHeight(16);
  Progress1->setValue(0);
  layout->addWidget(Progress1);
  VST1 = new QTreeWidget(this);
  VST1->setObjectName(QStringLiteral("VST1"));
  VST1->setHeaderLabels({QStringLiteral("File Name")});
  VST1->setColumnWidth(0, 500);
  VST1->setRootIsDecorated(false);
  layout->addWidget(VST1, 1);
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  auto action = [&](const char* name, const char* caption, const char* hint) {
    QAction* a = ToolBar1->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(QString::fromLatin1(hint));
    return a;
  };
  GoandSaveEXIFIPTCInfo = action("GoandSaveEXIFIPTCInfo", "Go and Save EXIF/IPTC Info", "Go and Save EXIF/IPTC Info");
  PickupImageGeoInfo = action("PickupImageGeoInfo", "Pickup Image Geo Info", "Pickup Image Geo Info");
  ToolBar1->addSeparator();
  CloseButton1 = action("CloseButton1", "Clos&e", "Closes Set Image Info Window");
  layout->addWidget(ToolBar1);
  connect(GoandSaveEXIFIPTCInfo, &QAction::triggered, this, [this] { GoandSaveEXIFIPTCInfoClick(); });
  connect(PickupImageGeoInfo, &QAction::triggered, this, [this] { GetImageGeoInfoForm(parentWidget())->exec(); });
  connect(CloseButton1, &QAction::triggered, this, [this] { reject(); });
  for (QTableWidget* g : {StringGrid1, StringGrid2})
    connect(g, &QTableWidget::itemChanged, this, [this] { GoandSaveEXIFIPTCInfo->setEnabled(true); });
  connect(GeoTagHub(), &TGeoTagHub::positionAccepted, this, [this](const QStringList& rows) { ApplyGeoRows(rows); });
  ReadParameters();
}

void TSetImageInfoForm::Open(int windowHeight) {
  Progress1->setValue(0);
  ReadParameters();
  if (VST1->isHidden()) {
    VST1->show();
    TopPanel->setEnabled(true);
    GoandSaveEXIFIPTCInfo->setEnabled(true);
    PickupImageGeoInfo->setEnabled(true);
    resize(width(), windowHeight);
  }
  CurrentFileName.clear();
  exec();
}

void TSetImageInfoForm::Open(int windowHeight, const QStringList& paths) {
  std::function<QStringList()> saved = std::move(source_);
  source_ = [paths] { return paths; };
  Open(windowHeight);
  source_ = std::move(saved);
}

void TSetImageInfoForm::ReadParameters() {
  const QStringList& labels = metadata::BatchExifLabels();
  const QSignalBlocker block(StringGrid1);
  for (int r = 0; r < labels.size(); ++r) StringGrid1->item(r + 1, 0)->setText(labels[r]);
}

QStringList TSetImageInfoForm::ExifCells() const {
  QStringList out;
  for (int r = 1; r < StringGrid1->rowCount(); ++r) out << StringGrid1->item(r, 1)->text();
  return out;
}

QStringList TSetImageInfoForm::IptcCells() const {
  QStringList out;
  for (int r = 1; r < StringGrid2->rowCount(); ++r) out << StringGrid2->item(r, 1)->text();
  return out;
}

void TSetImageInfoForm::ApplyGeoRows(const QStringList& gpsRows) {
  if (!isVisible() || gpsRows.size() != 9) return;
  for (int k = 0; k < 9; ++k) StringGrid1->item(11 + k, 1)->setText(gpsRows[k]);
  GoandSaveEXIFIPTCInfo->setEnabled(true);
}

void TSetImageInfoForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setWindowTitle(QStringLiteral("Set Image Info"));
  if (running_) return;
  VST1->clear();
  const QStringList paths = source_ ? source_() : QStringList();
  for (const QString& p : paths) new QTreeWidgetItem(VST1, {p});
  CurrentFileName = paths.isEmpty() ? QString() : paths.last();
}

void TSetImageInfoForm::closeEvent(QCloseEvent* event) {
  // Closing during a run stops it after the file being written.
  if (running_) {
    stop_ = true;
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TSetImageInfoForm::GoandSaveEXIFIPTCInfoClick() {
  if (running_) return;
  // The grids are converted once, before any file: a bad cell is named and no file changes.
  const metadata::GridWrite w = metadata::BatchWrite(ExifCells(), IptcCells());
  if (!w.ok()) {
    ShowWarning(this, QStringLiteral("\n\rSorry, failed to inject EXIF tags\n\r") + w.CellText());
    return;
  }
  running_ = true;
  stop_ = false;
  failures_.clear();
  CloseButton1->setEnabled(false);
  GoandSaveEXIFIPTCInfo->setEnabled(false);
  PickupImageGeoInfo->setEnabled(false);
  const int listHeight = VST1->height();
  VST1->hide();
  resize(width(), std::max(minimumHeight(), height() - listHeight));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();

  setWindowTitle(QStringLiteral("Set Image Info - Creating list..."));
  const int rows = VST1->topLevelItemCount();
  Progress1->setValue(0);
  Progress1->setMaximum(std::max(rows, 1));
  QStringList work;
  for (int i = 0; i < rows; ++i) {
    VST1->setCurrentItem(VST1->topLevelItem(i));
    work << VST1->topLevelItem(i)->text(0);
    Progress1->setValue(i + 1);
    QApplication::processEvents();
  }
  setWindowTitle(QStringLiteral("Set Image Info - Setting EXIF Info ..."));
  Progress1->setValue(0);
  Progress1->setMaximum(std::max<int>(int(work.size()), 1));
  // Only JPEG files are written, several at a time; one file that fails does not end the run.
  const bool anything = !w.write.exif.empty() || w.write.writeIptc;
  failures_ = metadata::WriteFieldsToFiles(anything ? work : QStringList(), w.write, [this](int done) {
    Progress1->setValue(done);
    QApplication::processEvents();
    return !stop_;
  });
  Progress1->setValue(int(work.size()));
  TopPanel->setEnabled(false);
  QApplication::restoreOverrideCursor();
  CloseButton1->setEnabled(true);
  setWindowTitle(QStringLiteral("Set Image Info - Done"));
  running_ = false;
  if (!failures_.isEmpty())
    ShowWarning(this, QStringLiteral("\n\rSorry, failed to inject EXIF tags\n\r") + failures_.join(QStringLiteral("\n\r")));
}

TSetImageInfoForm* GetSetImageInfoForm(QWidget* owner) {
  static QPointer<TSetImageInfoForm> form;
  if (!form) form = new TSetImageInfoForm(owner);
  return form;
}

}  // namespace korvana::viewer
