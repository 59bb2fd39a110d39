#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "platform/formstorage/FormStorage.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

// A form with one control of every kind the storage knows, named as the options dialogs name them.
struct Form {
  QWidget window;
  QCheckBox* check = new QCheckBox("c", &window);
  QToolButton* toggle = new QToolButton(&window);
  QAction* action = new QAction("a", &window);
  QComboBox* combo = new QComboBox(&window);
  QComboBox* editCombo = new QComboBox(&window);
  QListWidget* list = new QListWidget(&window);
  QGroupBox* radioGroup = new QGroupBox("g", &window);
  QRadioButton* r0 = new QRadioButton("0", radioGroup);
  QRadioButton* r1 = new QRadioButton("1", radioGroup);
  QButtonGroup* buttonGroup = new QButtonGroup(&window);
  QRadioButton* b0 = new QRadioButton("b0", &window);
  QRadioButton* b1 = new QRadioButton("b1", &window);
  QSlider* slider = new QSlider(&window);
  QSpinBox* spin = new QSpinBox(&window);
  QDoubleSpinBox* dspin = new QDoubleSpinBox(&window);
  QTabWidget* tabs = new QTabWidget(&window);
  QLineEdit* edit = new QLineEdit(&window);
  QLabel* label = new QLabel("Segoe UI", &window);
  QPushButton* colorButton = new QPushButton(&window);
  QPushButton* qcolorButton = new QPushButton(&window);
  QPlainTextEdit* memo = new QPlainTextEdit(&window);
  QMenu* menu = new QMenu("m", &window);

  Form() {
    window.setObjectName("TestForm");
    check->setObjectName("LaunchAsMaximized");
    toggle->setObjectName("AppendToCurrentFolders");
    toggle->setCheckable(true);
    action->setObjectName("OpenWithProgram1");
    action->setCheckable(true);
    combo->setObjectName("StyleComboBox");
    combo->addItems({"Windows", "Windows10", "Windows10 Blue", "Windows10 Dark"});
    editCombo->setObjectName("Edit_Filename");
    editCombo->setEditable(true);
    list->setObjectName("RootFolder");
    list->addItems({"Desktop", "Drives"});
    radioGroup->setObjectName("TreeLineMode");
    r0->setChecked(true);
    buttonGroup->setObjectName("MetadataMatchGroup");
    buttonGroup->addButton(b0);
    buttonGroup->addButton(b1);
    b0->setChecked(true);
    slider->setObjectName("ThumbWidth");
    slider->setRange(6, 60);
    spin->setObjectName("FolderNodeHeightEdit");
    spin->setRange(15, 50);
    dspin->setObjectName("CustomSelectionAspectRatio");
    dspin->setRange(0, 100);
    tabs->setObjectName("PageControl");
    tabs->addTab(new QWidget, "one");
    tabs->addTab(new QWidget, "two");
    edit->setObjectName("CacheFileName");
    label->setObjectName("FontName");
    colorButton->setObjectName("HighlightFillColor");
    colorButton->setProperty("selectedColor", uint(clHighlight));
    qcolorButton->setObjectName("ColorBox1");
    qcolorButton->setProperty("color", QColor(1, 2, 3));
    memo->setObjectName("Memo_Filters");
    menu->setObjectName("FileMenu");
  }
};

}  // namespace

TEST(FormStorage, KeysFollowTheOptionKeyScheme) {
  QObject named;
  named.setObjectName("ThumbWidth");
  QObject anonymous;
  struct Case {
    QObject* object;
    StoredProperty property;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {&named, StoredProperty::Position, "", "ThumbWidth_Position"},
      {&named, StoredProperty::Checked, "", "ThumbWidth_Checked"},
      {&named, StoredProperty::ItemIndex, "", "ThumbWidth_ItemIndex"},
      {&named, StoredProperty::SelectedColor, "", "ThumbWidth_SelectedColor"},
      {&named, StoredProperty::Selected, "", "ThumbWidth_Selected"},
      {&named, StoredProperty::Down, "", "ThumbWidth_Down"},
      {&named, StoredProperty::Items, "", "ThumbWidth_Items"},
      {&named, StoredProperty::Lines, "", "ThumbWidth_Lines"},
      {&named, StoredProperty::Checked, "LaunchAsMaxiMized_Checked", "LaunchAsMaxiMized_Checked"},
      {&anonymous, StoredProperty::Text, "", ""},
      {&anonymous, StoredProperty::Text, "Given_Text", "Given_Text"},
  };
  for (const Case& c : cases) EXPECT_EQ(StoredPropKey({c.object, c.property, c.key}), QString(c.expected));
}

TEST(FormStorage, EveryKindOfControlRoundTrips) {
  struct Case {
    const char* name;
    std::function<QObject*(Form&)> control;
    StoredProperty property;
    std::function<void(Form&)> setSaved;    // state to save
    std::function<void(Form&)> setOther;    // state before restoring
    const char* storedText;                 // value line expected in the file
    std::function<bool(Form&)> isSaved;     // restored state equals the saved one
  };
  const Case cases[] = {
      {"check box", [](Form& f) { return f.check; }, StoredProperty::Checked,
       [](Form& f) { f.check->setChecked(true); }, [](Form& f) { f.check->setChecked(false); },
       "LaunchAsMaximized_Checked=TRUE", [](Form& f) { return f.check->isChecked(); }},
      {"tool button down", [](Form& f) { return f.toggle; }, StoredProperty::Down,
       [](Form& f) { f.toggle->setChecked(true); }, [](Form& f) { f.toggle->setChecked(false); },
       "AppendToCurrentFolders_Down=TRUE", [](Form& f) { return f.toggle->isChecked(); }},
      {"checkable action", [](Form& f) { return f.action; }, StoredProperty::Checked,
       [](Form& f) { f.action->setChecked(false); }, [](Form& f) { f.action->setChecked(true); },
       "OpenWithProgram1_Checked=FALSE", [](Form& f) { return !f.action->isChecked(); }},
      {"action enabled", [](Form& f) { return f.action; }, StoredProperty::Enabled,
       [](Form& f) { f.action->setEnabled(false); }, [](Form& f) { f.action->setEnabled(true); },
       "OpenWithProgram1_Enabled=FALSE", [](Form& f) { return !f.action->isEnabled(); }},
      {"action caption", [](Form& f) { return f.action; }, StoredProperty::Caption,
       [](Form& f) { f.action->setText("1. GIMP"); }, [](Form& f) { f.action->setText("1."); },
       "OpenWithProgram1_Caption=1. GIMP", [](Form& f) { return f.action->text() == "1. GIMP"; }},
      {"combo box index", [](Form& f) { return f.combo; }, StoredProperty::ItemIndex,
       [](Form& f) { f.combo->setCurrentIndex(3); }, [](Form& f) { f.combo->setCurrentIndex(0); },
       "StyleComboBox_ItemIndex=3", [](Form& f) { return f.combo->currentIndex() == 3; }},
      {"combo box without choice", [](Form& f) { return f.combo; }, StoredProperty::ItemIndex,
       [](Form& f) { f.combo->setCurrentIndex(-1); }, [](Form& f) { f.combo->setCurrentIndex(2); },
       "StyleComboBox_ItemIndex=-1", [](Form& f) { return f.combo->currentIndex() == -1; }},
      {"list box index", [](Form& f) { return f.list; }, StoredProperty::ItemIndex,
       [](Form& f) { f.list->setCurrentRow(1); }, [](Form& f) { f.list->setCurrentRow(0); },
       "RootFolder_ItemIndex=1", [](Form& f) { return f.list->currentRow() == 1; }},
      {"radio group box", [](Form& f) { return f.radioGroup; }, StoredProperty::ItemIndex,
       [](Form& f) { f.r1->setChecked(true); }, [](Form& f) { f.r0->setChecked(true); },
       "TreeLineMode_ItemIndex=1", [](Form& f) { return f.r1->isChecked() && !f.r0->isChecked(); }},
      {"radio group box without choice", [](Form& f) { return f.radioGroup; }, StoredProperty::ItemIndex,
       [](Form& f) {
         f.r0->setAutoExclusive(false);
         f.r0->setChecked(false);
         f.r0->setAutoExclusive(true);
       },
       [](Form& f) { f.r1->setChecked(true); }, "TreeLineMode_ItemIndex=-1",
       [](Form& f) { return !f.r0->isChecked() && !f.r1->isChecked(); }},
      {"button group", [](Form& f) { return f.buttonGroup; }, StoredProperty::ItemIndex,
       [](Form& f) { f.b1->setChecked(true); }, [](Form& f) { f.b0->setChecked(true); },
       "MetadataMatchGroup_ItemIndex=1", [](Form& f) { return f.b1->isChecked(); }},
      {"tab widget", [](Form& f) { return f.tabs; }, StoredProperty::ItemIndex,
       [](Form& f) { f.tabs->setCurrentIndex(1); }, [](Form& f) { f.tabs->setCurrentIndex(0); },
       "PageControl_ItemIndex=1", [](Form& f) { return f.tabs->currentIndex() == 1; }},
      {"slider position", [](Form& f) { return f.slider; }, StoredProperty::Position,
       [](Form& f) { f.slider->setValue(12); }, [](Form& f) { f.slider->setValue(6); },
       "ThumbWidth_Position=12", [](Form& f) { return f.slider->value() == 12; }},
      {"spin box value", [](Form& f) { return f.spin; }, StoredProperty::Value,
       [](Form& f) { f.spin->setValue(21); }, [](Form& f) { f.spin->setValue(17); },
       "FolderNodeHeightEdit_Value=21", [](Form& f) { return f.spin->value() == 21; }},
      {"spin box text", [](Form& f) { return f.spin; }, StoredProperty::Text,
       [](Form& f) { f.spin->setValue(33); }, [](Form& f) { f.spin->setValue(17); },
       "FolderNodeHeightEdit_Text=33", [](Form& f) { return f.spin->value() == 33; }},
      {"double spin box value", [](Form& f) { return f.dspin; }, StoredProperty::Value,
       [](Form& f) { f.dspin->setValue(4); }, [](Form& f) { f.dspin->setValue(1); },
       "CustomSelectionAspectRatio_Value=4", [](Form& f) { return f.dspin->value() == 4; }},
      {"line edit text", [](Form& f) { return f.edit; }, StoredProperty::Text,
       [](Form& f) { f.edit->setText("ThumbnailsCache.dat"); }, [](Form& f) { f.edit->clear(); },
       "CacheFileName_Text=ThumbnailsCache.dat", [](Form& f) { return f.edit->text() == "ThumbnailsCache.dat"; }},
      {"editable combo text", [](Form& f) { return f.editCombo; }, StoredProperty::Text,
       [](Form& f) { f.editCombo->setEditText("*.jpg"); }, [](Form& f) { f.editCombo->setEditText(""); },
       "Edit_Filename_Text=*.jpg", [](Form& f) { return f.editCombo->currentText() == "*.jpg"; }},
      {"label caption", [](Form& f) { return f.label; }, StoredProperty::Caption,
       [](Form& f) { f.label->setText("DejaVu Sans"); }, [](Form& f) { f.label->setText("Segoe UI"); },
       "FontName_Caption=DejaVu Sans", [](Form& f) { return f.label->text() == "DejaVu Sans"; }},
      {"group box caption", [](Form& f) { return f.radioGroup; }, StoredProperty::Caption,
       [](Form& f) { f.radioGroup->setTitle("Profiles"); }, [](Form& f) { f.radioGroup->setTitle("x"); },
       "TreeLineMode_Caption=Profiles", [](Form& f) { return f.radioGroup->title() == "Profiles"; }},
      {"menu caption", [](Form& f) { return f.menu; }, StoredProperty::Caption,
       [](Form& f) { f.menu->setTitle("&File"); }, [](Form& f) { f.menu->setTitle("x"); },
       "FileMenu_Caption=&File", [](Form& f) { return f.menu->title() == "&File"; }},
      {"system colour by name", [](Form& f) { return f.colorButton; }, StoredProperty::SelectedColor,
       [](Form& f) { f.colorButton->setProperty("selectedColor", uint(clBtnFace)); },
       [](Form& f) { f.colorButton->setProperty("selectedColor", uint(clRed)); },
       "HighlightFillColor_SelectedColor=clBtnFace",
       [](Form& f) { return f.colorButton->property("selectedColor").toUInt() == clBtnFace; }},
      {"plain colour as hex", [](Form& f) { return f.colorButton; }, StoredProperty::SelectedColor,
       [](Form& f) { f.colorButton->setProperty("selectedColor", uint(0x00FF8040)); },
       [](Form& f) { f.colorButton->setProperty("selectedColor", uint(clRed)); },
       "HighlightFillColor_SelectedColor=$00FF8040",
       [](Form& f) { return f.colorButton->property("selectedColor").toUInt() == 0x00FF8040; }},
      {"QColor property", [](Form& f) { return f.qcolorButton; }, StoredProperty::Selected,
       [](Form& f) { f.qcolorButton->setProperty("color", QColor(0x40, 0x80, 0xFF)); },
       [](Form& f) { f.qcolorButton->setProperty("color", QColor(0, 0, 0)); }, "ColorBox1_Selected=$00FF8040",
       [](Form& f) { return f.qcolorButton->property("color").value<QColor>() == QColor(0x40, 0x80, 0xFF); }},
      {"widget enabled", [](Form& f) { return f.edit; }, StoredProperty::Enabled,
       [](Form& f) { f.edit->setEnabled(false); }, [](Form& f) { f.edit->setEnabled(true); },
       "CacheFileName_Enabled=FALSE", [](Form& f) { return !f.edit->isEnabled(); }},
      {"widget visible", [](Form& f) { return f.label; }, StoredProperty::Visible,
       [](Form& f) { f.label->setVisible(false); }, [](Form& f) { f.label->setVisible(true); },
       "FontName_Visible=FALSE", [](Form& f) { return f.label->isHidden(); }},
      {"widget shown", [](Form& f) { return f.label; }, StoredProperty::Visible,
       [](Form& f) { f.label->setVisible(true); }, [](Form& f) { f.label->setVisible(false); },
       "FontName_Visible=TRUE", [](Form& f) { return !f.label->isHidden(); }},
      {"combo items keep the edit text", [](Form& f) { return f.editCombo; }, StoredProperty::Items,
       [](Form& f) {
         f.editCombo->addItems({"*.jpg", "*.png"});
         f.editCombo->setEditText("typed");
       },
       [](Form& f) {
         f.editCombo->clear();
         f.editCombo->addItem("other");
         f.editCombo->setEditText("typed");
       },
       "Count=2",
       [](Form& f) {
         return f.editCombo->count() == 2 && f.editCombo->itemText(1) == "*.png" && f.editCombo->currentText() == "typed";
       }},
      {"memo lines", [](Form& f) { return f.memo; }, StoredProperty::Lines,
       [](Form& f) { f.memo->setPlainText("*.tmp\n>*.jpg"); }, [](Form& f) { f.memo->clear(); }, "Item1=>*.jpg",
       [](Form& f) { return f.memo->toPlainText() == "*.tmp\n>*.jpg"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = test::freshDir("roundtrip") + "/Form.ini";
    Form form;
    TIniFileStorage storage(path);
    TFormStorage fs(&form.window, &storage, "Options\\");
    fs.SetStorePlacement(false);
    fs.AddStoredProp(c.control(form), c.property);
    c.setSaved(form);
    ASSERT_TRUE(fs.Save());
    ASSERT_TRUE(storage.Flush());
    EXPECT_TRUE(DecodeText(test::readAll(path)).text.contains(QString(c.storedText) + "\r\n"))
        << DecodeText(test::readAll(path)).text.toStdString();
    c.setOther(form);
    ASSERT_FALSE(c.isSaved(form));  // the check can tell the two states apart
    TIniFileStorage reread(path);
    TFormStorage fs2(&form.window, &reread, "Options");
    fs2.SetStorePlacement(false);
    fs2.AddStoredProp(c.control(form), c.property);
    fs2.Restore();
    EXPECT_TRUE(c.isSaved(form));
    reread.SetFlushOnDestroy(false);
  }
}

TEST(FormStorage, ExplicitKeysAreWrittenExactlyAndFoundInAnyCase) {
  const QString path = test::freshDir("explicit") + "/Viewer.ini";
  test::writeAll(path, "[ViewerOptions]\r\nlaunchasmaximized_checked=FALSE\r\nSTARTINEXPANDEDVIEW_CHECKED=TRUE\r\n");
  QWidget window;
  auto* maximized = new QCheckBox(&window);
  maximized->setObjectName("LaunchAsMaximized");
  maximized->setChecked(true);
  auto* expanded = new QRadioButton(&window);
  expanded->setObjectName("StartInExpandedView");
  TIniFileStorage storage(path);
  TFormStorage fs(&window, &storage, "ViewerOptions\\");
  fs.SetStorePlacement(false);
  fs.AddStoredProp(maximized, StoredProperty::Checked, "LaunchAsMaxiMized_Checked");
  fs.AddStoredProp(expanded, StoredProperty::Checked, "StartinExpandedView_Checked");
  fs.Restore();
  EXPECT_FALSE(maximized->isChecked());
  EXPECT_TRUE(expanded->isChecked());
  ASSERT_TRUE(fs.Save());
  ASSERT_TRUE(storage.Flush());
  EXPECT_EQ(test::readAll(path),
            QByteArray("[ViewerOptions]\r\nLaunchAsMaxiMized_Checked=FALSE\r\nStartinExpandedView_Checked=TRUE\r\n"));
}

TEST(FormStorage, MissingOrBadValuesLeaveControlsAsTheyAre) {
  const char* file =
      "[O]\r\n"
      "StyleComboBox_ItemIndex=99\r\n"
      "RootFolder_ItemIndex=abc\r\n"
      "TreeLineMode_ItemIndex=-2\r\n"
      "LaunchAsMaximized_Checked=maybe\r\n"
      "ThumbWidth_Position=12px\r\n"
      "HighlightFillColor_SelectedColor=clNoSuchColor\r\n"
      "PageControl_ItemIndex=-1\r\n"
      "FolderNodeHeightEdit_Text=many\r\n"
      "[O\\Memo_Filters_Lines]\r\nCount=bad\r\n";
  const QString path = test::freshDir("bad") + "/b.ini";
  test::writeAll(path, file);
  Form form;
  form.combo->setCurrentIndex(2);
  form.list->setCurrentRow(1);
  form.check->setChecked(true);
  form.slider->setValue(7);
  form.spin->setValue(18);
  form.tabs->setCurrentIndex(1);
  form.memo->setPlainText("keep");
  TIniFileStorage storage(path);
  storage.SetFlushOnDestroy(false);
  struct Case {
    QObject* object;
    StoredProperty property;
  };
  const Case cases[] = {
      {form.combo, StoredProperty::ItemIndex},    {form.list, StoredProperty::ItemIndex},
      {form.radioGroup, StoredProperty::ItemIndex}, {form.check, StoredProperty::Checked},
      {form.slider, StoredProperty::Position},    {form.colorButton, StoredProperty::SelectedColor},
      {form.tabs, StoredProperty::ItemIndex},     {form.spin, StoredProperty::Text},
      {form.edit, StoredProperty::Text},          // missing key
      {form.combo, StoredProperty::Visible},      // missing key
  };
  for (const Case& c : cases) EXPECT_FALSE(ReadStoredProp(storage, "O", {c.object, c.property, {}})) << StoredPropKey({c.object, c.property, {}}).toStdString();
  EXPECT_EQ(form.combo->currentIndex(), 2);
  EXPECT_EQ(form.list->currentRow(), 1);
  EXPECT_TRUE(form.r0->isChecked());
  EXPECT_TRUE(form.check->isChecked());
  EXPECT_EQ(form.slider->value(), 7);
  EXPECT_EQ(form.colorButton->property("selectedColor").toUInt(), clHighlight);
  EXPECT_EQ(form.tabs->currentIndex(), 1);
  EXPECT_EQ(form.spin->value(), 18);
  // A list section with a damaged count is not applied either.
  EXPECT_FALSE(ReadStoredProp(storage, "O", {form.memo, StoredProperty::Lines, {}}));
  EXPECT_EQ(form.memo->toPlainText(), "keep");
  // Objects that lack the property, or are gone, are skipped on both paths.
  EXPECT_FALSE(WriteStoredProp(storage, "O", {form.label, StoredProperty::ItemIndex, {}}));
  EXPECT_FALSE(WriteStoredProp(storage, "O", {form.combo, StoredProperty::Lines, {}}));
  StoredProp gone{new QCheckBox, StoredProperty::Checked, "Gone_Checked"};
  delete gone.object.data();
  EXPECT_FALSE(WriteStoredProp(storage, "O", gone));
  EXPECT_FALSE(ReadStoredProp(storage, "O", gone));
  EXPECT_FALSE(storage.ValueExists("O", "Gone_Checked"));
}

TEST(FormStorage, PlacementRoundTripsWithAndWithoutState) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect avail = screen->availableGeometry();
  const QRect wanted(avail.left() + 30, avail.top() + 40, 300, 200);
  struct Case {
    const char* name;
    bool storeState;
    bool maximized;
    bool expectMaximized;
  };
  const Case cases[] = {
      {"normal, state kept", true, false, false},
      {"maximized, state kept", true, true, true},
      {"maximized, state not kept", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = test::freshDir("placement") + "/Carovex.ini";
    {
      QWidget w;
      w.setGeometry(wanted);
      if (c.maximized) w.setWindowState(Qt::WindowMaximized);
      w.show();
      TIniFileStorage storage(path);
      TFormStorage fs(&w, &storage, "Carovex Options\\");
      fs.SetStoreState(c.storeState);
      ASSERT_TRUE(fs.Save());
      ASSERT_TRUE(storage.Flush());
    }
    const TIniFileStorage storage(path);
    EXPECT_EQ(storage.ValueExists("Carovex Options", "ShowCmd"), c.storeState);
    EXPECT_EQ(storage.ValueExists("Carovex Options", "Flags"), c.storeState);
    EXPECT_EQ(storage.ValueExists("Carovex Options", "MinMaxPos"), c.storeState);
    EXPECT_TRUE(storage.ValueExists("Carovex Options", "PixelsPerInch"));
    EXPECT_EQ(storage.ReadString("Carovex Options", "NormPos"),
              QString("%1,%2,%3,%4").arg(wanted.left()).arg(wanted.top()).arg(wanted.right() + 1).arg(wanted.bottom() + 1));
    if (c.storeState) {
      EXPECT_EQ(storage.ReadInteger("Carovex Options", "ShowCmd", 0), c.maximized ? 3 : 1);
    }

    QWidget back;
    TIniFileStorage reread(path);
    TFormStorage fs(&back, &reread, "Carovex Options");
    fs.SetStoreState(c.storeState);
    EXPECT_TRUE(fs.RestoreFormPlacement());
    EXPECT_EQ(bool(back.windowState() & Qt::WindowMaximized), c.expectMaximized);
    EXPECT_EQ(back.isMaximized() ? back.normalGeometry() : back.geometry(), wanted);
  }
}

TEST(FormStorage, StoredPlacementIsCheckedBeforeUse) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect avail = screen->availableGeometry();
  struct Case {
    QString normPos;
    QString showCmd;
    bool applied;
    bool maximized;
    QRect expected;  // when applied
  };
  const QRect start(avail.left() + 5, avail.top() + 5, 111, 99);
  const Case cases[] = {
      {"", "1", false, false, start},
      {"1,2,3", "1", false, false, start},
      {"1,2,3,4,5", "1", false, false, start},
      {"10,10,5,50", "1", false, false, start},            // right before left
      {"10,10,50,10", "1", false, false, start},           // no height
      {"a,b,c,d", "1", false, false, start},
      {"0,0,99999999,10", "1", false, false, start},
      {"-40000,0,10,10", "1", false, false, start},
      // Far off every screen: moved onto the primary screen and fitted into it.
      {"20000,20000,20300,20200", "1", true, false, QRect(avail.topLeft(), QSize(300, 200))},
      {"-9000,-9000,-8000,-3000", "1", true, false,
       QRect(avail.topLeft(), QSize(std::min(avail.width(), 1000), std::min(avail.height(), 6000)))},
      // Minimized comes back normal; minimized from maximized comes back maximized.
      {QString("%1,%2,%3,%4").arg(avail.left() + 1).arg(avail.top() + 1).arg(avail.left() + 201).arg(avail.top() + 101),
       "2", true, false, QRect(avail.left() + 1, avail.top() + 1, 200, 100)},
      {QString("%1,%2,%3,%4").arg(avail.left() + 1).arg(avail.top() + 1).arg(avail.left() + 201).arg(avail.top() + 101),
       "2\r\nFlags=2", true, true, QRect(avail.left() + 1, avail.top() + 1, 200, 100)},
      {QString("%1,%2,%3,%4").arg(avail.left() + 1).arg(avail.top() + 1).arg(avail.left() + 201).arg(avail.top() + 101),
       "junk", true, false, QRect(avail.left() + 1, avail.top() + 1, 200, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.normPos.toStdString() + " / " + c.showCmd.toStdString());
    const QString path = test::freshDir("checked") + "/p.ini";
    test::writeAll(path, ("[W]\r\nNormPos=" + c.normPos + "\r\nShowCmd=" + c.showCmd + "\r\n").toUtf8());
    QWidget w;
    w.setGeometry(start);
    TIniFileStorage storage(path);
    storage.SetFlushOnDestroy(false);
    TFormStorage fs(&w, &storage, "W");
    EXPECT_EQ(fs.RestoreFormPlacement(), c.applied);
    EXPECT_EQ(bool(w.windowState() & Qt::WindowMaximized), c.maximized);
    EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(w.isMaximized() ? w.normalGeometry() : w.geometry(), c.expected);
  }
}

TEST(FormStorage, RestoresOnFirstShowAndSavesOnClose) {
  const QString path = test::freshDir("auto") + "/Tavisk.ini";
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect wanted(avail.left() + 12, avail.top() + 34, 320, 240);
  {
    QWidget w;
    auto* caption = new QGroupBox("Viewer", &w);
    caption->setObjectName("ViewerGroupBox");
    auto* items = new QComboBox(&w);
    items->setObjectName("ViewerComboBox");
    TIniFileStorage storage(path);
    storage.SetEncoding(TextEncoding::Utf16LE);
    TFormStorage fs(&w, &storage, "Tavisk Options\\");
    fs.SetStoreState(false);
    fs.AddStoredProp(caption, StoredProperty::Caption);
    fs.AddStoredProp(items, StoredProperty::Items);
    fs.SetAutoRestoreAndSave(true);
    w.show();
    w.setGeometry(wanted);
    caption->setTitle("Viewer: Work");
    items->addItems({"Work", "Home"});
    EXPECT_FALSE(QFile::exists(path));  // nothing before the close
    w.close();
    EXPECT_TRUE(storage.Flush());
  }
  EXPECT_EQ(DecodeText(test::readAll(path)).encoding, TextEncoding::Utf16LE);
  QWidget w;
  auto* caption = new QGroupBox("Viewer", &w);
  caption->setObjectName("ViewerGroupBox");
  auto* items = new QComboBox(&w);
  items->setObjectName("ViewerComboBox");
  TIniFileStorage storage(path);
  TFormStorage fs(&w, &storage, "Tavisk Options");
  fs.SetStoreState(false);
  fs.AddStoredProp(caption, StoredProperty::Caption);
  fs.AddStoredProp(items, StoredProperty::Items);
  fs.SetAutoRestoreAndSave(true);
  EXPECT_EQ(caption->title(), "Viewer");  // not before the first show
  w.show();
  EXPECT_EQ(caption->title(), "Viewer: Work");
  EXPECT_EQ(items->count(), 2);
  EXPECT_EQ(w.geometry().size(), wanted.size());
  // A stored control deleted before the close is skipped; the others are still saved.
  delete items;
  caption->setTitle("Viewer: Home");
  w.close();
  EXPECT_TRUE(storage.Flush());
  const TIniFileStorage after(path);
  EXPECT_EQ(after.ReadString("Tavisk Options", "ViewerGroupBox_Caption"), "Viewer: Home");
  EXPECT_EQ(after.ReadStringList("Tavisk Options", "ViewerComboBox_Items"), (QStringList{"Work", "Home"}));
}

// A form that owns its storages, as the program windows do: they die before the QWidget base.
class OwningForm : public QMainWindow {
 public:
  explicit OwningForm(const QString& path) : storage(path) {
    auto* central = new QWidget(this);
    check = new QCheckBox(central);
    check->setObjectName("UseColorManagementSystem");
    setCentralWidget(central);
    formStorage = new TFormStorage(this, &storage, "Dellomar Options");
    formStorage->AddStoredProp(check, StoredProperty::Checked);
    formStorage->SetAutoRestoreAndSave(true);
  }
  TIniFileStorage storage;
  TFormStorage* formStorage;
  QCheckBox* check;
};

TEST(FormStorage, DeletingAShownFormSavesNothingFromItsDestructor) {
  const QString path = test::freshDir("delete") + "/Dellomar.ini";
  {
    auto* w = new OwningForm(path);
    w->storage.SetFlushOnDestroy(false);
    w->show();
    w->check->setChecked(true);
    delete w;  // storage destroyed first; the base destructor hides the window
  }
  EXPECT_FALSE(QFile::exists(path));
  {
    auto* w = new OwningForm(path);
    w->show();
    w->check->setChecked(true);
    w->close();  // a close saves; the storage's own destructor writes the file
    delete w;
  }
  EXPECT_TRUE(TIniFileStorage(path).ReadBool("Dellomar Options", "UseColorManagementSystem_Checked", false));
}

TEST(FormStorage, AFailedSaveIsReportedAndLeavesTheFileAsItWas) {
  const QString dir = test::freshDir("failed-save");
  // A folder where the file should be: no save can replace it, whoever runs the test.
  const QString blocked = dir + "/Blocked.ini";
  ASSERT_TRUE(QDir().mkpath(blocked));
  const QString path = dir + "/Kept.ini";
  test::writeAll(path, "[Window State]\r\nkept=1\r\n");
  struct Case {
    QString file;
    bool autoFlush;
    bool saved;
  };
  for (const Case& c : {Case{blocked, true, false}, Case{blocked, false, true}, Case{path, true, true}}) {
    QWidget w;
    w.setGeometry(40, 50, 300, 200);
    TIniFileStorage storage(c.file);
    storage.SetAutoFlush(c.autoFlush);
    storage.SetFlushOnDestroy(false);
    TFormStorage fs(&w, &storage, "Window State");
    QStringList failed;
    QObject::connect(&fs, &TFormStorage::SaveFailed, [&](const QString& f) { failed << f; });
    // Without auto-flush the writes wait for the owner's save, which then fails.
    EXPECT_EQ(fs.Save(), c.saved) << c.file.toStdString() << c.autoFlush;
    if (!c.autoFlush) {
      EXPECT_FALSE(storage.Flush());
    }
    fs.SetAutoRestoreAndSave(true);
    w.show();
    w.close();
    EXPECT_EQ(failed, c.saved ? QStringList() : QStringList{c.file}) << c.file.toStdString();
  }
  EXPECT_TRUE(QFileInfo(blocked).isDir());
  EXPECT_TRUE(DecodeText(test::readAll(path)).text.contains("kept=1"));
}
