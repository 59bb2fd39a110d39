#include "platform/shell/ThumbnailList.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/imaging/Imaging.h"
#include "platform/shell/ShellViews.h"
#include "platform/ui/MessageBox.h"

namespace korvana::shell {
namespace {

constexpr qint64 kPixmapCacheBytes = qint64(256) << 20;
// The object name of an open caption editor (a child of the inner view's viewport).
constexpr const char* kCaptionEditorName = "korvanaCaptionEditor";

bool ThumbStyle(TEasyListStyle s) {
  return s == elsThumbnail || s == elsFilmStrip || s == elsTile || s == elsReportThumb;
}

// The colour group a selected thumbnail is drawn in: the active one while the view has the focus;
// else the inactive one, or the active one where the inactive selection colour would not stand out
// from the view's background.
QPalette::ColorGroup SelectionGroup(const QPalette& palette, QStyle::State state) {
  if (!(state & QStyle::State_Enabled)) return QPalette::Disabled;
  if ((state & QStyle::State_Active) && (state & QStyle::State_HasFocus)) return QPalette::Active;
  // Unfocused: the inactive selection colour, unless the palette makes it vanish into the view.
  const QColor inactive = palette.color(QPalette::Inactive, QPalette::Highlight);
  const QColor base = palette.color(QPalette::Inactive, QPalette::Base);
  const int distance = std::abs(inactive.red() - base.red()) + std::abs(inactive.green() - base.green()) +
                       std::abs(inactive.blue() - base.blue());
  return distance < 60 ? QPalette::Active : QPalette::Inactive;
}

class TThumbDelegate : public QStyledItemDelegate {
 public:
  explicit TThumbDelegate(TVirtualExplorerEasyListview* owner) : QStyledItemDelegate(owner), owner_(owner) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    switch (owner_->ViewStyle()) {
      case elsThumbnail:
        return owner_->CellSize(ckThumbnail);
      case elsFilmStrip:
        return owner_->CellSize(ckFilmStrip);
      case elsTile:
        return owner_->CellSize(ckTile);
      case elsIcon:
        return owner_->CellSize(ckIcon);
      case elsReportThumb:
        if (index.column() == 0) return owner_->CellSize(ckReportThumb);
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), owner_->CellSize(ckReportThumb).height());
      default:
        return QStyledItemDelegate::sizeHint(option, index);
    }
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const TEasyListStyle style = owner_->ViewStyle();
    if (!ThumbStyle(style) || index.column() != 0) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    QStyle* qstyle = widget ? widget->style() : QApplication::style();
    // The selection is filled here over the whole cell: styles fill only where they would put the
    // text (not where the caption is) and some nothing at all while the view is unfocused.
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = SelectionGroup(opt.palette, opt.state);
    QStyleOptionViewItem panel = opt;
    panel.state &= ~QStyle::State_Selected;
    qstyle->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);
    if (selected) painter->fillRect(option.rect.adjusted(1, 1, -1, -1), opt.palette.brush(group, QPalette::Highlight));

    const int b = owner_->ThumbBorder();
    const QRect cell = option.rect.adjusted(b, b, -b, -b);
    const int textH = option.fontMetrics.height() + 2;
    QRect thumbRect;
    QRect textRect;
    if (style == elsTile) {
      thumbRect = QRect(cell.left(), cell.top(), cell.height(), cell.height());
      textRect = cell.adjusted(cell.height() + 6, 0, 0, 0);
    } else if (style == elsReportThumb) {
      thumbRect = cell;
    } else {
      const bool caption = !owner_->HideCaption();
      thumbRect = cell.adjusted(0, 0, 0, caption ? -textH : 0);
      if (caption) textRect = QRect(cell.left(), cell.bottom() - textH + 1, cell.width(), textH);
    }

    const QPixmap pix = owner_->ThumbnailFor(index);
    if (!pix.isNull()) {
      QSize s = pix.size() / pix.devicePixelRatio();
      if (s.width() > thumbRect.width() || s.height() > thumbRect.height()) s.scale(thumbRect.size(), Qt::KeepAspectRatio);
      const QRect target(thumbRect.left() + (thumbRect.width() - s.width()) / 2,
                         thumbRect.top() + (thumbRect.height() - s.height()) / 2, s.width(), s.height());
      painter->drawPixmap(target, pix);
    } else {
      const int side = std::min({48, thumbRect.width(), thumbRect.height()});
      const QRect iconRect(thumbRect.left() + (thumbRect.width() - side) / 2,
                           thumbRect.top() + (thumbRect.height() - side) / 2, side, side);
      opt.icon.paint(painter, iconRect);
    }
    const TNamespace ns = owner_->Model()->NamespaceAt(index);
    if (owner_->OnItemThumbnailDraw) {
      const TFileDetails& d = owner_->Model()->DetailsAt(index);
      const TItemTag* tag = ns.FileSystem() && !ns.Folder() ? owner_->Tags()->Lookup(ns.ParseName(), d.size, d.modified) : nullptr;
      painter->save();
      owner_->OnItemThumbnailDraw(*painter, thumbRect, ns, tag);
      painter->restore();
    }
    if (textRect.isValid()) {
      painter->save();
      painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
      if (style == elsTile) {
        QStringList lines = {ns.NameInFolder(), owner_->Model()->data(index.siblingAtColumn(scType)).toString()};
        const QString size = owner_->Model()->data(index.siblingAtColumn(scSize)).toString();
        if (!size.isEmpty()) lines << size;
        int y = textRect.top();
        for (const QString& line : lines) {
          painter->drawText(QRect(textRect.left(), y, textRect.width(), textH), Qt::AlignLeft | Qt::AlignVCenter,
                            option.fontMetrics.elidedText(line, Qt::ElideRight, textRect.width()));
          y += textH;
        }
      } else {
        painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(ns.NameInFolder(), Qt::ElideMiddle, textRect.width()));
      }
      painter->restore();
    }
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    bool allow = true;
    const TNamespace ns = owner_->Model()->NamespaceAt(index);
    if (owner_->OnItemEditBegin) owner_->OnItemEditBegin(ns, allow);
    if (!allow) return nullptr;
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor) editor->setObjectName(QString::fromLatin1(kCaptionEditorName));
    return editor;
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (ThumbStyle(owner_->ViewStyle()) && owner_->ViewStyle() != elsReportThumb) {
      const int h = option.fontMetrics.height() + 6;
      editor->setGeometry(QRect(option.rect.left(), option.rect.bottom() - h, option.rect.width(), h));
      return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const TNamespace ns = owner_->Model()->NamespaceAt(index);
    const QString newName = editor->property("text").toString();
    if (owner_->OnItemEdited) owner_->OnItemEdited(ns, newName);
    QStyledItemDelegate::setModelData(editor, model, index);
  }

  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    const TNamespace ns = owner_->Model()->NamespaceAt(index);
    editor->setObjectName(QString());  // closed, though deleted only later
    QStyledItemDelegate::destroyEditor(editor, index);
    if (owner_->OnItemEditEnd) owner_->OnItemEditEnd(ns);
  }

 private:
  TVirtualExplorerEasyListview* owner_;
};

}  // namespace

TVirtualExplorerEasyListview::TVirtualExplorerEasyListview(std::shared_ptr<const TNamespaceSource> source, QWidget* parent)
    : QWidget(parent),
      model_(new TShellItemModel(std::move(source), this)),
      selection_(new QItemSelectionModel(model_, this)),
      notifier_(new TShellChangeNotifier(this)),
      nav_(model_, notifier_),
      tags_(new TItemTagCache(this)),
      engine_(std::make_unique<ThumbnailEngine>()),
      stack_(new QStackedWidget(this)),
      iconView_(new QListView(stack_)),
      reportView_(new QTreeView(stack_)) {
  cells_[ckThumbnail] = QSize(156, 179);
  cells_[ckFilmStrip] = QSize(156, 179);
  cells_[ckIcon] = QSize(94, 94);
  cells_[ckReportThumb] = QSize(94, 112);
  cells_[ckGrid] = QSize(94, 21);
  cells_[ckTile] = QSize(272, 72);
  engine_->setStorageFileName(QString::fromLatin1(kDefaultThumbnailStorageFileName));
  pixmaps_.setMaxCost(kPixmapCacheBytes);

  nav_.rootChanging = [this](const TNamespace& folder, bool& allow) {
    if (OnRootChanging) OnRootChanging(folder, allow);
  };
  nav_.beforeRootChange = [this] {
    engine_->cancelAll();
    asked_.clear();
  };
  nav_.select = [this](const QString& path) { FocusPath(path); };
  nav_.rootChanged = [this](const TNamespace& folder) { emit RootChanged(folder); };
  model_->SetColumns(kShellColumnCount);
  model_->SetEnumFolder([this](const TNamespace& item) {
    bool allow = true;
    if (OnEnumFolder) OnEnumFolder(item, allow);
    return allow;
  });
  model_->SetIconProvider([](const TNamespace& item, bool expanded) { return ShellIcon(item, expanded); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(stack_);
  stack_->addWidget(iconView_);
  stack_->addWidget(reportView_);
  auto* delegate = new TThumbDelegate(this);
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(iconView_), static_cast<QAbstractItemView*>(reportView_)}) {
    v->setModel(model_);
    v->setSelectionModel(selection_);
    v->setItemDelegate(delegate);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    v->setDragEnabled(true);
    v->setDragDropMode(QAbstractItemView::DragOnly);
    v->installEventFilter(this);
    v->viewport()->installEventFilter(this);
    connect(v, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
      if (OnItemClick) OnItemClick(model_->NamespaceAt(i));
    });
    connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
      if (!i.isValid()) return;
      if (model_->IsFolderAt(i))
        ExecuteIndex(i);
      else
        emit ItemDblClick(model_->NamespaceAt(i));
    });
    connect(v->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { visibleTimer_.start(); });
    connect(v->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { visibleTimer_.start(); });
  }
  iconView_->setMovement(QListView::Static);
  iconView_->setResizeMode(QListView::Adjust);
  iconView_->setUniformItemSizes(true);
  iconView_->setLayoutMode(QListView::Batched);
  iconView_->setBatchSize(500);
  reportView_->setRootIsDecorated(false);
  reportView_->setItemsExpandable(false);
  reportView_->setAllColumnsShowFocus(true);
  reportView_->header()->setSectionsClickable(true);
  reportView_->header()->setSortIndicatorShown(true);
  reportView_->header()->setFixedHeight(28);
  reportView_->header()->setSectionsMovable(true);
  for (int c : {int(scAttributes), int(scCreated), int(scAccessed), int(scOwner)})
    reportView_->header()->setSectionHidden(c, true);
  connect(reportView_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    const Qt::SortOrder order =
        column == SortColumn() && SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    SortBy(column, order);
  });

  visibleTimer_.setSingleShot(true);
  visibleTimer_.setInterval(40);
  connect(&visibleTimer_, &QTimer::timeout, this, &TVirtualExplorerEasyListview::RequestVisible);
  repaintTimer_.setSingleShot(true);
  repaintTimer_.setInterval(30);
  connect(&repaintTimer_, &QTimer::timeout, this, [this] { ActiveView()->viewport()->update(); });

  connect(engine_.get(), &ThumbnailEngine::thumbnailReady, this, &TVirtualExplorerEasyListview::ThumbnailReady);
  connect(tags_, &TItemTagCache::TagReady, this, &TVirtualExplorerEasyListview::ScheduleRepaint);
  connect(selection_, &QItemSelectionModel::selectionChanged, this, [this] {
    if (OnItemSelectionChanged) OnItemSelectionChanged();
  });
  connect(selection_, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (OnItemFocusChanged && current.isValid()) OnItemFocusChanged(model_->NamespaceAt(current));
  });
  connect(model_, &TShellItemModel::EnumFinished, this, [this] {
    if (OnEnumFinished) OnEnumFinished();
    if (loadAll_)
      RequestAll();
    else
      visibleTimer_.start();
  });
  connect(model_, &TShellItemModel::ItemChanged, this, [this](const QString& path) {
    const QString key = Key(path);
    pixmaps_.remove(key);
    failed_.remove(key);
    asked_.remove(key);
    ScheduleRepaint();
  });
  connect(model_, &TShellItemModel::RenameFailed, this, [this](const QString&, const QString&, const QString& message) {
    if (OnRenameFailed)
      OnRenameFailed(message);
    else
      ShowWarning(this, message);
  });
  connect(notifier_, &TShellChangeNotifier::Changed, this, [this] {
    model_->RefreshFolder();
    if (OnAfterShellNotify) OnAfterShellNotify();
  });
  ApplyStyle();
}

TVirtualExplorerEasyListview::~TVirtualExplorerEasyListview() {
  // The engine's pending results must not arrive at a half-destroyed view.
  disconnect(engine_.get(), nullptr, this, nullptr);
  engine_->cancelAll();
}

QAbstractItemView* TVirtualExplorerEasyListview::ActiveView() const {
  return style_ == elsReport || style_ == elsReportThumb ? static_cast<QAbstractItemView*>(reportView_)
                                                         : static_cast<QAbstractItemView*>(iconView_);
}

// ---- browsing ----

bool TVirtualExplorerEasyListview::BrowseTo(const QString& parseName) { return nav_.BrowseTo(parseName); }

bool TVirtualExplorerEasyListview::BrowseUp(bool drivesRoot) { return nav_.BrowseUp(drivesRoot); }

void TVirtualExplorerEasyListview::ExecuteIndex(const QModelIndex& index) {
  if (!index.isValid() || !model_->IsFolderAt(index)) return;
  const TNamespace folder = model_->NamespaceAt(index);
  if (nav_.Browse(folder, QString())) emit FolderExecuted(folder);
}

void TVirtualExplorerEasyListview::RestoreTop(const QString& top) {
  const QModelIndex i = top.isEmpty() ? QModelIndex() : model_->IndexOfParseName(top);
  if (i.isValid()) ActiveView()->scrollTo(i, QAbstractItemView::PositionAtTop);
}

void TVirtualExplorerEasyListview::ReReadAndRefresh() {
  const QString top = TopItemPath();
  model_->RefreshFolder();
  RestoreTop(top);
  ActiveView()->viewport()->update();
}

void TVirtualExplorerEasyListview::Rebuild() {
  const QString top = TopItemPath();
  model_->RefreshFolder();
  engine_->cancelAll();
  engine_->clearMemoryCache();
  pixmaps_.clear();
  failed_.clear();
  asked_.clear();
  tags_->Clear();
  RestoreTop(top);
  ActiveView()->viewport()->update();
  if (loadAll_)
    RequestAll();
  else
    visibleTimer_.start();
}

// ---- styles and thumbnails ----

void TVirtualExplorerEasyListview::SetViewStyle(TEasyListStyle style) {
  if (style < elsIcon || style > elsFilmStrip) return;
  const QString top = TopItemPath();
  style_ = style;
  ApplyStyle();
  RestoreTop(top);
}

void TVirtualExplorerEasyListview::ApplyStyle() {
  const bool report = style_ == elsReport || style_ == elsReportThumb;
  const bool hadFocus = ActiveView()->hasFocus() || iconView_->hasFocus() || reportView_->hasFocus();
  if (report) {
    reportView_->setIconSize(style_ == elsReportThumb ? cells_[ckReportThumb] : QSize(16, 16));
    reportView_->setUniformRowHeights(true);
    if (style_ == elsReportThumb) reportView_->header()->resizeSection(0, std::max(cells_[ckReportThumb].width() + 8, 200));
    stack_->setCurrentWidget(reportView_);
  } else {
    switch (style_) {
      case elsIcon:
        iconView_->setViewMode(QListView::IconMode);
        iconView_->setFlow(QListView::LeftToRight);
        iconView_->setWrapping(true);
        iconView_->setIconSize(QSize(48, 48));
        iconView_->setGridSize(cells_[ckIcon]);
        break;
      case elsSmallIcon:
        iconView_->setViewMode(QListView::ListMode);
        iconView_->setFlow(QListView::LeftToRight);
        iconView_->setWrapping(true);
        iconView_->setIconSize(QSize(16, 16));
        iconView_->setGridSize(QSize(std::max(cells_[ckGrid].width(), 150), cells_[ckGrid].height()));
        break;
      case elsList:
        iconView_->setViewMode(QListView::ListMode);
        iconView_->setFlow(QListView::TopToBottom);
        iconView_->setWrapping(true);
        iconView_->setIconSize(QSize(16, 16));
        iconView_->setGridSize(QSize(std::max(cells_[ckGrid].width(), 200), cells_[ckGrid].height()));
        break;
      case elsTile:
        iconView_->setViewMode(QListView::IconMode);
        iconView_->setFlow(QListView::LeftToRight);
        iconView_->setWrapping(true);
        iconView_->setGridSize(cells_[ckTile]);
        break;
      case elsFilmStrip:
        iconView_->setViewMode(QListView::IconMode);
        iconView_->setFlow(QListView::LeftToRight);
        iconView_->setWrapping(false);
        iconView_->setGridSize(cells_[ckFilmStrip]);
        break;
      default:  // thumbnails
        iconView_->setViewMode(QListView::IconMode);
        iconView_->setFlow(QListView::LeftToRight);
        iconView_->setWrapping(true);
        iconView_->setGridSize(cells_[ckThumbnail]);
        break;
    }
    iconView_->setMovement(QListView::Static);
    iconView_->setResizeMode(QListView::Adjust);
    stack_->setCurrentWidget(iconView_);
  }
  setFocusProxy(ActiveView());
  if (hadFocus) ActiveView()->setFocus();
  ActiveView()->doItemsLayout();
  ActiveView()->viewport()->update();
  visibleTimer_.start();
}

void TVirtualExplorerEasyListview::SetCellSize(TCellKind kind, const QSize& size) {
  if (kind < 0 || kind >= kCellKindCount || size.isEmpty() || cells_[kind] == size) return;
  cells_[kind] = size;
  ApplyStyle();
}

void TVirtualExplorerEasyListview::SetThumbOptions(const ThumbnailOptions& options) {
  if (options == thumbOptions_) return;
  thumbOptions_ = options;
  Rebuild();
}

void TVirtualExplorerEasyListview::SetHideCaption(bool on) {
  if (hideCaption_ == on) return;
  hideCaption_ = on;
  ActiveView()->viewport()->update();
}

void TVirtualExplorerEasyListview::SetThumbBorder(int pixels) {
  pixels = std::clamp(pixels, 0, 40);
  if (border_ == pixels) return;
  border_ = pixels;
  ActiveView()->viewport()->update();
}

void TVirtualExplorerEasyListview::SetLoadAllAtOnce(bool on) {
  loadAll_ = on;
  if (on) RequestAll();
}

QSize TVirtualExplorerEasyListview::ThumbBox() const {
  const int b = border_;
  const int textH = fontMetrics().height() + 2;
  QSize cell;
  switch (style_) {
    case elsFilmStrip:
      cell = cells_[ckFilmStrip];
      break;
    case elsReportThumb:
      return (cells_[ckReportThumb] - QSize(2 * b, 2 * b)).expandedTo(QSize(8, 8));
    case elsTile: {
      const int side = std::max(8, cells_[ckTile].height() - 2 * b);
      return QSize(side, side);
    }
    default:
      cell = cells_[ckThumbnail];
  }
  return QSize(std::max(8, cell.width() - 2 * b), std::max(8, cell.height() - 2 * b - (hideCaption_ ? 0 : textH)));
}

QString TVirtualExplorerEasyListview::Key(const QString& path) const {
  const QSize box = ThumbBox();
  return path + QStringLiteral("|%1x%2").arg(box.width()).arg(box.height());
}

int TVirtualExplorerEasyListview::PendingThumbnailCount() const { return static_cast<int>(asked_.size()); }

QPixmap TVirtualExplorerEasyListview::ThumbnailFor(const QModelIndex& index) {
  if (!ThumbStyle(style_)) return QPixmap();
  const TNamespace ns = model_->NamespaceAt(index);
  if (!ns.FileSystem() || ns.Folder() || !imaging::IsKnownImageFormat(ns.ParseName())) return QPixmap();
  const QString key = Key(ns.ParseName());
  if (const QPixmap* p = pixmaps_.object(key)) return *p;
  if (failed_.contains(key) || asked_.contains(key)) return QPixmap();
  ThumbnailOptions options = thumbOptions_;
  options.maxSize = ThumbBox();
  asked_.insert(key, engine_->request(ns.ParseName(), options, 10));
  return QPixmap();
}

void TVirtualExplorerEasyListview::ThumbnailReady(const ThumbnailResult& result) {
  const QString key = result.path + QStringLiteral("|%1x%2").arg(result.options.maxSize.width()).arg(result.options.maxSize.height());
  auto it = asked_.find(key);
  if (it == asked_.end() || it.value() != result.ticket) return;  // no longer wanted
  asked_.erase(it);
  if (result.ok()) {
    auto* pix = new QPixmap(QPixmap::fromImage(result.image));
    const qint64 cost = qint64(pix->width()) * pix->height() * 4;
    pixmaps_.insert(key, pix, std::max<qint64>(1, cost));
  } else {
    failed_.insert(key);
  }
  ScheduleRepaint();
}

void TVirtualExplorerEasyListview::ScheduleRepaint() {
  if (!repaintTimer_.isActive()) repaintTimer_.start();
}

void TVirtualExplorerEasyListview::RequestVisible() {
  if (loadAll_ || !ThumbStyle(style_)) return;
  QAbstractItemView* view = ActiveView();
  const QRect area = view->viewport()->rect();
  QSet<QString> visible;
  const int rows = model_->rowCount();
  for (int r = 0; r < rows; ++r) {
    const QModelIndex i = model_->index(r, 0);
    if (!view->visualRect(i).intersects(area)) continue;
    visible.insert(model_->PathAt(i));
  }
  // Thumbnails scrolled out of view before they were made are not made.
  engine_->retainOnly(visible);
  for (auto it = asked_.begin(); it != asked_.end();) {
    const QString path = it.key().left(it.key().lastIndexOf(u'|'));
    if (!visible.contains(path))
      it = asked_.erase(it);
    else
      ++it;
  }
  for (const QString& path : visible) ThumbnailFor(model_->IndexOfParseName(path));
}

void TVirtualExplorerEasyListview::RequestAll() {
  if (!ThumbStyle(style_)) return;
  const int rows = model_->rowCount();
  for (int r = 0; r < rows; ++r) ThumbnailFor(model_->index(r, 0));
}

// ---- sorting ----

void TVirtualExplorerEasyListview::SortBy(int column, Qt::SortOrder order) {
  model_->sort(column, order);
  const QSignalBlocker block(reportView_->header());
  reportView_->header()->setSortIndicator(column, order);
  ActiveView()->viewport()->update();
  visibleTimer_.start();
}

// ---- items and selection ----

QStringList TVirtualExplorerEasyListview::ItemPaths() const {
  QStringList out;
  for (int r = 0; r < model_->rowCount(); ++r) out << model_->PathAt(model_->index(r, 0));
  return out;
}

int TVirtualExplorerEasyListview::SelectedCount() const { return static_cast<int>(selection_->selectedRows(0).size()); }

QStringList TVirtualExplorerEasyListview::SelectedPaths() const {
  QModelIndexList rows = selection_->selectedRows(0);
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QStringList out;
  for (const QModelIndex& i : rows) {
    const TNamespace ns = model_->NamespaceAt(i);
    if (ns.FileSystem()) out << ns.ParseName();
  }
  return out;
}

QString TVirtualExplorerEasyListview::SelectedPath() const { return SelectedPaths().value(0); }

std::vector<TNamespace> TVirtualExplorerEasyListview::SelectedNamespaces() const {
  QModelIndexList rows = selection_->selectedRows(0);
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  std::vector<TNamespace> out;
  for (const QModelIndex& i : rows) out.push_back(model_->NamespaceAt(i));
  return out;
}

TNamespace TVirtualExplorerEasyListview::FocusedNamespace() const {
  const QModelIndex i = selection_->currentIndex();
  return i.isValid() ? model_->NamespaceAt(i) : TNamespace();
}

void TVirtualExplorerEasyListview::SelectAllItems() {
  const int rows = model_->rowCount();
  if (rows == 0) return;
  selection_->select(QItemSelection(model_->index(0, 0), model_->index(rows - 1, 0)),
                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TVirtualExplorerEasyListview::ClearSelectionItems() { selection_->clearSelection(); }

void TVirtualExplorerEasyListview::InvertSelectionItems() {
  const int rows = model_->rowCount();
  if (rows == 0) return;
  selection_->select(QItemSelection(model_->index(0, 0), model_->index(rows - 1, 0)),
                     QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

bool TVirtualExplorerEasyListview::FocusPath(const QString& parseName, bool select) {
  const QModelIndex i = model_->IndexOfParseName(parseName);
  if (!i.isValid()) return false;
  selection_->setCurrentIndex(i, select ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                        : QItemSelectionModel::NoUpdate);
  ActiveView()->scrollTo(i);
  return true;
}

bool TVirtualExplorerEasyListview::SelectFirst() {
  const QModelIndex i = model_->index(0, 0);
  if (!i.isValid()) return false;
  selection_->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  return true;
}

QString TVirtualExplorerEasyListview::TopItemPath() const {
  const QModelIndex i = ActiveView()->indexAt(QPoint(6, 6));
  return i.isValid() ? model_->PathAt(i) : QString();
}

bool TVirtualExplorerEasyListview::Editing() const {
  return ActiveView()->viewport()->findChild<QWidget*>(QString::fromLatin1(kCaptionEditorName),
                                                       Qt::FindDirectChildrenOnly) != nullptr;
}

bool TVirtualExplorerEasyListview::DeleteSelected(bool permanent) {
  if (!DeleteShellItems(this, model_->Source(), SelectedNamespaces(), permanent)) return false;
  ReReadAndRefresh();
  return true;
}

bool TVirtualExplorerEasyListview::eventFilter(QObject* watched, QEvent* event) {
  QAbstractItemView* view = ActiveView();
  // A key the caption editor passed on (the Enter that ends the edit) is not a key of the view.
  const bool fromEditor = Editing();
  if (watched == view && event->type() == QEvent::ShortcutOverride && !fromEditor &&
      IsViewDeleteKey(static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  if (watched == view && event->type() == QEvent::KeyPress && !fromEditor) {
    auto* ke = static_cast<QKeyEvent*>(event);
    int code = ke->key();
    bool doDefault = true;
    if (OnKeyAction) OnKeyAction(code, ke->modifiers(), doDefault);
    if (code == 0 || !doDefault) return true;
    if (code == Qt::Key_Return || code == Qt::Key_Enter) {
      ExecuteIndex(selection_->currentIndex());
      return true;
    }
    if (code == Qt::Key_Delete && IsViewDeleteKey(ke)) {
      emit ItemsDeleted(DeleteSelected(ke->modifiers() & Qt::ShiftModifier));
      return true;
    }
  }
  if (watched == view && event->type() == QEvent::FocusIn) {
    if (OnItemFocusChanged && selection_->currentIndex().isValid())
      OnItemFocusChanged(model_->NamespaceAt(selection_->currentIndex()));
  }
  if (watched == view->viewport() && event->type() == QEvent::Resize) visibleTimer_.start();
  return QWidget::eventFilter(watched, event);
}

}  // namespace korvana::shell
