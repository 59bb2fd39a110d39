#include "slide_show/media/MultimediaProgramsChooser.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "platform/ui/MessageBox.h"
#include "shared/windows/ExternalProgramsChooser.h"
#include "shared/windows/SaveFailureNotice.h"
#include "slide_show/core/MediaPrograms.h"

namespace korvana::carovex {

TMultimediaProgramsChooserForm::TMultimediaProgramsChooserForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MultimediaProgramsChooserForm"));
  setWindowTitle(QStringLiteral("Multimedia Programs Chooser"));
  auto* g = new QGridLayout(this);
  StringGrid1 = new QTableWidget(this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();  // row 0 is the header row itself
  g->addWidget(StringGrid1, 0, 0, 1, 5);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setReadOnly(true);
  Edit1->setToolTip(QStringLiteral("Program Path"));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setToolTip(QStringLiteral("Parameters for Program"));
  g->addWidget(Edit1, 1, 0, 1, 3);
  g->addWidget(Edit2, 1, 3, 1, 2);
  auto button = [this, g](const char* name, const char* caption, const char* hint, int col) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    if (hint) b->setToolTip(QString::fromLatin1(hint));
    b->setAutoDefault(false);
    g->addWidget(b, 2, col);
    return b;
  };
  BrowseButton = button("BrowseButton", "Browse", nullptr, 0);
  ChangeButton = button("ChangeButton", "Change", "Apply Program Path and Parameters to Selected Line", 1);
  ChangetoAllButton = button("ChangetoAllButton", "Change to All", "Apply Program Path and Parameters to All Lines", 2);
  ApplyButton = button("ApplyButton", "   A&pply   ", "Saves Config", 4);
  connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseButtonClick(); });
  connect(ChangeButton, &QPushButton::clicked, this, [this] { ChangeButtonClick(); });
  connect(ChangetoAllButton, &QPushButton::clicked, this, [this] { ChangetoAllButtonClick(); });
  connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyButtonClick(); });
  connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { StringGrid1SelectCell(row); });
  resize(1000, 520);
  FormCreate();
}

void TMultimediaProgramsChooserForm::FormCreate() {
  QString error;
  LoadMediaProgramsGrid(&grid_, CarovexProgramConfigsPath(), &error);
  ShowGrid();
  StringGrid1->setColumnWidth(0, 150);
  StringGrid1->setColumnWidth(1, 500);
  StringGrid1->setColumnWidth(2, 300);
}

void TMultimediaProgramsChooserForm::ShowGrid() {
  const int keep = StringGrid1->currentRow();
  StringGrid1->setColumnCount(grid_.columnCount());
  StringGrid1->setRowCount(grid_.rowCount());
  for (int c = 0; c < grid_.columnCount(); ++c)
    for (int r = 0; r < grid_.rowCount(); ++r) {
      auto* item = new QTableWidgetItem(grid_.cell(c, r));
      if (r == 0) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
      }
      StringGrid1->setItem(r, c, item);
    }
  if (keep > 0) {
    const QSignalBlocker block(StringGrid1);
    StringGrid1->setCurrentCell(keep, 0);
  }
}

void TMultimediaProgramsChooserForm::SelectRow(int row) { StringGrid1->setCurrentCell(row, 0); }

void TMultimediaProgramsChooserForm::StringGrid1SelectCell(int row) {
  if (row < 1) return;
  Edit1->setText(grid_.cell(kMediaPathColumn, row));
  Edit2->setText(grid_.cell(kMediaParametersColumn, row));
}

void TMultimediaProgramsChooserForm::BrowseButtonClick() {
  const QString path = TExternalProgramsChooserForm::ProgramChooser()(this);
  if (path.isEmpty()) return;
  if (!IsStorableProgramPath(path)) {
    ShowWarning(this, QString::fromLatin1(kProgramPathLineBreakText));
    return;
  }
  Edit1->setText(path);
}

void TMultimediaProgramsChooserForm::ChangeButtonClick() {
  if (ChangeMediaRow(&grid_, StringGrid1->currentRow(), Edit1->text(), Edit2->text())) ShowGrid();
}

void TMultimediaProgramsChooserForm::ChangetoAllButtonClick() {
  ChangeAllMediaRows(&grid_, Edit1->text(), Edit2->text());
  ShowGrid();
}

void TMultimediaProgramsChooserForm::ApplyButtonClick() { accept(); }

void TMultimediaProgramsChooserForm::FormClose() {
  QString error;
  if (!SaveGridToFile(grid_, CarovexProgramConfigsPath(), &error)) TellSaveFailed(this, CarovexProgramConfigsPath());
}

void TMultimediaProgramsChooserForm::done(int result) {
  // Every close saves: "Apply", Esc and the window's close button alike.
  FormClose();
  QDialog::done(result);
}

void TMultimediaProgramsChooserForm::showEvent(QShowEvent* event) {
  if (QWidget* owner = parentWidget()) move(owner->frameGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

}  // namespace korvana::carovex
