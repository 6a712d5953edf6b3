/*
 * Formats times, measures elapsed and remaining seconds, and offers module reloads and two test
 * forms. Both timers store a start moment and subtract it from the host clock when asked, so
 * nothing ticks between calls. The elapsed timer reads `clock()` and the countdown `time()`, so
 * their start values can't be mixed. Each form must be installed in the screen catalogue
 * separately, as `installDevTools` sets up the role timer alone.
 */
#include "framework/effects/dev_tools.h"
#include "framework/install.h"

#include <fmt/format.h>

#include <cmath>

#include <istream>

#include "core/client.h"
#include "framework/screen_binding.h"
#include "framework/screens.h"
#include "layouts/linshi_ceshiyong.h"

namespace pilgrim {

namespace {

// A number as the layer prints it: whole numbers without a fraction, others as %.14g.
std::string numberText(double v) { return Value(v).to_display(); }

}  // namespace

// The negated test also sends NaN to the zero text, before the cast to an integer. Fractions are
// dropped: 3725.9 becomes 3725, giving 01:02:05.
std::string getTimeFormatStr(double seconds) {
  if (!(seconds > 0)) return "00:00:00";
  auto total = static_cast<long long>(std::floor(seconds));
  return fmt::format("{:02}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60);
}

std::string getTimeLogStr(double seconds) { return numberText(seconds) + "s"; }

std::string getTimeLogStrInMs(double seconds) {
  // A hair above the product, so that 0.57 s is 570 ms and not 569 by a binary fraction.
  auto ms = static_cast<long long>(std::floor(seconds * 1000 + 1e-6));
  return std::to_string(ms) + "ms";
}

TimerCount::TimerCount(const host::Scheduler& clock, Logger& log, double start)
    : clock_(clock), log_(log) {
  initTime = start;
  originTime = lastPrintTime = clock_.clock();
}

std::string TimerCount::getTimeStr() const {
  return getTimeLogStrInMs(initTime + (clock_.clock() - originTime));
}

// Reading has a side effect: each call moves the mark, so a second call at once gives about 0ms.
std::string TimerCount::getTimeToLastPrintStr() {
  double now = clock_.clock();
  lastPrintElapseTime = now - lastPrintTime;
  lastPrintTime = now;
  return getTimeLogStrInMs(lastPrintElapseTime);
}

void TimerCount::printTimeStr(const std::optional<std::string>& text) {
  std::string last = getTimeToLastPrintStr();
  curCDTime = initTime + (clock_.clock() - originTime);
  std::string line = fmt::format("TimerCount Last:[{:>7}] Cur:[{:>7}]", last, getTimeStr());
  if (text) line += " " + *text;
  log_.line(line);
}

void TimerCount::clearTimer(double start) {
  initTime = start;
  originTime = lastPrintTime = clock_.clock();
  curCDTime = lastPrintElapseTime = 0;
  log_.line("===Timer Count Start=== NowTime[" + numberText(start) + "]");
}

RoleOpenTimer::RoleOpenTimer(Client& client) : timer(client.host().scheduler(), client.log(), 0) {}

// ---------------------------------------------------------------- CDTimer

CDTimer::CDTimer(const host::Scheduler& clock, double total) : clock_(clock) {
  totalCDTime = curCDTime = total;
  originTime = static_cast<double>(clock_.time());
}

// The result isn't clamped: a total of 10 started at 100 gives 6 at 104 and -2 at 112. From then
// on the early return keeps -2 until a setter or reset changes it.
void CDTimer::refreshCD() {
  if (curCDTime <= 0) return;
  curCDTime = totalCDTime - (static_cast<double>(clock_.time()) - originTime);
}

double CDTimer::getTime() {
  refreshCD();
  return curCDTime;
}

std::string CDTimer::getTimeStr() { return getTimeFormatStr(getTime()); }

// With a total of 0 or less the old start stays, which does no harm because `refreshCD` returns
// before using it.
void CDTimer::setCDTime(double total) {
  totalCDTime = curCDTime = total;
  if (curCDTime > 0) originTime = static_cast<double>(clock_.time());
}

void CDTimer::resetTimer() {
  curCDTime = totalCDTime;
  originTime = static_cast<double>(clock_.time());
}

// ---------------------------------------------------------------- console, reload, test forms

std::optional<std::string> read_code(std::istream& in) {
  // Empty lines are skipped, but a line holding just spaces counts as text and is returned.
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) return line;
  }
  return std::nullopt;
}

void reload(Client& client, const std::string& module) { client.reload(module); }

// Each name is logged before its reload, so if one throws, the last such line tells which.
void reloadFileList(Client& client) {
  client.log().line("Reload File [TTTest]");
  reload(client, "TTTest");
  for (const char* name : ReloadFiles) {
    client.log().line(std::string("Reload File [") + name + "]");
    reload(client, name);
  }
}

namespace {

using TestBox = layouts::linshi_ceshiyong;

// The test message box: a text and a close button.
class TestMessageBox : public Screen {
 public:
  using Screen::Screen;
  static void bind(Binder<TestMessageBox>& b) {
    b.touch(TestBox::closeButton, TouchEvent::UpInside,
            "linshi_ceshiyong_KXWidget5_Event_TouchUpInside", &TestMessageBox::onClose);
  }
  void onClose(host::WidgetEvent) {
    // `shared_from_this` needs the screen to be owned by a shared pointer already.
    client().get<Screens>().close(std::static_pointer_cast<Proxy>(shared_from_this()));
  }
};

// The empty test form: one rich-text node; it binds nothing.
class EmptyTestForm : public Screen {
 public:
  using Screen::Screen;
  static void bind(Binder<EmptyTestForm>&) {}
};

}  // namespace

// If the form doesn't open, nothing happens; if its text node is missing, the box stays open
// without the value.
void MsgBoxMain(Client& client, const Value& value) {
  auto opened = client.get<Screens>().openForm(std::string(TestBox::name));
  if (!opened.proxy || !opened.proxy->form) return;
  if (auto label = widgetIn(opened.proxy->form, TestBox::text)) label->setString(value.to_display());
}

void installTestMessageBox(Client& client) {
  client.get<ScreenCatalogue>().install<TestMessageBox>(std::string(TestBox::name));
}

void installEmptyTestForm(Client& client) {
  client.get<ScreenCatalogue>().install<EmptyTestForm>("suibian");
}

void installDevTools(Client& client) {
  client.install<RoleOpenTimer>();
}

}  // namespace pilgrim
