// The criteria tabs, Find, Stop and Reset, the engine's begin, folder and finish events, and the
// result list's column layout kept across a search.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>

#include "platform/imageview/ImageView.h"
#include "platform/sys/FormatSettings.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/MessageBox.h"
#include "search/core/FolderWatch.h"
#include "search/core/SearchColumnStates.h"
#include "search/core/SearchResultModel.h"
#include "search/window/SearchFilesForm.h"
#include "platform/sys/SpecialFolders.h"
#include "platform/thumbnails/ThumbnailEngine.h"

namespace korvana::search {

namespace {

inline constexpr const char* kFiltersHint =
    "Enter each mask on a separate line.\r\nAs default, all masks will be considered as an exclusion filter.\r\n"
    "Insert a greater than sign (>) in front of a mask to mark it as inclusion filter.";
inline constexpr int kMaxEntries = 51;
inline constexpr int kStatusRefreshMs = 40;
inline constexpr int kPumpIntervalMs = 15;
inline constexpr int kWatchesPerTurn = 256;

template <typename T>
T* Named(T* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

QPushButton* SmallButton(const char* text, const char* name, const char* hint, QWidget* parent) {
  auto* b = Named(new QPushButton(QString::fromLatin1(text), parent), name);
  b->setToolTip(QString::fromLatin1(hint));
  b->setAutoDefault(false);
  b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("+")) + 24);
  return b;
}

quint32 MillisecondClock() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return quint32(clock.elapsed());
}

// "+": the list keeps at most 51 entries, the newest at the top (repeats included).
void AddEntry(QComboBox* box) {
  if (box->count() > kMaxEntries - 2 && box->count() > kMaxEntries - 1) box->removeItem(kMaxEntries - 1);
  const QString text = box->currentText();
  if (text.isEmpty()) return;
  box->insertItem(0, text);
  box->setEditText(text);
}

// "-": the first entry equal to the box's text, letter case ignored.
void RemoveEntry(QComboBox* box) {
  const QString text = box->currentText();
  for (int i = 0; i < box->count(); ++i) {
    if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
      box->removeItem(i);
      box->setEditText(text);
      return;
    }
  }
}

}  // namespace

std::function<QString(QWidget*, const QString&)>& TSearchFilesForm::FolderChooser() {
  static std::function<QString(QWidget*, const QString&)> chooser = [](QWidget* parent, const QString& caption) {
    return QFileDialog::getExistingDirectory(parent, caption, QString(), QFileDialog::ShowDirsOnly);
  };
  return chooser;
}

void TSearchFilesForm::BuildNameTab() {
  auto* grid = new QGridLayout(TabSheet1);
  grid->setContentsMargins(8, 8, 8, 8);
  auto* nameLabel = new QLabel("File&name:", TabSheet1);
  Edit_Filename = Named(new QComboBox(TabSheet1), "Edit_Filename");
  Edit_Filename->setEditable(true);
  Edit_Filename->setInsertPolicy(QComboBox::NoInsert);
  Edit_Filename->setToolTip("Example. *.jpg or *.jpg;*.png");
  Edit_Filename->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  nameLabel->setBuddy(Edit_Filename);
  Button_Filename_Add = SmallButton("+", "Button_Filename_Add", "Add Filename in to List", TabSheet1);
  Button_Filename_Remove = SmallButton("-", "Button_Filename_Remove", "Remove Filename from the List", TabSheet1);
  auto* locationLabel = new QLabel("&Location:", TabSheet1);
  Edit_Location = Named(new QComboBox(TabSheet1), "Edit_Location");
  Edit_Location->setEditable(true);
  Edit_Location->setInsertPolicy(QComboBox::NoInsert);
  Edit_Location->setToolTip("Location");
  Edit_Location->setEditText(HomeFolder());
  locationLabel->setBuddy(Edit_Location);
  Button_Location_Add = SmallButton("+", "Button_Location_Add", "Add Location in to List", TabSheet1);
  Button_Location_Remove = SmallButton("-", "Button_Location_Remove", "Remove Location from the List", TabSheet1);
  Button_Browse = Named(new QPushButton("&Browse...", TabSheet1), "Button_Browse");
  Button_Browse->setToolTip("Browse Folder");
  Button_Browse->setAutoDefault(false);
  CheckBox_IncludeSubfolders = Named(new QCheckBox("&Include Subfolders", TabSheet1), "CheckBox_IncludeSubfolders");
  CheckBox_IncludeSubfolders->setToolTip("Include Subfolders in to Search");
  CheckBox_IncludeSubfolders->setChecked(true);
  CheckBox_IncludeImagesOnly = Named(new QCheckBox("Include Images Only", TabSheet1), "CheckBox_IncludeImagesOnly");
  CheckBox_IncludeImagesOnly->setToolTip("Include Images Only in to Search");
  CheckBox_IncludeImagesOnly->setChecked(true);
  CheckBox_EnableFilters = Named(new QCheckBox("Enable Filters", TabSheet1), "CheckBox_EnableFilters");
  Memo_Filters = Named(new QPlainTextEdit(TabSheet1), "Memo_Filters");
  Memo_Filters->setVisible(false);

  grid->addWidget(nameLabel, 0, 0);
  grid->addWidget(Edit_Filename, 0, 1);
  grid->addWidget(Button_Filename_Add, 0, 2);
  grid->addWidget(Button_Filename_Remove, 0, 3);
  grid->addWidget(locationLabel, 1, 0);
  grid->addWidget(Edit_Location, 1, 1);
  grid->addWidget(Button_Location_Add, 1, 2);
  grid->addWidget(Button_Location_Remove, 1, 3);
  grid->addWidget(Button_Browse, 1, 4);
  auto* checks = new QHBoxLayout;
  checks->addWidget(CheckBox_IncludeSubfolders);
  checks->addWidget(CheckBox_IncludeImagesOnly);
  checks->addWidget(CheckBox_EnableFilters);
  checks->addStretch(1);
  grid->addLayout(checks, 2, 1, 1, 4);
  grid->addWidget(Memo_Filters, 3, 1, 1, 4);
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(1, 1);

  connect(Button_Filename_Add, &QPushButton::clicked, this, [this] { Button_Filename_AddClick(); });
  connect(Button_Filename_Remove, &QPushButton::clicked, this, [this] { Button_Filename_RemoveClick(); });
  connect(Button_Location_Add, &QPushButton::clicked, this, [this] { Button_Location_AddClick(); });
  connect(Button_Location_Remove, &QPushButton::clicked, this, [this] { Button_Location_RemoveClick(); });
  connect(Button_Browse, &QPushButton::clicked, this, [this] { Button_BrowseClick(); });
  connect(CheckBox_EnableFilters, &QCheckBox::toggled, this, [this] { CheckBox_EnableFiltersClick(); });
}

void TSearchFilesForm::BuildDateTab() {
  auto* row = new QHBoxLayout(TabSheet3);
  row->setContentsMargins(8, 4, 8, 4);

  auto* dates = new QVBoxLayout;
  RadioGroup_DateSelection = Named(new QGroupBox(" Find files ", TabSheet3), "RadioGroup_DateSelection");
  auto* dateGrid = new QGridLayout(RadioGroup_DateSelection);
  DateSelectionButtons = new QButtonGroup(RadioGroup_DateSelection);
  auto* created = Named(new QRadioButton("&Created", RadioGroup_DateSelection), "RadioGroup_DateSelection_Created");
  auto* modified = Named(new QRadioButton("&Modified", RadioGroup_DateSelection), "RadioGroup_DateSelection_Modified");
  DateSelectionButtons->addButton(created, 0);
  DateSelectionButtons->addButton(modified, 1);
  created->setChecked(true);
  dateGrid->addWidget(created, 0, 0);
  dateGrid->addWidget(modified, 0, 1);
  CheckBox_FromDate = Named(new QCheckBox("From Date:", RadioGroup_DateSelection), "CheckBox_FromDate");
  DateTimePicker_FromDate = Named(new QDateEdit(RadioGroup_DateSelection), "DateTimePicker_FromDate");
  CheckBox_FromTime = Named(new QCheckBox("From Time:", RadioGroup_DateSelection), "CheckBox_FromTime");
  DateTimePicker_FromTime = Named(new QTimeEdit(RadioGroup_DateSelection), "DateTimePicker_FromTime");
  CheckBox_ToDate = Named(new QCheckBox("To Date:", RadioGroup_DateSelection), "CheckBox_ToDate");
  DateTimePicker_ToDate = Named(new QDateEdit(RadioGroup_DateSelection), "DateTimePicker_ToDate");
  CheckBox_ToTime = Named(new QCheckBox("To Time:", RadioGroup_DateSelection), "CheckBox_ToTime");
  DateTimePicker_ToTime = Named(new QTimeEdit(RadioGroup_DateSelection), "DateTimePicker_ToTime");
  for (QDateEdit* d : {DateTimePicker_FromDate, DateTimePicker_ToDate}) {
    d->setCalendarPopup(true);
    d->setEnabled(false);
  }
  for (QTimeEdit* t : {DateTimePicker_FromTime, DateTimePicker_ToTime}) {
    t->setDisplayFormat("H:mm:ss");
    // A time box that does not take part shows no time (its value is kept for when it does).
    t->setStyleSheet(QStringLiteral("QTimeEdit:disabled { color: transparent; }"));
    t->setEnabled(false);
  }
  dateGrid->addWidget(CheckBox_FromDate, 1, 0);
  dateGrid->addWidget(DateTimePicker_FromDate, 1, 1);
  dateGrid->addWidget(CheckBox_FromTime, 1, 2);
  dateGrid->addWidget(DateTimePicker_FromTime, 1, 3);
  dateGrid->addWidget(CheckBox_ToDate, 2, 0);
  dateGrid->addWidget(DateTimePicker_ToDate, 2, 1);
  dateGrid->addWidget(CheckBox_ToTime, 2, 2);
  dateGrid->addWidget(DateTimePicker_ToTime, 2, 3);
  dates->addWidget(RadioGroup_DateSelection);

  auto* sizeGroup = Named(new QGroupBox(" Size ", TabSheet3), "SizeGroup");
  auto* sizeGrid = new QGridLayout(sizeGroup);
  SpinEdit_SizeMin = Named(new QSpinBox(sizeGroup), "SpinEdit_SizeMin");
  SpinEdit_SizeMax = Named(new QSpinBox(sizeGroup), "SpinEdit_SizeMax");
  for (QSpinBox* s : {SpinEdit_SizeMin, SpinEdit_SizeMax}) {
    s->setRange(0, std::numeric_limits<int>::max());
    s->setMinimumWidth(ScaleForPpi(110, this));
  }
  auto* least = new QLabel("At &Least:", sizeGroup);
  least->setBuddy(SpinEdit_SizeMin);
  auto* most = new QLabel("At &Most:", sizeGroup);
  most->setBuddy(SpinEdit_SizeMax);
  sizeGrid->addWidget(least, 0, 0);
  sizeGrid->addWidget(SpinEdit_SizeMin, 0, 1);
  sizeGrid->addWidget(new QLabel("KB", sizeGroup), 0, 2);
  sizeGrid->addWidget(most, 1, 0);
  sizeGrid->addWidget(SpinEdit_SizeMax, 1, 1);
  sizeGrid->addWidget(new QLabel("KB", sizeGroup), 1, 2);
  dates->addWidget(sizeGroup);
  row->addLayout(dates);

  auto* attributes = Named(new QGroupBox(" Attributes ", TabSheet3), "AttributesGroup");
  auto* attrGrid = new QGridLayout(attributes);
  // Shown in the order Find reads them; stored in the order of the settings keys.
  const std::pair<TStoredAttribute, const char*> shown[] = {
      {saArchive, "Archive"},   {saReadonly, "Readonly"},         {saHidden, "Hidden"},
      {saCompressed, "Compressed"}, {saEncrypted, "Encrypted"}, {saOffline, "Offline"},
      {saReparsePoint, "Reparse Point"}, {saSparseFile, "Sparse File"}, {saNormal, "Normal"},
      {saVirtual, "Virtual"},   {saNotContentIndexed, "Not Content Indexed"}};
  int i = 0;
  for (const auto& [stored, caption] : shown) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), attributes);
    box->setObjectName(QStringLiteral("%1_attribute").arg(QLatin1String(StoredAttributeName(stored))));
    box->setTristate(true);
    box->setCheckState(stored == saHidden ? Qt::Unchecked : Qt::PartiallyChecked);
    AttributeBoxes[size_t(stored)] = box;
    attrGrid->addWidget(box, i % 4, i / 4);
    ++i;
  }
  row->addWidget(attributes, 1);

  connect(CheckBox_FromDate, &QCheckBox::toggled, this, [this] { CheckBox_FromDateClick(); });
  connect(CheckBox_ToDate, &QCheckBox::toggled, this, [this] { CheckBox_ToDateClick(); });
  connect(CheckBox_FromTime, &QCheckBox::toggled, this, [this] { CheckBox_FromTimeClick(); });
  connect(CheckBox_ToTime, &QCheckBox::toggled, this, [this] { CheckBox_ToTimeClick(); });
}

TCriteriaInput TSearchFilesForm::CriteriaFromTabs() const {
  TCriteriaInput in;
  in.fileName = Edit_Filename->currentText();
  in.location = Edit_Location->currentText();
  in.subfolders = CheckBox_IncludeSubfolders->isChecked();
  in.enableFilters = CheckBox_EnableFilters->isChecked();
  in.filterLines = Memo_Filters->toPlainText().split(u'\n');
  const std::pair<TFindAttribute, TStoredAttribute> order[] = {
      {faaArchive, saArchive},     {faaReadonly, saReadonly},         {faaHidden, saHidden},
      {faaCompressed, saCompressed}, {faaEncrypted, saEncrypted},     {faaOffline, saOffline},
      {faaReparsePoint, saReparsePoint}, {faaSparseFile, saSparseFile}, {faaNormal, saNormal},
      {faaVirtual, saVirtual},     {faaNotContentIndexed, saNotContentIndexed}};
  for (const auto& [find, stored] : order) in.attributes[size_t(find)] = AttributeBoxes[size_t(stored)]->checkState();
  in.sizeMinKB = SpinEdit_SizeMin->value();
  in.sizeMaxKB = SpinEdit_SizeMax->value();
  in.dateSelection = DateSelectionButtons->checkedId();
  in.fromDate = CheckBox_FromDate->isChecked();
  in.fromTime = CheckBox_FromTime->isChecked();
  in.toDate = CheckBox_ToDate->isChecked();
  in.toTime = CheckBox_ToTime->isChecked();
  in.fromDateValue = DateTimePicker_FromDate->date();
  in.toDateValue = DateTimePicker_ToDate->date();
  in.fromTimeValue = DateTimePicker_FromTime->time();
  in.toTimeValue = DateTimePicker_ToTime->time();
  return in;
}

void TSearchFilesForm::BindSearchEvents() {
  // After the window began closing no event reaches it (the engine is aborted by then).
  FFindFile->OnFileMatch = [this](TFindFile&, const TFileDetails& d) {
    if (closing_) return;
    FindFileFileMatch(d);
    PumpDuringSearch();
  };
  FFindFile->OnFolderChange = [this](TFindFile&, const QString& folder, TFolderIgnore&) {
    if (closing_) return;
    FindFileFolderChange(folder);
    PumpDuringSearch();
  };
  FFindFile->OnSearchBegin = [this](TFindFile&) {
    if (!closing_) FindFileSearchBegin();
  };
  FFindFile->OnSearchFinish = [this](TFindFile&) {
    if (!closing_) FindFileSearchFinish();
  };
}

void TSearchFilesForm::PumpDuringSearch() {
  // Pending events (repaints, Stop, closing) are processed a few dozen times a second: at every
  // folder, the cost of an empty pump would exceed the walk of most folders.
  if (pumpClock_.isValid() && pumpClock_.elapsed() < kPumpIntervalMs) return;
  QCoreApplication::processEvents();
  pumpClock_.start();
}

void TSearchFilesForm::Button_FindClick() {
  if (!FFindFile || !Button_Find->isEnabled()) return;
  // Rules that cannot be evaluated are refused before anything changes.
  if (const std::optional<QString> error = RuleValueError(ShownRules())) {
    ShowWarning(this, *error);
    return;
  }
  SearchResult->setEnabled(false);
  MiddleToolBar->setEnabled(false);
  MetadataPanel->setEnabled(false);
  popupAttached_ = false;
  PreviewToolBar->setVisible(false);
  FFindFile->SetThreaded(false);
  FFindFile->SetPumpEvents(false);  // the window pumps itself (PumpDuringSearch)
  FCompleteSearchResultExists = false;
  FBackgroundUpdatedPaths.Clear();
  FWatch->Clear();
  pendingWatches_.clear();
  Button_Find->setEnabled(false);
  ActivityIndicator->setRange(0, 0);
  PreviewImage->clear();
  if (FFindFile->Busy()) {
    FFindFile->Abort();
    while (FFindFile->Busy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  BindSearchEvents();
  TSearchCriteria& criteria = FFindFile->Criteria();
  ApplyCriteriaInput(CriteriaFromTabs(), criteria);
  FSearchPath = Edit_Location->currentText().toLower();
  const std::optional<QString> root = LiveUpdateRoot(Edit_Location->currentText(), QDir::currentPath());
  FLiveRoot = root.value_or(QString());
  FLiveSubfolders = CheckBox_IncludeSubfolders->isChecked();
  enteredFolders_.clear();
  Button_Stop->setEnabled(true);
  flushTimer_->start();
  FFindFile->Execute();
}

void TSearchFilesForm::AddPendingWatches() {
  int added = 0;
  while (!pendingWatches_.isEmpty() && added < kWatchesPerTurn) {
    const QString f = pendingWatches_.takeLast();
    if (LiveUpdateTakes(FLiveRoot, FLiveSubfolders, f)) FWatch->Add(f);
    ++added;
  }
  if (!pendingWatches_.isEmpty()) QTimer::singleShot(0, this, [this] { AddPendingWatches(); });
}

void TSearchFilesForm::Button_StopClick() {
  if (FFindFile) FFindFile->Abort();
}

void TSearchFilesForm::SetBusyLayout(bool busy) {
  if (busy) {
    PreviewPanelTempWidth = PreviewPanel->width();
    const int total = Splitter1->width();
    Splitter1->setSizes({3, std::max(0, total - 3)});
  } else {
    const int total = Splitter1->width();
    if (PreviewPanelTempWidth > 0) Splitter1->setSizes({std::max(0, total - PreviewPanelTempWidth), PreviewPanelTempWidth});
    PreviewPanelTempWidth = 0;
  }
  // The window keeps its size while a search runs.
  if (busy) {
    setFixedSize(size());
  } else {
    setMinimumSize(ScaleForPpi(960, this), ScaleForPpi(660, this) - 200);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void TSearchFilesForm::FindFileSearchBegin() {
  FResults->Clear();
  // A new search makes its thumbnails anew (files may have changed since).
  FThumbnails->cancelAll();
  FThumbnailPixmaps.clear();
  FThumbnailsAsked.clear();
  SaveColumnStates();
  HideAllColumns();
  SetBusyLayout(true);
  FFolderCount = 0;
  FStartTime = MillisecondClock();
  statusClock_.invalidate();
  pumpClock_.invalidate();
}

void TSearchFilesForm::FindFileFolderChange(const QString& folder) {
  ++FFolderCount;
  if (FLiveSubfolders && enteredFolders_.size() < TFolderWatch::kMaxWatchedFolders) enteredFolders_ << folder;
  // The line shows the folder being entered; it is repainted a few times a second, not once per
  // folder, which would cost more than the walk.
  if (!statusClock_.isValid() || statusClock_.elapsed() >= kStatusRefreshMs) {
    StatusText->setText(folder);
    statusClock_.start();
  }
}

void TSearchFilesForm::FindFileSearchFinish() {
  flushTimer_->stop();
  FlushResults();
  const double seconds = double(quint32(MillisecondClock() - FStartTime)) / 1000.0;
  QString secondsText = QString::number(seconds, 'f', 3);
  secondsText.replace(u'.', CurrentFormatSettings().decimalSeparator);
  QString text = QStringLiteral("%1 folder(s) searched and %2 file(s) found - %3 second(s)")
                     .arg(FFolderCount)
                     .arg(FResults->rowCount())
                     .arg(secondsText);
  if (FFindFile->Aborted()) {
    text = QStringLiteral("Search aborted - ") + text;
  } else {
    FCompleteSearchResultExists = true;
    // The live update watches the searched folder at once and, with subfolders, the folders
    // entered in the next turns of the event loop, a few hundred at a time, so that the results
    // are on screen before the watches of a large tree are in place.
    if (!FLiveRoot.isEmpty()) {
      FWatch->Add(FLiveRoot);
      pendingWatches_ = enteredFolders_;
      if (!pendingWatches_.isEmpty()) QTimer::singleShot(0, this, [this] { AddPendingWatches(); });
    }
  }
  enteredFolders_.clear();
  StatusText->setText(text);
  ActivityIndicator->setRange(0, 1);
  ActivityIndicator->setValue(0);
  Button_Stop->setEnabled(false);
  Button_Find->setEnabled(true);
  SearchResult->setEnabled(true);
  MiddleToolBar->setEnabled(true);
  MetadataPanel->setEnabled(true);
  PreviewToolBar->setVisible(true);
  popupAttached_ = true;
  RestoreColumnStates();
  SetBusyLayout(false);
  if (FResults->rowCount() > 0 && !SearchResult->hasFocus()) {
    SearchResult->setFocus();
    const QModelIndex first = FResults->index(0, 0);
    SearchResult->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    UpdateResultCommands();
  } else if (FResults->rowCount() == 0) {
    UpdateResultCommands();
  }
}

void TSearchFilesForm::SaveColumnStates() {
  QHeaderView* header = SearchResult->horizontalHeader();
  std::vector<TColumnState> states;
  for (int c = 0; c < header->count(); ++c)
    states.push_back({!header->isSectionHidden(c), c, header->visualIndex(c), header->sectionSize(c)});
  SaveSearchColumnStates(SettingsPath(kSearchColumnStatesName), states);
}

void TSearchFilesForm::HideAllColumns() {
  QHeaderView* header = SearchResult->horizontalHeader();
  for (int c = 0; c < header->count(); ++c) header->setSectionHidden(c, true);
}

void TSearchFilesForm::RestoreColumnStates() {
  QHeaderView* header = SearchResult->horizontalHeader();
  std::optional<std::vector<TColumnState>> states =
      ReadSearchColumnStates(SettingsPath(kSearchColumnStatesName), header->count());
  if (!states) {
    // Unreadable states: the designed columns, never a list without columns.
    states.emplace();
    for (int c = 0; c < header->count(); ++c) {
      const TResultColumnDesign& d = ResultColumnDesign(c);
      states->push_back({d.visible, c, d.position, ScaleForPpi(d.width, this)});
    }
    std::sort(states->begin(), states->end(), [](const TColumnState& a, const TColumnState& b) {
      return a.position < b.position;
    });
  }
  for (const TColumnState& s : *states) {
    header->setSectionHidden(s.column, !s.visible);
    const int from = header->visualIndex(s.column);
    if (from != s.position) header->moveSection(from, s.position);
    if (s.width > 0) header->resizeSection(s.column, s.width);
  }
}

void TSearchFilesForm::Button_ResetClick() {
  switch (PageControl->currentIndex()) {
    case 0:
      Edit_Filename->clear();
      Edit_Filename->setEditText(QString());
      Edit_Location->clear();
      Edit_Location->setEditText(HomeFolder());
      CheckBox_IncludeSubfolders->setChecked(true);
      CheckBox_EnableFilters->setChecked(false);
      CheckBox_IncludeImagesOnly->setChecked(true);
      Memo_Filters->clear();
      break;
    case 1: {
      if (QAbstractButton* b = DateSelectionButtons->button(0)) b->setChecked(true);
      const QDateTime now = QDateTime::currentDateTime();
      DateTimePicker_ToDate->setDate(now.date());
      DateTimePicker_FromDate->setDate(now.date());
      DateTimePicker_ToTime->setTime(now.time());
      DateTimePicker_FromTime->setTime(now.time());
      for (QCheckBox* b : {CheckBox_FromDate, CheckBox_FromTime, CheckBox_ToDate, CheckBox_ToTime}) b->setChecked(false);
      SpinEdit_SizeMin->setValue(0);
      SpinEdit_SizeMax->setValue(0);
      for (int i = 0; i < kStoredAttributeCount; ++i)
        AttributeBoxes[size_t(i)]->setCheckState(i == saHidden ? Qt::Unchecked : Qt::PartiallyChecked);
      break;
    }
    case 2:
      for (int r = 0; r < kRuleRows; ++r) {
        MetadataRuleBox[size_t(r)]->setCurrentIndex(-1);
        MetadataRuleOperatorBox[size_t(r)]->setCurrentIndex(-1);
        MetadataRuleValue[size_t(r)]->clear();
      }
      if (QAbstractButton* b = MetadataMatchButtons->button(0)) b->setChecked(true);
      for (int i = 0; i < kRuleRows; ++i) RemoveRuleButtonClick();
      break;
    default:
      break;
  }
}

void TSearchFilesForm::Button_BrowseClick() {
  const QString folder = FolderChooser()(this, QStringLiteral("Browse Folder"));
  if (folder.isEmpty()) return;
  const QString text = Edit_Location->currentText();
  Edit_Location->setEditText(text.endsWith(u';') ? text + folder : folder);
}

void TSearchFilesForm::Button_Filename_AddClick() { AddEntry(Edit_Filename); }
void TSearchFilesForm::Button_Filename_RemoveClick() { RemoveEntry(Edit_Filename); }
void TSearchFilesForm::Button_Location_AddClick() { AddEntry(Edit_Location); }
void TSearchFilesForm::Button_Location_RemoveClick() { RemoveEntry(Edit_Location); }

void TSearchFilesForm::CheckBox_EnableFiltersClick() {
  Memo_Filters->setVisible(CheckBox_EnableFilters->isChecked());
  if (Memo_Filters->isVisible() && Memo_Filters->placeholderText().isEmpty()) {
    QString hint = QString::fromLatin1(kFiltersHint);
    hint.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Memo_Filters->setPlaceholderText(hint);
  }
}

void TSearchFilesForm::CheckBox_FromDateClick() { DateTimePicker_FromDate->setEnabled(CheckBox_FromDate->isChecked()); }
void TSearchFilesForm::CheckBox_ToDateClick() { DateTimePicker_ToDate->setEnabled(CheckBox_ToDate->isChecked()); }

void TSearchFilesForm::CheckBox_FromTimeClick() {
  DateTimePicker_FromTime->setEnabled(CheckBox_FromTime->isChecked());
}

void TSearchFilesForm::CheckBox_ToTimeClick() { DateTimePicker_ToTime->setEnabled(CheckBox_ToTime->isChecked()); }

}  // namespace korvana::search
