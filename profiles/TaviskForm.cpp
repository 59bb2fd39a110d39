#include "profiles/TaviskForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/formstorage/FormStorage.h"
#include "platform/sys/ProcessList.h"
#include "platform/ui/MessageBox.h"
#include "shared/windows/AboutBox.h"
#include "shared/windows/SaveFailureNotice.h"
#include "shared/windows/core/AboutInfo.h"

namespace korvana::profiles {

namespace {

constexpr const char* kAppTitle = "Korvana Tavisk";
constexpr const char* kFormSection = "TTaviskForm";

// Hourglass for the span of one operation.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QString Name(const ProfileProgram& program, const char* control) {
  return QString::fromLatin1(program.prefix) + QString::fromLatin1(control);
}

}  // namespace

TTaviskForm::TTaviskForm(const QString& settingsFolder, QWidget* parent)
    : QMainWindow(parent), store_(settingsFolder), isRunning_(&IsProcessRunningName) {
  setObjectName("TaviskForm");
  setWindowTitle(kAppTitle);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  BuildMenus();

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  const auto& programs = ProfileFileSet();
  for (std::size_t i = 0; i < programs.size(); ++i) BuildTab(Tabs[i], programs[i]);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(PageControl1);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setCentralWidget(central);

  // FormCreate: the main window's storage writes UTF-16LE.
  iniStorage_ = std::make_unique<TIniFileStorage>(settingsFolder + "/Tavisk.ini");
  iniStorage_->SetEncoding(TextEncoding::Utf16LE);
  iniStorage_->SetFlushOnDestroy(false);
  formStorage_ = new TFormStorage(this, iniStorage_.get(), QString::fromLatin1(kFormSection));
  formStorage_->SetStoreState(false);
  for (ProfileTab& tab : Tabs) {
    formStorage_->AddStoredProp(tab.ComboBox, StoredProperty::Items);
    formStorage_->AddStoredProp(tab.GroupBox, StoredProperty::Caption);
  }
}

TTaviskForm::~TTaviskForm() = default;

void TTaviskForm::BuildMenus() {
  auto action = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
    auto* a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  QMenu* file = menuBar()->addMenu("&File");
  Exit1 = action(file, "Exit1", "E&xit", &TTaviskForm::Exit1Click);
  QMenu* tools = menuBar()->addMenu("&Tools");
  Options1 = action(tools, "Options1", "Options", &TTaviskForm::Options1Click);
  QMenu* help = menuBar()->addMenu("&Help");
  CheckforUpdates1 = action(help, "CheckforUpdates1", "Check for Updates..", [this] {
    OpenUpdatePage(GetAboutBox(TAboutProgram::Tavisk)->wholeversionnumber->text());
  });
  FollowusonFacebook1 = action(help, "FollowusonFacebook1", "Follow us on Facebook", [] { OpenFacebookPage(); });
  FollowusonTwitter1 = action(help, "FollowusonTwitter1", "Follow us on Twitter", [] { OpenTwitterPage(); });
  ViewerHelp1 = action(help, "ViewerHelp1", "&Viewer Help",
                       [] { OpenViewerHelp(QCoreApplication::applicationDirPath()); });
  ViewerHelp1->setShortcut(Qt::Key_F1);
  ViewerHelp1->setShortcutContext(Qt::ApplicationShortcut);
  help->addSeparator();
  About1 = action(help, "About1", "&About", &TTaviskForm::About1Click);
}

void TTaviskForm::BuildTab(ProfileTab& tab, const ProfileProgram& program) {
  tab.program = &program;
  auto* page = new QWidget(PageControl1);
  page->setObjectName(Name(program, "TabSheet"));
  auto* pageLayout = new QVBoxLayout(page);

  tab.GroupBox = new QGroupBox(page);
  tab.GroupBox->setObjectName(Name(program, "GroupBox"));
  pageLayout->addWidget(tab.GroupBox);
  auto* box = new QVBoxLayout(tab.GroupBox);

  box->addWidget(new QLabel("Saved Profiles:", tab.GroupBox));
  tab.ComboBox = new QComboBox(tab.GroupBox);
  tab.ComboBox->setObjectName(Name(program, "ComboBox"));
  tab.ComboBox->setEditable(false);
  box->addWidget(tab.ComboBox);

  box->addWidget(new QLabel("Profile Name:", tab.GroupBox));
  tab.Edit = new QLineEdit(tab.GroupBox);
  tab.Edit->setObjectName(Name(program, "Edit"));
  tab.Edit->setMaxLength(kMaxProfileNameLength);
  tab.Edit->installEventFilter(this);
  box->addWidget(tab.Edit);

  auto* buttons = new QHBoxLayout;
  auto button = [&](QPushButton*& field, const char* control, const char* caption, const char* hint) {
    field = new QPushButton(caption, tab.GroupBox);
    field->setObjectName(Name(program, control));
    field->setToolTip(hint);
    field->setEnabled(false);
    buttons->addWidget(field);
  };
  button(tab.LoadButton, "LoadButton", "Load Profile", "Loads Selected Profile");
  button(tab.SaveButton, "SaveButton", "Save Profile", "Saves Profile");
  button(tab.CurrentConfigResetButton, "CurrentConfigResetButton", "Reset Config", "Resets Current Configuration");
  button(tab.DeleteButton, "DeleteButton", "Delete Profile", "Deletes Selected Profile");
  box->addLayout(buttons);

  PageControl1->addTab(page, QString::fromLatin1(program.caption));

  connect(tab.ComboBox, &QComboBox::activated, this, [this, &tab] { ComboBoxChange(tab); });
  connect(tab.Edit, &QLineEdit::textChanged, this, [this, &tab] { EditChange(tab); });
  connect(tab.LoadButton, &QPushButton::clicked, this, [this, &tab] { LoadButtonClick(tab); });
  connect(tab.SaveButton, &QPushButton::clicked, this, [this, &tab] { SaveButtonClick(tab); });
  connect(tab.CurrentConfigResetButton, &QPushButton::clicked, this,
          [this, &tab] { CurrentConfigResetButtonClick(tab); });
  connect(tab.DeleteButton, &QPushButton::clicked, this, [this, &tab] { DeleteButtonClick(tab); });
}

bool TTaviskForm::eventFilter(QObject* watched, QEvent* event) {
  // The name boxes' key filter: a typed " * / : < > ? \ | is dropped (pasted text is checked at use).
  if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.size() == 1 && IsDroppedNameCharacter(text.front())) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TTaviskForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  if (!formStorage_->RestoreFormPlacement() && screen()) {
    // Centred when no placement is stored.
    move(screen()->availableGeometry().center() - rect().center());
  }
  formStorage_->RestoreProperties();
  FormShow();
}

void TTaviskForm::FormShow() {
  for (ProfileTab& tab : Tabs) tab.CurrentConfigResetButton->setEnabled(store_.MainFileExists(*tab.program));
  PageControl1->setCurrentIndex(0);
}

void TTaviskForm::closeEvent(QCloseEvent* event) {
  SaveSettings();
  QMainWindow::closeEvent(event);
}

bool TTaviskForm::SaveSettings() {
  const bool placed = formStorage_->Save();
  if (iniStorage_->Flush() && placed) return true;
  TellSaveFailed(this, iniStorage_->FileName());
  return false;
}

bool TTaviskForm::BusyTest(const ProfileTab& tab) {
  setWindowTitle("Tavisk");
  if (!isRunning_(QString::fromLatin1(tab.program->process))) return true;
  setWindowTitle(kAppTitle);
  ShowMessage(this, CloseFirstText(*tab.program), MessageKind::Plain, ButtonOK);
  return false;
}

bool TTaviskForm::CheckName(const QString& name) {
  if (IsValidProfileName(name)) return true;
  ShowWarning(this, "\n\rSorry, invalid profile name");
  return false;
}

void TTaviskForm::ComboBoxChange(ProfileTab& tab) {
  const QString chosen = tab.ComboBox->currentText();
  if (chosen.isEmpty()) return;
  tab.LoadButton->setEnabled(true);
  tab.DeleteButton->setEnabled(true);
  tab.Edit->setText(chosen);
}

void TTaviskForm::EditChange(ProfileTab& tab) { tab.SaveButton->setEnabled(!tab.Edit->text().isEmpty()); }

void TTaviskForm::LoadButtonClick(ProfileTab& tab) {
  if (!BusyTest(tab)) return;
  const QString name = tab.ComboBox->currentText();
  if (CheckName(name)) {
    WaitCursor wait;
    QString failed;
    switch (store_.Load(*tab.program, name, &failed)) {
      case ProfileStore::LoadResult::Loaded:
        tab.GroupBox->setTitle("Current Profile: " + name);
        [[fallthrough]];
      case ProfileStore::LoadResult::NoProfile:
        tab.LoadButton->setEnabled(false);
        tab.CurrentConfigResetButton->setEnabled(true);
        break;
      case ProfileStore::LoadResult::Failed:
        ShowWarning(this, "\n\rSorry, failed to load profile, the current settings are kept: " + failed);
        break;
      case ProfileStore::LoadResult::InvalidName:
        break;
    }
  }
  setWindowTitle(kAppTitle);
}

void TTaviskForm::SaveButtonClick(ProfileTab& tab) {
  if (!BusyTest(tab)) return;
  const QString name = tab.Edit->text();
  if (CheckName(name)) {
    WaitCursor wait;
    bool created = false;
    store_.Save(*tab.program, name, &created);
    if (created) tab.ComboBox->addItem(name);
    tab.GroupBox->setTitle("Current Profile: " + name);
    tab.Edit->clear();
    tab.SaveButton->setEnabled(false);
  }
  setWindowTitle(kAppTitle);
}

void TTaviskForm::CurrentConfigResetButtonClick(ProfileTab& tab) {
  if (!BusyTest(tab)) return;
  if (ShowMessage(this, "Are you sure you want to reset current configuration ? ", MessageKind::Warning,
                  ButtonYes | ButtonNo) == ButtonYes) {
    WaitCursor wait;
    store_.Reset(*tab.program);
    tab.GroupBox->setTitle(QString());
    tab.CurrentConfigResetButton->setEnabled(false);
  }
  setWindowTitle(kAppTitle);
}

void TTaviskForm::DeleteButtonClick(ProfileTab& tab) {
  if (ShowMessage(this, "Are you sure you want to delete selected profile ? ", MessageKind::Warning,
                  ButtonYes | ButtonNo) != ButtonYes)
    return;
  const QString name = tab.ComboBox->currentText();
  if (!CheckName(name)) return;
  WaitCursor wait;
  if (store_.Delete(*tab.program, name)) tab.ComboBox->removeItem(tab.ComboBox->currentIndex());
  tab.LoadButton->setEnabled(false);
  tab.DeleteButton->setEnabled(false);
}

void TTaviskForm::Exit1Click() { close(); }

void TTaviskForm::Options1Click() {
  if (optionsDialog_) optionsDialog_->exec();
}

void TTaviskForm::About1Click() { GetAboutBox(TAboutProgram::Tavisk)->exec(); }

}  // namespace korvana::profiles
