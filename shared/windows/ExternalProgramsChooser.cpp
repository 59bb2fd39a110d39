#include "shared/windows/ExternalProgramsChooser.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"

namespace korvana {
namespace {


QToolButton* Button(QToolBar* bar, const char* name, const QString& caption, const QString& hint) {
  return AddToolButton(bar, QString::fromLatin1(name), caption, hint);
}

}  // namespace

TExternalProgramsChooserForm::TExternalProgramsChooserForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TExternalProgramsChooserForm"));
  setWindowTitle(QStringLiteral("External Programs Chooser"));
  resize(947, 303);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  StringGrid1 = Named(new QTableWidget(this), "StringGrid1");
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setShowGrid(true);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(18);
  StringGrid1->verticalHeader()->setMinimumSectionSize(12);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid1->horizontalHeader()->setStretchLastSection(false);
  StringGrid1->horizontalHeader()->setHighlightSections(false);
  StringGrid1->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
  layout->addWidget(StringGrid1, 1);
  connect(StringGrid1, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int, int) { StringGrid1SelectCell(row + 1); });

  ProgramPathEdit = Named(new QLineEdit(this), "ProgramPathEdit");
  ProgramPathEdit->setReadOnly(true);
  ProgramPathEdit->setToolTip(QStringLiteral("Program Path"));
  ProgramPathEdit->setPlaceholderText(QStringLiteral("Program Path"));
  layout->addWidget(ProgramPathEdit);
  ProgramParametersEdit = Named(new QLineEdit(this), "ProgramParametersEdit");
  ProgramParametersEdit->setToolTip(QStringLiteral("Parameters for Program"));
  ProgramParametersEdit->setPlaceholderText(QStringLiteral("Parameters for Program"));
  layout->addWidget(ProgramParametersEdit);

  ToolBar1 = Named(new QToolBar(this), "ToolBar1");
  BrowseButton = Button(ToolBar1, "BrowseButton", QStringLiteral("Browse"), QStringLiteral("Browse Program"));
  ChangeButton = Button(ToolBar1, "ChangeButton", QStringLiteral("Change"),
                        QStringLiteral("Apply Program Path and Parameters to Selected Line"));
  ToolBar1->addSeparator();
  ClearAllButton = Button(ToolBar1, "ClearAllButton", QStringLiteral("Clear All"), QString());
  layout->addWidget(ToolBar1);
  ToolBar2 = Named(new QToolBar(this), "ToolBar2");
  ApplyButton = Button(ToolBar2, "ApplyButton", QStringLiteral("   A&pply   "), QStringLiteral("Saves Config"));
  layout->addWidget(ToolBar2);
  connect(BrowseButton, &QToolButton::clicked, this, &TExternalProgramsChooserForm::BrowseButtonClick);
  connect(ChangeButton, &QToolButton::clicked, this, &TExternalProgramsChooserForm::ChangeButtonClick);
  connect(ClearAllButton, &QToolButton::clicked, this, &TExternalProgramsChooserForm::ClearAllButtonClick);
  connect(ApplyButton, &QToolButton::clicked, this, &TExternalProgramsChooserForm::ApplyButtonClick);

  Help1 = Named(new QAction(QStringLiteral("Help"), this), "Help1");
  Help1->setShortcut(QKeySequence(Qt::Key_F1));
  Help1->setShortcutContext(Qt::WindowShortcut);
  connect(Help1, &QAction::triggered, this, [this] {
    if (help_) help_();
  });
  addAction(Help1);

  FormCreate();
}

QString TExternalProgramsChooserForm::FileName() const { return ExternalProgramConfigsPath(); }

void TExternalProgramsChooserForm::FormCreate() {
  Load();
  StringGrid1->setColumnWidth(0, 200);
  StringGrid1->setColumnWidth(1, 500);
  StringGrid1->setColumnWidth(2, 300);
}

void TExternalProgramsChooserForm::Load() {
  // The file's state is taken first: a write that lands while reading is seen at the next check.
  stamp_ = TFileStamp::Of(FileName());
  readMissing_ = !QFileInfo::exists(FileName()) && !QFileInfo(FileName()).isSymLink();
  QString error;
  if (!LoadOpenWithGrid(&grid_, FileName(), &error))
    qWarning("ExternalProgramConfigs.ini read as far as it is consistent: %s", qPrintable(error));
  base_ = grid_;
  changed_ = false;
  ShowGrid();
}

bool TExternalProgramsChooserForm::Refresh() {
  const TFileStamp now = TFileStamp::Of(FileName());
  if (now == stamp_) return false;
  if (!changed_) {
    Load();
    return true;
  }
  GridCells theirs;
  QString error;
  if (!LoadOpenWithGrid(&theirs, FileName(), &error))
    qWarning("ExternalProgramConfigs.ini read as far as it is consistent: %s", qPrintable(error));
  grid_ = MergeOpenWithGrids(base_, grid_, theirs);
  base_ = theirs;
  stamp_ = now;
  readMissing_ = false;
  ShowGrid();
  return true;
}

void TExternalProgramsChooserForm::ShowGrid() {
  const int row = CurrentRow();
  const int columns = grid_.columnCount(), rows = std::max(grid_.rowCount() - 1, 0);
  const QSignalBlocker block(StringGrid1);
  StringGrid1->setColumnCount(columns);
  StringGrid1->setRowCount(rows);
  QStringList headers;
  for (int c = 0; c < columns; ++c) headers << grid_.cell(c, 0);
  StringGrid1->setHorizontalHeaderLabels(headers);
  const QBrush fixed = palette().brush(QPalette::Button);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      auto* item = new QTableWidgetItem(grid_.cell(c, r + 1));
      if (c == 0) item->setBackground(fixed);
      StringGrid1->setItem(r, c, item);
    }
  }
  if (row >= 1 && row <= rows) StringGrid1->setCurrentCell(row - 1, 0);
}

const GridCells& TExternalProgramsChooserForm::Grid() {
  ReloadIfChanged();
  return grid_;
}

bool TExternalProgramsChooserForm::ReloadIfChanged() {
  if (isVisible()) return false;
  return Refresh();
}

void TExternalProgramsChooserForm::SetOpenWithItems(const QList<QAction*>& items, const QList<QAction*>& companions) {
  items_ = items;
  companions_ = companions;
}

int TExternalProgramsChooserForm::CurrentRow() const {
  const int row = StringGrid1->currentRow();
  return row < 0 ? 0 : row + 1;
}

void TExternalProgramsChooserForm::SelectRow(int row) {
  if (row >= 1 && row <= StringGrid1->rowCount()) StringGrid1->setCurrentCell(row - 1, 0);
}

void TExternalProgramsChooserForm::StringGrid1SelectCell(int row) {
  if (row < 1) return;
  ProgramPathEdit->setText(grid_.cell(kOpenWithPathColumn, row));
  ProgramParametersEdit->setText(grid_.cell(kOpenWithParametersColumn, row));
}

std::function<QString(QWidget*)>& TExternalProgramsChooserForm::ProgramChooser() {
  static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Programs here rarely end in ".exe"; every file can be chosen too.
    dialog.setNameFilters({QStringLiteral("Program File (*.exe)"), QStringLiteral("All Files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("exe"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
  };
  return chooser;
}

bool TExternalProgramsChooserForm::RefusedPath(const QString& path) {
  if (IsStorableProgramPath(path)) return false;
  ShowWarning(this, QString::fromLatin1(kProgramPathLineBreakText));
  return true;
}

void TExternalProgramsChooserForm::BrowseButtonClick() {
  const QString file = ProgramChooser()(this);
  if (file.isEmpty() || RefusedPath(file)) return;
  ProgramPathEdit->setText(file);
}

void TExternalProgramsChooserForm::ChangeButtonClick() {
  if (ProgramPathEdit->text().isEmpty() || RefusedPath(ProgramPathEdit->text())) return;
  // A line break would end the cell's line in the file.
  QString parameters = ProgramParametersEdit->text();
  parameters.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  GridCells changed = grid_;
  if (!ChangeOpenWithRow(&changed, CurrentRow(), ProgramPathEdit->text(), parameters) || changed == grid_) return;
  grid_ = std::move(changed);
  changed_ = true;
  ShowGrid();
}

void TExternalProgramsChooserForm::ClearAllButtonClick() {
  GridCells cleared = grid_;
  ClearOpenWithGrid(&cleared);
  if (cleared == grid_) return;
  grid_ = std::move(cleared);
  changed_ = true;
  ShowGrid();
}

void TExternalProgramsChooserForm::ApplyButtonClick() { close(); }

void TExternalProgramsChooserForm::FormClose() {
  // Another program's save while the dialog was open: taken in (merged with this user's changes).
  Refresh();
  for (int n = 1; n <= 9; ++n) {
    const TOpenWithItemState state = OpenWithItemState(grid_, n);
    if (QAction* item = items_.value(n - 1)) {
      item->setText(state.caption);
      item->setEnabled(state.enabled);
    }
    if (QAction* companion = companions_.value(n - 1)) companion->setEnabled(state.enabled);
  }
  // Nothing changed: nothing is written, so a table another program saves stays as it is. Only the
  // first use, when there is no file at all, writes the fresh table.
  const bool missing = !QFileInfo::exists(FileName()) && !QFileInfo(FileName()).isSymLink();
  if (!changed_ && !(readMissing_ && missing)) return;
  QString error;
  if (SaveGridToFile(grid_, FileName(), &error)) {
    stamp_ = TFileStamp::Of(FileName());
    base_ = grid_;
    changed_ = false;
    readMissing_ = false;
  } else {
    ShowWarning(this, error);  // the changes stay pending for the next close
  }
}

void TExternalProgramsChooserForm::showEvent(QShowEvent* event) {
  // Another program may have changed the table since this one read it.
  Refresh();
  QWidget* center = centerOn_ ? centerOn_ : QApplication::activeWindow();
  if (center && center != this) move(center->frameGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

void TExternalProgramsChooserForm::done(int result) {
  FormClose();
  QDialog::done(result);
}

TCarovexExternalProgramsChooserForm::TCarovexExternalProgramsChooserForm(QWidget* parent)
    : TExternalProgramsChooserForm(parent) {
  setObjectName(QStringLiteral("TCarovexExternalProgramsChooserForm"));
}

TExternalProgramsChooserForm* GetExternalProgramsChooserForm() {
  // Lives until the program ends, as the application's windows do.
  static TExternalProgramsChooserForm* form = nullptr;
  if (!form) form = new TExternalProgramsChooserForm();
  return form;
}

}  // namespace korvana
