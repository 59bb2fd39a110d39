#include "editor/options/OptionsForm.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <climits>

#include "editor/core/EditorRules.h"
#include "editor/options/ColorBox.h"
#include "platform/imaging/Imaging.h"
#include "platform/ui/MessageBox.h"
#include "shared/windows/SaveFailureNotice.h"
#include "shared/windows/core/AboutInfo.h"
#include "platform/ui/Styles.h"

namespace korvana::editor {

namespace {

QCheckBox* Check(const char* name, const QString& text, bool on, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  box->setChecked(on);
  return box;
}
QComboBox* List(const char* name, const QStringList& items, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->addItems(items);
  box->setCurrentIndex(-1);
  return box;
}
TColorBox* Colour(const char* name, TColor colour, QWidget* parent) {
  auto* box = new TColorBox(parent);
  box->setObjectName(name);
  box->SetSelected(colour);
  return box;
}
QWidget* Page(QTabWidget* tabs, const char* name, const QString& caption) {
  auto* page = new QWidget(tabs);
  page->setObjectName(name);
  page->setProperty("pageCaption", caption);
  tabs->addTab(page, caption);
  return page;
}
}  // namespace

bool TOptionsForm::ColorManagementOn() { return imaging::CmsEnabled(); }

TOptionsForm::TOptionsForm(const QString& settingsFolder, Hooks hooks, QWidget* parent)
    : QDialog(parent), hooks_(std::move(hooks)) {
  setObjectName("OptionsForm");
  setWindowTitle("Options");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setMinimumSize(403, 363);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  General = Page(PageControl1, "General", "General");
  Selection = Page(PageControl1, "Selection", "Selection");
  ZoomScroll = Page(PageControl1, "ZoomScroll", "Zoom && Scroll");
  PageControl1->setTabText(2, "Zoom && Scroll");  // Qt shows "&&" as one "&"
  Layer = Page(PageControl1, "Layer", "Layer");
  Capture = Page(PageControl1, "Capture", "Capture");
  Style = Page(PageControl1, "Style", "Style");

  // General
  LaunchAsMaximized = Check("LaunchAsMaximized", "Launch as Maximized", true, General);
  ShowTrayIcon = Check("ShowTrayIcon", "Show Tray Icon", false, General);
  OpenImagesAsMaximized = Check("OpenImagesAsMaximized", "Open Images as Maximized", false, General);
  UseColorManagementSystem = Check("UseColorManagementSystem", "Use Color Management System (CMS)", false, General);
  {
    auto* l = new QVBoxLayout(General);
    for (QWidget* w : {static_cast<QWidget*>(LaunchAsMaximized), static_cast<QWidget*>(ShowTrayIcon),
                       static_cast<QWidget*>(OpenImagesAsMaximized), static_cast<QWidget*>(UseColorManagementSystem)})
      l->addWidget(w);
    l->addStretch();
  }

  // Selection
  {
    auto* grip = new QGroupBox("Selection Grip", Selection);
    GripSize1 = new QLineEdit("5", grip);
    GripSize1->setObjectName("GripSize1");
    GripSize1->setValidator(new QIntValidator(0, 9999, GripSize1));  // digits and Backspace only
    UpDownSize = new QSpinBox(grip);
    UpDownSize->setObjectName("UpDownSize");
    UpDownSize->setRange(-9999, 9999);
    UpDownSize->setValue(5);
    ColorBoxColor1 = Colour("ColorBoxColor1", 0xFFFFFF, grip);
    ColorBoxColor2 = Colour("ColorBoxColor2", clRed, grip);
    CheckBoxExtendedSelectionDrawing =
        Check("CheckBoxExtendedSelectionDrawing", "Extended Selection Drawing", true, grip);
    auto* f = new QFormLayout(grip);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(GripSize1);
    sizeRow->addWidget(UpDownSize);
    f->addRow("Size", sizeRow);
    f->addRow("Color 1", ColorBoxColor1);
    f->addRow("Color 2", ColorBoxColor2);
    f->addRow(CheckBoxExtendedSelectionDrawing);

    auto* band = new QGroupBox("Rubberband", Selection);
    ColorBox1 = Colour("ColorBox1", 0xFFFFFF, band);
    ColorBox2 = Colour("ColorBox2", clRed, band);
    auto* fb = new QFormLayout(band);
    fb->addRow("Color 1", ColorBox1);
    fb->addRow("Color 2", ColorBox2);

    auto* general = new QGroupBox("General", Selection);
    CheckBoxMarkOuter = Check("CheckBoxMarkOuter", "Mark Outer", false, general);
    (new QVBoxLayout(general))->addWidget(CheckBoxMarkOuter);

    auto* l = new QVBoxLayout(Selection);
    l->addWidget(grip);
    l->addWidget(band);
    l->addWidget(general);
    l->addStretch();
  }

  // Zoom && Scroll
  {
    ZoomFilterBox = List("ZoomFilterBox", ZoomFilterNames(), ZoomScroll);
    DelayedFiltering = Check("DelayedFiltering", "Delayed Filtering", true, ZoomScroll);
    ZoomwithScrollWheel = Check("ZoomwithScrollWheel", "Zoom with Scroll Wheel", true, ZoomScroll);
    HideScrollBars = Check("HideScrollBars", "Hide ScrollBars", true, ZoomScroll);
    MouseInteract = List("MouseInteract", {"Scroll", "Selection Zoom"}, ZoomScroll);
    auto* f = new QFormLayout(ZoomScroll);
    f->addRow("Zoom Filter", ZoomFilterBox);
    f->addRow(DelayedFiltering);
    f->addRow(ZoomwithScrollWheel);
    f->addRow(HideScrollBars);
    f->addRow("Mouse Interact", MouseInteract);
  }

  // Layer
  {
    auto* options = new QGroupBox("Options", Layer);
    LayerDrawBoxaroundLayers = Check("LayerDrawBoxaroundLayers", "Draw Box around Layers", false, options);
    LayerPreviewQuality = List("LayerPreviewQuality", {"Fast", "Best (Delayed)", "Best Quality"}, options);
    auto* f = new QFormLayout(options);
    f->addRow(LayerDrawBoxaroundLayers);
    f->addRow("Layer Preview Quality:", LayerPreviewQuality);
    auto* l = new QVBoxLayout(Layer);
    l->addWidget(options);
    l->addStretch();
  }

  // Capture
  {
    CaptureMinimize = Check("CaptureMinimize", "Minimize", true, Capture);
    CaptureAutomatic = Check("CaptureAutomatic", "Automatic", true, Capture);
    CaptureIncludeCursor = Check("CaptureIncludeCursor", "Include Cursor", false, Capture);
    CaptureDelay = Check("CaptureDelay", "Delay..", false, Capture);
    CaptureDelayValue = new QSpinBox(Capture);
    CaptureDelayValue->setObjectName("CaptureDelayValue");
    CaptureDelayValue->setRange(INT_MIN, INT_MAX);  // no limits
    CaptureDelayValue->setValue(50);
    CaptureShowHint = Check("CaptureShowHint", "Show Hint", true, Capture);
    auto* l = new QVBoxLayout(Capture);
    l->addWidget(CaptureMinimize);
    l->addWidget(CaptureAutomatic);
    l->addWidget(CaptureIncludeCursor);
    auto* delay = new QHBoxLayout;
    delay->addWidget(CaptureDelay);
    delay->addWidget(CaptureDelayValue);
    delay->addStretch();
    l->addLayout(delay);
    l->addWidget(CaptureShowHint);
    l->addStretch();
  }

  // Style
  {
    auto* group = new QGroupBox("Style", Style);
    StyleComboBox = List("StyleComboBox", StyleNames(), group);
    (new QVBoxLayout(group))->addWidget(StyleComboBox);
    auto* l = new QVBoxLayout(Style);
    l->addWidget(group);
    l->addStretch();
  }

  CloseButton = new QPushButton("&Close", this);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setDefault(true);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
  // Wide enough for every tab caption at the present font: no scroll buttons on the tab row.
  PageControl1->setUsesScrollButtons(false);
  setMinimumWidth(std::max(403, PageControl1->tabBar()->sizeHint().width() + 40));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CloseButton);
  layout->addLayout(buttons);

  // A click, by the user or by reading the settings, runs the handler.
  connect(ShowTrayIcon, &QCheckBox::toggled, this, [this](bool on) {
    if (hooks_.trayIcon) hooks_.trayIcon(on);
  });
  connect(UseColorManagementSystem, &QCheckBox::toggled, this, &TOptionsForm::UseColorManagementSystemClick);
  const QList<QCheckBox*> capture = {CaptureMinimize, CaptureAutomatic, CaptureIncludeCursor, CaptureDelay,
                                     CaptureShowHint};
  for (int i = 0; i < capture.size(); ++i)
    connect(capture[i], &QCheckBox::toggled, this, [this, i](bool on) {
      if (hooks_.captureItem) hooks_.captureItem(i, on);
      if (i == 3 && hooks_.captureDelay) hooks_.captureDelay(CaptureDelayValue->value());
    });
  connect(GripSize1, &QLineEdit::textEdited, this, &TOptionsForm::GripSize1Change);

  auto* help = new QAction(this);
  help->setObjectName("Help1");
  help->setShortcut(Qt::Key_F1);
  connect(help, &QAction::triggered, this, [] { OpenViewerHelp(QCoreApplication::applicationDirPath()); });
  addAction(help);

  storage_ = std::make_unique<TIniFileStorage>(settingsFolder + "/" + kIniFile);
  storage_->SetFlushOnDestroy(false);
  FormCreate();
  connect(StyleComboBox, &QComboBox::activated, this, &TOptionsForm::StyleComboBoxChange);
}

TOptionsForm::~TOptionsForm() = default;

QWidget* TOptionsForm::ControlOf(const char* name) const { return findChild<QWidget*>(name); }

void TOptionsForm::FormCreate() {
  for (QComboBox* box : {ZoomFilterBox, MouseInteract, LayerPreviewQuality, StyleComboBox})
    if (box->currentIndex() < 0) {
      for (const OptionKey& k : OptionKeys())
        if (box->objectName() == k.control) box->setCurrentIndex(QString(k.builtIn).toInt());
    }
  if (QFileInfo(storage_->FileName()).isFile()) ReadFromAppStorage(*storage_, kSection);
}

void TOptionsForm::ReadFromAppStorage(TIniFileStorage& storage, const QString& basePath) {
  for (const OptionKey& k : OptionKeys()) {
    QWidget* control = ControlOf(k.control);
    switch (k.kind) {
      case OptionKind::Check: {
        auto* box = static_cast<QCheckBox*>(control);
        box->setChecked(storage.ReadBool(basePath, k.key, box->isChecked()));  // runs the click handler
        if (box == UseColorManagementSystem) UseColorManagementSystemClick();
        break;
      }
      case OptionKind::Text: {
        auto* edit = static_cast<QLineEdit*>(control);
        edit->setText(storage.ReadString(basePath, k.key, edit->text()));
        break;
      }
      case OptionKind::Colour: {
        auto* box = static_cast<TColorBox*>(control);
        box->SetSelected(storage.ReadColor(basePath, k.key, box->Selected()));
        break;
      }
      case OptionKind::Index: {
        auto* box = static_cast<QComboBox*>(control);
        const QSignalBlocker block(box);
        const int index = storage.ReadInteger(basePath, k.key, box->currentIndex());
        if (index >= 0 && index < box->count()) box->setCurrentIndex(index);
        break;
      }
      case OptionKind::Number: {
        auto* spin = static_cast<QSpinBox*>(control);
        const QSignalBlocker block(spin);
        spin->setValue(storage.ReadInteger(basePath, k.key, spin->value()));
        break;
      }
    }
  }
  SetStyle(StyleComboBox->currentIndex());
}

void TOptionsForm::WriteToAppStorage(TIniFileStorage& storage, const QString& basePath) {
  for (const OptionKey& k : OptionKeys()) {
    QWidget* control = ControlOf(k.control);
    switch (k.kind) {
      case OptionKind::Check: storage.WriteBool(basePath, k.key, static_cast<QCheckBox*>(control)->isChecked()); break;
      case OptionKind::Text: storage.WriteString(basePath, k.key, static_cast<QLineEdit*>(control)->text()); break;
      case OptionKind::Colour: storage.WriteColor(basePath, k.key, static_cast<TColorBox*>(control)->Selected()); break;
      case OptionKind::Index:
        storage.WriteInteger(basePath, k.key, static_cast<QComboBox*>(control)->currentIndex());
        break;
      case OptionKind::Number: storage.WriteInteger(basePath, k.key, static_cast<QSpinBox*>(control)->value()); break;
    }
  }
}

void TOptionsForm::SetDocumentPagesVisible(bool on) {
  documentPages_ = on;
  for (QWidget* page : {Selection, ZoomScroll, Layer}) {
    const int index = PageControl1->indexOf(page);
    PageControl1->setTabVisible(index, on);
  }
  if (!on && !PageControl1->isTabVisible(PageControl1->currentIndex())) PageControl1->setCurrentWidget(General);
}

int TOptionsForm::GripSize() const {
  bool ok = false;
  const int size = GripSize1->text().toInt(&ok);
  return ok ? size : UpDownSize->value();
}

void TOptionsForm::GripSize1Change() {
  bool ok = false;
  const int size = GripSize1->text().toInt(&ok);
  if (!ok) {
    ShowWarning(this, QStringLiteral("'%1' is not a valid integer value").arg(GripSize1->text()));
    return;
  }
  const QSignalBlocker block(UpDownSize);
  UpDownSize->setValue(size);
}

void TOptionsForm::UseColorManagementSystemClick() { imaging::EnableCMS = UseColorManagementSystem->isChecked(); }

void TOptionsForm::StyleComboBoxChange() {
  const MessageButton answer = ShowMessage(this, "\n\rEditor restart required, close Editor now?",
                                           MessageKind::Confirmation, ButtonOK | ButtonCancel, ButtonOK);
  if (answer != ButtonOK) return;  // stored when the dialog closes, applied at the next start
  accept();
  if (hooks_.endProgram) hooks_.endProgram();
}

void TOptionsForm::FormShow() {
  if (!hooks_.captureItemChecked) return;
  const QList<QCheckBox*> capture = {CaptureMinimize, CaptureAutomatic, CaptureIncludeCursor, CaptureDelay,
                                     CaptureShowHint};
  for (int i = 0; i < capture.size(); ++i) {
    const QSignalBlocker block(capture[i]);
    capture[i]->setChecked(hooks_.captureItemChecked(i));
  }
}

void TOptionsForm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TOptionsForm::FormClose() {
  WriteToAppStorage(*storage_, kSection);
  if (!storage_->Flush()) TellSaveFailed(this, storage_->FileName());
}

void TOptionsForm::done(int result) {
  FormClose();
  QDialog::done(result);
}

}  // namespace korvana::editor
