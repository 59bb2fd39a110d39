#include "editor/layers/LayerPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/ui/Widgets.h"

namespace korvana::editor {

namespace {
constexpr int kThumb = 48;

QIcon Swatch(const QColor& color, QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(color.isValid() ? color : QColor(Qt::transparent));
  QPainter p(&pixmap);
  p.setPen(Qt::gray);
  p.drawRect(0, 0, size.width() - 1, size.height() - 1);
  return QIcon(pixmap);
}

constexpr int kLockButton = 20;

// Draws a padlock: shut when locked, its shackle swung open otherwise.
void DrawPadlock(QPainter* p, const QRect& r, bool locked, const QPalette& palette) {
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  const QColor ink = locked ? palette.color(QPalette::Text) : palette.color(QPalette::Disabled, QPalette::Text);
  const QRectF body(r.x() + r.width() * 0.2, r.y() + r.height() * 0.45, r.width() * 0.6, r.height() * 0.4);
  const double w = body.width() * 0.6;
  const double left = locked ? body.center().x() - w / 2 : body.center().x() - w / 2 + w * 0.55;
  const double bottom = locked ? body.top() : body.top() - r.height() * 0.08;
  QPainterPath shackle;
  shackle.moveTo(left, bottom + 0.5);
  shackle.lineTo(left, r.y() + r.height() * 0.3);
  shackle.arcTo(QRectF(left, r.y() + r.height() * 0.12, w, w), 180, -180);
  shackle.lineTo(left + w, locked ? bottom + 0.5 : r.y() + r.height() * 0.32);
  p->setPen(QPen(ink, std::max(1.5, r.width() / 10.0)));
  p->setBrush(Qt::NoBrush);
  p->drawPath(shackle);
  p->setPen(Qt::NoPen);
  p->setBrush(ink);
  p->drawRoundedRect(body, 1.5, 1.5);
  p->restore();
}

// The layer list's rows: the item as the style draws it, then its lock button at the right.
class TLayerRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    item.rect.setRight(item.rect.right() - kLockButton - 4);
    QStyledItemDelegate::paint(p, item, index);
    const QRect button = TLayerPanel::LockButtonRect(option.rect);
    p->save();
    p->setPen(option.palette.color(QPalette::Mid));
    p->setBrush(option.palette.color(QPalette::Button));
    p->drawRect(button.adjusted(0, 0, -1, -1));
    p->restore();
    DrawPadlock(p, button, index.data(TLayerPanel::kLockedRole).toBool(), option.palette);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize s = QStyledItemDelegate::sizeHint(option, index);
    return QSize(s.width() + kLockButton + 4, std::max(s.height(), kLockButton + 4));
  }
};

template <class T>
T* Named(T* widget, const char* name, const char* hint = nullptr) {
  widget->setObjectName(name);
  if (hint) widget->setToolTip(hint);
  return widget;
}
}  // namespace

TColorButton::TColorButton(QWidget* parent) : QToolButton(parent) {
  setIconSize(QSize(32, 14));
  SetColor(Qt::black);
  connect(this, &QToolButton::clicked, this, [this] {
    if (const std::optional<QColor> chosen = ColorChooser()(this, color_)) {
      SetColor(*chosen);
      emit ColorChanged();
    }
  });
}

void TColorButton::SetColor(const QColor& color) {
  color_ = color;
  setIcon(Swatch(color, iconSize()));
}

TLayerPanel::TLayerPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("LayerPanel");
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 4, 4, 4);

  auto* brush = Named(new QGroupBox("Brush", this), "BrushGroup");
  auto* bl = new QHBoxLayout(brush);
  BrushPropertiesButton = Named(new QPushButton("Properties", brush), "BrushPropertiesButton");
  BrushPropertiesButton->setEnabled(false);
  bl->addWidget(BrushPropertiesButton);
  v->addWidget(brush);

  lblSelectedLayer = Named(new QLabel(this), "lblSelectedLayer");
  QFont bold = lblSelectedLayer->font();
  bold.setBold(true);
  lblSelectedLayer->setFont(bold);
  lblRectangle = Named(new QLabel("Rectangle:", this), "lblRectangle");
  v->addWidget(lblSelectedLayer);
  v->addWidget(lblRectangle);

  auto* general = Named(new QGroupBox("General", this), "GeneralGroup");
  auto* gl = new QVBoxLayout(general);
  LayerCropped = Named(new QCheckBox("Crop to Background", general), "LayerCropped", "Layer Crop to Background");
  LayerAspectRatio =
      Named(new QCheckBox("Aspect Ratio Locked", general), "LayerAspectRatio", "Layer Aspect Ratio Locked");
  gl->addWidget(LayerCropped);
  gl->addWidget(LayerAspectRatio);
  v->addWidget(general);

  auto* style = Named(new QGroupBox("Style", this), "StyleGroup");
  auto* g = new QGridLayout(style);
  LayerStyleBorder = Named(new QCheckBox("Border/Line:", style), "LayerStyleBorder");
  LayerStyleBorderColor = Named(new TColorButton(style), "LayerStyleBorderColor", "Click to set the border color");
  lblBorderWidth = Named(new QLabel("Width:", style), "lblBorderWidth");
  LayerStyleBorderWidth = Named(new QSpinBox(style), "LayerStyleBorderWidth");
  LayerStyleBorderWidth->setRange(0, 100);
  LayerStyleBorderWidth->setValue(0);
  LayerStyleSolidFill = Named(new QCheckBox("Solid Fill:", style), "LayerStyleSolidFill");
  LayerStyleSolidFillColor = Named(new TColorButton(style), "LayerStyleSolidFillColor", "Click to set the fill color");
  lblGradient = Named(new QLabel("Gradient:", style), "lblGradient");
  LayerStyleGradient = Named(new QComboBox(style), "LayerStyleGradient");
  LayerStyleGradient->addItems(LayerGradientItems());
  LayerStyleGradient->setIconSize(QSize(24, 14));
  LayerStyleFillColor2 =
      Named(new TColorButton(style), "LayerStyleFillColor2", "Click to set the secondary gradient color");
  lblOpacity = Named(new QLabel("Opacity:", style), "lblOpacity");
  LayerStyleOpacity = Named(new QSlider(Qt::Horizontal, style), "LayerStyleOpacity");
  LayerStyleOpacity->setRange(0, 100);
  LayerStyleOpacity->setValue(100);
  LayerStyleOpacity->setTickInterval(16);
  LayerStyleOpacity->setTickPosition(QSlider::TicksBelow);
  lblOperation = Named(new QLabel("Operation:", style), "lblOperation");
  LayerStyleOperation = Named(new QComboBox(style), "LayerStyleOperation");
  LayerStyleOperation->addItems(LayerOperationItems());
  lblFeather = Named(new QLabel("Edge Feather:", style), "lblFeather");
  LayerStyleEdgeFeather = Named(new QSpinBox(style), "LayerStyleEdgeFeather");
  LayerStyleEdgeFeather->setRange(0, 100);
  LayerStyleSoftShadow = Named(new QCheckBox("Soft Shadow", style), "LayerStyleSoftShadow");
  LayerStyleAntiAlias = Named(new QCheckBox("Anti-Alias", style), "LayerStyleAntiAlias");
  LayerStyleAntiAlias->setChecked(true);
  int row = 0;
  g->addWidget(LayerStyleBorder, row, 0);
  g->addWidget(LayerStyleBorderColor, row++, 1);
  g->addWidget(lblBorderWidth, row, 0, Qt::AlignRight);
  g->addWidget(LayerStyleBorderWidth, row++, 1);
  g->addWidget(LayerStyleSolidFill, row, 0);
  g->addWidget(LayerStyleSolidFillColor, row++, 1);
  g->addWidget(lblGradient, row, 0);
  g->addWidget(LayerStyleFillColor2, row++, 1);
  g->addWidget(LayerStyleGradient, row++, 0, 1, 2);
  g->addWidget(lblOpacity, row, 0);
  g->addWidget(LayerStyleOpacity, row++, 1);
  g->addWidget(lblOperation, row, 0);
  g->addWidget(LayerStyleOperation, row++, 1);
  g->addWidget(lblFeather, row, 0);
  g->addWidget(LayerStyleEdgeFeather, row++, 1);
  g->addWidget(LayerStyleSoftShadow, row, 0);
  g->addWidget(LayerStyleAntiAlias, row++, 1);
  v->addWidget(style);
  for (QWidget* w : std::initializer_list<QWidget*>{lblBorderWidth, LayerStyleBorderColor, LayerStyleBorderWidth,
                                                    LayerStyleSolidFillColor, lblGradient, LayerStyleGradient,
                                                    LayerStyleFillColor2})
    w->setEnabled(false);

  auto* layers = Named(new QGroupBox("Layers", this), "LayersGroup");
  auto* ll = new QVBoxLayout(layers);
  IELayerMView1 = Named(new QListWidget(layers), "IELayerMView1");
  IELayerMView1->setIconSize(QSize(kThumb, kThumb));
  IELayerMView1->setMinimumHeight(kThumb * 3);
  IELayerMView1->setItemDelegate(new TLayerRowDelegate(IELayerMView1));
  IELayerMView1->viewport()->installEventFilter(this);
  ll->addWidget(IELayerMView1);
  v->addWidget(layers, 1);

  const auto changed = [this] {
    if (!showing_) emit LayerControlChange();
  };
  const auto styled = [this] {
    if (!showing_) emit StyleControlChange();
  };
  for (QCheckBox* c : {LayerCropped, LayerAspectRatio, LayerStyleSoftShadow, LayerStyleAntiAlias})
    connect(c, &QCheckBox::toggled, this, changed);
  for (TColorButton* b : {LayerStyleBorderColor, LayerStyleSolidFillColor, LayerStyleFillColor2})
    connect(b, &TColorButton::ColorChanged, this, changed);
  for (QSpinBox* s : {LayerStyleBorderWidth, LayerStyleEdgeFeather}) connect(s, &QSpinBox::valueChanged, this, changed);
  connect(LayerStyleOpacity, &QSlider::valueChanged, this, changed);
  connect(LayerStyleOperation, &QComboBox::currentIndexChanged, this, changed);
  connect(LayerStyleBorder, &QCheckBox::clicked, this, styled);
  connect(LayerStyleSolidFill, &QCheckBox::clicked, this, styled);
  connect(LayerStyleGradient, &QComboBox::currentIndexChanged, this, styled);
  connect(IELayerMView1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (!showing_) emit LayerClicked(item->data(Qt::UserRole).toInt());
  });
  connect(IELayerMView1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!showing_) emit LayerVisibilityChanged(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
  });
}

QRect TLayerPanel::LockButtonRect(const QRect& rowRect) {
  return QRect(rowRect.right() - kLockButton - 1, rowRect.center().y() - kLockButton / 2, kLockButton, kLockButton);
}

bool TLayerPanel::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched != IELayerMView1->viewport() ||
      (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick))
    return QWidget::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->position().toPoint();
  QListWidgetItem* item = IELayerMView1->itemAt(at);
  if (mouse->button() != Qt::LeftButton || !item || !LockButtonRect(IELayerMView1->visualItemRect(item)).contains(at))
    return QWidget::eventFilter(watched, event);
  // The button takes the whole click: the row's selection stays as it was.
  if (type == QEvent::MouseButtonRelease && !showing_) {
    const int index = item->data(Qt::UserRole).toInt();
    const bool locked = !item->data(kLockedRole).toBool();
    emit LayerLockChanged(index, locked);  // the receiver may rebuild the list: item is gone then
  }
  return true;
}

void TLayerPanel::Show(const TLayerPanelState& s) {
  showing_ = true;
  lblSelectedLayer->setText(s.caption);
  lblRectangle->setText(s.rectangle);
  LayerCropped->setChecked(s.cropped);
  LayerAspectRatio->setChecked(s.aspectRatioLocked);
  LayerStyleBorder->setEnabled(s.borderEnabled);
  LayerStyleBorder->setChecked(s.borderChecked);
  LayerStyleBorderColor->SetColor(s.borderColor);
  LayerStyleBorderWidth->setValue(s.borderWidth);
  LayerStyleSolidFill->setEnabled(s.fillEnabled);
  LayerStyleSolidFill->setChecked(s.fillChecked);
  LayerStyleSolidFillColor->SetColor(s.fillColor);
  LayerStyleGradient->setCurrentIndex(s.gradient);
  LayerStyleFillColor2->SetColor(s.fillColor2);
  // The gradient list draws each kind from the fill colour to the second colour.
  const QColor c1 = s.fillChecked ? s.fillColor : kGradientListColor1;
  const QColor c2 = s.gradient > 0 ? s.fillColor2 : kGradientListColor2;
  for (int i = 0; i < LayerStyleGradient->count(); ++i) {
    QImage icon(LayerStyleGradient->iconSize(), QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    FillGradient(&icon, icon.rect(), TFillGradient(i), c1, c2);
    LayerStyleGradient->setItemIcon(i, QIcon(QPixmap::fromImage(icon)));
  }
  EnableDependentControls(s);
  LayerStyleOpacity->setValue(s.opacity);
  LayerStyleSoftShadow->setChecked(s.softShadow);
  LayerStyleOperation->setCurrentIndex(s.operation);
  LayerStyleEdgeFeather->setValue(s.edgeFeather);
  LayerStyleAntiAlias->setChecked(s.antiAlias);
  showing_ = false;
}

TLayerPanelState TLayerPanel::Read() const {
  TLayerPanelState s;
  s.caption = lblSelectedLayer->text();
  s.rectangle = lblRectangle->text();
  s.cropped = LayerCropped->isChecked();
  s.aspectRatioLocked = LayerAspectRatio->isChecked();
  s.borderEnabled = LayerStyleBorder->isEnabled();
  s.borderChecked = LayerStyleBorder->isChecked();
  s.borderColor = LayerStyleBorderColor->Color();
  s.borderWidth = LayerStyleBorderWidth->value();
  s.borderWidthEnabled = LayerStyleBorderWidth->isEnabled();
  s.fillEnabled = LayerStyleSolidFill->isEnabled();
  s.fillChecked = LayerStyleSolidFill->isChecked();
  s.fillColor = LayerStyleSolidFillColor->Color();
  s.fillColorEnabled = LayerStyleSolidFillColor->isEnabled();
  s.gradientEnabled = LayerStyleGradient->isEnabled();
  s.gradient = LayerStyleGradient->currentIndex();
  s.fillColor2 = LayerStyleFillColor2->Color();
  s.fillColor2Enabled = LayerStyleFillColor2->isEnabled();
  s.opacity = LayerStyleOpacity->value();
  s.softShadow = LayerStyleSoftShadow->isChecked();
  s.operation = LayerStyleOperation->currentIndex();
  s.edgeFeather = LayerStyleEdgeFeather->value();
  s.antiAlias = LayerStyleAntiAlias->isChecked();
  return s;
}

void TLayerPanel::EnableStyleControls(TLayerKind kind) {
  TLayerPanelState s = Read();
  editor::EnableStyleControls(&s, kind);
  EnableDependentControls(s);
}

void TLayerPanel::EnableDependentControls(const TLayerPanelState& s) {
  lblBorderWidth->setEnabled(s.borderWidthEnabled);
  LayerStyleBorderColor->setEnabled(s.borderWidthEnabled);
  LayerStyleBorderWidth->setEnabled(s.borderWidthEnabled);
  LayerStyleSolidFillColor->setEnabled(s.fillColorEnabled);
  lblGradient->setEnabled(s.gradientEnabled);
  LayerStyleGradient->setEnabled(s.gradientEnabled);
  LayerStyleFillColor2->setEnabled(s.fillColor2Enabled);
}

void TLayerPanel::ShowLayers(const TDocument& document) {
  showing_ = true;
  IELayerMView1->clear();
  const QList<TLayer>& layers = document.Layers();
  for (int i = int(layers.size()) - 1; i >= 0; --i) {
    const TLayer& l = layers[i];
    const QString name = l.name.isEmpty() ? QString("Layer %1").arg(i) : l.name;
    // Image layers (the background among them) are scaled straight from their picture: drawing a
    // large picture whole on every refresh would slow each change in the panel down.
    const QImage shown = l.kind == TLayerKind::Image && !l.image.isNull()
                             ? l.image.scaled(kThumb * 4, kThumb * 4, Qt::KeepAspectRatio, Qt::FastTransformation)
                             : RenderLayer(l);
    auto* item = new QListWidgetItem(QString("%1\n%2 x %3 (%4, %5)")
                                         .arg(name)
                                         .arg(qRound(l.rect.width()))
                                         .arg(qRound(l.rect.height()))
                                         .arg(qRound(l.rect.x()))
                                         .arg(qRound(l.rect.y())),
                                     IELayerMView1);
    if (!shown.isNull())
      item->setIcon(QIcon(QPixmap::fromImage(shown.scaled(kThumb, kThumb, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
    item->setData(Qt::UserRole, i);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(l.visible ? Qt::Checked : Qt::Unchecked);
    item->setData(kLockedRole, l.locked);
    item->setToolTip(l.locked ? QString("%1 (locked)").arg(name) : name);
    if (l.selected || i == document.CurrentLayer()) item->setSelected(true);
  }
  showing_ = false;
}

}  // namespace korvana::editor
