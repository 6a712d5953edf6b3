/*
 * Both printf-style and joined-value logging build one text and hand it to `line`, which writes it
 * out.
 */
#include "core/log.h"

namespace pilgrim {

void Logger::vformatLog(const char* format, fmt::printf_args args) {
  line(fmt::vsprintf(fmt::string_view(format), args));
}

void Logger::print(std::initializer_list<Value> values) {
  std::string out;
  for (const auto& v : values) {
    if (!v.is_nil()) out += v.to_display();
  }
  line(out);
}

}  // namespace pilgrim
