// The prompt the host asks for before it downloads resources over a network that is not wifi
// (entry "_zipDownSet"): the confirm dialog's form with its own two buttons, each telling the
// host the player's choice.
#include <string>

#include "framework/audio_player.h"
#include "framework/install.h"
#include "core/startup.h"
#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/screen_binding.h"
#include "framework/screens.h"
#include "core/system.h"
#include "framework/tag_allocator.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "layouts/querenjiemian.h"

namespace pilgrim {

namespace {

using Prompt = layouts::querenjiemian;
constexpr const char* kLayout = "querenjiemian";
constexpr const char* kText = "您当前处于非wifi网络环境，继续使用可能产生流量。是否继续下载？";
constexpr int kTextSize = 22;

// The prompts that show: a prompt is no registered screen, so nothing else keeps it.
struct DownloadPrompts {
  explicit DownloadPrompts(Client& c) : client(c) {}
  // Shows a prompt (the host's "_zipDownSet").
  void DownLoadSetting();
  Client& client;
  std::vector<ProxyPtr> showing;
};

// Tells the host the choice, then closes the prompt.
Task answerTask(Client* c, std::string hostCall, ProxyPtr proxy, host::WidgetEvent) {
  if (!proxy || proxy->wiped()) co_return;  // the prompt is gone
  c->host().extension().call(hostCall, {});
  c->get<Screens>().close(proxy,
                          [c, proxy] { std::erase(c->get<DownloadPrompts>().showing, proxy); });
  co_return;
}

Treller::Handler answer(Client& client, std::string hostCall) {
  return TaskHandler::bind(&answerTask, &client, std::move(hostCall));
}

}  // namespace

void DownloadPrompts::DownLoadSetting() {
  ProxyPtr proxy = client.system().openForm(std::string("xml/") + kLayout + ".xml");
  if (!proxy) return;
  proxy->xmlName = kLayout;
  showing.push_back(proxy);
  host::WidgetPtr form = proxy->form;
  auto& treller = client.treller();
  if (auto ok = widgetIn(form, Prompt::KXWidget3)) {
    ok->registerEventHandler(host::EventKind::Touch, 3, "DownLoadSetting_Sure",
                             treller.create_reg_callback(proxy, answer(client, "zipDownDialogOK")));
  }
  host::WidgetPtr cancel = widgetIn(form, Prompt::KXWidget5);
  if (cancel) {
    cancel->registerEventHandler(
        host::EventKind::Touch, 3, "DownLoadSetting_Cancel",
        treller.create_reg_callback(proxy, answer(client, "zipDownDialogSet")));
  }
  client.get<AudioPlayer>().playId(1);
  client.get<Effects>().formSlightComeIn(proxy, kLayout, {});
  if (auto holder = widgetIn(form, Prompt::KXWidget351)) {
    richtext::creatTextPicOrPlain(client, *holder, kText, kTextSize);
  }
  if (auto closeButton = widgetIn(form, Prompt::KXWidget324)) closeButton->setVisible(false);
  lists::setBtnBackground(cancel.get(), 27, 28, "buttontpz");
}

void installDownloadPrompt(Client& client) {
  client.install<DownloadPrompts>();
  client.get<HostEntries>().bind("_zipDownSet", &DownloadPrompts::DownLoadSetting);
}

}  // namespace pilgrim
