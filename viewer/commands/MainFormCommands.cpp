// Members of TMainForm1 for the image commands: ratings and colour labels written into the
// selected JPEG files, the wallpaper commands, the launchers of the compare window, the batch
// metadata writer, the favorites and the rename dialog, and the selection-dependent enabling.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "platform/imageview/ImageView.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/MessageBox.h"
#include "shared/windows/WallpaperForm.h"
#include "viewer/commands/CompareWindow.h"
#include "viewer/commands/core/ImageCommands.h"
#include "viewer/launch/LaunchPart.h"
#include "viewer/main/MainForm.h"
#include "viewer/main/OptionsAccess.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/preview/PreviewWindows.h"
#include "viewer/preview/ViewAccess.h"
#include "viewer/preview/core/OverlayIcons.h"
#include "viewer/rename/RenameDialog.h"
#include "platform/shell/ThumbnailList.h"

namespace korvana::viewer {
namespace {

QAction* MenuItem(QObject* parent, const char* name, const char* caption, const char* shortcut = "") {
  auto* a = new QAction(QString::fromUtf8(caption), parent);
  a->setObjectName(QString::fromLatin1(name));
  if (*shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
  return a;
}

QToolButton* Button(QToolBar* bar, const char* name, const char* caption, const char* hint) {
  auto* b = new QToolButton(bar);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(QString::fromUtf8(caption));
  b->setToolTip(QString::fromUtf8(hint));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->addWidget(b);
  return b;
}

// A window of another Part, found by its object name among the application's windows.
QDialog* ViewerWindow(const char* name) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String(name))
      if (auto* dialog = qobject_cast<QDialog*>(w)) return dialog;
  return nullptr;
}

template <typename T>
T* Child(QObject* root, const char* name) {
  return root ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

TCompareWindow* CompareWindowOf(QWidget* form) {
  auto* w = form->findChild<TCompareWindow*>(QStringLiteral("CompareForm1"), Qt::FindDirectChildrenOnly);
  return w ? w : new TCompareWindow(form);
}

TFavoritesWindow* FavoritesWindowOf(QWidget* form) {
  auto* w = form->findChild<TFavoritesWindow*>(QStringLiteral("FavoritesForm1"), Qt::FindDirectChildrenOnly);
  return w ? w : new TFavoritesWindow(form);
}

}  // namespace

void TMainForm1::BuildCommands() {
  // Tools > "Rating && Color Labels".
  QMenu* ratings = Tools1->addMenu(QStringLiteral("Rating && Color Labels"));
  ratings->setObjectName(QStringLiteral("RatingandColorLabels1"));
  for (const RatingCommand& c : RatingCommands()) {
    QAction* a = MenuItem(this, c.name, c.caption, c.shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    ratings->addAction(a);
    if (c.isRating)
      connect(a, &QAction::triggered, this, [this, r = c.rating] { SetRating(r); });
    else
      connect(a, &QAction::triggered, this, [this, l = QString::fromLatin1(c.label)] { SetColorLabel(l); });
    if (QLatin1String(c.name) == QLatin1String("Unrated1") || QLatin1String(c.name) == QLatin1String("Later1"))
      ratings->addSeparator();
  }
  ratings->addSeparator();
  QAction* show = ShowRatingColorLabels1 = MenuItem(this, "ShowRatingColorLabels1", "Show Rating && Color Labels");
  show->setCheckable(true);
  connect(show, &QAction::triggered, this, &TMainForm1::ShowRatingColorLabels1Click);
  // Whoever sets the item (the options dialog copies its box into it) switches the thumbnails'
  // icons: the list reads the tags only while a drawing handler is set.
  connect(show, &QAction::toggled, this, [this](bool on) {
    if (!VirtualExplorerEasyListview1) return;
    if (on) {
      VirtualExplorerEasyListview1->OnItemThumbnailDraw = [this](QPainter& painter, const QRect& rect,
                                                                 const shell::TNamespace& item,
                                                                 const shell::TItemTag* tag) {
        if (!tag) return;
        for (const OverlayIcon& icon : ThumbnailIcons(ViewerOptionValues().ShowRatingandColorLabels(), item.ParseName(),
                                                      tag->rating, tag->colorLabel, ScreenPpi(this)))
          DrawOverlayIcon(&painter, icon.index, rect.topLeft() + icon.position);
      };
    } else {
      VirtualExplorerEasyListview1->OnItemThumbnailDraw = nullptr;
    }
    VirtualExplorerEasyListview1->update();
  });
  show->setChecked(ViewerOptionValues().ShowRatingandColorLabels());
  ratings->addAction(show);
  EnableRatingCommands(false);

  // Wallpaper: the preview menu's "&Set Wallpaper" holds the base items; the File menu's and the
  // drop-down menu's items click them.
  QMenu* base = new QMenu(QStringLiteral("&Set Wallpaper"), this);
  base->setObjectName(QStringLiteral("SetWallpaper1"));
  QMenu* file = new QMenu(QStringLiteral("Set Wallpaper"), this);
  file->setObjectName(QStringLiteral("SetWallpaper2"));
  QMenu* drop = new QMenu(this);
  drop->setObjectName(QStringLiteral("SetWallpaperMenu"));
  for (const WallpaperCommand& w : WallpaperCommands()) {
    QAction* b = MenuItem(this, w.baseName, w.mode);
    connect(b, &QAction::triggered, this, [this, mode = QString::fromLatin1(w.mode)] { SetWallpaperFromSelection(mode); });
    base->addAction(b);
    QAction* f = MenuItem(this, w.fileName, w.mode);
    connect(f, &QAction::triggered, b, &QAction::trigger);
    file->addAction(f);
    QAction* d = MenuItem(this, w.dropName, w.mode);
    connect(d, &QAction::triggered, b, &QAction::trigger);
    drop->addAction(d);
  }
  PopupMenu1->addMenu(base);
  File1->insertMenu(Exit1, file);
  File1->insertSeparator(Exit1);
  QToolButton* wallpaper = Button(ToolBar4, "SetWallpaperButton", "Set Wallpaper", "Set Wallpaper Tiled,Centered or Stretched");
  connect(wallpaper, &QToolButton::clicked, this, [drop] { drop->popup(QCursor::pos()); });
  QToolButton* wallpaper2 =
      Button(ToolBar2, "SetWallpaperButton2", "Set Wallpaper", "Set Wallpaper Tiled,Centered or Stretched");
  connect(wallpaper2, &QToolButton::clicked, this, [drop] { drop->popup(QCursor::pos()); });

  // Launchers.
  QToolButton* compare = Button(ToolBar3, "CompareButton1", "Com&pare", "Compare Two Selected Images");
  connect(compare, &QToolButton::clicked, this, &TMainForm1::CompareButton1Click);
  QToolButton* add = Button(ToolBar3, "AddToFavoritesButton1", "&Add", "Add Selected Images to Favorites");
  connect(add, &QToolButton::clicked, this, &TMainForm1::AddToFavoritesButton1Click);
  QToolButton* favorites = Button(ToolBar3, "FavoritesButton1", "Fa&vorites", "Show Favorites");
  connect(favorites, &QToolButton::clicked, this, &TMainForm1::FavoritesButton1Click);
  QToolButton* rename = Button(ToolBar3, "RenameSelected", "Re&name Selected", "Rename Selected Images");
  connect(rename, &QToolButton::clicked, this, &TMainForm1::RenameSelected1Click);
  struct Item {
    const char* name;
    const char* caption;
    const char* shortcut;
    void (TMainForm1::*handler)();
  };
  const Item items[] = {
      {"CompareImages1", "Compare Images", "Ctrl+Shift+C", &TMainForm1::CompareButton1Click},
      {"SetImageInfo1", "Set Image Info", "Ctrl+Shift+S", &TMainForm1::SetImageInfo1Click},
      {"AddToFavorites1", "Add", "Ctrl+D", &TMainForm1::AddToFavoritesButton1Click},
      {"Favorites1", "Favorites", "Ctrl+Shift+F", &TMainForm1::FavoritesButton1Click},
      {"RenameSelected1", "Rename Selected", "Ctrl+R", &TMainForm1::RenameSelected1Click},
  };
  for (const Item& item : items) {
    QAction* a = MenuItem(this, item.name, item.caption, item.shortcut);
    connect(a, &QAction::triggered, this, item.handler);
    Tools1->addAction(a);
  }
  for (const char* name : {"CompareButton1", "CompareImages1", "RenameSelected", "RenameSelected1", "SetImageInfo1"})
    SetCommandEnabled(this, name, false);
}

// ---------------------------------------------------------------------------------------------
// Ratings and labels

namespace {

// After a write: the preview and the list show what the files now hold. The preview's icons are
// read back from the file it shows, never taken from another file of the selection.
void RefreshAfterTagWrite(TMainForm1* form, TPreviewState* s, const TagWriteReport& report) {
  if (!report.written.isEmpty() && !s->loaded.path.isEmpty() && report.written.contains(s->loaded.path)) {
    s->loaded.tags = imaging::ReadRatingAndColorLabel(s->loaded.path);
    s->loaded.tagsRead = true;
  }
  form->Image1->update();
  if (s->bigPicture && s->bigPictureShowing) s->bigPicture->Image1->update();
  if (form->TabControl1->currentIndex() == 0) {
    if (QAbstractItemView* list = s->FileList()) {
      const QList<QModelIndex> rows = SelectedRows(list);
      if (!rows.isEmpty()) list->update(rows.first());
    }
  } else if (QAbstractItemView* thumbs = s->Thumbview()) {
    thumbs->viewport()->update();
  }
  if (s->infoPane && s->infoPane->isVisible()) form->LoadandShowImageInfo();
}

}  // namespace

void TMainForm1::SetRating(int rating) {
  FlushPreviewLoad();
  QStringList paths;
  {
    BusyCursor busy;
    paths = SelectedPaths(previewState_->ListInUse());
  }
  const TagWriteReport report = WriteRatingToFiles(paths, rating, [this](const QString&) {
    ShowWarning(this, QString::fromLatin1(imaging::kFailedToInjectExifTag));
  });
  RefreshAfterTagWrite(this, previewState_, report);
}

void TMainForm1::SetColorLabel(const QString& label) {
  FlushPreviewLoad();
  QStringList paths;
  {
    BusyCursor busy;
    paths = SelectedPaths(previewState_->ListInUse());
  }
  const TagWriteReport report = WriteColorLabelToFiles(paths, label, [this](const QString&) {
    ShowWarning(this, QString::fromLatin1(imaging::kFailedToInjectExifTag));
  });
  RefreshAfterTagWrite(this, previewState_, report);
}

void TMainForm1::EnableRatingCommands(bool enabled) {
  for (const RatingCommand& c : RatingCommands()) SetCommandEnabled(this, c.name, enabled);
}

void TMainForm1::ShowRatingColorLabels1Click() {
  const bool on = ShowRatingColorLabels1 && ShowRatingColorLabels1->isChecked();
  ViewerOptionValues().SetShowRatingandColorLabels(on);
  Image1->update();
  if (QAbstractItemView* thumbs = previewState_->Thumbview()) thumbs->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Enabling

void TMainForm1::UpdateSelectionCommands() {
  const QStringList paths = SelectedPaths(previewState_->ListInUse());
  SelectionFacts facts;
  facts.count = int(paths.size());
  facts.firstPath = paths.value(0);
  facts.firstKnown = !facts.firstPath.isEmpty() && IsKnownImageFile(facts.firstPath) && !QFileInfo(facts.firstPath).isDir();
  for (const CommandState& state : SelectionCommandStates(facts)) {
    if (QLatin1String(state.name) == QLatin1String("RatingItems"))
      EnableRatingCommands(state.enabled);
    else
      SetCommandEnabled(this, state.name, state.enabled);
  }
  Image1->update();
}

void TMainForm1::UpdateThumbImageCommands() {
  const QString first = SelectedPaths(previewState_->Thumbview()).value(0);
  const bool known = !first.isEmpty() && IsKnownImageFile(first) && !QFileInfo(first).isDir();
  for (const CommandState& state : ThumbImageCommandStates(known)) SetCommandEnabled(this, state.name, state.enabled);
}

// ---------------------------------------------------------------------------------------------
// Wallpaper and launchers

void TMainForm1::SetWallpaperFromSelection(const QString& mode) {
  const QString first = SelectedPaths(previewState_->ListInUse()).value(0);
  if (first.isEmpty()) return;
  TWallpaperForm1* dialog = GetWallpaperForm();
  if (!dialog) return;
  // The dialog names the picture by its folder (with the separator) followed by its file name, so
  // the picture label holds the name alone: a full path there would be joined to the folder again.
  dialog->PictureValueLabel->setText(QFileInfo(first).fileName());
  dialog->inValueLabel->setText(FolderWithSeparator(first));
  dialog->ModeValueLabel->setText(mode);
  dialog->exec();
}

void TMainForm1::CompareButton1Click() {
  const QStringList paths = SelectedPaths(previewState_->ListInUse());
  if (paths.size() != 2) return;
  CompareFile1 = paths[0];
  CompareFile2 = paths[1];
  CompareWindowOf(this)->ShowPair(CompareFile1, CompareFile2);
}

void TMainForm1::SetImageInfo1Click() {
  QDialog* writer = ViewerWindow("SetImageInfoForm");
  if (!writer) return;
  if (auto* progress = Child<QProgressBar>(writer, "Progress1")) progress->setValue(0);
  QMetaObject::invokeMethod(writer, "ReadParameters");
  if (QWidget* tree = Child<QWidget>(writer, "VST1"); tree && tree->isHidden()) {
    tree->show();
    if (QWidget* top = Child<QWidget>(writer, "TopPanel")) top->setEnabled(true);
    for (const char* name : {"GoandSaveEXIFIPTCInfo", "PickupImageGeoInfo"})
      if (QWidget* button = Child<QWidget>(writer, name)) button->setEnabled(true);
    tree->setFixedHeight(ScaleForPpi(600, this));
  }
  writer->setProperty("CurrentFileName", QString());
  writer->exec();
}

void TMainForm1::AddToFavoritesButton1Click() {
  const QStringList paths = SelectedPaths(previewState_->ListInUse());
  if (paths.isEmpty() || !IsKnownImageFile(paths.first()) || QFileInfo(paths.first()).isDir()) return;
  TFavoritesWindow* favorites = FavoritesWindowOf(this);
  {
    BusyCursor busy;
    favorites->JvListBox1->setUpdatesEnabled(false);
    favorites->JvListBox1->addItems(paths);
    favorites->JvListBox1->setUpdatesEnabled(true);
  }
  SetStatusText(3, StatusText(3) + QStringLiteral(" (*)"));
}

void TMainForm1::FavoritesButton1Click() {
  ClosePreviewPanes();
  FavoritesWindowOf(this)->exec();
}

void TMainForm1::RenameSelected1Click() {
  ShowRenameDialog(this, Launch->CurrentViewSelectedPaths(), [this] { Refresh1Click(); RefreshThumbnails1Click(); },
                   [this] { Launch->ViewerHelp1Click(); });
}

}  // namespace korvana::viewer
