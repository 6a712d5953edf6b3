#include "pilgrim-sim/scenario.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <span>
#include <sstream>

#include "core/client.h"
#include "core/operations.h"
#include "framework/screen_binding.h"
#include "framework/screen_registry.h"
#include "framework/sound_table.h"
#include "network/codes.h"
#include "network/push_dispatch.h"
#include "pilgrim-sim/inspect.h"
#include "pilgrim-sim/picture.h"
#include "pilgrim-sim/purposes.h"
#include "pilgrim-sim/script.h"
#include "sim/host_calls.h"
#include "sim/sim_host.h"

namespace pilgrim::scenario {

namespace {

using script::Field;
using script::ScriptError;
using script::shown;
using script::Word;
using sim::JournalEntry;
using Kind = JournalEntry::Kind;
using Words = std::vector<Word>;

// A line whose row or cell is missing at play: its failure is counted, and the line does
// nothing more; the file plays on.
struct LineFailed {};

std::string requestName(std::uint32_t code) {
  auto n = messageNameOf(code);
  if (!n.empty()) return std::string(n);
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", code);
  return buf;
}

std::string describeSent(const JournalEntry& e) {
  std::string s = requestName(e.code);
  for (std::size_t i = 0; i < e.values.size(); ++i) {
    s += ' ';
    if (i < e.letters.size()) s += std::string(1, e.letters[i]) + ":";
    s += e.secret.contains(i) ? std::string("***") : e.values[i].to_debug();
  }
  return s;
}

// A sound as the transcript names it: its number in the sound table.
std::string soundText(const std::string& name) {
  int id = soundIdOf(name);
  return id ? std::to_string(id) : "0 (" + Value(name).to_debug() + " is not in the sound table)";
}

// Several seen things in one message: the first few, then how many more.
std::string listed(const std::vector<std::string>& items, const char* none,
                   std::size_t most = 5, std::size_t longest = 100) {
  if (items.empty()) return none;
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < most; ++i) {
    if (i) out += "; ";
    std::string s = items[i];
    if (s.size() > longest) {
      std::size_t cut = longest;
      while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
      s = s.substr(0, cut) + "...";
    }
    out += s;
  }
  if (items.size() > most) out += "; and " + std::to_string(items.size() - most) + " more";
  return out;
}

// A value as a failure message shows it: a long text cut (script::brief).
std::string briefValue(const Value& v) {
  return v.is_text() ? script::brief(v.as_text()) : v.to_debug();
}

bool has(const std::string& hay, const std::string& needle) {
  return hay.find(needle) != std::string::npos;
}

std::string trim(std::string_view s) {
  auto b = s.find_first_not_of(" \t");
  auto e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

std::string tooLong() {
  return "the file is over " + std::to_string(script::kLongestFile / (1024 * 1024)) +
         " MB: not a scenario file";
}

// ------------------------------------------------------------------ a session

class Session {
 public:
  Session(std::string label, std::ostream& out, std::ostream& err, const RunOptions& opt)
      : label_(std::move(label)),
        out_(out),
        err_(err),
        quiet_(opt.quiet),
        noDetail_(opt.noDetail),
        detail_(opt.detail),
        options_(opt),
        host_(sim::HostOptions{opt.layoutDir}),
        client_(host_, opt.modules) {
    host_.journal().setListener([this](const JournalEntry& e) {
      echo(e);
      watch(e);
    });
    client_.setObserver([this](std::string_view what, const List& v) { observed(what, v); });
    client_.boot();
    if (opt.setup) opt.setup(host_, client_);
    finish_ = opt.finish;
  }

  Outcome run(std::string_view text) {
    std::error_code ec;
    if (!std::filesystem::is_directory(host_.layouts().layoutDir(), ec)) {
      error(0, "the layouts folder " + host_.layouts().layoutDir() + " does not exist");
      return Outcome::Error;
    }
    if (text.size() > script::kLongestFile) {
      error(0, tooLong());
      return Outcome::Error;
    }
    int bad = 0;
    if (std::string why = script::textProblem(text, bad); !why.empty()) {
      error(bad, why);
      return Outcome::Error;
    }
    text = script::withoutBom(text);
    std::vector<std::string> lines;
    {
      std::size_t start = 0;
      while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
          if (start < text.size()) lines.emplace_back(text.substr(start));
          break;
        }
        lines.emplace_back(text.substr(start, nl - start));
        start = nl + 1;
      }
    }
    lines_ = lines;
    // The checking pass: every line parsed and every name resolved, nothing run.
    checking_ = true;
    int errors = 0, commands = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      line_ = static_cast<int>(i + 1);
      try {
        if (execute(lines[i])) ++commands;
      } catch (const ScriptError& e) {
        error(line_, e.what());
        ++errors;
      }
    }
    checking_ = false;
    if (errors) return Outcome::Error;
    // The texts that must appear nowhere are known now: what start-up showed is checked first.
    for (const auto& e : host_.journal().entries()) {
      if (auto line = shownEntry(e)) watch(*line, "transcript: " + *line);
      watch(e);
    }
    if (commands == 0) {
      error(0, "the file has no commands (nothing would be checked)");
      return Outcome::Error;
    }
    // Play.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      line_ = static_cast<int>(i + 1);
      try {
        execute(lines[i]);
      } catch (const ScriptError& e) {
        error(line_, e.what());
        return Outcome::Error;
      } catch (const LineFailed&) {
        // counted as a failure already
      }
    }
    if (finish_) finish_(host_, client_);
    // A call by a name that no table refers is one that --unresolved cannot list.
    for (const auto& name : client_.ops().unreferredCalls()) {
      fail("every name called to be defined or referred", "a call of " + name);
    }
    return failures_ ? Outcome::Failed : Outcome::Passed;
  }

 private:
  // ----- output
  void print(const std::string& s) {
    watch(s, "transcript: " + s);
    if (!quiet_) out_ << s << "\n";
  }
  void error(int line, const std::string& what) {
    out_.flush();
    err_ << label_ << ":" << line << ": " << mask(what) << "\n";
    err_.flush();
  }
  void fail(const std::string& expected, const std::string& saw) {
    ++failures_;
    out_.flush();
    err_ << label_ << ":" << line_ << ": expected " << mask(expected) << " ; saw " << mask(saw)
         << "\n";
    err_.flush();
  }
  // Every secret the transcript masks is masked in messages too.
  std::string mask(std::string s) const {
    for (const auto& secret : secrets_) {
      if (secret.empty()) continue;
      for (std::size_t at = s.find(secret); at != std::string::npos; at = s.find(secret, at + 3))
        s.replace(at, secret.size(), "***");
    }
    return s;
  }
  void secret(const std::string& s) {
    if (s.empty() || std::find(secrets_.begin(), secrets_.end(), s) != secrets_.end()) return;
    secrets_.push_back(s);
    // Longer secrets first, so that one inside another is masked whole.
    std::sort(secrets_.begin(), secrets_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  }

  // ----- the journal: what the host saw, read in these few places only
  void echo(const JournalEntry& e) {
    for (std::size_t i : e.secret) {
      if (i < e.values.size()) secret(e.values[i].to_display());
    }
    auto line = shownEntry(e);
    if (!line) return;
    if (folding_ && e.kind == Kind::Host && isFaceSetUp(e.what)) {
      // Still a line of the transcript for `expect nowhere`; only not printed one by one.
      watch(*line, "transcript: " + *line);
      ++folded_;
      return;
    }
    print(*line);
  }
  // The calls that build the main face's icons and labels.
  static bool isFaceSetUp(const std::string& call) {
    return call.rfind("MainFace", 0) == 0 || call.rfind("MainfaceLayer.", 0) == 0;
  }
  // The transcript line of an entry, if it has one.
  std::optional<std::string> shownEntry(const JournalEntry& e) const {
    switch (e.kind) {
      case Kind::Sent: return "sent " + describeSent(e);
      case Kind::Sound:
      case Kind::Music: return "sound " + soundText(e.what);
      case Kind::Log:
        // The scheduler's own trace lines stay in the journal, out of the transcript.
        if (e.what.rfind("[treller]", 0) == 0) return std::nullopt;
        if (noDetail_ && isDetailLine(e.what)) return std::nullopt;
        return "log " + e.what;
      default: return sim::Journal::describe(e);
    }
  }

  // ----- expect nowhere: the file's texts are known after the checking pass, and every
  // transcript line, log line and request value is checked against them as it passes (so no
  // history is kept for it); the first thing that contains a text is what its expectation
  // reports.
  void watch(const std::string& seen, const std::string& shown) {
    for (auto& [text, first] : nowhere_) {
      if (!first && has(seen, text)) first = script::cut(shown, 2 * script::kLongestShown);
    }
  }
  void watch(const JournalEntry& e) {
    if (nowhere_.empty()) return;
    if (e.kind == Kind::Log) watch(e.what, "log: " + e.what);
    if (e.kind == Kind::Sent) {
      for (const auto& v : e.values) watch(v.to_display(), "request " + describeSent(e));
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
  // What happened in the current step.
  std::vector<const JournalEntry*> step() {
    const auto& j = host_.journal();
    if (j.lost(stepFrom_)) {
      fail("the whole step in the journal", "only its last " + std::to_string(j.limit()) +
                                                " entries (" + std::to_string(j.dropped()) +
                                                " dropped)");
    }
    return j.since(stepFrom_);
  }
  // A new step: what happened before it is never asked about again, and the journal lets it go.
  void beginStep() {
    stepFrom_ = host_.journal().size();
    host_.journal().letGo(stepFrom_);
    lastCall_.reset();
  }

  // ----- reading a line
  void arity(const Words& w, std::size_t least, std::size_t most, const char* usage) {
    if (w.size() < least) throw ScriptError(std::string("too few words; usage: ") + usage);
    if (w.size() > most) {
      throw ScriptError("extra words after the command: " + shown(w[most].text) +
                        " (usage: " + usage + ")");
    }
  }
  static std::int64_t integer(const Words& w, std::size_t i, const char* what = "a number") {
    auto v = script::parseInt(w.at(i).text);
    if (!v) throw ScriptError(std::string("not ") + what + ": " + shown(w[i].text));
    return *v;
  }
  static int smallInt(const Words& w, std::size_t i, const char* what = "a number") {
    std::int64_t v = integer(w, i, what);
    if (v < -2147483648LL || v > 2147483647LL)
      throw ScriptError(std::string("not ") + what + " (too large): " + shown(w[i].text));
    return static_cast<int>(v);
  }
  static bool onOff(const Words& w, std::size_t i) {
    if (w[i].text == "on") return true;
    if (w[i].text == "off") return false;
    throw ScriptError("on or off, not " + shown(w[i].text));
  }
  static std::optional<std::string> option(const Words& w, std::size_t from, const std::string& key) {
    for (std::size_t i = from; i < w.size(); ++i) {
      if (w[i].text.rfind(key + "=", 0) == 0) return w[i].text.substr(key.size() + 1);
    }
    return std::nullopt;
  }
  // Options key=value from position `from`: only the given keys, each once.
  static void options(const Words& w, std::size_t from, std::initializer_list<const char*> keys) {
    std::vector<std::string> seen;
    for (std::size_t i = from; i < w.size(); ++i) {
      auto eq = w[i].text.find('=');
      std::string key = w[i].text.substr(0, eq);
      bool known = eq != std::string::npos &&
                   std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
      if (!known) throw ScriptError("extra words after the command: " + shown(w[i].text));
      if (std::find(seen.begin(), seen.end(), key) != seen.end())
        throw ScriptError(key + "= is given twice");
      seen.push_back(key);
    }
  }
  static List values(const Words& w, std::size_t from) {
    List out;
    for (std::size_t i = from; i < w.size(); ++i) out.push_back(script::parseValue(w[i]));
    return out;
  }
  static std::uint32_t requestCode(const std::string& name) {
    if (auto c = messageCodeOf(name)) return *c;
    if (auto i = script::parseInt(name); i && *i >= 0 && *i <= 0xFFFFFFFFLL)
      return static_cast<std::uint32_t>(*i);
    throw ScriptError("unknown request " + shown(name) + " (pilgrim-sim --codes lists them)");
  }
  // A module by name or number; a number must be a module the layer knows (a named one, or
  // one the dispatch reads by its bare number): a push of any other would reach no reader.
  static std::uint16_t moduleCode(const std::string& name) {
    if (auto c = moduleCodeOf(name)) return *c;
    auto i = script::parseInt(name);
    if (!i) throw ScriptError("unknown module " + shown(name) + " (pilgrim-sim --codes lists them)");
    if (*i >= 0 && *i <= 0xFFFF) {
      auto code = static_cast<std::uint16_t>(*i);
      if (!moduleNameOf(code).empty()) return code;
      for (const auto& row : dispatch::rows()) {
        if (row.module == code) return code;
      }
    }
    throw ScriptError("no module " + shown(name) +
                      ": the layer has no module of that number (pilgrim-sim --codes lists "
                      "them; rawpush sends bytes of any module code)");
  }

  // A screen name: its layout must exist and load.
  const std::string& screenName(const Words& w, std::size_t i) {
    const std::string& name = w.at(i).text;
    if (!inspect::layoutExists(host_, name)) {
      throw ScriptError("unknown screen " + shown(name) + " (no layout " + shown(name) +
                        ".xml; pilgrim-sim --screens lists them)");
    }
    if (std::string why = host_.layouts().layoutError(name); !why.empty())
      throw ScriptError("the layout of " + name + " is malformed: " + why);
    return name;
  }
  // A target of a screen: checked against the layout, found at play.
  void checkTarget(const std::string& screen, const std::string& path) {
    if (std::string why = inspect::checkTarget(host_, client_, screen, path); !why.empty())
      throw ScriptError(why);
  }
  // The root of a screen at play, or null (and a failure) when it is not shown.
  sim::NodePtr openScreen(const std::string& name) {
    auto root = inspect::screenRoot(host_, client_, name);
    if (!root) fail("screen " + name + " shown", "it is not open");
    return root;
  }
  inspect::Target target(const sim::NodePtr& root, const std::string& path) {
    auto t = inspect::findTarget(root, path);
    if (!t.node && t.missingRow) {
      // The layer made fewer rows than the file expects: what it shows is not what was
      // expected, and the file is sound.
      fail(path + " there", t.error);
      throw LineFailed{};
    }
    if (!t.node) throw ScriptError("unknown widget " + shown(path) + " (" + t.error + ")");
    return t;
  }
  // Why a widget of an open screen is not shown ("" when it is), and whether it shows once the
  // effects that hide it now are over (only playing on can tell: see showsAfter).
  struct Seen {
    std::string why;
    bool passing = false;
  };
  Seen explain(const sim::Node& n, const sim::Node& root, const std::string& screen,
               const std::string& path) {
    auto now = inspect::whyNotShown(host_, n, root);
    if (now.why.empty() || !now.onlyEffects || !showsAfter(screen, path, now.effectLeft))
      return {now.why, false};
    return {inspect::whyNotShown(host_, n, root, true).why, true};
  }

  // Whether the widget shows once the effects running now are over: the file is played again up
  // to this line in a host and layer of their own, whose time then moves on past the effects.
  // Nothing of that play reaches the transcript; the play of this file goes on untouched.
  bool showsAfter(const std::string& screen, const std::string& path, double left) {
    if (!foresee_ || left <= 0) return false;
    RunOptions quiet = options_;
    quiet.quiet = true;
    quiet.finish = {};
    std::ostringstream none;
    Session ahead(label_, none, none, quiet);
    ahead.foresee_ = false;
    for (int i = 0; i + 1 < line_ && i < static_cast<int>(lines_.size()); ++i) {
      ahead.line_ = i + 1;
      try {
        ahead.execute(lines_[static_cast<std::size_t>(i)]);
      } catch (const ScriptError&) {
        return false;
      } catch (const LineFailed&) {
      }
    }
    ahead.host_.wait(left + 0.05);
    auto root = inspect::screenRoot(ahead.host_, ahead.client_, screen);
    if (!root) return false;
    auto t = inspect::findTarget(root, path);
    return t.node && t.node->isLive() && inspect::whyNotShown(ahead.host_, *t.node, *root).why.empty();
  }

  // Why a player's finger cannot reach a widget of the screen `root`, or "": what hides it
  // (and the effect that does, with the time it goes on), or why it takes no touch.
  std::string blocked(const sim::Node& n, const sim::Node& root, const std::string& screen,
                      const std::string& path) {
    if (auto seen = explain(n, root, screen, path); !seen.why.empty()) return seen.why;
    if (const char* why = sim::touchBlocked(n)) return why;
    for (const sim::Node* p = &n; p; p = static_cast<const sim::Node*>(p->getParent())) {
      if (!p->isEnabled()) return "disabled";
    }
    return {};
  }

  // ----- commands; returns whether the line held a command
  bool execute(const std::string& line) {
    Words first = script::split(line, false);
    if (first.empty()) return false;
    const std::string& cmd = first[0].text;
    if (cmd == "expect") {
      expect(script::split(line, true));
      return true;
    }
    if (cmd == "picture") {
      // Like a dump, a look: it opens no step.
      pictureOf(first, line);
      return true;
    }
    if (cmd == "dump") {
      // A look at the screen: it opens no step, so the expectations after it still look at
      // the step before.
      dump(first, line);
      return true;
    }
    Words w = cmd == "push" ? script::split(line, true) : first;
    using Fn = void (Session::*)(const Words&);
    static const std::map<std::string, Fn> commands{
        {"host", &Session::hostCall},     {"server", &Session::server},
        {"serverlist", &Session::serverList}, {"account", &Session::account},
        {"accountsystem", &Session::accountSystem}, {"device", &Session::device},
        {"hero", &Session::hero},         {"partner", &Session::partner},
        {"state", &Session::state},       {"platform", &Session::platform},
        {"scripted", &Session::scripted}, {"music", &Session::music},
        {"random", &Session::random},     {"scene", &Session::scene},
        {"push", &Session::push},         {"complete", &Session::complete},
        {"rawpush", &Session::rawpush},   {"tap", &Session::tap},
        {"select", &Session::select},     {"check", &Session::check},
        {"input", &Session::input},       {"drag", &Session::drag},
        {"call", &Session::call},         {"tick", &Session::tick},
        {"wait", &Session::wait},         {"turn", &Session::turn},
        {"link", &Session::link},         {"pull", &Session::pull},
        {"guideicon", &Session::guideIcon}, {"guidebutton", &Session::guideButton},
        {"guideexec", &Session::guideExec},
    };
    auto it = commands.find(cmd);
    if (it == commands.end()) {
      throw ScriptError("unknown command " + shown(cmd) +
                        " (docs/scenarios.md lists the commands)");
    }
    if (!checking_) {
      // A new step begins with every action.
      beginStep();
      print("> " + shownLine(w, line));
    }
    // The main face's set-up makes some three hundred host calls: one line unless asked for.
    folding_ = !checking_ && !detail_ && cmd == "host" && w.size() > 1 &&
               w[1].text == "_initMainface";
    folded_ = 0;
    (this->*it->second)(w);
    if (folding_ && folded_ > 0) {
      folding_ = false;
      print("host MainFace...: " + std::to_string(folded_) +
            " calls that set up the main face's icons and labels (--detail lists them)");
    }
    folding_ = false;
    return true;
  }

  // `dump SCREEN`: the screen's widget tree as it stands, into the transcript; `dump mainface`
  // the main face's icons and labels.
  void dump(const Words& w, const std::string& line) {
    arity(w, 2, 2, "dump SCREEN");
    const std::string& name = w[1].text;
    bool face = name == "mainface" && !inspect::layoutExists(host_, name);
    if (!face) screenName(w, 1);
    if (checking_) return;
    print("> " + mask(trim(line)));
    std::ostringstream s;
    if (face) {
      if (!inspect::printMainface(s, host_)) return print("dump mainface: the main face is not built yet (host _initMainface builds it)");
    } else {
      auto root = inspect::screenRoot(host_, client_, name);
      if (!root) return print("dump " + name + ": not open");
      inspect::printWidgets(s, host_, client_, root, true, true);
    }
    std::istringstream lines(s.str());
    for (std::string l; std::getline(lines, l);) print(mask(l));
  }

  // `picture SCREEN OUT.svg`: the screen as it stands, drawn into OUT.svg.
  void pictureOf(const Words& w, const std::string& line) {
    arity(w, 3, 3, "picture SCREEN OUT.svg");
    const std::string& name = screenName(w, 1);
    const std::string& file = w[2].text;
    if (file.size() < 5 || file.substr(file.size() - 4) != ".svg")
      throw ScriptError("a picture is an .svg file, not " + shown(file));
    if (checking_) return;
    print("> " + mask(trim(line)));
    auto root = inspect::screenRoot(host_, client_, name);
    if (!root) return print("picture " + name + ": not open");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw ScriptError("cannot write " + shown(file));
    int drawn = picture::write(out, *root);
    out.close();
    if (!out) throw ScriptError("cannot write " + shown(file));
    print("picture " + name + " " + file + ": " + std::to_string(drawn) + " widgets drawn");
  }

  // The command as the transcript shows it: passwords masked.
  std::string shownLine(const Words& w, const std::string& line) {
    const std::string& cmd = w[0].text;
    if (cmd == "account" && w.size() >= 3) {
      std::string s = "account " + Value(w[1].text).to_debug() + " ***";
      for (std::size_t i = 3; i < w.size(); ++i) s += " " + w[i].text;
      return s;
    }
    if (cmd == "input" && w.size() == 4) {
      if (auto root = inspect::screenRoot(host_, client_, w[1].text)) {
        auto t = inspect::findTarget(root, w[2].text);
        if (t.node && t.node->isPassword()) {
          secret(w[3].text);
          return "input " + w[1].text + " " + w[2].text + " ***";
        }
      }
      if (secretInput(w)) return "input " + w[1].text + " " + w[2].text + " ***";
    }
    return mask(trim(line));
  }
  // Whether an input goes into a field laid out as a password field.
  bool secretInput(const Words& w) {
    auto tree = host_.layouts().layoutTree(w[1].text);
    if (!tree) return false;
    auto t = inspect::findTarget(tree, w[2].text);
    bool is = t.node && t.node->isPassword();
    tree->release();
    return is;
  }

  void hostCall(const Words& w) {
    arity(w, 2, SIZE_MAX, "host NAME [VALUE...]");
    if (!host_.entries().has(w[1].text)) {
      throw ScriptError("unknown host entry " + shown(w[1].text) +
                        " (pilgrim-sim --operations lists them)");
    }
    List v = values(w, 2);
    if (std::string why = inspect::checkValues(client_, inspect::entryOperation(w[1].text), v);
        !why.empty())
      throw ScriptError("host " + w[1].text + ": " + why);
    if (checking_) return;
    // A touch on the main face that reaches no opener is a move that changes nothing.
    bool touch = w[1].text == "_touchMainface";
    std::string before = touch ? inspect::sceneState(host_) : std::string();
    // The entry's answer is the host's to read (whether a touch goes on to the world, say).
    lastCall_ = host_.entries().call(w[1].text, v);
    if (touch) sayIfUnchanged(w, before, iconNote(v));
  }

  // Says in the transcript that a step changed nothing a player or the server could see: no
  // screen, widget, request, host call, floating message or sound (log lines aside).
  void sayIfUnchanged(const Words& w, const std::string& before, const std::string& why) {
    for (auto* e : step()) {
      if (e->kind != Kind::Log) return;
    }
    if (inspect::sceneState(host_) != before) return;
    std::string s;
    for (const auto& word : w) s += (s.empty() ? "" : " ") + word.text;
    print(s + ": changed nothing" + (why.empty() ? std::string() : " (" + why + ")"));
  }

  // Why a touch on a main-face icon opened nothing.
  std::string iconNote(const List& v) {
    if (v.empty() || !v[0].is_number()) return {};
    return inspect::whyIconOpensNothing(client_, v[0].as_int());
  }

  void server(const Words& w) {
    const char* usage = "server ID \"NAME\" STATE [type=N] [notice=\"TEXT\"]";
    arity(w, 4, 6, usage);
    host::Server s;
    s.serverId = integer(w, 1, "a server id");
    s.name = w[2].text;
    s.status = smallInt(w, 3, "a server state");
    options(w, 4, {"type", "notice"});
    if (auto t = option(w, 4, "type")) {
      auto n = script::parseInt(*t);
      if (!n || *n < -2147483648LL || *n > 2147483647LL)
        throw ScriptError("not a server type: " + shown(*t));
      s.type = static_cast<int>(*n);
    }
    if (auto n = option(w, 4, "notice")) s.expire = *n;
    if (checking_) return;
    host_.servers().servers.push_back(s);
  }

  void serverList(const Words& w) {
    arity(w, 1, 1, "serverlist");
    if (checking_) return;
    host_.entries().call("callbackServerList");
  }

  void account(const Words& w) {
    arity(w, 3, 4, "account \"NAME\" \"PASSWORD\" [server=ID]");
    options(w, 3, {"server"});
    std::int64_t server = 0;
    if (auto s = option(w, 3, "server")) {
      auto n = script::parseInt(*s);
      if (!n) throw ScriptError("not a server id: " + shown(*s));
      server = *n;
    }
    secret(w[2].text);
    if (checking_) return;
    host_.accounts().add(w[1].text, w[2].text, server);
  }

  void accountSystem(const Words& w) {
    arity(w, 2, 2, "accountsystem own|channel");
    if (w[1].text != "own" && w[1].text != "channel")
      throw ScriptError("own or channel, not " + shown(w[1].text));
    if (checking_) return;
    host_.ext().useOwnAccounts = w[1].text == "own";
  }

  void device(const Words& w) {
    arity(w, 2, 5, "device imei=\"X\" androidid=\"Y\" channel=\"Z\" memory=N");
    options(w, 1, {"imei", "androidid", "channel", "memory"});
    if (auto m = option(w, 1, "memory"); m && !script::parseInt(*m))
      throw ScriptError("not a memory size: " + shown(*m));
    if (checking_) return;
    for (std::size_t i = 1; i < w.size(); ++i) {
      auto eq = w[i].text.find('=');
      std::string key = w[i].text.substr(0, eq), value = w[i].text.substr(eq + 1);
      if (key == "memory") {
        host_.ext().memory = *script::parseInt(value);
      } else if (key == "imei") {
        host_.ext().imei = value;
      } else if (key == "androidid") {
        host_.ext().androidId = value;
      } else {
        host_.ext().channelId = value;
      }
    }
  }

  void hero(const Words& w) {
    arity(w, 3, 3, "hero PROPID VALUE");
    int prop = smallInt(w, 1, "a property id");
    std::int64_t v = integer(w, 2, "a property value");
    if (checking_) return;
    host_.gameCore().hero.props[prop] = v;
  }

  void partner(const Words& w) {
    arity(w, 4, 4, "partner ID PROPID VALUE");
    std::int64_t id = integer(w, 1, "a partner id");
    int prop = smallInt(w, 2, "a property id");
    std::int64_t v = integer(w, 3, "a property value");
    if (checking_) return;
    host_.gameCore().partners[{id, prop}] = v;
  }

  void state(const Words& w) {
    arity(w, 2, 2, "state N");
    int s = smallInt(w, 1, "a game state");
    if (!checking_) host_.gameCore().state = s;
  }

  // `guideicon ID X Y W H` / `guideicon ID none`: the rectangle the main face gives the guide
  // for an icon (lower-left corner, design units, y up), or no copy of the icon.
  void guideIcon(const Words& w) {
    arity(w, 3, 6, "guideicon ID X Y W H | guideicon ID none");
    int id = smallInt(w, 1, "an icon id");
    if (w.size() == 3) {
      if (w[2].text != "none") throw ScriptError("X Y W H or none, not " + shown(w[2].text));
      if (!checking_) host_.faces().takeIconCopy(id);
      return;
    }
    arity(w, 6, 6, "guideicon ID X Y W H");
    host::GuideRect r = guideRect(w);
    if (!checking_) host_.faces().setIconRect(id, r);
  }

  // `guidebutton ID X Y W H` / `guidebutton ID none`: a battle button's rectangle (lower-left
  // corner, board pixels), or no such button.
  void guideButton(const Words& w) {
    arity(w, 3, 6, "guidebutton ID X Y W H | guidebutton ID none");
    int id = smallInt(w, 1, "a battle button id");
    if (w.size() == 3) {
      if (w[2].text != "none") throw ScriptError("X Y W H or none, not " + shown(w[2].text));
      if (!checking_) host_.faces().setButton(id, std::nullopt);
      return;
    }
    arity(w, 6, 6, "guidebutton ID X Y W H");
    host::GuideRect r = guideRect(w);
    if (!checking_) host_.faces().setButton(id, r);
  }

  static host::GuideRect guideRect(const Words& w) {
    return {static_cast<float>(integer(w, 2, "an x")), static_cast<float>(integer(w, 3, "a y")),
            static_cast<float>(integer(w, 4, "a width")),
            static_cast<float>(integer(w, 5, "a height"))};
  }

  // `guideexec on|off`: what getGameGuideExecute answers until the next GameGuideExecute.
  void guideExec(const Words& w) {
    arity(w, 2, 2, "guideexec on|off");
    bool on = onOff(w, 1);
    if (!checking_) host_.ext().guideExecute = on;
  }

  void platform(const Words& w) {
    arity(w, 2, 2, "platform N");
    int p = smallInt(w, 1, "a platform id");
    if (!checking_) host_.ext().platform = p;
  }

  void scripted(const Words& w) {
    arity(w, 2, 2, "scripted on|off");
    bool on = onOff(w, 1);
    if (!checking_) host_.ext().scripted = on;
  }

  // `scene "NAME"`: the name the main face gives for the current scene from now on.
  void scene(const Words& w) {
    arity(w, 2, 2, "scene \"NAME\"");
    if (!w[1].quoted) throw ScriptError("a scene name is a quoted text, not " + shown(w[1].text));
    if (checking_) return;
    if (sim::Face* face = host_.face()) face->sceneName = w[1].text;
  }

  void music(const Words& w) {
    arity(w, 2, 2, "music playing|stopped");
    if (w[1].text != "playing" && w[1].text != "stopped")
      throw ScriptError("playing or stopped, not " + shown(w[1].text));
    if (!checking_) host_.sound().setMusicPlaying(w[1].text == "playing");
  }

  void random(const Words& w) {
    arity(w, 2, SIZE_MAX, "random N...");
    std::vector<std::int64_t> v;
    for (std::size_t i = 1; i < w.size(); ++i) v.push_back(integer(w, i));
    if (!checking_) host_.rng().force(v);
  }

  void push(const Words& w) {
    arity(w, 2, SIZE_MAX, "push MODULE FIELD...");
    std::uint16_t code = moduleCode(w[1].text);
    sim::PushWriter p;
    p.h(code);
    for (std::size_t i = 2; i < w.size(); ++i) {
      Field f = script::parseField(w[i]);
      p.field(f.letter, f.value);
    }
    if (checking_) return;
    deliver(p.bytes());
  }

  // Delivers a push and says what its reader left unread: bytes a reader never looks at are a
  // push written for another layout, or a reader that stops short.
  void deliver(std::span<const std::uint8_t> bytes) {
    host_.net().deliverPush(bytes);
    std::size_t left = host_.net().lastUnread();
    if (left == 0 || bytes.size() < 2) return;
    auto code = static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
    std::string_view name = moduleNameOf(code);
    print("push " + (name.empty() ? std::to_string(code) : std::string(name)) + ": " +
          std::to_string(left) + (left == 1 ? " byte" : " bytes") + " of " +
          std::to_string(bytes.size() - 2) + " left unread by its reader");
  }

  void complete(const Words& w) {
    arity(w, 2, 4, "complete REQUEST [STATUS] [reply=N]");
    std::uint32_t code = requestCode(w[1].text);
    std::int64_t status = 0, reply = 0;
    std::size_t opts = 2;
    if (w.size() > 2 && w[2].text.rfind("reply=", 0) != 0) {
      status = integer(w, 2, "a status (0 success, 1 failed, 2 confirm asked)");
      if (status < 0 || status > 2) {
        throw ScriptError("not a status: " + shown(w[2].text) +
                          " (0 success, 1 failed, 2 confirm asked)");
      }
      opts = 3;
    }
    options(w, opts, {"reply"});
    if (auto r = option(w, opts, "reply")) {
      auto n = script::parseInt(*r);
      if (!n) throw ScriptError("not a reply code: " + shown(*r));
      reply = *n;
    }
    if (checking_) return;
    host_.net().complete(code, status, reply);
  }

  void rawpush(const Words& w) {
    arity(w, 2, SIZE_MAX, "rawpush HEX");
    std::string hex;
    for (std::size_t i = 1; i < w.size(); ++i) hex += w[i].text;
    if (hex.empty()) throw ScriptError("an empty push: rawpush needs its bytes, the module code first");
    if (hex.size() % 2) throw ScriptError("odd number of hex digits");
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      unsigned v = 0;
      auto [p, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
      if (ec != std::errc() || p != hex.data() + i + 2) throw ScriptError("not hex: " + shown(hex));
      bytes.push_back(static_cast<std::uint8_t>(v));
    }
    if (checking_) return;
    deliver(bytes);
  }

  // What a tap, select, check, input or drag names: SCREEN TARGET, checked first.
  struct Reached {
    sim::NodePtr root;
    inspect::Target t;
  };
  std::optional<Reached> reach(const Words& w, std::size_t screenAt, std::size_t targetAt) {
    const std::string& screen = screenName(w, screenAt);
    checkTarget(screen, w[targetAt].text);
    if (checking_) return std::nullopt;
    auto root = openScreen(screen);
    if (!root) return std::nullopt;
    return Reached{root, target(root, w[targetAt].text)};
  }
  // Says in the transcript that the player's move reaches nothing; true when it does not.
  bool refused(const Words& w, std::size_t upto, const sim::Node& n, const sim::Node& root,
               const char* what) {
    std::string why = blocked(n, root, w[1].text, w[2].text);
    if (why.empty()) return false;
    std::string s;
    for (std::size_t i = 0; i <= upto; ++i) s += (i ? " " : "") + w[i].text;
    print(s + ": " + what + " (" + why + ")");
    return true;
  }

  void tap(const Words& w) {
    const char* usage = "tap SCREEN TARGET [EVENT] [at X Y]";
    arity(w, 3, 7, usage);
    // `at X Y`: the point of the screen the finger lands on, inside the widget; else its centre.
    std::optional<host::Point> at;
    std::size_t words = w.size();
    if (words >= 6 && w[words - 3].text == "at") {
      auto x = script::parseDecimal(w[words - 2].text), y = script::parseDecimal(w[words - 1].text);
      if (!x || !y)
        throw ScriptError("not a point: " + shown(w[words - 2].text) + " " +
                          shown(w[words - 1].text) + " (at X Y: two numbers, points of the screen)");
      at = host::Point{static_cast<float>(*x), static_cast<float>(*y)};
      words -= 3;
    } else if (words > 4 || (words == 4 && w[3].text == "at")) {
      throw ScriptError(std::string("too few or too many words; usage: ") + usage);
    }
    std::optional<int> explicitId;
    if (words > 3) explicitId = script::eventId(w[3].text);
    auto r = reach(w, 1, 2);
    if (!r) return;
    if (refused(w, 2, *r->t.node, *r->root, "not touchable")) return;
    touchBegins(w, 1, 2, *r);
    sim::Node& n = *r->t.node;
    if (at && !inspect::contains(n, *at)) {
      auto a = n.convertToWorldSpace({0, 0});
      auto size = n.getContentSize();
      auto b = n.convertToWorldSpace({size.width, size.height});
      auto num = [](float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return std::string(buf);
      };
      throw ScriptError("the point " + num(at->x) + " " + num(at->y) + " is not inside " +
                        w[2].text + " (its box runs from " + num(std::min(a.x, b.x)) + " " +
                        num(std::min(a.y, b.y)) + " to " + num(std::max(a.x, b.x)) + " " +
                        num(std::max(a.y, b.y)) + ")");
    }
    if (r->t.binding) sayShared(w, n, r->t.binding->handlerName);
    host::EventKind kind = host::EventKind::Touch;
    int id = 3;
    if (explicitId) {
      id = *explicitId;
    } else if (r->t.binding) {
      kind = r->t.binding->kind;
      id = r->t.binding->id;
    } else {
      // A widget named by its layout name: its one bound touch event, when it has one.
      const sim::Binding* only = nullptr;
      int touches = 0;
      for (const auto& b : n.bindings()) {
        if (b.kind == host::EventKind::Touch) {
          only = &b;
          ++touches;
        }
      }
      if (touches == 1) id = only->id;
    }
    auto keep = r->t.node;
    bool box = n.getClassName() == "KXCheckBox" && kind == host::EventKind::Touch;
    if (box) {
      // A tap on a check box turns it over and reports the new state.
      n.setChecked(!n.isChecked());
      host::WidgetEvent ev;
      ev.checked = n.isChecked();
      n.fire(host::EventKind::CheckState, 0, ev);
    }
    if (!n.binding(kind, id)) {
      if (!box) {
        std::string ev = kind == host::EventKind::Touch ? std::string(script::eventName(id))
                                                        : "its event";
        print("tap " + w[1].text + " " + w[2].text + ": reaches no handler (" + ev +
              " is bound to nothing)");
      }
      return;
    }
    host::WidgetEvent ev;
    auto c = at ? *at : inspect::center(n);
    ev.x = c.x;
    ev.y = c.y;
    n.fire(kind, id, ev);
  }

  // A handler that serves several widgets names none of them: the tap reaches the first, and
  // the transcript says which it was and how to name another.
  void sayShared(const Words& w, const sim::Node& n, const std::string& handler) {
    auto all = inspect::sharers(client_.get<ScreenCatalogue>(), n, handler, true);
    if (all.size() < 2) return;
    std::string names;
    for (const auto& a : all) names += (names.empty() ? "" : ", ") + a;
    const sim::Node* form = &n;
    while (form && !form->isForm()) form = static_cast<const sim::Node*>(form->getParent());
    std::string alias = form ? inspect::aliasOf(host_, form->getXmlName(), n.getName()) : "";
    print("tap " + w[1].text + " " + w[2].text + ": " + handler + " serves " +
          std::to_string(all.size()) + " widgets (" + names + "); this touches " + n.getName() +
          (alias.empty() ? std::string() : " (" + inspect::words(alias) + ")") +
          ": name a widget to touch another");
  }

  // A touch begun inside a list row or a bag or page cell reaches the list first: the engine's
  // list views see every touch begun inside them and report the row or cell (their
  // index-selected event, a bag's item callback) before the widget under the finger gets its
  // own. A row or cell that is not the selected one is selected first, and the transcript says
  // so; then the target is found again, as the selection may have redrawn the row.
  void touchBegins(const Words& w, std::size_t screenAt, std::size_t targetAt, Reached& r) {
    const std::string& path = w[targetAt].text;
    bool selected = false;
    for (std::size_t at = path.find('['); at != std::string::npos; at = path.find('[', at + 1)) {
      std::size_t close = path.find(']', at);
      if (close == std::string::npos) break;
      auto index = script::parseInt(std::string_view(path).substr(at + 1, close - at - 1));
      if (!index || *index < 0) break;
      auto view = inspect::findTarget(r.root, path.substr(0, at));
      if (!view.node) break;
      sim::Node& list = *view.node;
      auto keep = view.node;
      host::WidgetEvent ev;
      ev.index = static_cast<int>(*index);
      if (inspect::isCellView(list)) {
        auto cs = inspect::cells(list);
        if (*index >= static_cast<std::int64_t>(cs.size())) break;
        auto& was = selectedCells_[&list];
        if (was.lock() == cs[static_cast<std::size_t>(*index)]) continue;
        was = cs[static_cast<std::size_t>(*index)];
        ev.nodeId = list.bags().empty() ? 0 : 1;
      } else {
        if (list.getSelectedIndex() == ev.index) continue;
        list.setSelectedIndex(ev.index);
      }
      if (!list.binding(host::EventKind::ListIndex, 0)) continue;
      std::string name = path.substr(0, at);
      print("select " + w[screenAt].text + " " + name + " " + std::to_string(*index) + " (" +
            (inspect::isCellView(list) ? "cell " : "row ") + std::to_string(*index) +
            " is not the selected one: the touch begins inside it)");
      list.fire(host::EventKind::ListIndex, 0, ev);
      selected = true;
    }
    if (!selected) return;
    r.root = inspect::screenRoot(host_, client_, w[screenAt].text);
    if (!r.root) throw ScriptError("the screen " + w[screenAt].text + " closed when " + path +
                                   "'s row or cell was selected");
    r.t = target(r.root, path);
  }

  void select(const Words& w) {
    arity(w, 4, 4, "select SCREEN LIST INDEX");
    std::int64_t index = integer(w, 3, "an index");
    if (index < 0) throw ScriptError("not an index (0, 1, 2 ...): " + shown(w[3].text));
    const std::string& list = w[2].text;
    if (checking_) {
      std::string why = inspect::checkTarget(host_, client_, screenName(w, 1), list,
                                             [&](const sim::Node& n) {
                                               return inspect::notSelectable(n, list);
                                             });
      if (!why.empty()) throw ScriptError(why);
      return;
    }
    auto r = reach(w, 1, 2);
    if (!r) return;
    sim::Node& n = *r->t.node;
    auto keep = r->t.node;
    if (std::string why = inspect::notSelectable(n, list); !why.empty()) throw ScriptError(why);
    if (refused(w, 2, n, *r->root, "not touchable")) return;
    host::WidgetEvent ev;
    ev.index = static_cast<int>(index);
    auto outOfRange = [&](const char* what, std::size_t count) {
      std::string missing = "no " + std::string(what) + " " + std::to_string(index) + " in " +
                            w[2].text + " (it holds " + std::to_string(count) + ")";
      // Tabs are laid out; rows and cells are the layer's to make: fewer than the file expects
      // is a failed expectation.
      if (std::string_view(what) == "tab") throw ScriptError(missing);
      fail(std::string(what) + " " + std::to_string(index) + " of " + w[2].text, missing);
      throw LineFailed{};
    };
    if (!n.pageItems().empty()) {
      // A tab page: tab INDEX chosen.
      if (index >= static_cast<std::int64_t>(n.pageItems().size()))
        outOfRange("tab", n.pageItems().size());
      n.setCurrentSelectedIndex(ev.index);
      n.fire(host::EventKind::TabIndex, 0, ev);
    } else if (inspect::isCellView(n)) {
      // A bag or page view: its item callback reports cell INDEX of the page shown as touched.
      auto cs = inspect::cells(n);
      if (index >= static_cast<std::int64_t>(cs.size())) outOfRange("cell", cs.size());
      ev.nodeId = n.bags().empty() ? 0 : 1;
      selectedCells_[&n] = cs[static_cast<std::size_t>(index)];
      n.fire(host::EventKind::ListIndex, 0, ev);
    } else {
      if (index >= n.getListNodeCount()) outOfRange("row", static_cast<std::size_t>(n.getListNodeCount()));
      n.setSelectedIndex(ev.index);
      n.fire(host::EventKind::ListIndex, 0, ev);
    }
    if (!n.binding(ev.index >= 0 && !n.pageItems().empty() ? host::EventKind::TabIndex
                                                           : host::EventKind::ListIndex,
                   0)) {
      print("select " + w[1].text + " " + w[2].text + ": reaches no handler");
    }
  }

  // The player swipes a page view to page PAGE (from 0): the view turns and asks for the pages
  // that come into view.
  void turn(const Words& w) {
    arity(w, 4, 4, "turn SCREEN VIEW PAGE");
    std::int64_t page = integer(w, 3, "a page");
    if (page < 0) throw ScriptError("not a page (0, 1, 2 ...): " + shown(w[3].text));
    auto r = reach(w, 1, 2);
    if (!r) return;
    sim::Node& n = *r->t.node;
    auto keep = r->t.node;
    if (n.bags().empty()) throw ScriptError(w[2].text + " is a " + n.getClassName() + ", not a page view");
    if (page >= n.getPageCount()) {
      throw ScriptError("no page " + std::to_string(page) + " in " + w[2].text + " (it holds " +
                        std::to_string(n.getPageCount()) + ")");
    }
    if (refused(w, 2, n, *r->root, "not touchable")) return;
    n.resetPageIndex(static_cast<int>(page) + 1);
  }

  void check(const Words& w) {
    arity(w, 4, 4, "check SCREEN TARGET on|off");
    bool on = onOff(w, 3);
    auto r = reach(w, 1, 2);
    if (!r) return;
    sim::Node& n = *r->t.node;
    auto keep = r->t.node;
    if (n.getClassName() != "KXCheckBox") {
      throw ScriptError(w[2].text + " is a " + n.getClassName() + ", not a check box");
    }
    if (refused(w, 2, n, *r->root, "not touchable")) return;
    touchBegins(w, 1, 2, *r);
    sim::Node& box = *r->t.node;
    auto keepBox = r->t.node;
    checkBox(w, box, on);
  }

  void checkBox(const Words& w, sim::Node& n, bool on) {
    n.setChecked(on);
    host::WidgetEvent ev;
    ev.checked = on;
    if (!n.binding(host::EventKind::CheckState, 0)) {
      print("check " + w[1].text + " " + w[2].text + ": reaches no handler");
      return;
    }
    n.fire(host::EventKind::CheckState, 0, ev);
  }

  // `link SCREEN TARGET K`: a tap on the K-th underlined span (from 0) of the rich text TARGET
  // is or holds (the first rich text inside it).
  void link(const Words& w) {
    arity(w, 4, 4, "link SCREEN TARGET K");
    const std::int64_t k = integer(w, 3, "the number of an underlined span");
    if (k < 0) throw ScriptError("the underlined span's number counts from 0");
    auto r = reach(w, 1, 2);
    if (!r) return;
    if (refused(w, 2, *r->t.node, *r->root, "not touchable")) return;
    sim::Node* text = nullptr;
    r->t.node->walk([&](sim::Node& n) {
      if (!text && !n.spans.empty()) text = &n;
    });
    if (!text) throw ScriptError(w[2].text + " is no rich text and holds none");
    std::int64_t seen = 0;
    for (std::size_t at = 0; at < text->spans.size(); ++at) {
      if (!text->spans[at].underline) continue;
      if (seen++ < k) continue;
      auto keep = r->t.node;
      if (!text->tapSpan(at)) {
        print("link " + w[1].text + " " + w[2].text + " " + w[3].text +
              ": reaches no handler (the text has no link handler)");
      }
      return;
    }
    throw ScriptError(w[2].text + " has no underlined span " + std::to_string(k) + " (it has " +
                      std::to_string(seen) + ")");
  }

  void input(const Words& w) {
    arity(w, 4, 4, "input SCREEN TARGET \"TEXT\"");
    if (checking_ && secretInput(w)) secret(w[3].text);
    auto r = reach(w, 1, 2);
    if (!r) return;
    sim::Node& n = *r->t.node;
    auto keep = r->t.node;
    // Only a text field takes typed text: into anything else a player cannot type at all.
    if (!takesText(n)) {
      throw ScriptError(w[2].text + " is a " + n.getClassName() +
                        ": it takes no typed text (text fields are KXTextFieldExtra, "
                        "KXTextFieldExtraScroll and MultiLineTextInput)");
    }
    if (refused(w, 2, n, *r->root, "not editable")) return;
    touchBegins(w, 1, 2, *r);
    auto field = r->t.node;
    const bool changed = field->getString() != w[3].text;
    field->setString(w[3].text);
    host::WidgetEvent ev;
    // A multi-line input tells of its new text before its return.
    if (changed && field->getClassName() == "MultiLineTextInput") {
      field->fire(host::EventKind::TextField, 2, ev);
    }
    field->fire(host::EventKind::TextField, 0, ev);
  }

  static bool takesText(const sim::Node& n) {
    const std::string& c = n.getClassName();
    return c == "KXTextFieldExtra" || c == "KXTextFieldExtraScroll" ||
           c == "MultiLineTextInput" || n.binding(host::EventKind::TextField, 0) != nullptr;
  }

  void drag(const Words& w) {
    arity(w, 4, 4, "drag SCREEN FROM TO");
    const std::string& screen = screenName(w, 1);
    checkTarget(screen, w[2].text);
    checkTarget(screen, w[3].text);
    if (checking_) return;
    auto root = openScreen(screen);
    if (!root) return;
    auto from = target(root, w[2].text);
    auto to = target(root, w[3].text);
    if (refused(w, 2, *from.node, *root, "not touchable")) return;
    Reached begun{root, from};
    touchBegins(w, 1, 2, begun);
    if (begun.t.node != from.node) {
      root = begun.root;
      from = begun.t;
      to = target(root, w[3].text);
    }
    auto a = inspect::center(*from.node), b = inspect::center(*to.node);
    auto keep = from.node;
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

  // `pull SCREEN LIST`: the player drags the list's content up past its last row and lets go.
  void pull(const Words& w) {
    arity(w, 3, 3, "pull SCREEN LIST");
    auto r = reach(w, 1, 2);
    if (!r) return;
    sim::Node& n = *r->t.node;
    auto keep = r->t.node;
    if (n.getClassName() != "KXListViewScroll")
      throw ScriptError(w[2].text + " is a " + n.getClassName() + ", not a list: it cannot be pulled");
    if (refused(w, 2, n, *r->root, "not touchable")) return;
    const host::Point p = inspect::center(n);
    const host::Point rest = n.getContentOffset();
    // Past the end of its rows: of a list they do not fill, past where they stand at its top.
    const float end = std::max(0.0f, n.getContentSize().height - n.getContainerSize().height);
    n.setContentOffset({0, end + kPullPast});
    auto at = [&](int id, float y) {
      host::WidgetEvent ev;
      ev.x = p.x;
      ev.y = y;
      n.fire(host::EventKind::Touch, id, ev);
    };
    at(0, p.y);
    at(1, p.y - kPullPast);
    at(3, p.y - kPullPast);
    // It springs back to where it stood (a list whose rows do not fill it: the rows at its top).
    n.setContentOffset(rest);
  }
  static constexpr float kPullPast = 30;

  void call(const Words& w) {
    arity(w, 2, SIZE_MAX, "call OPERATION [VALUE...]");
    if (!client_.ops().has(w[1].text)) {
      throw ScriptError("unknown operation " + shown(w[1].text) +
                        " (pilgrim-sim --operations lists them)");
    }
    List v = values(w, 2);
    if (std::string why = inspect::checkValues(client_, w[1].text, v); !why.empty())
      throw ScriptError("call " + w[1].text + ": " + why);
    if (checking_) return;
    std::string before = inspect::sceneState(host_);
    lastCall_ = client_.ops().call(w[1].text, v);
    // A call that answers is a question; one that answers nothing and changes nothing is not.
    const typed::OpSignature* sig = client_.ops().signature(w[1].text);
    if (!(sig && sig->answers) && lastCall_->is_nil()) sayIfUnchanged(w, before, "");
  }

  void tick(const Words& w) {
    arity(w, 1, 2, "tick [N]");
    std::int64_t n = w.size() > 1 ? script::parseTicks(w[1].text) : 1;
    if (!checking_) host_.tick(static_cast<int>(n));
  }

  void wait(const Words& w) {
    arity(w, 2, 2, "wait SECONDS");
    double d = script::parseDuration(w[1].text);
    if (!checking_) host_.wait(d);
  }

  // ----- expectations

  void expect(const Words& w) {
    arity(w, 2, SIZE_MAX, "expect WHAT ...");
    using Fn = void (Session::*)(const Words&);
    static const std::map<std::string, Fn> kinds{
        {"sent", &Session::expectSent},         {"nosent", &Session::expectNoSent},
        {"returns", &Session::expectReturns},
        {"open", &Session::expectOpen},         {"closed", &Session::expectOpen},
        {"showing", &Session::expectShowing},   {"gone", &Session::expectShowing},
        {"top", &Session::expectTop},           {"shows", &Session::expectShows},
        {"text", &Session::expectText},         {"visible", &Session::expectVisible},
        {"hidden", &Session::expectVisible},    {"picture", &Session::expectPicture},
        {"float", &Session::expectFloat},       {"nofloat", &Session::expectNoFloat},
        {"sound", &Session::expectSound},       {"nosound", &Session::expectNoSound},
        {"host", &Session::expectHost},
        {"nohost", &Session::expectNoHost},     {"log", &Session::expectLog},
        {"nolog", &Session::expectNoLog},
        {"nowhere", &Session::expectNowhere},   {"rows", &Session::expectRows},
        {"colour", &Session::expectColour},     {"touchable", &Session::expectTouchable},
        {"untouchable", &Session::expectTouchable}, {"grey", &Session::expectGrey},
        {"notgrey", &Session::expectGrey},      {"checked", &Session::expectChecked},
        {"unchecked", &Session::expectChecked},
    };
    auto it = kinds.find(w[1].text);
    if (it == kinds.end()) {
      throw ScriptError("unknown expectation " + shown(w[1].text) +
                        " (docs/scenarios.md lists them)");
    }
    const int before = failures_;
    (this->*it->second)(w);
    // A check that held leaves its trace: what it checked.
    // The file's own words: no `expect nowhere` looks at them.
    if (!checking_ && failures_ == before && !quiet_) out_ << mask("checked: " + checkedText(w)) << "\n";
  }

  // What an expectation checked, in its own words: `text S T = 水帘洞`, the others as written.
  static std::string checkedText(const Words& w) {
    std::string s;
    for (std::size_t i = 1; i < w.size(); ++i) {
      if (i > 1) s += ' ';
      if (w[1].text == "text" && i == 4) {
        s += "= " + w[i].text;
        continue;
      }
      s += w[i].quoted ? Value(w[i].text).to_debug() : w[i].text;
    }
    return s;
  }

  // The widget an expectation of state looks at: null (and a failure) when its screen is not
  // shown; checked against the layout first.
  sim::NodePtr expectTarget(const Words& w) {
    auto r = reach(w, 2, 3);
    if (!r) return nullptr;
    return r->t.node;
  }

  void expectSent(const Words& w) {
    arity(w, 3, SIZE_MAX, "expect sent REQUEST [FIELD...]");
    std::uint32_t code = requestCode(w[2].text);
    std::vector<Field> fields;
    for (std::size_t i = 3; i < w.size(); ++i) fields.push_back(script::parseField(w[i]));
    if (checking_) return;
    std::vector<std::string> seen;
    for (auto* e : step()) {
      if (e->kind != Kind::Sent) continue;
      seen.push_back(describeSent(*e));
      if (e->code != code) continue;
      bool ok = fields.size() <= e->values.size();
      for (std::size_t i = 0; ok && i < fields.size(); ++i) {
        ok = i < e->letters.size() && e->letters[i] == fields[i].letter &&
             e->values[i] == fields[i].value;
      }
      if (ok) return;
    }
    std::string want = w[2].text;
    for (const auto& f : fields) want += " " + script::describeField(f);
    fail("sent " + want, listed(seen, "no request in this step"));
  }

  void expectNoSent(const Words& w) {
    arity(w, 2, 3, "expect nosent [REQUEST]");
    std::optional<std::uint32_t> code;
    if (w.size() > 2) code = requestCode(w[2].text);
    if (checking_) return;
    for (auto* e : step()) {
      if (e->kind == Kind::Sent && (!code || e->code == *code)) {
        return fail("no request" + (code ? " " + w[2].text : std::string()),
                    "sent " + describeSent(*e));
      }
    }
  }

  // The values the `call` or `host` entry of this step returned: a list's first values in order,
  // or the one value.
  void expectReturns(const Words& w) {
    arity(w, 2, SIZE_MAX, "expect returns [VALUE...]");
    List want = values(w, 2);
    if (checking_) return;
    if (!lastCall_) return fail("a call in this step", "none");
    List got = lastCall_->is_list() ? lastCall_->as_list() : List{*lastCall_};
    bool ok = want.size() <= got.size() && std::equal(want.begin(), want.end(), got.begin());
    if (!ok) fail("returns " + Value(want).to_debug(), Value(got).to_debug());
  }

  void expectOpen(const Words& w) {
    bool open = w[1].text == "open";
    arity(w, 3, 3, "expect open|closed SCREEN");
    screenName(w, 2);
    if (checking_) return;
    bool is = client_.get<ScreenRegistry>().find(w[2].text) != nullptr;
    if (is != open) fail(w[2].text + (open ? " open" : " closed"), is ? "open" : "closed");
  }

  void expectShowing(const Words& w) {
    bool showing = w[1].text == "showing";
    arity(w, 3, 3, "expect showing|gone SCREEN");
    screenName(w, 2);
    if (checking_) return;
    auto root = inspect::screenRoot(host_, client_, w[2].text);
    bool is = root && root->visibleInTree();
    if (is != showing) {
      fail(w[2].text + (showing ? " showing" : " gone"),
           is ? "it shows" : root ? "it is hidden" : "no form of it");
    }
  }

  void expectTop(const Words& w) {
    arity(w, 3, 3, "expect top SCREEN");
    screenName(w, 2);
    if (checking_) return;
    std::string top = inspect::topScreen(client_);
    if (top != w[2].text) fail("top " + w[2].text, top.empty() ? "an empty screen stack" : top);
  }

  void expectShows(const Words& w) {
    arity(w, 4, 4, "expect shows SCREEN \"TEXT\"");
    screenName(w, 2);
    if (checking_) return;
    auto root = openScreen(w[2].text);
    if (!root) return;
    std::vector<std::string> shownTexts = inspect::visibleTexts(*root);
    for (const auto& s : shownTexts) {
      if (has(s, w[3].text)) return;
    }
    std::vector<std::string> seen;
    for (const auto& s : shownTexts) seen.push_back(script::brief(s));
    fail("a text with " + script::brief(w[3].text), listed(seen, "no text", 8));
  }

  void expectText(const Words& w) {
    arity(w, 5, 5, "expect text SCREEN TARGET \"TEXT\"");
    auto n = expectTarget(w);
    if (!n) return;
    std::string s = inspect::shownText(*n);
    if (s == w[4].text) return;
    if (n->isPassword()) {
      // A password field's text is a secret: the message says only that they differ.
      return fail("text *** (the password field " + w[3].text + ")",
                  s.empty() ? std::string("an empty field") : "*** (another text)");
    }
    fail("text " + script::brief(w[4].text), script::brief(s));
  }

  void expectVisible(const Words& w) {
    bool visible = w[1].text == "visible";
    arity(w, 4, 4, "expect visible|hidden SCREEN TARGET");
    auto r = reach(w, 2, 3);
    if (!r) return;
    const sim::Node& n = *r->t.node;
    const Seen seen = explain(n, *r->root, w[2].text, w[3].text);
    const bool is = seen.why.empty() && n.isLive();
    const std::string what = w[3].text + (visible ? " visible" : " hidden");
    if (is && !visible) return fail(what, "visible");
    if (!is && visible) return fail(what, seen.why.empty() ? "closed" : seen.why);
    // Hidden only while an effect runs: it shows when the effect is over, so the check would
    // hold for the wrong reason.
    if (!is && seen.passing) {
      fail(what, seen.why + " (it shows when the effect is over: wait it out, then expect)");
    }
  }

  void expectPicture(const Words& w) {
    arity(w, 6, 6, "expect picture SCREEN TARGET ATLAS ID");
    std::int64_t id = integer(w, 5, "a picture id");
    auto n = expectTarget(w);
    if (!n) return;
    const auto shown = inspect::shownPictures(*n);
    std::vector<std::string> seen;
    for (const auto& p : shown) {
      if (p.atlas == w[4].text && p.id == id) return;
      seen.push_back("picture " + p.atlas + " " + std::to_string(p.id));
    }
    fail("picture " + w[4].text + " " + std::to_string(id), listed(seen, "no picture", 8));
  }

  void expectColour(const Words& w) {
    arity(w, 7, 7, "expect colour SCREEN TARGET R G B");
    int c[3];
    for (int i = 0; i < 3; ++i) {
      std::int64_t v = integer(w, 4 + i, "a colour part (0-255)");
      if (v < 0 || v > 255) throw ScriptError("not a colour part (0-255): " + shown(w[4 + i].text));
      c[i] = static_cast<int>(v);
    }
    auto n = expectTarget(w);
    if (!n) return;
    host::Color3 is = inspect::textColour(*n);
    if (is.r != c[0] || is.g != c[1] || is.b != c[2]) {
      fail("colour " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " +
               std::to_string(c[2]),
           "colour " + std::to_string(is.r) + " " + std::to_string(is.g) + " " +
               std::to_string(is.b));
    }
  }

  void expectTouchable(const Words& w) {
    bool touchable = w[1].text == "touchable";
    arity(w, 4, 4, "expect touchable|untouchable SCREEN TARGET");
    auto r = reach(w, 2, 3);
    if (!r) return;
    std::string why = blocked(*r->t.node, *r->root, w[2].text, w[3].text);
    if (why.empty() != touchable) {
      fail(w[3].text + (touchable ? " touchable" : " untouchable"),
           why.empty() ? "a touch reaches it" : "untouchable (" + why + ")");
    }
  }

  void expectGrey(const Words& w) {
    bool grey = w[1].text == "grey";
    arity(w, 4, 4, "expect grey|notgrey SCREEN TARGET");
    auto n = expectTarget(w);
    if (!n) return;
    if (n->isGray() != grey) fail(w[3].text + (grey ? " grey" : " not grey"), n->isGray() ? "grey" : "not grey");
  }

  void expectChecked(const Words& w) {
    bool checked = w[1].text == "checked";
    arity(w, 4, 4, "expect checked|unchecked SCREEN TARGET");
    auto n = expectTarget(w);
    if (!n) return;
    if (n->getClassName() != "KXCheckBox")
      throw ScriptError(w[3].text + " is a " + n->getClassName() + ", not a check box");
    if (n->isChecked() != checked) {
      fail(w[3].text + (checked ? " checked" : " unchecked"),
           n->isChecked() ? "checked" : "unchecked");
    }
  }

  std::vector<std::string> floatsOfStep() {
    std::vector<std::string> out;
    for (auto* e : step()) {
      if (e->kind == Kind::Float) out.push_back(script::brief(e->what));
    }
    return out;
  }

  void expectFloat(const Words& w) {
    arity(w, 3, 3, "expect float \"TEXT\"");
    if (checking_) return;
    for (auto* e : step()) {
      if (e->kind == Kind::Float && has(e->what, w[2].text)) return;
    }
    fail("float " + script::brief(w[2].text),
         listed(floatsOfStep(), "no floating message in this step"));
  }

  void expectNoFloat(const Words& w) {
    arity(w, 2, 2, "expect nofloat");
    if (checking_) return;
    auto floats = floatsOfStep();
    if (!floats.empty()) fail("no floating message", "float " + listed(floats, ""));
  }

  void expectSound(const Words& w) {
    arity(w, 3, 3, "expect sound ID");
    std::int64_t id = integer(w, 2, "a sound id");
    if (checking_) return;
    std::vector<std::string> seen;
    for (auto* e : step()) {
      if (e->kind != Kind::Sound && e->kind != Kind::Music) continue;
      if (id >= 1 && id <= kSoundCount && e->what == kSoundTable[id].name) return;
      seen.push_back("sound " + soundText(e->what));
    }
    fail("sound " + std::to_string(id), listed(seen, "no sound in this step"));
  }

  void expectNoSound(const Words& w) {
    arity(w, 2, 2, "expect nosound");
    if (checking_) return;
    std::vector<std::string> seen;
    for (auto* e : step()) {
      if (e->kind == Kind::Sound || e->kind == Kind::Music) seen.push_back("sound " + soundText(e->what));
    }
    if (!seen.empty()) fail("no sound", listed(seen, ""));
  }

  void hostCallName(const Words& w) {
    const std::string& what = w[2].text;
    if (!sim::isHostCall(what)) {
      throw ScriptError("the host has no call " + shown(what) +
                        " (pilgrim-sim --operations lists the host calls)");
    }
  }

  void expectHost(const Words& w) {
    arity(w, 3, SIZE_MAX, "expect host OBJECT.METHOD [VALUE...]");
    hostCallName(w);
    List want = values(w, 3);
    if (checking_) return;
    std::vector<std::string> same, other;
    for (auto* e : step()) {
      if (e->kind != Kind::Host) continue;
      if (e->what != w[2].text) {
        other.push_back(sim::Journal::describe(*e));
        continue;
      }
      bool ok = want.size() <= e->values.size();
      for (std::size_t i = 0; ok && i < want.size(); ++i) ok = e->values[i] == want[i];
      if (ok) return;
      // A secret that differs from the expected one says so, still masked.
      std::string seen = "host " + e->what;
      for (std::size_t i = 0; i < e->values.size(); ++i) {
        bool differs = i < want.size() && !(e->values[i] == want[i]);
        seen += e->secret.contains(i) ? (differs ? " *** (not the expected text)" : " ***")
                                      : " " + briefValue(e->values[i]);
      }
      same.push_back(seen);
    }
    std::string expected = "host " + w[2].text;
    for (const auto& v : want) expected += " " + briefValue(v);
    fail(expected, !same.empty() ? listed(same, "")
                                 : "no call of " + w[2].text + " in this step (host calls: " +
                                       listed(other, "none") + ")");
  }

  // No call of that host method in this step; with values, none whose first values are these
  // (another call of it may have happened: "censer 1 did not animate").
  void expectNoHost(const Words& w) {
    arity(w, 3, SIZE_MAX, "expect nohost OBJECT.METHOD [VALUE...]");
    hostCallName(w);
    List want = values(w, 3);
    if (checking_) return;
    for (auto* e : step()) {
      if (e->kind != Kind::Host || e->what != w[2].text) continue;
      bool same = want.size() <= e->values.size();
      for (std::size_t i = 0; same && i < want.size(); ++i) same = e->values[i] == want[i];
      if (!same) continue;
      std::string expected = "no call of " + w[2].text;
      for (const auto& v : want) expected += " " + briefValue(v);
      return fail(expected, mask(sim::Journal::describe(*e)));
    }
  }

  void expectLog(const Words& w) {
    arity(w, 3, 3, "expect log \"TEXT\"");
    if (checking_) return;
    std::vector<std::string> lines;
    for (auto* e : step()) {
      if (e->kind != Kind::Log) continue;
      if (has(e->what, w[2].text)) return;
      if (e->what.rfind("[treller]", 0) != 0) lines.push_back(script::brief(e->what));
    }
    fail("a log line with " + script::brief(w[2].text),
         lines.empty() ? std::string("no log line in this step")
                       : std::to_string(lines.size()) + " log lines: " + listed(lines, ""));
  }

  void expectNoLog(const Words& w) {
    arity(w, 3, 3, "expect nolog \"TEXT\"");
    if (checking_) return;
    for (auto* e : step()) {
      if (e->kind == Kind::Log && has(e->what, w[2].text)) {
        fail("no log line with " + script::brief(w[2].text),
             "the log line " + script::brief(e->what));
        return;
      }
    }
  }

  void expectNowhere(const Words& w) {
    arity(w, 3, 3, "expect nowhere \"TEXT\"");
    const std::string& text = w[2].text;
    if (text.empty()) throw ScriptError("expect nowhere needs a text");
    if (checking_) {
      nowhere_.try_emplace(text);
      return;
    }
    auto it = nowhere_.find(text);
    if (it != nowhere_.end() && it->second) fail("nowhere " + script::brief(text), *it->second);
  }

  void expectRows(const Words& w) {
    arity(w, 5, 5, "expect rows SCREEN LIST N");
    std::int64_t n = integer(w, 4, "a row count");
    if (n < 0) throw ScriptError("not a row count (0, 1, 2 ...): " + shown(w[4].text));
    auto node = expectTarget(w);
    if (!node) return;
    std::int64_t is = inspect::isCellView(*node) ? static_cast<std::int64_t>(inspect::cells(*node).size())
                                                 : node->getListNodeCount();
    if (is != n) fail(std::to_string(n) + " rows", std::to_string(is) + " rows");
  }

  std::string label_;
  std::ostream& out_;
  std::ostream& err_;
  bool quiet_;
  bool noDetail_;
  bool detail_;
  bool folding_ = false;  // the main face's set-up calls are counted, not printed
  int folded_ = 0;
  RunOptions options_;       // what a look ahead plays with
  std::vector<std::string> lines_;  // the file's lines, for a look ahead
  bool foresee_ = true;      // false in a look ahead itself
  sim::Host host_;
  Client client_;
  bool checking_ = false;
  int line_ = 0;
  int failures_ = 0;
  std::size_t stepFrom_ = 0;
  std::optional<Value> lastCall_;  // what the `call` or `host` entry of this step returned
  // The cell a player last touched in each bag or page view (a list keeps its own selection).
  std::map<const sim::Node*, std::weak_ptr<sim::Node>> selectedCells_;
  std::map<std::string, std::optional<std::string>> nowhere_;
  std::vector<std::string> secrets_;
  std::function<void(sim::Host&, Client&)> finish_;
};

}  // namespace

bool isDetailLine(std::string_view line) {
  // The layer's developer lines: the timing marks of its screen openings, the render batches,
  // list fills, the completion trace (reply___code______status) and the settings menu's steps.
  static constexpr std::string_view prefixes[] = {
      "TimerCount ", "===Timer Count Start===", "addBatchByNodes", "addBatchByTags",
      "obtainNewBatch ", "add roleList batch", "list count=", "datamodcode:", "_________"};
  for (auto p : prefixes) {
    if (line.substr(0, p.size()) == p) return true;
  }
  // reply___code______status: three numbers joined by runs of underscores.
  auto a = line.find("___");
  if (a == std::string_view::npos || a == 0) return false;
  auto b = line.find("______", a + 3);
  if (b == std::string_view::npos || b + 6 >= line.size()) return false;
  auto digits = [](std::string_view s) {
    if (s.empty()) return false;
    if (s[0] == '-') s.remove_prefix(1);
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return digits(line.substr(0, a)) && digits(line.substr(a + 3, b - a - 3)) &&
         digits(line.substr(b + 6));
}

Outcome play(const std::string& text, const std::string& label, std::ostream& out,
             std::ostream& err, const RunOptions& options) {
  Session s(label, out, err, options);
  return s.run(text);
}

Outcome play(const std::string& text, const std::string& label, std::ostream& out,
             const RunOptions& options) {
  return play(text, label, out, out, options);
}

namespace {

// Reads a scenario file, at most one byte over the longest a file may be: a device that never
// ends (/dev/zero) or a huge file is refused at once, without reading it whole.
bool readScenario(const std::string& path, std::string& text, std::ostream& err) {
  // A pipe with no writer would never end, a device never ends: only a regular file is read.
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
      !std::filesystem::is_directory(status)) {
    err << path << ":0: not a regular file (a device, a pipe or a socket): a scenario is a "
                   "text file\n";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << path << ":0: cannot read the file\n";
    return false;
  }
  // Read a piece at a time: a page of text takes a page of memory (a buffer of the longest file
  // made up front would be 4 MB cleared at every start), and a file past the longest is refused
  // as soon as it is past it.
  text.clear();
  std::array<char, 64 * 1024> piece;
  while (text.size() <= script::kLongestFile) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    text.append(piece.data(), static_cast<std::size_t>(in.gcount()));
    if (!in) break;
  }
  if (text.size() > script::kLongestFile) {
    err << path << ":0: " << tooLong() << "\n";
    return false;
  }
  return true;
}

}  // namespace

Outcome playFile(const std::string& path, std::ostream& out, std::ostream& err,
                 const RunOptions& options) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    err << path << ":0: a folder, not a scenario file (give the .scn files in it)\n";
    return Outcome::Error;
  }
  std::string text;
  if (!readScenario(path, text, err)) return Outcome::Error;
  return play(text, path, out, err, options);
}

Outcome playFile(const std::string& path, std::ostream& out, const RunOptions& options) {
  return playFile(path, out, out, options);
}

void printUnresolved(std::ostream& out, ModuleTable modules) {
  sim::Host host;
  Client client(host, modules);
  client.boot();
  auto names = client.ops().unresolved();
  for (const auto& [table, name] : names) out << table << " " << name << "\n";
  out << names.size() << " unresolved\n";
}

void printScreens(std::ostream& out, ModuleTable modules) {
  sim::Host host;
  Client client(host, modules);
  client.boot();
  auto screens = inspect::screens(host, client);
  for (const auto& s : screens) {
    out << s.name << " xml/" << s.name << ".xml ";
    if (s.widgets < 0) {
      out << "missing layout";
    } else {
      out << s.widgets << " widgets";
    }
    out << ", " << s.bound << " bound";
    if (auto purpose = purposes::screenPurpose(s.name); !purpose.empty()) out << "  " << purpose;
    out << "\n";
  }
  out << screens.size() << " screens\n";
}

namespace {

// `--screens SCREEN [FILE]`: the screen as laid out, or as it stands after FILE has played.
int printScreen(const std::string& name, const std::string& file, const RunOptions& opt,
                std::ostream& out, std::ostream& err, const std::string& pictureFile = {}) {
  sim::Host host(sim::HostOptions{opt.layoutDir});
  Client client(host, opt.modules);
  client.boot();
  if (opt.setup) opt.setup(host, client);
  // The main face is no layout: the host draws it from what the layer asks as the game runs.
  const bool face = name == "mainface" && !inspect::layoutExists(host, name);
  if (face && file.empty()) {
    err << "the main face is built as the game runs: give a FILE that builds it "
           "(pilgrim-sim --screens mainface FILE)\n";
    return 2;
  }
  if (!face && !inspect::layoutExists(host, name)) {
    err << "unknown screen " << shown(name) << " (pilgrim-sim --screens lists them)\n";
    return 2;
  }
  if (std::string why = face ? std::string() : host.layouts().layoutError(name); !why.empty()) {
    err << why << "\n";
    return 2;
  }
  if (file.empty()) {
    auto tree = host.layouts().layoutTree(name);
    inspect::printWidgets(out, host, client, tree, false);
    tree->release();
    return 0;
  }
  // Plays the file quietly, then lists the screen as it stands when the file ends.
  std::string text;
  if (!readScenario(file, text, err)) return 2;
  RunOptions quiet = opt;
  quiet.quiet = true;
  bool listed = false;
  quiet.finish = [&](sim::Host& h, Client& c) {
    if (face) {
      listed = inspect::printMainface(out, h);
    } else if (auto root = inspect::screenRoot(h, c, name)) {
      if (pictureFile.empty()) {
        inspect::printWidgets(out, h, c, root, true);
      } else {
        std::ofstream svg(pictureFile, std::ios::binary | std::ios::trunc);
        int drawn = picture::write(svg, *root);
        svg.close();
        if (svg) {
          out << "picture " << name << " " << pictureFile << ": " << drawn << " widgets drawn\n";
        } else {
          err << "cannot write " << pictureFile << "\n";
        }
      }
      listed = true;
    }
  };
  std::ostringstream transcript;
  Outcome o = play(text, file, transcript, err, quiet);
  if (o == Outcome::Error) return 2;
  if (!listed) {
    err << name << " is not open when " << file << " ends\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         ModuleTable modules) {
  RunOptions opt;
  opt.modules = modules;
  std::vector<std::string> files;
  std::optional<std::string> screen;
  std::string pictureFile;
  bool listScreens = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A listing takes its own words only: anything after them is a mistake, not ignored.
    auto listing = [&](std::size_t most, const char* form) {
      if (args.size() - i - 1 <= most) return true;
      err << "usage: " << form << " (" << shown(args[i + most + 1]) << " is one word too many)\n";
      return false;
    };
    if (a == "--quiet") {
      opt.quiet = true;
    } else if (a == "--no-detail") {
      opt.noDetail = true;
    } else if (a == "--unresolved") {
      if (!listing(0, "pilgrim-sim --unresolved")) return 2;
      printUnresolved(out, modules);
      return 0;
    } else if (a == "--codes") {
      if (!listing(1, "pilgrim-sim --codes [MODULE|REQUEST]")) return 2;
      std::string only = i + 1 < args.size() ? args[i + 1] : std::string();
      if (!inspect::printCodes(out, only)) {
        err << "unknown module or request " << shown(only) << " (pilgrim-sim --codes lists them)\n";
        return 2;
      }
      return 0;
    } else if (a == "--icons") {
      if (!listing(0, "pilgrim-sim --icons")) return 2;
      sim::Host host;
      Client client(host, modules);
      client.boot();
      inspect::printIcons(out, client);
      return 0;
    } else if (a == "--operations") {
      if (!listing(0, "pilgrim-sim --operations")) return 2;
      sim::Host host;
      Client client(host, modules);
      client.boot();
      inspect::printOperations(out, host, client);
      return 0;
    } else if (a == "--picture") {
      if (i + 1 >= args.size()) {
        err << "usage: pilgrim-sim --screens SCREEN FILE --picture OUT.svg\n";
        return 2;
      }
      pictureFile = args[++i];
    } else if (a == "--detail") {
      opt.detail = true;
    } else if (a == "--screens") {
      listScreens = true;
      if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-' &&
          args[i + 1].find('.') == std::string::npos && args[i + 1].find('/') == std::string::npos) {
        screen = args[++i];
      }
    } else if (a == "--help" || a == "-h") {
      out << "usage: pilgrim-sim [--quiet] [--no-detail] [--detail] [FILE...]\n"
             "       pilgrim-sim --screens [SCREEN [FILE [--picture OUT.svg]]]\n"
             "       pilgrim-sim --codes [MODULE|REQUEST] | --operations | --icons | --unresolved\n";
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      err << "unknown option " << shown(a) << " (pilgrim-sim --help)\n";
      return 2;
    } else {
      files.push_back(a);
    }
  }
  if (listScreens) {
    if (!screen) {
      printScreens(out, modules);
      return 0;
    }
    if (files.size() > 1) {
      err << "--screens SCREEN takes at most one scenario file\n";
      return 2;
    }
    if (!pictureFile.empty() && files.empty()) {
      err << "--picture draws a screen as a file leaves it: pilgrim-sim --screens SCREEN FILE "
             "--picture OUT.svg\n";
      return 2;
    }
    return printScreen(*screen, files.empty() ? std::string() : files[0], opt, out, err,
                       pictureFile);
  }
  if (!pictureFile.empty()) {
    err << "usage: pilgrim-sim --screens SCREEN FILE --picture OUT.svg\n";
    return 2;
  }
  int passed = 0, failed = 0;
  Outcome worst = Outcome::Passed;
  auto note = [&](Outcome o) {
    (o == Outcome::Passed ? passed : failed)++;
    if (static_cast<int>(o) > static_cast<int>(worst)) worst = o;
  };
  if (files.empty()) {
    note(play(demoScenario(), "demo", out, err, opt));
  } else {
    for (const auto& f : files) {
      if (!opt.quiet && files.size() > 1) out << "== " << f << "\n";
      note(playFile(f, out, err, opt));
    }
  }
  out << passed << " passed, " << failed << " failed\n";
  return static_cast<int>(worst);
}

int main(const std::vector<std::string>& args, std::ostream& out) { return main(args, out, out); }

}  // namespace pilgrim::scenario
