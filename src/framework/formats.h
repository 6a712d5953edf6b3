// Value formats every screen shares, and the message reader: durations as HH:MM:SS, large numbers
// in ten thousands, 0xRRGGBB colours, icon ids to pictures, texts cut by display width. The
// formats are pure functions; the reader consumes the push being delivered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/constants.h"
#include "host/services.h"
#include "host/value.h"
#include "host/widget.h"
#include "network/push_reader.h"

namespace pilgrim {

class Client;

namespace formats {

// HH:MM:SS; hours are not limited; every negative time gives 00:00:00.
std::string formatDateStr(std::int64_t seconds);
// The same below one day; from one day on " N天".
std::string formatDayDateStr(std::int64_t seconds);
// The number, in ten thousands ("万") from 100000000 on (mode 0) or from 100000 (any other
// mode); "" for a missing or negative number, and for 1 when hideOne is 1.
std::string ReturnNumStrByNum(std::optional<double> n, int mode = 0, int hideOne = 0);
// The longest prefix of whole UTF-8 characters whose width (1 for one byte, 2 for longer ones)
// stays within `width`; nothing when not even the first fits.
std::optional<std::string> limitString(std::optional<std::string_view> text, int width);
// Whether the text holds an ASCII letter or digit.
bool hasEnglish(std::string_view text);
// {red, green, blue} of a packed 0xRRGGBB colour (each part its own byte); white for a missing
// or negative number. The one conversion of a packed colour: the tables' and the server's
// colours, the rich-text spans and the labels all go through it.
host::Color3 ConvertRGB(std::optional<std::int64_t> rgb);
// The icon's picture: "icon" below 300, "icon2" from 300, "icon3" from 500; nothing for a
// missing or negative id.
std::optional<PictureSpec> retuniconactor(std::optional<std::int64_t> id);

}  // namespace formats

// The message reader of `tool` (`read`): each call gives the next field of the push being
// delivered. It keeps nothing of its own, so any number of readers take fields of one push in
// turn.
using Reader = PushReader;

// Reads one field for every lower-case b, h, i, l, s or w of the format, in order; other
// characters read nothing.
List readByFormat(host::ScriptServiceManager& net, std::string_view format);

// The stopwatch of the developer tools (nothing in the layer uses it).
class Stopwatch {
 public:
  explicit Stopwatch(Client& client) : client_(client) {}
  void startPrintTime();
  void printCountTime(std::optional<std::string> text = std::nullopt);

 private:
  Client& client_;
  double start_ = 0;
  bool open_ = false;
};

}  // namespace pilgrim
