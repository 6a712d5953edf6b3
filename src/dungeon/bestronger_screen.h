// The become-stronger screen "bq_01": its tab control holds the combat-power page "bq_07"
// (advice rows "bq_02") and the resource page "bq_03" (source rows "bq_06"). Each page is asked
// of the server once per screen (C_UI_BESTRONGER) and drawn from the become-stronger data when
// the request completes.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "dungeon/copy_handle.h"
#include "framework/screen_base.h"
#include "layouts/bq_01.h"
#include "layouts/bq_02.h"
#include "layouts/bq_03.h"
#include "layouts/bq_06.h"
#include "layouts/bq_07.h"

namespace pilgrim::dungeon {

// The sources in the order the resource page lists them for resource `res`: those that yield it
// first, by their star for it from highest to lowest (equal stars, and every other source, in
// the server's order). `flagged` says which yield it.
struct OrderedSource {
  const ResourceSource* source = nullptr;
  bool flagged = false;
};
std::vector<OrderedSource> orderSources(const std::vector<ResourceSource>& sources,
                                        std::optional<std::int64_t> res);

class BeStrongerScreen;

class PowerPage : public PageOf<BeStrongerScreen, layouts::bq_07> {
 public:
  using PageOf::PageOf;
  using Row = layouts::bq_02;
  static void bind(Binder<PowerPage, Layout>& b);
  static void bindRow(Binder<PowerPage, Row>& b);
  void fill();
  void onIndexSelected(host::WidgetEvent ev);
  void onButton(int button, host::WidgetEvent ev);  // the row's button from 0

 private:
  std::size_t recorded_ = 0;
};

class ResourcePage : public PageOf<BeStrongerScreen, layouts::bq_03> {
 public:
  using PageOf::PageOf;
  using Row = layouts::bq_06;
  static void bind(Binder<ResourcePage, Layout>& b);
  static void bindRow(Binder<ResourcePage, Row>& b);
  void fill(std::optional<std::int64_t> res);
  void onIndexSelected(host::WidgetEvent ev);
  void onSource(host::WidgetEvent ev);
  void onGold(host::WidgetEvent ev);

 private:
  std::vector<std::int64_t> entries_;  // each row's quick entry, in the order shown
  std::size_t recorded_ = 0;
};

class BeStrongerScreen : public ScreenOf<BeStrongerScreen, layouts::bq_01> {
 public:
  using ScreenOf::ScreenOf;
  // The guide sees the page shown.
  ShownTabs shownTabs() const override { return {static_cast<int>(tab_), {}}; }
  static constexpr int kTabSound = 3;

  static void bind(Binder<BeStrongerScreen, Layout>& b);

  // `bq_Form_EnterMain`: page 0 the combat-power advice, any other the resource sources,
  // ordered for `res` when given; the screen opens when the request completes.
  static void bq_Form_EnterMain(Client& client, std::int64_t page, std::optional<std::int64_t> res);

  void onOpen(std::int64_t tab);
  void showTab(std::int64_t tab);
  void fillPower();
  void fillResources(std::optional<std::int64_t> res);
  void jump(std::int64_t entry);

  void onTab(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  std::shared_ptr<PowerPage> power_;
  std::shared_ptr<ResourcePage> resources_;
  std::int64_t tab_ = 0;  // `lastpageindex`
  std::array<bool, 2> asked_{};  // each page is asked for once per screen
};

}  // namespace pilgrim::dungeon
