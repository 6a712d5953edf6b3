#include "pilgrim-sim/scenario.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "framework/client.h"
#include "framework/screen_registry.h"
#include "framework/sound_table.h"
#include "network/codes.h"
#include "pilgrim-sim/inspect.h"
#include "sim/sim_host.h"

namespace pilgrim::scenario {

namespace {

using sim::JournalEntry;
using Kind = JournalEntry::Kind;

// ------------------------------------------------------------------ words

struct Word {
  std::string text;
  bool quoted = false;  // the whole word was a quoted text
};

// A line that cannot be understood, or a name that does not exist: exit code 2.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Splits a line into words: blanks separate, `"..."` is a text with \" \\ \n escapes (it may
// stand inside a word, as in s:"长安"), `#` outside a text starts a comment. With `grouping`,
// commas and braces separate too.
std::vector<Word> split(const std::string& line, bool grouping) {
  std::vector<Word> out;
  std::string cur;
  bool inWord = false, quotedWhole = false, inQuote = false;
  auto flush = [&] {
    if (inWord) out.push_back({cur, quotedWhole});
    cur.clear();
    inWord = false;
    quotedWhole = false;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (inQuote) {
      if (c == '\\' && i + 1 < line.size()) {
        char n = line[++i];
        cur += n == 'n' ? '\n' : n;
      } else if (c == '"') {
        inQuote = false;
      } else {
        cur += c;
      }
      continue;
    }
    // A comment, except a tag target such as #12.
    if (c == '#' && !inWord &&
        !(i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1])))) {
      break;
    }
    bool sep = std::isspace(static_cast<unsigned char>(c)) ||
               (grouping && (c == ',' || c == '{' || c == '}'));
    if (sep) {
      flush();
      continue;
    }
    if (c == '"') {
      if (!inWord) quotedWhole = true;
      inWord = true;
      inQuote = true;
      continue;
    }
    if (inWord && quotedWhole) quotedWhole = false;  // text followed by more characters
    inWord = true;
    cur += c;
  }
  if (inQuote) throw ScriptError("unterminated text");
  flush();
  return out;
}

std::optional<std::int64_t> parseInt(std::string_view s) {
  bool neg = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  auto r = static_cast<std::int64_t>(v);
  return neg ? -r : r;
}

std::optional<double> parseNumber(const std::string& s) {
  if (auto i = parseInt(s)) return static_cast<double>(*i);
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size()) return std::nullopt;
  return d;
}

// A value of a host or call command: a number, a text, true, false or nil.
Value parseValue(const Word& w) {
  if (w.quoted) return Value(w.text);
  if (w.text == "true") return Value(true);
  if (w.text == "false") return Value(false);
  if (w.text == "nil") return Value();
  if (auto i = parseInt(w.text)) return Value(*i);
  if (auto d = parseNumber(w.text)) return Value(*d);
  throw ScriptError("not a value: " + w.text);
}

// A typed field "b:1" or "s:text".
struct Field {
  char letter;
  Value value;
};
Field parseField(const Word& w) {
  auto colon = w.text.find(':');
  if (colon != 1 || std::string("bhilsw").find(w.text[0]) == std::string::npos) {
    throw ScriptError("not a field (letter:value): " + w.text);
  }
  std::string rest = w.text.substr(2);
  char letter = w.text[0];
  if (letter == 's' || letter == 'w') return {letter, Value(rest)};
  auto i = parseInt(rest);
  if (!i) throw ScriptError("not a number in field " + w.text);
  return {letter, Value(*i)};
}

// key=value options at the end of a command.
std::optional<std::string> option(const std::vector<Word>& words, const std::string& key) {
  for (const auto& w : words) {
    if (w.text.rfind(key + "=", 0) == 0) return w.text.substr(key.size() + 1);
  }
  return std::nullopt;
}

std::uint32_t requestCode(const std::string& name) {
  if (auto c = messageCodeOf(name)) return *c;
  if (auto i = parseInt(name)) return static_cast<std::uint32_t>(*i);
  throw ScriptError("unknown request " + name);
}

std::uint16_t moduleCode(const std::string& name) {
  if (auto c = moduleCodeOf(name)) return *c;
  if (auto i = parseInt(name)) return static_cast<std::uint16_t>(*i);
  throw ScriptError("unknown module " + name);
}

std::string requestName(std::uint32_t code) {
  auto n = messageNameOf(code);
  if (!n.empty()) return std::string(n);
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", code);
  return buf;
}

int eventId(const std::string& s) {
  static const std::map<std::string, int> names{{"TouchDown", 0},        {"TouchDragInside", 1},
                                                {"TouchDragOutside", 2}, {"TouchUpInside", 3},
                                                {"TouchUpOutside", 4},   {"TouchDownUp_NoDrag", 5},
                                                {"TouchLongTime", 6}};
  if (auto it = names.find(s); it != names.end()) return it->second;
  if (auto i = parseInt(s); i && *i >= 0 && *i <= 6) return static_cast<int>(*i);
  throw ScriptError("unknown event " + s);
}

// ------------------------------------------------------------------ a session

class Session {
 public:
  Session(std::string label, std::ostream& out, const RunOptions& opt)
      : label_(std::move(label)), out_(out), quiet_(opt.quiet), client_(host_) {
    host_.journal().setListener([this](const JournalEntry& e) { echo(e); });
    client_.setObserver([this](std::string_view what, const List& v) { observed(what, v); });
    client_.boot();
    if (opt.setup) opt.setup(host_, client_);
  }

  Outcome run(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    try {
      while (std::getline(in, line)) {
        ++number;
        line_ = number;
        execute(line);
      }
    } catch (const ScriptError& e) {
      out_ << label_ << ":" << line_ << ": " << e.what() << "\n";
      return Outcome::Error;
    }
    return failures_ ? Outcome::Failed : Outcome::Passed;
  }

 private:
  // ----- transcript
  void print(const std::string& s) {
    transcript_.push_back(s);
    if (!quiet_) out_ << s << "\n";
  }
  void echo(const JournalEntry& e) {
    switch (e.kind) {
      case Kind::Sent: {
        std::string s = "sent " + requestName(e.code);
        for (std::size_t i = 0; i < e.values.size(); ++i) {
          s += ' ';
          if (i < e.letters.size()) s += std::string(1, e.letters[i]) + ":";
          s += e.values[i].to_debug();
        }
        print(s);
        break;
      }
      case Kind::Sound:
      case Kind::Music:
        print("sound " + std::to_string(soundIdOf(e.what)));
        break;
      case Kind::Log:
        // The scheduler's own trace lines stay in the journal, out of the transcript.
        if (e.what.rfind("[treller]", 0) != 0) print("log " + e.what);
        break;
      default:
        print(sim::Journal::describe(e));
        break;
    }
  }
  void observed(std::string_view what, const List& v) {
    JournalEntry e;
    std::string arg = v.empty() ? std::string() : v[0].to_display();
    if (what == "float") {
      e.kind = Kind::Float;
      e.what = arg;
    } else {
      e.kind = Kind::Screen;
      e.what = std::string(what) + " " + arg;
    }
    host_.journal().add(std::move(e));
  }
  void fail(const std::string& expected, const std::string& saw) {
    ++failures_;
    out_ << label_ << ":" << line_ << ": expected " << expected << " ; saw " << saw << "\n";
  }

  // ----- commands
  void execute(const std::string& line) {
    auto first = split(line, false);
    if (first.empty()) return;
    const std::string& cmd = first[0].text;
    if (cmd == "expect") {
      expect(split(line, true), line);
      return;
    }
    std::string shown = line;
    std::vector<Word> w = cmd == "push" ? split(line, true) : first;
    // A new step begins with every action.
    stepFrom_ = host_.journal().size();
    if (cmd == "input") shown = maskedInput(w, line);
    if (cmd == "account" && w.size() >= 3) {
      shown = "account " + Value(w[1].text).to_debug() + " ***";
      for (std::size_t i = 3; i < w.size(); ++i) shown += " " + w[i].text;
    }
    print("> " + trim(shown));
    if (cmd == "host") return hostCall(w);
    if (cmd == "server") return server(w);
    if (cmd == "serverlist") return void(host_.entries().call("callbackServerList"));
    if (cmd == "account") return account(w);
    if (cmd == "accountsystem") return accountSystem(w);
    if (cmd == "device") return device(w);
    if (cmd == "hero") return hero(w);
    if (cmd == "partner") return partner(w);
    if (cmd == "state") return void(host_.gameCore().state = static_cast<int>(num(w, 1)));
    if (cmd == "platform") return void(host_.ext().platform = static_cast<int>(num(w, 1)));
    if (cmd == "scripted") return void(host_.ext().scripted = onOff(w));
    if (cmd == "music") return music(w);
    if (cmd == "random") return random(w);
    if (cmd == "push") return push(w);
    if (cmd == "complete") return complete(w);
    if (cmd == "rawpush") return rawpush(w);
    if (cmd == "tap") return tap(w);
    if (cmd == "select") return select(w);
    if (cmd == "input") return input(w);
    if (cmd == "drag") return drag(w);
    if (cmd == "call") return call(w);
    if (cmd == "tick") return void(host_.tick(w.size() > 1 ? static_cast<int>(num(w, 1)) : 1));
    if (cmd == "wait") return wait(w);
    throw ScriptError("unknown command " + cmd);
  }

  static std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  }

  void need(const std::vector<Word>& w, std::size_t n, const char* usage) {
    if (w.size() < n) throw ScriptError(std::string("usage: ") + usage);
  }
  std::int64_t num(const std::vector<Word>& w, std::size_t i) {
    if (i >= w.size()) throw ScriptError("a number is missing");
    auto v = parseInt(w[i].text);
    if (!v) throw ScriptError("not a number: " + w[i].text);
    return *v;
  }
  bool onOff(const std::vector<Word>& w) {
    need(w, 2, "scripted on|off");
    if (w[1].text == "on") return true;
    if (w[1].text == "off") return false;
    throw ScriptError("on or off, not " + w[1].text);
  }

  // The values of the words from position `from` on.
  static List values(const std::vector<Word>& w, std::size_t from) {
    List out;
    for (std::size_t i = from; i < w.size(); ++i) out.push_back(parseValue(w[i]));
    return out;
  }

  void hostCall(const std::vector<Word>& w) {
    need(w, 2, "host NAME [VALUE...]");
    if (!host_.entries().has(w[1].text)) throw ScriptError("unknown host entry " + w[1].text);
    host_.entries().call(w[1].text, values(w, 2));
  }

  void server(const std::vector<Word>& w) {
    need(w, 4, "server ID \"NAME\" STATE [type=N] [notice=\"TEXT\"]");
    host::Server s;
    s.serverId = num(w, 1);
    s.name = w[2].text;
    s.status = static_cast<int>(num(w, 3));
    if (auto t = option(w, "type")) s.type = static_cast<int>(parseInt(*t).value_or(0));
    if (auto n = option(w, "notice")) s.expire = *n;
    host_.servers().servers.push_back(s);
  }

  void account(const std::vector<Word>& w) {
    need(w, 3, "account \"NAME\" \"PASSWORD\" [server=ID]");
    std::int64_t server = 0;
    if (auto s = option(w, "server")) server = parseInt(*s).value_or(0);
    host_.accounts().add(w[1].text, w[2].text, server);
    secrets_.push_back(w[2].text);
  }

  void accountSystem(const std::vector<Word>& w) {
    need(w, 2, "accountsystem own|channel");
    if (w[1].text != "own" && w[1].text != "channel") throw ScriptError("own or channel");
    host_.ext().useOwnAccounts = w[1].text == "own";
  }

  void device(const std::vector<Word>& w) {
    for (std::size_t i = 1; i < w.size(); ++i) {
      auto eq = w[i].text.find('=');
      if (eq == std::string::npos) throw ScriptError("device key=value, not " + w[i].text);
      std::string key = w[i].text.substr(0, eq), value = w[i].text.substr(eq + 1);
      if (key == "memory") {
        host_.ext().memory = parseInt(value).value_or(0);
      } else if (key == "imei") {
        host_.ext().imei = value;
      } else if (key == "androidid") {
        host_.ext().androidId = value;
      } else if (key == "channel") {
        host_.ext().channelId = value;
      } else {
        throw ScriptError("unknown device value " + key);
      }
    }
  }

  void music(const std::vector<Word>& w) {
    need(w, 2, "music playing|stopped");
    if (w[1].text != "playing" && w[1].text != "stopped") throw ScriptError("playing or stopped");
    host_.sound().setMusicPlaying(w[1].text == "playing");
  }

  void hero(const std::vector<Word>& w) {
    need(w, 3, "hero PROPID VALUE");
    host_.gameCore().hero.props[static_cast<int>(num(w, 1))] = num(w, 2);
  }

  void partner(const std::vector<Word>& w) {
    need(w, 4, "partner ID PROPID VALUE");
    host_.gameCore().partners[{num(w, 1), static_cast<int>(num(w, 2))}] = num(w, 3);
  }

  void random(const std::vector<Word>& w) {
    std::vector<std::int64_t> v;
    for (std::size_t i = 1; i < w.size(); ++i) v.push_back(num(w, i));
    host_.rng().force(v);
  }

  void push(const std::vector<Word>& w) {
    need(w, 2, "push MODULE FIELD...");
    sim::PushWriter body;
    body.h(moduleCode(w[1].text));
    for (std::size_t i = 2; i < w.size(); ++i) {
      Field f = parseField(w[i]);
      body.field(f.letter, f.value);
    }
    host_.net().deliverPush(body.bytes());
  }

  void complete(const std::vector<Word>& w) {
    need(w, 2, "complete REQUEST [STATUS] [reply=N]");
    std::uint32_t code = requestCode(w[1].text);
    std::int64_t status = 0;
    if (w.size() > 2 && w[2].text.find('=') == std::string::npos) status = num(w, 2);
    std::int64_t reply = 0;
    if (auto r = option(w, "reply")) {
      auto v = parseInt(*r);
      if (!v) throw ScriptError("reply=N");
      reply = *v;
    }
    host_.net().complete(code, status, reply);
  }

  void rawpush(const std::vector<Word>& w) {
    need(w, 2, "rawpush HEX");
    std::string hex;
    for (std::size_t i = 1; i < w.size(); ++i) hex += w[i].text;
    if (hex.size() % 2) throw ScriptError("odd number of hex digits");
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      unsigned v = 0;
      auto [p, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
      if (ec != std::errc() || p != hex.data() + i + 2) throw ScriptError("not hex: " + hex);
      bytes.push_back(static_cast<std::uint8_t>(v));
    }
    host_.net().deliverPush(std::move(bytes));
  }

  // The root node of a screen, or null when it is not shown; unknown layouts are errors.
  sim::NodePtr screen(const std::string& name) {
    if (!inspect::layoutExists(host_, name)) throw ScriptError("unknown screen " + name);
    return inspect::screenRoot(host_, client_, name);
  }
  sim::NodePtr openScreen(const std::string& name) {
    auto root = screen(name);
    if (!root) fail("screen " + name + " shown", "it is not open");
    return root;
  }
  inspect::Target target(const sim::NodePtr& root, const std::string& path) {
    auto t = inspect::findTarget(root, path);
    if (!t.node) throw ScriptError("unknown widget " + path + " (" + t.error + ")");
    return t;
  }

  void tap(const std::vector<Word>& w) {
    need(w, 3, "tap SCREEN TARGET [EVENT]");
    auto root = openScreen(w[1].text);
    if (!root) return;
    auto t = target(root, w[2].text);
    host::EventKind kind = host::EventKind::Touch;
    int id = 3;
    if (w.size() > 3) {
      id = eventId(w[3].text);
    } else if (t.binding) {
      kind = t.binding->kind;
      id = t.binding->id;
    }
    host::WidgetEvent ev;
    auto c = inspect::center(*t.node);
    ev.x = c.x;
    ev.y = c.y;
    t.node->fire(kind, id, ev);
  }

  void select(const std::vector<Word>& w) {
    need(w, 4, "select SCREEN LIST INDEX");
    auto root = openScreen(w[1].text);
    if (!root) return;
    auto t = target(root, w[2].text);
    host::WidgetEvent ev;
    ev.index = static_cast<int>(num(w, 3));
    t.node->setSelectedIndex(ev.index);
    t.node->fire(host::EventKind::ListIndex, 0, ev);
  }

  std::string maskedInput(const std::vector<Word>& w, const std::string& line) {
    if (w.size() < 4) return line;
    auto root = screen(w[1].text);
    if (!root) return line;
    auto t = inspect::findTarget(root, w[2].text);
    if (!t.node || !t.node->isPassword()) return line;
    secrets_.push_back(w[3].text);
    return "input " + w[1].text + " " + w[2].text + " ***";
  }

  void input(const std::vector<Word>& w) {
    need(w, 4, "input SCREEN TARGET \"TEXT\"");
    auto root = openScreen(w[1].text);
    if (!root) return;
    auto t = target(root, w[2].text);
    t.node->setString(w[3].text);
    host::WidgetEvent ev;
    t.node->fire(host::EventKind::TextField, 0, ev);
  }

  void drag(const std::vector<Word>& w) {
    need(w, 4, "drag SCREEN FROM TO");
    auto root = openScreen(w[1].text);
    if (!root) return;
    auto from = target(root, w[2].text);
    auto to = target(root, w[3].text);
    auto a = inspect::center(*from.node), b = inspect::center(*to.node);
    auto at = [&](int id, host::Point p) {
      host::WidgetEvent ev;
      ev.x = p.x;
      ev.y = p.y;
      from.node->fire(host::EventKind::Touch, id, ev);
    };
    at(0, a);
    at(1, {(a.x + b.x) / 2, (a.y + b.y) / 2});
    bool inside = inspect::contains(*from.node, b);
    at(inside ? 1 : 2, b);
    at(inside ? 3 : 4, b);
  }

  void call(const std::vector<Word>& w) {
    need(w, 2, "call OPERATION [VALUE...]");
    if (!client_.ops().has(w[1].text)) throw ScriptError("unknown operation " + w[1].text);
    client_.ops().call(w[1].text, values(w, 2));
  }

  void wait(const std::vector<Word>& w) {
    need(w, 2, "wait SECONDS");
    auto d = parseNumber(w[1].text);
    if (!d || *d < 0) throw ScriptError("not a duration: " + w[1].text);
    host_.wait(*d);
  }

  // ----- expectations
  std::vector<const JournalEntry*> step() const { return host_.journal().since(stepFrom_); }

  static bool contains(const std::string& hay, const std::string& needle) {
    return hay.find(needle) != std::string::npos;
  }

  void expect(const std::vector<Word>& w, const std::string& line) {
    need(w, 2, "expect WHAT ...");
    const std::string& what = w[1].text;
    if (what == "sent") return expectSent(w);
    if (what == "nosent") return expectNoSent(w);
    if (what == "open" || what == "closed") return expectOpen(w, what == "open");
    if (what == "top") return expectTop(w);
    if (what == "shows") return expectShows(w);
    if (what == "text") return expectText(w);
    if (what == "visible" || what == "hidden") return expectVisible(w, what == "visible");
    if (what == "picture") return expectPicture(w);
    if (what == "float") return expectFloat(w);
    if (what == "sound") return expectSound(w);
    if (what == "host") return expectHost(w);
    if (what == "nohost") return expectNoHost(w);
    if (what == "log") return expectLog(w);
    if (what == "nowhere") return expectNowhere(w);
    if (what == "rows") return expectRows(w);
    throw ScriptError("unknown expectation " + what);
  }

  static std::string describeSent(const JournalEntry& e) {
    std::string s = requestName(e.code);
    for (std::size_t i = 0; i < e.values.size(); ++i) {
      s += ' ';
      if (i < e.letters.size()) s += std::string(1, e.letters[i]) + ":";
      s += e.values[i].to_debug();
    }
    return s;
  }

  void expectSent(const std::vector<Word>& w) {
    need(w, 3, "expect sent REQUEST [FIELD...]");
    std::uint32_t code = requestCode(w[2].text);
    std::vector<Field> fields;
    for (std::size_t i = 3; i < w.size(); ++i) fields.push_back(parseField(w[i]));
    std::string seen;
    for (auto* e : step()) {
      if (e->kind != Kind::Sent) continue;
      if (!seen.empty()) seen += "; ";
      seen += describeSent(*e);
      if (e->code != code) continue;
      bool ok = fields.size() <= e->values.size();
      for (std::size_t i = 0; ok && i < fields.size(); ++i) {
        ok = i < e->letters.size() && e->letters[i] == fields[i].letter &&
             e->values[i] == fields[i].value;
      }
      if (ok) return;
    }
    std::string want = w[2].text;
    for (const auto& f : fields) want += std::string(" ") + f.letter + ":" + f.value.to_debug();
    fail("sent " + want, seen.empty() ? "no request" : seen);
  }

  void expectNoSent(const std::vector<Word>& w) {
    std::optional<std::uint32_t> code;
    if (w.size() > 2) code = requestCode(w[2].text);
    for (auto* e : step()) {
      if (e->kind == Kind::Sent && (!code || e->code == *code)) {
        return fail("no request" + (code ? " " + w[2].text : std::string()),
                    "sent " + describeSent(*e));
      }
    }
  }

  void expectOpen(const std::vector<Word>& w, bool open) {
    need(w, 3, "expect open|closed SCREEN");
    if (!inspect::layoutExists(host_, w[2].text)) throw ScriptError("unknown screen " + w[2].text);
    bool is = client_.get<ScreenRegistry>().find(w[2].text) != nullptr;
    if (is != open) fail(w[2].text + (open ? " open" : " closed"), is ? "open" : "closed");
  }

  void expectTop(const std::vector<Word>& w) {
    need(w, 3, "expect top SCREEN");
    if (!inspect::layoutExists(host_, w[2].text)) throw ScriptError("unknown screen " + w[2].text);
    std::string top = inspect::topScreen(client_);
    if (top != w[2].text) fail("top " + w[2].text, top.empty() ? "an empty screen stack" : top);
  }

  void expectShows(const std::vector<Word>& w) {
    need(w, 4, "expect shows SCREEN \"TEXT\"");
    auto root = openScreen(w[2].text);
    if (!root) return;
    std::vector<std::string> shown = inspect::visibleTexts(*root);
    for (const auto& s : shown) {
      if (contains(s, w[3].text)) return;
    }
    std::string seen;
    for (const auto& s : shown) seen += (seen.empty() ? "" : ", ") + Value(s).to_debug();
    fail("a text with " + Value(w[3].text).to_debug(), seen.empty() ? "no text" : seen);
  }

  void expectText(const std::vector<Word>& w) {
    need(w, 5, "expect text SCREEN TARGET \"TEXT\"");
    auto root = openScreen(w[2].text);
    if (!root) return;
    auto t = target(root, w[3].text);
    std::string s = t.node->getString();
    if (s != w[4].text) fail("text " + Value(w[4].text).to_debug(), Value(s).to_debug());
  }

  void expectVisible(const std::vector<Word>& w, bool visible) {
    need(w, 4, "expect visible|hidden SCREEN TARGET");
    auto root = openScreen(w[2].text);
    if (!root) return;
    auto t = target(root, w[3].text);
    bool is = t.node->visibleInTree() && t.node->isLive();
    if (is != visible)
      fail(w[3].text + (visible ? " visible" : " hidden"), is ? "visible" : "hidden");
  }

  void expectPicture(const std::vector<Word>& w) {
    need(w, 6, "expect picture SCREEN TARGET ATLAS ID");
    auto root = openScreen(w[2].text);
    if (!root) return;
    auto t = target(root, w[3].text);
    auto p = inspect::shownPicture(*t.node);
    std::int64_t id = num(w, 5);
    if (!p || p->atlas != w[4].text || p->id != id) {
      fail("picture " + w[4].text + " " + std::to_string(id),
           p ? p->atlas + " " + std::to_string(p->id) : std::string("no picture"));
    }
  }

  void expectFloat(const std::vector<Word>& w) {
    need(w, 3, "expect float \"TEXT\"");
    std::string seen;
    for (auto* e : step()) {
      if (e->kind != Kind::Float) continue;
      if (contains(e->what, w[2].text)) return;
      seen += (seen.empty() ? "" : ", ") + Value(e->what).to_debug();
    }
    fail("float " + Value(w[2].text).to_debug(), seen.empty() ? "no floating message" : seen);
  }

  void expectSound(const std::vector<Word>& w) {
    need(w, 3, "expect sound ID");
    std::int64_t id = num(w, 2);
    std::string seen;
    for (auto* e : step()) {
      if (e->kind != Kind::Sound && e->kind != Kind::Music) continue;
      if (id >= 1 && id <= kSoundCount && e->what == kSoundTable[id].name) return;
      seen += (seen.empty() ? "" : ", ") + e->what;
    }
    fail("sound " + std::to_string(id), seen.empty() ? "no sound" : seen);
  }

  void expectHost(const std::vector<Word>& w) {
    need(w, 3, "expect host OBJECT.METHOD [VALUE...]");
    List want = values(w, 3);
    std::string seen;
    for (auto* e : step()) {
      if (e->kind != Kind::Host || e->what != w[2].text) continue;
      bool ok = want.size() <= e->values.size();
      for (std::size_t i = 0; ok && i < want.size(); ++i) ok = e->values[i] == want[i];
      if (ok) return;
      seen += (seen.empty() ? "" : "; ") + sim::Journal::describe(*e);
    }
    fail("host " + w[2].text, seen.empty() ? "no such call" : seen);
  }

  void expectNoHost(const std::vector<Word>& w) {
    need(w, 3, "expect nohost OBJECT.METHOD");
    for (auto* e : step()) {
      if (e->kind == Kind::Host && e->what == w[2].text) {
        return fail("no call of " + w[2].text, sim::Journal::describe(*e));
      }
    }
  }

  void expectLog(const std::vector<Word>& w) {
    need(w, 3, "expect log \"TEXT\"");
    for (auto* e : step()) {
      if (e->kind == Kind::Log && contains(e->what, w[2].text)) return;
    }
    fail("a log line with " + Value(w[2].text).to_debug(), "none");
  }

  void expectNowhere(const std::vector<Word>& w) {
    need(w, 3, "expect nowhere \"TEXT\"");
    const std::string& text = w[2].text;
    if (text.empty()) throw ScriptError("expect nowhere needs a text");
    for (const auto& t : transcript_) {
      if (contains(t, text)) return fail("nowhere " + Value(text).to_debug(), "transcript: " + t);
    }
    for (const auto& e : host_.journal().entries()) {
      if (e.kind == Kind::Log && contains(e.what, text)) {
        return fail("nowhere " + Value(text).to_debug(), "log: " + e.what);
      }
      if (e.kind == Kind::Sent) {
        for (const auto& v : e.values) {
          if (contains(v.to_display(), text)) {
            return fail("nowhere " + Value(text).to_debug(), "request " + describeSent(e));
          }
        }
      }
    }
  }

  void expectRows(const std::vector<Word>& w) {
    need(w, 5, "expect rows SCREEN LIST N");
    auto root = openScreen(w[2].text);
    if (!root) return;
    auto t = target(root, w[3].text);
    std::int64_t n = num(w, 4);
    if (t.node->getListNodeCount() != n) {
      fail(std::to_string(n) + " rows", std::to_string(t.node->getListNodeCount()) + " rows");
    }
  }

  std::string label_;
  std::ostream& out_;
  bool quiet_;
  sim::Host host_;
  Client client_;
  int line_ = 0;
  int failures_ = 0;
  std::size_t stepFrom_ = 0;
  std::vector<std::string> transcript_;
  std::vector<std::string> secrets_;
};

}  // namespace

Outcome play(const std::string& text, const std::string& label, std::ostream& out,
             const RunOptions& options) {
  Session s(label, out, options);
  return s.run(text);
}

Outcome playFile(const std::string& path, std::ostream& out, const RunOptions& options) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out << path << ":0: cannot read the file\n";
    return Outcome::Error;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return play(ss.str(), path, out, options);
}

void printUnresolved(std::ostream& out) {
  sim::Host host;
  Client client(host);
  client.boot();
  auto names = client.ops().unresolved();
  for (const auto& [table, name] : names) out << table << " " << name << "\n";
  out << names.size() << " unresolved\n";
}

void printScreens(std::ostream& out) {
  sim::Host host;
  Client client(host);
  client.boot();
  auto screens = inspect::screens(host);
  for (const auto& s : screens) {
    out << s.name << " xml/" << s.name << ".xml ";
    if (s.widgets < 0) {
      out << "missing layout";
    } else {
      out << s.widgets << " widgets";
    }
    out << ", " << s.bound << " bound\n";
  }
  out << screens.size() << " screens\n";
}

int main(const std::vector<std::string>& args, std::ostream& out) {
  RunOptions opt;
  std::vector<std::string> files;
  for (const auto& a : args) {
    if (a == "--quiet") {
      opt.quiet = true;
    } else if (a == "--unresolved") {
      printUnresolved(out);
      return 0;
    } else if (a == "--screens") {
      printScreens(out);
      return 0;
    } else if (a == "--help" || a == "-h") {
      out << "usage: pilgrim-sim [--quiet] [FILE...] | --unresolved | --screens\n";
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      out << "unknown option " << a << "\n";
      return 2;
    } else {
      files.push_back(a);
    }
  }
  int passed = 0, failed = 0;
  Outcome worst = Outcome::Passed;
  auto note = [&](Outcome o) {
    (o == Outcome::Passed ? passed : failed)++;
    if (static_cast<int>(o) > static_cast<int>(worst)) worst = o;
  };
  if (files.empty()) {
    note(play(demoScenario(), "demo", out, opt));
  } else {
    for (const auto& f : files) {
      if (!opt.quiet && files.size() > 1) out << "== " << f << "\n";
      note(playFile(f, out, opt));
    }
  }
  out << passed << " passed, " << failed << " failed\n";
  return static_cast<int>(worst);
}

}  // namespace pilgrim::scenario
