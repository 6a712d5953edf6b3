// The world map: the server opens it with a push naming the hero's region, the open regions and
// perhaps a region to walk to at once; the player taps an open region, the hero's figure walks
// there across the map, and on arrival the layer asks the server to take the hero there.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/changes.h"
#include "framework/screen_base.h"
#include "layouts/ditu_main.h"

namespace pilgrim {

class Client;

namespace worldmap {

inline constexpr int kRegionCount = 6;
inline constexpr bool isRegion(std::int64_t r) { return r >= 1 && r <= kRegionCount; }
// The map's button of each region, region 1 first.
inline constexpr const layouts::ditu_main::W* kRegionButtons[kRegionCount] = {
    &layouts::ditu_main::KXWidget3, &layouts::ditu_main::KXWidget4, &layouts::ditu_main::KXWidget5,
    &layouts::ditu_main::KXWidget6, &layouts::ditu_main::KXWidget7, &layouts::ditu_main::KXWidget8};
// The button of region `region` (1-6).
inline const layouts::ditu_main::W& regionButton(int region) { return *kRegionButtons[region - 1]; }
// Pictures of atlas "daditu" by region: normal and highlighted.
int normalPicture(int region);
int highlightPicture(int region);

// `worldMap_data`, replaced by each map push.
struct WorldMapData {
  std::int64_t current = 1;
  std::int64_t target = 0;  // 0 or less: none
  std::vector<int> state;   // the open regions, in push order
};

// What changed in the map's state, for the map screen.
enum class MapChange {
  Regions,  // a new map push: the hero's region, the open regions, the target
};

// The handler holds the map push; the open map follows its changes and draws from it.
class WorldmapHandle {
 public:
  explicit WorldmapHandle(Client& client) : client_(client) {}
  // UI_TYPE_VIEW_WORLD_MAP: reads the map push and opens the map behind the clouds.
  void getMapSvrData();
  // Asks the server for the map push.
  void WorldMap_Open();
  // Opens the map screen top-most; the open one draws the new push.
  void WorldMap_Main();
  const WorldMapData& worldMap_data() const { return data_; }
  // At a change of account the former account's map push goes.
  void forgetAccount() { data_ = WorldMapData{}; }

  // The map screen follows it.
  Changes<MapChange> changes;

 private:
  Client& client_;
  WorldMapData data_;
};

class DituMainScreen : public ScreenOf<DituMainScreen, layouts::ditu_main> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<DituMainScreen, Layout>& b);
  // Follows the map's handler and draws its push.
  void onOpen();
  // Each map push draws the map again, also while it is open.
  void redraw(MapChange what);

  // The button of region `button + 1`.
  void world_MapSelected_Event_TouchUpInside(int button, host::WidgetEvent ev);
  void worldMap_close_Widget_Event_TouchUpInside(host::WidgetEvent ev);

  int last_index() const { return lastIndex_; }
  bool walking() const { return walking_; }

 private:
  // Raises the map above every screen and draws it from the push: the figure on the hero's
  // region, the closed regions grey, the walk to a target, the entrance.
  void draw(const WorldMapData& data);
  host::WidgetPtr region(int r) const;
  void walkTo(int r);
  void arrived(unsigned id, int r);
  void closeBehindClouds();
  void closeNow();
  void stopWalk();

  std::int64_t current_ = 1;
  int lastIndex_ = 0;
  int lastTapped_ = 0;  // region whose touch is off
  bool walking_ = false;
  unsigned walkId_ = 0;
  bool closing_ = false;
};

}  // namespace worldmap
}  // namespace pilgrim
