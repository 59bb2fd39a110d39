// TCarovexForm: the commands that reach outside the player: wallpaper items, launching the suite's
// programs and the "Open With" programs, auto-run, ratings and colour labels.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/Imaging.h"
#include "platform/sys/Launcher.h"
#include "platform/sys/SpecialFolders.h"
#include "platform/ui/MessageBox.h"
#include "shared/launch/SiblingLaunch.h"
#include "shared/windows/ExternalProgramsChooser.h"
#include "shared/windows/core/OpenWithTable.h"
#include "slide_show/core/AutoRun.h"
#include "slide_show/main/CarovexForm.h"

namespace korvana::carovex {

void TCarovexForm::BuildOutsideMenus() {
  QAction* before = findChild<QAction*>(QStringLiteral("Minimize1"));
  // Items go in front of "Minimize", in this order.
  auto addMenu = [this, before](const char* name, const QString& caption) {
    auto* m = new QMenu(caption, PopupMenu1);
    m->setObjectName(QString::fromLatin1(name));
    PopupMenu1->insertMenu(before, m);
    return m;
  };
  auto addItem = [this, before](QMenu* into, const char* name, const QString& caption, const char* actionName,
                                const QKeySequence& key, void (TCarovexForm::*handler)()) {
    QAction* item = AddCommand(nullptr, name, caption, actionName, key, handler);
    if (into) into->addAction(item);
    else PopupMenu1->insertAction(before, item);
    return item;
  };

  SetWallpaper1 = addMenu("SetWallpaper1", QStringLiteral("Set &Wallpaper"));
  for (auto [name, caption, mode] : {std::tuple{"Tiled1", "&Tiled", "Tiled"}, std::tuple{"Centered1", "&Centered", "Centered"},
                                     std::tuple{"Stretched1", "&Stretched", "Stretched"},
                                     std::tuple{"Fitted1", "&Fitted", "Fitted"}, std::tuple{"Filled1", "F&illed", "Filled"}}) {
    QAction* a = SetWallpaper1->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    const QString m = QString::fromLatin1(mode);
    connect(a, &QAction::triggered, this, [this, m] { SetWallpaperClick(m); });
  }
  ClearWallpaper1 = addItem(nullptr, "ClearWallpaper1", QStringLiteral("&Clear Wallpaper"), nullptr, {},
                            &TCarovexForm::ClearWallpaper1Click);
  PopupMenu1->insertSeparator(before);

  Editor1 = addItem(nullptr, "Editor1", QStringLiteral("&Editor"), "Editor2", QKeySequence(Qt::CTRL | Qt::Key_E),
                    &TCarovexForm::Editor1Click);
  Search1 = addItem(nullptr, "Search1", QStringLiteral("Search"), nullptr, {}, &TCarovexForm::Search1Click);
  Tavisk1 = addItem(nullptr, "Tavisk1", QStringLiteral("Tavisk"), nullptr, {}, &TCarovexForm::Tavisk1Click);
  OpenFileExplorerHere1 = addItem(nullptr, "OpenFileExplorerHere1", QStringLiteral("Open File Explorer Here"), nullptr,
                                  {}, &TCarovexForm::OpenFileExplorerHere1Click);
  OpenWith1 = addMenu("OpenWith1", QStringLiteral("Open With"));
  for (int n = 1; n <= 9; ++n) {
    const QByteArray item = "OpenWithProgram" + QByteArray::number(n);
    const QByteArray action = item + "1";
    QAction* a = AddCommand(OpenWith1, item.constData(), OpenWithPlaceholder(n), action.constData(),
                            QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + n)), nullptr);
    connect(a, &QAction::triggered, this, [this, n] { OpenWithProgram(n); });
    a->setEnabled(false);
    QAction* companion = findChild<QAction*>(QString::fromLatin1(action), Qt::FindDirectChildrenOnly);
    if (companion) companion->setEnabled(false);
    OpenWithItems << a;
    OpenWithActions << companion;
  }
  OpenWith1->addSeparator();
  QAction* choose = OpenWith1->addAction(QStringLiteral("Choose Programs"));
  choose->setObjectName(QStringLiteral("ChooseExternalPrograms1"));
  connect(choose, &QAction::triggered, this, [this] { ChooseExternalPrograms1Click(); });

  RatingColorLabels1 = addMenu("RatingColorLabels1", QStringLiteral("Rating && Color Labels"));
  struct R { const char* item; const char* action; const char* caption; QKeySequence key; int rating; const char* label; };
  const R rows[] = {
      {"N5Excellent1", "N5Excellent2", "5 - Excellent", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_5), 5, nullptr},
      {"N4Good1", "N4Good2", "4 - Good", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_4), 4, nullptr},
      {"N3Average1", "N3Average2", "3 - Average", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_3), 3, nullptr},
      {"N2BelowAverage1", "N2BelowAverage2", "2 - Below Average", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_2), 2, nullptr},
      {"N1Bad1", "N1Bad2", "1 - Bad", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1), 1, nullptr},
      {"Unrated1", "Unrated2", "Unrated", QKeySequence(), -1, nullptr},
      {"Important1", "Important2", "Important", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_5), 0, "Important"},
      {"Work1", "Work2", "Work", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_4), 0, "Work"},
      {"Personal1", "Personal2", "Personal", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3), 0, "Personal"},
      {"ToDo1", "ToDo2", "ToDo", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2), 0, "ToDo"},
      {"Later1", "Later2", "Later", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1), 0, "Later"},
      {"Uncolored1", "Uncolored2", "Uncolored", QKeySequence(), 0, ""},
  };
  for (const R& r : rows) {
    if (qstrcmp(r.item, "Important1") == 0) RatingColorLabels1->addSeparator();
    QAction* a = AddCommand(RatingColorLabels1, r.item, QString::fromLatin1(r.caption), r.action, r.key, nullptr);
    if (r.label) {
      const QString label = QString::fromLatin1(r.label);
      connect(a, &QAction::triggered, this, [this, label] { SetColorLabel(label); });
    } else {
      const int rating = r.rating;
      connect(a, &QAction::triggered, this, [this, rating] { SetRating(rating); });
    }
    RatingItems << a;
  }
  PopupMenu1->insertSeparator(before);

  ControlBox1 = addItem(nullptr, "ControlBox1", QStringLiteral("Control Box"), "ControlBox2",
                        QKeySequence(Qt::CTRL | Qt::Key_B), &TCarovexForm::ControlBox1Click);
  ZoomView1 = addItem(nullptr, "ZoomView1", QStringLiteral("Zoom View"), "ZoomView2", QKeySequence(Qt::CTRL | Qt::Key_L),
                      &TCarovexForm::ZoomView1Click);
  Desktop1 = addMenu("Desktop1", QStringLiteral("Desktop"));
  HideDesktop1 = AddCommand(Desktop1, "HideDesktop1", QStringLiteral("Hide"), nullptr, {}, &TCarovexForm::HideDesktop1Click);
  ShowDesktop1 = AddCommand(Desktop1, "ShowDesktop1", QStringLiteral("Show"), nullptr, {}, &TCarovexForm::ShowDesktop1Click);
  HideDesktop1->setCheckable(true);
  ShowDesktop1->setCheckable(true);
  ShowDesktop1->setChecked(true);
  ShowDesktop1->setEnabled(false);
  Desktop1->menuAction()->setVisible(false);
  SetOutsideCommands(false);
}

void TCarovexForm::SetOutsideCommands(bool enabled) {
  for (QMenu* m : {SetWallpaper1, RatingColorLabels1, OpenWith1}) m->setEnabled(enabled);
  for (QAction* a : {Editor1, Search1, OpenFileExplorerHere1}) a->setEnabled(enabled);
  for (QAction* a : RatingItems) a->setEnabled(enabled);
  // The shortcut actions run their items only while those are enabled.
  if (enabled) ApplyOpenWithStates();
  else {
    for (QAction* a : OpenWithItems) a->setEnabled(false);
    for (QAction* a : OpenWithActions)
      if (a) a->setEnabled(false);
  }
}

QString TCarovexForm::ProgramFolder() const {
  return programFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder_;
}

void TCarovexForm::Editor1Click() {
  StopShow1Click();
  const QString exeFolder = ProgramFolder();
  if (!SiblingExists(exeFolder, QString::fromLatin1(kEditorExe))) return;
  LaunchEditorWithFiles(exeFolder, SettingsFolder(), {state_.ShownImage});
}

void TCarovexForm::Search1Click() {
  const QString exeFolder = ProgramFolder();
  if (!SiblingExists(exeFolder, QString::fromLatin1(kSearchExe))) return;
  if (state_.ShownImage.isEmpty()) {
    LaunchProgram(QStringLiteral("open"), SiblingPath(exeFolder, QString::fromLatin1(kSearchExe)));
    return;
  }
  LaunchSearchForFolder(exeFolder, QFileInfo(state_.ShownImage).path());
}

void TCarovexForm::Tavisk1Click() {
  if (ShowMessage(this, QStringLiteral("Start Tavisk and close Carovex?"), MessageKind::Confirmation,
                  MessageButtons(ButtonYes | ButtonNo)) != ButtonYes)
    return;
  if (LaunchTavisk(ProgramFolder()) == TLaunchOutcome::Started) close();
}

void TCarovexForm::OpenFileExplorerHere1Click() {
  if (state_.ShownImage.isEmpty()) return;
  ExploreFolder(QFileInfo(state_.ShownImage).path());
}

void TCarovexForm::OpenWithProgram(int n) {
  if (!SourceAgrees() || state_.ShownImage.isEmpty()) return;
  const GridCells& grid = GetExternalProgramsChooserForm()->Grid();
  StartOpenWithProgram(grid.cell(kOpenWithPathColumn, n), grid.cell(kOpenWithParametersColumn, n), state_.ShownImage);
}

void TCarovexForm::ApplyOpenWithStates() {
  for (int n = 1; n <= 9; ++n) {
    QAction* item = OpenWithItems.value(n - 1);
    if (!item) continue;
    QString caption = item->text();
    const int tab = caption.indexOf(u'\t');
    if (tab >= 0) caption = caption.left(tab);
    QString plain = caption;
    plain.remove(u'&');
    const bool enabled = plain != OpenWithPlaceholder(n);
    item->setEnabled(enabled);
    if (QAction* a = OpenWithActions.value(n - 1)) a->setEnabled(enabled);
    options_.Set(QStringLiteral("OpenWithProgram%1_Caption").arg(n), caption);
    options_.Set(QStringLiteral("OpenWithProgram%1_Enabled").arg(n), enabled);
  }
}

void TCarovexForm::ChooseExternalPrograms1Click() {
  TExternalProgramsChooserForm* chooser = GetExternalProgramsChooserForm();
  chooser->SetCenterOn(this);
  chooser->exec();
  // The player's own close step: captions from the names, then the state rule (the dialog saved).
  const GridCells& grid = chooser->Grid();
  for (int n = 1; n <= 9; ++n) {
    QAction* item = OpenWithItems.value(n - 1);
    const QString shortcut = QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + n)).toString(QKeySequence::NativeText);
    item->setText(grid.cell(kOpenWithNameColumn, n) + u'\t' + shortcut);
  }
  ApplyOpenWithStates();
}

void TCarovexForm::AutoRunwhenWindowsStartsClick() {
  ApplyAutoRun(options_.Bool(QStringLiteral("AutoRunwhenWindowsStarts_Checked")), ProgramFolder());
}

namespace {
// Rating and label go into JPEG files only; other files are left alone without a word.
enum class MetaTarget { Skip, Jpeg, Broken };
MetaTarget TargetOf(const QString& path) {
  if (path.isEmpty() || !imaging::IsKnownImageFormat(path)) return MetaTarget::Skip;
  const imaging::ParamsResult p = imaging::ReadParams(path);
  if (p.ok()) return p.params.format == imaging::ImageFormat::Jpeg ? MetaTarget::Jpeg : MetaTarget::Skip;
  return imaging::IsJpegPath(path) ? MetaTarget::Broken : MetaTarget::Skip;
}
}  // namespace

void TCarovexForm::SetRating(int rating) {
  const MetaTarget t = TargetOf(state_.ShownImage);
  if (t == MetaTarget::Skip) return;
  if (t == MetaTarget::Broken || !imaging::SetRating(state_.ShownImage, rating))
    ShowWarning(this, QString::fromLatin1(imaging::kFailedToInjectExifTag));
}

void TCarovexForm::SetColorLabel(const QString& label) {
  const MetaTarget t = TargetOf(state_.ShownImage);
  if (t == MetaTarget::Skip) return;
  if (t == MetaTarget::Broken || !imaging::SetColorLabel(state_.ShownImage, label))
    ShowWarning(this, QString::fromLatin1(imaging::kFailedToInjectExifTag));
}

}  // namespace korvana::carovex
