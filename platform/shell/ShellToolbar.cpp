#include "platform/shell/ShellToolbar.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

#include "platform/shell/ShellViews.h"
#include "platform/text/TextCodec.h"

namespace korvana::shell {

TVirtualShellToolbar::TVirtualShellToolbar(QWidget* parent) : QWidget(parent) {
  setAcceptDrops(true);
  setToolTip(QStringLiteral("Drag Here"));
  setMinimumHeight(0);
  setFixedHeight(kRowHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString TVirtualShellToolbar::ButtonCaption(int i) const {
  return i >= 0 && i < ButtonCount() ? buttons_[static_cast<size_t>(i)].caption : QString();
}

QStringList TVirtualShellToolbar::ButtonCaptions() const {
  QStringList out;
  for (const auto& b : buttons_) out << b.caption;
  return out;
}

QToolButton* TVirtualShellToolbar::ButtonWidget(int i) const {
  return i >= 0 && i < static_cast<int>(widgets_.size()) ? widgets_[static_cast<size_t>(i)] : nullptr;
}

bool TVirtualShellToolbar::AddButton(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return false;
  buttons_.push_back({folder, ShortcutCaption(folder)});
  Rebuild();
  return true;
}

bool TVirtualShellToolbar::RemoveButton(int index) {
  if (index < 0 || index >= ButtonCount()) return false;
  buttons_.erase(buttons_.begin() + index);
  Rebuild();
  return true;
}

void TVirtualShellToolbar::Clear() {
  buttons_.clear();
  Rebuild();
}

void TVirtualShellToolbar::EndUpdate() {
  if (updating_ > 0) --updating_;
  if (updating_ == 0 && dirty_) Rebuild();
}

void TVirtualShellToolbar::Rebuild() {
  if (updating_ > 0) {
    dirty_ = true;
    return;
  }
  dirty_ = false;
  for (QToolButton* w : widgets_) w->deleteLater();
  widgets_.clear();
  for (size_t i = 0; i < buttons_.size(); ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("ShellToolbarButton%1").arg(i + 1));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setText(buttons_[i].caption);
    b->setToolTip(buttons_[i].path);
    b->setIcon(ShellIcon(TNamespace::FileSystemItem(buttons_[i].path, true)));
    const QString path = buttons_[i].path;
    connect(b, &QToolButton::clicked, this, [this, path] {
      if (OnButtonClick) OnButtonClick(path);
      emit ButtonClicked(path);
    });
    b->show();
    widgets_.push_back(b);
  }
  Place();
  UpdateHeight();
}

int TVirtualShellToolbar::Columns() const { return std::max(1, width() / kButtonWidth); }

int TVirtualShellToolbar::ContentHeight() const {
  const int n = ButtonCount();
  const int rows = n == 0 ? 1 : (n + Columns() - 1) / Columns();
  return rows * kRowHeight;
}

void TVirtualShellToolbar::Place() {
  const int cols = Columns();
  for (size_t i = 0; i < widgets_.size(); ++i) {
    const int r = static_cast<int>(i) / cols;
    const int c = static_cast<int>(i) % cols;
    widgets_[i]->setGeometry(c * kButtonWidth, r * kRowHeight, kButtonWidth, kRowHeight);
  }
}

void TVirtualShellToolbar::UpdateHeight() { setFixedHeight(autoSize_ ? ContentHeight() : barHeight_); }

void TVirtualShellToolbar::SetAutoSize(bool on) {
  autoSize_ = on;
  UpdateHeight();
}

void TVirtualShellToolbar::SetBarHeight(int pixels) {
  barHeight_ = std::max(0, pixels);
  if (!autoSize_) setFixedHeight(barHeight_);
}

void TVirtualShellToolbar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Place();
  if (autoSize_ && height() != ContentHeight()) UpdateHeight();
}

bool TVirtualShellToolbar::SaveToFile(const QString& path, QString* error) const {
  return WriteFileAtomic(path, ShortcutFileBytes(buttons_), error);
}

bool TVirtualShellToolbar::LoadFromFile(const QString& path) {
  QByteArray bytes;
  if (!ReadFileBytes(path, &bytes, qint64(4) << 20)) return false;
  bool recognised = false;
  std::vector<TShortcutButton> buttons = ParseShortcutFile(bytes, &recognised);
  if (!recognised) return false;
  buttons_ = std::move(buttons);
  Rebuild();
  if (OnCreateButtons) OnCreateButtons();
  return true;
}

void TVirtualShellToolbar::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir()) {
      event->acceptProposedAction();
      return;
    }
}

void TVirtualShellToolbar::dropEvent(QDropEvent* event) {
  bool added = false;
  BeginUpdate();
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    QString path = url.toLocalFile();
    if (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    if (QFileInfo(path).isDir()) {
      buttons_.push_back({path, ShortcutCaption(path)});
      dirty_ = true;
      added = true;
    }
  }
  EndUpdate();
  if (added) {
    event->acceptProposedAction();
    if (OnCreateButtons) OnCreateButtons();
  }
}

}  // namespace korvana::shell
