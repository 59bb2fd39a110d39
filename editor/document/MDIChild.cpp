#include "editor/document/MDIChild.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/core/EditorRules.h"
#include "editor/engine/LayeredFile.h"
#include "editor/engine/PsdLayers.h"
#include "editor/engine/view/EditorView.h"
#include "platform/imaging/Imaging.h"
#include "platform/ui/MessageBox.h"

namespace korvana::editor {

namespace {
constexpr int kThumbSize = 140;
constexpr int kBlankWidth = 800;
constexpr int kBlankHeight = 600;

QPushButton* Button(const char* name, const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  return b;
}
QSpinBox* Spin(const char* name, int lo, int hi, int step, int value, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  s->setRange(lo, hi);
  s->setSingleStep(step);
  s->setValue(value);
  return s;
}
QImage BlankPage() {
  QImage page(kBlankWidth, kBlankHeight, QImage::Format_RGB888);
  page.fill(Qt::white);
  return page;
}
}  // namespace

TMDIChild::TMDIChild(QWidget* parent) : QWidget(parent) {
  setObjectName("MDIChild");
  setWindowTitle("No name");
  setAttribute(Qt::WA_DeleteOnClose);

  ImageEnView1 = new TEditorView(this);
  ImageEnView1->setObjectName("ImageEnView1");
  ImageEnView1->SetDocument(&doc_);
  ImageEnView1->setBackgroundColor(Qt::white);
  ImageEnView1->SetTool(TEditorTool::Scroll);
  BuildStrip();

  auto* splitter = new QSplitter(this);
  splitter->setObjectName("Splitter1");
  splitter->addWidget(ImageEnMView1);
  splitter->addWidget(ImageEnView1);
  splitter->setStretchFactor(1, 1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(splitter, 1);
  layout->addWidget(RightPanel);
  ShowStrip(false);

  connect(ImageEnView1, &ImageView::zoomedIn, this, [this](double) {
    UpdateCaption();
  });
  connect(ImageEnView1, &ImageView::zoomedOut, this, [this](double) { UpdateCaption(); });
  connect(ImageEnView1, &TEditorView::LayersChanged, this, [this] { Changed = true; });
  connect(ImageEnView1, &ImageView::keyPress, this, [this](QKeyEvent* e, bool* handled) {
    if (e->text() == "+" || e->text() == "-") {
      keyPressEvent(e);
      *handled = true;
    }
  });
  playTimer_ = new QTimer(this);
  connect(playTimer_, &QTimer::timeout, this, [this] {
    const int n = doc_.PageCount();
    if (n < 2) return;
    ImageEnMView1->setCurrentRow((ImageEnMView1->currentRow() + 1) % n);
    playTimer_->setInterval(std::max(10, PageDelayMs(ImageEnMView1->currentRow())));
  });
}

TMDIChild::~TMDIChild() = default;

void TMDIChild::BuildStrip() {
  ImageEnMView1 = new QListWidget(this);
  ImageEnMView1->setObjectName("ImageEnMView1");
  ImageEnMView1->setViewMode(QListView::IconMode);
  ImageEnMView1->setIconSize(QSize(kThumbSize, kThumbSize));
  ImageEnMView1->setResizeMode(QListView::Adjust);
  ImageEnMView1->setMovement(QListView::Static);
  ImageEnMView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ImageEnMView1->setSpacing(3);
  ImageEnMView1->setStyleSheet("QListWidget::item:selected { border: 3px solid red; }");
  ImageEnMView1->setMinimumWidth(161);
  connect(ImageEnMView1, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) ImageEnMView1ImageSelect(row);
  });

  RightPanel = new QScrollArea(this);
  RightPanel->setObjectName("RightPanel");
  RightPanel->setFixedWidth(209);
  RightPanel->setWidgetResizable(true);
  auto* inner = new QWidget(RightPanel);
  auto* v = new QVBoxLayout(inner);

  auto* display = new QGroupBox(" Display ", inner);
  PlayButton = Button("PlayButton", "Play", display);
  PlayButton->setCheckable(true);
  ColumnsEdit = Spin("ColumnsEdit", 0, 100, 1, 1, display);
  ColumnsEdit->setEnabled(false);
  AutoCheckBox = new QCheckBox("Auto", display);
  AutoCheckBox->setObjectName("AutoCheckBox");
  AutoCheckBox->setChecked(true);
  auto* gd = new QGridLayout(display);
  gd->addWidget(PlayButton, 0, 0, 1, 2);
  gd->addWidget(new QLabel("Grid Columns:", display), 1, 0);
  gd->addWidget(ColumnsEdit, 1, 1);
  gd->addWidget(AutoCheckBox, 2, 0, 1, 2);

  auto* options = new QGroupBox(" Options ", inner);
  ThumbWidthEdit = Spin("ThumbWidthEdit", 100, 2400, 10, kThumbSize, options);
  ThumbHeightEdit = Spin("ThumbHeightEdit", 100, 2400, 10, kThumbSize, options);
  FrameDelayEdit = Spin("FrameDelayEdit", 0, 10000, 5, 0, options);
  auto* go = new QGridLayout(options);
  go->addWidget(new QLabel("Thumb Width:", options), 0, 0);
  go->addWidget(ThumbWidthEdit, 0, 1);
  go->addWidget(new QLabel("Thumb Height:", options), 1, 0);
  go->addWidget(ThumbHeightEdit, 1, 1);
  go->addWidget(new QLabel("Frame Delay (ms)", options), 2, 0);
  go->addWidget(FrameDelayEdit, 2, 1);

  auto* visible = new QGroupBox("Visible Frame", inner);
  visible->setObjectName("VisibleFrameGroup");
  PreviousFrameButton = Button("PreviousFrameButton", "<<", visible);
  NextFrameButton = Button("NextFrameButton", ">>", visible);
  auto* gv = new QHBoxLayout(visible);
  gv->addWidget(PreviousFrameButton);
  gv->addWidget(NextFrameButton);

  auto* resize = new QGroupBox("Resize All Frames at Once", inner);
  resize->setObjectName("ResizeAllGroup");
  ResizeAllFramesComboBox = new QComboBox(resize);
  ResizeAllFramesComboBox->setObjectName("ResizeAllFramesComboBox");
  ResizeAllFramesComboBox->addItems({"No Change", "Canvas to Same as Selected"});
  ApplyButton = Button("ApplyButton", "Apply", resize);
  auto* gr = new QVBoxLayout(resize);
  gr->addWidget(ResizeAllFramesComboBox);
  gr->addWidget(ApplyButton);

  UpdatePageButton = Button("UpdatePageButton", "Update Page", inner);
  AddPageButton = Button("AddPageButton", "Add Page", inner);
  DeletePageButton = Button("DeletePageButton", "Delete Page", inner);
  CopyPageButton = Button("CopyPageButton", "Copy Page", inner);
  PastePageButton = Button("PastePageButton", "Paste Page", inner);
  MoveUpButton = Button("MoveUpButton", "Move Up", inner);
  MoveDownButton = Button("MoveDownButton", "Move Down", inner);

  v->addWidget(display);
  v->addWidget(options);
  v->addWidget(visible);
  v->addWidget(resize);
  for (QPushButton* b : {UpdatePageButton, AddPageButton, DeletePageButton, CopyPageButton, PastePageButton,
                         MoveUpButton, MoveDownButton})
    v->addWidget(b);
  v->addStretch();
  RightPanel->setWidget(inner);

  connect(PlayButton, &QPushButton::clicked, this, &TMDIChild::PlayButtonClick);
  connect(PreviousFrameButton, &QPushButton::clicked, this, &TMDIChild::PreviousFrameButtonClick);
  connect(NextFrameButton, &QPushButton::clicked, this, &TMDIChild::NextFrameButtonClick);
  connect(FrameDelayEdit, &QSpinBox::valueChanged, this, &TMDIChild::FrameDelayEditChange);
  connect(AddPageButton, &QPushButton::clicked, this, &TMDIChild::AddPageButtonClick);
  connect(DeletePageButton, &QPushButton::clicked, this, &TMDIChild::DeletePageButtonClick);
  connect(UpdatePageButton, &QPushButton::clicked, this, &TMDIChild::UpdatePageButtonClick);
  connect(MoveUpButton, &QPushButton::clicked, this, &TMDIChild::MoveUpButtonClick);
  connect(MoveDownButton, &QPushButton::clicked, this, &TMDIChild::MoveDownButtonClick);
  connect(ApplyButton, &QPushButton::clicked, this, &TMDIChild::ApplyButtonClick);
  connect(AutoCheckBox, &QCheckBox::toggled, this, &TMDIChild::AutoCheckBoxClick);
  connect(ThumbWidthEdit, &QSpinBox::valueChanged, this, &TMDIChild::ThumbSizeChange);
  connect(ThumbHeightEdit, &QSpinBox::valueChanged, this, &TMDIChild::ThumbSizeChange);
}

void TMDIChild::ShowStrip(bool on) {
  ImageEnMView1->setVisible(on);
  RightPanel->setVisible(on);
}

double TMDIChild::Zoom() const { return ImageEnView1->zoom(); }

void TMDIChild::UpdateCaption() { SetCaptionText(DocumentCaption(path_, doc_.ImageSize(), Zoom())); }

void TMDIChild::SetCaptionText(const QString& text) {
  setWindowTitle(text);
  emit CaptionChanged();
}

void TMDIChild::ApplySettings(const TDocumentSettings& s, bool atCreation) {
  TEditorViewOptions& o = ImageEnView1->Options();
  o.selectionColor1 = s.rubberband1;
  o.selectionColor2 = s.rubberband2;
  o.gripColor1 = s.grip1;
  o.gripColor2 = s.grip2;
  o.gripSize = s.gripSize;
  o.drawLayerBoxes = s.drawLayerBoxes;
  o.chessboard = true;
  o.chessboardSquare = 6;
  o.minZoomDisplayGrid = 1200;
  ImageEnView1->setZoomFilter(ZoomFilter(std::clamp(s.zoomFilter, 0, 13)));
  ImageEnView1->setDelayZoomFilter(s.delayedFiltering);
  if (atCreation) {
    ImageEnView1->setWheelAction(s.zoomWithWheel ? ImageView::WheelAction::Zoom : ImageView::WheelAction::Scroll);
    ImageEnView1->setWheelInverted(s.zoomWithWheel);
    ImageEnView1->setScrollBarsVisible(!s.hideScrollBars);
  }
  ImageEnView1->Refresh();
}

void TMDIChild::MakeBlank(int width, int height) {
  doc_ = TDocument::Blank(width, height, Qt::white);
  ImageEnView1->SetDocument(&doc_);  // shows it
  ImageEnView1->setZoom(100);
  Changed = false;
}

bool TMDIChild::Load(const QString& path, QString* error) {
  extension_ = QFileInfo(path).suffix().toLower();
  if (extension_ == "ien") {
    QList<TLayer> layers;
    if (!LoadLayeredFile(path, &layers, error) || layers.isEmpty()) return false;
    doc_ = TDocument(layers[0].image);
    doc_.Layers() = layers;
    ImageEnView1->SetDocument(&doc_);
    ImageEnView1->Refresh();
    return true;
  }
  const int pages = imaging::FrameCount(path);
  if (pages > 1) {
    const QList<imaging::DecodeResult> frames = imaging::DecodeAllFrames(path);
    if (frames.isEmpty()) {
      if (error) *error = "no page could be read";
      return false;
    }
    doc_ = TDocument();
    for (int i = 0; i < frames.size(); ++i) {
      TPage page{frames[i].image, {}};
      page.params.dpiX = frames[i].params.dpiX > 0 ? frames[i].params.dpiX : 96;
      page.params.dpiY = frames[i].params.dpiY > 0 ? frames[i].params.dpiY : 96;
      // A frame without a display time of its own keeps the page's usual one.
      if (frames[i].params.frameDelayMs > 0) page.params.gifDelayMs = frames[i].params.frameDelayMs;
      doc_.InsertPage(i, page);
    }
    multiPage_ = true;
    delayEnabled_ = extension_ == "gif";
    ImageEnView1->SetDocument(&doc_);
    ShowStrip(true);
    FillStrip();
    return true;
  }
  const imaging::DecodeResult result = imaging::DecodeImage(path);
  if (!result.ok()) {
    if (error) *error = result.error;
    return false;
  }
  TPageParams params;
  if (result.params.dpiX > 0) params.dpiX = result.params.dpiX;
  if (result.params.dpiY > 0) params.dpiY = result.params.dpiY;
  // Converted pixels are sRGB: saving them with the old profile would shift their colours again.
  if (!result.profileConverted) params.iccProfile = result.iccProfile;
  doc_ = TDocument(result.image, params);
  if (extension_ == "psd" || extension_ == "psb") LoadPsdLayers(path);
  ImageEnView1->SetDocument(&doc_);  // shows it
  return true;
}

void TMDIChild::LoadPsdLayers(const QString& path) {
  QString error;
  const QList<TLayer> layers = LayersOfPsd(imaging::DecodePsdLayerRecords(path, &error));
  // Without readable layers the document keeps the file's composite picture.
  if (layers.isEmpty()) return;
  doc_.Layers()[0].image = layers[0].image;
  for (int i = 1; i < layers.size(); ++i) doc_.AddLayer(layers[i]);
  doc_.Layers()[0].locked = true;
  doc_.SetCurrentLayer(0);
}

void TMDIChild::MakeMultiPage() {
  doc_ = TDocument();
  doc_.InsertPage(0, {BlankPage(), {}});
  multiPage_ = true;
  delayEnabled_ = true;
  ImageEnView1->SetDocument(&doc_);
  ShowStrip(true);
  FillStrip();
  Changed = false;
}

QList<QImage> TMDIChild::PageImages() const {
  QList<QImage> pages;
  for (int i = 0; i < doc_.PageCount(); ++i) pages << doc_.Page(i).image;
  if (pages.isEmpty()) pages << doc_.Composed();
  return pages;
}

int TMDIChild::PageDelayMs(int index) const {
  return index >= 0 && index < doc_.PageCount() ? doc_.Page(index).params.gifDelayMs : 0;
}

bool TMDIChild::SaveUndo(const QString& caption) {
  QString error;
  if (!undo_.Push(doc_.Layers(), caption, &error)) {
    ShowWarning(this, error);
    return false;
  }
  return true;
}

void TMDIChild::ImageChanged() {
  ImageEnView1->Refresh();
  Changed = true;
}

// --- page strip

void TMDIChild::FillStrip() {
  const QSignalBlocker block(ImageEnMView1);
  ImageEnMView1->clear();
  for (int i = 0; i < doc_.PageCount(); ++i) {
    auto* item = new QListWidgetItem(ImageEnMView1);
    item->setIcon(QIcon(QPixmap::fromImage(doc_.Page(i).image.scaled(ImageEnMView1->iconSize(), Qt::KeepAspectRatio,
                                                                     Qt::SmoothTransformation))));
  }
  Renumber();
  shownPage_ = -1;
  if (doc_.PageCount() > 0) {
    ImageEnMView1->setCurrentRow(0);
    ImageEnMView1ImageSelect(0);
  }
  FrameDelayEdit->setEnabled(delayEnabled_);
}

void TMDIChild::Renumber() {
  for (int i = 0; i < ImageEnMView1->count() && i < doc_.PageCount(); ++i) {
    QListWidgetItem* item = ImageEnMView1->item(i);
    item->setText(PageTopText(i) + "\n" + PageInfoText(doc_.Page(i).image.size()));
    item->setData(Qt::UserRole, PageTopText(i));
  }
}

void TMDIChild::ImageEnMView1ImageSelect(int index) {
  if (index < 0 || index >= doc_.PageCount()) return;
  // Showing a page never stores the edits of the page shown before: only "Update Page" does.
  const int old = doc_.CurrentPage();
  const QImage oldImage = old < doc_.PageCount() ? doc_.Page(old).image : QImage();
  doc_.SelectPage(index);
  if (old != index && old < doc_.PageCount()) doc_.Page(old).image = oldImage;
  shownPage_ = index;
  ImageEnView1->Refresh();
  if (FrameDelayEdit->isEnabled()) {
    CurrentFrameDelay = QString::number(PageDelayMs(index));
    const QSignalBlocker block(FrameDelayEdit);
    FrameDelayEdit->setValue(PageDelayMs(index));
  }
  UpdateCaption();
}

void TMDIChild::SetPageButtonsEnabled(bool on) {
  FrameDelayEdit->setEnabled(on && delayEnabled_);
  for (QWidget* w : {static_cast<QWidget*>(findChild<QGroupBox*>("VisibleFrameGroup")),
                     static_cast<QWidget*>(findChild<QGroupBox*>("ResizeAllGroup"))})
    w->setEnabled(on);
  for (QPushButton* b : {UpdatePageButton, AddPageButton, DeletePageButton, CopyPageButton, PastePageButton,
                         MoveUpButton, MoveDownButton})
    b->setEnabled(on);
}

bool TMDIChild::Playing() const { return playTimer_->isActive(); }

void TMDIChild::PlayButtonClick() {
  if (PlayButton->isChecked()) {
    SetPageButtonsEnabled(false);
    playTimer_->start(std::max(10, PageDelayMs(ImageEnMView1->currentRow())));
  } else {
    playTimer_->stop();
    delayEnabled_ = true;  // releasing Play enables the delay edit in every case
    SetPageButtonsEnabled(true);
  }
}

void TMDIChild::StopPlaying() {
  if (!PlayButton->isChecked() && !playTimer_->isActive()) return;
  PlayButton->setChecked(false);
  PlayButtonClick();
}

void TMDIChild::PreviousFrameButtonClick() {
  const int row = ImageEnMView1->currentRow();
  if (row > 0) ImageEnMView1->setCurrentRow(row - 1);
}

void TMDIChild::NextFrameButtonClick() {
  const int row = ImageEnMView1->currentRow();
  if (row + 1 < ImageEnMView1->count()) ImageEnMView1->setCurrentRow(row + 1);
}

void TMDIChild::FrameDelayEditChange() {
  const int row = ImageEnMView1->currentRow();
  if (row < 0 || row >= doc_.PageCount()) return;
  const int ms = FrameDelayEdit->value();
  doc_.Page(row).params.gifDelayMs = ms;  // saved as GifDelayOfMs(ms) hundredths
  if (QString::number(ms) != CurrentFrameDelay) Changed = true;
}

void TMDIChild::AddPageButtonClick() {
  const int at = std::max(0, ImageEnMView1->currentRow());
  doc_.InsertPage(at, {BlankPage(), {}});
  const int keep = at;
  FillStrip();
  ImageEnMView1->setCurrentRow(keep);
  ImageEnMView1ImageSelect(keep);
  Changed = true;
}

void TMDIChild::DeletePageButtonClick() {
  const int row = ImageEnMView1->currentRow();
  if (row >= 0 && doc_.PageCount() > 1) {
    doc_.DeletePage(row);
    Changed = true;
    FillStrip();
    const int next = std::min(row, doc_.PageCount() - 1);
    ImageEnMView1->setCurrentRow(next);
    ImageEnMView1ImageSelect(next);
  }
  Renumber();
}

void TMDIChild::UpdatePageButtonClick() {
  const int row = ImageEnMView1->currentRow();
  if (row >= 0 && row < doc_.PageCount()) {
    SaveUndo("Update Page");
    doc_.Page(row).image = doc_.Composed();
    ImageEnMView1->item(row)->setIcon(QIcon(QPixmap::fromImage(
        doc_.Page(row).image.scaled(ImageEnMView1->iconSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation))));
    Changed = true;
  }
  Renumber();
}

void TMDIChild::MoveUpButtonClick() {
  const int row = ImageEnMView1->currentRow();
  if (!CanMovePage(row, -1, doc_.PageCount())) return;  // nothing outside the strip
  doc_.MovePage(row, row - 1);
  FillStrip();
  ImageEnMView1->setCurrentRow(row - 1);
  Changed = true;
}

void TMDIChild::MoveDownButtonClick() {
  const int row = ImageEnMView1->currentRow();
  if (!CanMovePage(row, 1, doc_.PageCount())) return;
  doc_.MovePage(row, row + 1);
  FillStrip();
  ImageEnMView1->setCurrentRow(row + 1);
  Changed = true;
}

void TMDIChild::ApplyButtonClick() {
  const int row = ImageEnMView1->currentRow();
  if (row < 0 || ResizeAllFramesComboBox->currentIndex() != 1) return;
  const QSize size = doc_.Page(row).image.size();
  for (int i = 0; i < doc_.PageCount(); ++i) {
    const QImage old = doc_.Page(i).image;
    QImage canvas(size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.drawImage((size.width() - old.width()) / 2, (size.height() - old.height()) / 2, old);
    p.end();
    doc_.Page(i).image = canvas;
  }
  FillStrip();
  ImageEnMView1->setCurrentRow(row);
  Changed = true;
}

void TMDIChild::AutoCheckBoxClick() { ColumnsEdit->setEnabled(!AutoCheckBox->isChecked()); }

void TMDIChild::ThumbSizeChange() {
  ImageEnMView1->setIconSize(QSize(ThumbWidthEdit->value(), ThumbHeightEdit->value()));
}

// --- events

void TMDIChild::showEvent(QShowEvent* event) {
  if (PlayButton->isChecked()) StopPlaying();
  QWidget::showEvent(event);
}

void TMDIChild::keyPressEvent(QKeyEvent* event) {
  if (multiPage_ && ImageEnMView1->hasFocus() && (event->text() == "+" || event->text() == "-")) {
    const int step = event->text() == "+" ? 10 : -10;
    ThumbWidthEdit->setValue(std::clamp(ThumbWidthEdit->value() + step, 100, 2400));
    ThumbHeightEdit->setValue(std::clamp(ThumbHeightEdit->value() + step, 100, 2400));
    return;
  }
  if (event->text() == "+") {
    ImageEnView1->setZoom(Zoom() * 2);
    UpdateCaption();
    return;
  }
  if (event->text() == "-") {
    ImageEnView1->setZoom(Zoom() / 2);
    UpdateCaption();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TMDIChild::closeEvent(QCloseEvent* event) {
  StopPlaying();
  if (Changed) {
    const MessageButton answer = ShowMessage(this, "Save changes to " + windowTitle() + "?", MessageKind::Confirmation,
                                             ButtonYes | ButtonNo | ButtonCancel, ButtonYes);
    if (answer == ButtonCancel) {
      event->ignore();
      return;
    }
    if (answer == ButtonYes) {
      // A save that is cancelled or fails keeps the document open: nothing is lost unasked.
      if (!saveOnClose || !saveOnClose(this)) {
        event->ignore();
        return;
      }
    } else {
      Changed = false;
    }
  }
  event->accept();
}

}  // namespace korvana::editor
