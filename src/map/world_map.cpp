/*
 * Takes the server's map push from the wire to the screen and sends the player's choice back. The
 * handler reads a push, stores it whole and, behind rolling clouds, notifies the open map or opens
 * a closed one. The screen draws from the stored push, then a tap or the push's target starts a
 * walk, whose end either closes the map or sends a travel request. Each walk carries a number, so
 * the end of a replaced walk is ignored. Regions count from 1, and 0 serves the screen as "none".
 */
#include "map/world_map.h"

#include "map/install.h"

#include <cmath>

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/effects/fighting.h"
#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "framework/widgets/actions.h"
#include "map/requests.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "network/request_catalogue.h"
#include "network/response_service.h"

namespace pilgrim::worldmap {

namespace {

using L = layouts::ditu_main;
constexpr const char* kAtlas = "daditu";
constexpr const char* kMapPicture = "img/ui_ditu.jpg";
constexpr const char* kOverlaySkeleton = "ditu_yun";
// The panel that grows in, the map's picture, the hero's figure, the cloud overlay, the close
// button.
constexpr const L::W& kPanel = L::KXWidget2;
constexpr const L::W& kPicture = L::KXWidget12;
constexpr const L::W& kAvatar = L::KXWidget9;
constexpr const L::W& kOverlay = L::KXWidget10;
constexpr const L::W& kClose = L::KXWidget11;
constexpr double kWalkSpeed = 120;  // points a second
// Both lists are indexed by region minus one, and each highlight is the normal picture plus one:
// region 3 has 11 and 12.
constexpr int kNormal[] = {5, 1, 11, 3, 7, 9};
constexpr int kHighlight[] = {6, 2, 12, 4, 8, 10};

void showPicture(host::Widget& w, int id) {
  host::Picture p;
  p.atlas = kAtlas;
  p.id = id;
  w.setWidgetState(0, p);
}

}  // namespace

// A region outside 1 to 6 gives -1 rather than an index outside the list.
int normalPicture(int region) { return isRegion(region) ? kNormal[region - 1] : -1; }
int highlightPicture(int region) { return isRegion(region) ? kHighlight[region - 1] : -1; }

// ---------------------------------------------------------------- the handler

void WorldmapHandle::getMapSvrData() {
  PushReader in(client_.host().network());
  // The push is collected in a local, so one that ends early leaves the stored map untouched.
  WorldMapData next;
  next.current = in.b();
  next.target = in.b();
  std::int64_t n = PushReader::count(in.b());
  for (std::int64_t i = 0; i < n && !in.exhausted(); ++i) {
    std::int64_t r = in.b();
    // A value read past the end is no region, so it must not reach the check or the log.
    if (in.exhausted()) break;
    if (!isRegion(r)) {
      client_.log().formatLog("world map: region %d is not on the map", static_cast<int>(r));
      continue;
    }
    // Only 1 to 6 get in, in push order; the others are logged and skipped.
    next.state.push_back(static_cast<int>(r));
  }
  if (in.exhausted()) {
    client_.log().line("world map: the push ended early, the map stays as it was");
    return;
  }
  // The hero's region is logged but kept even when it is off the map: draw then highlights no
  // button for it, and arrived finds no region equal to it.
  if (!isRegion(next.current)) {
    client_.log().formatLog("world map: region %d is not on the map",
                            static_cast<int>(next.current));
  }
  // Zero or less already means no target and passes silently; a target of 9, say, is logged and
  // becomes 0.
  if (next.target > 0 && !isRegion(next.target)) {
    client_.log().formatLog("world map: region %d is not on the map",
                            static_cast<int>(next.target));
    next.target = 0;
  }
  // Stored before the clouds roll, because WorldMap_Main draws from it once they have closed.
  data_ = next;
  Client* c = &client_;
  client_.get<FightingUp>().rollCloundClose([c] { c->get<WorldmapHandle>().WorldMap_Main(); });
}

void WorldmapHandle::WorldMap_Open() {
  client_.get<ResponseService>().send(requests::AskWorldMap{.region = -1});
}

// The open map draws the change; a closed one opens and draws the push in its onOpen.
void WorldmapHandle::WorldMap_Main() {
  // Notifying comes first: a map opened before it would already follow the changes and could draw
  // the same push twice.
  changes.notify(MapChange::Regions);
  DituMainScreen::open(client_);
}

// ---------------------------------------------------------------- the screen

void DituMainScreen::bind(Binder<DituMainScreen, Layout>& b) {
  b.touchEach(kRegionButtons, [](const L::W* button) -> const L::W& { return *button; },
              TouchEvent::UpInside, "world_MapSelected_Event_TouchUpInside",
              &DituMainScreen::world_MapSelected_Event_TouchUpInside);
  b.touch(kClose, TouchEvent::UpInside, "worldMap_close_Widget_Event_TouchUpInside",
          &DituMainScreen::worldMap_close_Widget_Event_TouchUpInside);
}

// Null for anything outside 1 to 6, which lets callers pass 0 for "no region" and just test the
// result.
host::WidgetPtr DituMainScreen::region(int r) const {
  if (!isRegion(r)) return nullptr;
  return w(regionButton(r));
}

void DituMainScreen::onOpen() {
  auto& handle = client().get<WorldmapHandle>();
  follow(handle.changes);
  draw(handle.worldMap_data());
}

void DituMainScreen::redraw(MapChange) { draw(client().get<WorldmapHandle>().worldMap_data()); }

void DituMainScreen::draw(const WorldMapData& data) {
  if (!form) return;
  auto& h = client().host();
  h.windows().setTopWindow(*form);
  h.windows().setTopMost(*form, true);
  current_ = data.current;
  lastIndex_ = isRegion(data.current) ? static_cast<int>(data.current) : 0;
  lastTapped_ = 0;
  auto pic = w(kPicture);
  // Every push draws again on the same widgets, so the former picture has to go before the new one
  // is added.
  pic->removeAllChildren();
  if (auto sprite = h.factory().createSprite(h.extension().getFilePath(kMapPicture))) {
    pic->addChild(sprite);
  }
  auto avatar = w(kAvatar);
  client().get<Effects>().changeEquip_effect(avatar, std::nullopt, 1, std::nullopt, std::nullopt,
                                             std::nullopt);
  // A hero's region off the map has no button: the figure stays where it stood.
  if (auto here = region(lastIndex_)) {
    host::Point p = here->getPosition();
    avatar->setPosition({p.x + 20, p.y + 20});
    showPicture(*here, highlightPicture(lastIndex_));
  }
  // All buttons are shut first and the push's open ones enabled after, so a region that has closed
  // since the last push turns grey again.
  for (int r = 1; r <= kRegionCount; ++r) {
    auto b = region(r);
    b->setTouchEnabled(false);
    b->setGray(true);
  }
  for (int r : data.state) {
    if (auto b = region(r)) {
      b->setTouchEnabled(true);
      b->setGray(false);
    }
  }
  // With current 2 and target 5, button 2 returns to picture 1, button 5 gets picture 8 and the
  // figure sets out for region 5.
  if (isRegion(data.target)) {
    if (auto b = region(lastIndex_)) showPicture(*b, normalPicture(lastIndex_));
    if (auto b = region(static_cast<int>(data.target))) {
      showPicture(*b, highlightPicture(static_cast<int>(data.target)));
    }
    lastIndex_ = static_cast<int>(data.target);
    walkTo(lastIndex_);
  }
  // Entrance: held small for a moment, then it grows to full size.
  auto panel = w(kPanel);
  panel->setScale(0.85f);
  if (auto clouds = h.skeletonPlayer().createInUI(kOverlaySkeleton, "animation", 66, 69, true)) {
    w(kOverlay)->addChild(clouds);
  }
  // Half a second at 0.85, then 1.2 seconds of growth: full size after 1.7 seconds.
  panel->runAction(actions::sequence({actions::delay(0.5), actions::scaleTo(1.2, 1.0f)}));
}

void DituMainScreen::world_MapSelected_Event_TouchUpInside(int button, host::WidgetEvent) {
  const int r = button + 1;
  // The tapped button stays shut until another is tapped, so one region can't be chosen twice in a
  // row.
  if (auto before = region(lastTapped_)) before->setTouchEnabled(true);
  if (auto tapped = region(r)) tapped->setTouchEnabled(false);
  lastTapped_ = r;
  // lastIndex_ is the highlighted region, where the figure stands or is heading; tapping it closes
  // the map without a travel request. Tapping the hero's own region during a walk elsewhere sends
  // the figure back instead.
  if (r == lastIndex_) {
    closeBehindClouds();
    return;
  }
  if (auto b = region(lastIndex_)) showPicture(*b, normalPicture(lastIndex_));
  if (auto b = region(r)) showPicture(*b, highlightPicture(r));
  lastIndex_ = r;
  walkTo(r);
}

void DituMainScreen::stopWalk() {
  // Raising the number makes an end callback of the old walk fail the test in arrived.
  ++walkId_;
  walking_ = false;
  w(kAvatar)->stopAllActions();
}

void DituMainScreen::walkTo(int r) {
  auto avatar = w(kAvatar);
  auto button = region(r);
  if (!button) return;
  host::Point b = button->getPosition();
  host::Point to{b.x + 50, b.y + 50};
  host::Point from = avatar->getPosition();
  int action = static_cast<int>(
      std::floor(client().host().xhero().getBigMapActionID(to.x, to.y, from.x, from.y)));
  // Actions up to 4 are played as mirrored versions of those five higher: 3 becomes 8 mirrored, 5
  // becomes 10 unmirrored, 7 stays as it is.
  const bool mirrored = action <= 4;
  if (action <= 5) action += 5;
  client().get<Effects>().changeEquip_effect(avatar, std::nullopt, action, std::nullopt,
                                             std::nullopt, std::nullopt);
  if (auto player = avatar->getWidgetStateNode(0)) player->setScaleX(mirrored ? -1.0f : 1.0f);
  // Constant speed: 300 across and 400 down is 500 points, about 4.2 seconds.
  const double seconds = std::hypot(to.x - from.x, to.y - from.y) / kWalkSpeed;
  // Must come before the new sequence is built, since it stops the avatar's actions and sets the
  // number that the new walk carries.
  stopWalk();
  walking_ = true;
  avatar->runAction(actions::sequence(
      {actions::moveTo(seconds, to),
       actions::call(client().guard(), whileOpen(&DituMainScreen::arrived, walkId_, r))}));
}

// The walk that `id` started ends at region `r`: its own region closes the map behind the clouds,
// another one asks the server to travel. A walk that a newer one replaced ends in nothing.
void DituMainScreen::arrived(unsigned id, int r) {
  if (walkId_ != id) return;
  walking_ = false;
  if (r == current_) {
    closeBehindClouds();
    return;
  }
  std::int64_t part = client().host().extension().call("getDownPart", {}).as_int(0);
  client().get<ResponseService>().send(requests::TravelTo{
      .region = static_cast<std::int8_t>(r), .downPart = static_cast<std::int8_t>(part)});
}

void DituMainScreen::closeBehindClouds() {
  // A second tap, or an arrival while the clouds are rolling, must not start them again.
  if (closing_) return;
  closing_ = true;
  client().get<FightingUp>().rollCloundClose(whileOpen(&DituMainScreen::closeNow));
}

void DituMainScreen::closeNow() {
  stopWalk();
  closing_ = false;
  close();
}

void DituMainScreen::worldMap_close_Widget_Event_TouchUpInside(host::WidgetEvent) {
  closeBehindClouds();
}

void installWorldMap(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<WorldmapHandle>();
  client.get<ScreenCatalogue>().install<DituMainScreen>();
  client.ops().bind("worldmapHandle.getMapSvrData", &WorldmapHandle::getMapSvrData);
  Client* c = &client;
  // Both resets put the stored push back to its defaults: region 1, no target, no open regions.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<WorldmapHandle>().forgetAccount(); });
  }
}

}  // namespace pilgrim::worldmap
