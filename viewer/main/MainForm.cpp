#include "viewer/main/MainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "shared/core/SpecialFolders.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/options/ViewerOptions.h"

namespace korvana::viewer {
namespace {

template <typename T>
T* Named(T* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

QToolBar* MakeToolBar(const char* name, QWidget* parent) {
  auto* bar = Named(new QToolBar(parent), name);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(16, 16));
  return bar;
}

}  // namespace

TMainForm1::TMainForm1(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), arguments_(arguments) {
  setObjectName("MainForm1");
  setWindowTitle("Korvana Viewer");
  BuildLayout();
  BuildBrowsing();
  BuildPreview();
  BuildLaunch();
  FormCreate();
}

TMainForm1::~TMainForm1() { FormDestroy(); }

void TMainForm1::BuildLayout() {
  // Menus first, so that feature folders can add their items.
  File1 = Named(menuBar()->addMenu("&File"), "File1");
  Edit1 = Named(menuBar()->addMenu("&Edit"), "Edit1");
  View1 = Named(menuBar()->addMenu("&View"), "View1");
  Tools1 = Named(menuBar()->addMenu("&Tools"), "Tools1");
  Help1 = Named(menuBar()->addMenu("&Help"), "Help1");
  Exit1 = Named(new QAction("E&xit", this), "Exit1");
  Exit1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  connect(Exit1, &QAction::triggered, this, &TMainForm1::Exit1Click);
  File1->addAction(Exit1);
  Options1 = Named(new QAction("&Options", this), "Options1");
  connect(Options1, &QAction::triggered, this, &TMainForm1::Options1Click);
  Tools1->addAction(Options1);
  About1 = Named(new QAction("&About", this), "About1");
  connect(About1, &QAction::triggered, this, &TMainForm1::About1Click);
  Help1->addAction(About1);

  Panel1 = Named(new QWidget(this), "Panel1");
  setCentralWidget(Panel1);
  auto* outer = new QVBoxLayout(Panel1);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  ShortcutBarHost = Named(new QWidget(Panel1), "ShortcutBarHost");
  new QHBoxLayout(ShortcutBarHost);
  ShortcutBarHost->layout()->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(ShortcutBarHost);

  // The row above the panels: the filter box and the path box with its tool bars.
  auto* top = new QWidget(Panel1);
  auto* topRow = new QHBoxLayout(top);
  topRow->setContentsMargins(2, 2, 2, 2);
  GroupBoxFilter = Named(new QGroupBox(top), "GroupBoxFilter");
  auto* filterRow = new QHBoxLayout(GroupBoxFilter);
  filterRow->setContentsMargins(2, 2, 2, 2);
  EditFilter = Named(new QLineEdit(GroupBoxFilter), "EditFilter");
  FilterComboBox1 = Named(new QComboBox(GroupBoxFilter), "FilterComboBox1");
  FilterComboBox1->hide();  // holds the index the filter menus set; never shown
  filterRow->addWidget(EditFilter);
  filterRow->addWidget(FilterComboBox1);
  topRow->addWidget(GroupBoxFilter, 1);
  Panel5 = Named(new QWidget(top), "Panel5");
  auto* pathRow = new QHBoxLayout(Panel5);
  pathRow->setContentsMargins(0, 0, 0, 0);
  ToolBar5 = MakeToolBar("ToolBar5", Panel5);
  ToolBar6 = MakeToolBar("ToolBar6", Panel5);
  ExpandedView2 = Named(new QToolButton(ToolBar6), "ExpandedView2");
  ExpandedView2->setCheckable(true);
  ExpandedView2->setText("Expanded View");
  ExpandedView2->setToolTip("Expanded View");
  ToolBar6->addWidget(ExpandedView2);
  pathRow->addWidget(ToolBar5);
  pathRow->addStretch(1);
  pathRow->addWidget(ToolBar6);
  topRow->addWidget(Panel5, 2);
  outer->addWidget(top);

  FormMiddleSplitter = Named(new QSplitter(Qt::Horizontal, Panel1), "FormMiddleSplitter");
  outer->addWidget(FormMiddleSplitter, 1);

  Panel2 = Named(new QWidget(FormMiddleSplitter), "Panel2");
  auto* left = new QVBoxLayout(Panel2);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  ToolBar1 = MakeToolBar("ToolBar1", Panel2);
  ToolBar3 = MakeToolBar("ToolBar3", Panel2);
  left->addWidget(ToolBar1);
  left->addWidget(ToolBar3);
  FormLeftMiddleSplitter = Named(new QSplitter(Qt::Vertical, Panel2), "FormLeftMiddleSplitter");
  left->addWidget(FormLeftMiddleSplitter, 1);
  FormMiddleSplitter->addWidget(Panel2);

  TabControl1 = Named(new QTabWidget(FormMiddleSplitter), "TabControl1");
  TabControl1->setTabPosition(QTabWidget::South);
  Panel3 = Named(new QWidget(TabControl1), "Panel3");
  auto* preview = new QVBoxLayout(Panel3);
  preview->setContentsMargins(0, 0, 0, 0);
  preview->setSpacing(0);
  ToolBar4 = MakeToolBar("ToolBar4", Panel3);
  preview->addWidget(ToolBar4);
  Panel4 = Named(new QWidget(TabControl1), "Panel4");
  auto* thumbs = new QVBoxLayout(Panel4);
  thumbs->setContentsMargins(0, 0, 0, 0);
  thumbs->setSpacing(0);
  ToolBar2 = MakeToolBar("ToolBar2", Panel4);
  thumbs->addWidget(ToolBar2);
  TabControl1->addTab(Panel3, "Preview");
  TabControl1->addTab(Panel4, "Thumbview");
  TabControl1->setCurrentIndex(0);
  FormMiddleSplitter->addWidget(TabControl1);

  StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
  const int widths[4] = {200, 200, 148, 300};
  for (int i = 0; i < 4; ++i) {
    StatusPanel[i] = new QLabel(StatusBar1);
    StatusPanel[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
    StatusPanel[i]->setMinimumWidth(widths[i]);
    StatusBar1->addWidget(StatusPanel[i], i == 3 ? 1 : 0);
  }
  setStatusBar(StatusBar1);
}

void TMainForm1::SetStatusText(int panel, const QString& text) {
  if (panel >= 0 && panel < 4) StatusPanel[panel]->setText(text);
}

QString TMainForm1::StatusText(int panel) const {
  return panel >= 0 && panel < 4 ? StatusPanel[panel]->text() : QString();
}

void TMainForm1::FormCreate() {
  // A fresh account may not have its XDG folders yet, so the parents are made too. A folder that
  // cannot be made is not reported: later reads find no files and the built-in values apply.
  QDir().mkpath(SettingsFolder());
  QDir().mkpath(LocalSettingsFolder());
}

void TMainForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TMainForm1::FormShow() {}

bool TMainForm1::FormCloseQuery() { return true; }

void TMainForm1::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery()) {
    event->accept();
    emit Closed();
  } else {
    event->ignore();
  }
}

void TMainForm1::FormDestroy() {}

void TMainForm1::Exit1Click() { close(); }

void TMainForm1::Options1Click() {
  if (auto* options = ViewerOptions()) {
    options->show();
    options->raise();
    options->activateWindow();
  }
}

void TMainForm1::About1Click() {}

}  // namespace korvana::viewer
