#include "slide_show/editor/CustomShowEditor.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/color/ColorCodec.h"
#include "platform/ui/MessageBox.h"
#include "shared/lists/CustomShowEntry.h"
#include "shared/lists/VflFile.h"
#include "slide_show/core/CustomShowList.h"

namespace korvana::carovex {
namespace {

void SetColor(QPushButton* b, const QString& text) {
  b->setProperty("colorText", text);
  bool ok = false;
  const TColor c = StringToColor(text, &ok);
  const QColor q = ok ? ColorToQColor(c, QGuiApplication::palette(), Qt::black) : QColor(Qt::black);
  b->setStyleSheet(QStringLiteral("background-color: %1;").arg(q.name()));
}

QSpinBox* Spin(QWidget* parent, const char* name, int lo, int hi, int value) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(lo, hi);
  s->setValue(value);
  return s;
}

}  // namespace

TCustomShowEditor::TCustomShowEditor(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CustomShowEditor"));
  setWindowTitle(QString::fromLatin1(kEditorCaption));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);
  setAcceptDrops(true);
  auto* root = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  auto button = [this](QBoxLayout* l, const char* name, const QString& caption, void (TCustomShowEditor::*h)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, h);
    l->addWidget(b);
    return b;
  };
  button(top, "LoadCustomShowButton2", QStringLiteral("Load Custom Show"), &TCustomShowEditor::LoadCustomShow1Click);
  SaveCustomShowButton1 =
      button(top, "SaveCustomShowButton1", QStringLiteral("Save Custom Show"), &TCustomShowEditor::SaveCustomShow1Click);
  button(top, "AddToFavoritesButton1", QStringLiteral("A&dd to List"), &TCustomShowEditor::AddToFavoritesButton1Click);
  MoveSelectedUpButton = button(top, "MoveSelectedUpButton", QStringLiteral("\u25B2"), &TCustomShowEditor::MoveSelectedUpButtonClick);
  MoveSelectedUpButton->setToolTip(QStringLiteral("Move Selected Up"));
  MoveSelectedDownButton =
      button(top, "MoveSelectedDownButton", QStringLiteral("\u25BC"), &TCustomShowEditor::MoveSelectedDownButtonClick);
  MoveSelectedDownButton->setToolTip(QStringLiteral("Move Selected Down"));
  top->addStretch();
  root->addLayout(top);

  CustomShowEditorListBox1 = new QListWidget(this);
  CustomShowEditorListBox1->setObjectName(QStringLiteral("CustomShowEditorListBox1"));
  CustomShowEditorListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  CustomShowEditorListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  CustomShowEditorListBox1->installEventFilter(this);
  CustomShowEditorListBox1->setMinimumSize(640, 300);
  connect(CustomShowEditorListBox1, &QListWidget::itemSelectionChanged, this,
          &TCustomShowEditor::CustomShowEditorListBox1Click);
  root->addWidget(CustomShowEditorListBox1, 1);

  auto* menu = new QMenu(this);
  RemoveDuplicates1 = menu->addAction(QStringLiteral("Remove Duplicates and Sort"), this, &TCustomShowEditor::RemoveDuplicates1Click);
  RemoveNonExistentImages1 =
      menu->addAction(QStringLiteral("Remove NonExistent Images"), this, &TCustomShowEditor::RemoveNonExistentImages1Click);
  menu->addAction(QStringLiteral("&Load Custom Show"), this, &TCustomShowEditor::LoadCustomShow1Click);
  SaveCustomShow1 = menu->addAction(QStringLiteral("&Save Custom Show"), this, &TCustomShowEditor::SaveCustomShow1Click);
  menu->addAction(QStringLiteral("Clos&e"), this, &TCustomShowEditor::Close1Click);
  RemoveDuplicates1->setObjectName(QStringLiteral("RemoveDuplicates1"));
  RemoveNonExistentImages1->setObjectName(QStringLiteral("RemoveNonExistentImages1"));
  connect(CustomShowEditorListBox1, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& p) { menu->popup(CustomShowEditorListBox1->viewport()->mapToGlobal(p)); });

  auto* settings = new QGridLayout;
  auto label = [&](const QString& t, int col) { settings->addWidget(new QLabel(t, this), 0, col); };
  label(QStringLiteral("&Style:"), 0);
  StyleEditor = Spin(this, "StyleEditor", 0, 172, 0);
  settings->addWidget(StyleEditor, 1, 0);
  label(QStringLiteral("Step:"), 1);
  StepEditor = Spin(this, "StepEditor", 1, 200, 8);
  settings->addWidget(StepEditor, 1, 1);
  label(QStringLiteral("Delay:"), 2);
  DelayEditor = Spin(this, "DelayEditor", 1, 200, 30);
  settings->addWidget(DelayEditor, 1, 2);
  label(QStringLiteral("Pause:"), 3);
  ShowPauseEditor = Spin(this, "ShowPauseEditor", 1, 600, 5);
  settings->addWidget(ShowPauseEditor, 1, 3);
  TimeButtonEditor = new QToolButton(this);
  TimeButtonEditor->setObjectName(QStringLiteral("TimeButtonEditor"));
  TimeButtonEditor->setText(QStringLiteral("Seconds"));
  TimeButtonEditor->setPopupMode(QToolButton::InstantPopup);
  auto* units = new QMenu(TimeButtonEditor);
  for (const char* u : {"Seconds", "Minutes", "Hours"})
    units->addAction(QString::fromLatin1(u), this, [this, u] { TimeButtonEditor->setText(QString::fromLatin1(u)); });
  TimeButtonEditor->setMenu(units);
  settings->addWidget(TimeButtonEditor, 1, 4);
  label(QStringLiteral("Background Color:"), 5);
  BackgroundColorEditor = new QPushButton(this);
  BackgroundColorEditor->setObjectName(QStringLiteral("BackgroundColorEditor"));
  SetColor(BackgroundColorEditor, QStringLiteral("clBlack"));
  settings->addWidget(BackgroundColorEditor, 1, 5);
  label(QStringLiteral("Frame Width:"), 6);
  FrameWidthEditor = Spin(this, "FrameWidthEditor", 0, 10, 0);
  settings->addWidget(FrameWidthEditor, 1, 6);
  label(QStringLiteral("Frame Color:"), 7);
  FrameColorEditor = new QPushButton(this);
  FrameColorEditor->setObjectName(QStringLiteral("FrameColorEditor"));
  SetColor(FrameColorEditor, QStringLiteral("clBlack"));
  settings->addWidget(FrameColorEditor, 1, 7);
  for (QPushButton* b : {BackgroundColorEditor, FrameColorEditor})
    connect(b, &QPushButton::clicked, this, [this, b] {
      bool ok = false;
      const TColor now = StringToColor(b->property("colorText").toString(), &ok);
      const QColor c = QColorDialog::getColor(ok ? ColorToQColor(now, palette(), Qt::black) : QColor(Qt::black), this);
      if (c.isValid()) SetColor(b, ColorToString(QColorToColor(c)));
    });
  for (QSpinBox* s : {StyleEditor, StepEditor, DelayEditor, ShowPauseEditor, FrameWidthEditor}) s->installEventFilter(this);
  root->addLayout(settings);

  auto* bottom = new QHBoxLayout;
  ChangeButton = button(bottom, "ChangeButton", QStringLiteral("&Change"), &TCustomShowEditor::ChangeButtonClick);
  UndoButton = button(bottom, "UndoButton", QStringLiteral("Undo"), &TCustomShowEditor::UndoButtonClick);
  ClearAllButton1 = button(bottom, "ClearAllButton1", QStringLiteral("Clear &All"), &TCustomShowEditor::ClearAllButton1Click);
  ClearSelectionButton1 =
      button(bottom, "ClearSelectionButton1", QStringLiteral("Clear Se&lection"), &TCustomShowEditor::ClearSelectionButton1Click);
  bottom->addStretch();
  button(bottom, "ApplyButton1", QStringLiteral("A&pply"), &TCustomShowEditor::ApplyButton1Click);
  button(bottom, "CloseButton1", QStringLiteral("Clos&e"), &TCustomShowEditor::Close1Click);
  root->addLayout(bottom);
  UndoButton->setEnabled(false);
  UpdateListCommands();
  auto* help = new QAction(this);
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, [this] {
    if (OnHelp) OnHelp();
  });
  addAction(help);
}

void TCustomShowEditor::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void TCustomShowEditor::FormShow() {
  UpdateEditorCaption();
  UpdateListCommands();
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
}

void TCustomShowEditor::SetLines(const QStringList& lines) {
  ReplaceLines(lines);
  UndoButton->setEnabled(false);
  setWindowTitle(QString::fromLatin1(kEditorCaption));
  UpdateEditorCaption();
}

QStringList TCustomShowEditor::Lines() const {
  QStringList out;
  for (int i = 0; i < CustomShowEditorListBox1->count(); ++i) out << CustomShowEditorListBox1->item(i)->text();
  return out;
}

QList<int> TCustomShowEditor::SelectedRows() const {
  QList<int> rows;
  for (int i = 0; i < CustomShowEditorListBox1->count(); ++i)
    if (CustomShowEditorListBox1->item(i)->isSelected()) rows << i;
  return rows;
}

void TCustomShowEditor::SelectRows(const QList<int>& rows) {
  const QSignalBlocker block(CustomShowEditorListBox1);
  CustomShowEditorListBox1->clearSelection();
  for (int r : rows)
    if (QListWidgetItem* it = CustomShowEditorListBox1->item(r)) it->setSelected(true);
  if (!rows.isEmpty()) CustomShowEditorListBox1->setCurrentRow(rows.first(), QItemSelectionModel::NoUpdate);
}

void TCustomShowEditor::ReplaceLines(const QStringList& lines) {
  const QSignalBlocker block(CustomShowEditorListBox1);
  CustomShowEditorListBox1->clear();
  CustomShowEditorListBox1->addItems(lines);
  UpdateListCommands();
}

void TCustomShowEditor::UpdateListCommands() {
  const bool any = CustomShowEditorListBox1->count() > 0;
  const bool selected = !SelectedRows().isEmpty();
  for (QWidget* w : {static_cast<QWidget*>(ClearAllButton1), static_cast<QWidget*>(SaveCustomShowButton1)}) w->setEnabled(any);
  for (QAction* a : {RemoveDuplicates1, RemoveNonExistentImages1, SaveCustomShow1}) a->setEnabled(any);
  for (QWidget* w : {ClearSelectionButton1, MoveSelectedUpButton, MoveSelectedDownButton}) w->setEnabled(any && selected);
  ChangeButton->setEnabled(SelectedRows().size() == 1);
}

void TCustomShowEditor::UpdateEditorCaption() {
  const int n = CustomShowEditorListBox1->count();
  if (n == 0) return;
  setWindowTitle(EditorCaption(std::max(0, CustomShowEditorListBox1->currentRow()), n));
}

void TCustomShowEditor::LoadCustomShow1Click() {
  if (OnStopShow) OnStopShow();
  const QString file = OpenListFile ? OpenListFile() : QString();
  if (!file.isEmpty()) LoadLines(file);
}

void TCustomShowEditor::LoadLines(const QString& file) {
  QStringList lines;
  QString error;
  if (!ReadVflFile(file, &lines, &error)) {
    ShowWarning(this, error);
    return;
  }
  ReplaceLines(Lines() + lines);
  UpdateEditorCaption();
}

void TCustomShowEditor::SaveCustomShow1Click() {
  const QString file = SaveListFile ? SaveListFile() : QString();
  if (!file.isEmpty()) SaveLines(file);
}

bool TCustomShowEditor::SaveLines(const QString& file) {
  QString error;
  if (WriteVflFile(file, Lines(), nullptr, &error)) return true;
  ShowWarning(this, error);
  return false;
}

void TCustomShowEditor::AddToFavoritesButton1Click() {
  QFileDialog dlg(this, QStringLiteral("Add Selected Files in to List"), addFolder_);
  dlg.setFileMode(QFileDialog::ExistingFiles);
  dlg.setNameFilters(AddDialogFilters(pictureMask_));
  if (dlg.exec() != QDialog::Accepted) return;
  AddFiles(dlg.selectedFiles());
}

void TCustomShowEditor::AddFiles(QStringList files) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (files.size() > 1) SortSelectedFiles(files);
  QStringList add;
  for (const QString& f : files)
    if (!f.contains(u'|') && !f.contains(u'\n') && !f.contains(u'\r')) add << f;
  ReplaceLines(Lines() + add);
  UpdateEditorCaption();
  QApplication::restoreOverrideCursor();
}

void TCustomShowEditor::DropFiles(const QStringList& files) {
  ReplaceLines(Lines() + DroppedLines(files));
  UpdateEditorCaption();
}

void TCustomShowEditor::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TCustomShowEditor::dropEvent(QDropEvent* e) {
  QStringList files;
  for (const QUrl& u : e->mimeData()->urls())
    if (u.isLocalFile()) files << u.toLocalFile();
  DropFiles(files);
  e->acceptProposedAction();
}

void TCustomShowEditor::RemoveDuplicates1Click() {
  ReplaceLines(RemoveDuplicatesAndSort(Lines()));
  UpdateEditorCaption();
}

void TCustomShowEditor::RemoveNonExistentImages1Click() {
  const QList<int> rows = NonExistentRows(Lines());
  SelectRows(rows);
  if (rows.isEmpty()) return;
  if (ShowMessage(this, QStringLiteral("Are you sure you want to remove these items?"), MessageKind::Warning,
                  ButtonYes | ButtonNo) == ButtonYes)
    ClearSelectionButton1Click();
}

void TCustomShowEditor::MoveSelected(QList<int> (*move)(QStringList&, const QList<int>&)) {
  const QList<int> rows = SelectedRows();
  if (rows.isEmpty()) return;
  QStringList lines = Lines();
  const QList<int> moved = move(lines, rows);
  ReplaceLines(lines);
  SelectRows(moved);
  UpdateListCommands();
  UpdateEditorCaption();
}

void TCustomShowEditor::MoveSelectedUpButtonClick() { MoveSelected(&MoveSelectedUp); }

void TCustomShowEditor::MoveSelectedDownButtonClick() { MoveSelected(&MoveSelectedDown); }

void TCustomShowEditor::LoadFields(const QString& line) {
  CustomShowEntry e;
  QString error;
  if (!ParseCustomShowEntry(line, &e, &error) || !e.settings) {
    // A bad number field: the editors keep what they hold and the user is told which field.
    ShowWarning(this, error);
    return;
  }
  const CustomShowSettings& s = *e.settings;
  StyleEditor->setValue(s.style);
  StepEditor->setValue(s.step);
  DelayEditor->setValue(s.delay);
  ShowPauseEditor->setValue(s.pause);
  TimeButtonEditor->setText(s.pauseUnit);
  SetColor(BackgroundColorEditor, s.backgroundColor);
  FrameWidthEditor->setValue(s.frameWidth);
  SetColor(FrameColorEditor, s.frameColor);
}

void TCustomShowEditor::CustomShowEditorListBox1Click() {
  UpdateListCommands();
  UpdateEditorCaption();
  const QList<int> rows = SelectedRows();
  if (rows.isEmpty()) return;
  const QString line = CustomShowEditorListBox1->item(CustomShowEditorListBox1->currentRow() >= 0
                                                          ? CustomShowEditorListBox1->currentRow()
                                                          : rows.first())->text();
  if (IsCustomShowEntryLine(line)) {
    UndoButton->setEnabled(true);
    LoadFields(line);
  } else {
    UndoButton->setEnabled(false);
  }
}

void TCustomShowEditor::ChangeButtonClick() {
  const QList<int> rows = SelectedRows();
  if (rows.isEmpty()) {
    ShowMessage(this, QStringLiteral("Please select image from the list"), MessageKind::Information, ButtonOK);
    return;
  }
  if (rows.size() != 1) return;
  const int row = rows.first();
  CustomShowSettings s;
  s.style = StyleEditor->value();
  s.step = StepEditor->value();
  s.delay = DelayEditor->value();
  s.pause = ShowPauseEditor->value();
  s.pauseUnit = TimeButtonEditor->text();
  s.backgroundColor = BackgroundColorEditor->property("colorText").toString();
  s.frameWidth = FrameWidthEditor->value();
  s.frameColor = FrameColorEditor->property("colorText").toString();
  const QString line = ChangeLine(CustomShowEditorListBox1->item(row)->text(), s);
  if (line.isEmpty()) return;
  CustomShowEditorListBox1->item(row)->setText(line);
  UndoButton->setEnabled(true);
  SelectRows({row});
  CustomShowEditorListBox1->setFocus();
}

void TCustomShowEditor::UndoButtonClick() {
  const QList<int> rows = SelectedRows();
  if (rows.size() != 1) return;
  QListWidgetItem* it = CustomShowEditorListBox1->item(rows.first());
  it->setText(UndoLine(it->text()));
  UndoButton->setEnabled(false);
  SelectRows(rows);
  CustomShowEditorListBox1->setFocus();
}

void TCustomShowEditor::ClearAllButton1Click() {
  ReplaceLines({});
  setWindowTitle(QString::fromLatin1(kEditorCaption));
}

void TCustomShowEditor::ClearSelectionButton1Click() {
  const QList<int> rows = SelectedRows();
  QStringList lines = Lines();
  for (auto it = rows.crbegin(); it != rows.crend(); ++it) lines.removeAt(*it);
  ReplaceLines(lines);
  if (lines.isEmpty()) setWindowTitle(QString::fromLatin1(kEditorCaption));
  else UpdateEditorCaption();
}

void TCustomShowEditor::ApplyButton1Click() {
  if (OnApply) OnApply(Lines());
  accept();
}

void TCustomShowEditor::Close1Click() { reject(); }

bool TCustomShowEditor::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (watched == CustomShowEditorListBox1) {
      if (key == Qt::Key_Delete) {
        ClearSelectionButton1Click();
        return true;
      }
      if ((key == Qt::Key_Left || key == Qt::Key_Right) && !CustomShowEditorListBox1->horizontalScrollBar()->isVisible())
        return true;
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter in a number editor changes the one selected line.
      if (SelectedRows().size() == 1) ChangeButtonClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace korvana::carovex
