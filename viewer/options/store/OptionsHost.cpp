#include "viewer/options/store/OptionsHost.h"

namespace korvana::viewer {
namespace {

TOptionsHost& Host() {
  static TOptionsHost host;
  return host;
}

TOptionsDialogCalls& Calls() {
  static TOptionsDialogCalls calls;
  return calls;
}

}  // namespace

void SetOptionsHost(TOptionsHost host) { Host() = std::move(host); }
const TOptionsHost& OptionsHost() { return Host(); }

void SetOptionsDialogCalls(TOptionsDialogCalls calls) { Calls() = std::move(calls); }
const TOptionsDialogCalls& OptionsDialogCalls() { return Calls(); }

}  // namespace korvana::viewer
