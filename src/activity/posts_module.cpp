/*
 * Registers the operator posts and the upcoming-reward popup with the client, so that a server
 * push, an opener or an account reset reaches the right handle or screen.
 */
#include "activity/posts.h"
#include "activity/posts_requests.h"
#include "activity/posts_screen.h"
#include "activity/small_activities.h"
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "activity/install.h"

namespace pilgrim::activity {

void installPosts(Client& client) {
  client.install<RequestCatalogue>().add<posts::requests::All>();
  client.install<PostsHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<PostsScreen>();
  screens.form("yy_liebiao1");
  client.ops().bind("yyHandle.getNoticeData", &PostsHandle::getNoticeData);
  // The callbacks are kept after this function returns, so they capture the pointer by value and
  // look the handle up when they run.
  Client* c = &client;
  client.get<Openers>().add(openers::yunying_Open, [c] { c->get<PostsHandle>().yunying_Open(); });
  // Nothing of one account's posts shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<PostsHandle>().forgetAccount(); });
  }
}

// Needs no handle or reset here: the popup reads the main face's record when it opens.
void installUpcomingReward(Client& client) {
  client.get<ScreenCatalogue>().install<UpcomingRewardPopup>();
  Client* c = &client;
  client.get<Openers>().add(openers::jjhd_open, [c] { UpcomingRewardPopup::open(*c); });
}

}  // namespace pilgrim::activity
