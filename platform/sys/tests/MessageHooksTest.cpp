#include <gtest/gtest.h>

#include "platform/sys/MessageHooks.h"
#include "platform/sys/tests/ScopedEnv.h"
#include "platform/text/TextCodec.h"
#include "tests/support/TestEnv.h"

using namespace korvana;
using test::ScopedEnv;

TEST(MessageHooks, TextIsEscapedForTheLogAndBrokenForDisplay) {
  struct Case {
    QString text, escaped, display;
  };
  const Case cases[] = {
      {"\n\rSorry, failed to copy settings", "\\n\\rSorry, failed to copy settings", "\nSorry, failed to copy settings"},
      {"a\r\nb", "a\\r\\nb", "a\nb"},
      {"a\n\nb", "a\\n\\nb", "a\n\nb"},        // two LFs are two line breaks
      {"a\r\rb", "a\\r\\rb", "a\n\nb"},
      {"a\n\r\n\rb", "a\\n\\r\\n\\rb", "a\n\nb"},
      {"tab\tin", "tab\\tin", "tab\tin"},
      {"C:\\path", "C:\\path", "C:\\path"},   // backslashes stay
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeMessageText(c.text), c.escaped);
    EXPECT_EQ(MessageDisplayText(c.text), c.display);
  }
}

TEST(MessageHooks, ButtonsNamesAndDefaults) {
  EXPECT_EQ(MessageButtonsText(ButtonOK), "OK");
  EXPECT_EQ(MessageButtonsText(ButtonNo | ButtonYes), "Yes,No");
  EXPECT_EQ(MessageButtonsText(ButtonCancel | ButtonOK), "OK,Cancel");
  EXPECT_EQ(MessageButtonsText(ButtonOK | ButtonCancel | ButtonYes | ButtonNo), "OK,Cancel,Yes,No");
  struct Case {
    MessageButtons buttons;
    MessageButton preferred, result;
  };
  const Case cases[] = {
      {ButtonOK, NoButton, ButtonOK},
      {ButtonYes | ButtonNo, NoButton, ButtonYes},
      {ButtonYes | ButtonNo, ButtonNo, ButtonNo},
      {ButtonOK | ButtonCancel, ButtonCancel, ButtonCancel},
      {ButtonOK | ButtonCancel, ButtonYes, ButtonOK},  // preferred not on the box
      {ButtonCancel, NoButton, ButtonCancel},
      {NoButton, NoButton, ButtonOK},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultMessageButton(c.buttons, c.preferred), c.result);
  for (MessageButton b : {ButtonOK, ButtonCancel, ButtonYes, ButtonNo}) {
    EXPECT_EQ(ParseMessageButton(MessageButtonName(b)), b);
    EXPECT_EQ(ParseMessageButton(" " + MessageButtonName(b).toLower() + " "), b);
  }
  EXPECT_FALSE(ParseMessageButton("Maybe").has_value());
  EXPECT_FALSE(ParseMessageButton("").has_value());
}

TEST(MessageHooks, QueueIsReadOnceAndConsumedInOrder) {
  ScopedEnv env("KORVANA_MESSAGE_ANSWERS", QString("No, yes ,OK,Maybe,,Cancel"));
  ResetMessageAnswerQueue();
  struct Step {
    MessageButtons buttons;
    MessageButton def;
    bool answered;
    MessageButton button;
    QString source;
  };
  const Step steps[] = {
      {ButtonYes | ButtonNo, ButtonYes, true, ButtonNo, "queue"},
      {ButtonYes | ButtonNo, ButtonNo, true, ButtonYes, "queue"},
      {ButtonOK, ButtonOK, true, ButtonOK, "queue"},
      {ButtonOK | ButtonCancel, ButtonCancel, true, ButtonCancel, "queue-mismatch"},  // "Maybe"
      {ButtonYes | ButtonNo, ButtonNo, true, ButtonNo, "queue-mismatch"},             // empty entry
      {ButtonOK, ButtonOK, true, ButtonOK, "queue-mismatch"},                        // "Cancel" on an OK box
      {ButtonOK, ButtonOK, false, NoButton, ""},                                     // queue used up
  };
  for (const Step& s : steps) {
    const std::optional<QueuedAnswer> a = TakeQueuedAnswer(s.buttons, s.def);
    qputenv("KORVANA_MESSAGE_ANSWERS", "Yes");  // read at first use only: later changes are not seen
    ASSERT_EQ(a.has_value(), s.answered);
    if (!a) continue;
    EXPECT_EQ(a->button, s.button);
    EXPECT_EQ(a->source, s.source);
  }
  ResetMessageAnswerQueue();
  const std::optional<QueuedAnswer> again = TakeQueuedAnswer(ButtonYes | ButtonNo, ButtonNo);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->button, ButtonYes);
  ResetMessageAnswerQueue();
}

TEST(MessageHooks, LogLinesAreAppended) {
  const QString log = test::freshDir("msg-log") + "/messages.log";
  {
    ScopedEnv off("KORVANA_MESSAGE_LOG", std::nullopt);
    LogMessageBox(MessageKind::Warning, ButtonOK, "unlogged", ButtonOK, "user");
  }
  ScopedEnv env("KORVANA_MESSAGE_LOG", log);
  LogMessageBox(MessageKind::Warning, ButtonOK, "\n\rSorry, failed to copy settings", ButtonOK, "queue");
  LogMessageBox(MessageKind::Confirmation, ButtonYes | ButtonNo, "Start Tavisk and close Viewer?", ButtonNo, "default");
  LogMessageBox(MessageKind::Error, ButtonOK, "\n\rSorry, bad operation", ButtonOK, "user");
  LogMessageBox(MessageKind::Information, ButtonOK, "Please select image from the list", ButtonOK, "queue");
  LogMessageBox(MessageKind::Plain, ButtonOK, "Close Viewer First", ButtonOK, "queue");
  QByteArray bytes;
  ASSERT_TRUE(ReadFileBytes(log, &bytes));
  EXPECT_EQ(QString::fromUtf8(bytes),
            "Warning\tOK\t\\n\\rSorry, failed to copy settings\tOK\tqueue\n"
            "Confirmation\tYes,No\tStart Tavisk and close Viewer?\tNo\tdefault\n"
            "Error\tOK\t\\n\\rSorry, bad operation\tOK\tuser\n"
            "Information\tOK\tPlease select image from the list\tOK\tqueue\n"
            "Message\tOK\tClose Viewer First\tOK\tqueue\n");
}
