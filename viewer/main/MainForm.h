#pragma once
// The Viewer's main window. Lives from program start to exit; created first by ProgramBody, before
// the options dialog, and shown when the event loop starts. All of it runs on the GUI thread.
//
// The class is large, so its members are defined in several feature folders, one .cpp each:
//   viewer/main/MainForm.cpp            lifecycle, settings files, layout and view switching
//   viewer/browsing/MainFormBrowsing.cpp filters, folder tree, file list, thumbnails
//   viewer/preview/MainFormPreview.cpp   preview, docked panes, image commands, export
//   viewer/launch/MainFormLaunch.cpp     starting siblings, hand-offs, mail
// Each section below belongs to one of them. Components keep the names the rest of the suite and
// the tests know them by (their objectName is the same).
#include <QMainWindow>
#include <QStringList>

class QAction;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QShowEvent;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace korvana::viewer {

class TMainForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // arguments: the command line without the program name.
  explicit TMainForm1(const QStringList& arguments, QWidget* parent = nullptr);
  ~TMainForm1() override;

  const QStringList& Arguments() const { return arguments_; }

  // ---- lifecycle, settings files, layout (viewer/main) ----
  void Exit1Click();
  void Options1Click();
  void About1Click();

  // Layout (see the data model of the main window): containers the feature folders fill.
  QWidget* Panel1 = nullptr;            // central widget, fills the window
  QWidget* Panel2 = nullptr;            // left: ToolBar1, ToolBar3, tree over file list
  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBar3 = nullptr;
  QSplitter* FormLeftMiddleSplitter = nullptr;  // vertical: folder tree (0) over file list (1)
  QSplitter* FormMiddleSplitter = nullptr;      // horizontal: Panel2 | TabControl1
  QTabWidget* TabControl1 = nullptr;    // tabs "Preview" (Panel3) and "Thumbview" (Panel4), at the bottom
  QWidget* Panel3 = nullptr;            // preview: ToolBar4 over Image1
  QToolBar* ToolBar4 = nullptr;
  QWidget* Panel4 = nullptr;            // thumbnails: ToolBar2 over the thumbnail list
  QToolBar* ToolBar2 = nullptr;
  QWidget* Panel5 = nullptr;            // path box, ToolBar5 (back, forward, up), ToolBar6
  QToolBar* ToolBar5 = nullptr;
  QToolBar* ToolBar6 = nullptr;
  QToolButton* ExpandedView2 = nullptr; // on ToolBar6, checkable
  QWidget* ShortcutBarHost = nullptr;   // where VirtualShellToolbar1 sits, above the panels
  QGroupBox* GroupBoxFilter = nullptr;
  QLineEdit* EditFilter = nullptr;
  QComboBox* FilterComboBox1 = nullptr; // hidden; holds the filter index
  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusPanel[4] = {};          // StatusBar1's panels 0..3 (widths 200, 200, 148, 300)
  void SetStatusText(int panel, const QString& text);
  QString StatusText(int panel) const;

  // Main menu. Feature folders add their items to these.
  QMenu* File1 = nullptr;
  QMenu* Edit1 = nullptr;
  QMenu* View1 = nullptr;
  QMenu* Tools1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* Options1 = nullptr;
  QAction* About1 = nullptr;

 signals:
  // Emitted once the window has accepted a close; the program body ends the event loop on it.
  void Closed();

 public:

  // ---- browsing (viewer/browsing) ----
  void BuildBrowsing();  // called by the constructor after the layout exists

  // ---- preview, panes, image commands, export (viewer/preview) ----
  void BuildPreview();  // called by the constructor after BuildBrowsing

  // ---- launching and hand-offs (viewer/launch) ----
  void BuildLaunch();  // called by the constructor after BuildPreview

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // ---- lifecycle (viewer/main) ----
  void BuildLayout();
  void FormCreate();
  void FormShow();
  bool FormCloseQuery();
  void FormDestroy();

  QStringList arguments_;
  bool shown_ = false;

  // ---- browsing (viewer/browsing) ----

  // ---- preview (viewer/preview) ----

  // ---- launching (viewer/launch) ----
};

}  // namespace korvana::viewer
