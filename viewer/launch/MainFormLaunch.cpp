// Members of TMainForm1 that belong to this feature folder: starting the siblings with their
// hand-offs, the "Open With" programs, the Help commands, the shell commands of the views and mail.
// The work is done by viewer/launch/core, viewer/mail and shared/windows; these handlers only
// gather what the views hold and report what the user must see.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "platform/shell/ShellViews.h"
#include "platform/shell/ThumbnailList.h"
#include "platform/ui/MessageBox.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/windows/AboutBox.h"
#include "shared/windows/ExternalProgramsChooser.h"
#include "shared/windows/WallpaperForm.h"
#include "shared/windows/core/AboutInfo.h"
#include "viewer/launch/core/ShellFileOps.h"
#include "shared/launch/SiblingLaunch.h"
#include "viewer/mail/MapiMailing.h"
#include "viewer/main/MainForm.h"

namespace korvana::viewer {
namespace {

QAction* Item(QObject* owner, const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
  auto* a = new QAction(caption, owner);
  a->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  return a;
}

QToolButton* Button(QToolBar* bar, const char* name, const QString& caption, const QString& hint) {
  auto* b = new QToolButton(bar);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(caption);
  b->setToolTip(hint);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->addWidget(b);
  return b;
}

bool HoldsFocus(const QWidget* view) {
  const QWidget* focus = QApplication::focusWidget();
  return view && focus && (view == focus || view->isAncestorOf(focus));
}

}  // namespace

void TMainForm1::BuildLaunch() {
  const auto ctrl = [](Qt::Key k) { return QKeySequence(Qt::CTRL | k); };

  // File > New > Folder.
  New1 = File1->addMenu(QStringLiteral("New"));
  New1->setObjectName(QStringLiteral("New1"));
  Folder2 = Item(this, "Folder2", QStringLiteral("Folder"));
  New1->addAction(Folder2);
  connect(Folder2, &QAction::triggered, this, &TMainForm1::Folder2Click);
  Folder1 = Item(this, "Folder1", QStringLiteral("Folder"));
  connect(Folder1, &QAction::triggered, this, &TMainForm1::Folder1Click);

  // Edit: the shell commands.
  Cut1 = Item(this, "Cut1", QStringLiteral("Cut"), ctrl(Qt::Key_X));
  Copy1 = Item(this, "Copy1", QStringLiteral("Copy"), ctrl(Qt::Key_C));
  Paste1 = Item(this, "Paste1", QStringLiteral("Paste"), ctrl(Qt::Key_V));
  Paste2 = Item(this, "Paste2", QStringLiteral("Paste"));
  Paste3 = Item(this, "Paste3", QStringLiteral("Paste"), ctrl(Qt::Key_V));
  Rename1 = Item(this, "Rename1", QStringLiteral("Rename"), QKeySequence(Qt::Key_F2));
  Delete1 = Item(this, "Delete1", QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete));
  for (QAction* a : {Cut1, Copy1, Paste1}) Edit1->addAction(a);
  Edit1->addSeparator();
  Edit1->addAction(Rename1);
  Edit1->addAction(Delete1);
  addAction(Paste3);
  // One Ctrl+V for the window: the menu item's shortcut stays visible, the action takes the key.
  Paste1->setShortcutContext(Qt::WidgetShortcut);
  connect(Cut1, &QAction::triggered, this, &TMainForm1::CutToolButton1Click);
  connect(Copy1, &QAction::triggered, this, &TMainForm1::CopyToolButton2Click);
  for (QAction* a : {Paste1, Paste2, Paste3}) connect(a, &QAction::triggered, this, &TMainForm1::PasteToolButton3Click);
  connect(Rename1, &QAction::triggered, this, &TMainForm1::Rename1Click);
  connect(Delete1, &QAction::triggered, this, &TMainForm1::Delete1Click);

  // View: the file manager.
  OpenFileExplorerHere2 = Item(this, "OpenFileExplorerHere2", QStringLiteral("Open File Explorer Here"));
  View1->addAction(OpenFileExplorerHere2);
  connect(OpenFileExplorerHere2, &QAction::triggered, this, &TMainForm1::OpenFileExplorerHere2Click);
  OpenFileExplorerHere1 = Item(this, "OpenFileExplorerHere1", QStringLiteral("Open File Explorer Here"));
  connect(OpenFileExplorerHere1, &QAction::triggered, this, &TMainForm1::OpenFileExplorerHere1Click);

  // The lists' pop-up menu (the browsing views' PopupMenuNew, built before this): "Open File
  // Explorer Here" first, "Paste" before "Select All", "New" > "Folder" before "Back".
  if (PopupMenuNew) {
    const auto inMenu = [this](QAction* a) { return a && PopupMenuNew->actions().contains(a) ? a : nullptr; };
    QAction* top = PopupMenuNew->actions().value(0);
    PopupMenuNew->insertAction(top, OpenFileExplorerHere1);
    if (top) PopupMenuNew->insertSeparator(top);
    PopupMenuNew->insertAction(inMenu(SelectAll2), Paste2);
    QAction* back = inMenu(Back1);
    auto* newMenu = new QMenu(QStringLiteral("New"), PopupMenuNew);
    newMenu->setObjectName(QStringLiteral("New2"));
    newMenu->addAction(Folder1);
    PopupMenuNew->insertMenu(back, newMenu);
    if (back) PopupMenuNew->insertSeparator(back);
  }

  // Tools: the siblings, "Open With" and mail.
  QAction* first = Tools1->actions().value(0);
  Editor1 = Item(this, "Editor1", QStringLiteral("Editor"), ctrl(Qt::Key_E));
  Editor2 = Item(this, "Editor2", QStringLiteral("Editor"));
  Dellomar1 = Item(this, "Dellomar1", QStringLiteral("Dellomar"), ctrl(Qt::Key_U));
  Carovex1 = Item(this, "Carovex1", QStringLiteral("Carovex"), ctrl(Qt::Key_S));
  FileSearch1 = Item(this, "FileSearch1", QStringLiteral("Search"), ctrl(Qt::Key_F));
  Tavisk1 = Item(this, "Tavisk1", QStringLiteral("Tavisk"));
  for (QAction* a : {Editor1, Dellomar1, Carovex1, FileSearch1, Tavisk1}) Tools1->insertAction(first, a);
  addAction(Editor2);
  connect(Editor1, &QAction::triggered, this, &TMainForm1::Editor1Click);
  connect(Editor2, &QAction::triggered, this, &TMainForm1::Editor1Click);
  connect(Dellomar1, &QAction::triggered, this, &TMainForm1::Dellomar1Click);
  connect(Carovex1, &QAction::triggered, this, &TMainForm1::Carovex1Click);
  connect(FileSearch1, &QAction::triggered, this, &TMainForm1::FileSearch1Click);
  connect(Tavisk1, &QAction::triggered, this, &TMainForm1::Tavisk1Click);
  OpenWith1 = new QMenu(QStringLiteral("Open With"), this);
  OpenWith1->setObjectName(QStringLiteral("OpenWith1"));
  for (int n = 1; n <= 9; ++n) {
    QAction* a = Item(this, QStringLiteral("OpenWithProgram%1").arg(n).toLatin1().constData(), QStringLiteral("%1.").arg(n),
                      QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + n)));
    a->setEnabled(false);
    OpenWith1->addAction(a);
    connect(a, &QAction::triggered, this, [this, n] { OpenWithProgramRun(n); });
    OpenWithProgram[n - 1] = a;
  }
  OpenWith1->addSeparator();
  ChooseExternalPrograms1 = Item(this, "ChooseExternalPrograms1", QStringLiteral("Choose Programs"));
  OpenWith1->addAction(ChooseExternalPrograms1);
  connect(ChooseExternalPrograms1, &QAction::triggered, this, &TMainForm1::ChooseExternalPrograms1Click);
  Tools1->insertMenu(first, OpenWith1);
  EmailSelected1 = Item(this, "EmailSelected1", QStringLiteral("Email Selected"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
  EmailSelected1->setEnabled(false);
  Tools1->insertAction(first, EmailSelected1);
  connect(EmailSelected1, &QAction::triggered, this, &TMainForm1::EmailSelected1Click);
  Tools1->insertSeparator(first);

  // Help, before "&About".
  QAction* about = Help1->actions().value(0);
  ViewerHelp1 = Item(this, "ViewerHelp1", QStringLiteral("Viewer Help"), QKeySequence(Qt::Key_F1));
  CheckforUpdates1 = Item(this, "CheckforUpdates1", QStringLiteral("Check for Updates.."));
  FollowusonFacebook1 = Item(this, "FollowusonFacebook1", QStringLiteral("Follow us on Facebook"));
  FollowusonTwitter1 = Item(this, "FollowusonTwitter1", QStringLiteral("Follow us on Twitter"));
  for (QAction* a : {ViewerHelp1, CheckforUpdates1, FollowusonFacebook1, FollowusonTwitter1}) Help1->insertAction(about, a);
  Help1->insertSeparator(about);
  connect(ViewerHelp1, &QAction::triggered, this, &TMainForm1::ViewerHelp1Click);
  connect(CheckforUpdates1, &QAction::triggered, this, &TMainForm1::CheckforUpdates1Click);
  connect(FollowusonFacebook1, &QAction::triggered, this, &TMainForm1::FollowusonFacebook1Click);
  connect(FollowusonTwitter1, &QAction::triggered, this, &TMainForm1::FollowusonTwitter1Click);

  // Tool buttons: the siblings after their separator on ToolBar1, the clipboard on ToolBar3.
  QAction* separator = ToolBar1->addSeparator();
  separator->setObjectName(QStringLiteral("ToolButton7"));
  EditorButton1 = Button(ToolBar1, "EditorButton1", QStringLiteral("Edit&or"), QStringLiteral("Editor"));
  CarovexButton1 = Button(ToolBar1, "CarovexButton1", QStringLiteral("Carovex"), QStringLiteral("Launch Carovex"));
  FileSearch2 = Button(ToolBar1, "FileSearch2", QStringLiteral("Sear&ch"), QStringLiteral("Search"));
  connect(EditorButton1, &QToolButton::clicked, this, &TMainForm1::EditorButton1Click);
  connect(CarovexButton1, &QToolButton::clicked, this, &TMainForm1::CarovexButton1Click);
  connect(FileSearch2, &QToolButton::clicked, this, &TMainForm1::FileSearch2Click);
  CutToolButton1 = Button(ToolBar3, "CutToolButton1", QStringLiteral("Cut"), QStringLiteral("Cut"));
  CopyToolButton2 = Button(ToolBar3, "CopyToolButton2", QStringLiteral("Copy"), QStringLiteral("Copy"));
  PasteToolButton3 = Button(ToolBar3, "PasteToolButton3", QStringLiteral("Paste"), QStringLiteral("Paste"));
  connect(CutToolButton1, &QToolButton::clicked, this, &TMainForm1::CutToolButton1Click);
  connect(CopyToolButton2, &QToolButton::clicked, this, &TMainForm1::CopyToolButton2Click);
  connect(PasteToolButton3, &QToolButton::clicked, this, &TMainForm1::PasteToolButton3Click);

  Hooks.ShowAboutBox = [this] {
    TAboutBox* box = GetAboutBox(TAboutProgram::Viewer);
    box->SetProgramFolder(ExeFolder());
    box->exec();
  };
  // The wallpaper commands find the dialog among the application's windows.
  GetWallpaperForm();
}

// ---- selection of the views ----

QStringList TMainForm1::CurrentViewSelectedPaths() const {
  if (TabControl1 && TabControl1->currentIndex() == 1) {
    if (auto* thumbs = VirtualExplorerEasyListview1)
      return thumbs->SelectedPaths();
    return {};
  }
  if (auto* list = VirtualExplorerListview1)
    return list->SelectedPaths();
  return {};
}

QString TMainForm1::TreeSelectedPath() const {
  if (auto* tree = VirtualExplorerTreeview1)
    return tree->SelectedPath();
  return {};
}

// ---- siblings ----

void TMainForm1::Editor1Click() { LaunchEditorWithFiles(ExeFolder(), SettingsFolder(), CurrentViewSelectedPaths()); }

void TMainForm1::Dellomar1Click() {
  LaunchDellomarWithFiles(ExeFolder(), SettingsFolder(), CurrentViewSelectedPaths());
}

void TMainForm1::CarovexButton1Click() { HandFolderToCarovex(ExeFolder(), SettingsFolder(), TreeSelectedPath()); }

void TMainForm1::FileSearch1Click() { LaunchSearchForFolder(ExeFolder(), TreeSelectedPath()); }

void TMainForm1::Tavisk1Click() {
  if (ShowMessage(this, QStringLiteral("Start Tavisk and close Viewer?"), MessageKind::Confirmation,
                  MessageButtons(ButtonYes | ButtonNo)) != ButtonYes)
    return;
  // The Viewer closes only when Tavisk was started, so its settings are free for Tavisk.
  if (LaunchTavisk(ExeFolder()) == TLaunchOutcome::Started) Exit1Click();
}

// ---- "Open With" ----

void TMainForm1::OpenWithProgramRun(int row) {
  const QString file = CurrentViewSelectedPaths().value(0);
  const GridCells& grid = GetExternalProgramsChooserForm()->Grid();
  RunOpenWithProgram(grid.cell(kOpenWithPathColumn, row), grid.cell(kOpenWithParametersColumn, row), file);
}

void TMainForm1::ChooseExternalPrograms1Click() {
  TExternalProgramsChooserForm* form = GetExternalProgramsChooserForm();
  form->SetOpenWithItems(QList<QAction*>(std::begin(OpenWithProgram), std::end(OpenWithProgram)));
  form->SetHelpHandler([this] { ViewerHelp1Click(); });
  form->SetCenterOn(this);
  form->exec();
}

// ---- Help ----

void TMainForm1::ViewerHelp1Click() { OpenViewerHelp(ExeFolder()); }

void TMainForm1::CheckforUpdates1Click() { OpenUpdatePage(GetAboutBox(TAboutProgram::Viewer)->wholeversionnumber->text()); }

void TMainForm1::FollowusonFacebook1Click() { OpenFacebookPage(); }

void TMainForm1::FollowusonTwitter1Click() { OpenTwitterPage(); }

// ---- mail ----

void TMainForm1::EmailSelected1Click() {
  // A failure raises; the application's error handling reports it.
  MapiSendMail(QString(), QString(), QString(), QString(), CurrentViewSelectedPaths(), 0);
}

// ---- shell commands ----

namespace {

struct FocusedView {
  shell::TShellTreeViewBase* tree = nullptr;          // the file list or the folder tree
  shell::TVirtualExplorerEasyListview* thumbs = nullptr;
  QStringList Paths() const { return tree ? tree->SelectedPaths() : thumbs ? thumbs->SelectedPaths() : QStringList(); }
  int Count() const { return tree ? tree->SelectedCount() : thumbs ? thumbs->SelectedCount() : 0; }
};

// The file list, the folder tree and the thumbnail list, in this order: the one with the focus.
FocusedView FindFocusedView(const TMainForm1* form) {
  FocusedView v;
  auto* list = form->VirtualExplorerListview1;
  auto* tree = form->VirtualExplorerTreeview1;
  auto* thumbs = form->VirtualExplorerEasyListview1;
  if (HoldsFocus(list)) v.tree = list;
  else if (HoldsFocus(tree)) v.tree = tree;
  else if (HoldsFocus(thumbs)) v.thumbs = thumbs;
  return v;
}

void PutOnClipboard(const FocusedView& view, bool cut) {
  const QStringList paths = view.Paths();
  if (paths.isEmpty()) return;
  QApplication::clipboard()->setMimeData(FileClipboardData(paths, cut));
}

}  // namespace

void TMainForm1::CutToolButton1Click() { PutOnClipboard(FindFocusedView(this), true); }

void TMainForm1::CopyToolButton2Click() { PutOnClipboard(FindFocusedView(this), false); }

void TMainForm1::PasteToolButton3Click() {
  const QString folder = TreeSelectedPath();
  QStringList paths;
  bool cut = false;
  if (folder.isEmpty() || !QFileInfo(folder).isDir() ||
      !ReadFileClipboard(QApplication::clipboard()->mimeData(), &paths, &cut))
    return;
  const TPasteResult result = PasteItems(paths, folder, cut);
  // Moved items are no longer where the clipboard says.
  if (cut && !result.pasted.isEmpty()) QApplication::clipboard()->clear();
}

void TMainForm1::Folder1Click() {
  const bool thumbTab = TabControl1 && TabControl1->currentIndex() == 1;
  auto* list = VirtualExplorerListview1;
  auto* thumbs = VirtualExplorerEasyListview1;
  const QString folder = thumbTab ? (thumbs ? thumbs->RootNamespace().ParseName() : QString())
                                  : (list ? list->RootNamespace().ParseName() : QString());
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  const QString made = MakeNewFolder(folder);
  if (made.isEmpty()) return;
  // The new folder goes into name editing.
  if (thumbTab && thumbs) {
    thumbs->ReReadAndRefresh();
    if (thumbs->FocusPath(made) && thumbs->ActiveView()) thumbs->ActiveView()->edit(thumbs->ActiveView()->currentIndex());
  } else if (list) {
    list->RefreshTree();
    if (list->SelectPath(made)) static_cast<QAbstractItemView*>(list)->edit(list->currentIndex());
  }
}

void TMainForm1::Rename1Click() {
  const FocusedView view = FindFocusedView(this);
  if (view.Count() != 1) return;
  if (view.tree) {
    static_cast<QAbstractItemView*>(view.tree)->edit(view.tree->currentIndex().siblingAtColumn(0));
  } else if (view.thumbs && view.thumbs->ActiveView()) {
    view.thumbs->ActiveView()->edit(view.thumbs->ActiveView()->currentIndex().siblingAtColumn(0));
  }
}

void TMainForm1::Delete1Click() {
  const FocusedView view = FindFocusedView(this);
  if (view.Count() == 0) return;
  // The view's own delete with the Shift state: its confirmation and trash rules apply.
  const bool permanent = QApplication::keyboardModifiers() & Qt::ShiftModifier;
  if (view.tree)
    view.tree->DeleteSelected(permanent);
  else
    view.thumbs->DeleteSelected(permanent);
  UpdateSelectionCommands();
}

void TMainForm1::ExploreFolder(const QString& folder) { ::korvana::ExploreFolder(folder); }

void TMainForm1::OpenFileExplorerHere1Click() {
  ExploreFolder(TreeSelectedPath());
  if (!TabControl1 || TabControl1->currentIndex() != 0) return;
  if (Hooks.ClearPreview) Hooks.ClearPreview();
  SetStatusText(2, QString());
  const QString selected = CurrentViewSelectedPaths().value(0);
  SetStatusText(3, QFileInfo(selected).fileName());
  ImageMenuEnabled();
  CheckMultiplePages();
}

namespace {
// The views report focus and selection changes from their creation on, before this folder's
// commands exist; those reports find nothing to set.
void SetClipboardCommandsEnabled(std::initializer_list<QAction*> actions, std::initializer_list<QToolButton*> buttons,
                                 bool on) {
  for (QAction* a : actions)
    if (a) a->setEnabled(on);
  for (QToolButton* b : buttons)
    if (b) b->setEnabled(on);
}
}  // namespace

void TMainForm1::EnableClipboardCommands() {
  SetClipboardCommandsEnabled({Cut1, Copy1, Paste1, Paste3}, {CutToolButton1, CopyToolButton2, PasteToolButton3}, true);
}

void TMainForm1::DisableClipboardCommands() {
  SetClipboardCommandsEnabled({Cut1, Copy1, Paste1, Paste3}, {CutToolButton1, CopyToolButton2, PasteToolButton3}, false);
}

}  // namespace korvana::viewer
