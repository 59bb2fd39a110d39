// Construction of the options dialog, the binding of the option table to its controls, and its
// creation, show and close. The apply handlers are in ViewerOptionsHandlers.cpp.
#include "viewer/options/ViewerOptions.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/ini/IniFileStorage.h"
#include "platform/sys/MulDiv.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Widgets.h"
#include "shared/core/SettingsSave.h"
#include "shared/windows/SaveFailureNotice.h"
#include "platform/sys/SpecialFolders.h"
#include "viewer/association/AssociationPage.h"
#include "viewer/main/settings/ViewerCommandLine.h"
#include "viewer/options/ColorButton.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/options/store/OptionsHost.h"

namespace korvana::viewer {
namespace {

QCheckBox* Check(QLayout* layout, QWidget* parent, const char* name, const char* caption) {
  auto* box = Named(new QCheckBox(QString::fromUtf8(caption), parent), QString::fromLatin1(name));
  layout->addWidget(box);
  return box;
}

QRadioButton* Radio(QLayout* layout, QWidget* parent, const char* name, const char* caption) {
  auto* button = Named(new QRadioButton(QString::fromUtf8(caption), parent), QString::fromLatin1(name));
  layout->addWidget(button);
  return button;
}

QComboBox* List(QWidget* parent, const char* name, const QStringList& items) {
  auto* list = Named(new QComboBox(parent), QString::fromLatin1(name));
  list->addItems(items);
  list->setCurrentIndex(-1);
  list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return list;
}

QGroupBox* Group(const char* name, const char* caption, QWidget* parent) {
  return Named(new QGroupBox(QString::fromUtf8(caption), parent), QString::fromLatin1(name));
}

// The arguments of the program without its name.
QStringList ProgramArguments() {
  if (OptionsHost().Arguments) return OptionsHost().Arguments();
  QStringList args = QCoreApplication::arguments();
  if (!args.isEmpty()) args.removeFirst();
  return args;
}

}  // namespace

// ---- clickable label ----

TClickLabel::TClickLabel(const QString& name, const QString& caption, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  label_ = new QLabel(caption, this);
  label_->setObjectName(name + QStringLiteral("Text"));
  label_->setTextFormat(Qt::PlainText);
  layout->addWidget(label_);
  setCursor(Qt::PointingHandCursor);
}

QString TClickLabel::Caption() const { return label_->text(); }
void TClickLabel::SetCaption(const QString& caption) { label_->setText(caption); }

void TClickLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit Click();
  QWidget::mousePressEvent(event);
}

// ---- the binding of the option table ----

class TViewerOptions::Controls : public TOptionControls {
 public:
  explicit Controls(TViewerOptions& d) : d_(d) {
    for (const TOptionDef& def : ViewerOptionTable()) {
      if (def.page == TOptionPage::pgMainWindow || def.page == TOptionPage::pgAssociation) continue;
      QObject* o = d_.findChild<QObject*>(def.control);
      Q_ASSERT_X(o, "TViewerOptions", qPrintable(def.control));
      byName_.insert(def.control, o);
    }
  }

  QString OptionValue(const TOptionDef& def) const override {
    if (def.page == TOptionPage::pgAssociation) {
      const int n = def.control.mid(7).toInt();
      return TIniFileStorage::BoolText(d_.FileRegChecked(n));
    }
    if (def.page == TOptionPage::pgMainWindow) {
      const int n = def.control.mid(15).toInt();
      QAction* item = OpenWithItem(n);
      if (def.kind == TOptionKind::okItemCaption) return item ? item->text() : d_.openWithCaptionKept_[size_t(n - 1)];
      return TIniFileStorage::BoolText(item ? item->isEnabled() : d_.openWithEnabledKept_[size_t(n - 1)]);
    }
    QObject* o = byName_.value(def.control);
    switch (def.kind) {
      case TOptionKind::okChecked: return TIniFileStorage::BoolText(static_cast<QAbstractButton*>(o)->isChecked());
      case TOptionKind::okItemIndex:
        if (auto* list = qobject_cast<QComboBox*>(o)) return QString::number(list->currentIndex());
        return QString::number(static_cast<TRadioGroup*>(o)->ItemIndex());
      case TOptionKind::okPosition: return QString::number(static_cast<QSlider*>(o)->value());
      case TOptionKind::okValue: return QString::number(static_cast<QSpinBox*>(o)->value());
      case TOptionKind::okText: return static_cast<QLineEdit*>(o)->text();
      case TOptionKind::okCaption:
        if (auto* click = qobject_cast<TClickLabel*>(o)) return click->Caption();
        return static_cast<QLabel*>(o)->text();
      case TOptionKind::okSelectedColor: return ColorToString(static_cast<TColorButton*>(o)->SelectedColor());
      default: return {};
    }
  }

  void SetOptionValue(const TOptionDef& def, const QString& value) override {
    SetControl(def, value, true);
    d_.SyncOptionValue(def);
  }

  // Sets the control; quiet: without its signals (the store runs the handlers it asks for).
  void SetControl(const TOptionDef& def, const QString& value, bool quiet) {
    if (def.page == TOptionPage::pgAssociation) {
      const int n = def.control.mid(7).toInt();
      const bool on = value == QLatin1String("TRUE");
      d_.fileRegKept_[size_t(n - 1)] = on;
      if (QAbstractButton* box = d_.FileReg(n)) {
        QSignalBlocker block(quiet ? box : nullptr);
        box->setChecked(on);
      }
      return;
    }
    if (def.page == TOptionPage::pgMainWindow) {
      const int n = def.control.mid(15).toInt();
      QAction* item = OpenWithItem(n);
      if (def.kind == TOptionKind::okItemCaption) {
        d_.openWithCaptionKept_[size_t(n - 1)] = value;
        if (item) item->setText(value);
      } else {
        d_.openWithEnabledKept_[size_t(n - 1)] = value == QLatin1String("TRUE");
        if (item) item->setEnabled(value == QLatin1String("TRUE"));
      }
      return;
    }
    QObject* o = byName_.value(def.control);
    QSignalBlocker block(quiet ? o : nullptr);
    switch (def.kind) {
      case TOptionKind::okChecked: {
        auto* button = static_cast<QAbstractButton*>(o);
        const bool on = value == QLatin1String("TRUE");
        if (!on && button->autoExclusive()) {
          // A radio button can be cleared without choosing another one, as the file may say.
          button->setAutoExclusive(false);
          button->setChecked(false);
          button->setAutoExclusive(true);
        } else {
          button->setChecked(on);
        }
        break;
      }
      case TOptionKind::okItemIndex: {
        const int index = value.toInt();
        if (auto* list = qobject_cast<QComboBox*>(o))
          list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
        else
          static_cast<TRadioGroup*>(o)->SetItemIndex(index);
        break;
      }
      case TOptionKind::okPosition: static_cast<QSlider*>(o)->setValue(value.toInt()); break;
      case TOptionKind::okValue: static_cast<QSpinBox*>(o)->setValue(value.toInt()); break;
      case TOptionKind::okText: static_cast<QLineEdit*>(o)->setText(value); break;
      case TOptionKind::okCaption:
        if (auto* click = qobject_cast<TClickLabel*>(o))
          click->SetCaption(value);
        else
          static_cast<QLabel*>(o)->setText(value);
        break;
      case TOptionKind::okSelectedColor: {
        bool ok = false;
        const TColor c = StringToColor(value, &ok);
        if (ok) static_cast<TColorButton*>(o)->SetSelectedColor(c);
        break;
      }
      default: break;
    }
  }

  void RunHandler(THandler handler) override { d_.RunHandler(handler); }
  QObject* Control(const QString& name) const { return byName_.value(name); }
  static QAction* OpenWithItem(int n) { return OptionsHost().OpenWithItem ? OptionsHost().OpenWithItem(n) : nullptr; }
  void ActivateFirstPage() override { d_.PageControl1->setCurrentIndex(0); }
  void SetThumbnailStorageFileName(const QString& name) override {
    d_.effects_.ThumbnailManager.StorageFilename = name;
    d_.ApplyCacheToEngine();
  }

 private:
  TViewerOptions& d_;
  QHash<QString, QObject*> byName_;
};

// ---- construction ----

namespace {
// The dialog whose controls ViewerOptionValues() follows.
TViewerOptions* boundValues = nullptr;
}  // namespace

TViewerOptions::TViewerOptions(QWidget* parent) : TViewerOptions(parent, ProgramArguments()) {}

TViewerOptions::TViewerOptions(QWidget* parent, const QStringList& arguments) : QDialog(parent) {
  setObjectName("ViewerOptions");
  setWindowTitle("Options");
  // Only the system-menu box; stays on top of other windows.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  setModal(false);
  setFont(QFont(QStringLiteral("Segoe UI"), 9));
  for (int i = 0; i < 9; ++i) openWithCaptionKept_[size_t(i)] = QStringLiteral("%1.").arg(i + 1);
  BuildPages();
  // Client area 408 x 623; the limits 420..718 x 661..750 are the outer size, frame included.
  resize(408, 623);
  setMinimumSize(404, 623);
  setMaximumSize(702, 712);
  ApplyBackground();
  controls_ = std::make_unique<Controls>(*this);
  SetOptionsDialogCalls({this, [this] { return WriteOptions(); }, [this] { SetImageInfoandMultipageViewDockable(); },
                         [this] { SetStyle(); }});
  BindOptionValues();
  ConnectHandlers();
  AfterConstruction();
  FormCreate(arguments);
}

TViewerOptions::~TViewerOptions() {
  if (OptionsDialogCalls().dialog == this) SetOptionsDialogCalls({});
  if (boundValues == this) {
    boundValues = nullptr;
    ViewerOptionValues().SetListener({});
    ViewerOptionValues().Reset();
  }
}

void TViewerOptions::BindOptionValues() {
  for (const TOptionDef& def : ViewerOptionTable()) {
    QObject* o = controls_->Control(def.control);
    if (!o) continue;
    auto sync = [this, &def] { SyncOptionValue(def); };
    if (auto* button = qobject_cast<QAbstractButton*>(o))
      connect(button, &QAbstractButton::toggled, this, sync);
    else if (auto* list = qobject_cast<QComboBox*>(o))
      connect(list, &QComboBox::currentIndexChanged, this, sync);
    else if (auto* group = qobject_cast<TRadioGroup*>(o))
      for (QAbstractButton* b : group->findChildren<QAbstractButton*>()) connect(b, &QAbstractButton::toggled, this, sync);
    else if (auto* slider = qobject_cast<QSlider*>(o))
      connect(slider, &QSlider::valueChanged, this, sync);
    else if (auto* spin = qobject_cast<QSpinBox*>(o))
      connect(spin, &QSpinBox::valueChanged, this, sync);
    else if (auto* edit = qobject_cast<QLineEdit*>(o))
      connect(edit, &QLineEdit::textChanged, this, sync);
    else if (auto* color = qobject_cast<TColorButton*>(o))
      connect(color, &TColorButton::ColorChange, this, sync);
    // Captions have no change signal: the handlers that set them end in Applied, which syncs all.
  }
  boundValues = this;
  SyncOptionValues();
  ViewerOptionValues().SetListener([this](const TOptionDef& def) {
    if (syncingValues_) return;
    // Another window changed the option: the control follows with its signals, as a program's
    // change of the control would.
    controls_->SetControl(def, ViewerOptionValues().Text(def), false);
    SyncOptionValue(def);
  });
}

void TViewerOptions::SyncOptionValue(const TOptionDef& def) {
  const bool outer = syncingValues_;
  syncingValues_ = true;
  ViewerOptionValues().SetText(def, controls_->OptionValue(def));
  syncingValues_ = outer;
}

void TViewerOptions::SyncOptionValues() {
  for (const TOptionDef& def : ViewerOptionTable()) SyncOptionValue(def);
}

void TViewerOptions::BuildPages() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  PageControl1 = Named(new QTabWidget(this), "PageControl1");
  PageControl1->setUsesScrollButtons(true);
  PageControl1->setElideMode(Qt::ElideNone);
  layout->addWidget(PageControl1, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  CloseButton1 = Named(new QPushButton("&Close", this), "CloseButton1");
  bottom->addWidget(CloseButton1);
  layout->addLayout(bottom);

  auto page = [&](QWidget*& sheet, const char* name, const char* caption) {
    sheet = Named(new QWidget(PageControl1), QString::fromLatin1(name));
    PageControl1->addTab(sheet, QString::fromUtf8(caption));
  };
  page(TabSheet1, "TabSheet1", "Startup && General");
  page(TabSheet2, "TabSheet2", "File List and Folder");
  page(TabSheet3, "TabSheet3", "Font");
  page(TabSheet4, "TabSheet4", "Thumbview");
  page(TabSheet5, "TabSheet5", "Thumbview Cache");
  page(TabSheet6, "TabSheet6", "Color");
  page(TabSheet8, "TabSheet8", "Preview");
  page(TabSheet9, "TabSheet9", "Full Screen");
  page(TabSheet7, "TabSheet7", "Association");
  auto* association = new QVBoxLayout(TabSheet7);
  association->setContentsMargins(0, 0, 0, 0);
  AssociationPage = new TAssociationPage(TabSheet7);
  association->addWidget(AssociationPage);

  BuildStartupPage();
  BuildFileListPage();
  BuildFontPage();
  BuildThumbviewPage();
  BuildCachePage();
  BuildColorPage();
  BuildViewPage(TabSheet8, false);
  BuildViewPage(TabSheet9, true);
}

void TViewerOptions::BuildStartupPage() {
  auto* v = new QVBoxLayout(TabSheet1);
  QGroupBox* startIn = Group("GroupBoxStartIn", "Start in:", TabSheet1);
  auto* s = new QVBoxLayout(startIn);
  StartinPreview = Radio(s, startIn, "StartinPreview", "Preview Mode");
  StartinThumbview = Radio(s, startIn, "StartinThumbview", "Thumbview Mode");
  StartInExpandedView = Radio(s, startIn, "StartInExpandedView", "Expanded View");
  v->addWidget(startIn);
  RememberPreviewThumbviewSize = Check(v, TabSheet1, "RememberPreviewThumbviewSize", "Remember Preview/Thumbview Size");
  ImageInfoandMultipageViewDockable =
      Check(v, TabSheet1, "ImageInfoandMultipageViewDockable", "Image Info and Multipage View Dockable");
  LaunchAsMaximized = Check(v, TabSheet1, "LaunchAsMaximized", "Launch as Maximized");
  QGroupBox* mode = Group("GroupBoxStartingWithImage", "Mode when Starting with Image:", TabSheet1);
  auto* m = new QVBoxLayout(mode);
  MainWindowWhenStartingWithImage = Radio(m, mode, "MainWindowWhenStartingWithImage", "Main Window");
  FullScreenandExitViewerWhenStartingWithImage =
      Radio(m, mode, "FullScreenandExitViewerWhenStartingWithImage", "Full Screen and Exit Viewer");
  v->addWidget(mode);
  DefaultSettings1 = Named(new QPushButton("Default Settings", TabSheet1), "DefaultSettings1");
  DefaultSettings1->setToolTip("Reset settings to default");
  auto* row = new QHBoxLayout;
  row->addWidget(DefaultSettings1);
  row->addStretch(1);
  v->addLayout(row);
  QGroupBox* folder = Group("GroupBoxStartFolder", "", TabSheet1);
  auto* f = new QVBoxLayout(folder);
  ResetStartupTo = Radio(f, folder, "ResetStartupTo", "Starts in to Selected Folder");
  LastVisitedFolder = Radio(f, folder, "LastVisitedFolder", "Starts in to Last Visited Folder");
  OkandSave = Named(new QPushButton("&Ok and Save", folder), "OkandSave");
  OkandSave->setEnabled(false);
  auto* okRow = new QHBoxLayout;
  okRow->addWidget(OkandSave);
  okRow->addStretch(1);
  f->addLayout(okRow);
  v->addWidget(folder);
  ShowRatingandColorLabels = Check(v, TabSheet1, "ShowRatingandColorLabels", "Show Rating && Color Labels");
  UseColorManagementSystem = Check(v, TabSheet1, "UseColorManagementSystem", "Use Color Management System (CMS)");
  v->addStretch(1);
  // Built-in values: the table's.
  StartinPreview->setChecked(true);
  RememberPreviewThumbviewSize->setChecked(true);
  LaunchAsMaximized->setChecked(true);
  MainWindowWhenStartingWithImage->setChecked(true);
  LastVisitedFolder->setChecked(true);
}

void TViewerOptions::BuildFileListPage() {
  auto* v = new QVBoxLayout(TabSheet2);
  auto* rootRow = new QHBoxLayout;
  auto* rootLabel = new QLabel("Root Folder:", TabSheet2);
  RootFolder = List(TabSheet2, "RootFolder", RootFolderItems());
  rootLabel->setBuddy(RootFolder);
  rootRow->addWidget(rootLabel);
  rootRow->addWidget(RootFolder);
  rootRow->addStretch(1);
  v->addLayout(rootRow);

  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  QGroupBox* both = Group("GroupBoxFileListAndFolder", "File List View and Folder View", TabSheet2);
  auto* b = new QVBoxLayout(both);
  AnimateExpandForFileListAndFolder = Check(b, both, "AnimateExpandForFileListAndFolder", "Animate Expand");
  AutoExpandForFileListAndFolder = Check(b, both, "AutoExpandForFileListAndFolder", "Auto Expand");
  AutoScrollOnExpand = Check(b, both, "AutoScrollOnExpand", "Auto Scroll on Expand");
  HotTrackForFileListAndFolder = Check(b, both, "HotTrackForFileListAndFolder", "Hot Track");
  left->addWidget(both);
  QGroupBox* listOnly = Group("GroupBoxFileListOnly", "File List View Only", TabSheet2);
  auto* l = new QVBoxLayout(listOnly);
  ExpandableFoldersForFileListAndFolder = Check(l, listOnly, "ExpandableFoldersForFileListAndFolder", "Expandable Folders");
  AutoFitColumnsForFileList = Check(l, listOnly, "AutoFitColumnsForFileList", "AutoFit Columns");
  left->addWidget(listOnly);
  QGroupBox* folderOnly = Group("GroupBoxFolderOnly", "Folder View Only", TabSheet2);
  auto* fo = new QVBoxLayout(folderOnly);
  CenterScrollintoViewForFolder = Check(fo, folderOnly, "CenterScrollintoViewForFolder", "Center Scroll in to View");
  left->addWidget(folderOnly);
  QGroupBox* objects = Group("GroupBoxFileObjects", "File Objects", TabSheet2);
  auto* o = new QVBoxLayout(objects);
  FolderObject = Check(o, objects, "FolderObject", "Folders");
  FolderObject->setToolTip("Show Folder in tree.");
  NonFolderObject = Check(o, objects, "NonFolderObject", "Non-Folders");
  NonFolderObject->setToolTip("Show non-Folders (files) in tree.");
  HiddenObject = Check(o, objects, "HiddenObject", "Hidden");
  HiddenObject->setToolTip("Show hidden objects in tree.");
  right->addWidget(objects);
  TreeLineMode = new TRadioGroup("TreeLineMode", "Tree Line Mode", TreeLineModeItems(), 2, TabSheet2);
  right->addWidget(TreeLineMode);
  right->addStretch(1);
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  v->addLayout(columns);
  QGroupBox* mru = Group("GroupBoxMruHistory", "MRU and Shell History", TabSheet2);
  auto* h = new QVBoxLayout(mru);
  SaveMappedDrivePaths = Check(h, mru, "SaveMappedDrivePaths", "Save Mapped Drive Paths");
  SaveNetworkPaths = Check(h, mru, "SaveNetworkPaths", "Save Network Paths");
  SaveRemovableDrivePaths = Check(h, mru, "SaveRemovableDrivePaths", "Save Removable Drive Paths");
  v->addWidget(mru);
  v->addStretch(1);
  FolderObject->setChecked(true);
  NonFolderObject->setChecked(true);
  HiddenObject->setChecked(true);
  ExpandableFoldersForFileListAndFolder->setChecked(true);
  CenterScrollintoViewForFolder->setChecked(true);
  TreeLineMode->SetItemIndex(1);
}

void TViewerOptions::BuildFontPage() {
  auto* v = new QVBoxLayout(TabSheet3);
  QGroupBox* heights = Group("GroupBoxNodeHeight", "Node Height", TabSheet3);
  auto* form = new QFormLayout(heights);
  auto spin = [&](const char* name, const char* caption) {
    auto* box = Named(new QSpinBox(heights), QString::fromLatin1(name));
    box->setRange(15, 50);
    box->setValue(17);
    form->addRow(QString::fromUtf8(caption), box);
    return box;
  };
  FolderNodeHeightEdit = spin("FolderNodeHeightEdit", "Folder View");
  FileListNodeHeightEdit = spin("FileListNodeHeightEdit", "File List View");
  FolderDropdownNodeHeightEdit = spin("FolderDropdownNodeHeightEdit", "Folder Dropdown View");
  v->addWidget(heights);
  QGroupBox* font = Group("GroupBoxFontSize", "Font && Size", TabSheet3);
  auto* g = new QGridLayout(font);
  FontName = new TClickLabel("FontName", "Segoe UI", font);
  FontName->setToolTip("Select Font");
  FontSize = Named(new QLabel("9", font), "FontSize");
  FontSize->setTextFormat(Qt::PlainText);
  SelectFontButton = Named(new QPushButton("Select Font", font), "SelectFontButton");
  DefaultFontButton = Named(new QPushButton("Default Font", font), "DefaultFontButton");
  g->addWidget(FontName, 0, 0);
  g->addWidget(FontSize, 0, 1);
  g->addWidget(SelectFontButton, 1, 0);
  g->addWidget(DefaultFontButton, 1, 1);
  v->addWidget(font);
  v->addStretch(1);
}

void TViewerOptions::BuildThumbviewPage() {
  auto* v = new QVBoxLayout(TabSheet4);
  HideCaptions = Check(v, TabSheet4, "HideCaptions", "Hide Captions");
  ShowDetailedHint = Check(v, TabSheet4, "ShowDetailedHint", "Show Detailed Hint");
  HotTrackForThumbview = Check(v, TabSheet4, "HotTrackForThumbview", "Hot Track");
  AlwaysShowHeader = Check(v, TabSheet4, "AlwaysShowHeader", "Always Show Header");
  UseShellExtraction = Check(v, TabSheet4, "UseShellExtraction", "Use ShellExtraction");
  UseSubsampling = Check(v, TabSheet4, "UseSubsampling", "Use SubSampling");
  UseStretch = Check(v, TabSheet4, "UseStretch", "Use Stretch");
  UseExifExtraction = Check(v, TabSheet4, "UseExifExtraction", "Use EXIF Extraction");
  UseExifOrientation = Check(v, TabSheet4, "UseExifOrientation", "Use EXIF Orientation");
  LoadAllThumbnailsAtOnce = Check(v, TabSheet4, "LoadAllThumbnailsAtOnce", "Load All Thumbnails at Once");
  auto* form = new QFormLayout;
  auto slider = [&](const char* name, const char* caption, int lo, int hi) {
    auto* s = Named(new QSlider(Qt::Horizontal, TabSheet4), QString::fromLatin1(name));
    s->setRange(lo, hi);
    s->setPageStep(1);
    s->setValue(lo);
    s->setToolTip(QString::number(lo));
    form->addRow(QString::fromUtf8(caption), s);
    return s;
  };
  ThumbBorderSize = slider("ThumbBorderSize", "Border Size", 2, 10);
  ThumbWidth = slider("ThumbWidth", "Width", 6, 60);
  ThumbHeight = slider("ThumbHeight", "Height", 6, 60);
  v->addLayout(form);
  v->addStretch(1);
}

void TViewerOptions::BuildCachePage() {
  auto* v = new QVBoxLayout(TabSheet5);
  LoadTheThumbnailCache = Check(v, TabSheet5, "LoadTheThumbnailCache", "Load the Thumbnail Cache from Disk");
  SaveTheThumbnailCache = Check(v, TabSheet5, "SaveTheThumbnailCache", "Save the Thumbnail Cache to Disk");
  Compressed = Check(v, TabSheet5, "Compressed", "Compressed");
  auto* buttons = new QHBoxLayout;
  CacheOnOff = Named(new QPushButton("Cache On/Off", TabSheet5), "CacheOnOff");
  ClearCacheButton = Named(new QPushButton("Clear Cache", TabSheet5), "ClearCacheButton");
  buttons->addWidget(CacheOnOff);
  buttons->addWidget(ClearCacheButton);
  buttons->addStretch(1);
  v->addLayout(buttons);
  QGroupBox* storage = Group("GroupBoxStorageType", " Storage Type:", TabSheet5);
  auto* s = new QVBoxLayout(storage);
  CentralFolder = Radio(s, storage, "CentralFolder", "Central Folder");
  CustomFolder = Radio(s, storage, "CustomFolder", "Custom Folder");
  CustomFolderPanel = Named(new QWidget(storage), "CustomFolderPanel");
  auto* p = new QHBoxLayout(CustomFolderPanel);
  p->setContentsMargins(0, 0, 0, 0);
  CustomFolderCache = Named(new QLineEdit(CustomFolderPanel), "CustomFolderCache");
  CustomFolderCache->setReadOnly(true);
  BrowseButton = Named(new QPushButton("Browse", CustomFolderPanel), "BrowseButton");
  p->addWidget(CustomFolderCache, 1);
  p->addWidget(BrowseButton);
  s->addWidget(CustomFolderPanel);
  v->addWidget(storage);
  CacheFileName = Named(new QLineEdit("ThumbnailsCache.dat", TabSheet5), "CacheFileName");
  CacheFileName->hide();
  v->addStretch(1);
  CentralFolder->setChecked(true);
  CustomFolderPanel->hide();
}

void TViewerOptions::BuildColorPage() {
  auto* v = new QVBoxLayout(TabSheet6);
  ColorScrollBox = Named(new QScrollArea(TabSheet6), "ColorScrollBox");
  ColorScrollBox->setWidgetResizable(true);
  ColorScrollBox->setFrameShape(QFrame::NoFrame);
  auto* inner = new QWidget(ColorScrollBox);
  inner->setObjectName("ColorScrollBoxContent");
  auto* g = new QGridLayout(inner);
  int row = 0;
  auto color = [&](const char* name, bool dialog) { return new TColorButton(QString::fromLatin1(name), dialog, inner); };
  auto label = [&](const char* text) { return new QLabel(QString::fromUtf8(text), inner); };
  TextColor = color("TextColor", false);
  CompressedTextColor = color("CompressedTextColor", false);
  ExpandedMarkTextColor = color("ExpandedMarkTextColor", false);
  g->addWidget(label("Text"), row, 0);
  g->addWidget(TextColor, row, 1);
  g->addWidget(label("Compressed"), row, 2);
  g->addWidget(CompressedTextColor, row, 3);
  ++row;
  g->addWidget(label("Expand \"+\""), row, 0);
  g->addWidget(ExpandedMarkTextColor, row, 1);
  ++row;
  auto pair = [&](const char* caption, QWidget* first, TColorButton* fill, TColorButton* border) {
    g->addWidget(first ? first : label(caption), row, 0, 1, 4);
    ++row;
    g->addWidget(label("Fill"), row, 0);
    g->addWidget(fill, row, 1);
    g->addWidget(label("Border"), row, 2);
    g->addWidget(border, row, 3);
    ++row;
  };
  HighlightFillColor = color("HighlightFillColor", false);
  HighlightBorderColor = color("HighlightBorderColor", false);
  pair("Hilight Rect:", nullptr, HighlightFillColor, HighlightBorderColor);
  DropTargetFillColor = color("DropTargetFillColor", false);
  DropTargetBorderColor = color("DropTargetBorderColor", false);
  pair("Drop Target Rect:", nullptr, DropTargetFillColor, DropTargetBorderColor);
  AlphaSelectRectDrag = Named(new QCheckBox("Alpha Blend Select Rect:", inner), "AlphaSelectRectDrag");
  AlphaBlendSelectFillColor = color("AlphaBlendSelectFillColor", false);
  AlphaBlendSelectBorderColor = color("AlphaBlendSelectBorderColor", false);
  pair(nullptr, AlphaSelectRectDrag, AlphaBlendSelectFillColor, AlphaBlendSelectBorderColor);
  TreeLineColor = color("TreeLineColor", false);
  HotTrackColor = color("HotTrackColor", false);
  g->addWidget(label("Tree Line"), row, 0);
  g->addWidget(TreeLineColor, row, 1);
  g->addWidget(label("Hot Track"), row, 2);
  g->addWidget(HotTrackColor, row, 3);
  ++row;
  DefaultColors = Named(new QPushButton("Default Colors", inner), "DefaultColors");
  g->addWidget(DefaultColors, row, 0, 1, 2);
  g->setColumnStretch(4, 1);
  g->setRowStretch(row + 1, 1);
  ColorScrollBox->setWidget(inner);
  v->addWidget(ColorScrollBox, 1);

  GroupBoxPreviewFullScreenBackgroundColors =
      Group("GroupBoxPreviewFullScreenBackgroundColors", "", TabSheet6);
  auto* bg = new QGridLayout(GroupBoxPreviewFullScreenBackgroundColors);
  PreviewBackgroundColor = new TColorButton("PreviewBackgroundColor", true, GroupBoxPreviewFullScreenBackgroundColors);
  FullScreenBackgroundColor =
      new TColorButton("FullScreenBackgroundColor", true, GroupBoxPreviewFullScreenBackgroundColors);
  BackgroundColor = new TColorButton("BackgroundColor", true, GroupBoxPreviewFullScreenBackgroundColors);
  int r = 0;
  for (auto [caption, button] : {std::pair<const char*, TColorButton*>{"Preview Background Color:", PreviewBackgroundColor},
                                 {"Full Screen Background Color:", FullScreenBackgroundColor},
                                 {"Background Color:", BackgroundColor}}) {
    bg->addWidget(new QLabel(QString::fromUtf8(caption), GroupBoxPreviewFullScreenBackgroundColors), r, 0);
    bg->addWidget(button, r, 1);
    ++r;
  }
  bg->setColumnStretch(2, 1);
  v->addWidget(GroupBoxPreviewFullScreenBackgroundColors);

  GroupBoxStyle = Group("GroupBoxStyle", "Style", TabSheet6);
  auto* st = new QHBoxLayout(GroupBoxStyle);
  StyleComboBox = List(GroupBoxStyle, "StyleComboBox", StyleNames());
  st->addWidget(StyleComboBox, 1);
  v->addWidget(GroupBoxStyle);

  for (const TOptionDef& d : ViewerOptionTable()) {
    if (d.kind != TOptionKind::okSelectedColor) continue;
    if (auto* button = findChild<TColorButton*>(d.control)) button->SetSelectedColor(StringToColor(d.builtIn));
  }
}

void TViewerOptions::BuildViewPage(QWidget* page, bool fullScreen) {
  auto* v = new QVBoxLayout(page);
  const QString side = fullScreen ? QStringLiteral("FullScreen") : QStringLiteral("Preview");
  if (fullScreen) {
    QGroupBox* mode = Group("GroupBoxChangeMode", "Change Mode In Startup To:", page);
    auto* m = new QVBoxLayout(mode);
    ShrinkToFit = Radio(m, mode, "ShrinkToFit", "Shrink To Fit");
    OriginalSize = Radio(m, mode, "OriginalSize", "Original Size");
    FullScreenView = Check(m, mode, "FullScreenView", "Full Screen View");
    ShrinkToFit->setChecked(true);
    v->addWidget(mode);
  }
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  auto list = [&](const char* base, const QStringList& items) {
    return List(page, qPrintable(QString::fromLatin1(base) + side), items);
  };
  auto check = [&](const char* base, const char* caption) {
    auto* box = Named(new QCheckBox(QString::fromUtf8(caption), page), QString::fromLatin1(base) + side);
    form->addRow(box);
    return box;
  };
  QComboBox* zoom = list("ZoomFilterFor", ZoomFilterItems());
  form->addRow("Zoom Filter:", zoom);
  QCheckBox* delayed = check("DelayedFilteringFor", "Delayed Filtering");
  delayed->setChecked(true);
  QCheckBox* smooth = check("SmoothScrollFor", "Smooth Scroll");
  QCheckBox* rotate = check("RotatebyEXIFOrientationFor", "Rotate by EXIF Orientation");
  QComboBox* jpeg = list("JpegScaleFor", JpegScaleItems());
  form->addRow("Size:", jpeg);
  QCheckBox* autoFit = check("AutoFitSmallImagesFor", "Auto Fit Small Images");
  QComboBox* quick = list("QuickZoomLevelFor", QuickZoomItems());
  form->addRow("Quick Zoom At:", quick);
  QCheckBox* center = check("CenterImagewithQuickZoomFor", "Center Image with Quick Zoom");
  QComboBox* wheel = list("MouseWheelFor", MouseWheelItems());
  form->addRow("Mouse Wheel:", wheel);
  QComboBox* interact = list("MouseInteractFor", MouseInteractItems());
  form->addRow("Mouse Interact:", interact);
  v->addLayout(form);
  v->addStretch(1);
  if (fullScreen) {
    ZoomFilterForFullScreen = zoom;
    DelayedFilteringForFullScreen = delayed;
    SmoothScrollForFullScreen = smooth;
    RotatebyEXIFOrientationForFullScreen = rotate;
    JpegScaleForFullScreen = jpeg;
    AutoFitSmallImagesForFullScreen = autoFit;
    QuickZoomLevelForFullScreen = quick;
    CenterImagewithQuickZoomForFullScreen = center;
    MouseWheelForFullScreen = wheel;
    MouseInteractForFullScreen = interact;
  } else {
    ZoomFilterForPreview = zoom;
    DelayedFilteringForPreview = delayed;
    SmoothScrollForPreview = smooth;
    RotatebyEXIFOrientationForPreview = rotate;
    JpegScaleForPreview = jpeg;
    AutoFitSmallImagesForPreview = autoFit;
    QuickZoomLevelForPreview = quick;
    CenterImagewithQuickZoomForPreview = center;
    MouseWheelForPreview = wheel;
    MouseInteractForPreview = interact;
  }
}

QList<TColorButton*> TViewerOptions::ColorButtons() const { return findChildren<TColorButton*>(); }

// ---- association boxes ----

QAbstractButton* TViewerOptions::FileReg(int n) const {
  if (n < 1 || n > 23 || !TabSheet7) return nullptr;
  return TabSheet7->findChild<QAbstractButton*>(QStringLiteral("FileReg%1").arg(n));
}

bool TViewerOptions::FileRegChecked(int n) const {
  if (n < 1 || n > 23) return false;
  if (QAbstractButton* box = FileReg(n)) return box->isChecked();
  return fileRegKept_[size_t(n - 1)];
}

void TViewerOptions::AdoptFileRegBoxes() {
  for (int n = 1; n <= 23; ++n)
    if (QAbstractButton* box = FileReg(n)) {
      QSignalBlocker block(box);
      box->setChecked(fileRegKept_[size_t(n - 1)]);
    }
}

// ---- the store ----

bool TViewerOptions::ViewerIniExists() { return QFile::exists(SettingsFolder() + QStringLiteral("/Viewer.ini")); }

void TViewerOptions::ReadFromAppStorage(TIniFileStorage& storage, const QString& basePath) {
  skippedKeys_ = ReadOptions(storage, basePath, *controls_).skipped;
}

bool TViewerOptions::WriteToAppStorage(TIniFileStorage& storage, const QString& basePath) {
  // The storage saves after every change; one save after the whole table gives the same file with
  // one write instead of 132 (nothing else runs on this thread in between).
  const bool autoFlush = storage.AutoFlush();
  storage.SetAutoFlush(false);
  bool ok = korvana::viewer::WriteOptions(storage, basePath, *controls_);
  storage.SetAutoFlush(autoFlush);
  if (autoFlush && !storage.Flush()) ok = false;
  return ok;
}

bool TViewerOptions::WriteOptions() {
  if (!storage_) return false;
  // A read-only "Viewer.ini" keeps its content: nothing is recorded that a later save could write.
  const bool ok = MayReplaceFile(storage_->FileName()) &&
                  WriteToAppStorage(*storage_, QString::fromLatin1(kViewerOptionsBasePath));
  if (!ok) TellSaveFailed(parentWidget(), storage_->FileName());
  return ok;
}

void TViewerOptions::ResetOptionsToDefaults() { korvana::viewer::ResetOptionsToDefaults(*controls_); }

TFreshValues TViewerOptions::FreshValues() const {
  // The views' own values, as the main window built them.
  const TThumbnailManagerState& m = effects_.ThumbnailManager;
  TFreshValues f;
  f.loadAllAtOnce = m.LoadAllAtOnce;
  f.useSubsampling = m.UseSubsampling;
  f.useShellExtraction = m.UseShellExtraction;
  f.stretch = m.Stretch;
  f.storageCompressed = m.StorageCompressed;
  f.useExifThumbnail = m.UseExifThumbnail;
  f.useExifOrientation = m.UseExifOrientation;
  f.cellWidth = effects_.Thumbnails.CellWidth;
  f.cellHeight = effects_.Thumbnails.CellHeight;
  f.border = effects_.Thumbnails.Border;
  f.folderNodeHeight = effects_.Tree.DefaultNodeHeight;
  f.fileListNodeHeight = effects_.List.DefaultNodeHeight;
  f.dropdownNodeHeight = effects_.PathBox.DropDownNodeHeight;
  f.fontSize = effects_.PathBox.FontSize;
  // The main window's views, where they are built, are what a fresh start copies.
  if (!OptionsHost().BrowsingViewValues) return f;
  const TBrowsingViewValues v = OptionsHost().BrowsingViewValues();
  f.loadAllAtOnce = v.loadAllAtOnce;
  f.useSubsampling = v.useSubsampling;
  f.stretch = v.stretch;
  f.storageCompressed = v.storageCompressed;
  f.useExifThumbnail = v.useExifThumbnail;
  f.useExifOrientation = v.useExifOrientation;
  if (v.cellWidth > 0) f.cellWidth = v.cellWidth;
  if (v.cellHeight > 0) f.cellHeight = v.cellHeight;
  if (v.border > 0) f.border = v.border;
  if (v.folderNodeHeight > 0) f.folderNodeHeight = v.folderNodeHeight;
  if (v.fileListNodeHeight > 0) f.fileListNodeHeight = v.fileListNodeHeight;
  if (v.dropdownNodeHeight > 0) f.dropdownNodeHeight = v.dropdownNodeHeight;
  if (v.fontSize > 0) f.fontSize = v.fontSize;  // a font set in pixels has no point size
  return f;
}

void TViewerOptions::FormCreate(const QStringList& arguments) {
  if (IsPortableCommandLine(arguments)) TabSheet7->setEnabled(false);
  const bool exists = ViewerIniExists();
  if (!exists) {
    // A window away from 96 pixels per inch starts with row heights of 17 scaled to it.
    const int ppi = ScreenPpi(OptionsHost().window ? OptionsHost().window : this);
    if (ppi != 96) {
      const int h = MulDiv(17, ppi, 96);
      effects_.Tree.DefaultNodeHeight = effects_.List.DefaultNodeHeight = effects_.PathBox.DropDownNodeHeight = h;
    }
  }
  storage_ = std::make_unique<TIniFileStorage>(SettingsFolder() + QStringLiteral("/Viewer.ini"));
  storage_->SetAutoFlush(true);
  if (exists) {
    ReadFromAppStorage(*storage_, QString::fromLatin1(kViewerOptionsBasePath));
  } else {
    const TFreshValues fresh = FreshValues();
    ApplyFreshStart(*controls_, fresh);
    // The views keep what they hold: the record they take when they bind to this dialog follows them.
    TThumbnailManagerState& m = effects_.ThumbnailManager;
    m.LoadAllAtOnce = fresh.loadAllAtOnce;
    m.UseSubsampling = fresh.useSubsampling;
    m.UseShellExtraction = m.UseFoldersShellExtraction = fresh.useShellExtraction;
    m.Stretch = fresh.stretch;
    m.StorageCompressed = fresh.storageCompressed;
    m.UseExifThumbnail = fresh.useExifThumbnail;
    m.UseExifOrientation = fresh.useExifOrientation;
    effects_.Thumbnails.CellWidth = fresh.cellWidth;
    effects_.Thumbnails.CellHeight = fresh.cellHeight;
    effects_.Thumbnails.Border = fresh.border;
    effects_.Tree.DefaultNodeHeight = fresh.folderNodeHeight;
    effects_.List.DefaultNodeHeight = fresh.fileListNodeHeight;
    effects_.PathBox.DropDownNodeHeight = fresh.dropdownNodeHeight;
  }
  FillInEmptyChoices(*controls_);
  // The sliders' hints name what they set, in pixels for the cell sizes.
  ThumbWidth->setToolTip(QString::number(effects_.Thumbnails.CellWidth));
  ThumbHeight->setToolTip(QString::number(effects_.Thumbnails.CellHeight));
  ThumbBorderSize->setToolTip(QString::number(effects_.Thumbnails.Border));
  // Hints stay for 5 seconds.
  setToolTipDuration(5000);
  for (QWidget* w : findChildren<QWidget*>()) w->setToolTipDuration(5000);
}

void TViewerOptions::AfterConstruction() {
  const int ppi = ScreenPpi(this);
  lastPpi_ = ppi;
  if (ppi == 96) return;
  for (TColorButton* b : ColorButtons()) {
    const TColorButtonMetrics m =
        ScaledAfterConstruction({b->ButtonHeight(), b->ColorSize(), b->ArrowWidth()}, ppi);
    b->SetMetrics(m.ButtonHeight, m.ColorSize, m.ArrowWidth);
  }
}

void TViewerOptions::FormAfterMonitorDpiChanged() {
  const int ppi = ScreenPpi(this);
  if (ppi == lastPpi_) return;
  lastPpi_ = ppi;
  const TColorButtonMetrics m = MetricsForMonitorDpi(ppi);
  for (TColorButton* b : ColorButtons()) b->SetMetrics(m.ButtonHeight, m.ColorSize, m.ArrowWidth);
}

void TViewerOptions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QWindow* w = windowHandle(); w && !w->property("korvanaDpiHooked").toBool()) {
    w->setProperty("korvanaDpiHooked", true);
    connect(w, &QWindow::screenChanged, this, [this] { FormAfterMonitorDpiChanged(); });
  }
  FormShow();
}

void TViewerOptions::FormShow() {
  SetImageInfoandMultipageViewDockable();
  {
    QSignalBlocker a(FolderNodeHeightEdit), b(FileListNodeHeightEdit), c(FolderDropdownNodeHeightEdit);
    FolderNodeHeightEdit->setValue(effects_.Tree.DefaultNodeHeight);
    FileListNodeHeightEdit->setValue(effects_.List.DefaultNodeHeight);
    FolderDropdownNodeHeightEdit->setValue(effects_.PathBox.DropDownNodeHeight);
  }
  FontSize->setText(QString::number(effects_.PathBox.FontSize));
}

void TViewerOptions::done(int result) {
  if (!inFormClose_) {
    inFormClose_ = true;
    FormClose();
    inFormClose_ = false;
  }
  QDialog::done(result);
}

void TViewerOptions::FormClose() {
  ClearCacheButton->setEnabled(true);
  WriteOptions();
  if (OptionsHost().CurrentTab && OptionsHost().CurrentTab() == 1)
    emit ThumbnailListRebuildRequested();
}

void TViewerOptions::CloseButton1Click() { close(); }

void TViewerOptions::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::StyleChange) ApplyBackground();
}

void TViewerOptions::ApplyBackground() {
  // clBtnHighlight in the system look; a style of its own brings its window colour, with which its
  // text colours are made to be read.
  QPalette p = QApplication::palette(this);
  if (ActiveStyleName() == QLatin1String("Windows"))
    p.setColor(QPalette::Window, ColorToQColor(clBtnHighlight, QApplication::palette(this)));
  setPalette(p);
  setAutoFillBackground(true);
}

void TViewerOptions::SetStyle() {
  const int index = StyleComboBox->currentIndex();
  if (index >= 0 && index != ActiveStyleIndex()) korvana::SetStyle(index);
  const bool styled = ActiveStyleName() != QLatin1String("Windows");
  GroupBoxPreviewFullScreenBackgroundColors->setEnabled(!styled);
  ColorScrollBox->setEnabled(!styled);
  if (styled) {
    const StyleColors c = ActiveStyleColors();
    const TColor font = QColorToColor(c.treeItemNormalFont);
    for (TShellViewState* v : {&effects_.Tree, &effects_.List}) v->FolderTextColor = v->FileTextColor = font;
    effects_.Thumbnails.FontColor = font;
    effects_.Thumbnails.Color = QColorToColor(c.treeView);
    effects_.Preview.Background = effects_.FullSize.Background = QColorToColor(c.generalBackground);
  }
  ApplyBackground();
  Applied(THandler::SetStyle);
}

}  // namespace korvana::viewer
