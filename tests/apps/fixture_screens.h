// Two fixture screens for the runner's tests: an opener whose button suspends on a modal call and
// sends what the dialog answered, and a dialog whose OK answers 5 and whose close answers "close".
#pragma once

#include "core/client.h"
#include "framework/screen_registry.h"
#include "core/system.h"
#include "network/codes.h"
#include "sim/sim_host.h"

namespace pilgrim::testing {

inline std::string fixtureDir() { return std::string(PILGRIM_FIXTURE_DIR) + "/xml"; }

struct FixtureScreens {
  ProxyPtr opener, dialog;
};

// The parameters are taken by value because the coroutine keeps them while it is suspended;
// references could dangle by the time the dialog answers. The client is a plain pointer and must
// outlive the call.
inline Task openerPressed(Client* c, ProxyPtr dialog, ProxyPtr self, host::WidgetEvent) {
  auto args = std::make_shared<Args>(Value("sell"));
  Value answer = co_await c->treller().call(dialog, "show", self, args);
  // The opener may have closed while the dialog was up, so it is checked after resuming. The
  // answer "close" is not a number and ends here; 5 goes on to be sent.
  if (!self->alive() || !answer.is_number()) co_return;
  auto req = c->host().network().produceUiReq(messagecode::C_SELL_STORE);
  req->append_integer(answer.as_int());
  c->host().network().script_flush(std::move(req));
}

// Not a coroutine: it answers at once through the dialog's own args and returns an empty Task.
inline Task answerWith(Client* c, Value v, ProxyPtr self, host::WidgetEvent) {
  c->system().returnValue(self->args, v);
  return {};
}

inline FixtureScreens openFixtureScreens(sim::Host& host, Client& client) {
  // Added before the forms are opened, as their layouts are in this folder.
  host.layouts().addLayoutDir(fixtureDir());
  FixtureScreens f;
  f.dialog = client.system().openForm("xml/ceshi_dialog.xml");
  f.opener = client.system().openForm("xml/ceshi_opener.xml");
  // Registered as open screens, which also keeps their proxies alive.
  client.get<ScreenRegistry>().open["ceshi_dialog"] = f.dialog;
  client.get<ScreenRegistry>().open["ceshi_opener"] = f.opener;
  auto ui = host.windows().getLayer(host::LayerId::Ui);
  ui->addChild(f.opener->form);
  ui->addChild(f.dialog->form);
  Client* c = &client;
  ProxyPtr dialog = f.dialog;
  // Fixes the first two parameters of openerPressed; the proxy and the event are supplied when the
  // button is pressed.
  auto press = TaskHandler::bind(&openerPressed, c, dialog);
  f.opener->form->getNodeByTag(3)->registerEventHandler(
      host::EventKind::Touch, 3, "ceshi_opener_KXWidget3_Event_TouchUpInside",
      client.treller().create_reg_callback(f.opener, press));
  // Makes a separate handler for each answer, each holding its own value.
  auto answer = [c](Value v) { return TaskHandler::bind(&answerWith, c, std::move(v)); };
  // Both forms have a widget with tag 3, so each lookup starts from its own form.
  f.dialog->form->getNodeByTag(3)->registerEventHandler(
      host::EventKind::Touch, 3, "ceshi_dialog_KXWidget3_Event_TouchUpInside",
      client.treller().create_reg_callback(f.dialog, answer(Value(5))));
  f.dialog->form->getNodeByTag(4)->registerEventHandler(
      host::EventKind::Touch, 3, "ceshi_dialog_KXWidget4_Event_TouchUpInside",
      client.treller().create_reg_callback(f.dialog, answer(Value("close"))));
  return f;
}

}  // namespace pilgrim::testing
