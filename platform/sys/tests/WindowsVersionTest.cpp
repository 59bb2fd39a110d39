#include <gtest/gtest.h>

#include "platform/sys/WindowsVersion.h"
#include "platform/sys/tests/ScopedEnv.h"

using namespace korvana;
using test::ScopedEnv;

TEST(WindowsVersion, OverrideDecidesTheVersionAndItsClass) {
  struct Case {
    std::optional<QString> env;
    WindowsVersion version;
    bool modern, server;
  };
  const Case cases[] = {
      {std::nullopt, WindowsVersion::Windows10, true, false},
      {QString(""), WindowsVersion::Windows10, true, false},
      {QString("7"), WindowsVersion::Windows7, false, false},
      {QString("8.1"), WindowsVersion::Windows81, false, false},
      {QString("10"), WindowsVersion::Windows10, true, false},
      {QString("11"), WindowsVersion::Windows11, true, false},
      {QString(" 11 "), WindowsVersion::Windows11, true, false},
      {QString("2016"), WindowsVersion::Server2016, true, true},
      {QString("2019"), WindowsVersion::Server2019, true, true},
      {QString("2022"), WindowsVersion::Server2022, true, true},
      {QString("8"), WindowsVersion::Windows10, true, false},      // unknown: the default
      {QString("2012"), WindowsVersion::Windows10, true, false},
      {QString("Windows 7"), WindowsVersion::Windows10, true, false},
  };
  for (const Case& c : cases) {
    ScopedEnv env("KORVANA_WINDOWS_VERSION", c.env);
    const std::string label = c.env.value_or("<unset>").toStdString();
    EXPECT_EQ(CurrentWindowsVersion(), c.version) << label;
    EXPECT_EQ(IsWindows10OrLater(), c.modern) << label;
    EXPECT_EQ(IsWindowsServer(CurrentWindowsVersion()), c.server) << label;
  }
}

TEST(WindowsVersion, TextsRoundTrip) {
  for (const char* text : {"7", "8.1", "10", "11", "2016", "2019", "2022"}) {
    const std::optional<WindowsVersion> v = ParseWindowsVersion(QString::fromLatin1(text));
    ASSERT_TRUE(v.has_value()) << text;
    EXPECT_EQ(WindowsVersionText(*v), QString::fromLatin1(text));
  }
  EXPECT_FALSE(ParseWindowsVersion(u"").has_value());
  EXPECT_FALSE(ParseWindowsVersion(u"10.0").has_value());
}
