#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/sys/tests/ScopedEnv.h"
#include "platform/text/TextCodec.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TestEnv.h"

using namespace korvana;
using test::ScopedEnv;

namespace {

QStringList LogLines(const QString& path) {
  QByteArray bytes;
  ReadFileBytes(path, &bytes);
  return SplitLines(QString::fromUtf8(bytes));
}

}  // namespace

TEST(MessageBox, QueueAnswersThenOffscreenTakesTheDefault) {
  const QString log = test::freshDir("msgbox") + "/messages.log";
  ScopedEnv logEnv("KORVANA_MESSAGE_LOG", log);
  ScopedEnv answers("KORVANA_MESSAGE_ANSWERS", QString("No,Yes,Cancel,Yes"));
  ResetMessageAnswerQueue();
  struct Box {
    QString text;
    MessageKind kind;
    MessageButtons buttons;
    MessageButton def;
    MessageButton answer;
    QString line;
  };
  const Box boxes[] = {
      {"Start Tavisk and close Viewer?", MessageKind::Confirmation, ButtonYes | ButtonNo, NoButton, ButtonNo,
       "Confirmation\tYes,No\tStart Tavisk and close Viewer?\tNo\tqueue"},
      {"Are you sure you want to delete these selected items?", MessageKind::Warning, ButtonYes | ButtonNo, NoButton,
       ButtonYes, "Warning\tYes,No\tAre you sure you want to delete these selected items?\tYes\tqueue"},
      {"\n\rViewer restart required, close Viewer now?", MessageKind::Confirmation, ButtonOK | ButtonCancel, NoButton,
       ButtonCancel, "Confirmation\tOK,Cancel\t\\n\\rViewer restart required, close Viewer now?\tCancel\tqueue"},
      {"\n\rSorry, failed to copy settings", MessageKind::Warning, ButtonOK, NoButton, ButtonOK,
       "Warning\tOK\t\\n\\rSorry, failed to copy settings\tOK\tqueue-mismatch"},  // "Yes" on an OK box
      // The queue is used up: nobody can click on the offscreen platform, the default answers.
      {"\n\rSorry, bad operation", MessageKind::Error, ButtonOK, NoButton, ButtonOK,
       "Error\tOK\t\\n\\rSorry, bad operation\tOK\tdefault"},
      {"Delete?", MessageKind::Confirmation, ButtonYes | ButtonNo, ButtonNo, ButtonNo,
       "Confirmation\tYes,No\tDelete?\tNo\tdefault"},
      {"Close Viewer First", MessageKind::Plain, ButtonOK, NoButton, ButtonOK, "Message\tOK\tClose Viewer First\tOK\tdefault"},
      {"no buttons given", MessageKind::Information, NoButton, NoButton, ButtonOK,
       "Information\tOK\tno buttons given\tOK\tdefault"},
  };
  QStringList expected;
  for (const Box& b : boxes) {
    EXPECT_EQ(ShowMessage(nullptr, b.text, b.kind, b.buttons, b.def), b.answer) << b.text.toStdString();
    expected << b.line;
  }
  EXPECT_EQ(LogLines(log), expected);
  ResetMessageAnswerQueue();
}

TEST(MessageBox, BoxShowsKindTextAndButtons) {
  struct Case {
    MessageKind kind;
    QString caption;
    QMessageBox::Icon icon;
    MessageButtons buttons;
    MessageButton def;
    QMessageBox::StandardButton standardDefault, escape;
    QMessageBox::StandardButtons standard;
  };
  const Case cases[] = {
      {MessageKind::Warning, "Warning", QMessageBox::Warning, ButtonOK, NoButton, QMessageBox::Ok, QMessageBox::Ok,
       QMessageBox::Ok},
      {MessageKind::Error, "Error", QMessageBox::Critical, ButtonOK, NoButton, QMessageBox::Ok, QMessageBox::Ok,
       QMessageBox::Ok},
      {MessageKind::Information, "Information", QMessageBox::Information, ButtonOK, NoButton, QMessageBox::Ok,
       QMessageBox::Ok, QMessageBox::Ok},
      {MessageKind::Confirmation, "Confirmation", QMessageBox::Question, ButtonYes | ButtonNo, NoButton,
       QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes | QMessageBox::No},
      {MessageKind::Confirmation, "Confirmation", QMessageBox::Question, ButtonOK | ButtonCancel, ButtonCancel,
       QMessageBox::Cancel, QMessageBox::Cancel, QMessageBox::Ok | QMessageBox::Cancel},
      {MessageKind::Plain, QGuiApplication::applicationDisplayName(), QMessageBox::NoIcon, ButtonOK, NoButton,
       QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<QMessageBox> box =
        CreateMessageBox(nullptr, "\n\rSorry, failed to inject EXIF tag", c.kind, c.buttons, c.def);
    EXPECT_EQ(box->windowTitle(), c.caption);
    EXPECT_EQ(box->icon(), c.icon);
    EXPECT_EQ(box->text(), "\nSorry, failed to inject EXIF tag");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->standardButtons(), c.standard);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->standardButton(box->defaultButton()), c.standardDefault);
    ASSERT_NE(box->escapeButton(), nullptr);
    EXPECT_EQ(box->standardButton(box->escapeButton()), c.escape);
  }
  // Rich-text markup is shown as typed, never interpreted.
  const auto box = CreateMessageBox(nullptr, "<b>a</b> & <i>b</i>", MessageKind::Warning, ButtonOK);
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  EXPECT_EQ(box->text(), "<b>a</b> & <i>b</i>");
}
