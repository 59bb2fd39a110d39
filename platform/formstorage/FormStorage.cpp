#include "platform/formstorage/FormStorage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QVariant>
#include <cmath>
#include <optional>

namespace korvana {
namespace {

const QString kNormPos = QStringLiteral("NormPos");
const QString kShowCmd = QStringLiteral("ShowCmd");
const QString kFlags = QStringLiteral("Flags");
const QString kPixelsPerInch = QStringLiteral("PixelsPerInch");
const QString kMinMaxPos = QStringLiteral("MinMaxPos");

constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
constexpr int kRestoreToMaximized = 2;  // Flags bit: a minimized window was maximized before
constexpr int kMaxExtent = 32767;

std::optional<int> ParseInt(const QString& text) {
  if (text.isEmpty()) return 0;
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  return ok ? std::optional<int>(v) : std::nullopt;
}

// Radio buttons of a group box in the order the box holds them.
QList<QAbstractButton*> RadioButtons(QObject* o) {
  QList<QAbstractButton*> out;
  if (auto* group = qobject_cast<QButtonGroup*>(o)) return group->buttons();
  if (auto* box = qobject_cast<QGroupBox*>(o))
    for (QRadioButton* b : box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) out.append(b);
  return out;
}

std::optional<int> GetItemIndex(QObject* o) {
  if (auto* c = qobject_cast<QComboBox*>(o)) return c->currentIndex();
  if (auto* l = qobject_cast<QListWidget*>(o)) return l->currentRow();
  if (auto* v = qobject_cast<QAbstractItemView*>(o)) return v->currentIndex().isValid() ? v->currentIndex().row() : -1;
  if (auto* t = qobject_cast<QTabWidget*>(o)) return t->currentIndex();
  if (auto* s = qobject_cast<QStackedWidget*>(o)) return s->currentIndex();
  if (qobject_cast<QButtonGroup*>(o) || qobject_cast<QGroupBox*>(o)) {
    const QList<QAbstractButton*> buttons = RadioButtons(o);
    for (int i = 0; i < buttons.size(); ++i)
      if (buttons[i]->isChecked()) return i;
    return -1;
  }
  return std::nullopt;
}

bool SetItemIndex(QObject* o, int index) {
  auto inRange = [&](int count) { return index >= -1 && index < count; };
  if (auto* c = qobject_cast<QComboBox*>(o)) {
    if (!inRange(c->count())) return false;
    c->setCurrentIndex(index);
    return true;
  }
  if (auto* l = qobject_cast<QListWidget*>(o)) {
    if (!inRange(l->count())) return false;
    l->setCurrentRow(index);
    return true;
  }
  if (auto* v = qobject_cast<QAbstractItemView*>(o)) {
    if (!v->model() || !inRange(v->model()->rowCount(v->rootIndex()))) return false;
    v->setCurrentIndex(index < 0 ? QModelIndex() : v->model()->index(index, 0, v->rootIndex()));
    return true;
  }
  if (auto* t = qobject_cast<QTabWidget*>(o)) {
    if (index < 0 || index >= t->count()) return false;
    t->setCurrentIndex(index);
    return true;
  }
  if (auto* s = qobject_cast<QStackedWidget*>(o)) {
    if (index < 0 || index >= s->count()) return false;
    s->setCurrentIndex(index);
    return true;
  }
  if (qobject_cast<QButtonGroup*>(o) || qobject_cast<QGroupBox*>(o)) {
    const QList<QAbstractButton*> buttons = RadioButtons(o);
    if (!inRange(int(buttons.size()))) return false;
    if (index >= 0) {
      buttons[index]->setChecked(true);
      return true;
    }
    // No choice: an exclusive group refuses to uncheck its last button, so lift that briefly.
    auto* group = qobject_cast<QButtonGroup*>(o);
    const bool exclusive = group && group->exclusive();
    if (group) group->setExclusive(false);
    for (QAbstractButton* b : buttons) {
      const bool autoExclusive = b->autoExclusive();
      b->setAutoExclusive(false);
      b->setChecked(false);
      b->setAutoExclusive(autoExclusive);
    }
    if (group) group->setExclusive(exclusive);
    return true;
  }
  return false;
}

std::optional<int> GetIntValue(QObject* o) {
  if (auto* s = qobject_cast<QAbstractSlider*>(o)) return s->value();
  if (auto* s = qobject_cast<QSpinBox*>(o)) return s->value();
  if (auto* s = qobject_cast<QDoubleSpinBox*>(o)) return int(std::lround(s->value()));
  if (auto* p = qobject_cast<QProgressBar*>(o)) return p->value();
  return std::nullopt;
}

bool SetIntValue(QObject* o, int v) {
  if (auto* s = qobject_cast<QAbstractSlider*>(o)) {
    s->setValue(v);
    return true;
  }
  if (auto* s = qobject_cast<QSpinBox*>(o)) {
    s->setValue(v);
    return true;
  }
  if (auto* s = qobject_cast<QDoubleSpinBox*>(o)) {
    s->setValue(v);
    return true;
  }
  if (auto* p = qobject_cast<QProgressBar*>(o)) {
    p->setValue(v);
    return true;
  }
  return false;
}

std::optional<bool> GetChecked(QObject* o) {
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->isChecked();
  if (auto* a = qobject_cast<QAction*>(o)) return a->isChecked();
  if (auto* g = qobject_cast<QGroupBox*>(o); g && g->isCheckable()) return g->isChecked();
  return std::nullopt;
}

bool SetChecked(QObject* o, bool v) {
  if (auto* b = qobject_cast<QAbstractButton*>(o)) {
    b->setChecked(v);
    return true;
  }
  if (auto* a = qobject_cast<QAction*>(o)) {
    a->setChecked(v);
    return true;
  }
  if (auto* g = qobject_cast<QGroupBox*>(o); g && g->isCheckable()) {
    g->setChecked(v);
    return true;
  }
  return false;
}

std::optional<QString> GetText(QObject* o, bool caption) {
  if (!caption) {
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(o)) return c->currentText();
    if (auto* s = qobject_cast<QSpinBox*>(o)) return s->cleanText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(o)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(o)) return t->toPlainText();
  }
  if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
  if (caption) {
    if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title();
    if (auto* a = qobject_cast<QAction*>(o)) return a->text();
    if (auto* m = qobject_cast<QMenu*>(o)) return m->title();
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) return w->windowTitle();
  }
  return std::nullopt;
}

bool SetText(QObject* o, const QString& v, bool caption) {
  if (!caption) {
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
    e->setText(v);
    return true;
  }
    if (auto* c = qobject_cast<QComboBox*>(o)) {
      if (c->isEditable()) c->setEditText(v);
      else c->setCurrentText(v);  // selects the item with that text, if any
      return true;
    }
    if (auto* s = qobject_cast<QSpinBox*>(o)) {
      const std::optional<int> n = ParseInt(v.trimmed());
      if (!n) return false;
      s->setValue(*n);
      return true;
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(o)) {
      p->setPlainText(v);
      return true;
    }
    if (auto* t = qobject_cast<QTextEdit*>(o)) {
      t->setPlainText(v);
      return true;
    }
  }
  if (auto* l = qobject_cast<QLabel*>(o)) {
    l->setText(v);
    return true;
  }
  if (auto* b = qobject_cast<QAbstractButton*>(o)) {
    b->setText(v);
    return true;
  }
  if (caption) {
    if (auto* g = qobject_cast<QGroupBox*>(o)) {
    g->setTitle(v);
    return true;
  }
    if (auto* a = qobject_cast<QAction*>(o)) {
      a->setText(v);
      return true;
    }
    if (auto* m = qobject_cast<QMenu*>(o)) {
      m->setTitle(v);
      return true;
    }
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) {
      w->setWindowTitle(v);
      return true;
    }
  }
  return false;
}

std::optional<TColor> GetColor(QObject* o) {
  const QVariant tcolor = o->property("selectedColor");
  if (tcolor.isValid()) {
    bool ok = false;
    const qulonglong v = tcolor.toULongLong(&ok);
    if (ok && v <= 0xFFFFFFFFull) return TColor(v);
    return std::nullopt;
  }
  const QVariant color = o->property("color");
  if (color.isValid() && color.canConvert<QColor>()) return QColorToColor(color.value<QColor>());
  return std::nullopt;
}

bool SetColor(QObject* o, TColor v) {
  if (o->property("selectedColor").isValid()) return o->setProperty("selectedColor", QVariant::fromValue(uint(v)));
  const QVariant color = o->property("color");
  if (color.isValid() && color.canConvert<QColor>()) {
    auto* w = qobject_cast<QWidget*>(o);
    return o->setProperty("color", ColorToQColor(v, w ? w->palette() : QGuiApplication::palette()));
  }
  return false;
}

std::optional<bool> GetEnabled(QObject* o) {
  if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
  if (auto* w = qobject_cast<QWidget*>(o)) return w->parentWidget() ? w->isEnabledTo(w->parentWidget()) : w->isEnabled();
  return std::nullopt;
}

bool SetEnabled(QObject* o, bool v) {
  if (auto* a = qobject_cast<QAction*>(o)) {
    a->setEnabled(v);
    return true;
  }
  if (auto* w = qobject_cast<QWidget*>(o)) {
    w->setEnabled(v);
    return true;
  }
  return false;
}

std::optional<bool> GetVisible(QObject* o) {
  if (auto* a = qobject_cast<QAction*>(o)) return a->isVisible();
  if (auto* w = qobject_cast<QWidget*>(o)) return w->parentWidget() ? w->isVisibleTo(w->parentWidget()) : w->isVisible();
  return std::nullopt;
}

bool SetVisible(QObject* o, bool v) {
  if (auto* a = qobject_cast<QAction*>(o)) {
    a->setVisible(v);
    return true;
  }
  if (auto* w = qobject_cast<QWidget*>(o)) {
    w->setVisible(v);
    return true;
  }
  return false;
}

std::optional<QStringList> GetItems(QObject* o) {
  if (auto* c = qobject_cast<QComboBox*>(o)) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out.append(c->itemText(i));
    return out;
  }
  if (auto* l = qobject_cast<QListWidget*>(o)) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out.append(l->item(i)->text());
    return out;
  }
  return std::nullopt;
}

bool SetItems(QObject* o, const QStringList& items) {
  if (auto* c = qobject_cast<QComboBox*>(o)) {
    // The edit text of an editable box is its own setting ("_Text"); a new item list keeps it.
    const QString text = c->currentText();
    c->clear();
    c->addItems(items);
    if (c->isEditable()) c->setEditText(text);
    return true;
  }
  if (auto* l = qobject_cast<QListWidget*>(o)) {
    l->clear();
    l->addItems(items);
    return true;
  }
  return false;
}

std::optional<QStringList> GetLines(QObject* o) {
  QString text;
  if (auto* p = qobject_cast<QPlainTextEdit*>(o)) text = p->toPlainText();
  else if (auto* t = qobject_cast<QTextEdit*>(o)) text = t->toPlainText();
  else return std::nullopt;
  if (text.isEmpty()) return QStringList();
  return text.split(u'\n');
}

bool SetLines(QObject* o, const QStringList& lines) {
  if (auto* p = qobject_cast<QPlainTextEdit*>(o)) {
    p->setPlainText(lines.join(u'\n'));
    return true;
  }
  if (auto* t = qobject_cast<QTextEdit*>(o)) {
    t->setPlainText(lines.join(u'\n'));
    return true;
  }
  return false;
}

// The rectangle stored in "NormPos", when it is a usable window rectangle.
std::optional<QRect> ParseRect(const QString& text) {
  const QStringList parts = text.split(u',');
  if (parts.size() != 4) return std::nullopt;
  int v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].trimmed().toInt(&ok);
    if (!ok || v[i] < -kMaxExtent || v[i] > kMaxExtent) return std::nullopt;
  }
  const int w = v[2] - v[0], h = v[3] - v[1];
  if (w <= 0 || h <= 0 || w > kMaxExtent || h > kMaxExtent) return std::nullopt;
  return QRect(v[0], v[1], w, h);
}

// Keeps the title area of a window on a screen.
QRect OntoAScreen(QRect r) {
  const QRect top(r.left(), r.top(), r.width(), std::min(r.height(), 32));
  for (QScreen* s : QGuiApplication::screens())
    if (s->availableGeometry().intersects(top)) return r;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return r;
  const QRect avail = primary->availableGeometry();
  r.setSize(r.size().boundedTo(avail.size()));
  r.moveTopLeft(avail.topLeft());
  return r;
}

}  // namespace

QString StoredPropertyName(StoredProperty property) {
  switch (property) {
    case StoredProperty::Checked: return QStringLiteral("Checked");
    case StoredProperty::Down: return QStringLiteral("Down");
    case StoredProperty::ItemIndex: return QStringLiteral("ItemIndex");
    case StoredProperty::Position: return QStringLiteral("Position");
    case StoredProperty::Value: return QStringLiteral("Value");
    case StoredProperty::Text: return QStringLiteral("Text");
    case StoredProperty::Caption: return QStringLiteral("Caption");
    case StoredProperty::SelectedColor: return QStringLiteral("SelectedColor");
    case StoredProperty::Selected: return QStringLiteral("Selected");
    case StoredProperty::Enabled: return QStringLiteral("Enabled");
    case StoredProperty::Visible: return QStringLiteral("Visible");
    case StoredProperty::Items: return QStringLiteral("Items");
    case StoredProperty::Lines: return QStringLiteral("Lines");
  }
  return QString();
}

QString StoredPropKey(const StoredProp& prop) {
  if (!prop.key.isEmpty()) return prop.key;
  if (!prop.object || prop.object->objectName().isEmpty()) return QString();
  return prop.object->objectName() + u'_' + StoredPropertyName(prop.property);
}

bool WriteStoredProp(TIniFileStorage& storage, const QString& section, const StoredProp& prop) {
  QObject* o = prop.object.data();
  const QString key = StoredPropKey(prop);
  if (!o || key.isEmpty()) return false;
  switch (prop.property) {
    case StoredProperty::Checked:
    case StoredProperty::Down:
      if (auto v = GetChecked(o)) return storage.WriteBool(section, key, *v);
      return false;
    case StoredProperty::ItemIndex:
      if (auto v = GetItemIndex(o)) return storage.WriteInteger(section, key, *v);
      return false;
    case StoredProperty::Position:
    case StoredProperty::Value:
      if (auto v = GetIntValue(o)) return storage.WriteInteger(section, key, *v);
      return false;
    case StoredProperty::Text:
    case StoredProperty::Caption:
      if (auto v = GetText(o, prop.property == StoredProperty::Caption)) return storage.WriteString(section, key, *v);
      return false;
    case StoredProperty::SelectedColor:
    case StoredProperty::Selected:
      if (auto v = GetColor(o)) return storage.WriteColor(section, key, *v);
      return false;
    case StoredProperty::Enabled:
      if (auto v = GetEnabled(o)) return storage.WriteBool(section, key, *v);
      return false;
    case StoredProperty::Visible:
      if (auto v = GetVisible(o)) return storage.WriteBool(section, key, *v);
      return false;
    case StoredProperty::Items:
      if (auto v = GetItems(o)) return storage.WriteStringList(section, key, *v);
      return false;
    case StoredProperty::Lines:
      if (auto v = GetLines(o)) return storage.WriteStringList(section, key, *v);
      return false;
  }
  return false;
}

bool ReadStoredProp(const TIniFileStorage& storage, const QString& section, const StoredProp& prop) {
  QObject* o = prop.object.data();
  const QString key = StoredPropKey(prop);
  if (!o || key.isEmpty()) return false;
  if (prop.property == StoredProperty::Items || prop.property == StoredProperty::Lines) {
    const std::optional<QStringList> list = storage.TryReadStringList(section, key);
    if (!list) return false;
    return prop.property == StoredProperty::Items ? SetItems(o, *list) : SetLines(o, *list);
  }
  if (!storage.ValueExists(section, key)) return false;
  const QString text = storage.ReadString(section, key);
  switch (prop.property) {
    case StoredProperty::Checked:
    case StoredProperty::Down:
    case StoredProperty::Enabled:
    case StoredProperty::Visible: {
      const std::optional<bool> v = TIniFileStorage::ParseBool(text);
      if (!v) return false;
      if (prop.property == StoredProperty::Enabled) return SetEnabled(o, *v);
      if (prop.property == StoredProperty::Visible) return SetVisible(o, *v);
      return SetChecked(o, *v);
    }
    case StoredProperty::ItemIndex:
    case StoredProperty::Position:
    case StoredProperty::Value: {
      const std::optional<int> v = ParseInt(text);
      if (!v) return false;
      return prop.property == StoredProperty::ItemIndex ? SetItemIndex(o, *v) : SetIntValue(o, *v);
    }
    case StoredProperty::Text:
    case StoredProperty::Caption:
      return SetText(o, text, prop.property == StoredProperty::Caption);
    case StoredProperty::SelectedColor:
    case StoredProperty::Selected: {
      bool ok = false;
      const TColor c = StringToColor(text, &ok);
      return ok && SetColor(o, c);
    }
    case StoredProperty::Items:
    case StoredProperty::Lines:
      break;
  }
  return false;
}

TFormStorage::TFormStorage(QWidget* form, TIniFileStorage* storage, const QString& appStoragePath)
    : QObject(form), form_(form), storage_(storage) {
  section_ = appStoragePath;
  while (section_.endsWith(u'\\')) section_.chop(1);
  setObjectName(QStringLiteral("FormStorage1"));
}

void TFormStorage::AddStoredProp(QObject* object, StoredProperty property, const QString& key) {
  props_.push_back(StoredProp{object, property, key});
}

void TFormStorage::SetAutoRestoreAndSave(bool on) {
  if (!form_ || on == autoMode_) return;
  autoMode_ = on;
  if (on) form_->installEventFilter(this);
  else form_->removeEventFilter(this);
}

bool TFormStorage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_) {
    if (event->type() == QEvent::Show && !restoredOnShow_) {
      restoredOnShow_ = true;
      Restore();
    } else if (event->type() == QEvent::Close && restoredOnShow_) {
      if (!Save() && storage_) emit SaveFailed(storage_->FileName());
    }
  }
  return QObject::eventFilter(watched, event);
}

namespace {

// After writes: the storage either saved them or keeps them for its owner's own save.
bool SavedOrLeftToOwner(const TIniFileStorage& storage) { return !storage.AutoFlush() || !storage.HasPendingChanges(); }

}  // namespace

bool TFormStorage::SaveFormPlacement() {
  if (!form_ || !storage_ || !storePlacement_) return true;
  QRect r = form_->normalGeometry();
  if (!r.isValid()) r = form_->geometry();
  QScreen* screen = form_->screen();
  const int ppi = screen ? int(std::lround(screen->logicalDotsPerInch())) : 96;
  const Qt::WindowStates state = form_->windowState();
  if (storeState_) {
    int showCmd = kShowNormal;
    if (state & Qt::WindowMinimized) showCmd = kShowMinimized;
    else if (state & Qt::WindowMaximized) showCmd = kShowMaximized;
    const int flags = (state & Qt::WindowMinimized) && (state & Qt::WindowMaximized) ? kRestoreToMaximized : 0;
    storage_->WriteInteger(section_, kFlags, flags);
    storage_->WriteInteger(section_, kShowCmd, showCmd);
  }
  storage_->WriteInteger(section_, kPixelsPerInch, ppi);
  if (storeState_) storage_->WriteString(section_, kMinMaxPos, QStringLiteral("-1,-1,-1,-1"));
  storage_->WriteString(section_, kNormPos,
                        QStringLiteral("%1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.left() + r.width()).arg(r.top() + r.height()));
  return SavedOrLeftToOwner(*storage_);
}

bool TFormStorage::RestoreFormPlacement() {
  if (!form_ || !storage_ || !storePlacement_) return false;
  const std::optional<QRect> rect = ParseRect(storage_->ReadString(section_, kNormPos));
  if (!rect) return false;
  const QRect r = OntoAScreen(*rect);
  const bool wasMaximized = form_->windowState() & Qt::WindowMaximized;
  if (wasMaximized) form_->setWindowState(form_->windowState() & ~Qt::WindowMaximized);
  form_->setGeometry(r);
  bool maximize = wasMaximized;
  if (storeState_) {
    const int showCmd = storage_->ReadInteger(section_, kShowCmd, 0);
    const int flags = storage_->ReadInteger(section_, kFlags, 0);
    if (showCmd == kShowMaximized || (showCmd == kShowMinimized && (flags & kRestoreToMaximized)))
      maximize = true;
    else if (showCmd == kShowNormal || showCmd == kShowMinimized)
      maximize = false;
  }
  if (maximize) form_->setWindowState((form_->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
  return true;
}

bool TFormStorage::SaveProperties() {
  if (!storage_) return true;
  for (const StoredProp& p : props_) WriteStoredProp(*storage_, section_, p);
  return SavedOrLeftToOwner(*storage_);
}

void TFormStorage::RestoreProperties() {
  if (!storage_) return;
  for (const StoredProp& p : props_) ReadStoredProp(*storage_, section_, p);
}

bool TFormStorage::Save() {
  const bool placement = SaveFormPlacement();
  const bool properties = SaveProperties();
  return placement && properties;
}

void TFormStorage::Restore() {
  RestoreFormPlacement();
  RestoreProperties();
}

}  // namespace korvana
