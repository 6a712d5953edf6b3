// The layer's log: `formatLog` (printf-style) and `print` (text forms joined), both one line to
// the engine log. There are no levels.
#pragma once

#include <fmt/printf.h>

#include <string>

#include "host/services.h"
#include "host/value.h"

namespace pilgrim {

class Logger {
 public:
  explicit Logger(host::LogSink& sink) : sink_(sink) {}

  template <class... A>
  void formatLog(const char* format, const A&... args) {
    line(fmt::sprintf(format, args...));
  }
  // Joins the text form of each non-nil value, with no separator.
  void print(std::initializer_list<Value> values);
  void line(const std::string& text) { sink_.write(text); }

 private:
  host::LogSink& sink_;
};

}  // namespace pilgrim
