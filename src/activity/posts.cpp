/*
 * Keeps the operator posts the server last pushed and acts on a post's take-part button. Opening
 * sends a request and touches nothing here; the push that answers is parsed into a separate list,
 * replaces the kept one in one move, is announced to followers and then shown. Taking part
 * branches on the sign of the entry id.
 */
#include "activity/posts.h"

#include <utility>

#include "activity/posts_requests.h"
#include "activity/posts_screen.h"
#include "core/client.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::activity {

void PostsHandle::yunying_Open() {
  client_.get<ResponseService>().send(posts::requests::ViewPosts{});
}

void PostsHandle::getNoticeData() {
  PushReader in(client_.host().network());
  std::vector<PostRecord> next;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    PostRecord post;
    post.id = in.i();
    post.name = in.s();
    post.picname = in.s();
    post.entryid = in.b();
    post.desc = in.w();
    // The reward count byte is taken from the reader first, as an argument, and the rewards follow
    // it.
    post.awards = rewards::readRewards(in, in.b());
    next.push_back(std::move(post));
  }
  if (in.exhausted()) {
    client_.log().line("operator posts: the push ended early; the posts stay as they were");
    return;
  }
  // The list must be in place before the notification, since a following screen reads it back
  // through YunyingData.
  posts_ = std::move(next);
  // An open screen fills itself again; a closed one opens.
  changes.notify(PostsChange::List);
  PostsScreen::open(client_);
}

void PostsHandle::take_part_in(const std::shared_ptr<Proxy>& proxy, std::function<void()> done,
                               std::int64_t id, std::int64_t entryid) {
  if (entryid > 0) {
    typed::Rest values;
    // Entry 51 passes the post's id along; an entry such as 7 jumps with no values.
    if (entryid == kWelfareEntry || entryid == kLuckyWheelEntry) values.values.push_back(Value(id));
    client_.get<GlobleManager>().quickentry(proxy, GlobleManager::JumpMode::CloseCaller,
                                            QuickEntryId{entryid}, values);
    return;
  }
  if (entryid == 0) {
    if (done) done();
    return;
  }
  client_.get<ResponseService>().send(
      posts::requests::JoinPost{.id = static_cast<std::int32_t>(id)}, std::move(done), proxy);
}

void PostsHandle::forgetAccount() { posts_.clear(); }

}  // namespace pilgrim::activity
