// Named operations bound with typed lines: the call's values are converted by the parameter
// types, a value that does not fit is logged and answered with nil without running anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "harness.h"

namespace pilgrim::testing {
namespace {

// A feature reached through the Client, as `ops.bind(name, &Feature::member)` reaches it.
struct Counter {
  explicit Counter(Client&) {}
  int total = 0;
  std::string last;
  void add(int n) { total += n; }
  int addTwo(std::int64_t a, double b) {
    total += static_cast<int>(a + b);
    return total;
  }
  std::string label(const std::string& prefix, std::optional<int> n) const {
    return prefix + std::to_string(n.value_or(7));
  }
  void note(std::string text, bool loud) { last = loud ? text + "!" : text; }
};

std::string joined(const List& l) {
  std::string out;
  for (const auto& v : l) out += v.to_display() + ",";
  return out;
}
double half(double x) { return x / 2; }

struct Table {
  Harness h;
  Operations& ops = h.client.ops();
  Table() {
    h.client.install<Counter>();
    ops.bind("t.add", &Counter::add);
    ops.bind("t.addTwo", &Counter::addTwo);
    ops.bind("t.label", &Counter::label);
    ops.bind("t.note", &Counter::note);
    ops.bind("t.joined", &joined);
    ops.bind("t.half", &half);
    ops.bind("t.any", [](const Value& v) { return v; });
    ops.bind("t.proxy", [](ProxyPtr p) { return p ? p->id() : -1; });
    ops.bind("t.proxyRef", [](Proxy& p) { return p.id(); });
    ops.bind("t.callback", [](std::function<void()> f) {
      if (f) f();
      return f != nullptr;
    });
    ops.bind("t.ids", [](std::int64_t n) { return std::vector<int>(static_cast<std::size_t>(n), 1); });
    ops.bind("t.maybe", [](bool b) { return b ? std::optional<std::string>("yes") : std::nullopt; });
    ops.bind("t.pair", [](std::int64_t n) { return std::pair<std::int64_t, std::string>(n, "x"); });
    ops.bind("t.rest", [](const std::string& head, typed::Rest rest) {
      return head + ":" + std::to_string(rest.values.size());
    });
  }
  Counter& counter() { return h.client.get<Counter>(); }
};

TEST(TypedOperations, ValuesOfTheRightTypesReachTheMemberAndTheResultComesBack) {
  Table t;
  auto proxy = t.h.client.treller().create_proxy();
  int called = 0;
  Value fn(Function([&](const List&) -> Value {
    ++called;
    return {};
  }));
  struct Case {
    const char* op;
    List args;
    Value want;
  };
  const Case cases[] = {
      {"t.add", {Value(3)}, Value()},                        // void gives nil
      {"t.add", {Value(2.9)}, Value()},                      // a fraction is cut: adds 2
      {"t.addTwo", {Value(1), Value(0.5)}, Value(6)},        // 5 + 1.5 cut to 6
      {"t.label", {Value("n"), Value(3)}, Value("n3")},      // optional given
      {"t.label", {Value("n")}, Value("n7")},                // optional left out
      {"t.label", {Value("n"), Value()}, Value("n7")},       // optional nil
      {"t.label", {Value(12), Value(1)}, Value("121")},      // a number for a text
      {"t.joined", {Value(List{Value(1), Value("a")})}, Value("1,a,")},
      {"t.half", {Value(5)}, Value(2.5)},
      {"t.any", {}, Value()},
      {"t.any", {Value("x")}, Value("x")},
      {"t.proxy", {Value(proxy)}, Value(proxy->id())},
      {"t.proxy", {}, Value(-1)},                            // a pointer takes nil
      {"t.proxy", {Value(ProxyPtr())}, Value(-1)},           // and a null object
      {"t.proxyRef", {Value(proxy)}, Value(proxy->id())},
      {"t.callback", {fn}, Value(true)},
      {"t.callback", {}, Value(false)},
      {"t.ids", {Value(2)}, Value(List{Value(1), Value(1)})},
      {"t.maybe", {Value(true)}, Value("yes")},
      {"t.maybe", {Value(false)}, Value()},
      {"t.add", {Value(1), Value("extra"), Value()}, Value()},  // values beyond are ignored
      {"t.rest", {Value("a"), Value(1), Value(List{})}, Value("a:2")},  // the rest as they come
      {"t.rest", {Value("a")}, Value("a:0")},
      {"t.pair", {Value(4)}, Value(List{Value(4), Value("x")})},  // a pair is a list of the two
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t.ops.call(c.op, c.args), c.want) << c.op << " " << Value(c.args).to_debug();
  }
  EXPECT_EQ(t.counter().total, 3 + 2 + 1 + 1);
  EXPECT_EQ(called, 1);
  t.ops.call("t.note", {Value("hi"), Value(true)});
  EXPECT_EQ(t.counter().last, "hi!");
}

TEST(TypedOperations, AValueOfTheWrongTypeOrAMissingOneIsLoggedAndAnsweredWithNil) {
  Table t;
  auto widget = t.h.host.factory().CreateLightUI("xml/tips.xml");
  ASSERT_TRUE(widget);
  struct Case {
    const char* op;
    List args;
    const char* logged;
  };
  const Case cases[] = {
      {"t.add", {Value("3")}, "operation t.add: value 1 is the text \"3\", not a number"},
      {"t.add", {}, "operation t.add: value 1 is missing, not a number"},
      {"t.add", {Value()}, "operation t.add: value 1 is nil, not a number"},
      {"t.addTwo", {Value(1)}, "operation t.addTwo: value 2 is missing, not a number"},
      {"t.label", {Value("n"), Value("3")},
       "operation t.label: value 2 is the text \"3\", not a number or nil"},
      {"t.label", {Value(true)}, "operation t.label: value 1 is true, not a text"},
      {"t.note", {Value("x"), Value(1)}, "operation t.note: value 2 is the number 1, not true or false"},
      {"t.note", {Value("x")}, "operation t.note: value 2 is missing, not true or false"},
      {"t.joined", {Value("a")}, "operation t.joined: value 1 is the text \"a\", not a list"},
      {"t.proxy", {Value(widget)}, "operation t.proxy: value 1 is an object, not an object of its kind"},
      {"t.proxyRef", {}, "operation t.proxyRef: value 1 is missing, not an object of its kind"},
      {"t.callback", {Value(3)}, "operation t.callback: value 1 is the number 3, not a function"},
  };
  for (const auto& c : cases) {
    t.h.mark();
    EXPECT_TRUE(t.ops.call(c.op, c.args).is_nil()) << c.op;
    EXPECT_TRUE(t.h.logged(c.logged)) << c.op << " logged " << ::testing::PrintToString(t.h.logs());
  }
  // Nothing ran: the first refused value stops the call.
  EXPECT_EQ(t.counter().total, 0);
  EXPECT_EQ(t.counter().last, "");
}

}  // namespace
}  // namespace pilgrim::testing

namespace pilgrim::testing {
namespace {

// Every name the layer's code calls is defined, or referred by a table when its module installs
// (so that `pilgrim-sim --unresolved` lists it). The calls with a name in the code are read from
// the sources; calls by a table's names are the tables' own refers.
TEST(NamedOperations, EveryNameTheCodeCallsIsDefinedOrReferredAtStartUp) {
  Harness h;
  const Operations& ops = h.client.ops();
  const std::filesystem::path src =
      std::filesystem::path(PILGRIM_SCENARIO_DIR).parent_path().parent_path() / "src";
  ASSERT_TRUE(std::filesystem::is_directory(src)) << src;
  const std::regex literal(R"(ops(?:\(\)|_)?\s*\.\s*call\(\s*"([^"]+)\")");
  const std::regex constant(R"(ops(?:\(\)|_)?\s*\.\s*call\(\s*(k\w+))");
  const std::regex definition(R"(constexpr const char\* (k\w+) = "([^"]+)\")");
  int calls = 0, files = 0;
  // The pattern finds a call by name as the code writes one.
  ASSERT_TRUE(std::regex_search(std::string(R"(client_.ops().call("x", {}))"), literal));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, std::string> constants;
    for (std::sregex_iterator it(text.begin(), text.end(), definition), end; it != end; ++it) {
      constants[(*it)[1]] = (*it)[2];
    }
    auto check = [&](const std::string& name) {
      ++calls;
      EXPECT_TRUE(ops.has(name) || ops.referred(name))
          << entry.path().filename().string() << " calls " << name
          << ", which nothing defines and no table refers";
    };
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
      check((*it)[1]);
    }
    for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it) {
      auto c = constants.find((*it)[1]);
      if (c == constants.end()) {
        ADD_FAILURE() << entry.path().filename().string() << " calls by " << (*it)[1]
                      << ", a name this check cannot read";
      } else {
        check(c->second);
      }
    }
  }
  EXPECT_GT(files, 100) << "the sources were read";
  // Every feature is built and reached typed: no call by a literal name is left.
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(ops.unreferredCalls().empty());
}

}  // namespace
}  // namespace pilgrim::testing
