#include "platform/sys/WindowsVersion.h"

namespace korvana {
namespace {

struct Entry {
  const char* text;
  WindowsVersion version;
};
constexpr Entry kVersions[] = {
    {"7", WindowsVersion::Windows7},       {"8.1", WindowsVersion::Windows81},
    {"10", WindowsVersion::Windows10},     {"11", WindowsVersion::Windows11},
    {"2016", WindowsVersion::Server2016},  {"2019", WindowsVersion::Server2019},
    {"2022", WindowsVersion::Server2022},
};

}  // namespace

std::optional<WindowsVersion> ParseWindowsVersion(QStringView text) {
  const QStringView t = text.trimmed();
  for (const Entry& e : kVersions)
    if (t == QLatin1String(e.text)) return e.version;
  return std::nullopt;
}

WindowsVersion CurrentWindowsVersion() {
  return ParseWindowsVersion(qEnvironmentVariable("KORVANA_WINDOWS_VERSION")).value_or(WindowsVersion::Windows10);
}

QString WindowsVersionText(WindowsVersion version) {
  for (const Entry& e : kVersions)
    if (e.version == version) return QString::fromLatin1(e.text);
  return QStringLiteral("10");
}

bool IsWindowsServer(WindowsVersion version) {
  return version == WindowsVersion::Server2016 || version == WindowsVersion::Server2019 ||
         version == WindowsVersion::Server2022;
}

bool IsWindows10OrLater(WindowsVersion version) {
  switch (version) {
    case WindowsVersion::Windows10:
    case WindowsVersion::Windows11:
    case WindowsVersion::Server2016:
    case WindowsVersion::Server2019:
    case WindowsVersion::Server2022:
      return true;
    case WindowsVersion::Windows7:
    case WindowsVersion::Windows81:
      return false;
  }
  return false;
}

}  // namespace korvana
