// The escort's screens: the road "huodong_biaoche" (cart markers "huodong_xiaobiaoche" made as
// child forms of the road, fight-log rows "huodong_liebiao4"), the cart offer
// "huodong_huoqubiaoche" with its marquee, and the cart popup "huodong_jiequbiaoche". Each draws
// from the escort's records; every action is one of its requests.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "escort/escort.h"
#include "framework/screen_base.h"
#include "kit/timer.h"
#include "layouts/huodong_biaoche.h"
#include "layouts/huodong_huoqubiaoche.h"
#include "layouts/huodong_jiequbiaoche.h"
#include "layouts/huodong_liebiao4.h"
#include "layouts/huodong_xiaobiaoche.h"

namespace pilgrim::escort {

// Where a marker stood when the road was last laid out: its bottom-left corner in world points
// and its unscaled content size.
struct MarkerHit {
  float x = 0, y = 0;
  std::size_t index = 0;  // the cart's index on the road
  float width = 0, height = 0;
};

// The cart a touch at (x, y) picks: none unless a marker (scaled by `scale` and the screen's
// scale factors) holds the point, edges included; then the cart whose marker centre is nearest,
// the first of equals, even where that is not the marker touched.
std::optional<std::size_t> pickCart(const std::vector<MarkerHit>& hits, float x, float y,
                                    float scale, float sx, float sy);

class EscortScreen : public ScreenOf<EscortScreen, layouts::huodong_biaoche> {
 public:
  using ScreenOf::ScreenOf;
  using Marker = layouts::huodong_xiaobiaoche;
  using LogRow = layouts::huodong_liebiao4;
  static constexpr float kMarkerScale = 0.85f;
  static constexpr double kFadeSeconds = 0.5;
  static constexpr double kStripSeconds = 50;
  static constexpr float kRoadEnd = 170;
  static constexpr float kLaneBase = -10;
  static constexpr float kLanesHeight = 400;
  static constexpr std::int64_t kRulesTopic = 3;

  static void bind(Binder<EscortScreen, Layout>& b);
  void onOpen();
  void redraw(const EscortChange& what);

  // Where the markers stood at the last layout (empty while none is placed).
  const std::vector<MarkerHit>& hits() const { return pos_; }

  void onRoad(host::WidgetEvent ev);
  void onGetCart(host::WidgetEvent ev);
  void onOtherCarts(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);

 private:
  void layOut();
  void placeAfterFade();
  void place();
  void strips(bool run);
  void fillLog();
  void ownTick(std::int64_t elapsed);
  void detailShown();
  void offerShown();

  std::vector<MarkerHit> pos_;
  bool unable_ = false;       // a new layout is on its way: the road takes no touches
  bool cannotClick_ = false;  // Back or Close was pressed
  bool runflag_ = false;      // the strips scroll
  float distance_ = 0;
  std::int64_t ownFrom_ = 0;
  std::vector<FormOf<Marker>> markers_;  // `fcar`, reused from layout to layout
  kit::Timer ownCountdown_{*this};  // the own cart's time, started only with the time the road gives

 public:
  bool ownCountdownRuns() const { return ownCountdown_.running(); }
};

class OfferPanel : public ScreenOf<OfferPanel, layouts::huodong_huoqubiaoche> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kLit = 81;
  static constexpr int kUnlit = 76;
  static constexpr int kBaseSteps = 9;
  static constexpr double kMarqueeTick = 0.01;

  static void bind(Binder<OfferPanel, Layout>& b);
  void onOpen();
  bool marqueeRuns() const { return marquee_.running(); }

  void onRoll(host::WidgetEvent ev);
  void onStart(host::WidgetEvent ev);
  void onRefresh(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void rolled();
  void refreshed();
  void started();
  void showStartControls(bool shown);
  void light(int frame, bool lit);
  void unlightAll();
  // `PaoMaDengEffect`: `steps` steps of the light, slowing down.
  void marquee(std::int64_t steps);
  void marqueeTick(double);
  void endMarquee();

  std::int64_t stepsLeft_ = 0;
  int ticks_ = 0;
  int step_ = 1;
  kit::Timer marquee_{*this};
};

class CartPopup : public ScreenOf<CartPopup, layouts::huodong_jiequbiaoche> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kOwnPicture = 262;

  static void bind(Binder<CartPopup, Layout>& b);
  void onOpen();
  void onRob(host::WidgetEvent ev);

 private:
  void tick(std::int64_t elapsed);
  std::int64_t remainFrom_ = 0;
  kit::Timer countdown_{*this};
};

}  // namespace pilgrim::escort
