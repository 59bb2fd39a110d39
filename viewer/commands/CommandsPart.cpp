#include "viewer/commands/CommandsPart.h"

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
#include <QToolBar>
#include <QToolButton>
#include <vector>

#include "platform/imaging/ImageMetadata.h"
#include "platform/shell/ThumbnailList.h"
#include "platform/sys/SpecialFolders.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shared/windows/WallpaperForm.h"
#include "viewer/compare/CompareForm.h"
#include "viewer/commands/core/ImageCommands.h"
#include "viewer/favorites/FavoritesForm.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/preview/PreviewWindows.h"
#include "viewer/preview/ViewAccess.h"
#include "viewer/preview/core/OverlayIcons.h"
#include "viewer/rename/RenameDialog.h"

namespace korvana::viewer {
namespace {

QKeySequence Keys(const char* shortcut) {
  return *shortcut ? QKeySequence(QString::fromLatin1(shortcut)) : QKeySequence();
}

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TCommandsPart::TCommandsPart(TCommandsHost host) : QObject(host.window), host_(std::move(host)) {
  setObjectName(QStringLiteral("CommandsPart"));
  BuildRatings();
  BuildWallpaper();
  BuildLaunchers();
}

void TCommandsPart::BuildRatings() {
  QWidget* window = host_.window;
  // Tools > "Rating && Color Labels": the twelve items, with window-wide shortcuts.
  QMenu* ratings = Named(host_.tools->addMenu(QStringLiteral("Rating && Color Labels")), "RatingandColorLabels1");
  const QList<RatingCommand>& commands = RatingCommands();
  std::vector<QAction*> items(size_t(commands.size()));
  std::vector<TCommandRow> rows;
  for (qsizetype i = 0; i < commands.size(); ++i) {
    const RatingCommand& c = commands[i];
    std::function<void()> handler;
    if (c.isRating)
      handler = [this, r = c.rating] { SetRating(r); };
    else
      handler = [this, l = QString::fromLatin1(c.label)] { SetColorLabel(l); };
    rows.push_back(Command(&items[size_t(i)], c.name, c.caption, Keys(c.shortcut), ratings, std::move(handler)));
  }
  AddCommands(window, rows);
  for (size_t i = 0; i < items.size(); ++i) {
    items[i]->setShortcutContext(Qt::WindowShortcut);
    window->addAction(items[i]);
    const QLatin1String name(commands[i].name);
    if ((name == QLatin1String("Unrated1") || name == QLatin1String("Later1")) && i + 1 < items.size())
      ratings->insertSeparator(items[i + 1]);
  }
  ratings->addSeparator();
  AddCommands(window, {Command(&ShowRatingColorLabels1, "ShowRatingColorLabels1", "Show Rating && Color Labels", {},
                               ratings, [this] { ShowRatingColorLabels1Click(); }, true)});
  // Whoever sets the item (the options dialog copies its box into it) switches the thumbnails'
  // icons: the list reads the tags only while a drawing handler is set.
  connect(ShowRatingColorLabels1, &QAction::toggled, this, [this](bool on) { ShowRatingIcons(on); });
  ShowRatingColorLabels1->setChecked(ViewerOptionValues().ShowRatingandColorLabels());
  EnableRatingCommands(false);
}

void TCommandsPart::ShowRatingIcons(bool on) {
  shell::TVirtualExplorerEasyListview* thumbs = host_.thumbs;
  if (!thumbs) return;
  if (on) {
    thumbs->OnItemThumbnailDraw = [this](QPainter& painter, const QRect& rect, const shell::TNamespace& item,
                                         const shell::TItemTag* tag) {
      if (!tag) return;
      for (const OverlayIcon& icon : ThumbnailIcons(ViewerOptionValues().ShowRatingandColorLabels(), item.ParseName(),
                                                    tag->rating, tag->colorLabel, ScreenPpi(host_.window)))
        DrawOverlayIcon(&painter, icon.index, rect.topLeft() + icon.position);
    };
  } else {
    thumbs->OnItemThumbnailDraw = nullptr;
  }
  thumbs->update();
}

void TCommandsPart::BuildWallpaper() {
  QWidget* window = host_.window;
  // The preview menu's "&Set Wallpaper" holds the base items; the File menu's and the drop-down
  // menu's items click them.
  QMenu* base = Named(new QMenu(QStringLiteral("&Set Wallpaper"), window), "SetWallpaper1");
  QMenu* file = Named(new QMenu(QStringLiteral("Set Wallpaper"), window), "SetWallpaper2");
  QMenu* drop = Named(new QMenu(window), "SetWallpaperMenu");
  const QList<WallpaperCommand>& commands = WallpaperCommands();
  std::vector<QAction*> bases(size_t(commands.size()));
  std::vector<TCommandRow> baseRows;
  for (qsizetype i = 0; i < commands.size(); ++i) {
    const WallpaperCommand& w = commands[i];
    baseRows.push_back(Command(&bases[size_t(i)], w.baseName, w.mode, {}, base,
                               [this, mode = QString::fromLatin1(w.mode)] { SetWallpaperFromSelection(mode); }));
  }
  AddCommands(window, baseRows);
  std::vector<TCommandRow> clickRows;
  for (qsizetype i = 0; i < commands.size(); ++i) {
    const auto click = [b = bases[size_t(i)]] { b->trigger(); };
    clickRows.push_back(Command(nullptr, commands[i].fileName, commands[i].mode, {}, file, click));
    clickRows.push_back(Command(nullptr, commands[i].dropName, commands[i].mode, {}, drop, click));
  }
  AddCommands(window, clickRows);
  host_.previewPopup->addMenu(base);
  host_.file->insertMenu(host_.exit, file);
  host_.file->insertSeparator(host_.exit);
  const auto popup = [drop] { drop->popup(QCursor::pos()); };
  AddToolButtons(window, host_.toolBar4,
                 {{nullptr, "SetWallpaperButton", "Set Wallpaper", "Set Wallpaper Tiled,Centered or Stretched", popup}});
  AddToolButtons(window, host_.toolBar2,
                 {{nullptr, "SetWallpaperButton2", "Set Wallpaper", "Set Wallpaper Tiled,Centered or Stretched", popup}});
}

void TCommandsPart::BuildLaunchers() {
  QWidget* window = host_.window;
  AddToolButtons(window, host_.toolBar3, {
      {nullptr, "CompareButton1", "Com&pare", "Compare Two Selected Images", [this] { CompareButton1Click(); }},
      {nullptr, "AddToFavoritesButton1", "&Add", "Add Selected Images to Favorites", [this] { AddToFavoritesButton1Click(); }},
      {nullptr, "FavoritesButton1", "Fa&vorites", "Show Favorites", [this] { FavoritesButton1Click(); }},
      {nullptr, "RenameSelected", "Re&name Selected", "Rename Selected Images", [this] { RenameSelected1Click(); }},
  });
  AddCommands(window, {
      Command(nullptr, "CompareImages1", "Compare Images", Keys("Ctrl+Shift+C"), host_.tools, [this] { CompareButton1Click(); }),
      Command(nullptr, "SetImageInfo1", "Set Image Info", Keys("Ctrl+Shift+S"), host_.tools, [this] { SetImageInfo1Click(); }),
      Command(nullptr, "AddToFavorites1", "Add", Keys("Ctrl+D"), host_.tools, [this] { AddToFavoritesButton1Click(); }),
      Command(nullptr, "Favorites1", "Favorites", Keys("Ctrl+Shift+F"), host_.tools, [this] { FavoritesButton1Click(); }),
      Command(nullptr, "RenameSelected1", "Rename Selected", Keys("Ctrl+R"), host_.tools, [this] { RenameSelected1Click(); }),
  });
  for (const char* name : {"CompareButton1", "CompareImages1", "RenameSelected", "RenameSelected1", "SetImageInfo1"})
    SetCommandEnabled(window, name, false);
}

TCompareForm1* TCommandsPart::GetCompareForm() {
  if (!compare_) compare_ = new TCompareForm1(host_.window);
  return compare_;
}

TFavoritesForm1* TCommandsPart::FavoritesWindow() {
  if (TFavoritesForm1* form = ExistingFavoritesForm()) return form;
  TFavoritesHost host;
  host.mainWindow = host_.window;
  host.settingsFolder = [] { return SettingsFolder(); };
  host.compare = [this](const QString& file1, const QString& file2) {
    CompareFile1 = file1;
    CompareFile2 = file2;
    GetCompareForm()->ShowPair(CompareFile1, CompareFile2);
  };
  host.setImageInfo = [this] { SetImageInfo1Click(); };
  host.help = host_.showHelp;
  if (host_.fillFavoritesHost) host_.fillFavoritesHost(host);
  return GetFavoritesForm(host);
}

// ---------------------------------------------------------------------------------------------
// Ratings and labels

void TCommandsPart::WriteTagsToSelection(const TTagWriter& write) {
  host_.flushPreviewLoad();
  QStringList paths;
  {
    BusyCursor busy;
    paths = SelectedPaths(host_.listInUse());
  }
  const TagWriteReport report = write(paths, [this](const QString&) {
    ShowWarning(host_.window, QString::fromLatin1(imaging::kFailedToInjectExifTag));
  });
  host_.refreshAfterTagWrite(report);
}

void TCommandsPart::SetRating(int rating) {
  WriteTagsToSelection([rating](const QStringList& paths, const std::function<void(const QString&)>& onFailure) {
    return WriteRatingToFiles(paths, rating, onFailure);
  });
}

void TCommandsPart::SetColorLabel(const QString& label) {
  WriteTagsToSelection([&label](const QStringList& paths, const std::function<void(const QString&)>& onFailure) {
    return WriteColorLabelToFiles(paths, label, onFailure);
  });
}

void TCommandsPart::EnableRatingCommands(bool enabled) {
  for (const RatingCommand& c : RatingCommands()) SetCommandEnabled(host_.window, c.name, enabled);
}

void TCommandsPart::ShowRatingColorLabels1Click() {
  const bool on = ShowRatingColorLabels1 && ShowRatingColorLabels1->isChecked();
  ViewerOptionValues().SetShowRatingandColorLabels(on);
  host_.repaintPreview();
  if (QAbstractItemView* thumbs = host_.thumbview()) thumbs->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Enabling

void TCommandsPart::UpdateSelectionCommands() {
  const QStringList paths = SelectedPaths(host_.listInUse());
  SelectionFacts facts;
  facts.count = int(paths.size());
  facts.firstPath = paths.value(0);
  facts.firstKnown = !facts.firstPath.isEmpty() && IsKnownImageFile(facts.firstPath) && !QFileInfo(facts.firstPath).isDir();
  for (const CommandState& state : SelectionCommandStates(facts)) {
    if (QLatin1String(state.name) == QLatin1String("RatingItems"))
      EnableRatingCommands(state.enabled);
    else
      SetCommandEnabled(host_.window, state.name, state.enabled);
  }
  host_.repaintPreview();
}

void TCommandsPart::UpdateThumbImageCommands() {
  const QString first = SelectedPaths(host_.thumbview()).value(0);
  const bool known = !first.isEmpty() && IsKnownImageFile(first) && !QFileInfo(first).isDir();
  for (const CommandState& state : ThumbImageCommandStates(known)) SetCommandEnabled(host_.window, state.name, state.enabled);
}

// ---------------------------------------------------------------------------------------------
// Wallpaper and launchers

void TCommandsPart::SetWallpaperFromSelection(const QString& mode) {
  const QString first = SelectedPaths(host_.listInUse()).value(0);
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

void TCommandsPart::CompareButton1Click() {
  const QStringList paths = SelectedPaths(host_.listInUse());
  if (paths.size() != 2) return;
  CompareFile1 = paths[0];
  CompareFile2 = paths[1];
  GetCompareForm()->ShowPair(CompareFile1, CompareFile2);
}

void TCommandsPart::SetImageInfo1Click() {
  if (MetadataWriter) MetadataWriter(ScaleForPpi(600, host_.window));
}

void TCommandsPart::AddToFavoritesButton1Click() {
  const QStringList paths = SelectedPaths(host_.listInUse());
  if (paths.isEmpty() || !IsKnownImageFile(paths.first()) || QFileInfo(paths.first()).isDir()) return;
  TFavoritesForm1* favorites = FavoritesWindow();
  {
    BusyCursor busy;
    favorites->AddLines(paths);
  }
  host_.setStatusText(3, host_.statusText(3) + QStringLiteral(" (*)"));
}

void TCommandsPart::FavoritesButton1Click() {
  host_.closePreviewPanes();
  FavoritesWindow()->exec();
}

void TCommandsPart::RenameSelected1Click() {
  ShowRenameDialog(host_.window, host_.currentViewSelectedPaths(), host_.refreshViews, host_.showHelp);
}

}  // namespace korvana::viewer
