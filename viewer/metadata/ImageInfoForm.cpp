#include "viewer/metadata/ImageInfoForm.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/imageview/ImageView.h"
#include "platform/imaging/Imaging.h"
#include "platform/sys/FormatSettings.h"
#include "platform/sys/Launcher.h"
#include "platform/text/TextCodec.h"
#include "platform/ui/MessageBox.h"
#include "shared/windows/HistogramBox.h"
#include "viewer/metadata/ImageGeoInfoForm.h"
#include "viewer/metadata/core/GeoTag.h"
#include "viewer/metadata/core/MapSettings.h"
#include "viewer/metadata/core/PaneWrite.h"

namespace korvana::viewer {

namespace {

constexpr int kExifPage = 0, kIptcPage = 1, kXmpPage = 2, kOtherPage = 3, kHistogramPage = 4;
constexpr const char* kExifFailed = "\n\rSorry, failed to inject EXIF tags";
constexpr const char* kIptcFailed = "\n\rSorry, failed to inject IPTC tags";
constexpr const char* kThumbnailFailed = "\n\rSorry, failed to inject EXIF thumbnail";

QTableWidget* MakeGrid(QWidget* parent, const char* name, int rows, int width0, int width1, const char* corner) {
  auto* g = new QTableWidget(rows, 2, parent);
  g->setObjectName(QString::fromLatin1(name));
  g->horizontalHeader()->hide();
  g->verticalHeader()->hide();
  g->setColumnWidth(0, width0);
  g->setColumnWidth(1, width1);
  g->verticalHeader()->setDefaultSectionSize(18);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                     QAbstractItemView::AnyKeyPressed);
  g->setWordWrap(true);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 2; ++c) g->setItem(r, c, new QTableWidgetItem);
  g->item(0, 0)->setText(QString::fromLatin1(corner));
  return g;
}

// The fixed first row and column: shaded, never edited.
void MarkFixed(QTableWidget* g) {
  const QBrush shade = g->palette().button();
  for (int r = 0; r < g->rowCount(); ++r)
    for (int c = 0; c < 2; ++c)
      if (r == 0 || c == 0) {
        QTableWidgetItem* item = g->item(r, c);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setBackground(shade);
      }
}

QString Cell(const QTableWidget* g, int row, int column) {
  const QTableWidgetItem* item = g->item(row, column);
  return item ? item->text() : QString();
}

void SetEditable(QTableWidgetItem* item, bool editable) {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable) f |= Qt::ItemIsEditable;
  item->setFlags(f);
}

QAction* ToolAction(QToolBar* bar, const char* name, const char* caption, const char* hint) {
  QAction* a = bar->addAction(QString::fromLatin1(caption));
  a->setObjectName(QString::fromLatin1(name));
  a->setToolTip(QString::fromLatin1(hint));
  return a;
}

}  // namespace

TImageInfoForm::TImageInfoForm(QWidget* parent) : QDockWidget(QStringLiteral("Image Info"), parent) {
  setObjectName(QStringLiteral("ImageInfoForm"));
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Splitter1 = new QSplitter(Qt::Vertical, body);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Panel1 = new QWidget(Splitter1);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setMinimumHeight(100);
  auto* top = new QHBoxLayout(Panel1);
  top->setContentsMargins(0, 0, 0, 0);
  Memo1 = new QPlainTextEdit(Panel1);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ImageEnView1 = new ImageView(Panel1);
  ImageEnView1->setObjectName(QStringLiteral("ImageEnView1"));
  ImageEnView1->setAutoShrink(true);
  ImageEnView1->setScrollBarsVisible(false);
  ImageEnView1->setFixedWidth(222);
  ImageEnView1->setContextMenuPolicy(Qt::CustomContextMenu);
  top->addWidget(Memo1, 1);
  top->addWidget(ImageEnView1);
  auto* lower = new QWidget(Splitter1);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  ToolBar2 = new QToolBar(lower);
  ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
  QAction* copy = ToolAction(ToolBar2, "CopyButton", "Copy", "Copy to Clipboard");
  QAction* save = ToolAction(ToolBar2, "SaveButton", "Save", "Save EXIF/IPTC/XMP Info");
  lowerLayout->addWidget(ToolBar2);
  PageControl1 = new QTabWidget(lower);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  StringGrid1 = MakeGrid(PageControl1, "StringGrid1", imaging::kExifRowCount + 1, 180, 462, "Property name");
  StringGrid2 = MakeGrid(PageControl1, "StringGrid2", imaging::kIptcRowCount + 1, 250, 393, "Property name");
  StringGrid3 = MakeGrid(PageControl1, "StringGrid3", 2, 180, 485, "Keys");
  for (int row : {1, 49, 51, 52, 53, 54, 55, 56}) StringGrid1->setRowHeight(row, 55);
  for (int row : {1, 2, 3, 4, 12, 30}) StringGrid2->setRowHeight(row, 55);
  const QStringList& labels = imaging::ExifRowLabels();
  for (int r = 0; r < labels.size(); ++r) StringGrid1->item(r + 1, 0)->setText(labels[r]);
  const auto& iptc = imaging::IptcDatasetTable();
  for (size_t r = 0; r < iptc.size(); ++r) StringGrid2->item(int(r) + 1, 0)->setText(QString::fromUtf8(iptc[r].label));
  MarkFixed(StringGrid1);
  MarkFixed(StringGrid2);
  MarkFixed(StringGrid3);
  PageControl1->addTab(StringGrid1, QStringLiteral("EXIF"));
  PageControl1->addTab(StringGrid2, QStringLiteral("IPTC"));
  auto* xmpPage = new QWidget(PageControl1);
  auto* xmpLayout = new QVBoxLayout(xmpPage);
  TreeView1 = new QTreeWidget(xmpPage);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  XMPRichEdit = new QPlainTextEdit(xmpPage);
  XMPRichEdit->setObjectName(QStringLiteral("XMPRichEdit"));
  XMPRichEdit->setReadOnly(true);
  XMPRichEdit->setFixedHeight(89);
  XMPRichEdit->hide();
  xmpLayout->addWidget(TreeView1, 1);
  xmpLayout->addWidget(XMPRichEdit);
  PageControl1->addTab(xmpPage, QStringLiteral("XMP"));
  auto* otherPage = new QWidget(PageControl1);
  auto* otherLayout = new QVBoxLayout(otherPage);
  OtherRichEdit = new QPlainTextEdit(otherPage);
  OtherRichEdit->setObjectName(QStringLiteral("OtherRichEdit"));
  OtherRichEdit->setReadOnly(true);
  OtherRichEdit->setFixedHeight(89);
  OtherRichEdit->hide();
  otherLayout->addWidget(StringGrid3, 1);
  otherLayout->addWidget(OtherRichEdit);
  PageControl1->addTab(otherPage, QStringLiteral("Other"));
  auto* histPage = new QWidget(PageControl1);
  auto* histLayout = new QVBoxLayout(histPage);
  auto* histBar = new QHBoxLayout;
  ComboBox1 = new QComboBox(histPage);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems({"RGB (Gray)", "Red", "Green", "Blue", "All"});
  ComboBox1->setCurrentIndex(4);
  ComboBox2 = new QComboBox(histPage);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->addItems({"Bars", "Lines", "Filled Lines"});
  ComboBox2->setCurrentIndex(1);
  histBar->addWidget(new QLabel(QStringLiteral("Channel:"), histPage));
  histBar->addWidget(ComboBox1);
  histBar->addWidget(new QLabel(QStringLiteral("Style:"), histPage));
  histBar->addWidget(ComboBox2);
  histBar->addStretch(1);
  HistogramBox1 = new THistogramBox(histPage);
  HistogramBox1->setObjectName(QStringLiteral("HistogramBox1"));
  histLayout->addLayout(histBar);
  histLayout->addWidget(HistogramBox1, 1);
  PageControl1->addTab(histPage, QStringLiteral("Histogram"));
  lowerLayout->addWidget(PageControl1, 1);
  layout->addWidget(Splitter1, 1);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({235, 394});
  ToolBar1 = new QToolBar(body);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  SaveEXIFinfo = ToolAction(ToolBar1, "SaveEXIFinfo", "Save EXIF Info", "Saves EXIF Info");
  SaveIPTCinfo = ToolAction(ToolBar1, "SaveIPTCinfo", "Save IPTC Info", "Saves IPTC Info");
  ToolBar1->addSeparator();
  ShowInGoogleMaps = ToolAction(ToolBar1, "ShowInGoogleMaps", "Show in Google Maps", "Shows Image Location in Google Maps");
  PickupImageGeoInfo = ToolAction(ToolBar1, "PickupImageGeoInfo", "Pickup Image Geo Info", "Pickup Image Geo Info");
  ToolBar1->addSeparator();
  CloseButton1 = ToolAction(ToolBar1, "CloseButton1", "Clos&e", "Closes Image Info Window");
  SaveEXIFinfo->setEnabled(false);
  SaveIPTCinfo->setEnabled(false);
  ShowInGoogleMaps->setEnabled(false);
  layout->addWidget(ToolBar1);
  setWidget(body);
  resize(662, 629);

  // The pop-up menus of "Copy" and "Save" and of the picture box.
  auto* copyMenu = new QMenu(this);
  copyMenu->addAction(QStringLiteral("General"), this, [this] { CopyToClipboardGeneral1Click(); })
      ->setObjectName(QStringLiteral("CopyToClipboardGeneral1"));
  copyMenu->addAction(QStringLiteral("EXIF/IPTC/Other"), this, [this] { CopyToClipboardEXIFIPTCOther1Click(); })
      ->setObjectName(QStringLiteral("CopyToClipboardEXIFIPTCOther1"));
  auto* saveMenu = new QMenu(this);
  saveMenu->addAction(QStringLiteral("EXIF/IPTC to CSV"), this, [this] {
    if (PageControl1->currentIndex() == kExifPage) SaveExifGridAsCsv();
    else if (PageControl1->currentIndex() == kIptcPage) SaveIptcGridAsCsv();
  })->setObjectName(QStringLiteral("SaveEXIFIPTCtoCSV"));
  saveMenu->addAction(QStringLiteral("XMP to File"), this, [this] { SaveXMPToFile(); })
      ->setObjectName(QStringLiteral("SaveXMPToFile"));
  connect(copy, &QAction::triggered, this, [copyMenu] { copyMenu->popup(QCursor::pos()); });
  connect(save, &QAction::triggered, this, [saveMenu] { saveMenu->popup(QCursor::pos()); });
  auto* pictureMenu = new QMenu(this);
  pictureMenu->addAction(QStringLiteral("Save EXIF Thumbnail"), this, [this] { SaveEXIFThumbnail1Click(); })
      ->setObjectName(QStringLiteral("SaveEXIFThumbnail1"));
  pictureMenu->addAction(QStringLiteral("Update EXIF Thumbnail"), this, [this] { UpdateEXIFThumbnailClick(); })
      ->setObjectName(QStringLiteral("UpdateEXIFThumbnail"));
  connect(ImageEnView1, &QWidget::customContextMenuRequested, this,
          [this, pictureMenu](const QPoint& p) { pictureMenu->popup(ImageEnView1->mapToGlobal(p)); });

  connect(SaveEXIFinfo, &QAction::triggered, this, [this] { SaveEXIFinfoClick(); });
  connect(SaveIPTCinfo, &QAction::triggered, this, [this] { SaveIPTCinfoClick(); });
  connect(ShowInGoogleMaps, &QAction::triggered, this, [this] { ShowInGoogleMapsClick(); });
  connect(PickupImageGeoInfo, &QAction::triggered, this, [this] { PickupImageGeoInfoClick(); });
  connect(CloseButton1, &QAction::triggered, this, [this] { close(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) { PageControl1Change(page); });
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Memo1Change(); });
  connect(StringGrid1, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* item) { CellEdited(StringGrid1, item->row(), item->column()); });
  connect(StringGrid2, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* item) { CellEdited(StringGrid2, item->row(), item->column()); });
  connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this] { UpdateMapButton(); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
    std::array<bool, 4> shown{false, false, false, false};
    if (i == 0) shown[3] = true;
    else if (i >= 1 && i <= 3) shown[size_t(i - 1)] = true;
    else shown = {true, true, true, true};
    HistogramBox1->SetChannels(shown);
  });
  connect(ComboBox2, &QComboBox::currentIndexChanged, this,
          [this](int i) { HistogramBox1->SetStyle(THistogramBox::Style(std::clamp(i, 0, 2))); });
  connect(GeoTagHub(), &TGeoTagHub::positionAccepted, this, [this](const QStringList& rows) { ApplyGeoRows(rows); });
  SetRowEditing();
}

void TImageInfoForm::ReadParameters(const QString& path) {
  ShowInfo(path, path.isEmpty() ? imaging::TImageInfo() : imaging::ReadImageInfo(path));
}

void TImageInfoForm::ShowInfo(const QString& path, const imaging::TImageInfo& info) {
  SetDecimalSeparator(QStringLiteral("."));
  filling_ = true;
  file_ = path;
  info_ = info;
  isJpeg_ = info.paramsRead && info.params.format == imaging::ImageFormat::Jpeg;
  ++loads_;
  const QStringList rows = imaging::ExifRowTexts(info);
  // Each value's hint is its whole text, so long values can be read without widening the column.
  for (int r = 0; r < rows.size(); ++r) {
    StringGrid1->item(r + 1, 1)->setText(rows[r]);
    StringGrid1->item(r + 1, 1)->setToolTip(rows[r]);
  }
  editedExif_.clear();
  ShowIptcTab();
  SetRowEditing();
  filling_ = false;
  SaveEXIFinfo->setEnabled(false);
  SaveIPTCinfo->setEnabled(false);
  PageControl1Change(PageControl1->currentIndex());
  UpdateMapButton();
}

void TImageInfoForm::ShowIptcTab() {
  const bool was = filling_;
  filling_ = true;
  const QStringList texts = imaging::IptcRowTexts(info_);
  for (int r = 0; r < texts.size(); ++r) {
    StringGrid2->item(r + 1, 1)->setText(texts[r]);
    StringGrid2->item(r + 1, 1)->setToolTip(texts[r]);
  }
  filling_ = was;
}

void TImageInfoForm::SetRowEditing() {
  const bool was = filling_;
  filling_ = true;
  for (int r = 1; r <= imaging::kExifRowCount; ++r)
    SetEditable(StringGrid1->item(r, 1), isJpeg_ && metadata::IsEditableExifRow(r));
  for (int r = 1; r <= imaging::kIptcRowCount; ++r) SetEditable(StringGrid2->item(r, 1), true);
  filling_ = was;
}

void TImageInfoForm::PageControl1Change(int page) {
  if (pageFilled_[page] == loads_ && page != kHistogramPage) return;
  pageFilled_[page] = loads_;
  if (page == kXmpPage) ReadXMPInfo();
  else if (page == kOtherPage) ShowOtherTab();
  else if (page == kHistogramPage) RefreshHistogram();
}

void TImageInfoForm::ReadXMPInfo() {
  TreeView1->clear();
  const QByteArray packet = info_.metadata.xmpPacket;
  if (packet.isEmpty()) {
    XMPRichEdit->clear();
    XMPRichEdit->hide();
    return;
  }
  XMPRichEdit->show();
  XMPRichEdit->setPlainText(QString::fromUtf8(packet) + QStringLiteral("\r\n"));
  const metadata::XmpTree tree = metadata::BuildXmpTree(packet);
  QList<QTreeWidgetItem*> parents;
  for (const metadata::XmpTreeNode& n : tree.nodes) {
    while (parents.size() > n.depth) parents.removeLast();
    QTreeWidgetItem* item = parents.isEmpty() ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(parents.last());
    item->setText(0, n.label);
    item->setData(0, Qt::UserRole, n.type);
    parents.append(item);
  }
  // A packet that is not well-formed shows what was read and the parser's report.
  if (!tree.error.isEmpty()) new QTreeWidgetItem(TreeView1, {QStringLiteral("XML error: ") + tree.error});
  TreeView1->expandAll();
  if (QTreeWidgetItem* first = TreeView1->topLevelItem(0)) {
    TreeView1->setCurrentItem(first);
    TreeView1->scrollToItem(first, QAbstractItemView::PositionAtTop);
  }
}

void TImageInfoForm::ShowOtherTab() {
  const QList<QPair<QString, QString>> texts =
      info_.params.format == imaging::ImageFormat::Png ? metadata::PngTextChunksOfFile(file_) : QList<QPair<QString, QString>>();
  StringGrid3->clearContents();
  StringGrid3->setRowCount(std::max<qsizetype>(2, texts.size() + 1));
  for (int r = 0; r < StringGrid3->rowCount(); ++r)
    for (int c = 0; c < 2; ++c) StringGrid3->setItem(r, c, new QTableWidgetItem);
  StringGrid3->item(0, 0)->setText(QStringLiteral("Keys"));
  MarkFixed(StringGrid3);
  OtherRichEdit->clear();
  QStringList lines;
  for (int i = 0; i < texts.size(); ++i) {
    StringGrid3->item(i + 1, 0)->setText(texts[i].first);
    StringGrid3->item(i + 1, 1)->setText(texts[i].second);
    const QString line = texts[i].first + QStringLiteral(" : ") + texts[i].second;
    if (line.size() >= StringGrid3->columnWidth(0)) lines << line;
  }
  OtherRichEdit->setPlainText(lines.join(u'\n'));
  OtherRichEdit->setVisible(!lines.isEmpty());
}

void TImageInfoForm::RefreshHistogram() { HistogramBox1->SetHistogram(metadata::ComputeHistogram(ImageEnView1->image())); }

QStringList TImageInfoForm::ExifCells() const {
  QStringList out;
  for (int r = 1; r <= imaging::kExifRowCount; ++r) out << Cell(StringGrid1, r, 1);
  return out;
}

QStringList TImageInfoForm::IptcCells() const {
  QStringList out;
  for (int r = 1; r <= imaging::kIptcRowCount; ++r) out << Cell(StringGrid2, r, 1);
  return out;
}

void TImageInfoForm::SetExifCell(int row, const QString& text) {
  if (row >= 1 && row <= imaging::kExifRowCount) StringGrid1->item(row, 1)->setText(text);
}

void TImageInfoForm::SetIptcCell(int row, const QString& text) {
  if (row >= 1 && row <= imaging::kIptcRowCount) StringGrid2->item(row, 1)->setText(text);
}

void TImageInfoForm::CellEdited(QTableWidget* grid, int row, int column) {
  if (filling_ || column != 1 || row < 1) return;
  if (grid == StringGrid1) {
    editedExif_.insert(row);
    SaveEXIFinfo->setEnabled(isJpeg_);
    UpdateMapButton();
  } else if (grid == StringGrid2) {
    SaveIPTCinfo->setEnabled(isJpeg_);
  }
}

void TImageInfoForm::Memo1Change() {
  SaveEXIFinfo->setEnabled(false);
  SaveIPTCinfo->setEnabled(false);
  Memo1->moveCursor(QTextCursor::Start);
}

void TImageInfoForm::SaveEXIFinfoClick() {
  const QString path = host_.paneFile ? host_.paneFile() : file_;
  if (path.isEmpty() || !isJpeg_ || !QFileInfo(path).isFile()) return;
  // Every cell is converted before the file is touched: a bad one is named and nothing is written.
  const metadata::GridWrite w = metadata::PaneExifWrite(ExifCells(), editedExif_);
  if (!w.ok()) {
    ShowWarning(this, QString::fromLatin1(kExifFailed) + QStringLiteral("\n\r") + w.CellText());
    return;
  }
  QString error;
  if (!w.write.exif.empty() && !imaging::WriteJpegFields(path, w.write, &error)) {
    ShowWarning(this, QString::fromLatin1(kExifFailed) + QStringLiteral("\n\r") + error);
    return;
  }
  editedExif_.clear();
  if (host_.afterExifSave) host_.afterExifSave(path);
}

void TImageInfoForm::SaveIPTCinfoClick() {
  const QString path = host_.paneFile ? host_.paneFile() : file_;
  if (path.isEmpty() || !isJpeg_ || !QFileInfo(path).isFile()) return;
  QString error;
  if (!imaging::WriteJpegFields(path, metadata::PaneIptcWrite(IptcCells()), &error))
    ShowWarning(this, QString::fromLatin1(kIptcFailed) + QStringLiteral("\n\r") + error);
}

void TImageInfoForm::UpdateMapButton() {
  bool all = true;
  for (int row : {59, 60, 61, 63, 64, 65}) all = all && !Cell(StringGrid1, row, 1).isEmpty();
  ShowInGoogleMaps->setEnabled(all);
}

void TImageInfoForm::ShowInGoogleMapsClick() {
  QStringList rows;
  for (int row = 59; row <= 66; ++row) rows << Cell(StringGrid1, row, 1);
  // Only a position whose numbers parse and lie in range is searched for.
  const QUrl url = metadata::MapSearchUrl(metadata::ReadMapSettings().searchSite, rows);
  if (!url.isEmpty()) ShellOpen(url.toString(QUrl::FullyEncoded));
}

void TImageInfoForm::PickupImageGeoInfoClick() { GetImageGeoInfoForm(parentWidget())->exec(); }

void TImageInfoForm::ApplyGeoRows(const QStringList& gpsRows) {
  if (!isVisible() || gpsRows.size() != 9) return;
  for (int k = 0; k < 9; ++k) SetExifCell(58 + k, gpsRows[k]);
  for (int k = 0; k < 9; ++k) editedExif_.insert(58 + k);
  ShowInGoogleMaps->setEnabled(true);
  SaveEXIFinfo->setEnabled(isJpeg_);
}

void TImageInfoForm::SaveEXIFThumbnail1Click() {
  const QString path = host_.paneFile ? host_.paneFile() : file_;
  if (path.isEmpty() || ImageEnView1->image().isNull()) return;
  QString error;
  if (!imaging::SaveImage(ImageEnView1->image(), path + QStringLiteral("_thumb.jpg"), {}, &error))
    ShowWarning(this, error);
}

void TImageInfoForm::UpdateEXIFThumbnailClick() {
  const QString path = (host_.paneFile ? host_.paneFile() : file_).trimmed();
  if (path.isEmpty() || !isJpeg_) return;
  const imaging::DecodeResult decoded = imaging::DecodeImage(path);
  if (!decoded.ok()) {
    ShowWarning(this, QString::fromLatin1(kThumbnailFailed));
    return;
  }
  const QImage thumb = decoded.image.scaledToWidth(160, Qt::SmoothTransformation);
  // Only the thumbnail and its directory are added; maker notes and the other segments stay.
  imaging::JpegFieldWrite write;
  write.exifThumbnail = thumb;
  QString error;
  if (!imaging::WriteJpegFields(path, write, &error)) {
    ShowWarning(this, QString::fromLatin1(kThumbnailFailed) + QStringLiteral("\n\r") + error);
    return;
  }
  if (host_.afterThumbnailSave) host_.afterThumbnailSave(path);
  ImageEnView1->setImage(imaging::ExifThumbnail(path));
}

void TImageInfoForm::CopyToClipboardGeneral1Click() { QApplication::clipboard()->setText(Memo1->toPlainText()); }

void TImageInfoForm::CopyToClipboardEXIFIPTCOther1Click() {
  QTableWidget* grid = nullptr;
  switch (PageControl1->currentIndex()) {
    case kExifPage: grid = StringGrid1; break;
    case kIptcPage: grid = StringGrid2; break;
    case kOtherPage: grid = StringGrid3; break;
    default: return;
  }
  // The grids select one cell at a time.
  const QTableWidgetItem* item = grid->currentItem();
  QApplication::clipboard()->setText((item ? item->text() : QString()) + QStringLiteral("\r\n"));
}

bool TImageInfoForm::SaveGridAsCsv(QTableWidget* grid, const QString& chosenName) {
  QString name = chosenName;
  if (name.isEmpty())
    name = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("Comma separated values (*.txt)"));
  if (name.isEmpty()) return false;
  if (!name.endsWith(QLatin1String(".txt"))) name += QStringLiteral(".txt");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QStringList lines;
  for (int r = 0; r < grid->rowCount(); ++r) lines << metadata::CommaTextLine({Cell(grid, r, 0), Cell(grid, r, 1)});
  QString error;
  const bool ok = WriteFileAtomic(name, EncodeText(JoinLinesCrLf(lines), TextEncoding::Utf16LE), &error);
  QApplication::restoreOverrideCursor();
  if (!ok) ShowWarning(this, error);
  return ok;
}

bool TImageInfoForm::SaveExifGridAsCsv(const QString& chosenName) { return SaveGridAsCsv(StringGrid1, chosenName); }
bool TImageInfoForm::SaveIptcGridAsCsv(const QString& chosenName) { return SaveGridAsCsv(StringGrid2, chosenName); }

bool TImageInfoForm::SaveXMPToFile(const QString& chosenName) {
  QString name = chosenName;
  if (name.isEmpty()) {
    QFileDialog dialog(this, QStringLiteral("Save XMP Info"), QString(), QStringLiteral("XMP Info (*.txt)"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    name = dialog.selectedFiles().first();
  }
  QString text;
  std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
    text += QString(depth, u'\t') + item->text(0) + QStringLiteral("\r\n");
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
  };
  for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) walk(TreeView1->topLevelItem(i), 0);
  QString error;
  if (!WriteFileAtomic(name, EncodeText(text, TextEncoding::Utf16LE), &error)) {
    ShowWarning(this, error);
    return false;
  }
  return true;
}

void TImageInfoForm::closeEvent(QCloseEvent* event) {
  QDockWidget::closeEvent(event);
  if (PageControl1->currentIndex() == kXmpPage) PageControl1->setCurrentIndex(kExifPage);
  emit closedByUser();
}

void TImageInfoForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDockWidget::keyPressEvent(event);
}

void TImageInfoForm::showEvent(QShowEvent* event) {
  QDockWidget::showEvent(event);
  const QPalette pal = palette();
  HistogramBox1->SetColors(pal.color(QPalette::Window), pal.color(QPalette::WindowText));
  UpdateMapButton();
}

TImageInfoForm* GetImageInfoForm(QWidget* owner) {
  static QPointer<TImageInfoForm> form;
  if (!form) {
    form = new TImageInfoForm(owner);
    form->hide();
  }
  return form;
}

}  // namespace korvana::viewer
