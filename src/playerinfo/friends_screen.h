// The friends screen "haoyou_main": its tab control holds the friend page
// "haoyou_haoyouliebiao" (rows "haoyou_liebiao1") and the request page "haoyou_haoyoushenqing"
// (rows "haoyou_liebiao2"); both pages are filed for the guide under the screen. The add-friend
// popup "haoyou_tianjia" opens from either page.
//
// The screen opens when its first list arrives and shows what the push stored just before; the
// other tab is asked for at its first switch. Each list shows 10 rows and 10 more each time it is
// pulled past its end. An accepted or refused request slides out of its list (accepted to the
// right, refused to the left) while the list takes no touches.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/screen_base.h"
#include "layouts/haoyou_haoyouliebiao.h"
#include "layouts/haoyou_haoyoushenqing.h"
#include "layouts/haoyou_liebiao1.h"
#include "layouts/haoyou_liebiao2.h"
#include "layouts/haoyou_main.h"
#include "layouts/haoyou_tianjia.h"
#include "playerinfo/friends.h"

namespace pilgrim::playerinfo {

class FriendsScreen;

// The friend page.
class FriendPage : public PageOf<FriendsScreen, layouts::haoyou_haoyouliebiao> {
 public:
  using PageOf::PageOf;
  using Row = layouts::haoyou_liebiao1;
  static void bind(Binder<FriendPage, Layout>& b);
  static void bindRow(Binder<FriendPage, Row>& b);

  // Shows the friend list from its first page; the rows drop in when `dropIn`.
  void fill(bool dropIn);
  void showCount(std::int64_t count);

  void onSelected(host::WidgetEvent ev);
  void onAdd(host::WidgetEvent ev);
  void onStamina(host::WidgetEvent ev);
  void onMenu(host::WidgetEvent ev);

  int selectedRow() const { return flistindex_; }
  // The deleted friend's row slides out to the left; the list takes no touches until it has
  // gone.
  void removeRow(int row);

 private:
  void moreRows(const ProxyPtr&, int);
  void drawRow(const FormOf<Row>& row, int index);
  void staminaTaken(int row);
  void rowRemoved();

  int flistindex_ = 0;
  int shown_ = 0;
  bool dragBound_ = false;
};

// The request page.
class RequestPage : public PageOf<FriendsScreen, layouts::haoyou_haoyoushenqing> {
 public:
  using PageOf::PageOf;
  using Row = layouts::haoyou_liebiao2;
  static void bind(Binder<RequestPage, Layout>& b);
  static void bindRow(Binder<RequestPage, Row>& b);

  void fill(bool dropIn);
  void showCount();
  // The answered request `row` slides out (to the right when accepted); the list takes no
  // touches until it has gone.
  void removeRow(int row, bool accepted);
  bool locked() const { return cantouch1_; }

  void onSelected(host::WidgetEvent ev);
  void onAdd(host::WidgetEvent ev);
  void onAccept(host::WidgetEvent ev);
  void onRefuse(host::WidgetEvent ev);
  void onMenu(host::WidgetEvent ev);

 private:
  void moreRows(const ProxyPtr&, int);
  void drawRow(const FormOf<Row>& row, int index);
  void rowRemoved();

  int alistindex_ = 0;
  int shown_ = 0;
  bool dragBound_ = false;
  bool cantouch1_ = false;
};

class FriendsScreen : public ScreenOf<FriendsScreen, layouts::haoyou_main> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kTabFriends = 0, kTabRequests = 1;
  static constexpr int kPageRows = 10;
  static constexpr int kSound = 3;
  // Asked for again while open (a quick entry), it starts over on the tab asked for.
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<FriendsScreen, Layout>& b);

  // `FriendList_open` and `FriendApply_open`: ask for the list, then draw it on the screen given,
  // or on the screen opened on `tab` when none is given.
  static void FriendList_open(Client& client, const std::shared_ptr<FriendsScreen>& screen,
                              int tab);
  static void FriendApply_open(Client& client, const std::shared_ptr<FriendsScreen>& screen,
                               int tab);

  void onOpen(int tab);
  void redraw(const FriendChange& what);

  int shownTab() const { return ltindex_; }
  // The add-friend popup.
  void openAddPopup();
  void showFriendMark(bool shown);

  void onTab(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  friend class FriendPage;
  friend class RequestPage;
  void friendsArrived(bool dropIn);
  void requestsArrived(bool dropIn);

  std::shared_ptr<FriendPage> friends_;
  std::shared_ptr<RequestPage> requests_;
  int ltindex_ = kTabFriends;
  bool refresh_ = false;     // the friend list is asked for again at the next switch to it
  bool first_time_ = false;  // the requests were loaded
};

// The add-friend popup: the name typed goes out as it is.
class AddFriendPopup : public ScreenOf<AddFriendPopup, layouts::haoyou_tianjia> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<AddFriendPopup, Layout>& b);
  void onOpen();
  void onTyped(host::WidgetEvent ev);
  void onConfirm(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void sent();
  std::string desc_;
};

}  // namespace pilgrim::playerinfo
