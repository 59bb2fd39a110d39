// The browsing part: filters, folder tree, file list, thumbnail list, path box, history,
// folder-shortcut bar, and the thumbnail list's styles, sorting and sizes. GUI thread. The rules
// (masks, texts, tables) live in viewer/browsing/rules; the views in platform/shell.
#include "viewer/browsing/BrowsingPart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "platform/imageview/ImageView.h"
#include "platform/imaging/Imaging.h"
#include "platform/ini/IniFileStorage.h"
#include "platform/shell/FileSystemItems.h"
#include "platform/shell/PathCombo.h"
#include "platform/shell/ShellLinks.h"
#include "platform/shell/ShellToolbar.h"
#include "platform/shell/ShellViews.h"
#include "platform/shell/ThumbnailList.h"
#include "platform/ui/Styles.h"
#include "shared/core/SettingsSave.h"
#include "shared/windows/SaveFailureNotice.h"
#include "platform/ui/Widgets.h"
#include "shared/core/SizeText.h"
#include "platform/sys/SpecialFolders.h"
#include "viewer/browsing/rules/BrowsingRules.h"
#include "viewer/browsing/rules/FilterTable.h"
#include "viewer/main/MainFormHooks.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/options/ViewerOptions.h"
#include "viewer/options/store/OptionValues.h"

namespace korvana::viewer {

using shell::TNamespace;

namespace {

constexpr const char* kSection = "ViewerOptions";
constexpr const char* kCustomFilterIniKey = "CustomFilter";
constexpr const char* kPopupRemoved = "korvanaPopupRemoved";

// Computer, the Control Panel, its folders and the network: no clipboard commands there.
bool IsSpecialFolderItem(const TNamespace& item) {
  return item.IsMyComputer() || item.IsControlPanel() || item.IsControlPanelChildFolder() || item.IsNetworkNeighborhood();
}

std::shared_ptr<const shell::TNamespaceSource>& SourceOverride() {
  static std::shared_ptr<const shell::TNamespaceSource> source;
  return source;
}

QString ViewerIniPath() { return SettingsFolder() + QStringLiteral("/Viewer.ini"); }

// The mask of the last text asked for, split once: the enumeration asks for every item.
const TExtensionMask& MaskFor(const QString& text) {
  static QString cachedText;
  static TExtensionMask cached;
  static bool valid = false;
  if (!valid || text != cachedText) {
    cachedText = text;
    cached = TExtensionMask(text);
    valid = true;
  }
  return cached;
}

// Restores the cursor on every way out of a handler.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Calls back on events of one object (key presses of the filter field, mouse presses of buttons).
class TEventHook : public QObject {
 public:
  TEventHook(QObject* target, std::function<bool(QEvent*)> fn) : QObject(target), fn_(std::move(fn)) {
    target->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override { return fn_(event); }

 private:
  std::function<bool(QEvent*)> fn_;
};

QToolButton* NewButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint) {
  QToolButton* b = NewToolButton(parent, name, caption, hint);
  b->setAutoRaise(true);
  return b;
}

bool IsNavigationKey(int key, bool withLeftRight) {
  switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      return withLeftRight;
    default:
      return false;
  }
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

void TBrowsingPart::OverrideNamespaceSource(std::shared_ptr<const shell::TNamespaceSource> source) {
  SourceOverride() = std::move(source);
}

// ---------------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------------

TBrowsingPart::TBrowsingPart(TBrowsingHost host)
    : QObject(host.window),
      host_(std::move(host)),
      Hooks(*host_.hooks),
      window_(host_.window),
      FormLeftMiddleSplitter(host_.leftMiddleSplitter),
      Panel4(host_.panel4),
      Panel5(host_.panel5),
      PathBoxHost(host_.pathBoxHost),
      ShortcutBarHost(host_.shortcutBarHost),
      ToolBar1(host_.toolBar1),
      ToolBar2(host_.toolBar2),
      ToolBar5(host_.toolBar5),
      Edit1(host_.edit),
      View1(host_.view),
      GroupBoxFilter(host_.groupBoxFilter),
      EditFilter(host_.editFilter),
      FilterComboBox1(host_.filterComboBox1) {
  setObjectName(QStringLiteral("BrowsingPart"));
  const auto source = SourceOverride() ? SourceOverride() : shell::LocalNamespaceSource();

  BuildBrowsingViews(source);
  BuildFilters();
  BuildShortcutBarButtons();
  BuildHistoryButtons();
  BuildSelectionCommands();
  BuildThumbToolBar();
  BuildStyleAndSortMenus();
  BuildThumbSizeMenu();
  BuildListPopupMenus();
  StartBrowsingViews(source);
  ConnectFileListEvents();
  ConnectTreeEvents();
  ConnectThumbviewEvents();
  FillBrowsingHooks();
  FillBrowsingViewHooks();

  // The preview and the image commands act on these views; its state exists once the preview is built.
  QTimer::singleShot(0, this, [this] {
    // The thumbnail list itself: the preview asks it for the view of its current style at each use.
    if (host_.setPreviewListViews) host_.setPreviewListViews(VirtualExplorerListview1, VirtualExplorerEasyListview1);
    VirtualExplorerListview1Updating();
    BindBrowsingOptions();
  });
}

int TBrowsingPart::CurrentTab() const { return host_.currentTab ? host_.currentTab() : 0; }

void TBrowsingPart::SetStatusText(int panel, const QString& text) {
  if (host_.setStatusText) host_.setStatusText(panel, text);
}

void TBrowsingPart::ClipboardCommandsEnabled(bool on) {
  if (host_.clipboardCommandsEnabled) host_.clipboardCommandsEnabled(on);
}

void TBrowsingPart::UpdateSelectionCommands() {
  if (host_.updateSelectionCommands) host_.updateSelectionCommands();
}

void TBrowsingPart::UpdateThumbImageCommands() {
  if (host_.updateThumbImageCommands) host_.updateThumbImageCommands();
}

void TBrowsingPart::ImageMenuEnabled() {
  if (host_.imageMenuEnabled) host_.imageMenuEnabled();
}

void TBrowsingPart::CheckMultiplePages() {
  if (host_.checkMultiplePages) host_.checkMultiplePages();
}

void TBrowsingPart::CheckExpandedView() {
  if (host_.checkExpandedView) host_.checkExpandedView();
}

bool TBrowsingPart::PreviewHoldsImage() const { return host_.previewHoldsImage && host_.previewHoldsImage(); }

TSizeFormatType TBrowsingPart::SizeFormat() const { return host_.sizeFormat ? host_.sizeFormat() : sfAuto; }

void TBrowsingPart::BuildBrowsingViews(const std::shared_ptr<const shell::TNamespaceSource>& source) {
  VirtualExplorerTreeview1 = Named(new shell::TVirtualExplorerTreeview(source, FormLeftMiddleSplitter),
                                   QStringLiteral("VirtualExplorerTreeview1"));
  VirtualExplorerListview1 = Named(new shell::TVirtualExplorerListview(source, FormLeftMiddleSplitter),
                                   QStringLiteral("VirtualExplorerListview1"));
  FormLeftMiddleSplitter->insertWidget(0, VirtualExplorerTreeview1);
  FormLeftMiddleSplitter->insertWidget(1, VirtualExplorerListview1);
  VirtualExplorerEasyListview1 = Named(new shell::TVirtualExplorerEasyListview(source, Panel4),
                                       QStringLiteral("VirtualExplorerEasyListview1"));
  if (QLayout* l = Panel4->layout()) l->addWidget(VirtualExplorerEasyListview1);
  VirtualExplorerCombobox1 = Named(new shell::TVirtualExplorerCombobox(source, PathBoxHost ? PathBoxHost : Panel5),
                                   QStringLiteral("VirtualExplorerCombobox1"));
  if (QLayout* l = (PathBoxHost ? PathBoxHost : Panel5)->layout()) l->addWidget(VirtualExplorerCombobox1);
  VirtualShellToolbar1 = Named(new shell::TVirtualShellToolbar(ShortcutBarHost), QStringLiteral("VirtualShellToolbar1"));
  if (QLayout* l = ShortcutBarHost->layout()) l->addWidget(VirtualShellToolbar1);
  VirtualShellHistory1 = Named(new shell::TShellHistory(window_), QStringLiteral("VirtualShellHistory1"));
  VirtualShellMRU1 = Named(new shell::TShellMRU(window_), QStringLiteral("VirtualShellMRU1"));
  ShellLinks1 = new shell::TShellLinks(VirtualExplorerTreeview1, window_);
  ShellLinks1->SetList(VirtualExplorerListview1);
  ShellLinks1->SetThumbnails(VirtualExplorerEasyListview1);
  ShellLinks1->SetPathBox(VirtualExplorerCombobox1);
  ShellLinks1->SetHistory(VirtualShellHistory1);
  ShellLinks1->SetMRU(VirtualShellMRU1);
  ShellLinks1->SetToolbar(VirtualShellToolbar1);

  // The size column and the thumbnails' details show the suite's size texts, of the kind in force.
  const auto sizeText = [this](qint64 bytes) { return FormatSizeText(SizeFormat(), 2, std::max<qint64>(0, bytes)); };
  VirtualExplorerListview1->Model()->SetSizeTextFormatter(sizeText);
  VirtualExplorerEasyListview1->Model()->SetSizeTextFormatter(sizeText);
}

void TBrowsingPart::BuildFilters() {
  GroupBoxFilter->setTitle(QString::fromLatin1(kFilterBarCaption));
  GroupBoxFilter->hide();
  EditFilter->setText(QString::fromLatin1(kDefaultCustomMask));
  EditFilter->setToolTip(QString::fromLatin1(kEditFilterHint));
  {
    const QSignalBlocker block(FilterComboBox1);
    FilterComboBox1->clear();
    for (int row = 0; row < kFilterCount; ++row) FilterComboBox1->addItem(QString::fromLatin1(FilterRow(row)->caption));
    FilterComboBox1->setCurrentIndex(-1);
  }
  new TEventHook(EditFilter, [this](QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (IsEnter(key)) {
        EditFilterKeyDown(key);
        return true;
      }
    }
    return false;
  });
  FilterPopupMenu = Named(new QMenu(window_), QStringLiteral("FilterPopupMenu"));
  MoreFilters1 = Named(new QMenu(QStringLiteral("More"), FilterPopupMenu), QStringLiteral("MoreFilters1"));
  for (int row = 0; row < kFilterCount; ++row) {
    QAction* a = NewAction(window_, FilterMenuItemName(row), QString::fromLatin1(FilterRow(row)->caption));
    a->setCheckable(true);
    FilterPopupMenuFilter[row] = a;
    const int item = row + 1;
    connect(a, &QAction::triggered, this, [this, item] { FilterPopupMenuFilterClick(item); });
    if (row < 3) {
      FilterPopupMenu->addAction(a);
      if (row == 2) FilterPopupMenu->addSeparator();
    } else {
      MoreFilters1->addAction(a);
    }
  }
  FilterPopupMenu->addMenu(MoreFilters1);
  ShowFilterButton = NewButton(ToolBar1, QStringLiteral("ShowFilterButton"), QStringLiteral("Filter"),
                               QStringLiteral("Show Filter"));
  ShowFilterButton->setCheckable(true);
  ShowFilterButton->setMenu(FilterPopupMenu);
  ShowFilterButton->setPopupMode(QToolButton::MenuButtonPopup);
  connect(ShowFilterButton, &QToolButton::clicked, this, &TBrowsingPart::ShowFilterButtonClick);
  ToolBar1->addWidget(ShowFilterButton);
}

void TBrowsingPart::BuildShortcutBarButtons() {
  RefreshButton11 = NewButton(ToolBar1, QStringLiteral("RefreshButton11"), QStringLiteral("Refresh"),
                              QStringLiteral("Refresh File List, Folder List and Thumbnails"));
  RefreshButton11->setFocusPolicy(Qt::NoFocus);
  connect(RefreshButton11, &QToolButton::clicked, this, &TBrowsingPart::RefreshButton11Click);
  ToolBar1->addWidget(RefreshButton11);
  AddShellToolBarButton = NewButton(ToolBar1, QStringLiteral("AddShellToolBarButton"), QStringLiteral("Add &Button"),
                                    QStringLiteral("Add Shell ToolBar Buttons from Selected Folder"));
  connect(AddShellToolBarButton, &QToolButton::clicked, this, &TBrowsingPart::AddShellToolBarButtonClick);
  ToolBar1->addWidget(AddShellToolBarButton);
  PopupMenu2 = Named(new QMenu(window_), QStringLiteral("PopupMenu2"));
  for (int i = 0; i < kMaxShortcutButtons; ++i) {
    QAction* a = NewAction(window_, QStringLiteral("RemoveShellButton%1").arg(i + 1), QStringLiteral("%1.").arg(i + 1));
    RemoveShellButton[i] = a;
    connect(a, &QAction::triggered, this, [this, i] { RemoveShellToolbarButton(i); });
    PopupMenu2->addAction(a);
  }
  PopupMenu2->addSeparator();
  RemoveAllButtons1 = NewAction(window_, QStringLiteral("RemoveAllButtons1"), QStringLiteral("&Remove All Buttons"));
  RemoveAllButtons1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
  connect(RemoveAllButtons1, &QAction::triggered, this, &TBrowsingPart::RemoveAllButtons1Click);
  PopupMenu2->addAction(RemoveAllButtons1);
  RemoveAllShellToolBarButtons2 = NewAction(window_, QStringLiteral("RemoveAllShellToolBarButtons2"),
                                            QStringLiteral("Remove All Shell ToolBar Buttons"));
  RemoveAllShellToolBarButtons2->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
  RemoveAllShellToolBarButtons2->setShortcutContext(Qt::WidgetShortcut);  // the menu item's shortcut is the window's
  connect(RemoveAllShellToolBarButtons2, &QAction::triggered, this, &TBrowsingPart::RemoveAllShellToolBarButtons2Execute);
  window_->addAction(RemoveAllShellToolBarButtons2);
  connect(PopupMenu2, &QMenu::aboutToShow, this, &TBrowsingPart::PopupMenu2Popup);
  RemoveShellToolBarButtons = NewButton(ToolBar1, QStringLiteral("RemoveShellToolBarButtons"),
                                        QStringLiteral("&Remove Button"),
                                        QStringLiteral("Remove Shell ToolBar Buttons One by One"));
  RemoveShellToolBarButtons->setMenu(PopupMenu2);
  RemoveShellToolBarButtons->setPopupMode(QToolButton::MenuButtonPopup);
  connect(RemoveShellToolBarButtons, &QToolButton::clicked, this, &TBrowsingPart::RemoveShellToolBarButtonsClick);
  ToolBar1->addWidget(RemoveShellToolBarButtons);
  VirtualShellToolbar1->OnCreateButtons = [this] { VirtualShellToolbar1CreateButtons(); };
}

void TBrowsingPart::BuildHistoryButtons() {
  PopupMenuBack = Named(new QMenu(window_), QStringLiteral("PopupMenuBack"));
  PopupMenuForward = Named(new QMenu(window_), QStringLiteral("PopupMenuForward"));
  connect(PopupMenuBack, &QMenu::aboutToShow, this, &TBrowsingPart::PopupMenuBackPopup);
  connect(PopupMenuForward, &QMenu::aboutToShow, this, &TBrowsingPart::PopupMenuForwardPopup);
  Back2 = NewButton(ToolBar5, QStringLiteral("Back2"), QStringLiteral("Back"), QStringLiteral("Back"));
  Forward2 = NewButton(ToolBar5, QStringLiteral("Forward2"), QStringLiteral("Forward"), QStringLiteral("Forward"));
  UpFolder1 = NewButton(ToolBar5, QStringLiteral("UpFolder1"), QStringLiteral("Up"), QStringLiteral("Up"));
  Back2->setIcon(window_->style()->standardIcon(QStyle::SP_ArrowBack));
  Forward2->setIcon(window_->style()->standardIcon(QStyle::SP_ArrowForward));
  UpFolder1->setIcon(window_->style()->standardIcon(QStyle::SP_ArrowUp));
  for (QToolButton* b : {Back2, Forward2, UpFolder1}) {
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setFocusPolicy(Qt::NoFocus);
    ToolBar5->addWidget(b);
  }
  Back2->setEnabled(false);
  Forward2->setEnabled(false);
  connect(Back2, &QToolButton::clicked, this, &TBrowsingPart::Back2Click);
  connect(Forward2, &QToolButton::clicked, this, &TBrowsingPart::Forward2Click);
  connect(UpFolder1, &QToolButton::clicked, this, &TBrowsingPart::UpFolder1Click);
  new TEventHook(Back2, [this](QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    Back2MouseDown(me->button(), me->modifiers());
    return me->button() == Qt::LeftButton && (me->modifiers() & Qt::ShiftModifier);
  });
  new TEventHook(Forward2, [this](QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    Forward2MouseDown(me->button(), me->modifiers());
    return me->button() == Qt::LeftButton && (me->modifiers() & Qt::ShiftModifier);
  });
  connect(VirtualShellHistory1, &shell::TShellHistory::Change, this, &TBrowsingPart::VirtualShellHistory1Change);
}

void TBrowsingPart::BuildSelectionCommands() {
  AddCommands(window_, {
      Command(&SelectAll1, "SelectAll1", "Select All", QKeySequence(Qt::CTRL | Qt::Key_A), Edit1,
              [this] { SelectAll1Click(); }),
      Command(&DeselectAll1, "DeselectAll1", "Deselect All", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), Edit1,
              [this] { DeselectAll1Click(); }),
      Command(&InvertSelection1, "InvertSelection1", "Invert Selection", QKeySequence(Qt::CTRL | Qt::Key_I), Edit1,
              [this] { InvertSelection1Click(); }),
  });
}

void TBrowsingPart::BuildThumbToolBar() {
  auto* thumbs = VirtualExplorerEasyListview1;
  ViewStyleComboBox1 = Named(new QComboBox(ToolBar2), QStringLiteral("ViewStyleComboBox1"));
  ViewStyleComboBox1->addItems(ViewStyleComboItems());
  ViewStyleComboBox1->setCurrentIndex(kThumbnailsStyle);
  AddToolButtons(window_, ToolBar2, {
      {&ViewStyleButton1, "ViewStyleButton1", "View", "Change View", [this] { ViewStyleButton1Click(); }},
      {&SortAscendingButton, "SortAscending", "Sort Ascending", "Sort Ascending by Name,Size or Date",
       [this] { SortAscendingClick(); }},
      {&SortDescendingButton, "SortDescending", "Sort Descending", "Sort Descending by Name,Size or Date",
       [this] { SortDescendingClick(); }},
      {&ThumbSizeButton, "ThumbSizeButton", "", "Set Thumbnail Width,Height or Predefined Size",
       [this] { ThumbSizeButtonClick(); }},
      {&ReloadButton, "ReloadButton", "Reload", "Reload Thumbnail(s)", [this] { ReloadButtonClick(); }},
  });
  const QSize cell = thumbs->CellSize(shell::ckThumbnail);
  ThumbSizeButton->setText(ThumbSizeButtonCaption(cell.width(), cell.height()));
  for (QToolButton* b : {ViewStyleButton1, SortAscendingButton, SortDescendingButton, ThumbSizeButton, ReloadButton}) {
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
  }
  ToolBar2->addWidget(ViewStyleComboBox1)->setVisible(false);  // holds the style index; never shown
}

void TBrowsingPart::BuildStyleAndSortMenus() {
  StylePopupMenu1 = Named(new QMenu(window_), QStringLiteral("StylePopupMenu1"));
  ChangeView1 = Named(new QMenu(QStringLiteral("Change View"), View1), QStringLiteral("ChangeView1"));
  SortAscending1 = Named(new QMenu(QStringLiteral("Sort Ascending"), View1), QStringLiteral("SortAscending1"));
  SortDescending1 = Named(new QMenu(QStringLiteral("Sort Descending"), View1), QStringLiteral("SortDescending1"));
  View1->addMenu(ChangeView1);
  View1->addMenu(SortAscending1);
  View1->addMenu(SortDescending1);

  // ---- the lists' context menu ----
  PopupMenuNew = Named(new QMenu(window_), QStringLiteral("PopupMenuNew"));
  ChangeView2 = Named(new QMenu(QStringLiteral("Change View"), PopupMenuNew), QStringLiteral("ChangeView2"));
  SortAscending2 = Named(new QMenu(QStringLiteral("Sort Ascending"), PopupMenuNew), QStringLiteral("SortAscending2"));
  SortDescending2 = Named(new QMenu(QStringLiteral("Sort Descending"), PopupMenuNew), QStringLiteral("SortDescending2"));
  PopupMenuNew->addMenu(ChangeView2);
  PopupMenuNew->addMenu(SortAscending2);
  PopupMenuNew->addMenu(SortDescending2);
  PopupMenuNew->addSeparator();

  QMenu* styleMenus[3] = {StylePopupMenu1, ChangeView1, ChangeView2};
  for (int m = 0; m < 3; ++m) {
    for (const TViewStyleRow& row : ViewStyleRows()) {
      QAction* a = NewAction(window_, QString::fromLatin1(row.baseName) + QString::number(m + 1),
                             QString::fromLatin1(row.caption));
      a->setCheckable(true);
      a->setChecked(row.index == kThumbnailsStyle);
      ViewStyleItem[m][row.index] = a;
      const int style = row.index;
      // The other menus' handlers call the base handler.
      connect(a, &QAction::triggered, this, [this, style] { ViewStyleClick(style); });
      styleMenus[m]->addAction(a);
    }
  }
  SortPopupMenu1 = Named(new QMenu(window_), QStringLiteral("SortPopupMenu1"));
  const auto& sortRows = SortRows();
  for (int m = 0; m < 3; ++m) {
    for (int r = 0; r < static_cast<int>(sortRows.size()); ++r) {
      const TSortRow& row = sortRows[static_cast<size_t>(r)];
      QAction* a = NewAction(window_, QString::fromLatin1(row.baseName) + QString::number(m + 1),
                             QString::fromLatin1(m == 0 ? row.caption : row.shortName));
      a->setCheckable(m < 2);
      SortItem[m][r] = a;
      connect(a, &QAction::triggered, this, [this, r] { SortItemClick(r); });
      if (m == 0)
        SortPopupMenu1->addAction(a);
      else if (m == 1)
        (row.ascending ? SortAscending1 : SortDescending1)->addAction(a);
      else
        (row.ascending ? SortAscending2 : SortDescending2)->addAction(a);
    }
  }
}

void TBrowsingPart::BuildThumbSizeMenu() {
  ThumbSizeMenu = Named(new QMenu(window_), QStringLiteral("ThumbSizeMenu"));
  QMenu* predefined = Named(ThumbSizeMenu->addMenu(QStringLiteral("Predefined Size")), QStringLiteral("PredefinedSize1"));
  for (const TPredefinedSize& s : PredefinedSizes()) {
    QAction* a = NewAction(window_, QString::fromLatin1(s.name), QString::fromLatin1(s.caption));
    const int w = s.width, h = s.height;
    connect(a, &QAction::triggered, this, [this, w, h] { ThumbSizeItemClick(w, h); });
    predefined->addAction(a);
  }
  for (bool height : {false, true}) {
    QMenu* sub = Named(ThumbSizeMenu->addMenu(height ? QStringLiteral("Height") : QStringLiteral("Width")),
                       height ? QStringLiteral("ThumbHeight1") : QStringLiteral("ThumbWidth1"));
    for (const TSizeGroup& g : SizeGroups(height)) {
      if (g.separatorBefore) sub->addSeparator();
      QMenu* group = sub->addMenu(g.caption);
      for (const TSizeItem& item : g.items) {
        QAction* a = NewAction(window_, item.name, QString::number(item.value));
        const int v = item.value;
        connect(a, &QAction::triggered, this, [this, v, height] { ThumbSizeItemClick(height ? 0 : v, height ? v : 0); });
        group->addAction(a);
      }
    }
  }
}

void TBrowsingPart::BuildListPopupMenus() {
  auto* tree = VirtualExplorerTreeview1;
  auto* list = VirtualExplorerListview1;
  auto* thumbs = VirtualExplorerEasyListview1;
  QMenu* popup = PopupMenuNew;
  AddCommands(window_, {
      Command(&Refresh1, "Refresh1", "Refresh", {}, popup, [this] { Refresh1Click(); }),
      Command(&RefreshThumbnails1, "RefreshThumbnails1", "Refresh", {}, popup, [this] { RefreshThumbnails1Click(); }),
      Command(&ReloadThumbnail1, "ReloadThumbnail1", "Reload", {}, popup, [this] { ReloadThumbnail1Click(); }),
  });
  popup->addSeparator();
  AddCommands(window_, {
      Command(&SelectAll2, "SelectAll2", "Select All", {}, popup, [this] { SelectAll2Click(); }),
      Command(&DeselectAll2, "DeselectAll2", "Deselect All", {}, popup, [this] { DeselectAll2Click(); }),
  });
  popup->addSeparator();
  AddCommands(window_, {
      Command(&Back1, "Back1", "Back", {}, popup, [this] { Back1Click(); }),
      Command(&Forward1, "Forward1", "Forward", {}, popup, [this] { Forward1Click(); }),
  });
  Back1->setEnabled(false);
  Forward1->setEnabled(false);
  connect(PopupMenuNew, &QMenu::aboutToShow, this, &TBrowsingPart::PopupMenuNewPopup);
  PopupMenuMRU = Named(new QMenu(window_), QStringLiteral("PopupMenuMRU"));
  connect(PopupMenuMRU, &QMenu::aboutToShow, this, &TBrowsingPart::PopupMenuMRUPopup);
  // The sort and style submenus show only on the Thumbview tab.
  SetSortAndViewItemsVisible(CurrentTab() == 1);

  // Context menus: the view's popup unless an in-place edit removed it.
  for (QWidget* view : std::initializer_list<QWidget*>{tree, list, thumbs->IconView(), thumbs->ReportView()}) {
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& p) {
      QWidget* owner = view == VirtualExplorerEasyListview1->IconView() || view == VirtualExplorerEasyListview1->ReportView()
                           ? static_cast<QWidget*>(VirtualExplorerEasyListview1)
                           : view;
      if (QMenu* menu = ViewPopupMenu(owner)) menu->popup(view->mapToGlobal(p));
    });
  }
}

void TBrowsingPart::StartBrowsingViews(const std::shared_ptr<const shell::TNamespaceSource>& source) {
  auto* tree = VirtualExplorerTreeview1;
  auto* list = VirtualExplorerListview1;
  auto* thumbs = VirtualExplorerEasyListview1;
  list->OnEnumFolder = [this](const TNamespace& i, bool& a) { VirtualExplorerListview1EnumFolder(i, a); };
  thumbs->OnEnumFolder = [this](const TNamespace& i, bool& a) { VirtualExplorerEasyListview1EnumFolder(i, a); };
  tree->OnEnumFolder = [this](const TNamespace& i, bool& a) { VirtualExplorerTreeview1EnumFolder(i, a); };
  VirtualExplorerCombobox1->OnEnumFolder = [this](const TNamespace& i, bool& a) { VirtualExplorerCombobox1EnumFolder(i, a); };
  // The tree read its root before its test was bound.
  tree->ReReadTree();
  tree->expand(tree->Model()->index(0, 0));
  // Start in the home folder (before the other events are bound: the other feature folders are not
  // built yet); the window's show moves the views to the last visited folder.
  tree->BrowseTo(source->HomeFolder());
}

void TBrowsingPart::ConnectFileListEvents() {
  auto* list = VirtualExplorerListview1;
  list->OnChange = [this](const QModelIndex&) { VirtualExplorerListview1Change(); };
  list->OnUpdating = [this](bool) { VirtualExplorerListview1Updating(); };
  list->OnCollapsed = [this](const QModelIndex&) { VirtualExplorerListview1Collapsed(); };
  list->OnExpanded = [this](const QModelIndex& n) { VirtualExplorerListview1Expanded(n); };
  list->OnStructureChange = [this] { VirtualExplorerListview1StructureChange(); };
  list->OnGetVETText = [this](int, const QModelIndex&, const TNamespace& ns, QString&) {
    VirtualExplorerListview1GetVETText(ns);
  };
  list->OnKeyDown = [this](int& k, Qt::KeyboardModifiers s) { VirtualExplorerListview1KeyDown(k, s); };
  list->OnKeyUp = [this](int& k, Qt::KeyboardModifiers s) { VirtualExplorerListview1KeyUp(k, s); };
  list->OnIncrementalSearch = [this](const QModelIndex& n, const QString& t, int& r) {
    VirtualExplorerListview1IncrementalSearch(n, t, r);
  };
  list->OnFocusChanged = [this](const QModelIndex&) { ViewFocusChanged(VirtualExplorerListview1); };
  list->OnEditing = [this](const QModelIndex&, bool&) { InPlaceEditBegins(VirtualExplorerListview1); };
  list->OnEdited = [this](const QModelIndex&) { InPlaceEditEnds(VirtualExplorerListview1); };
  list->OnEditCancelled = [this](const QModelIndex&) { InPlaceEditEnds(VirtualExplorerListview1); };
  list->OnRootChanging = [this](const TNamespace& n, bool& a) { VirtualExplorerListview1RootChanging(n, a); };
}

void TBrowsingPart::ConnectTreeEvents() {
  auto* tree = VirtualExplorerTreeview1;
  tree->OnGetVETText = [this](int, const QModelIndex& node, const TNamespace& ns, QString&) {
    VirtualExplorerTreeview1GetVETText(ns, VirtualExplorerTreeview1->selectionModel()->isSelected(node));
  };
  tree->OnKeyUp = [this](int& k, Qt::KeyboardModifiers s) { VirtualExplorerTreeview1KeyUp(k, s); };
  tree->OnChange = [this](const QModelIndex&) { VirtualExplorerTreeview1Change(); };
  tree->OnClick = [this] { VirtualExplorerTreeview1Click(); };
  tree->OnFocusChanged = [this](const QModelIndex&) { ViewFocusChanged(VirtualExplorerTreeview1); };
  tree->OnEditing = [this](const QModelIndex&, bool&) { InPlaceEditBegins(VirtualExplorerTreeview1); };
  tree->OnEdited = [this](const QModelIndex&) { InPlaceEditEnds(VirtualExplorerTreeview1); };
  tree->OnEditCancelled = [this](const QModelIndex&) { InPlaceEditEnds(VirtualExplorerTreeview1); };
  tree->OnRootChanging = [this](const TNamespace& n, bool& a) { VirtualExplorerTreeview1RootChanging(n, a); };
}

void TBrowsingPart::ConnectThumbviewEvents() {
  auto* tree = VirtualExplorerTreeview1;
  auto* list = VirtualExplorerListview1;
  auto* thumbs = VirtualExplorerEasyListview1;
  thumbs->OnItemSelectionChanged = [this] { VirtualExplorerEasyListview1ItemSelectionChanged(); };
  thumbs->OnEnumFinished = [this] { VirtualExplorerEasyListview1EnumFinished(); };
  thumbs->OnKeyAction = [this](int& c, Qt::KeyboardModifiers s, bool& d) { VirtualExplorerEasyListview1KeyAction(c, s, d); };
  thumbs->OnItemClick = [this](const TNamespace&) { VirtualExplorerEasyListview1ItemClick(); };
  thumbs->OnItemFocusChanged = [this](const TNamespace&) { ViewFocusChanged(VirtualExplorerEasyListview1); };
  thumbs->OnItemEditBegin = [this](const TNamespace&, bool&) { InPlaceEditBegins(VirtualExplorerEasyListview1); };
  thumbs->OnItemEditEnd = [this](const TNamespace&) { InPlaceEditEnds(VirtualExplorerEasyListview1); };
  thumbs->OnRootChanging = [this](const TNamespace& n, bool& a) { VirtualExplorerEasyListview1RootChanging(n, a); };
  thumbs->OnAfterShellNotify = [this] { VirtualExplorerEasyListview1AfterShellNotify(); };

  // ---- signals of the views: a thumbnail's double click, the views' own delete ----
  connect(thumbs, &shell::TVirtualExplorerEasyListview::ItemDblClick, this,
          [this] { VirtualExplorerEasyListview1ItemDblClick(); });
  connect(list, &shell::TShellTreeViewBase::ItemsDeleted, this, [this] {
    UpdateSelectionCommands();
  });
  connect(tree, &shell::TShellTreeViewBase::ItemsDeleted, this, [this] {
    UpdateSelectionCommands();
  });
  connect(thumbs, &shell::TVirtualExplorerEasyListview::ItemsDeleted, this, [this] {
    UpdateSelectionCommands();
  });
}

void TBrowsingPart::FillBrowsingHooks() {
  Hooks.SetRootFolder = [this](int index) {
    const auto root = index == 1 ? shell::rfDrives : shell::rfDesktop;
    const QString current = VirtualExplorerTreeview1->SelectedFolder().ParseName();
    VirtualExplorerTreeview1->SetRootFolder(root);
    VirtualExplorerListview1->SetRootFolder(root);
    VirtualExplorerCombobox1->SetDrivesRoot(root == shell::rfDrives);
    VirtualExplorerTreeview1->Model()->SetRoot(root == shell::rfDrives ? TNamespace::Computer() : TNamespace::Desktop());
    VirtualExplorerTreeview1->expand(VirtualExplorerTreeview1->Model()->index(0, 0));
    if (current.isEmpty() || !VirtualExplorerTreeview1->BrowseTo(current))
      VirtualExplorerTreeview1->setCurrentIndex(VirtualExplorerTreeview1->Model()->index(0, 0));
  };
  Hooks.LoadMRU = [this](const QString& file) {
    if (!VirtualShellMRU1->LoadFromFile(file)) return;
    // The last visited folder that still exists is where the views start.
    for (const QString& p : VirtualShellMRU1->Items()) {
      if (p.startsWith(u'/') && !QFileInfo(p).isDir()) continue;
      if (ShellLinks1->BrowseTo(p)) break;
    }
  };
  Hooks.SaveMRU = [this](const QString& file) { VirtualShellMRU1->SaveToFile(file); };
  Hooks.LoadShortcutBar = [this](const QString& file) { VirtualShellToolbar1->LoadFromFile(file); };
  Hooks.SaveShortcutBar = [this](const QString& file) { VirtualShellToolbar1->SaveToFile(file); };
  Hooks.FilterComboBox1Change = [this] { FilterComboBox1Change(); };
  Hooks.ChangeNotify = [this](bool on) {
    VirtualExplorerTreeview1->SetChangeNotifierEnabled(on);
    VirtualExplorerListview1->SetChangeNotifierEnabled(on);
    VirtualExplorerEasyListview1->SetChangeNotifierEnabled(on);
  };
  Hooks.SetDefaultNodeHeight = [this](int height) {
    VirtualExplorerTreeview1->SetDefaultNodeHeight(height);
    VirtualExplorerListview1->SetDefaultNodeHeight(height);
    VirtualExplorerCombobox1->SetDropDownNodeHeight(height);
    VirtualExplorerTreeview1->RefreshTree();
    VirtualExplorerListview1->RefreshTree();
  };
}

void TBrowsingPart::FillBrowsingViewHooks() {
  Hooks.FileListHeader = [this] { return VirtualExplorerListview1->header(); };
  Hooks.ThumbviewHeader = [this] { return VirtualExplorerEasyListview1->ReportView()->header(); };
  Hooks.FileListSelectedPath = [this] { return VirtualExplorerListview1->SelectedPath(); };
  Hooks.ThumbviewSelectedPath = [this] { return VirtualExplorerEasyListview1->SelectedPath(); };
  Hooks.PathBoxFolder = [this] {
    const TNamespace f = VirtualExplorerCombobox1->Folder();
    return f.ParseName();
  };
  // The list browses, and the tree (and with it the other views) follows its folder.
  Hooks.BrowseFileList = [this](const QString& path) {
    if (VirtualExplorerListview1->BrowseTo(path))
      VirtualExplorerTreeview1->BrowseTo(VirtualExplorerListview1->RootNamespace().ParseName());
  };
  Hooks.BrowseThumbview = [this](const QString& path) {
    if (VirtualExplorerEasyListview1->BrowseTo(path))
      VirtualExplorerTreeview1->BrowseTo(VirtualExplorerEasyListview1->RootNamespace().ParseName());
  };
  Hooks.FocusFileListNode = [this](const QString& path) {
    VirtualExplorerTreeview1->scrollTo(VirtualExplorerTreeview1->currentIndex());
    VirtualExplorerListview1->ClearSelectionItems();
    if (!path.isEmpty()) VirtualExplorerListview1->SelectPath(path);
  };
  Hooks.FocusThumbnail = [this](const QString& path) {
    if (!path.isEmpty()) VirtualExplorerEasyListview1->FocusPath(path);
  };
  Hooks.SelectFirstFileListNode = [this] {
    if (VirtualExplorerListview1->SelectedCount() == 0) VirtualExplorerListview1->SelectFirstVisible();
  };
  Hooks.SelectFirstThumbnail = [this] {
    if (VirtualExplorerEasyListview1->SelectedCount() == 0) VirtualExplorerEasyListview1->SelectFirst();
  };
  Hooks.SetLoadAllAtOnce = [this](bool on) { VirtualExplorerEasyListview1->SetLoadAllAtOnce(on); };
  Hooks.BrowsingViewValues = [this] {
    auto* thumbs = VirtualExplorerEasyListview1;
    const ThumbnailOptions t = thumbs->ThumbOptions();
    TBrowsingViewValues v;
    v.loadAllAtOnce = thumbs->LoadAllAtOnce();
    v.useSubsampling = t.useSubsampling;
    v.stretch = t.stretch;
    v.storageCompressed = thumbs->Engine()->diskCacheCompressed();
    v.useExifThumbnail = t.useExifThumbnail;
    v.useExifOrientation = t.useExifOrientation;
    const QSize cell = thumbs->CellSize(shell::ckThumbnail);
    v.cellWidth = cell.width();
    v.cellHeight = cell.height();
    v.border = thumbs->ThumbBorder();
    v.folderNodeHeight = VirtualExplorerTreeview1->DefaultNodeHeight();
    v.fileListNodeHeight = VirtualExplorerListview1->DefaultNodeHeight();
    v.dropdownNodeHeight = VirtualExplorerCombobox1->DropDownNodeHeight();
    v.fontSize = VirtualExplorerCombobox1->font().pointSize();
    return v;
  };
  Hooks.AutoFitFileListColumns = [this] { AutoFitFileListColumns(); };
  Hooks.ShowSelectedFileInStatusBar = [this] { ShowSelectedFileInStatusBar(); };
  Hooks.ShortcutBarButtonCount = [this] { return VirtualShellToolbar1->ButtonCount(); };
  Hooks.ApplyBrowsingStyleColors = [this](const StyleColors& colors) {
    for (QWidget* w : std::initializer_list<QWidget*>{VirtualExplorerTreeview1, VirtualExplorerListview1,
                                                      VirtualExplorerEasyListview1->IconView(),
                                                      VirtualExplorerEasyListview1->ReportView()}) {
      QPalette p = w->palette();
      p.setColor(QPalette::Text, colors.treeItemNormalFont);
      w->setPalette(p);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{VirtualExplorerEasyListview1->IconView(),
                                                      VirtualExplorerEasyListview1->ReportView()}) {
      QPalette p = w->palette();
      p.setColor(QPalette::Base, colors.treeView);
      w->setPalette(p);
    }
    QPalette p = VirtualShellToolbar1->palette();
    p.setColor(QPalette::Window, colors.toolBarGradientBase);
    VirtualShellToolbar1->setAutoFillBackground(true);
    VirtualShellToolbar1->setPalette(p);
  };
  Hooks.RebuildThumbview = [this] { VirtualExplorerEasyListview1->Rebuild(); };
}

// ---------------------------------------------------------------------------------------------
// Filters
// ---------------------------------------------------------------------------------------------

void TBrowsingPart::FilterComboBox1Change() {
  const int index = FilterComboBox1->currentIndex();
  if (index == kCustomFilterRow) {
    const QString ini = ViewerIniPath();
    QString mask = QString::fromLatin1(kDefaultCustomMask);
    if (QFileInfo::exists(ini)) {
      TMemIniFile file(ini);
      mask = file.ReadString(kSection, kCustomFilterIniKey, mask);
    }
    EditFilter->setText(mask);
    FilterPopupMenuFilter[0]->setChecked(true);
  } else if (const TFilterRow* row = FilterRow(index)) {
    EditFilter->setText(row->mask);
    FilterPopupMenuFilter[index]->setChecked(true);
  }
  VirtualExplorerListview1->RefreshTree();
  VirtualExplorerEasyListview1->Rebuild();
  AutoFitFileListColumns();
}

void TBrowsingPart::FilterPopupMenuFilterClick(int item) {
  if (item < 1 || item > kFilterCount) return;
  {
    const QSignalBlocker block(FilterComboBox1);
    FilterComboBox1->setCurrentIndex(item - 1);
  }
  FilterComboBox1Change();
  ShowFilterButton->setChecked(item == 1);
  ShowFilterButtonClick();
  UncheckFilterMenuItems();
  FilterPopupMenuFilter[item - 1]->setChecked(true);
}

void TBrowsingPart::ShowFilterButtonClick() { GroupBoxFilter->setVisible(ShowFilterButton->isChecked()); }

void TBrowsingPart::EditFilterKeyDown(int key) {
  if (!IsEnter(key)) return;
  TMemIniFile ini(ViewerIniPath());
  if (FilterComboBox1->currentIndex() == kCustomFilterRow) ini.WriteString(kSection, kCustomFilterIniKey, EditFilter->text());
  if (!MayReplaceFile(ViewerIniPath()) || !ini.UpdateFile()) TellSaveFailed(window_, ViewerIniPath());
  VirtualExplorerListview1->RefreshTree();
  VirtualExplorerEasyListview1->Rebuild();
  AutoFitFileListColumns();
}

void TBrowsingPart::UncheckFilterMenuItems() {
  for (QAction* a : FilterPopupMenuFilter) a->setChecked(false);
}

void TBrowsingPart::VirtualExplorerListview1EnumFolder(const TNamespace& item, bool& allowAsChild) {
  const bool controlPanel = item.IsControlPanel() || item.IsControlPanelChildFolder();
  const TEnumTestResult r = TestListItem(MaskFor(EditFilter->text()), item.ParseName(), item.Folder(), controlPanel, allowAsChild);
  if (r.tested) ObjAllowed = r.objAllowed;
  allowAsChild = r.allowAsChild;
}

void TBrowsingPart::VirtualExplorerEasyListview1EnumFolder(const TNamespace& item, bool& allowAsChild) {
  VirtualExplorerListview1EnumFolder(item, allowAsChild);
}

void TBrowsingPart::VirtualExplorerTreeview1EnumFolder(const TNamespace& item, bool& allowAsChild) {
  if (item.IsControlPanel() || item.IsControlPanelChildFolder()) allowAsChild = false;
}

void TBrowsingPart::VirtualExplorerCombobox1EnumFolder(const TNamespace& item, bool& allowAsChild) {
  if (item.IsControlPanel() || item.IsControlPanelChildFolder() || item.IsRecycleBin()) allowAsChild = false;
}

// ---------------------------------------------------------------------------------------------
// Status bar and selection
// ---------------------------------------------------------------------------------------------

qint64 TBrowsingPart::SelectedSizeOfFileList(int& count) const {
  count = VirtualExplorerListview1->SelectedCount();
  qint64 total = 0;
  for (const QModelIndex& i : VirtualExplorerListview1->SelectedRows()) total += VirtualExplorerListview1->Model()->DetailsAt(i).size;
  return total;
}

qint64 TBrowsingPart::SelectedSizeOfThumbview(int& count) const {
  count = VirtualExplorerEasyListview1->SelectedCount();
  qint64 total = 0;
  auto* model = VirtualExplorerEasyListview1->Model();
  for (const QModelIndex& i : VirtualExplorerEasyListview1->Selection()->selectedRows(0)) total += model->DetailsAt(i).size;
  return total;
}

void TBrowsingPart::ReportSelection(int count, const TNamespace& single) {
  SetStatusText(3, count == 1 && single.IsValid() ? single.NameInFolder() : QString());
  SetStatusText(0, SelectedStatusText(count, CompleteSelFileSize));
}

void TBrowsingPart::VirtualExplorerListview1Change() {
  int count = 0;
  CompleteSelFileSize = SelectedSizeOfFileList(count);
  ReportSelection(count, count == 1 ? VirtualExplorerListview1->SelectedNamespaces().front() : TNamespace());
  UpdateSelectionCommands();
  FollowClipboardCommands(VirtualExplorerListview1);
}

void TBrowsingPart::VirtualExplorerEasyListview1ItemSelectionChanged() {
  int count = 0;
  CompleteSelFileSize = SelectedSizeOfThumbview(count);
  ReportSelection(count, count == 1 ? VirtualExplorerEasyListview1->SelectedNamespaces().front() : TNamespace());
  UpdateSelectionCommands();
  UpdateThumbImageCommands();
  CheckMultiplePages();
  CheckExpandedView();
  FollowClipboardCommands(VirtualExplorerEasyListview1);
}

void TBrowsingPart::ShowSelectedFileInStatusBar() {
  SetStatusText(2, QString());
  SetStatusText(3, VirtualExplorerListview1->SelectedPath());
}

namespace {
// The size text of a file-system folder in view, read again after each reading of the folder so
// that a change on disk does not leave a stale total (the folder size is cached by its date).
void RefreshDirectorySize(const TNamespace& folder, TSizeFormatType format, QString* text) {
  if (!folder.FileSystemFolder()) return;
  *text = FormatSizeText(format, 2, std::max<qint64>(0, shell::FolderSize(folder.ParseName())));
}
}  // namespace

void TBrowsingPart::VirtualExplorerListview1Updating() {
  if (!directorySpecial_) RefreshDirectorySize(VirtualExplorerListview1->RootNamespace(), SizeFormat(), &DirectorySize);
  Objects = QString::number(VirtualExplorerListview1->Model()->TopLevelCount());
  SetStatusText(1, TotalObjectsText(Objects, DirectorySize, directorySpecial_));
}

void TBrowsingPart::VirtualExplorerListview1Collapsed() { VirtualExplorerListview1Updating(); }

void TBrowsingPart::VirtualExplorerListview1Expanded(const QModelIndex& node) {
  if (VirtualExplorerListview1->Model()->TopLevelCount() > 0) {
    Objects = QString::number(VirtualExplorerListview1->Model()->rowCount(node.siblingAtColumn(0)));
    SetStatusText(1, TotalObjectsText(Objects, DirectorySize, directorySpecial_));
  }
}

void TBrowsingPart::VirtualExplorerListview1StructureChange() {
  if (Hooks.ClearPreview) Hooks.ClearPreview();
  if (VirtualExplorerListview1->Model()->TopLevelCount() == 0)
    SetStatusText(0, SelectedEmptyListText(VirtualExplorerListview1->SelectedCount()));
  ShowSelectedFileInStatusBar();
}

void TBrowsingPart::VirtualExplorerEasyListview1EnumFinished() {
  RefreshDirectorySize(VirtualExplorerEasyListview1->RootNamespace(), SizeFormat(), &DirectorySize);
  SetStatusText(1, TotalObjectsText(QString::number(VirtualExplorerEasyListview1->ItemCount()), DirectorySize, false));
}

void TBrowsingPart::VirtualExplorerListview1GetVETText(const TNamespace& item) {
  if (IsSpecialFolderItem(item)) {
    ClipboardCommandsEnabled(false);
    DirectorySize = QStringLiteral("0 KB");
    directorySpecial_ = true;
    SetStatusText(1, TotalObjectsText(Objects, DirectorySize, true));
    return;
  }
  ClipboardCommandsEnabled(true);
  directorySpecial_ = false;
  qint64 size = 0;
  if (item.FileSystemFolder()) {
    size = shell::FolderSize(item.ParseName());
  } else if (item.FileSystem()) {
    const QString path = item.ParseName();
    size = shell::FolderSize(path.left(std::max<qsizetype>(1, path.lastIndexOf(u'/'))));
  }
  DirectorySize = FormatSizeText(SizeFormat(), 2, std::max<qint64>(0, size));
  const QString first = VirtualExplorerListview1->SelectedPath();
  if (FileExtension(first).toLower() != u".zip") SetStatusText(1, TotalObjectsText(Objects, DirectorySize, false));
}

void TBrowsingPart::VirtualExplorerTreeview1GetVETText(const TNamespace& item, bool selectedRow) {
  if (selectedRow) {
    if (IsSpecialFolderItem(item)) {
      ClipboardCommandsEnabled(false);
      DirectorySize = QStringLiteral("0 KB");
      directorySpecial_ = true;
      SetStatusText(1, TotalObjectsText(Objects, DirectorySize, true));
    } else if (item.FileSystemFolder()) {
      ClipboardCommandsEnabled(true);
      directorySpecial_ = false;
      DirectorySize = FormatSizeText(SizeFormat(), 2, std::max<qint64>(0, shell::FolderSize(item.ParseName())));
      SetStatusText(1, TotalObjectsText(Objects, DirectorySize, false));
    }
  }
  const bool back = VirtualShellHistory1->ItemIndex() > 0;
  const bool forward = VirtualShellHistory1->ItemIndex() < VirtualShellHistory1->Count() - 1;
  Back1->setEnabled(back);
  Back2->setEnabled(back);
  Forward1->setEnabled(forward);
  Forward2->setEnabled(forward);
  if (selectedRow) UpFolder1->setEnabled(!VirtualExplorerTreeview1->RootSelected());
}

// ---------------------------------------------------------------------------------------------
// Keys, search, clicks, focus, editing
// ---------------------------------------------------------------------------------------------

void TBrowsingPart::VirtualExplorerListview1KeyDown(int& key, Qt::KeyboardModifiers) {
  auto* list = VirtualExplorerListview1;
  const bool previewHoldsImage = PreviewHoldsImage();
  if (key == Qt::Key_Escape) {
    if (!list->Editing() && !previewHoldsImage) key = 0;
    return;
  }
  if (IsEnter(key) && list->SelectedCount() < 2) {
    const QString path = list->SelectedPath();
    if (path.isEmpty()) return;
    static const TBrowsingCalls kNone;
    const TBrowsingCalls& calls = host_.calls ? *host_.calls : kNone;
    if (!calls.PlayVideo && !calls.OpenFullSizeFromFileList) {
      // The preview's hand-over plays a video and shows an image full size.
      if ((IsVideoFileForEnter(path) || imaging::IsKnownImageFormat(path)) && host_.image1DblClick) host_.image1DblClick();
      return;
    }
    if (IsVideoFileForEnter(path) && calls.PlayVideo) calls.PlayVideo(path);
    if (imaging::IsKnownImageFormat(path)) {
      TWaitCursor wait;
      if (calls.OpenFullSizeFromFileList) calls.OpenFullSizeFromFileList(path);
    }
    return;
  }
  if (IsNavigationKey(key, false) && previewHoldsImage) {
    if (Hooks.ClearPreview) Hooks.ClearPreview();
    ShowSelectedFileInStatusBar();
  }
}

void TBrowsingPart::VirtualExplorerListview1KeyUp(int& key, Qt::KeyboardModifiers) {
  TWaitCursor wait;  // back to normal on every way out
  auto* list = VirtualExplorerListview1;
  if (key == Qt::Key_Escape) {
    if (Hooks.ClearPreview) Hooks.ClearPreview();
    SetStatusText(2, QString());
    SetStatusText(3, list->SelectedPath());
    ImageMenuEnabled();
    CheckMultiplePages();
  } else if (IsNavigationKey(key, true)) {
    if (list->SelectedCount() > 1) {
      ShowSelectedFileInStatusBar();
      return;  // stops silently
    }
    if (Hooks.PreviewSelection) Hooks.PreviewSelection();
  }
  ImageMenuEnabled();
  CheckMultiplePages();
  CheckExpandedView();
}

void TBrowsingPart::VirtualExplorerEasyListview1KeyAction(int& charCode, Qt::KeyboardModifiers, bool& doDefault) {
  auto* thumbs = VirtualExplorerEasyListview1;
  const bool previewHoldsImage = PreviewHoldsImage();
  if (charCode == Qt::Key_Escape) {
    if (!thumbs->Editing() && !previewHoldsImage) charCode = 0;
    return;
  }
  if (IsEnter(charCode) && thumbs->SelectedCount() < 2) {
    const TNamespace focused = thumbs->FocusedNamespace();
    if (focused.IsValid() && !focused.Folder()) {
      if (Hooks.ShowFullScreenFromThumbview) Hooks.ShowFullScreenFromThumbview();
      doDefault = false;
    }
    return;
  }
  if (IsNavigationKey(charCode, false) && previewHoldsImage) {
    if (Hooks.ClearPreview) Hooks.ClearPreview();
    ShowSelectedFileInStatusBar();
    SetStatusText(3, QString());
    UpdateThumbImageCommands();
    CheckMultiplePages();
    if (thumbs->SelectedCount() > 1) {
      SetStatusText(3, QString());
      return;  // stops silently
    }
    CheckExpandedView();
    if (Hooks.RefreshPanesForStart) Hooks.RefreshPanesForStart();
  }
}

void TBrowsingPart::VirtualExplorerTreeview1KeyUp(int& key, Qt::KeyboardModifiers) {
  if (IsNavigationKey(key, false)) AutoFitFileListColumns();
}

void TBrowsingPart::VirtualExplorerListview1IncrementalSearch(const QModelIndex& node, const QString& searchText, int& result) {
  const QString name = VirtualExplorerListview1->Model()->NamespaceAt(node).NameInFolder();
  result = StrLICompBounded(searchText, name, static_cast<int>(searchText.size()));
}

void TBrowsingPart::VirtualExplorerEasyListview1ItemClick() { if (Hooks.RefreshPanesForStart) Hooks.RefreshPanesForStart(); }

// The thumbnail list's opener, as its Enter: the full-size window, or the video window for a video.
void TBrowsingPart::VirtualExplorerEasyListview1ItemDblClick() {
  if (Hooks.ShowFullScreenFromThumbview) Hooks.ShowFullScreenFromThumbview();
}

void TBrowsingPart::VirtualExplorerTreeview1Change() {
  FollowClipboardCommands(VirtualExplorerTreeview1);
  if (Hooks.ClearPreview) Hooks.ClearPreview();
  ShowSelectedFileInStatusBar();
  if (CurrentTab() == 0) {
    ImageMenuEnabled();
  } else {
    if (host_.disableThumbImageItems) host_.disableThumbImageItems();
  }
}

void TBrowsingPart::VirtualExplorerTreeview1Click() { AutoFitFileListColumns(); }

QMenu* TBrowsingPart::ViewPopupMenu(QWidget* view) const {
  if (!view || view->property(kPopupRemoved).toBool()) return nullptr;
  return view == VirtualExplorerTreeview1 ? PopupMenuMRU : PopupMenuNew;
}

void TBrowsingPart::FollowClipboardCommands(QWidget* view) {
  TNamespace item;
  if (view == VirtualExplorerTreeview1) {
    item = VirtualExplorerTreeview1->SelectedFolder();
  } else if (view == VirtualExplorerListview1) {
    item = VirtualExplorerListview1->SelectedCount() > 0 ? VirtualExplorerListview1->SelectedNamespaces().front()
                                                         : VirtualExplorerListview1->RootNamespace();
  } else if (view == VirtualExplorerEasyListview1) {
    item = VirtualExplorerEasyListview1->SelectedCount() > 0 ? VirtualExplorerEasyListview1->SelectedNamespaces().front()
                                                             : VirtualExplorerEasyListview1->RootNamespace();
  } else {
    return;
  }
  if (IsSpecialFolderItem(item))
    ClipboardCommandsEnabled(false);
  else
    ClipboardCommandsEnabled(true);
}

void TBrowsingPart::ViewFocusChanged(QWidget* view) {
  if (!view) return;
  FollowClipboardCommands(view);
  if (!view->property(kPopupRemoved).toBool()) return;
  if (host_.mainMenuShortCutsOn) host_.mainMenuShortCutsOn();
  view->setProperty(kPopupRemoved, false);
}

void TBrowsingPart::InPlaceEditBegins(QWidget* view) {
  if (host_.mainMenuShortCutsOff) host_.mainMenuShortCutsOff();
  view->setProperty(kPopupRemoved, true);
}

void TBrowsingPart::InPlaceEditEnds(QWidget* view) {
  if (host_.mainMenuShortCutsOn) host_.mainMenuShortCutsOn();
  view->setProperty(kPopupRemoved, false);
}

// ---------------------------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------------------------

void TBrowsingPart::SelectionCommand(void (shell::TShellTreeViewBase::*onList)(),
                                     void (shell::TVirtualExplorerEasyListview::*onThumbs)(), bool listShowsSelection) {
  if (CurrentTab() == 0) {
    (VirtualExplorerListview1->*onList)();
    if (listShowsSelection) {
      if (Hooks.ClearPreview) Hooks.ClearPreview();
      ShowSelectedFileInStatusBar();
    }
    VirtualExplorerListview1->setFocus();
  } else {
    (VirtualExplorerEasyListview1->*onThumbs)();
    SetStatusText(3, QString());
    VirtualExplorerEasyListview1->setFocus();
  }
}

void TBrowsingPart::SelectAll1Click() {
  SelectionCommand(&shell::TShellTreeViewBase::SelectAllItems, &shell::TVirtualExplorerEasyListview::SelectAllItems, true);
}

void TBrowsingPart::SelectAll2Click() { SelectAll1Click(); }

void TBrowsingPart::DeselectAll1Click() {
  SelectionCommand(&shell::TShellTreeViewBase::ClearSelectionItems,
                   &shell::TVirtualExplorerEasyListview::ClearSelectionItems, false);
}

void TBrowsingPart::DeselectAll2Click() { DeselectAll1Click(); }

void TBrowsingPart::InvertSelection1Click() {
  SelectionCommand(&shell::TShellTreeViewBase::InvertSelectionItems,
                   &shell::TVirtualExplorerEasyListview::InvertSelectionItems, false);
}

void TBrowsingPart::RefreshButton11Click() {
  const QWidget* focus = QApplication::focusWidget();
  auto within = [focus](const QWidget* w) { return focus && (focus == w || w->isAncestorOf(focus)); };
  if (within(VirtualExplorerListview1)) {
    VirtualExplorerListview1->RefreshTree();
    AutoFitFileListColumns();
  } else if (within(VirtualExplorerEasyListview1)) {
    VirtualExplorerEasyListview1->ReReadAndRefresh();
  } else if (within(VirtualExplorerTreeview1)) {
    VirtualExplorerTreeview1->RefreshTree();
  }
}

void TBrowsingPart::Refresh1Click() { RefreshButton11Click(); }
void TBrowsingPart::RefreshThumbnails1Click() { VirtualExplorerEasyListview1->ReReadAndRefresh(); }
void TBrowsingPart::ReloadButtonClick() { VirtualExplorerEasyListview1->Rebuild(); }
void TBrowsingPart::ReloadThumbnail1Click() { VirtualExplorerEasyListview1->Rebuild(); }

void TBrowsingPart::PopupMenuNewPopup() {
  const bool thumbTab = CurrentTab() == 1;
  Refresh1->setVisible(!thumbTab);
  RefreshThumbnails1->setVisible(thumbTab);
  ReloadThumbnail1->setVisible(thumbTab);
}

void TBrowsingPart::Back1Click() { VirtualShellHistory1->Back(); }
void TBrowsingPart::Back2Click() { VirtualShellHistory1->Back(); }
void TBrowsingPart::Forward1Click() { VirtualShellHistory1->Next(); }
void TBrowsingPart::Forward2Click() { VirtualShellHistory1->Next(); }

void TBrowsingPart::Back2MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift) {
  if (button == Qt::LeftButton && (shift & Qt::ShiftModifier)) PopupMenuBack->popup(QCursor::pos());
}

void TBrowsingPart::Forward2MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift) {
  if (button == Qt::LeftButton && (shift & Qt::ShiftModifier)) PopupMenuForward->popup(QCursor::pos());
}

namespace {
// Choosing an entry browses there and gives the focus back to the control that had it.
std::function<void(int)> HistoryChooser(shell::TShellHistory* history) {
  QPointer<QWidget> focus = QApplication::focusWidget();
  return [history, focus](int i) {
    history->SetItemIndex(i);
    if (focus) focus->setFocus();
  };
}
}  // namespace

void TBrowsingPart::PopupMenuBackPopup() {
  PopupMenuBack->clear();
  shell::FillHistoryMenu(PopupMenuBack, *VirtualShellHistory1, VirtualShellHistory1->BackIndexes(),
                         HistoryChooser(VirtualShellHistory1));
}

void TBrowsingPart::PopupMenuForwardPopup() {
  PopupMenuForward->clear();
  shell::FillHistoryMenu(PopupMenuForward, *VirtualShellHistory1, VirtualShellHistory1->ForwardIndexes(),
                         HistoryChooser(VirtualShellHistory1));
}

void TBrowsingPart::PopupMenuMRUPopup() {
  PopupMenuMRU->clear();
  shell::FillHistoryMenu(PopupMenuMRU, *VirtualShellHistory1, VirtualShellHistory1->BackIndexes(),
                         HistoryChooser(VirtualShellHistory1));
  PopupMenuMRU->addSeparator();
  QAction* clear = PopupMenuMRU->addAction(QStringLiteral("Clear List..."));
  clear->setObjectName(QStringLiteral("ClearList1"));
  connect(clear, &QAction::triggered, VirtualShellHistory1, &shell::TShellHistory::Clear);
}

void TBrowsingPart::VirtualShellHistory1Change(int itemIndex, int) {
  const bool back = itemIndex > 0;
  const bool forward = itemIndex < VirtualShellHistory1->Count() - 1;
  Back1->setEnabled(back);
  Back2->setEnabled(back);
  Forward1->setEnabled(forward);
  Forward2->setEnabled(forward);
}

void TBrowsingPart::UpFolder1Click() {
  auto* tree = VirtualExplorerTreeview1;
  const TNamespace folder = tree->SelectedFolder();
  if (!folder.IsValid() || tree->RootSelected()) return;
  // The list in use goes up; the tree and the other views follow it.
  if (CurrentTab() == 0) {
    if (VirtualExplorerListview1->BrowseUp()) tree->BrowseTo(VirtualExplorerListview1->RootNamespace().ParseName());
  } else {
    if (VirtualExplorerEasyListview1->BrowseUp(tree->DrivesRoot()))
      tree->BrowseTo(VirtualExplorerEasyListview1->RootNamespace().ParseName());
  }
  // The folder we came from stays selected in the lists.
  VirtualExplorerListview1->SelectPath(folder.ParseName());
  VirtualExplorerEasyListview1->FocusPath(folder.ParseName());
}

namespace {
void AfterShortcutRemoval(shell::TVirtualShellToolbar* bar, QAction* const* items) {
  bar->SetAutoSize(false);
  bar->SetBarHeight(ShortcutBarHeightAfterRemoval(bar->ButtonCount(), bar->height()));
  bar->SetAutoSize(true);
  const QStringList plain = PlainRemovePopupCaptions();
  for (int i = 0; i < kMaxShortcutButtons; ++i) items[i]->setText(plain[i]);
}
}  // namespace

void TBrowsingPart::AddShellToolBarButtonClick() {
  if (VirtualShellToolbar1->ButtonCount() >= kMaxShortcutButtons) return;  // stops silently
  VirtualShellToolbar1->BeginUpdate();
  VirtualShellToolbar1->AddButton(VirtualExplorerCombobox1->FolderPath());
  VirtualShellToolbar1->EndUpdate();
}

void TBrowsingPart::RemoveShellToolBarButtonsClick() {
  if (VirtualShellToolbar1->ButtonCount() == 0) return;
  VirtualShellToolbar1->BeginUpdate();
  VirtualShellToolbar1->RemoveButton(VirtualShellToolbar1->ButtonCount() - 1);
  VirtualShellToolbar1->EndUpdate();
  AfterShortcutRemoval(VirtualShellToolbar1, RemoveShellButton);
}

void TBrowsingPart::RemoveShellToolbarButton(int index) {
  if (index < 0 || index >= VirtualShellToolbar1->ButtonCount()) return;
  VirtualShellToolbar1->BeginUpdate();
  VirtualShellToolbar1->RemoveButton(index);
  VirtualShellToolbar1->EndUpdate();
  AfterShortcutRemoval(VirtualShellToolbar1, RemoveShellButton);
}

void TBrowsingPart::RemoveAllButtons1Click() {
  VirtualShellToolbar1->BeginUpdate();
  while (VirtualShellToolbar1->ButtonCount() > 0) VirtualShellToolbar1->RemoveButton(VirtualShellToolbar1->ButtonCount() - 1);
  VirtualShellToolbar1->EndUpdate();
  AfterShortcutRemoval(VirtualShellToolbar1, RemoveShellButton);
}

void TBrowsingPart::RemoveAllShellToolBarButtons2Execute() { RemoveAllButtons1Click(); }

void TBrowsingPart::PopupMenu2Popup() {
  const QStringList captions = RemovePopupCaptions(VirtualShellToolbar1->ButtonCaptions());
  for (int i = 0; i < kMaxShortcutButtons; ++i) RemoveShellButton[i]->setText(captions[i]);
}

void TBrowsingPart::VirtualShellToolbar1CreateButtons() {
  auto* bar = VirtualShellToolbar1;
  if (bar->ButtonCount() <= kMaxShortcutButtons) return;
  bar->BeginUpdate();
  while (bar->ButtonCount() > kMaxShortcutButtons) bar->RemoveButton(bar->ButtonCount() - 1);
  bar->EndUpdate();
  bar->SetAutoSize(false);
  bar->SetBarHeight(kShortcutBarLargeHeight);
  bar->SetAutoSize(true);
}

void TBrowsingPart::VirtualExplorerListview1RootChanging(const TNamespace& newValue, bool& allow) {
  // A list shows only what can hold items.
  allow = allow && newValue.Folder();
  VirtualExplorerListview1->Notifier()->Watch(newValue.FileSystemFolder() ? newValue.ParseName() : QString());
}

void TBrowsingPart::VirtualExplorerEasyListview1RootChanging(const TNamespace& newValue, bool& allow) {
  allow = allow && newValue.Folder();
  VirtualExplorerEasyListview1->Notifier()->Watch(newValue.FileSystemFolder() ? newValue.ParseName() : QString());
}

void TBrowsingPart::VirtualExplorerTreeview1RootChanging(const TNamespace& newValue, bool&) {
  VirtualExplorerTreeview1->Notifier()->Watch(newValue.FileSystemFolder() ? newValue.ParseName() : QString());
}

void TBrowsingPart::VirtualExplorerEasyListview1AfterShellNotify() {
  for (QAction* a : SortItem[0]) a->setChecked(false);
}

void TBrowsingPart::AutoFitFileListColumns() {
  if (!ViewerOptionValues().AutoFitColumnsForFileList() || CurrentTab() != 0) return;
  if (Objects == u"0") return;
  VirtualExplorerListview1->FitColumns();
}

// ---------------------------------------------------------------------------------------------
// Thumbnail view styles, sorting and sizes
// ---------------------------------------------------------------------------------------------

void TBrowsingPart::ViewStyleClick(int style) {
  if (style < 0 || style >= kViewStyleCount) return;
  ViewStyleComboBox1->setCurrentIndex(style);
  ViewStyleComboBox1Click();
  for (int m = 0; m < 3; ++m)
    for (int s = 0; s < kViewStyleCount; ++s) ViewStyleItem[m][s]->setChecked(s == style);
}

void TBrowsingPart::SetSortAndViewItemsVisible(bool visible) {
  for (QMenu* m : {ChangeView1, SortAscending1, SortDescending1, ChangeView2, SortAscending2, SortDescending2})
    m->menuAction()->setVisible(visible);
}

void TBrowsingPart::ViewStyleComboBox1Click() {
  const int index = ViewStyleComboBox1->currentIndex();
  if (index >= 0) VirtualExplorerEasyListview1->SetViewStyle(static_cast<shell::TEasyListStyle>(index));
}

void TBrowsingPart::ViewStyleButton1Click() { StylePopupMenu1->popup(QCursor::pos()); }

void TBrowsingPart::SortItemClick(int row) {
  const auto& rows = SortRows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  const TSortRow& r = rows[static_cast<size_t>(row)];
  VirtualExplorerEasyListview1->SortBy(r.column, r.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  for (int m = 0; m < 2; ++m)
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) SortItem[m][i]->setChecked(i == row);
}

void TBrowsingPart::SortAscendingClick() {
  const auto& rows = SortRows();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) SortItem[0][i]->setVisible(rows[static_cast<size_t>(i)].ascending);
  SortPopupMenu1->popup(QCursor::pos());
}

void TBrowsingPart::SortDescendingClick() {
  const auto& rows = SortRows();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) SortItem[0][i]->setVisible(!rows[static_cast<size_t>(i)].ascending);
  SortPopupMenu1->popup(QCursor::pos());
}

void TBrowsingPart::ThumbSizeButtonClick() { ThumbSizeMenu->popup(QCursor::pos()); }

void TBrowsingPart::ThumbSizeItemClick(int width, int height) {
  auto* thumbs = VirtualExplorerEasyListview1;
  TViewerOptionValues& options = ViewerOptionValues();
  int cellW = thumbs->CellSize(shell::ckThumbnail).width();
  int cellH = thumbs->CellSize(shell::ckThumbnail).height();
  // The options hold the stored sizes (tens of pixels, clamped to the track bars' range); the
  // dialog's change handlers resize the cells as well, which the cell update below then finds done.
  if (width > 0) {
    options.SetThumbWidth(width / 10);
    cellW = 10 * options.ThumbWidth();
  }
  if (height > 0) {
    options.SetThumbHeight(height / 10);
    cellH = 10 * options.ThumbHeight();
  }
  ApplyThumbCellSize(cellW, cellH);
  if (host_.saveOptionsAndRefreshThumbs) host_.saveOptionsAndRefreshThumbs();
}

void TBrowsingPart::ApplyThumbCellSize(int width, int height) {
  auto* thumbs = VirtualExplorerEasyListview1;
  for (shell::TCellKind kind : {shell::ckThumbnail, shell::ckFilmStrip, shell::ckReportThumb}) {
    const QSize old = thumbs->CellSize(kind);
    thumbs->SetCellSize(kind, QSize(width > 0 ? width : old.width(), height > 0 ? height : old.height()));
  }
  const QSize cell = thumbs->CellSize(shell::ckThumbnail);
  ThumbSizeButton->setText(ThumbSizeButtonCaption(cell.width(), cell.height()));
}

}  // namespace korvana::viewer
