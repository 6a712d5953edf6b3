// The non-wifi download prompt: its text, its two buttons and what each tells the host.
#include "framework/screen_registry.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

// The prompt is not in the screen registry, so it has to be looked up among the host's forms by
// its layout name.
sim::NodePtr promptForm(Harness& h) { return h.host.layouts().newestForm("querenjiemian"); }

// The walk visits the remaining nodes even after a match, so the check on found keeps the first
// one. The result is null when no node has the name, and it is a plain pointer that relies on the
// caller holding the form.
sim::Node* byName(const sim::NodePtr& form, const std::string& name) {
  sim::Node* found = nullptr;
  form->walk([&](sim::Node& n) {
    if (!found && n.getName() == name) found = &n;
  });
  return found;
}

TEST(DownloadPrompt, ShowsItsTextWithoutCloseButtonAndIsNotRegistered) {
  Harness h;
  h.entry("_zipDownSet");
  auto form = promptForm(h);
  ASSERT_TRUE(form);
  EXPECT_TRUE(h.client.get<ScreenRegistry>().open.empty());
  EXPECT_EQ(h.sounds(), std::vector<std::string>{"uiopen"});
  std::string shown;
  byName(form, "KXWidget351")->walk([&](sim::Node& n) {
    if (n.getClassName() == "KXTextPic") shown = n.getString();
  });
  EXPECT_EQ(shown, "您当前处于非wifi网络环境，继续使用可能产生流量。是否继续下载？");
  EXPECT_FALSE(byName(form, "KXWidget324")->isVisible());
  auto cancel = byName(form, "KXWidget5");
  EXPECT_EQ(cancel->getWidgetState(0)->id, 27);
  EXPECT_EQ(cancel->getWidgetState(1)->id, 28);
  EXPECT_EQ(cancel->getWidgetState(0)->atlas, "buttontpz");
  EXPECT_EQ(byName(form, "KXWidget3")->binding(host::EventKind::Touch, 3)->handlerName,
            "DownLoadSetting_Sure");
}

TEST(DownloadPrompt, EachButtonTellsTheHostAndCloses) {
  for (auto [button, call] : {std::pair{"KXWidget3", "ExtensionLib.zipDownDialogOK"},
                              std::pair{"KXWidget5", "ExtensionLib.zipDownDialogSet"}}) {
    SCOPED_TRACE(button);
    // Each button gets a fresh harness, since the tap closes the prompt and the other button could
    // not be tried on it.
    Harness h;
    h.entry("_zipDownSet");
    auto form = promptForm(h);
    h.mark();
    h.tap(*byName(form, button));
    EXPECT_EQ(h.hostCalls(call).size(), 1u);
    h.wait(1);
    EXPECT_FALSE(form->isLive()) << "closed";
    // The held form keeps its nodes reachable after the close, so a late tap can still be sent;
    // the count stays at one over both taps.
    h.tap(*byName(form, button));
    EXPECT_EQ(h.hostCalls(call).size(), 1u) << "a closed prompt answers nothing more";
  }
}

}  // namespace
}  // namespace pilgrim
