#pragma once
// The silent abort: an exception that ends the current event handler without any message. It is
// swallowed where the event is delivered (KorvanaApplication::notify) and never reported.
#include <exception>

namespace korvana {

class SilentAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// Throws SilentAbort.
[[noreturn]] inline void Abort() { throw SilentAbort(); }

}  // namespace korvana
