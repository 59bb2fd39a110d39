// TCarovexForm: the folder show's sources (reload, the folder text, the watcher, the hand-off
// through the "Folder" key), the custom show commands and the jump-to command. GUI thread only.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "platform/ini/IniFileStorage.h"
#include "platform/ui/MessageBox.h"
#include "search/engine/FindFile.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/lists/VflFile.h"
#include "shared/windows/core/AboutInfo.h"
#include "shared/windows/SaveFailureNotice.h"
#include "slide_show/core/JumpList.h"
#include "slide_show/editor/CustomShowEditor.h"
#include "slide_show/jumpto/JumpToForm.h"
#include "slide_show/main/CarovexForm.h"
#include "slide_show/transitions/PicShow.h"

namespace korvana::carovex {
namespace {

const char* kNoImagesFound = "No Images Found: Browse to select image directory or load custom show";
const char* kUnsavedCustomShowFile = "CustomShow.Unsaved.txt";
const char* kListFilter = "Custom Show (*.VFL)";

}  // namespace

QString TCarovexForm::CustomShowFilePath() { return SettingsFolder() + u'/' + QString::fromLatin1(kCustomShowFile); }

QString TCarovexForm::UnsavedCustomShowPath() {
  return SettingsFolder() + u'/' + QString::fromLatin1(kUnsavedCustomShowFile);
}

QStringList TCarovexForm::CustomLines() const {
  QStringList lines;
  for (int i = 0; i < CustomShowListBox1->count(); ++i) lines << CustomShowListBox1->item(i)->text();
  return lines;
}

QString TCarovexForm::FolderText() const { return Edit_CurrentFolders->currentText(); }

bool TCarovexForm::CustomShowMode() const { return !CreateCustomButton1->isEnabled(); }

// ------------------------------------------------------------------------------------------------
// Folders
// ------------------------------------------------------------------------------------------------

void TCarovexForm::WriteFolderKey(const QString& folder) {
  TIniFileStorage st(SettingsFile());
  st.SetEncoding(TextEncoding::Utf16LE);
  st.WriteString(QString::fromLatin1(kDefaultSection), QStringLiteral("Folder"), folder);
  if (!st.Flush()) {
    st.SetFlushOnDestroy(false);
    TellSaveFailed(this, st.FileName());
  }
  folderKey_.Note(folder);
}

void TCarovexForm::LeaveCustomShowFile() {
  // The folders replace the custom show: the list is kept in a file of its own first, so a show
  // that was never saved as a list is offered again at the next start instead of being lost.
  const QStringList lines = CustomLines();
  if (!lines.isEmpty()) WriteVflFile(UnsavedCustomShowPath(), lines);
  if (QFileInfo::exists(CustomShowFilePath())) QFile::remove(CustomShowFilePath());
}

void TCarovexForm::FinishFolderScan(bool keepShown, const QString& shownEntry) {
  state_.LoadNextImageOk = true;
  state_.ChangeDirection = QStringLiteral("Down");
  SetDirectionMarks();
  if (!FindFile1->Busy()) PicShow_->setEnabled(!state_.Pictures.isEmpty());
  CreateCustomButton1->setEnabled(true);
  SetCustomCommands();
  state_.Index = -1;
  if (keepShown) KeepShownPosition(state_, shownEntry);
  LeaveCustomShowFile();
  havePrepared_ = false;
  if (!state_.Pictures.isEmpty()) PreloadNextImage();
}

void TCarovexForm::ReloadFoldersClick() {
  StopShow1Click();
  const QString folder = Edit_CurrentFolders->currentText();
  // "Folder" first: a crash during a long scan still starts on the chosen folder.
  WriteFolderKey(folder);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  PicShow_->setEnabled(false);
  ScanFolders(folder, PictureMask, options_.Bool(QStringLiteral("SubFolders_Checked")));
  QApplication::restoreOverrideCursor();
  if (FindFile1->Busy()) return;  // a nested request: the running scan finishes the list
  FinishFolderScan(false, QString());
}

void TCarovexForm::SelectFolderClick() {
  const QString before = FolderTextBeforeChoice(Edit_CurrentFolders->currentText(), AppendToCurrentFolders->isChecked());
  Edit_CurrentFolders->setCurrentText(before);
  const QStringList folders = before.split(u';', Qt::SkipEmptyParts);
  const QString start = folders.isEmpty() ? QString() : folders.last();
  const QString dir = BrowseForFolder ? BrowseForFolder(this, start)
                                      : QFileDialog::getExistingDirectory(this, QString(), start);
  if (dir.isEmpty()) return;  // the text keeps its ";"
  Edit_CurrentFolders->setCurrentText(FolderTextAfterChoice(before, dir));
  ReloadFoldersClick();
  WatchFolderChangesClick();
}

void TCarovexForm::CurrentFolders_AddClick() {
  QStringList history;
  for (int i = 0; i < Edit_CurrentFolders->count(); ++i) history << Edit_CurrentFolders->itemText(i);
  options_.Set(QStringLiteral("Edit_CurrentFolders_Items"), FolderHistoryAdd(history, Edit_CurrentFolders->currentText()));
  ApplyOptionToControl(QStringLiteral("Edit_CurrentFolders_Items"));
  WriteSettings();
}

void TCarovexForm::CurrentFolders_RemoveClick() {
  QStringList history;
  for (int i = 0; i < Edit_CurrentFolders->count(); ++i) history << Edit_CurrentFolders->itemText(i);
  options_.Set(QStringLiteral("Edit_CurrentFolders_Items"),
               FolderHistoryRemove(history, Edit_CurrentFolders->currentText()));
  ApplyOptionToControl(QStringLiteral("Edit_CurrentFolders_Items"));
  WriteSettings();
}

void TCarovexForm::AppendToCurrentFoldersClick() {
  const bool down = AppendToCurrentFolders->isChecked();
  options_.Set(QStringLiteral("AppendToCurrentFolders_Down"), down);
  if (ControlBoxAppend_) ControlBoxAppend_->setChecked(down);
}

void TCarovexForm::Edit_CurrentFoldersChange() {
  ReloadFoldersClick();
  WatchFolderChangesClick();
}

void TCarovexForm::WatchFolderChangesClick() {
  const bool iniExists = QFileInfo::exists(SettingsFile());
  QString iniFolder;
  if (iniExists) {
    TIniFileStorage st(SettingsFile());
    st.SetFlushOnDestroy(false);
    iniFolder = st.ReadString(QString::fromLatin1(kDefaultSection), QStringLiteral("Folder"));
  }
  const WatchChoice c = ChooseWatchFolder(Edit_CurrentFolders->currentText(), iniExists, iniFolder,
                                          options_.Bool(QStringLiteral("WatchFolderChanges_Checked")));
  if (c.uncheck) options_.Set(QStringLiteral("WatchFolderChanges_Checked"), false);
  WatchFolderChanges1->setChecked(options_.Bool(QStringLiteral("WatchFolderChanges_Checked")));
  JvChangeNotify1->Deactivate();
  if (!c.folder.isEmpty()) JvChangeNotify1->Activate(c.folder, options_.Bool(QStringLiteral("SubFolders_Checked")));
  AutoStartShowafterFolderChanges1->setEnabled(WatchFolderChanges1->isChecked());
  AutoStartShowafterFolderChanges1->setChecked(options_.Bool(QStringLiteral("AutoStartShowafterFolderChanges_Checked")));
}

void TCarovexForm::JvChangeNotify1ChangeNotify() {
  if (destroyed_ || FindFile1->Busy()) return;
  if (JumpToForm_ && JumpToForm_->isVisible()) JumpToForm_->reject();
  const PlayState before = state_;
  const bool running = ShowRunning();
  ScanFolders(Edit_CurrentFolders->currentText(), PictureMask, options_.Bool(QStringLiteral("SubFolders_Checked")));
  if (FindFile1->Busy()) return;
  // The same pictures (a file rewritten in place, a tag or rating saved): the show goes on untouched.
  if (state_.OriginalPicturesOrder == before.OriginalPicturesOrder) {
    state_ = before;
    SetNavigationEnabled(!state_.Pictures.isEmpty());
    PicShow_->setEnabled(!state_.Pictures.isEmpty());
    return;
  }
  // A running show whose picture is still listed goes on from it; otherwise the show stops and,
  // when asked, starts again on the new list.
  const bool shownStays = state_.Pictures.contains(before.ShownImage);
  if (!(running && shownStays)) StopShow1Click();
  FinishFolderScan(true, before.ShownImage);
  const bool autoStart = AutoStartShowafterFolderChanges1->isEnabled() && AutoStartShowafterFolderChanges1->isChecked();
  if (!ShowRunning() && (autoStart || running) && !state_.Pictures.isEmpty()) PicShowClick();
}

void TCarovexForm::CheckFolderSettingChanged() {
  if (destroyed_ || !formShown_ || FindFile1->Busy()) return;
  const std::optional<QString> value = folderKey_.Check();
  if (!value || *value == Edit_CurrentFolders->currentText()) return;
  StopShow1Click();
  {
    const QSignalBlocker block(Edit_CurrentFolders);
    Edit_CurrentFolders->setCurrentText(*value);
  }
  WatchFolderChangesClick();
  ReloadFoldersClick();
}

// ------------------------------------------------------------------------------------------------
// Custom show
// ------------------------------------------------------------------------------------------------

void TCarovexForm::SetCustomCommands() {
  const bool any = CustomShowListBox1->count() > 0;
  ClearCustomShow1->setEnabled(any);
  SaveCustomShow1->setEnabled(any);
}

void TCarovexForm::ApplyCustomShowList() {
  state_.Pictures.clear();
  for (const QString& line : CustomLines())
    if (!line.trimmed().isEmpty()) state_.Pictures << line;
  state_.OriginalPicturesOrder = state_.Pictures;
  SetNavigationEnabled(!state_.Pictures.isEmpty());
  PicShow_->setEnabled(!state_.Pictures.isEmpty());
  const OrderMode mode = CurrentOrderMode();
  if (mode == OrderMode::Shuffle || mode == OrderMode::Reverse) ApplyOrderMode(state_, mode, rng_);
  PageControl1->setTabText(6, QStringLiteral("Browse"));
  PageControl1->setTabText(7, QStringLiteral("Custom Show *"));
}

void TCarovexForm::CreateCustomButton1Click() {
  if (CustomShowListBox1->count() == 0) {
    ReloadFoldersClick();
    return;
  }
  StopShow1Click();
  options_.Set(QStringLiteral("WatchFolderChanges_Checked"), false);
  WatchFolderChanges1->setChecked(false);
  AutoStartShowafterFolderChanges1->setEnabled(false);
  JvChangeNotify1->Deactivate();
  ApplyCustomShowList();
  CreateCustomButton1->setEnabled(false);
  state_.Index = -1;
  state_.LoadNextImageOk = true;
  state_.ChangeDirection.clear();
  havePrepared_ = false;
  SetDirectionMarks();
  SetCustomCommands();
  SetOutsideCommands(false);
}

void TCarovexForm::LoadCustomShow(const QString& file) {
  QStringList lines;
  if (!ReadVflFile(file, &lines)) return;
  CustomShowListBox1->clear();
  CustomShowListBox1->addItems(lines);
  CreateCustomButton1Click();
}

void TCarovexForm::LoadCustomShow1Click() {
  StopShow1Click();
  const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromLatin1(kListFilter));
  if (!file.isEmpty()) LoadCustomShowFile(file);
}

void TCarovexForm::LoadCustomShowFile(const QString& file) {
  QStringList lines;
  QString error;
  if (!ReadVflFile(file, &lines, &error)) {
    ShowWarning(this, error);
    return;
  }
  CustomShowListBox1->addItems(lines);
  CreateCustomButton1->setVisible(true);
  CreateCustomButton1->setEnabled(true);
  CreateCustomButton1Click();
  SetCustomCommands();
  if (CustomShowListBox1->count() == 0) {
    CreateCustomButton1->setVisible(false);
    return;
  }
  WriteVflFile(CustomShowFilePath(), CustomLines());
  if (auto* r = findChild<QRadioButton*>(QStringLiteral("CustomStyle"))) r->setChecked(true);
}

void TCarovexForm::SaveCustomShow1Click() {
  QString file = QFileDialog::getSaveFileName(this, QString(), QString(), QString::fromLatin1(kListFilter));
  if (file.isEmpty()) return;
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".VFL");
  QString error;
  if (!WriteVflFile(file, CustomLines(), nullptr, &error)) ShowWarning(this, error);
}

void TCarovexForm::ClearCustomShow1Click() {
  CustomShowListBox1->clear();
  QFile::remove(CustomShowFilePath());
  QFile::remove(UnsavedCustomShowPath());  // the user's own choice to drop the list
  CreateCustomButton1->setVisible(false);
  CreateCustomButton1->setEnabled(true);
  SetCustomCommands();
  if (!Edit_CurrentFolders->currentText().isEmpty()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PicShow_->setEnabled(false);
    ScanFolders(Edit_CurrentFolders->currentText(), PictureMask, options_.Bool(QStringLiteral("SubFolders_Checked")));
    state_.Index = -1;
    state_.LoadNextImageOk = true;
    state_.ChangeDirection = QStringLiteral("Down");
    SetDirectionMarks();
    if (!FindFile1->Busy()) PicShow_->setEnabled(!state_.Pictures.isEmpty());
    QApplication::restoreOverrideCursor();
  } else {
    state_ = PlayState{};
    SetNavigationEnabled(false);
  }
  havePrepared_ = false;
  SetOutsideCommands(false);
  BackToStart1Click();
  WatchFolderChangesClick();
}

void TCarovexForm::DeleteCustomShowLine() {
  const int row = CustomShowListBox1->currentRow();
  if (row < 0 || ShowRunning()) return;
  delete CustomShowListBox1->takeItem(row);
  CreateCustomButton1->setVisible(true);
  CreateCustomButton1->setEnabled(true);
  if (CustomShowListBox1->count() == 0) {
    ClearCustomShow1Click();
    return;
  }
  CreateCustomButton1Click();
  SetCustomCommands();
  WriteVflFile(CustomShowFilePath(), CustomLines());
  if (auto* r = findChild<QRadioButton*>(QStringLiteral("CustomStyle"))) r->setChecked(true);
}

TCustomShowEditor* TCarovexForm::GetCustomShowEditor() {
  if (CustomShowEditor_) return CustomShowEditor_;
  CustomShowEditor_ = new TCustomShowEditor(this);
  CustomShowEditor_->SetPictureMask(PictureMask);
  CustomShowEditor_->OpenListFile = [this] {
    return QFileDialog::getOpenFileName(CustomShowEditor_, QString(), QString(), QString::fromLatin1(kListFilter));
  };
  CustomShowEditor_->SaveListFile = [this] {
    QString f = QFileDialog::getSaveFileName(CustomShowEditor_, QString(), QString(), QString::fromLatin1(kListFilter));
    if (!f.isEmpty() && QFileInfo(f).suffix().isEmpty()) f += QStringLiteral(".VFL");
    return f;
  };
  CustomShowEditor_->OnApply = [this](const QStringList& lines) { EditorApply(lines); };
  CustomShowEditor_->OnStopShow = [this] { StopShow1Click(); };
  CustomShowEditor_->OnHelp = [] { OpenViewerHelp(QCoreApplication::applicationDirPath()); };
  return CustomShowEditor_;
}

void TCarovexForm::ListEditor1Click() {
  StopShow1Click();
  TCustomShowEditor* editor = GetCustomShowEditor();
  editor->SetLines(CustomLines());
  const QString folder = Edit_CurrentFolders->currentText();
  editor->SetAddFolder(!folder.isEmpty() && !folder.contains(u';') ? folder : QDir::homePath());
  CreateCustomButton1->setVisible(false);
  editor->open();
}

void TCarovexForm::EditorApply(const QStringList& lines) {
  if (lines.isEmpty()) {
    ClearCustomShow1Click();
    CreateCustomButton1->setVisible(false);
    return;
  }
  CustomShowListBox1->clear();
  CustomShowListBox1->addItems(lines);
  CreateCustomButton1->setVisible(true);
  CreateCustomButton1->setEnabled(true);
  CreateCustomButton1Click();
  SetCustomCommands();
  if (auto* r = findChild<QRadioButton*>(QStringLiteral("CustomStyle"))) r->setChecked(true);
  WriteVflFile(CustomShowFilePath(), CustomLines());
}

// ------------------------------------------------------------------------------------------------
// Jump to
// ------------------------------------------------------------------------------------------------

TJumpToForm* TCarovexForm::GetJumpToForm() {
  if (JumpToForm_) return JumpToForm_;
  JumpToForm_ = new TJumpToForm(this);
  JumpToForm_->OnJump = [this](int row) { JumpTo(row); };
  return JumpToForm_;
}

void TCarovexForm::JumpToSpecificImage1Click() {
  if (CurrentOrderMode() == OrderMode::Random) return;
  if (state_.Pictures.isEmpty()) {
    ShowMessage(this, QString::fromLatin1(kNoImagesFound), MessageKind::Information, ButtonOK);
    return;
  }
  StopShow1Click();
  TJumpToForm* form = GetJumpToForm();
  form->Fill(state_.Pictures, JumpOpeningRow(state_.Index, state_.ChangeDirection, int(state_.Pictures.size()),
                                             !state_.ShownImage.isEmpty()));
  form->open();
}

void TCarovexForm::JumpTo(int row) {
  const int n = int(state_.Pictures.size());
  if (row < 0 || row >= n) return;
  // The chosen entry is prepared now and shown by the start, whatever was prepared before.
  state_.Index = JumpIndex(row, state_.LoadNextImageOk, n);
  state_.LastImage = false;
  StartLastPosition = false;
  PreloadNextImage();
  PicShowClick();
}

}  // namespace korvana::carovex
