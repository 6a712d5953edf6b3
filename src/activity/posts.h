// The operator posts (`yyHandle`): the posts the server publishes, each with a name, a text with
// or without a picture, rewards and what its take-part button does; and the upcoming-reward
// popup over the main face's record of the next reward.
//
// Every whole posts push replaces the list and fills the posts screen again, opening it when it
// is closed; a push that ends early changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "rewards/rewards.h"

namespace pilgrim {

class Client;
class Proxy;

namespace activity {

struct PostRecord {
  std::int64_t id = 0;
  std::string name;
  std::string picname;       // a file name under "img/", empty: no picture
  std::int64_t entryid = 0;  // > 0 a quick entry, 0 no button, < 0 joined by request
  std::string desc;          // markup
  std::vector<rewards::RewardRecord> awards;
};

enum class PostsChange { List };

class PostsHandle {
 public:
  static constexpr std::int64_t kWelfareEntry = 51;
  static constexpr std::int64_t kLuckyWheelEntry = 52;

  explicit PostsHandle(Client& client) : client_(client) {}

  // `yunying_Open`: C_UI_VIEW_SYS_POSTS; the posts push that answers it opens the screen.
  void yunying_Open();
  // UI_TYPE_VIEW_SYS_POSTS: replaces the posts, then fills the posts screen.
  void getNoticeData();
  // The take-part button: a positive entry jumps there (the screen `proxy` closes first; the
  // welfare window and the lucky wheel are given the post's id), 0 runs `done`, a negative one
  // sends C_UI_JOIN_SYS_POST "i" id with `done` as its completion.
  void take_part_in(const std::shared_ptr<Proxy>& proxy, std::function<void()> done,
                    std::int64_t id, std::int64_t entryid);

  const std::vector<PostRecord>& YunyingData() const { return posts_; }
  // The account changes: nothing of one account's posts shows to the next.
  void forgetAccount();

  Changes<PostsChange> changes;

 private:
  Client& client_;
  std::vector<PostRecord> posts_;
};

}  // namespace activity
}  // namespace pilgrim
