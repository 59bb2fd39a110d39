#pragma once
// The about box every windowed program carries: the program's name with the suite's version, the
// maker's notice, the support mail link and the product page. Created on first use, kept until the
// program ends; GUI thread only. The hidden label `wholeversionnumber` holds the version text that
// "Check for Updates.." sends.
#include <QDialog>

#include "shared/windows/core/AboutInfo.h"

class QFrame;
class QLabel;
class QPushButton;

namespace korvana {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(TAboutProgram program = TAboutProgram::Viewer, QWidget* parent = nullptr);

  TAboutProgram Program() const { return program_; }
  // The folder the read-me is opened from: the running executable's unless set.
  QString ProgramFolder() const;
  void SetProgramFolder(const QString& folder) { programFolder_ = folder; }

  QLabel* wholeversionnumber = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* ProgramIcon = nullptr;
  QLabel* ProductNameVersion = nullptr;
  QLabel* Copyright = nullptr;
  QLabel* SupportLabel = nullptr;
  QLabel* EmailLink = nullptr;
  QLabel* VersionsLabel = nullptr;
  QLabel* WebsiteLink = nullptr;
  QPushButton* OKButton = nullptr;

  void ProductNameVersionDblClick();
  void EmailLinkDblClick();
  void WebsiteLinkDblClick();
  void ProductNameVersionMouseEnter() { Underline(ProductNameVersion, true); }
  void ProductNameVersionMouseLeave() { Underline(ProductNameVersion, false); }
  void EmailLinkMouseEnter() { Underline(EmailLink, true); }
  void EmailLinkMouseLeave() { Underline(EmailLink, false); }
  void WebsiteLinkMouseEnter() { Underline(WebsiteLink, true); }
  void WebsiteLinkMouseLeave() { Underline(WebsiteLink, false); }
  void OKButtonClick() { accept(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static void Underline(QLabel* label, bool on);

  TAboutProgram program_;
  QString programFolder_;
};

// The copies in the other programs differ in class and product line only.
class TCarovexAbout : public TAboutBox {
  Q_OBJECT
 public:
  explicit TCarovexAbout(QWidget* parent = nullptr) : TAboutBox(TAboutProgram::Carovex, parent) {}
};
class TFileSearchAboutBox : public TAboutBox {
  Q_OBJECT
 public:
  explicit TFileSearchAboutBox(QWidget* parent = nullptr) : TAboutBox(TAboutProgram::Search, parent) {}
};
class TEditorAboutBox : public TAboutBox {
  Q_OBJECT
 public:
  explicit TEditorAboutBox(QWidget* parent = nullptr) : TAboutBox(TAboutProgram::Editor, parent) {}
};
class TTaviskAboutBox : public TAboutBox {
  Q_OBJECT
 public:
  explicit TTaviskAboutBox(QWidget* parent = nullptr) : TAboutBox(TAboutProgram::Tavisk, parent) {}
};

// The program's about box, made on the first call for program (later calls return it whatever
// they pass). Owned by the application object.
TAboutBox* GetAboutBox(TAboutProgram program = TAboutProgram::Viewer);

}  // namespace korvana
