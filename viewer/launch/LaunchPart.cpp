#include "viewer/launch/LaunchPart.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>

#include "platform/shell/ShellViews.h"
#include "platform/shell/ThumbnailList.h"
#include "platform/sys/SpecialFolders.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shared/launch/SiblingLaunch.h"
#include "shared/windows/AboutBox.h"
#include "shared/windows/ExternalProgramsChooser.h"
#include "shared/windows/WallpaperForm.h"
#include "shared/windows/core/AboutInfo.h"
#include "viewer/launch/core/ShellFileOps.h"
#include "viewer/mail/MapiMailing.h"

namespace korvana::viewer {
namespace {

bool HoldsFocus(const QWidget* view) {
  const QWidget* focus = QApplication::focusWidget();
  return view && focus && (view == focus || view->isAncestorOf(focus));
}

QKeySequence Ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }

const char* const kOpenWithNames[9] = {"OpenWithProgram1", "OpenWithProgram2", "OpenWithProgram3",
                                       "OpenWithProgram4", "OpenWithProgram5", "OpenWithProgram6",
                                       "OpenWithProgram7", "OpenWithProgram8", "OpenWithProgram9"};
const char* const kOpenWithCaptions[9] = {"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9."};

}  // namespace

TLaunchPart::TLaunchPart(TLaunchHost host) : QObject(host.window), host_(std::move(host)) {
  setObjectName(QStringLiteral("LaunchPart"));
  BuildMenus();
  BuildListsPopup();
  BuildToolButtons();
  // The wallpaper commands find the dialog among the application's windows.
  GetWallpaperForm();
}

void TLaunchPart::BuildMenus() {
  QWidget* window = host_.window;
  // File > New > Folder; the Edit menu's shell commands; the View menu's file manager.
  New1 = Named(host_.file->addMenu(QStringLiteral("New")), "New1");
  AddCommands(window, {
      Command(&Folder2, "Folder2", "Folder", {}, New1, [this] { Folder2Click(); }),
      Command(&Folder1, "Folder1", "Folder", {}, nullptr, [this] { Folder1Click(); }),
      Command(&Cut1, "Cut1", "Cut", Ctrl(Qt::Key_X), host_.edit, [this] { CutToolButton1Click(); }),
      Command(&Copy1, "Copy1", "Copy", Ctrl(Qt::Key_C), host_.edit, [this] { CopyToolButton2Click(); }),
      Command(&Paste1, "Paste1", "Paste", Ctrl(Qt::Key_V), host_.edit, [this] { PasteToolButton3Click(); }),
      Command(&Paste2, "Paste2", "Paste", {}, nullptr, [this] { PasteToolButton3Click(); }),
      Command(&Paste3, "Paste3", "Paste", Ctrl(Qt::Key_V), window, [this] { PasteToolButton3Click(); }),
      Command(&Rename1, "Rename1", "Rename", QKeySequence(Qt::Key_F2), host_.edit, [this] { Rename1Click(); }),
      Command(&Delete1, "Delete1", "Delete", QKeySequence(Qt::Key_Delete), host_.edit, [this] { Delete1Click(); }),
      Command(&OpenFileExplorerHere2, "OpenFileExplorerHere2", "Open File Explorer Here", {}, host_.view,
              [this] { OpenFileExplorerHere2Click(); }),
      Command(&OpenFileExplorerHere1, "OpenFileExplorerHere1", "Open File Explorer Here", {}, nullptr,
              [this] { OpenFileExplorerHere1Click(); }),
  });
  host_.edit->insertSeparator(Rename1);
  // One Ctrl+V for the window: the menu item's shortcut stays visible, the action takes the key.
  Paste1->setShortcutContext(Qt::WidgetShortcut);

  // Tools: the siblings, "Open With" and mail, before the items already there.
  QAction* first = host_.tools->actions().value(0);
  InsertCommands(window, {
      Command(&Editor1, "Editor1", "Editor", Ctrl(Qt::Key_E), host_.tools, [this] { Editor1Click(); }),
      Command(&Editor2, "Editor2", "Editor", {}, nullptr, [this] { Editor1Click(); }),
      Command(&Dellomar1, "Dellomar1", "Dellomar", Ctrl(Qt::Key_U), host_.tools, [this] { Dellomar1Click(); }),
      Command(&Carovex1, "Carovex1", "Carovex", Ctrl(Qt::Key_S), host_.tools, [this] { Carovex1Click(); }),
      Command(&FileSearch1, "FileSearch1", "Search", Ctrl(Qt::Key_F), host_.tools, [this] { FileSearch1Click(); }),
      Command(&Tavisk1, "Tavisk1", "Tavisk", {}, host_.tools, [this] { Tavisk1Click(); }),
  }, first);
  window->addAction(Editor2);
  OpenWith1 = Named(new QMenu(QStringLiteral("Open With"), window), "OpenWith1");
  std::vector<TCommandRow> openWith;
  for (int n = 1; n <= 9; ++n)
    openWith.push_back(Command(&OpenWithProgram[n - 1], kOpenWithNames[n - 1], kOpenWithCaptions[n - 1],
                               QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + n)), OpenWith1, [this, n] { OpenWithProgramRun(n); }));
  AddCommands(window, openWith);
  for (QAction* a : OpenWithProgram) a->setEnabled(false);
  OpenWith1->addSeparator();
  AddCommands(window, {Command(&ChooseExternalPrograms1, "ChooseExternalPrograms1", "Choose Programs", {}, OpenWith1,
                               [this] { ChooseExternalPrograms1Click(); })});
  host_.tools->insertMenu(first, OpenWith1);
  InsertCommands(window, {Command(&EmailSelected1, "EmailSelected1", "Email Selected", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M),
                                  host_.tools, [this] { EmailSelected1Click(); })},
                 first);
  EmailSelected1->setEnabled(false);
  host_.tools->insertSeparator(first);

  // Help, before "&About".
  QAction* about = host_.help->actions().value(0);
  InsertCommands(window, {
      Command(&ViewerHelp1, "ViewerHelp1", "Viewer Help", QKeySequence(Qt::Key_F1), host_.help, [this] { ViewerHelp1Click(); }),
      Command(&CheckforUpdates1, "CheckforUpdates1", "Check for Updates..", {}, host_.help, [this] { CheckforUpdates1Click(); }),
      Command(&FollowusonFacebook1, "FollowusonFacebook1", "Follow us on Facebook", {}, host_.help,
              [this] { FollowusonFacebook1Click(); }),
      Command(&FollowusonTwitter1, "FollowusonTwitter1", "Follow us on Twitter", {}, host_.help,
              [this] { FollowusonTwitter1Click(); }),
  }, about);
  host_.help->insertSeparator(about);
}

void TLaunchPart::BuildListsPopup() {
  // The lists' pop-up menu (built by the browsing views): "Open File Explorer Here" first, "Paste"
  // before "Select All", "New" > "Folder" before "Back".
  QMenu* popup = host_.listsPopup;
  if (!popup) return;
  const auto inMenu = [popup](QAction* a) { return a && popup->actions().contains(a) ? a : nullptr; };
  QAction* top = popup->actions().value(0);
  popup->insertAction(top, OpenFileExplorerHere1);
  if (top) popup->insertSeparator(top);
  popup->insertAction(inMenu(host_.selectAll2), Paste2);
  QAction* back = inMenu(host_.back1);
  auto* newMenu = Named(new QMenu(QStringLiteral("New"), popup), "New2");
  newMenu->addAction(Folder1);
  popup->insertMenu(back, newMenu);
  if (back) popup->insertSeparator(back);
}

void TLaunchPart::BuildToolButtons() {
  // The siblings after their separator on ToolBar1, the clipboard on ToolBar3.
  Named(host_.toolBar1->addSeparator(), "ToolButton7");
  AddToolButtons(host_.window, host_.toolBar1, {
      {&EditorButton1, "EditorButton1", "Edit&or", "Editor", [this] { EditorButton1Click(); }},
      {&CarovexButton1, "CarovexButton1", "Carovex", "Launch Carovex", [this] { CarovexButton1Click(); }},
      {&FileSearch2, "FileSearch2", "Sear&ch", "Search", [this] { FileSearch2Click(); }},
  });
  AddToolButtons(host_.window, host_.toolBar3, {
      {&CutToolButton1, "CutToolButton1", "Cut", "Cut", [this] { CutToolButton1Click(); }},
      {&CopyToolButton2, "CopyToolButton2", "Copy", "Copy", [this] { CopyToolButton2Click(); }},
      {&PasteToolButton3, "PasteToolButton3", "Paste", "Paste", [this] { PasteToolButton3Click(); }},
  });
}

void TLaunchPart::ShowAboutBox() {
  TAboutBox* box = GetAboutBox(TAboutProgram::Viewer);
  box->SetProgramFolder(host_.exeFolder());
  box->exec();
}

bool TLaunchPart::ThumbTab() const { return host_.currentTab && host_.currentTab() == 1; }

// ---- selection of the views ----

QStringList TLaunchPart::CurrentViewSelectedPaths() const {
  if (ThumbTab()) return host_.thumbs ? host_.thumbs->SelectedPaths() : QStringList();
  return host_.list ? host_.list->SelectedPaths() : QStringList();
}

QString TLaunchPart::TreeSelectedPath() const { return host_.tree ? host_.tree->SelectedPath() : QString(); }

// ---- siblings ----

void TLaunchPart::Editor1Click() { LaunchEditorWithFiles(host_.exeFolder(), SettingsFolder(), CurrentViewSelectedPaths()); }

void TLaunchPart::Dellomar1Click() {
  LaunchDellomarWithFiles(host_.exeFolder(), SettingsFolder(), CurrentViewSelectedPaths());
}

void TLaunchPart::CarovexButton1Click() { HandFolderToCarovex(host_.exeFolder(), SettingsFolder(), TreeSelectedPath()); }

void TLaunchPart::FileSearch1Click() { LaunchSearchForFolder(host_.exeFolder(), TreeSelectedPath()); }

void TLaunchPart::Tavisk1Click() {
  if (ShowMessage(host_.window, QStringLiteral("Start Tavisk and close Viewer?"), MessageKind::Confirmation,
                  MessageButtons(ButtonYes | ButtonNo)) != ButtonYes)
    return;
  // The Viewer closes only when Tavisk was started, so its settings are free for Tavisk.
  if (LaunchTavisk(host_.exeFolder()) == TLaunchOutcome::Started) host_.exit();
}

// ---- "Open With" ----

void TLaunchPart::OpenWithProgramRun(int row) {
  const QString file = CurrentViewSelectedPaths().value(0);
  const GridCells& grid = GetExternalProgramsChooserForm()->Grid();
  RunOpenWithProgram(grid.cell(kOpenWithPathColumn, row), grid.cell(kOpenWithParametersColumn, row), file);
}

void TLaunchPart::ChooseExternalPrograms1Click() {
  TExternalProgramsChooserForm* form = GetExternalProgramsChooserForm();
  form->SetOpenWithItems(QList<QAction*>(std::begin(OpenWithProgram), std::end(OpenWithProgram)));
  form->SetHelpHandler([this] { ViewerHelp1Click(); });
  form->SetCenterOn(host_.window);
  form->exec();
}

// ---- Help ----

void TLaunchPart::ViewerHelp1Click() { OpenViewerHelp(host_.exeFolder()); }

void TLaunchPart::CheckforUpdates1Click() { OpenUpdatePage(GetAboutBox(TAboutProgram::Viewer)->wholeversionnumber->text()); }

void TLaunchPart::FollowusonFacebook1Click() { OpenFacebookPage(); }

void TLaunchPart::FollowusonTwitter1Click() { OpenTwitterPage(); }

// ---- mail ----

void TLaunchPart::EmailSelected1Click() {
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
FocusedView FindFocusedView(const TLaunchHost& host) {
  FocusedView v;
  auto* list = host.list;
  auto* tree = host.tree;
  auto* thumbs = host.thumbs;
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

void TLaunchPart::CutToolButton1Click() { PutOnClipboard(FindFocusedView(host_), true); }

void TLaunchPart::CopyToolButton2Click() { PutOnClipboard(FindFocusedView(host_), false); }

void TLaunchPart::PasteToolButton3Click() {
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

void TLaunchPart::Folder1Click() {
  const bool thumbTab = ThumbTab();
  auto* list = host_.list;
  auto* thumbs = host_.thumbs;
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

void TLaunchPart::Rename1Click() {
  const FocusedView view = FindFocusedView(host_);
  if (view.Count() != 1) return;
  if (view.tree) {
    static_cast<QAbstractItemView*>(view.tree)->edit(view.tree->currentIndex().siblingAtColumn(0));
  } else if (view.thumbs && view.thumbs->ActiveView()) {
    view.thumbs->ActiveView()->edit(view.thumbs->ActiveView()->currentIndex().siblingAtColumn(0));
  }
}

void TLaunchPart::Delete1Click() {
  const FocusedView view = FindFocusedView(host_);
  if (view.Count() == 0) return;
  // The view's own delete with the Shift state: its confirmation and trash rules apply.
  const bool permanent = QApplication::keyboardModifiers() & Qt::ShiftModifier;
  if (view.tree)
    view.tree->DeleteSelected(permanent);
  else
    view.thumbs->DeleteSelected(permanent);
  if (host_.selectionChanged) host_.selectionChanged();
}

void TLaunchPart::OpenFileExplorerHere1Click() {
  ExploreFolder(TreeSelectedPath());
  if (!host_.currentTab || host_.currentTab() != 0) return;
  if (host_.clearPreview) host_.clearPreview();
  host_.setStatusText(2, QString());
  const QString selected = CurrentViewSelectedPaths().value(0);
  host_.setStatusText(3, QFileInfo(selected).fileName());
  host_.refreshImageCommands();
}

void TLaunchPart::SetClipboardCommandsEnabled(bool on) {
  for (QAction* a : {Cut1, Copy1, Paste1, Paste3}) a->setEnabled(on);
  for (QToolButton* b : {CutToolButton1, CopyToolButton2, PasteToolButton3}) b->setEnabled(on);
}

void TLaunchPart::EnableClipboardCommands() { SetClipboardCommandsEnabled(true); }

void TLaunchPart::DisableClipboardCommands() { SetClipboardCommandsEnabled(false); }

}  // namespace korvana::viewer
