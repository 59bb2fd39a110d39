#include "viewer/compare/CompareForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/imageview/ImageView.h"
#include "platform/imaging/ImageProcess.h"
#include "platform/imaging/Imaging.h"
#include "platform/sys/Trash.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Styles.h"
#include "viewer/compare/core/CompareFileOps.h"

namespace korvana::viewer {

namespace {

QToolButton* Button(QWidget* parent, const char* name, const char* caption, const char* hint, bool checkable) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(QString::fromUtf8(caption));
  b->setToolTip(QString::fromUtf8(hint));
  b->setCheckable(checkable);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

QAction* Item(QMenu* menu, const char* name, const QString& caption) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

QLabel* Measure(QGridLayout* grid, int row, const char* caption, const char* name) {
  grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0, Qt::AlignRight);
  auto* value = new QLabel(QStringLiteral("----------"));
  value->setObjectName(QString::fromLatin1(name));
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(value, row, 1);
  return value;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TCompareForm1::TCompareForm1(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CompareForm1"));
  setWindowTitle(QStringLiteral("Compare"));
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setMinimumSize(800, 600);
  BrowseForFolder = [](QWidget* owner, const QString& title) {
    return QFileDialog::getExistingDirectory(owner, title);
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  RotateCWButton = Button(ToolBar1, "RotateCWButton", "Rotate CW", "Rotate Clockwise", false);
  RotateCCWButton = Button(ToolBar1, "RotateCCWButton", "Rotate CCW", "Rotate Counter Clockwise", false);
  GaugeBar1 = new QScrollBar(Qt::Horizontal, ToolBar1);
  GaugeBar1->setObjectName(QStringLiteral("GaugeBar1"));
  GaugeBar1->setRange(5, 1600);
  GaugeBar1->setValue(100);
  GaugeBar1->setPageStep(20);
  GaugeBar1->setToolTip(QStringLiteral("Zoom"));
  GaugeBar1->setMinimumWidth(200);
  GaugeBar1->setContextMenuPolicy(Qt::CustomContextMenu);
  ZoomPopupMenu1 = new QMenu(this);
  ZoomPopupMenu1->setObjectName(QStringLiteral("ZoomPopupMenu1"));
  for (int value : {25, 33, 50, 100, 200, 300, 400, 600, 800, 1200, 1600}) {
    QAction* a = ZoomPopupMenu1->addAction(QString::number(value));
    a->setObjectName(QStringLiteral("Zoom%1").arg(value));
    connect(a, &QAction::triggered, this, [this, value] { GaugeBar1->setValue(value); });
  }
  connect(GaugeBar1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ZoomPopupMenu1->popup(GaugeBar1->mapToGlobal(at)); });
  ViewImage1 = Button(ToolBar1, "ViewImage1", "1", "View Image 1", true);
  ViewImage2 = Button(ToolBar1, "ViewImage2", "2", "View Image 2", true);
  ViewBothImages = Button(ToolBar1, "ViewBothImages", "Both", "View Both Images", true);
  ViewHistograms = Button(ToolBar1, "ViewHistograms", "Histogram", "View Histograms", true);
  CloseButton = Button(ToolBar1, "CloseButton", "&Close", "", false);
  for (QWidget* w : std::initializer_list<QWidget*>{RotateCWButton, RotateCCWButton, GaugeBar1, ViewImage1, ViewImage2,
                                                    ViewBothImages, ViewHistograms, CloseButton})
    ToolBar1->addWidget(w);
  layout->addWidget(ToolBar1);

  Panel3 = new QWidget(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  auto* panel3 = new QHBoxLayout(Panel3);
  panel3->setContentsMargins(0, 0, 0, 0);
  auto* toolBar2 = new QToolBar(Panel3);
  toolBar2->setObjectName(QStringLiteral("ToolBar2"));
  CopyMoveDeleteButton1 = Button(toolBar2, "CopyMoveDeleteButton1", " Copy / Move / Delete", "Copy/ Move / Delete Image 1", false);
  toolBar2->addWidget(CopyMoveDeleteButton1);
  ToolBar3 = new QToolBar(Panel3);
  ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
  CopyMoveDeleteButton2 = Button(ToolBar3, "CopyMoveDeleteButton2", " Copy / Move / Delete", "Copy/ Move / Delete Image 2", false);
  ToolBar3->addWidget(CopyMoveDeleteButton2);
  panel3->addWidget(toolBar2, 1);
  panel3->addWidget(ToolBar3, 1);
  layout->addWidget(Panel3);
  for (int image : {1, 2}) {
    QMenu* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("Image%1PopupMenu").arg(image));
    connect(Item(menu, image == 1 ? "Copy1" : "Copy2", QStringLiteral("Copy")), &QAction::triggered, this,
            [this, image] { CopyClick(image); });
    connect(Item(menu, image == 1 ? "Move1" : "Move2", QStringLiteral("Move")), &QAction::triggered, this,
            [this, image] { MoveClick(image); });
    connect(Item(menu, image == 1 ? "Delete1" : "Delete2", QStringLiteral("Delete")), &QAction::triggered, this,
            [this, image] { DeleteClick(image); });
    (image == 1 ? Image1PopupMenu : Image2PopupMenu) = menu;
    QToolButton* button = image == 1 ? CopyMoveDeleteButton1 : CopyMoveDeleteButton2;
    connect(button, &QToolButton::clicked, this, [menu] { menu->popup(QCursor::pos()); });
  }

  auto* views = new QHBoxLayout;
  views->setSpacing(0);
  ImageEnView1 = new ImageView(this);
  ImageEnView1->setObjectName(QStringLiteral("ImageEnView1"));
  ImageEnView2 = new ImageView(this);
  ImageEnView2->setObjectName(QStringLiteral("ImageEnView2"));
  for (ImageView* v : {ImageEnView1, ImageEnView2}) {
    v->setMouseInteract(ImageView::Scroll);
    v->setWheelAction(ImageView::WheelAction::Zoom);
    v->setScrollBarsVisible(false);
    v->setZoomFilter(ZoomFilter::FastLinear);
    v->setDelayZoomFilter(true);
    v->setMouseTracking(true);
    v->installEventFilter(this);
    views->addWidget(v, 1);
    const int image = v == ImageEnView1 ? 1 : 2;
    // A view's own zooming rewrites only its panel.
    connect(v, &ImageView::zoomChanged, this, [this, image] { UpdateStatusPanel(image); });
  }
  layout->addLayout(views, 1);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* panel1 = new QHBoxLayout(Panel1);
  panel1->setContentsMargins(0, 0, 0, 0);
  StatusBar1 = new QStatusBar(Panel1);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  StatusPanel[0] = new QLabel(QStringLiteral("Image A"), StatusBar1);
  StatusPanel[1] = new QLabel(QStringLiteral("Image B"), StatusBar1);
  for (int i = 0; i < 2; ++i) {
    StatusPanel[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
    StatusBar1->addWidget(StatusPanel[i], 1);
  }
  panel1->addWidget(StatusBar1);
  layout->addWidget(Panel1);

  Panel4 = new QWidget(this);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel4->setFixedHeight(201);
  auto* panel4 = new QHBoxLayout(Panel4);
  auto* measures = new QWidget(Panel4);
  measures->setObjectName(QStringLiteral("MeasuresPanel"));
  auto* grid = new QGridLayout(measures);
  Label4 = Measure(grid, 0, "Peak signal to noise ratio:", "Label4");
  Label6 = Measure(grid, 1, "Mean squared error:", "Label6");
  Label8 = Measure(grid, 2, "Root mean squared error:", "Label8");
  Label10 = Measure(grid, 3, "Peak absolute error:", "Label10");
  Label12 = Measure(grid, 4, "Mean absolute error:", "Label12");
  Label14 = Measure(grid, 5, "Match:", "Label14");
  Label16 = Measure(grid, 6, "Equality:", "Label16");
  grid->setColumnStretch(2, 1);
  HistogramBox1 = new THistogramBox(Panel4);
  HistogramBox1->setObjectName(QStringLiteral("HistogramBox1"));
  HistogramBox2 = new THistogramBox(Panel4);
  HistogramBox2->setObjectName(QStringLiteral("HistogramBox2"));
  panel4->addWidget(measures, 1);
  panel4->addWidget(HistogramBox1, 1);
  panel4->addWidget(HistogramBox2, 1);
  HistogramBox1->hide();
  HistogramBox2->hide();
  HistogramPopupMenu1 = new QMenu(this);
  HistogramPopupMenu1->setObjectName(QStringLiteral("HistogramPopupMenu1"));
  QMenu* channel = HistogramPopupMenu1->addMenu(QStringLiteral("Channel"));
  const struct {
    const char* name;
    const char* caption;
    std::array<bool, 4> shown;  // red, green, blue, gray
  } channels[] = {{"RGBGray1", "RGB (Gray)", {false, false, false, true}},
                  {"Red1", "Red", {true, false, false, false}},
                  {"Green1", "Green", {false, true, false, false}},
                  {"Blue1", "Blue", {false, false, true, false}},
                  {"All1", "All", {true, true, true, true}}};
  for (const auto& c : channels) {
    QAction* a = Item(channel, c.name, QString::fromUtf8(c.caption));
    a->setCheckable(true);
    channelItems_ << a;
    const std::array<bool, 4> shown = c.shown;
    connect(a, &QAction::triggered, this, [this, shown, a] { ChannelClick(shown, a); });
  }
  channelItems_.last()->setChecked(true);
  QMenu* style = HistogramPopupMenu1->addMenu(QStringLiteral("Style"));
  for (bool bars : {true, false}) {
    QAction* a = Item(style, bars ? "Bars1" : "Lines1", bars ? QStringLiteral("Bars") : QStringLiteral("Lines"));
    a->setCheckable(true);
    styleItems_ << a;
    connect(a, &QAction::triggered, this, [this, bars, a] { StyleClick(bars, a); });
  }
  styleItems_.last()->setChecked(true);
  for (THistogramBox* box : {HistogramBox1, HistogramBox2}) {
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this,
            [this, box](const QPoint& at) { HistogramPopupMenu1->popup(box->mapToGlobal(at)); });
  }
  layout->addWidget(Panel4);

  auto* panel2 = new QWidget(this);
  panel2->setObjectName(QStringLiteral("Panel2"));
  auto* panel2Layout = new QHBoxLayout(panel2);
  panel2Layout->setContentsMargins(0, 0, 0, 0);
  Button1 = Button(panel2, "Button1", "Compare", "", false);
  panel2Layout->addWidget(Button1);
  Button1->hide();
  panel2->hide();
  layout->addWidget(panel2);

  connect(Button1, &QToolButton::clicked, this, &TCompareForm1::Button1Click);
  connect(GaugeBar1, &QScrollBar::valueChanged, this, &TCompareForm1::GaugeBar1Change);
  connect(RotateCWButton, &QToolButton::clicked, this, &TCompareForm1::RotateCWButtonClick);
  connect(RotateCCWButton, &QToolButton::clicked, this, &TCompareForm1::RotateCCWButtonClick);
  connect(ViewImage1, &QToolButton::clicked, this, &TCompareForm1::ViewImage1Click);
  connect(ViewImage2, &QToolButton::clicked, this, &TCompareForm1::ViewImage2Click);
  connect(ViewBothImages, &QToolButton::clicked, this, &TCompareForm1::ViewBothImagesClick);
  connect(ViewHistograms, &QToolButton::clicked, this, &TCompareForm1::ViewHistogramsClick);
  connect(CloseButton, &QToolButton::clicked, this, &QDialog::reject);
  auto* help = new QAction(this);
  help->setObjectName(QStringLiteral("Help1"));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, [this] {
    if (Help) Help();
  });
  addAction(help);
}

int TCompareForm1::ShowPair(const QString& file1, const QString& file2) {
  CompareFile1 = file1;
  CompareFile2 = file2;
  ImageEnView1->setImage(imaging::DecodeImage(file1).image);
  ImageEnView2->setImage(imaging::DecodeImage(file2).image);
  for (ImageView* v : {ImageEnView1, ImageEnView2}) {
    v->setAutoShrink(true);
    v->fit(false);
  }
  UpdateStatusPanel(1);
  UpdateStatusPanel(2);
  const QWidget* owner = parentWidget();
  if (const QScreen* s = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen())
    setGeometry(s->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  return exec();
}

void TCompareForm1::CloseOpen() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<TCompareForm1*>(w); c && c->isVisible()) c->reject();
}

void TCompareForm1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TCompareForm1::FormShow() {
  // 1. The boxes take the style's colours.
  for (THistogramBox* box : {HistogramBox1, HistogramBox2})
    box->SetColors(palette().color(QPalette::Window), palette().color(QPalette::WindowText));
  // 4., 5.
  ViewBothImagesClick();
  Button1Click();
  // 6.
  HistogramBox1->SetHistogram(ComputeHistogram(ImageEnView1->image()));
  HistogramBox2->SetHistogram(ComputeHistogram(ImageEnView2->image()));
  // 7.
  for (ImageView* v : {ImageEnView1, ImageEnView2}) {
    v->setWheelInverted(true);
    v->setAutoShrink(false);
  }
  // 8.
  UpdateStatusPanel(1);
  UpdateStatusPanel(2);
}

void TCompareForm1::UpdateStatusPanel(int image) {
  const ImageView* v = image == 1 ? ImageEnView1 : ImageEnView2;
  StatusPanel[image - 1]->setText(CompareStatusText(QFileInfo(FileOf(image)).fileName(), v->image().size(), v->zoom()));
}

void TCompareForm1::Button1Click() {
  const QImage first = ImageEnView1->image();
  if (!first.isNull() && !ImageEnView2->image().isNull() && ImageEnView2->image().size() != first.size()) {
    ImageEnView2->lockPaint();
    ImageEnView2->setImage(imaging::Resample(ImageEnView2->image(), first.size(), imaging::ResampleFilter::Nearest));
    ImageEnView2->unlockPaint();
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  measures_ = MeasurePictures(first, ImageEnView2->image());
  QApplication::restoreOverrideCursor();
  Label4->setText(MinMaxText(measures_.psnr));
  Label6->setText(MinMaxText(measures_.mse));
  Label8->setText(MinMaxText(measures_.rmse));
  Label10->setText(MinMaxGeneralText(measures_.pae));
  Label12->setText(MinMaxText(measures_.mae));
  Label14->setText(MatchText(measures_.equal));
  Label16->setText(EqualityText(measures_.grayMatch));
}

void TCompareForm1::GaugeBar1Change() {
  const int position = GaugeBar1->value();
  for (ImageView* v : {ImageEnView1, ImageEnView2}) {
    v->lockPaint();
    v->setZoom(position);
    v->unlockPaint();
  }
  UpdateStatusPanel(1);
  UpdateStatusPanel(2);
}

void TCompareForm1::RotateCWButtonClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (ImageView* v : {ImageEnView1, ImageEnView2}) {
    v->lockPaint();
    v->setImage(imaging::Rotate90Clockwise(v->image()));
    v->unlockPaint();
  }
  QApplication::restoreOverrideCursor();
}

void TCompareForm1::RotateCCWButtonClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (ImageView* v : {ImageEnView1, ImageEnView2}) {
    v->lockPaint();
    v->setImage(imaging::Rotate90CounterClockwise(v->image()));
    v->unlockPaint();
  }
  QApplication::restoreOverrideCursor();
}

void TCompareForm1::ApplyViewWidths(int which) {
  viewing_ = which;
  ViewImage1->setChecked(which == 1);
  ViewImage2->setChecked(which == 2);
  ViewBothImages->setChecked(which == 0);
  ImageEnView1->setVisible(which != 2);
  ImageEnView2->setVisible(which != 1);
  ToolBar3->setVisible(which != 1);
  StatusPanel[0]->setVisible(which != 2);
  StatusPanel[1]->setVisible(which != 1);
  const bool histograms = ViewHistograms->isChecked();
  HistogramBox1->setVisible(histograms && which != 2);
  HistogramBox2->setVisible(histograms && which != 1);
  Panel4->findChild<QWidget*>(QStringLiteral("MeasuresPanel"))->setVisible(!histograms);
}

void TCompareForm1::ViewImage1Click() { ApplyViewWidths(1); }
void TCompareForm1::ViewImage2Click() { ApplyViewWidths(2); }
void TCompareForm1::ViewBothImagesClick() { ApplyViewWidths(0); }
void TCompareForm1::ViewHistogramsClick() { ApplyViewWidths(viewing_); }

void TCompareForm1::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Every resize returns to both pictures.
  ViewBothImagesClick();
}

void TCompareForm1::ChannelClick(const std::array<bool, 4>& channels, QAction* item) {
  HistogramBox1->SetChannels(channels);
  HistogramBox2->SetChannels(channels);
  for (QAction* a : channelItems_) a->setChecked(a == item);
}

void TCompareForm1::StyleClick(bool bars, QAction* item) {
  HistogramBox1->SetStyle(bars ? THistogramBox::Bars : THistogramBox::Lines);
  HistogramBox2->SetStyle(bars ? THistogramBox::Bars : THistogramBox::Lines);
  for (QAction* a : styleItems_) a->setChecked(a == item);
}

void TCompareForm1::CopyOrMove(int image, bool move) {
  const QString source = FileOf(image);
  const QString folder = BrowseForFolder ? BrowseForFolder(this, move ? QStringLiteral("Move To") : QStringLiteral("Copy To"))
                                         : QString();
  if (folder.isEmpty()) return;
  FileOpOutcome out = CopyOrMoveIntoFolder(source, folder, move, false);
  if (out.result == FileOpResult::TargetExists) {
    if (ShowMessage(this, ReplaceQuestion(out.target), MessageKind::Confirmation, ButtonYes | ButtonNo, ButtonNo) !=
        ButtonYes)
      return;
    out = CopyOrMoveIntoFolder(source, folder, move, true);
  }
  if (out.result == FileOpResult::Failed) ShowWarning(this, FileOpFailureText(source, move, out.error));
}

void TCompareForm1::CopyClick(int image) { CopyOrMove(image, false); }
void TCompareForm1::MoveClick(int image) { CopyOrMove(image, true); }

void TCompareForm1::DeleteClick(int image) {
  if (ShowMessage(this, QStringLiteral("Are you sure you want to move this file to the Recycle Bin?"), MessageKind::Warning,
                  ButtonYes | ButtonNo) != ButtonYes)
    return;
  const QString source = FileOf(image);
  QString error;
  if (!MoveToTrash(source, &error)) ShowWarning(this, TrashFailureText(source, error));
}

}  // namespace korvana::viewer
