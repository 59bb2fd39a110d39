#pragma once
// What the player's window tests share: waiting on the event loop and writing "Carovex.ini".
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <functional>

#include "platform/sys/SpecialFolders.h"

namespace korvana::carovex::test {

inline bool WaitFor(const std::function<bool()>& condition, int ms = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < ms) QTest::qWait(20);
  return condition();
}

// Writes "Carovex.ini" (UTF-16LE with mark) with the given option lines.
inline void WriteSettings(const QString& folder, const QString& optionLines) {
  QDir().mkpath(korvana::SettingsFolder());
  const QString text = QStringLiteral("[Carovex]\r\nFolder=%1\r\n[Carovex Options]\r\nSuppressNoImagesFound_Checked=TRUE\r\n"
                                      "LaunchAsMaxiMized_Checked=FALSE\r\nStep_Value=50\r\nDelay_Value=1\r\n")
                           .arg(folder) + optionLines;
  QFile f(korvana::SettingsFolder() + "/Carovex.ini");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("\xFF\xFE", 2);
  f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

}  // namespace korvana::carovex::test
