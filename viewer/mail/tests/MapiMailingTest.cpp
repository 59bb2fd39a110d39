#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "shared/windows/tests/StubProgram.h"
#include "shared/windows/tests/TestPrint.h"
#include "tests/support/TestEnv.h"
#include "viewer/mail/MapiMailing.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

TEST(MapiErrorText, KnownAndUnknownCodes) {
  struct Case {
    quint32 code;
    const char* text;
  } cases[] = {
      {0, "MAPISendMail successfully sent the message."},
      {1, "The user canceled the process; no message was sent."},
      {2, "One or more unspecified errors occurred; no message was sent."},
      {6, "Access denied."},
      {7, "MAPISendMail failed with an unknown error code. (7)"},
      {11, "The specified attachment was not found; no message was sent."},
      {16, "A matching message could not be found. (16)"},
      {18, "The text in the message was too large to sent; the message was not sent."},
      {19, "Invalid session"},
      {26, "Not supported."},
      {27, "MAPISendMail failed with an unknown error code. (27)"},
      {0x80004005u, "No default MAPI client"},
      {0xFFFFFFFFu, "MAPISendMail failed with an unknown error code. (-1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(MapiErrorText(c.code), c.text) << c.code;
  // Every code from 0 to 26 but 7 has its own text.
  for (quint32 code = 0; code <= 26; ++code)
    EXPECT_EQ(MapiErrorText(code).contains("unknown error code"), code == 7) << code;
}

class MailFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshDir("mail");
    a = dir + "/a b.jpg";
    empty = dir + "/empty.png";
    c = dir + "/ü.tif";
    test::writeAll(a, "12345");
    test::writeAll(empty, "");
    test::writeAll(c, "xy");
    QDir(dir).mkdir("folder");
  }
  QString dir, a, empty, c;
};

TEST_F(MailFiles, SizesOfFilesOnly) {
  EXPECT_EQ(FileSize64(a), 5);
  EXPECT_EQ(FileSize64(empty), 0);
  EXPECT_EQ(FileSize64(dir + "/missing.jpg"), -1);
  EXPECT_EQ(FileSize64(dir + "/folder"), -1);
  EXPECT_EQ(FileSize64(""), -1);
}

TEST_F(MailFiles, AttachmentsAreTheExistingNonEmptyFilesInOrder) {
  const MapiMessage m = BuildMapiMessage("", "", "", "", {c, empty, dir + "/missing.jpg", dir + "/folder", a}, 0);
  ASSERT_EQ(m.files.size(), 2);
  EXPECT_EQ(m.files[0], (MapiFileDesc{-1, c, "ü.tif"}));
  EXPECT_EQ(m.files[1], (MapiFileDesc{-1, a, "a b.jpg"}));
  EXPECT_TRUE(m.recipients.isEmpty());
  EXPECT_FALSE(m.subject.has_value());
  EXPECT_EQ(m.noteText, "");
  EXPECT_EQ(m.flags, MAPI_DIALOG);
  EXPECT_EQ(XdgEmailArguments(m), (QStringList{"--utf8", "--attach", c, "--attach", a}));
}

TEST(MapiMessage, RecipientsSubjectAndFlags) {
  struct Case {
    const char* name;
    const char* address;
    int recipients;
    const char* recipientName;
    const char* recipientAddress;
  } cases[] = {
      {"", "", 0, "", ""},
      {"Ann", "  ", 0, "", ""},
      {" ", "ann@example.org", 1, "ann@example.org", "SMTP:ann@example.org"},
      {"Ann", "ann@example.org", 1, "Ann", "SMTP:ann@example.org"},
  };
  for (const Case& c : cases) {
    const MapiMessage m = BuildMapiMessage(c.name, c.address, "", "", {}, 0);
    ASSERT_EQ(m.recipients.size(), c.recipients) << c.address;
    if (c.recipients) {
      EXPECT_EQ(m.recipients[0], (MapiRecipient{MAPI_TO, c.recipientName, c.recipientAddress}));
    }
  }
  const MapiMessage m = BuildMapiMessage("", "-x@example.org", "Hi", "Body\ntext", {}, 2);
  EXPECT_EQ(m.flags, 2u | MAPI_DIALOG);
  EXPECT_EQ(*m.subject, "Hi");
  // The address comes last and as a mailto: address, so it is never an option.
  EXPECT_EQ(XdgEmailArguments(m),
            (QStringList{"--utf8", "--subject", "Hi", "--body", "Body\ntext", "mailto:-x@example.org"}));
}

TEST(XdgEmailResult, ExitStatusesBecomeResultCodes) {
  const std::pair<int, quint32> cases[] = {{0, 0}, {1, 2}, {2, 11}, {3, 0x80004005u}, {4, 2}, {5, 12}, {9, 2}};
  for (const auto& [status, code] : cases) EXPECT_EQ(XdgEmailResultCode(status), code) << status;
}

// xdg-email replaced by the recording stub on the PATH.
class MailSend : public MailFiles {
 protected:
  void SetUp() override {
    MailFiles::SetUp();
    bin = test::freshDir("mail-bin");
    oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit());
  }
  void TearDown() override {
    qputenv("PATH", oldPath);
    qunsetenv("KORVANA_STUB_EXIT");
  }
  QString bin;
  QByteArray oldPath;
};

TEST_F(MailSend, WithoutTheMailHandOverTheLibraryCannotLoad) {
  try {
    MapiSendMail("", "", "", "", {a}, 0);
    FAIL() << "no exception";
  } catch (const MapiException&) {
    FAIL() << "a load failure is not a mail program's result";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Can't load library MAPI32.DLL");
  }
}

TEST_F(MailSend, ComposeWindowGetsOneAttachEach) {
  const QString stub = test::InstallStub(bin, "xdg-email");
  MapiSendMail("", "", "", "", {a, empty, c}, 0);
  const QList<QStringList> calls = test::StubCalls(stub);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0], (QStringList{"--utf8", "--attach", a, "--attach", c}));
}

TEST_F(MailSend, FailuresRaiseTheirTextsAndCancelIsSilent) {
  test::InstallStub(bin, "xdg-email");
  struct Case {
    const char* exit;
    const char* text;  // nullptr: no exception
  } cases[] = {
      {"0", nullptr},
      {"2", "The specified attachment was not found; no message was sent."},
      {"3", "No default MAPI client"},
      {"4", "One or more unspecified errors occurred; no message was sent."},
      {"5", "The specified attachment could not be opened; no message was sent."},
  };
  for (const Case& c : cases) {
    qputenv("KORVANA_STUB_EXIT", c.exit);
    if (!c.text) {
      EXPECT_NO_THROW(MapiSendMail("", "", "", "", {a}, 0)) << c.exit;
      continue;
    }
    try {
      MapiSendMail("", "", "", "", {a}, 0);
      ADD_FAILURE() << "no exception for exit " << c.exit;
    } catch (const MapiException& e) {
      EXPECT_STREQ(e.what(), c.text) << c.exit;
    }
  }
  // A transport that reports the user's cancel, or an unknown code.
  SetMailTransport([](const MapiMessage&) { return MAPI_USER_ABORT; });
  EXPECT_NO_THROW(MapiSendMail("", "", "", "", {a}, 0));
  SetMailTransport([](const MapiMessage&) { return 7u; });
  try {
    MapiSendMail("", "", "", "", {a}, 0);
    ADD_FAILURE() << "no exception for code 7";
  } catch (const MapiException& e) {
    EXPECT_EQ(e.code(), 7u);
    EXPECT_STREQ(e.what(), "MAPISendMail failed with an unknown error code. (7)");
  }
  SetMailTransport({});
}

TEST_F(MailSend, TheStartIsLogged) {
  const QString stub = test::InstallStub(bin, "xdg-email");
  const QString log = dir + "/launch.log";
  qputenv("KORVANA_LAUNCH_LOG", log.toLocal8Bit());
  MapiSendMail("", "", "", "", {a}, 0);
  qunsetenv("KORVANA_LAUNCH_LOG");
  EXPECT_EQ(QString::fromUtf8(test::readAll(log)), "open\t" + stub + "\t--utf8\t--attach\t" + a + "\n");
}

}  // namespace
