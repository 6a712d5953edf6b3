// The headless host's own tests stand where the layer stands: what they hand the host is a
// guarded callable, made by a guard of their own. A line that guard logs (a test's callback that
// threw) fails the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/guard.h"
#include "core/log.h"
#include "host/services.h"

namespace pilgrim::sim {

class FailingSink : public host::LogSink {
 public:
  void write(const std::string& line) override { ADD_FAILURE() << line; }
  void KXLogEnable(bool) override {}
};

inline const Guard& testGuard() {
  static FailingSink sink;
  static Logger log(sink);
  static const Guard guard(log);
  return guard;
}

// `f` as the host receives it.
template <class F>
auto guarded(F&& f) {
  return testGuard().wrap("a test's callback", std::forward<F>(f));
}

}  // namespace pilgrim::sim
