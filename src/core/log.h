// The layer's log: `formatLog` (printf-style) and `print` (text forms joined), both one line to
// the engine log; `detail` for the lines of the scheduler's trace and the data settors' steps,
// which cost one question to the sink when it does not keep them, and are formatted into one
// buffer the logger reuses (no allocation a line) when it does.
#pragma once

#include <fmt/format.h>
#include <fmt/printf.h>

#include <iterator>
#include <string>

#include "host/services.h"
#include "host/value.h"

namespace pilgrim {

class Logger {
 public:
  explicit Logger(host::LogSink& sink) : sink_(sink) {}

  template <class... A>
  void formatLog(const char* format, const A&... args) {
    // The arguments are erased here and formatted in one place, so that printf formatting is
    // compiled once, not in every file that logs.
    vformatLog(format, fmt::make_printf_args(args...));
  }
  void vformatLog(const char* format, fmt::printf_args args);
  // Joins the text form of each non-nil value, with no separator.
  void print(std::initializer_list<Value> values);
  void line(const std::string& text) { sink_.write(text); }

  bool keepsDetail() const { return sink_.keeps(host::LogSink::Kind::Detail); }
  template <class... A>
  void detail(fmt::format_string<A...> format, A&&... args) {
    if (!keepsDetail()) return;
    detail_.clear();
    fmt::format_to(std::back_inserter(detail_), format, std::forward<A>(args)...);
    sink_.write(detail_);
  }

 private:
  host::LogSink& sink_;
  std::string detail_;
};

}  // namespace pilgrim
