// Frame, creation, settings, Options tab and closing of Search's window.
#include "search/window/SearchFilesForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/formstorage/FormStorage.h"
#include "platform/imageview/ImageView.h"
#include "platform/ini/IniFileStorage.h"
#include "platform/thumbnails/ThumbnailEngine.h"
#include "platform/sys/SilentAbort.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Styles.h"
#include "search/core/FolderWatch.h"
#include "search/core/SearchColumnStates.h"
#include "search/core/SearchCommandLine.h"
#include "search/core/SearchResultModel.h"
#include "shared/core/PortableMode.h"
#include "shared/core/Portable.h"
#include "platform/sys/ProcessList.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/windows/AboutBox.h"
#include "shared/windows/SaveFailureNotice.h"
#include "shared/windows/StyleChoice.h"
#include "shared/windows/core/AboutInfo.h"

namespace korvana::search {

namespace {

inline constexpr const char* kSearchExe = "Search.exe";

template <typename T>
T* Named(T* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

TPortableFolders PortableFoldersOf(const QString& exeFolder) {
  return TPortableFolders{QString::fromLatin1(kSearchExe), exeFolder, SettingsFolder(), LocalSettingsFolder(),
                          [](const QString& name) { return IsProcessRunningName(name); }};
}

}  // namespace

TSearchFilesForm::TSearchFilesForm(const QStringList& args, QWidget* parent) : QMainWindow(parent), args_(args) {
  setObjectName("SearchFilesForm");
  setWindowTitle("Korvana Search");
  QFont f("Segoe UI");
  f.setPointSize(9);
  setFont(f);
  BuildMenus();
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildTopPanel();
  layout->addWidget(Panel_Top);
  Panel_Middle = Named(new QFrame(central), "Panel_Middle");
  auto* middle = new QHBoxLayout(Panel_Middle);
  middle->setContentsMargins(2, 0, 2, 0);
  MiddleToolBar = Named(new QToolBar(Panel_Middle), "MiddleToolBar");
  middle->addWidget(MiddleToolBar);
  layout->addWidget(Panel_Middle);
  Panel_SearchResult = Named(new QFrame(central), "Panel_SearchResult");
  layout->addWidget(Panel_SearchResult, 1);
  BuildResults();
  setCentralWidget(central);
  StatusBar = Named(new QStatusBar(this), "StatusBar");
  StatusText = Named(new QLabel(StatusBar), "StatusText");
  StatusBar->addWidget(StatusText, 1);
  setStatusBar(StatusBar);
  resize(ScaleForPpi(984, this), ScaleForPpi(674, this));
  setMinimumSize(ScaleForPpi(960, this), ScaleForPpi(660, this) - 200);
  FormCreate();
}

TSearchFilesForm::~TSearchFilesForm() {
  if (!destroyed_) FormDestroy();
}

QString TSearchFilesForm::StatusLine() const { return StatusText->text(); }

QString TSearchFilesForm::ExeFolder() const { return QCoreApplication::applicationDirPath(); }

QString TSearchFilesForm::SettingsPath(const QString& name) const { return QDir(SettingsFolder()).filePath(name); }

void TSearchFilesForm::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  File1 = Named(bar->addMenu("&File"), "File1");
  OpenWith1 = Named(File1->addMenu("Open With"), "OpenWith1");
  for (int i = 0; i < 9; ++i) {
    QAction* a = OpenWith1->addAction(QStringLiteral("%1.").arg(i + 1));
    a->setObjectName(QStringLiteral("OpenWithProgram%1").arg(i + 1));
    a->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)));
    a->setEnabled(false);
    connect(a, &QAction::triggered, this, [this, i] { OpenWithProgramClick(i + 1); });
    OpenWithProgram[size_t(i)] = a;
  }
  OpenWith1->addSeparator();
  ChooseExternalPrograms1 = Named(OpenWith1->addAction("Choose Programs"), "ChooseExternalPrograms1");
  connect(ChooseExternalPrograms1, &QAction::triggered, this, [this] { ChooseExternalPrograms1Click(); });
  File1->addSeparator();
  Exit1 = Named(File1->addAction("E&xit"), "Exit1");
  connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });

  Tools1 = Named(bar->addMenu("&Tools"), "Tools1");
  Carovex1 = Named(Tools1->addAction("Carovex"), "Carovex1");
  Carovex1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(Carovex1, &QAction::triggered, this, [this] { CarovexButton1Click(); });
  Editor1 = Named(Tools1->addAction("Editor"), "Editor1");
  Editor1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  connect(Editor1, &QAction::triggered, this, [this] { EditorButton1Click(); });
  Dellomar1 = Named(Tools1->addAction("Dellomar"), "Dellomar1");
  Dellomar1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
  connect(Dellomar1, &QAction::triggered, this, [this] { Dellomar1Click(); });
  Tavisk1 = Named(Tools1->addAction("Tavisk"), "Tavisk1");
  connect(Tavisk1, &QAction::triggered, this, [this] { Tavisk1Click(); });
  Tools1->addSeparator();
  RatingColorLabels1 = Named(Tools1->addMenu("Rating && Color Labels"), "RatingColorLabels1");
  const char* ratingNames[6] = {"N5Excellent1", "N4Good1", "N3Average1", "N2BelowAverage1", "N1Bad1", "Unrated1"};
  const char* ratingCaptions[6] = {"5 - Excellent", "4 - Good", "3 - Average", "2 - Below Average", "1 - Bad",
                                   "Unrated"};
  const int ratingValues[6] = {5, 4, 3, 2, 1, -1};
  for (int i = 0; i < 6; ++i) {
    QAction* a = Named(RatingColorLabels1->addAction(ratingCaptions[i]), ratingNames[i]);
    if (i < 5) a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_5 - i)));
    const int value = ratingValues[i];
    connect(a, &QAction::triggered, this, [this, value] { SetRating(value); });
    RatingItems[size_t(i)] = a;
  }
  RatingColorLabels1->addSeparator();
  const char* labelNames[6] = {"Important1", "Work1", "Personal1", "ToDo1", "Later1", "Uncolored1"};
  const char* labels[6] = {"Important", "Work", "Personal", "ToDo", "Later", "Uncolored"};
  for (int i = 0; i < 6; ++i) {
    QAction* a = Named(RatingColorLabels1->addAction(labels[i]), labelNames[i]);
    if (i < 5) a->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_5 - i)));
    const QString text = QString::fromLatin1(labels[i]);
    connect(a, &QAction::triggered, this, [this, text] { SetColorLabel(text); });
    LabelItems[size_t(i)] = a;
  }

  Help1 = Named(bar->addMenu("&Help"), "Help1");
  ViewerHelp1 = Named(Help1->addAction("&Viewer Help"), "ViewerHelp1");
  ViewerHelp1->setShortcut(QKeySequence(Qt::Key_F1));
  connect(ViewerHelp1, &QAction::triggered, this, [this] { OpenViewerHelp(ExeFolder()); });
  CheckforUpdates1 = Named(Help1->addAction("Check for Updates.."), "CheckforUpdates1");
  connect(CheckforUpdates1, &QAction::triggered, this,
          [] { OpenUpdatePage(QString::fromLatin1(kSuiteVersionText)); });
  Facebook1 = Named(Help1->addAction("Follow us on Facebook"), "Facebook1");
  connect(Facebook1, &QAction::triggered, this, [] { OpenFacebookPage(); });
  Twitter1 = Named(Help1->addAction("Follow us on Twitter"), "Twitter1");
  connect(Twitter1, &QAction::triggered, this, [] { OpenTwitterPage(); });
  Help1->addSeparator();
  About1 = Named(Help1->addAction("&About"), "About1");
  connect(About1, &QAction::triggered, this, [this] { About1Click(); });
}

void TSearchFilesForm::BuildTopPanel() {
  Panel_Top = Named(new QFrame(this), "Panel_Top");
  Panel_Top->setMinimumHeight(ScaleForPpi(218, this));
  auto* row = new QHBoxLayout(Panel_Top);
  row->setContentsMargins(4, 4, 4, 4);
  PageControl = Named(new QTabWidget(Panel_Top), "PageControl");
  TabSheet1 = Named(new QWidget, "TabSheet1");
  TabSheet3 = Named(new QWidget, "TabSheet3");
  TabSheet4 = Named(new QWidget, "TabSheet4");
  TabSheet2 = Named(new QWidget, "TabSheet2");
  PageControl->addTab(TabSheet1, "Name, Location && Filters");
  PageControl->addTab(TabSheet3, "Date, Size && Attributes");
  PageControl->addTab(TabSheet4, "EXIF, IPTC, XMP && Other");
  PageControl->addTab(TabSheet2, "Options");
  row->addWidget(PageControl, 1);
  BuildNameTab();
  BuildDateTab();
  BuildRulesTab();
  BuildOptionsTab();
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) { PageControlChange(i); });

  Panel_Right = Named(new QFrame(Panel_Top), "Panel_Right");
  Panel_Right->setFixedWidth(ScaleForPpi(102, this));
  auto* buttons = new QVBoxLayout(Panel_Right);
  buttons->setContentsMargins(4, 24, 4, 4);
  Button_Find = Named(new QPushButton("&Find", Panel_Right), "Button_Find");
  Button_Find->setToolTip("Start Search");
  Button_Find->setDefault(true);
  Button_Find->setAutoDefault(true);
  Button_Stop = Named(new QPushButton("&Stop", Panel_Right), "Button_Stop");
  Button_Stop->setToolTip("Stop Search");
  Button_Stop->setEnabled(false);
  Button_Reset = Named(new QPushButton("&Reset", Panel_Right), "Button_Reset");
  Button_Reset->setToolTip("Reset Current Tab Search Options");
  ActivityIndicator = Named(new QProgressBar(Panel_Right), "ActivityIndicator");
  ActivityIndicator->setTextVisible(false);
  ActivityIndicator->setRange(0, 1);
  ActivityIndicator->setValue(0);
  buttons->addWidget(Button_Find);
  buttons->addWidget(Button_Stop);
  buttons->addWidget(Button_Reset);
  buttons->addSpacing(8);
  buttons->addWidget(ActivityIndicator);
  buttons->addStretch(1);
  row->addWidget(Panel_Right);
  connect(Button_Find, &QPushButton::clicked, this, [this] { Button_FindClick(); });
  // Enter presses Find and Esc presses Stop anywhere in the window (the filter lines keep Enter).
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    auto* find = new QShortcut(key, this);
    connect(find, &QShortcut::activated, this, [this] {
      if (focusWidget() == Memo_Filters) {
        Memo_Filters->insertPlainText(QStringLiteral("\n"));
        return;
      }
      if (Button_Find->isEnabled()) Button_Find->click();
    });
  }
  auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(stop, &QShortcut::activated, this, [this] {
    if (Button_Stop->isEnabled()) Button_Stop->click();
  });
  connect(Button_Stop, &QPushButton::clicked, this, [this] { Button_StopClick(); });
  connect(Button_Reset, &QPushButton::clicked, this, [this] { Button_ResetClick(); });
}

void TSearchFilesForm::BuildOptionsTab() {
  auto* grid = new QGridLayout(TabSheet2);
  auto* fontGroup = Named(new QGroupBox("Font && Size", TabSheet2), "FontGroup");
  auto* fg = new QGridLayout(fontGroup);
  FontName = Named(new QLabel("Segoe UI", fontGroup), "FontName");
  FontName->setCursor(Qt::PointingHandCursor);
  FontName->installEventFilter(this);
  FontSize = Named(new QLabel("9", fontGroup), "FontSize");
  SelectFontButton = Named(new QPushButton("Select Font", fontGroup), "SelectFontButton");
  DefaultFontButton = Named(new QPushButton("Default Font", fontGroup), "DefaultFontButton");
  FileListNodeHeightEdit = Named(new QSpinBox(fontGroup), "FileListNodeHeightEdit");
  FileListNodeHeightEdit->setRange(15, 50);
  FileListNodeHeightEdit->setValue(17);
  fg->addWidget(FontName, 0, 0);
  fg->addWidget(FontSize, 0, 1);
  fg->addWidget(SelectFontButton, 1, 0);
  fg->addWidget(DefaultFontButton, 1, 1);
  fg->addWidget(new QLabel("Node Height", fontGroup), 2, 0);
  fg->addWidget(FileListNodeHeightEdit, 2, 1);
  grid->addWidget(fontGroup, 0, 0);

  QGroupBox* styleGroup = MakeStyleGroup(TabSheet2, &StyleComboBox);
  StyleComboBox->setCurrentIndex(0);
  grid->addWidget(styleGroup, 0, 1, Qt::AlignTop);

  auto* previewGroup = Named(new QGroupBox("Preview", TabSheet2), "PreviewGroup");
  auto* pg = new QVBoxLayout(previewGroup);
  UseColorManagementSystem =
      Named(new QCheckBox("Use Color Management System (CMS)", previewGroup), "UseColorManagementSystem");
  RotatebyEXIFOrientation = Named(new QCheckBox("Rotate by EXIF Orientation", previewGroup), "RotatebyEXIFOrientation");
  RotatebyEXIFOrientation->setChecked(true);
  MouseInteractForPreview = Named(new QComboBox(previewGroup), "MouseInteractForPreview");
  MouseInteractForPreview->addItems({"Scroll", "Selection Zoom"});
  pg->addWidget(UseColorManagementSystem);
  pg->addWidget(RotatebyEXIFOrientation);
  pg->addWidget(MouseInteractForPreview);
  pg->addStretch(1);
  grid->addWidget(previewGroup, 0, 2);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(1, 1);

  connect(SelectFontButton, &QPushButton::clicked, this, [this] { SelectFontButtonClick(); });
  connect(DefaultFontButton, &QPushButton::clicked, this, [this] { DefaultFontButtonClick(); });
  connect(FileListNodeHeightEdit, &QSpinBox::valueChanged, this, [this](int v) { FileListNodeHeightEditChange(v); });
  connect(StyleComboBox, &QComboBox::activated, this, [this](int) { StyleComboBoxChange(); });
  connect(UseColorManagementSystem, &QCheckBox::clicked, this, [this] { UseColorManagementSystemClick(); });
  connect(MouseInteractForPreview, &QComboBox::currentIndexChanged, this, [this](int) { MouseInteractForPreviewChange(); });
}

void TSearchFilesForm::FormCreate() {
  QDir().mkpath(SettingsFolder());  // one level would do; the parent is the user's config folder
  AppIniFileStorage1 = std::make_unique<TIniFileStorage>(SettingsPath(kSearchIniName));
  AppIniFileStorage1->SetEncoding(TextEncoding::Utf16LE);
  const TSearchCommandLine command = ParseSearchCommandLine(args_, QDir::currentPath());
  portable_ = command.portable;
  // Portable copy-in comes before the style is read, so a portable run starts in its own style.
  if (portable_) {
    PortableCopyIn(PortableFoldersOf(ExeFolder()));
    AppIniFileStorage1->Reload();
  }
  StyleComboBox->setCurrentIndex(std::clamp(ReadStoredStyleIndex(SettingsPath(kSearchIniName)), -1, 10));
  SetStyle();
  FormStorage1 = new TFormStorage(this, AppIniFileStorage1.get(), QString::fromLatin1(kSearchOptionsSection));
  FormStorage1->setObjectName("FormStorage1");
  FormStorage1->AddStoredProp(Edit_Filename, StoredProperty::Items);
  FormStorage1->AddStoredProp(Edit_Location, StoredProperty::Items);
  FormStorage1->AddStoredProp(Memo_Filters, StoredProperty::Lines);
}

void TSearchFilesForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TSearchFilesForm::FormShow() {
  FFindFile = std::make_unique<TFindFile>();
  FWatch = new TFolderWatch(this);
  FWatch->SetDelays(250, 1000);
  connect(FWatch, &TFolderWatch::Changed, this, [this](const QString& f) { SearchResultShellNotify(f); });
  const QDateTime now = QDateTime::currentDateTime();
  DateTimePicker_ToDate->setDate(now.date());
  DateTimePicker_FromDate->setDate(now.date());
  DateTimePicker_ToTime->setTime(now.time());
  DateTimePicker_FromTime->setTime(now.time());
  PopupMenuForSearchResult->setEnabled(true);
  popupAttached_ = false;
  PageControl->setCurrentIndex(0);
  PreviewImage->setZoom(100);
  PreviewImage->clear();
  if (MouseInteractForPreview->currentIndex() < 0) MouseInteractForPreview->setCurrentIndex(0);
  const int ppi = ScreenPpi(this);
  if (ppi != 96) {
    const int height = MulDiv(17, ppi, 96);
    SearchResult->verticalHeader()->setDefaultSectionSize(height);
    FileListNodeHeightEdit->setValue(height);
    FontSize->setText(QString::number(SearchResult->font().pointSize()));
  }
  if (QFile::exists(SettingsPath(kSearchIniName))) {
    ReadFromAppStorage(*AppIniFileStorage1, QString::fromLatin1(kSearchOptionsSection));
    FormStorage1->Restore();
  }
  const TSearchCommandLine command = ParseSearchCommandLine(args_, QDir::currentPath());
  if (command.hasFolder) Edit_Location->setEditText(command.folder);
}

TSearchSettings TSearchFilesForm::CollectSettings() const {
  TSearchSettings s;
  s.previewPanelWidth = PreviewPanelTempWidth != 0 ? PreviewPanelTempWidth : PreviewPanel->width();
  s.fileName = Edit_Filename->currentText();
  s.location = Edit_Location->currentText();
  s.includeSubfolders = CheckBox_IncludeSubfolders->isChecked();
  s.enableFilters = CheckBox_EnableFilters->isChecked();
  s.includeImagesOnly = CheckBox_IncludeImagesOnly->isChecked();
  s.dateSelection = DateSelectionButtons->checkedId();
  s.fromDate = CheckBox_FromDate->isChecked();
  s.fromTime = CheckBox_FromTime->isChecked();
  s.toDate = CheckBox_ToDate->isChecked();
  s.toTime = CheckBox_ToTime->isChecked();
  s.fromDateValue = QDateTime(DateTimePicker_FromDate->date(), QTime(0, 0));
  s.toDateValue = QDateTime(DateTimePicker_ToDate->date(), QTime(0, 0));
  s.fromTimeValue = QDateTime(QDate(1899, 12, 30), DateTimePicker_FromTime->time());
  s.toTimeValue = QDateTime(QDate(1899, 12, 30), DateTimePicker_ToTime->time());
  s.sizeMinKB = SpinEdit_SizeMin->value();
  s.sizeMaxKB = SpinEdit_SizeMax->value();
  for (int i = 0; i < kStoredAttributeCount; ++i) s.attributes[size_t(i)] = AttributeBoxes[size_t(i)]->checkState();
  for (int r = 0; r < kRuleRows; ++r) {
    TRuleRowSettings& row = s.rules[size_t(r)];
    row.fieldIndex = MetadataRuleBox[size_t(r)]->currentIndex();
    row.fieldVisible = !MetadataRuleBox[size_t(r)]->isHidden();
    row.operatorIndex = MetadataRuleOperatorBox[size_t(r)]->currentIndex();
    row.operatorVisible = !MetadataRuleOperatorBox[size_t(r)]->isHidden();
    row.value = MetadataRuleValue[size_t(r)]->text();
    row.valueVisible = !MetadataRuleValue[size_t(r)]->isHidden();
  }
  s.memoHelpVisible = !MemoHelp->isHidden();
  s.matchGroupVisible = !MetadataMatchGroup->isHidden();
  s.matchIndex = MetadataMatchButtons->checkedId();
  s.useColorManagement = UseColorManagementSystem->isChecked();
  s.fontName = FontName->text();
  s.fontSize = FontSize->text();
  s.nodeHeight = FileListNodeHeightEdit->value();
  for (int i = 0; i < kOpenWithItems; ++i) {
    s.openWith[size_t(i)].caption = OpenWithProgram[size_t(i)]->text();
    s.openWith[size_t(i)].enabled = OpenWithProgram[size_t(i)]->isEnabled();
  }
  s.styleIndex = StyleComboBox->currentIndex();
  s.rotateByExifOrientation = RotatebyEXIFOrientation->isChecked();
  s.mouseInteract = MouseInteractForPreview->currentIndex();
  return s;
}

void TSearchFilesForm::ApplySettings(const TSearchSettings& s) {
  if (s.previewPanelWidth > 0) {
    QList<int> sizes = Splitter1->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (total > 0) Splitter1->setSizes({std::max(0, total - s.previewPanelWidth), s.previewPanelWidth});
  }
  Edit_Filename->setEditText(s.fileName);
  Edit_Location->setEditText(s.location);
  CheckBox_IncludeSubfolders->setChecked(s.includeSubfolders);
  CheckBox_EnableFilters->setChecked(s.enableFilters);
  CheckBox_EnableFiltersClick();
  CheckBox_IncludeImagesOnly->setChecked(s.includeImagesOnly);
  if (QAbstractButton* b = DateSelectionButtons->button(s.dateSelection)) b->setChecked(true);
  CheckBox_FromDate->setChecked(s.fromDate);
  CheckBox_FromTime->setChecked(s.fromTime);
  CheckBox_ToDate->setChecked(s.toDate);
  CheckBox_ToTime->setChecked(s.toTime);
  CheckBox_FromDateClick();
  CheckBox_FromTimeClick();
  CheckBox_ToDateClick();
  CheckBox_ToTimeClick();
  DateTimePicker_FromDate->setDate(s.fromDateValue.date());
  DateTimePicker_ToDate->setDate(s.toDateValue.date());
  DateTimePicker_FromTime->setTime(s.fromTimeValue.time());
  DateTimePicker_ToTime->setTime(s.toTimeValue.time());
  SpinEdit_SizeMin->setValue(s.sizeMinKB);
  SpinEdit_SizeMax->setValue(s.sizeMaxKB);
  for (int i = 0; i < kStoredAttributeCount; ++i) AttributeBoxes[size_t(i)]->setCheckState(s.attributes[size_t(i)]);
  for (int r = 0; r < kRuleRows; ++r) {
    const TRuleRowSettings& row = s.rules[size_t(r)];
    if (row.fieldIndex >= -1 && row.fieldIndex < MetadataRuleBox[size_t(r)]->count())
      MetadataRuleBox[size_t(r)]->setCurrentIndex(row.fieldIndex);
    MetadataRuleBox[size_t(r)]->setVisible(row.fieldVisible);
    if (row.operatorIndex >= -1 && row.operatorIndex < MetadataRuleOperatorBox[size_t(r)]->count())
      MetadataRuleOperatorBox[size_t(r)]->setCurrentIndex(row.operatorIndex);
    MetadataRuleOperatorBox[size_t(r)]->setVisible(row.operatorVisible);
    MetadataRuleValue[size_t(r)]->setText(row.value);
    MetadataRuleValue[size_t(r)]->setVisible(row.valueVisible);
  }
  MemoHelp->setVisible(s.memoHelpVisible);
  MetadataMatchGroup->setVisible(s.matchGroupVisible);
  if (QAbstractButton* b = MetadataMatchButtons->button(s.matchIndex)) b->setChecked(true);
  UseColorManagementSystem->setChecked(s.useColorManagement);
  UseColorManagementSystemClick();
  FontName->setText(s.fontName);
  FontSize->setText(s.fontSize);
  FontNameClick();
  FileListNodeHeightEdit->setValue(s.nodeHeight);
  for (int i = 0; i < kOpenWithItems; ++i) {
    OpenWithProgram[size_t(i)]->setText(s.openWith[size_t(i)].caption);
    OpenWithProgram[size_t(i)]->setEnabled(s.openWith[size_t(i)].enabled);
  }
  // The style was applied at creation; the box only shows the stored choice.
  if (s.styleIndex >= -1 && s.styleIndex < StyleComboBox->count()) StyleComboBox->setCurrentIndex(s.styleIndex);
  RotatebyEXIFOrientation->setChecked(s.rotateByExifOrientation);
  if (s.mouseInteract >= 0 && s.mouseInteract < MouseInteractForPreview->count())
    MouseInteractForPreview->setCurrentIndex(s.mouseInteract);
  MouseInteractForPreviewChange();
}

void TSearchFilesForm::ReadFromAppStorage(TIniFileStorage& storage, const QString& basePath) {
  TSearchSettings s = CollectSettings();
  ReadSearchSettings(storage, basePath, &s);
  ApplySettings(s);
}

void TSearchFilesForm::WriteToAppStorage(TIniFileStorage& storage, const QString& basePath) {
  WriteSearchSettings(storage, basePath, CollectSettings());
}

void TSearchFilesForm::SetStyle() {
  const int index = StyleComboBox->currentIndex();
  if (index > 0 && index <= 10 && index != ActiveStyleIndex()) ::korvana::SetStyle(index);
  if (ActiveStyleName() != QLatin1String("Windows") && SearchResult) {
    QPalette p = SearchResult->palette();
    p.setColor(QPalette::Text, ActiveStyleColors().treeItemNormalFont);
    SearchResult->setPalette(p);
    if (PreviewImage) PreviewImage->setBackgroundColor(ActiveStyleColors().generalBackground);
  }
}

void TSearchFilesForm::StyleComboBoxChange() {
  if (AskStyleRestart(this, QStringLiteral("Search"))) close();
}

void TSearchFilesForm::PageControlChange(int index) {
  if (index != 3) return;
  FileListNodeHeightEdit->blockSignals(true);
  FileListNodeHeightEdit->setValue(SearchResult->verticalHeader()->defaultSectionSize());
  FileListNodeHeightEdit->blockSignals(false);
  FontSize->setText(QString::number(SearchResult->font().pointSize()));
}

void TSearchFilesForm::SelectFontButtonClick() {
  bool ok = false;
  QFont initial("Segoe UI");
  initial.setPixelSize(12);
  const QFont chosen = QFontDialog::getFont(&ok, SearchResult->font(), this);
  if (!ok) return;
  FontName->setText(chosen.family());
  QFont f = SearchResult->font();
  f.setFamily(chosen.family());
  f.setPointSize(chosen.pointSize() > 0 ? chosen.pointSize() : 9);
  SearchResult->setFont(f);
  FontSize->setText(QString::number(f.pointSize()));
}

void TSearchFilesForm::DefaultFontButtonClick() {
  FontName->setText("Segoe UI");
  FontSize->setText("9");
  FontNameClick();
}

void TSearchFilesForm::FontNameClick() {
  QFont f = SearchResult->font();
  f.setFamily(FontName->text());
  bool ok = false;
  const int size = FontSize->text().trimmed().toInt(&ok);
  // A stored size that is not a whole number is ignored.
  if (ok && size > 0 && size < 200) f.setPointSize(size);
  SearchResult->setFont(f);
}

void TSearchFilesForm::FileListNodeHeightEditChange(int value) {
  SearchResult->verticalHeader()->setDefaultSectionSize(value);
}

void TSearchFilesForm::About1Click() {
  TAboutBox* box = GetAboutBox(TAboutProgram::Search);
  box->exec();
}

void TSearchFilesForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ScreenChangeInternal && SearchResult)
    SearchResult->verticalHeader()->setDefaultSectionSize(MulDiv(17, ScreenPpi(this), 96));
}

void TSearchFilesForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool TSearchFilesForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F5) {
      key->accept();
      return true;
    }
  }
  if (watched == SearchResult && FilterResultListEvent(event)) return true;
  if (watched == FontName && event->type() == QEvent::MouseButtonRelease) {
    FontNameClick();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TSearchFilesForm::closeEvent(QCloseEvent* event) {
  // The close always proceeds; a search still running is unhooked and stopped first.
  if (PreviewPanelTempWidth != 0) {
    SetBusyLayout(false);
  }
  // The handlers stay bound (one of them may be running this close from its event pump) but
  // pass nothing on from now.
  closing_ = true;
  if (FFindFile && FFindFile->Busy()) FFindFile->Abort();
  if (FormStorage1 && !FormStorage1->Save() && AppIniFileStorage1) TellSaveFailed(this, AppIniFileStorage1->FileName());
  event->accept();
  emit Closed();
}

void TSearchFilesForm::FormDestroy() {
  destroyed_ = true;
  if (!AppIniFileStorage1) return;
  WriteToAppStorage(*AppIniFileStorage1, QString::fromLatin1(kSearchOptionsSection));
  while (FFindFile && FFindFile->Busy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (FFindFile) {
    FFindFile->OnFileMatch = nullptr;
    FFindFile->OnFolderChange = nullptr;
    FFindFile->OnSearchBegin = nullptr;
    FFindFile->OnSearchFinish = nullptr;
  }
  FFindFile.reset();
  QFile::remove(SettingsPath(kSearchColumnStatesName));
  if (!AppIniFileStorage1->Flush()) TellSaveFailed(nullptr, AppIniFileStorage1->FileName());
  if (portable_ || PortableMarkerExists(ExeFolder())) {
    AppIniFileStorage1->SetFlushOnDestroy(false);
    const TPortableCopyOutResult result = PortableCopyOut(PortableFoldersOf(ExeFolder()));
    if (!result.AllCopied()) ShowWarning(nullptr, QString::fromLatin1(kCopySettingsFailedText));
  }
}

}  // namespace korvana::search
