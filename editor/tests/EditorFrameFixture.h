#pragma once
// The Editor's frame with its options dialog on the offscreen platform, in a fresh folder of its own
// (settings, pictures), for the window tests. The dialog and chooser hooks a test replaces are put
// back, and every document is closed without its question, when the test ends.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <functional>
#include <memory>
#include <optional>

#include "editor/document/MDIChild.h"
#include "editor/frame/MainForm.h"
#include "editor/options/OptionsForm.h"
#include "platform/imaging/DecodeHelper.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

namespace korvana::editor {

class EditorFrameFixture : public ::testing::Test {
 protected:
  // name: the fixture folder's name below the tests' temporary folder.
  void MakeFolders(const char* name) {
    root = korvana::test::freshDir(name);
    settings = root + "/settings";
    pictures = root + "/pictures";
    log = root + "/messages.log";
    QDir().mkpath(pictures);
  }
  // Puts a selected solid image layer of colour at rect over the document's background.
  static void AddSelectedLayer(TMDIChild* child, const QRectF& rect, QColor colour) {
    TLayer layer;
    layer.kind = TLayerKind::Image;
    layer.image =
        korvana::test::Solid(int(rect.width()), int(rect.height()), colour).convertToFormat(QImage::Format_ARGB32);
    layer.rect = rect;
    layer.selected = true;
    child->Document().AddLayer(layer);
  }
  // Answers the next dialogs by letting `fill` set their controls; accepted when fill returns true.
  void Answer(std::function<bool(QDialog*)> fill) { TMainForm::DialogRunner() = std::move(fill); }
  // The texts of the message boxes shown so far, while KORVANA_MESSAGE_LOG names `log`.
  QStringList LoggedTexts() const {
    QStringList texts;
    for (const QString& line : QString::fromUtf8(korvana::test::readAll(log)).split('\n', Qt::SkipEmptyParts))
      texts << line.section('\t', 2, 2);
    return texts;
  }
  // Reads pictures through the decoding helper of the build's bin folder (the test programs live apart
  // from it) until the test ends.
  void UseDecodeHelper() {
    imaging::detail::SetDecodeHelperPath(test::binDir() + "/" + imaging::detail::kDecodeHelperName);
    decodeHelperSet = true;
  }
  // Opens path in a document window as a hand-off does, the menus enabled again afterwards.
  TMDIChild* Open(TMainForm& m, const QString& path) {
    TMDIChild* child = m.OpenDocument(path, false);
    m.EnableMainMenu();
    return child;
  }
  void TearDown() override {
    TMainForm::DialogRunner() = savedRunner;
    TMainForm::InputChooser() = savedInput;
    TMainForm::SaveChooser() = savedSave;
    TMainForm::OpenChooser() = savedOpen;
    CloseFrame();
    if (decodeHelperSet) imaging::detail::SetDecodeHelperPath(QString());
  }
  TMainForm& Make(const QStringList& args = {}) {
    main = std::make_unique<TMainForm>(args, settings, root + "/local", root + "/bin", pictures);
    options = std::make_unique<TOptionsForm>(settings, TOptionsForm::Hooks{}, main.get());
    options->LaunchAsMaximized->setChecked(false);
    main->SetOptionsForm(options.get());
    main->show();
    return *main;
  }
  // Closes the frame as at exit (its settings are written), the documents without their question.
  void CloseFrame() {
    if (main) {
      for (TMDIChild* c : main->Documents()) c->Changed = false;
      main->close();
    }
    options.reset();
    main.reset();
  }
  QString IniFile() const { return settings + "/Editor.ini"; }

  QString root, settings, pictures, log;
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TOptionsForm> options;

 private:
  bool decodeHelperSet = false;
  std::function<bool(QDialog*)> savedRunner = TMainForm::DialogRunner();
  std::function<std::optional<QString>(QWidget*, const QString&, const QString&, const QString&)> savedInput =
      TMainForm::InputChooser();
  std::function<QString(QWidget*, const QStringList&, int*)> savedSave = TMainForm::SaveChooser();
  std::function<QStringList(QWidget*, const QStringList&)> savedOpen = TMainForm::OpenChooser();
};

}  // namespace korvana::editor
