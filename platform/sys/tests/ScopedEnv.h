#pragma once
// Sets (or unsets) an environment variable for the life of the object.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace korvana::test {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<QString>& value)
      : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    if (value)
      qputenv(name, value->toLocal8Bit());
    else
      qunsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_.constData(), old_);
    else
      qunsetenv(name_.constData());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  QByteArray name_, old_;
  bool had_;
};

}  // namespace korvana::test
