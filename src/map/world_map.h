// The world map: the server opens it with a push naming the hero's region, the open regions and
// perhaps a region to walk to at once; the player taps an open region, the hero's figure walks
// there across the map, and on arrival the layer asks the server to take the hero there.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/screen_binding.h"

namespace pilgrim {

class Client;

namespace worldmap {

inline constexpr int kRegionCount = 6;
// Region k (1-6) is the button of tag k + 2.
inline constexpr int regionTag(int region) { return region + 2; }
inline constexpr bool isRegion(std::int64_t r) { return r >= 1 && r <= kRegionCount; }
// Pictures of atlas "daditu" by region: normal and highlighted.
int normalPicture(int region);
int highlightPicture(int region);

// `worldMap_data`, replaced by each map push.
struct WorldMapData {
  std::int64_t current = 1;
  std::int64_t target = 0;  // 0 or less: none
  std::vector<int> state;   // the open regions, in push order
};

class WorldmapHandle {
 public:
  explicit WorldmapHandle(Client& client) : client_(client) {}
  // UI_TYPE_VIEW_WORLD_MAP: reads the map push and opens the map behind the clouds.
  void getMapSvrData();
  // Asks the server for the map push.
  void WorldMap_Open();
  // Opens "ditu_main", top-most, and fills it.
  void WorldMap_Main();
  const WorldMapData& worldMap_data() const { return data_; }

 private:
  Client& client_;
  WorldMapData data_;
};

class DituMainScreen : public Screen {
 public:
  using Screen::Screen;
  static void bind(Binder<DituMainScreen>& b);
  void fill(const WorldMapData& data);

  void world_MapSelected_Event_TouchUpInside(host::WidgetEvent ev);
  void worldMap_close_Widget_Event_TouchUpInside(host::WidgetEvent ev);

  int last_index() const { return lastIndex_; }
  bool walking() const { return walking_; }

 private:
  host::WidgetPtr region(int r) const;
  void walkTo(int r);
  void closeBehindClouds();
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
