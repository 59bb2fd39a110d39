#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <cmath>
#include <limits>

#include "platform/sys/FormatSettings.h"

using namespace korvana;

namespace {

FormatSettings Settings(const QString& thousands, const QString& decimal) {
  FormatSettings s = LocaleFormatSettings();
  s.thousandSeparator = thousands;
  s.decimalSeparator = decimal;
  return s;
}

// Restores the process-wide settings after a test changed them.
struct RestoreSettings {
  FormatSettings saved = CurrentFormatSettings();
  ~RestoreSettings() { SetFormatSettings(saved); }
};

}  // namespace

TEST(FormatSettings, NumbersWithGroupsDecimalsAndHalfAwayRounding) {
  const FormatSettings english = Settings(",", ".");
  struct Case {
    double value;
    int decimals;
    QString text;
  };
  const Case cases[] = {
      {1.5, 2, "1.50"},                 // 1,572,864 bytes in MB
      {1536, 0, "1,536"},
      {1024, 0, "1,024"},
      {999, 0, "999"},
      {0, 2, "0.00"},
      {1234567.891, 2, "1,234,567.89"},
      {1.125, 2, "1.13"},              // exact binary half: away from zero, not to even
      {2.5, 0, "3"},
      {0.5, 0, "1"},
      {-2.5, 0, "-3"},
      {1.005, 2, "1.01"},              // as written, not as stored (1.00499999...)
      {999.999, 2, "1,000.00"},        // carry into a new group
      {999999.5, 0, "1,000,000"},
      {-1234.5, 1, "-1,234.5"},
      {-0.001, 2, "0.00"},             // no "-0.00"
      {-0.0, 0, "0"},
      {0.001, 2, "0.00"},
      {12.3456, 3, "12.346"},
      {7, -3, "7"},                    // negative decimals clamp to 0
      {1e15, 0, "1,000,000,000,000,000"},
      {123456789012.0, 1, "123,456,789,012.0"},
      {1e20, 0, "100,000,000,000,000,000,000"},
      {0.000001, 3, "0.000"},
      {0.0005, 3, "0.001"},
      {std::numeric_limits<double>::quiet_NaN(), 2, "NAN"},
      {std::numeric_limits<double>::infinity(), 2, "INF"},
      {-std::numeric_limits<double>::infinity(), 2, "-INF"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.decimals, english), c.text) << c.value << " " << c.decimals;
  EXPECT_EQ(FormatNumber(0.1, 25, english), "0." + QString("1").leftJustified(18, '0'));  // at most 18 decimals
}

TEST(FormatSettings, SeparatorsComeFromTheSettings) {
  struct Case {
    QString thousands, decimal;
    double value;
    int decimals;
    QString text;
  };
  const Case cases[] = {
      {".", ",", 1234.5, 2, "1.234,50"},
      {"", ".", 1234567.25, 2, "1234567.25"},
      {QString(QChar(0x202F)), ",", 1234567.0, 1, QString("1") + QChar(0x202F) + "234" + QChar(0x202F) + "567,0"},
      {"'", ".", 12345.678, 2, "12'345.68"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatNumber(c.value, c.decimals, Settings(c.thousands, c.decimal)), c.text) << c.text.toStdString();
}

TEST(FormatSettings, ProcessWideObjectAndDecimalSwitch) {
  RestoreSettings restore;
  SetFormatSettings(Settings(".", ","));
  EXPECT_EQ(FormatNumber(1536.5, 2), "1.536,50");
  EXPECT_EQ(FormatFixed(1536.5, 3), "1536,500");
  SetDecimalSeparator(".");
  EXPECT_EQ(CurrentFormatSettings().decimalSeparator, ".");
  EXPECT_EQ(CurrentFormatSettings().thousandSeparator, ".");  // only the decimal separator changes
  EXPECT_EQ(FormatFixed(-2.25, 1), "-2.3");
  SetDecimalSeparator("");  // ignored
  EXPECT_EQ(CurrentFormatSettings().decimalSeparator, ".");
  FormatSettings empty = Settings(",", "");
  SetFormatSettings(empty);  // an empty decimal separator is never kept
  EXPECT_EQ(CurrentFormatSettings().decimalSeparator, ".");
}

TEST(FormatSettings, LocaleGivesUsableSettings) {
  const FormatSettings s = LocaleFormatSettings();
  EXPECT_FALSE(s.decimalSeparator.isEmpty());
  EXPECT_NE(s.thousandSeparator, s.decimalSeparator);
  EXPECT_NE(s.listSeparator, s.decimalSeparator);
  EXPECT_FALSE(s.shortDateFormat.isEmpty());
  EXPECT_FALSE(s.longTimeFormat.isEmpty());
}

TEST(FormatSettings, DatesAndTimesUseThePatterns) {
  RestoreSettings restore;
  FormatSettings s = CurrentFormatSettings();
  s.shortDateFormat = "dd.MM.yyyy";
  s.longTimeFormat = "HH:mm:ss";
  SetFormatSettings(s);
  const QDateTime t(QDate(2024, 3, 9), QTime(7, 5, 3));
  EXPECT_EQ(FormatShortDate(t.date()), "09.03.2024");
  EXPECT_EQ(FormatLongTime(t.time()), "07:05:03");
  EXPECT_EQ(FormatShortDateTime(t), "09.03.2024 07:05:03");
}

TEST(FormatSettings, ReadersNeverSeeATornChange) {
  RestoreSettings restore;
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  QThread* reader = QThread::create([&] {
    while (!stop) {
      const FormatSettings s = CurrentFormatSettings();
      // Both states keep the two separators different.
      if (s.decimalSeparator == s.thousandSeparator) ++bad;
    }
  });
  reader->start();
  for (int i = 0; i < 2000; ++i) SetFormatSettings(i % 2 ? Settings(",", ".") : Settings(".", ","));
  stop = true;
  reader->wait();
  delete reader;
  EXPECT_EQ(bad.load(), 0);
}
