#include "viewer/options/ColorButton.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QWidgetAction>

namespace korvana::viewer {
namespace {

TColorButton::Chooser& OtherColorsChooser() {
  static TColorButton::Chooser chooser = [](QWidget* parent, TColor current) -> std::optional<TColor> {
    const QColor start = ColorToQColor(current, parent ? parent->palette() : QPalette(), Qt::black);
    const QColor picked = QColorDialog::getColor(start, parent, QStringLiteral("Color"));
    if (!picked.isValid()) return std::nullopt;
    return QColorToColor(picked);
  };
  return chooser;
}

// The standard colours of the menu's grid, four rows of four.
constexpr TColor kGrid[] = {clBlack, clMaroon, clGreen, clOlive, clNavy,   clPurple, clTeal,   clGray,
                            clSilver, clRed,   clLime,  clYellow, clBlue,  clFuchsia, clAqua,  clWhite};

}  // namespace

TColorButton::TColorButton(const QString& name, bool opensColorDialog, QWidget* parent)
    : QToolButton(parent), opensDialog_(opensColorDialog) {
  setObjectName(name);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setFocusPolicy(Qt::StrongFocus);
  if (opensDialog_) {
    connect(this, &QToolButton::clicked, this, &TColorButton::ChooseOtherColor);
  } else {
    BuildMenu();
    setPopupMode(QToolButton::InstantPopup);
  }
}

void TColorButton::BuildMenu() {
  auto* menu = new QMenu(this);
  menu->setTitle(QStringLiteral("Color Window"));
  menu->setTearOffEnabled(false);
  QAction* none = menu->addAction(QStringLiteral("No Color"));
  connect(none, &QAction::triggered, this, [this] { SetSelectedColor(clNone); });
  QAction* automatic = menu->addAction(QStringLiteral("Automatic"));
  connect(automatic, &QAction::triggered, this, [this] { SetSelectedColor(clDefault); });
  auto* gridHost = new QWidget(menu);
  auto* grid = new QGridLayout(gridHost);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(2);
  for (int i = 0; i < int(std::size(kGrid)); ++i) {
    auto* cell = new QToolButton(gridHost);
    QString ident;
    ColorToIdent(kGrid[i], &ident);
    cell->setToolTip(ident);
    cell->setFixedSize(18, 18);
    QPixmap swatch(12, 12);
    swatch.fill(ColorToQColor(kGrid[i], palette()));
    cell->setIcon(QIcon(swatch));
    const TColor c = kGrid[i];
    connect(cell, &QToolButton::clicked, this, [this, menu, c] {
      menu->close();
      SetSelectedColor(c);
    });
    grid->addWidget(cell, i / 4, i % 4);
  }
  auto* gridAction = new QWidgetAction(menu);
  gridAction->setDefaultWidget(gridHost);
  menu->addAction(gridAction);
  menu->addSeparator();
  QAction* other = menu->addAction(QStringLiteral("Other Colors..."));
  connect(other, &QAction::triggered, this, &TColorButton::ChooseOtherColor);
  setMenu(menu);
}

void TColorButton::SetSelectedColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  setToolTip(ColorToString(color_));
  update();
  emit ColorChange();
}

void TColorButton::SetMetrics(int buttonHeight, int colorSize, int arrowWidth) {
  buttonHeight_ = buttonHeight;
  colorSize_ = colorSize;
  arrowWidth_ = arrowWidth;
  updateGeometry();
  update();
}

QSize TColorButton::sizeHint() const {
  return QSize(colorSize_ + 12 + (opensDialog_ ? 0 : arrowWidth_), buttonHeight_);
}

void TColorButton::SetOtherColorsChooser(Chooser chooser) { OtherColorsChooser() = std::move(chooser); }

void TColorButton::ChooseOtherColor() {
  if (const std::optional<TColor> c = OtherColorsChooser()(window(), color_)) SetSelectedColor(*c);
}

void TColorButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  option.features &= ~QStyleOptionToolButton::HasMenu;
  option.icon = QIcon();
  option.text.clear();
  style()->drawComplexControl(QStyle::CC_ToolButton, &option, &p, this);
  const int swatchWidth = colorSize_;
  const int swatchHeight = qMin(colorSize_, height() - 6);
  const QRect swatch(6, (height() - swatchHeight) / 2, swatchWidth, swatchHeight);
  if (color_ == clNone) {
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
    p.drawLine(swatch.bottomLeft(), swatch.topRight());
  } else {
    const QColor fill = ColorToQColor(color_, palette(), palette().color(QPalette::ButtonText));
    p.fillRect(swatch, fill);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
  }
  if (!opensDialog_) {
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = QRect(width() - arrowWidth_ - 2, 0, arrowWidth_, height());
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
  }
}

}  // namespace korvana::viewer
