#include "editor/batch/BatchForm.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/sys/FormatSettings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"

namespace korvana::editor::batch {

bool IsNumberEditKey(int key, const QString& text) {
  if (key == Qt::Key_Backspace || key == Qt::Key_Delete) return true;
  if (text.isEmpty()) return true;  // navigation keys type nothing
  return text.size() == 1 && text[0] >= '0' && text[0] <= '9';
}

namespace {

QComboBox* List(QWidget* parent, const char* name, const QStringList& items, int index, const QString& hint = {}) {
  auto* box = Named(new QComboBox(parent), name);
  box->addItems(items);
  box->setCurrentIndex(index);
  if (!hint.isEmpty()) box->setToolTip(hint);
  return box;
}

QLabel* ValueLabel(QWidget* parent, const char* name) {
  auto* label = Named(new QLabel("0", parent), name);
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance("-1000"));
  return label;
}

QSlider* Track(QWidget* parent, const char* name, int lo, int hi, int value) {
  auto* slider = Named(new QSlider(Qt::Horizontal, parent), name);
  slider->setRange(lo, hi);
  slider->setValue(value);
  return slider;
}

}  // namespace

std::function<QString(QWidget*, const QString&)>& TBatchForm::FolderChooser() {
  static std::function<QString(QWidget*, const QString&)> chooser = [](QWidget* parent, const QString& caption) {
    return QFileDialog::getExistingDirectory(parent, caption);
  };
  return chooser;
}

std::function<QString(QWidget*)>& TBatchForm::FavoritesChooser() {
  static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setNameFilter("Favorites (*.VFL *.vfl)");
    dialog.setDefaultSuffix("VFL");
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  return chooser;
}

TBatchForm::TBatchForm(QWidget* parent) : QDialog(parent) {
  setObjectName("BatchForm");
  setWindowTitle("Batch");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setMaximumWidth(764);

  auto* outer = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* content = new QWidget;
  scroll->setWidget(content);
  auto* main = new QVBoxLayout(content);

  GoWithRadioGroup = new TRadioGroup("GoWithRadioGroup", "Go With:", GoWithNames(), 3, content);
  GoWithRadioGroup->SetItemIndex(0);
  main->addWidget(GoWithRadioGroup);

  // actions: the selector and the list buttons, the list, then the parameter groups below them
  auto* selectorRow = new QHBoxLayout;
  ActionComboBox1 = List(content, "ActionComboBox1", ActionKindNames(), -1, "Action selection");
  selectorRow->addWidget(ActionComboBox1, 1);
  AddToListButton = Named(new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), {}, content), "AddToListButton");
  AddToListButton->setToolTip("Add to Action List");
  RemoveFromListButton =
      Named(new QPushButton(style()->standardIcon(QStyle::SP_DialogDiscardButton), {}, content), "RemoveFromListButton");
  RemoveFromListButton->setToolTip("Remove from Action List");
  selectorRow->addWidget(AddToListButton);
  selectorRow->addWidget(RemoveFromListButton);
  main->addLayout(selectorRow);
  main->addWidget(new QLabel("Action List", content));
  ActionListJvListBox = Named(new QListWidget(content), "ActionListJvListBox");
  ActionListJvListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ActionListJvListBox->setMaximumHeight(ActionListJvListBox->fontMetrics().lineSpacing() * 6 + 8);
  main->addWidget(ActionListJvListBox);
  main->addWidget(BuildParameters());

  // source
  auto* sourceGroup = Named(new QGroupBox("Source", content), "SourceGroup");
  auto* sourceRow = new QHBoxLayout(sourceGroup);
  SourceComboBox1 = List(sourceGroup, "SourceComboBox1", SourceNames(), -1, "Source selection");
  SourceEdit = Named(new QLineEdit(sourceGroup), "SourceEdit");
  SourceEdit->setReadOnly(true);
  BrowseButton1 = Named(new QToolButton(sourceGroup), "BrowseButton1");
  BrowseButton1->setText("Browse");
  BrowseButton1->setToolTip("Browse for Source Folder");
  BrowseButton1->setPopupMode(QToolButton::MenuButtonPopup);
  auto* sourceMenu = new QMenu(BrowseButton1);
  ReloadFolder1 = Named(sourceMenu->addAction("Reload"), "ReloadFolder1");
  ReloadFolder1->setEnabled(false);
  BrowseButton1->setMenu(sourceMenu);
  sourceRow->addWidget(SourceComboBox1);
  sourceRow->addWidget(SourceEdit, 1);
  sourceRow->addWidget(BrowseButton1);
  SourceEdit->hide();
  BrowseButton1->hide();
  main->addWidget(sourceGroup);

  // destination
  DestinationGroup = Named(new QGroupBox("Destination", content), "DestinationGroup");
  auto* dest = new QGridLayout(DestinationGroup);
  dest->addWidget(new QLabel("Destination Folder:", DestinationGroup), 0, 0);
  edtOutputFolder = Named(new QLineEdit(DestinationGroup), "edtOutputFolder");
  edtOutputFolder->setToolTip("Destination folder");
  dest->addWidget(edtOutputFolder, 0, 1);
  BrowseButton2 = Named(new QToolButton(DestinationGroup), "BrowseButton2");
  BrowseButton2->setText("Browse");
  BrowseButton2->setToolTip("Browse for Output Folder");
  BrowseButton2->setPopupMode(QToolButton::MenuButtonPopup);
  auto* destMenu = new QMenu(BrowseButton2);
  SameasSource1 = Named(destMenu->addAction(kSameAsSource), "SameasSource1");
  BrowseButton2->setMenu(destMenu);
  dest->addWidget(BrowseButton2, 0, 2);
  QStringList types;
  for (const TOutputType& t : OutputTypes()) types << t.caption;
  cmbOutputTypeFilter = List(DestinationGroup, "cmbOutputTypeFilter", types, 0, "Destination File Type");
  dest->addWidget(cmbOutputTypeFilter, 1, 1);
  KeepOriginalFile = Named(new QCheckBox("Keep Original File", DestinationGroup), "KeepOriginalFile");
  KeepOriginalFile->setToolTip("Keeps Original Filename with Adding Prefix Number");
  dest->addWidget(KeepOriginalFile, 1, 2);
  auto* compression = Named(new QGroupBox("Compression", DestinationGroup), "CompressionGroup");
  auto* comp = new QGridLayout(compression);
  const auto addCompression = [&](int row, int col, const char* caption, QComboBox* box) {
    comp->addWidget(new QLabel(caption, compression), row, col * 2);
    comp->addWidget(box, row, col * 2 + 1);
  };
  cmbTIFF_Compression = List(compression, "cmbTIFF_Compression", TiffCompressionNames(), TCompression{}.tiff);
  cmbPNG_Compression = List(compression, "cmbPNG_Compression", PngCompressionNames(), TCompression{}.png);
  cmbJPEG_Quality = List(compression, "cmbJPEG_Quality", JpegQualityNames(), int(JpegQualityNames().indexOf("90")));
  cmbBMP_Compression = List(compression, "cmbBMP_Compression", TwoCompressionNames(), TCompression{}.bmp);
  cmbPCX_Compression = List(compression, "cmbPCX_Compression", TwoCompressionNames(), TCompression{}.pcx);
  cmbPDF_Compression = List(compression, "cmbPDF_Compression", PdfCompressionNames(), TCompression{}.pdf);
  addCompression(0, 0, "TIFF Compression", cmbTIFF_Compression);
  addCompression(0, 1, "PNG Compression", cmbPNG_Compression);
  addCompression(1, 0, "JPEG Quality", cmbJPEG_Quality);
  addCompression(1, 1, "BMP Compression", cmbBMP_Compression);
  addCompression(2, 0, "PCX Compression", cmbPCX_Compression);
  addCompression(2, 1, "PDF Compression", cmbPDF_Compression);
  dest->addWidget(compression, 2, 0, 1, 3);
  DestinationGroup->setEnabled(false);
  main->addWidget(DestinationGroup);

  Memo1 = Named(new QPlainTextEdit(content), "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setPlainText(
      "Note! Some conversions may require an update of metadata \n(ex. EXIF Orientation). To update metadata, select "
      "Actions\n+Converting and add the Metadata action to the action list \nand check the option Update EXIF \nImage "
      "& EXIF Orientation.");
  Memo1->setStyleSheet("QPlainTextEdit { background: #cdeaff; color: black; }");
  Memo1->setMaximumHeight(Memo1->fontMetrics().lineSpacing() * 6 + 12);
  main->addWidget(Memo1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  OkButton = Named(new QPushButton("&Ok", this), "OkButton");
  OkButton->setDefault(true);
  OkButton->setEnabled(false);
  CancelButton = Named(new QPushButton("&Cancel", this), "CancelButton");
  bottom->addWidget(OkButton);
  bottom->addWidget(CancelButton);
  outer->addLayout(bottom);

  Help1 = Named(new QAction("Help", this), "Help1");
  Help1->setShortcut(Qt::Key_F1);
  addAction(Help1);

  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(Help1, &QAction::triggered, this, &TBatchForm::Help1Execute);
  connect(GoWithRadioGroup, &TRadioGroup::Click, this, &TBatchForm::GoWithRadioGroupClick);
  connect(ActionComboBox1, &QComboBox::activated, this, &TBatchForm::ActionComboBox1Change);
  connect(AddToListButton, &QPushButton::clicked, this, &TBatchForm::AddToListButtonClick);
  connect(RemoveFromListButton, &QPushButton::clicked, this, &TBatchForm::RemoveFromListButtonClick);
  connect(ActionListJvListBox, &QListWidget::itemDoubleClicked, this, &TBatchForm::ActionListJvListBoxDblClick);
  connect(SourceComboBox1, &QComboBox::activated, this, &TBatchForm::SourceComboBox1Change);
  connect(SourceEdit, &QLineEdit::textChanged, this, &TBatchForm::SourceEditChange);
  connect(BrowseButton1, &QToolButton::clicked, this, &TBatchForm::BrowseButton1Click);
  connect(ReloadFolder1, &QAction::triggered, this, &TBatchForm::ReloadFolder1Click);
  connect(BrowseButton2, &QToolButton::clicked, this, &TBatchForm::BrowseButton2Click);
  connect(SameasSource1, &QAction::triggered, this, &TBatchForm::SameasSource1Click);
}

QWidget* TBatchForm::BuildParameters() {
  ActionsGroup = Named(new QGroupBox("Action(s)"), "ActionsGroup");
  auto* layout = new QVBoxLayout(ActionsGroup);
  QWidget* g = ActionsGroup;
  const auto numberEdit = [&](const char* name, const char* upName, int lo, int hi, int step, int value,
                              QLineEdit** edit, QSpinBox** up) {
    *edit = Named(new QLineEdit(QString::number(value), g), name);
    (*edit)->installEventFilter(this);
    (*edit)->setMaximumWidth((*edit)->fontMetrics().horizontalAdvance("000000") + 12);
    *up = Named(new QSpinBox(g), upName);
    (*up)->setRange(lo, hi);
    (*up)->setSingleStep(step);
    (*up)->setValue(value);
    (*up)->setMaximumWidth((*up)->sizeHint().height() + 4);
    QLineEdit* e = *edit;
    connect(*up, &QSpinBox::valueChanged, e, [e](int v) { e->setText(QString::number(v)); });
  };

  // Resize Image
  DimensionsGroup = Named(new QGroupBox("Dimensions", g), "DimensionsGroup");
  {
    auto* grid = new QGridLayout(DimensionsGroup);
    numberEdit("edtWidth", "UpDown1", 1, 25000, 2, 800, &edtWidth, &UpDown1);
    numberEdit("edtHeight", "UpDown2", 1, 25000, 2, 600, &edtHeight, &UpDown2);
    ComboBox2 = List(DimensionsGroup, "ComboBox2", {"percent", "pixels"}, 1);
    ComboBox3 = List(DimensionsGroup, "ComboBox3", {"percent", "pixels"}, 1);
    CheckBoxWidth = Named(new QCheckBox(DimensionsGroup), "CheckBoxWidth");
    CheckBoxHeight = Named(new QCheckBox(DimensionsGroup), "CheckBoxHeight");
    CheckBoxWidth->setChecked(true);
    grid->addWidget(CheckBoxWidth, 0, 0);
    grid->addWidget(new QLabel("Width:", DimensionsGroup), 0, 1);
    grid->addWidget(edtWidth, 0, 2);
    grid->addWidget(UpDown1, 0, 3);
    grid->addWidget(ComboBox2, 0, 4);
    grid->addWidget(CheckBoxHeight, 1, 0);
    grid->addWidget(new QLabel("Height:", DimensionsGroup), 1, 1);
    grid->addWidget(edtHeight, 1, 2);
    grid->addWidget(UpDown2, 1, 3);
    grid->addWidget(ComboBox3, 1, 4);
    cbAspectRatio = Named(new QCheckBox("Aspect ratio", DimensionsGroup), "cbAspectRatio");
    cbAspectRatio->setToolTip("Maintain aspect ratio");
    cbAspectRatio->setChecked(true);
    grid->addWidget(cbAspectRatio, 2, 0, 1, 3);
    cmbFilter = List(DimensionsGroup, "cmbFilter", ResampleFilterCaptions(), 11, "Destination filter");
    grid->addWidget(cmbFilter, 2, 3, 1, 2);
    edtHeight->setEnabled(false);
    UpDown2->setEnabled(false);
    ComboBox3->setEnabled(false);
    connect(cbAspectRatio, &QCheckBox::clicked, this, &TBatchForm::cbAspectRatioClick);
    connect(CheckBoxWidth, &QCheckBox::clicked, this, &TBatchForm::CheckBoxWidthClick);
    connect(CheckBoxHeight, &QCheckBox::clicked, this, &TBatchForm::CheckBoxHeightClick);
  }
  // Brightness/Contrast
  BrightnessContrastGroup = Named(new QGroupBox(g), "BrightnessContrastGroup");
  {
    auto* grid = new QGridLayout(BrightnessContrastGroup);
    const QStringList changes{"Increase", "Decrease", "No Change"};
    BrightnessRadioGroup = new TRadioGroup("BrightnessRadioGroup", "Brightness", changes, 1, BrightnessContrastGroup);
    ContrastRadioGroup = new TRadioGroup("ContrastRadioGroup", "Contrast", changes, 1, BrightnessContrastGroup);
    BrightnessRadioGroup->SetItemIndex(2);
    ContrastRadioGroup->SetItemIndex(2);
    numberEdit("Edit1", "UpDownAmount", 0, 100, 10, 50, &Edit1, &UpDownAmount);
    grid->addWidget(BrightnessRadioGroup, 0, 0);
    grid->addWidget(ContrastRadioGroup, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Brightness / Contrast Value:", BrightnessContrastGroup), 1, 0);
    grid->addWidget(Edit1, 1, 1);
    grid->addWidget(UpDownAmount, 1, 2);
  }
  // Gamma Correction
  GammaGroup = Named(new QGroupBox("Gamma Correction", g), "GammaGroup");
  {
    auto* grid = new QGridLayout(GammaGroup);
    TrackBar1 = Track(GammaGroup, "TrackBar1", 1, 100, 10);
    GammaValue = Named(new QLineEdit(GammaGroup), "GammaValue");
    GammaValue->setReadOnly(true);
    GammaValue->setMaximumWidth(GammaValue->fontMetrics().horizontalAdvance("00000") + 12);
    auto* channels = new QGroupBox("Channels", GammaGroup);
    auto* row = new QHBoxLayout(channels);
    GammaRedChannel = Named(new QCheckBox("Red", channels), "GammaRedChannel");
    GammaGreenChannel = Named(new QCheckBox("Green", channels), "GammaGreenChannel");
    GammaBlueChannel = Named(new QCheckBox("Blue", channels), "GammaBlueChannel");
    for (QCheckBox* box : {GammaRedChannel, GammaGreenChannel, GammaBlueChannel}) {
      box->setChecked(true);
      row->addWidget(box);
      connect(box, &QCheckBox::clicked, this, &TBatchForm::GammaChannelClick);
    }
    grid->addWidget(TrackBar1, 0, 0);
    grid->addWidget(GammaValue, 0, 1);
    grid->addWidget(channels, 1, 0, 1, 2);
    connect(TrackBar1, &QSlider::valueChanged, this, &TBatchForm::TrackBar1Change);
    TrackBar1Change();
  }
  // Blur/Sharpen
  BlurSharpenGroup = Named(new QGroupBox("Blur/Sharpen", g), "BlurSharpenGroup");
  {
    auto* grid = new QGridLayout(BlurSharpenGroup);
    BlurRadioButton = Named(new QRadioButton("Blur", BlurSharpenGroup), "BlurRadioButton");
    SharpenRadioButton = Named(new QRadioButton("Sharpen", BlurSharpenGroup), "SharpenRadioButton");
    BlurRadioButton->setChecked(true);
    numberEdit("BlurValue", "UpDown3", 0, 100, 1, 4, &BlurValue, &UpDown3);
    numberEdit("WindowSizeValue", "UpDown4", 1, 64, 1, 4, &WindowSizeValue, &UpDown4);
    TrackBar2 = Track(BlurSharpenGroup, "TrackBar2", 1, 50, 1);
    SharpendAmplitudeValue = Named(new QLineEdit("1", BlurSharpenGroup), "SharpendAmplitudeValue");
    SharpendAmplitudeValue->setReadOnly(true);
    SharpendAmplitudeValue->setMaximumWidth(SharpendAmplitudeValue->fontMetrics().horizontalAdvance("0000") + 12);
    grid->addWidget(BlurRadioButton, 0, 0);
    grid->addWidget(new QLabel("Blur Value:", BlurSharpenGroup), 0, 1);
    grid->addWidget(BlurValue, 0, 2);
    grid->addWidget(UpDown3, 0, 3);
    grid->addWidget(SharpenRadioButton, 1, 0);
    grid->addWidget(TrackBar2, 1, 1, 1, 2);
    grid->addWidget(SharpendAmplitudeValue, 1, 3);
    grid->addWidget(new QLabel("Window Size:", BlurSharpenGroup), 2, 1);
    grid->addWidget(WindowSizeValue, 2, 2);
    grid->addWidget(UpDown4, 2, 3);
    connect(TrackBar2, &QSlider::valueChanged, this, &TBatchForm::TrackBar2Change);
  }
  // HSL
  HSLGroup = Named(new QGroupBox("HSL", g), "HSLGroup");
  {
    auto* grid = new QGridLayout(HSLGroup);
    TrackBar3 = Track(HSLGroup, "TrackBar3", -180, 180, 0);
    TrackBar4 = Track(HSLGroup, "TrackBar4", -100, 100, 0);
    TrackBar5 = Track(HSLGroup, "TrackBar5", -100, 100, 0);
    HueValue = ValueLabel(HSLGroup, "HueValue");
    SaturationValue = ValueLabel(HSLGroup, "SaturationValue");
    LuminosityValue = ValueLabel(HSLGroup, "LuminosityValue");
    const char* captions[] = {"Hue (H):", "Saturation (S):", "Luminosity (L):"};
    QSlider* tracks[] = {TrackBar3, TrackBar4, TrackBar5};
    QLabel* values[] = {HueValue, SaturationValue, LuminosityValue};
    for (int i = 0; i < 3; ++i) {
      grid->addWidget(new QLabel(captions[i], HSLGroup), i, 0);
      grid->addWidget(tracks[i], i, 1);
      grid->addWidget(values[i], i, 2);
    }
    connect(TrackBar3, &QSlider::valueChanged, this, &TBatchForm::TrackBar3Change);
    connect(TrackBar4, &QSlider::valueChanged, this, &TBatchForm::TrackBar4Change);
    connect(TrackBar5, &QSlider::valueChanged, this, &TBatchForm::TrackBar5Change);
  }
  // Change Image Colors
  ColorsGroup = Named(new QGroupBox(g), "ColorsGroup");
  {
    auto* row = new QHBoxLayout(ColorsGroup);
    row->addWidget(new QLabel("Colors:", ColorsGroup));
    cmbOutputColor = List(ColorsGroup, "cmbOutputColor", OutputColorNames(), int(TOutputColors::TrueColor),
                          "Destination file color");
    row->addWidget(cmbOutputColor, 1);
  }
  // Lossless Transform
  LosslessGroup = Named(new QGroupBox(g), "LosslessGroup");
  {
    auto* grid = new QGridLayout(LosslessGroup);
    TransformationRadioGroup =
        new TRadioGroup("TransformationRadioGroup", "Transformation", TransformationNames(), 1, LosslessGroup);
    TransformationRadioGroup->SetItemIndex(6);
    CopyMarkersRadioGroup =
        new TRadioGroup("CopyMarkersRadioGroup", "Copy Markers", CopyMarkersNames(), 1, LosslessGroup);
    CopyMarkersRadioGroup->SetItemIndex(2);
    CheckBoxGrayScale = Named(new QCheckBox("Grayscale output", LosslessGroup), "CheckBoxGrayScale");
    CheckBoxUpdateEXIF = Named(new QCheckBox("Update EXIF", LosslessGroup), "CheckBoxUpdateEXIF");
    CheckBoxKeeporiginalimage = Named(new QCheckBox("Keep original", LosslessGroup), "CheckBoxKeeporiginalimage");
    CheckBoxKeeporiginalimage->setChecked(true);
    CheckBoxCloseafterTransform = Named(new QCheckBox("Close after transform", LosslessGroup), "CheckBoxCloseafterTransform");
    CheckBoxKeepmodifieddatetime =
        Named(new QCheckBox("Keep modified date && time", LosslessGroup), "CheckBoxKeepmodifieddatetime");
    // The long captions stack: transformations with the check boxes beside them, markers below.
    grid->addWidget(TransformationRadioGroup, 0, 0, 6, 1);
    int row = 0;
    for (QCheckBox* box : {CheckBoxGrayScale, CheckBoxUpdateEXIF, CheckBoxKeeporiginalimage,
                           CheckBoxCloseafterTransform, CheckBoxKeepmodifieddatetime})
      grid->addWidget(box, row++, 1);
    grid->setRowStretch(5, 1);
    grid->addWidget(CopyMarkersRadioGroup, 6, 0, 1, 2);
    connect(TransformationRadioGroup, &TRadioGroup::Click, this, &TBatchForm::TransformationRadioGroupClick);
  }
  // Metadata
  MetadataRadioGroup = new TRadioGroup("MetadataRadioGroup", {}, MetadataOperationNames(), 2, g);

  for (QWidget* w : std::initializer_list<QWidget*>{DimensionsGroup, BrightnessContrastGroup, GammaGroup,
                                                    BlurSharpenGroup, HSLGroup, ColorsGroup, LosslessGroup,
                                                    MetadataRadioGroup}) {
    layout->addWidget(w);
    w->hide();
  }
  layout->addStretch();
  return ActionsGroup;
}

bool TBatchForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      (watched == edtWidth || watched == edtHeight || watched == Edit1 || watched == BlurValue ||
       watched == WindowSizeValue)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsNumberEditKey(key->key(), key->text())) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TBatchForm::showEvent(QShowEvent* event) {
  if (!sized_) {
    // At the first showing: the content's width (at most 764) and as much of its height as the screen has.
    sized_ = true;
    auto* scroll = findChild<QScrollArea*>();
    const QSize content = scroll->widget()->sizeHint();
    const int chrome = scroll->verticalScrollBar()->sizeHint().width() + 2 * layout()->contentsMargins().left() + 4;
    const QRect screen = (parentWidget() ? parentWidget()->screen() : this->screen())->availableGeometry();
    resize(std::min(764, content.width() + chrome),
           std::min(int(screen.height() * 0.85), content.height() + OkButton->sizeHint().height() + 3 * chrome));
  }
  QDialog::showEvent(event);
  FormShow();
}

void TBatchForm::FormShow() {
  ComboBox2->setCurrentIndex(int(TUnit::Pixels));
  ComboBox3->setCurrentIndex(int(TUnit::Pixels));
  cmbFilter->setCurrentIndex(int(ResampleFilterCaptions().indexOf("Bicubic")));
  if (parentWidget()) {
    const QRect frame = parentWidget()->window()->frameGeometry();
    move(frame.center() - rect().center());
  }
}

TBatchJob TBatchForm::Job() const {
  TBatchJob job;
  job.goWith = TGoWith(std::max(0, GoWithRadioGroup->ItemIndex()));
  for (int i = 0; i < ActionListJvListBox->count(); ++i) job.actions << ActionListJvListBox->item(i)->text();
  TActionParams& p = job.params;
  p.resize.width = edtWidth->text();
  p.resize.height = edtHeight->text();
  p.resize.widthUnit = TUnit(ComboBox2->currentIndex());
  p.resize.heightUnit = TUnit(ComboBox3->currentIndex());
  p.resize.aspectRatio = cbAspectRatio->isChecked();
  p.resize.byWidth = !CheckBoxHeight->isChecked();
  p.resize.filter = cmbFilter->currentIndex();
  p.brightnessContrast.brightness = TChange(std::max(0, BrightnessRadioGroup->ItemIndex()));
  p.brightnessContrast.contrast = TChange(std::max(0, ContrastRadioGroup->ItemIndex()));
  p.brightnessContrast.amount = Edit1->text();
  p.gamma.position = TrackBar1->value();
  p.gamma.red = GammaRedChannel->isChecked();
  p.gamma.green = GammaGreenChannel->isChecked();
  p.gamma.blue = GammaBlueChannel->isChecked();
  p.blurSharpen.blur = BlurRadioButton->isChecked();
  p.blurSharpen.blurValue = BlurValue->text();
  p.blurSharpen.amplitude = TrackBar2->value();
  p.blurSharpen.windowSize = WindowSizeValue->text();
  p.hsl = {TrackBar3->value(), TrackBar4->value(), TrackBar5->value()};
  p.colors = TOutputColors(std::max(0, cmbOutputColor->currentIndex()));
  p.lossless.transformation = std::max(0, TransformationRadioGroup->ItemIndex());
  p.lossless.copyMarkers = std::max(0, CopyMarkersRadioGroup->ItemIndex());
  p.lossless.grayscale = CheckBoxGrayScale->isChecked();
  p.lossless.updateExif = CheckBoxUpdateEXIF->isChecked();
  p.lossless.keepOriginal = CheckBoxKeeporiginalimage->isChecked();
  p.lossless.closeAfter = CheckBoxCloseafterTransform->isChecked();
  p.lossless.keepModified = CheckBoxKeepmodifieddatetime->isChecked();
  p.metadata = MetadataRadioGroup->ItemIndex();
  job.source = TSource(SourceComboBox1->currentIndex());
  job.sourceEdit = SourceEdit->text();
  job.outputFolder = edtOutputFolder->text();
  job.outputType = std::max(0, cmbOutputTypeFilter->currentIndex());
  job.keepOriginal = KeepOriginalFile->isChecked();
  job.compression.tiff = cmbTIFF_Compression->currentIndex();
  job.compression.png = cmbPNG_Compression->currentText().toInt();
  job.compression.jpegQuality = cmbJPEG_Quality->currentText().toInt();
  job.compression.bmp = cmbBMP_Compression->currentIndex();
  job.compression.pcx = cmbPCX_Compression->currentIndex();
  job.compression.pdf = cmbPDF_Compression->currentIndex();
  return job;
}

void TBatchForm::OkButtonStatus() { OkButton->setEnabled(OkEnabled(Job(), openDocuments ? openDocuments() : 0)); }

void TBatchForm::GoWithRadioGroupClick() {
  const TGoWith mode = TGoWith(std::max(0, GoWithRadioGroup->ItemIndex()));
  const bool actions = mode != TGoWith::Converting;
  ActionsGroup->setEnabled(actions);
  ActionListJvListBox->setEnabled(actions);
  RemoveFromListButton->setEnabled(actions);
  // The Add button stays off while the list holds "Lossless Transform".
  AddToListButton->setEnabled(actions && GoWithRadioGroup->isEnabled());
  DestinationGroup->setEnabled(mode != TGoWith::Actions);
  OkButtonStatus();
}

void TBatchForm::ShowParameters(int kind) {
  QWidget* shown = nullptr;
  switch (TActionKind(kind)) {
    case TActionKind::ResizeImage: shown = DimensionsGroup; break;
    case TActionKind::BrightnessContrast: shown = BrightnessContrastGroup; break;
    case TActionKind::GammaCorrection: shown = GammaGroup; break;
    case TActionKind::BlurSharpen: shown = BlurSharpenGroup; break;
    case TActionKind::HSL: shown = HSLGroup; break;
    case TActionKind::ChangeImageColors: shown = ColorsGroup; break;
    case TActionKind::LosslessTransform: shown = LosslessGroup; break;
    case TActionKind::Metadata: shown = MetadataRadioGroup; break;
    default: break;
  }
  for (QWidget* w : std::initializer_list<QWidget*>{DimensionsGroup, BrightnessContrastGroup, GammaGroup,
                                                    BlurSharpenGroup, HSLGroup, ColorsGroup, LosslessGroup,
                                                    MetadataRadioGroup})
    w->setVisible(w == shown);
}

void TBatchForm::ActionComboBox1Change() { ShowParameters(ActionComboBox1->currentIndex()); }

void TBatchForm::AddToListButtonClick() {
  if (ActionComboBox1->currentText() == "Lossless Transform") {
    ActionListJvListBox->clear();
    AddToListButton->setEnabled(false);
    GoWithRadioGroup->SetItemIndex(int(TGoWith::Actions));
    GoWithRadioGroup->setEnabled(false);
    GoWithRadioGroupClick();
  }
  ActionListJvListBox->addItem(ActionComboBox1->currentText());
  OkButtonStatus();
}

void TBatchForm::RemoveFromListButtonClick() {
  qDeleteAll(ActionListJvListBox->selectedItems());
  if (ActionListJvListBox->count() == 0) {
    AddToListButton->setEnabled(true);
    GoWithRadioGroup->setEnabled(true);
  }
  OkButtonStatus();
}

void TBatchForm::ActionListJvListBoxDblClick() {
  for (QListWidgetItem* item : ActionListJvListBox->selectedItems()) {
    const int index = ActionKindIndex(item->text());
    ActionComboBox1->setCurrentIndex(index);
    ActionComboBox1Change();
  }
}

void TBatchForm::SourceComboBox1Change() {
  const bool files = SourceComboBox1->currentIndex() != int(TSource::OpenedFiles);
  BrowseButton1->setVisible(files);
  SourceEdit->setVisible(files);
  if (files) CheckBoxCloseafterTransform->setChecked(true);
  CheckBoxCloseafterTransform->setEnabled(!files);
  OkButtonStatus();
}

void TBatchForm::SourceEditChange() {
  if (BatchIncNumbering) *BatchIncNumbering = 0;
}

void TBatchForm::CreateImageList(const QString& folder) {
  const QStringList files = FolderPictures(folder);
  if (files.isEmpty()) {
    if (!SourceEdit->text().isEmpty()) ShowWarning(this, NoPicturesMessage(folder));
    return;
  }
  PicPath = folder.endsWith('/') ? folder : folder + '/';
  if (Pictures) *Pictures = files;
}

void TBatchForm::CreateImageList2(const QString& listFile) {
  QStringList paths;
  if (!FavoritesPictures(listFile, &paths) || paths.isEmpty()) return;
  if (Pictures) *Pictures = paths;
}

void TBatchForm::BrowseButton1Click() {
  const TSource source = TSource(SourceComboBox1->currentIndex());
  if (source == TSource::Folder) {
    const QString folder = FolderChooser()(this, "Browse for Source Folder");
    if (folder.isEmpty()) return;
    CreateImageList(folder);
    SourceEdit->setText(folder);
  } else if (source == TSource::Favorites) {
    const QString file = FavoritesChooser()(this);
    if (file.isEmpty()) return;
    CreateImageList2(file);
    SourceEdit->setText(file);
  } else {
    return;
  }
  OkButtonStatus();
  ReloadFolder1->setEnabled(true);
}

void TBatchForm::ReloadFolder1Click() {
  if (SourceComboBox1->currentIndex() == int(TSource::Folder)) CreateImageList(SourceEdit->text());
  if (SourceComboBox1->currentIndex() == int(TSource::Favorites)) CreateImageList2(SourceEdit->text());
  OkButtonStatus();
}

void TBatchForm::BrowseButton2Click() {
  const QString folder = FolderChooser()(this, "Browse for Output Folder");
  if (!folder.isEmpty()) {
    edtOutputFolder->setReadOnly(false);
    edtOutputFolder->setText(folder);
  }
  OkButtonStatus();
}

void TBatchForm::SameasSource1Click() {
  edtOutputFolder->setText(kSameAsSource);
  edtOutputFolder->setReadOnly(true);
  OkButtonStatus();
}

void TBatchForm::cbAspectRatioClick() {
  if (!cbAspectRatio->isChecked()) {
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox2, ComboBox3, edtWidth, edtHeight, UpDown1, UpDown2})
      w->setEnabled(true);
    CheckBoxWidth->setChecked(false);
    CheckBoxHeight->setChecked(false);
    CheckBoxWidth->setEnabled(false);
    CheckBoxHeight->setEnabled(false);
    return;
  }
  CheckBoxWidth->setEnabled(true);
  CheckBoxHeight->setEnabled(true);
  CheckBoxWidth->setChecked(true);
  CheckBoxWidthClick();
}

void TBatchForm::CheckBoxWidthClick() {
  if (!CheckBoxWidth->isChecked()) return;
  for (QWidget* w : std::initializer_list<QWidget*>{edtWidth, UpDown1, ComboBox2}) w->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{edtHeight, UpDown2, ComboBox3}) w->setEnabled(false);
  CheckBoxHeight->setChecked(false);
}

void TBatchForm::CheckBoxHeightClick() {
  if (!CheckBoxHeight->isChecked()) return;
  for (QWidget* w : std::initializer_list<QWidget*>{edtHeight, UpDown2, ComboBox3}) w->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{edtWidth, UpDown1, ComboBox2}) w->setEnabled(false);
  CheckBoxWidth->setChecked(false);
}

void TBatchForm::GammaChannelClick() {
  if (!GammaRedChannel->isChecked() && !GammaGreenChannel->isChecked() && !GammaBlueChannel->isChecked())
    for (QCheckBox* box : {GammaRedChannel, GammaGreenChannel, GammaBlueChannel}) box->setChecked(true);
}

void TBatchForm::TrackBar1Change() {
  // Tenths as the shortest decimal text in the user's number format: 10 gives "1", 25 "2.5".
  QString text = QString::number(TrackBar1->value() / 10.0, 'g', 4);
  GammaValue->setText(text.replace('.', CurrentFormatSettings().decimalSeparator));
}
void TBatchForm::TrackBar2Change() { SharpendAmplitudeValue->setText(QString::number(TrackBar2->value())); }
void TBatchForm::TrackBar3Change() { HueValue->setText(QString::number(TrackBar3->value())); }
void TBatchForm::TrackBar4Change() { SaturationValue->setText(QString::number(TrackBar4->value())); }
void TBatchForm::TrackBar5Change() { LuminosityValue->setText(QString::number(TrackBar5->value())); }

void TBatchForm::TransformationRadioGroupClick() {
  const bool byExif = TransformationRadioGroup->ItemIndex() == int(TransformationNames().size()) - 1;
  if (byExif) CheckBoxUpdateEXIF->setChecked(true);
  CheckBoxUpdateEXIF->setEnabled(!byExif);
}

void TBatchForm::Help1Execute() {
  if (viewerHelp) viewerHelp();
}

TBatchForm* BatchForm(QWidget* parent) {
  static QPointer<TBatchForm> form;
  if (!form) form = new TBatchForm(parent);
  return form;
}

}  // namespace korvana::editor::batch
