// The main face's fixed tables: the icons (`MF_ICON_TYPE`), the labels (`MF_LABEL_TYPE`), the
// icon groups with their slots, what each scene type shows (`mf_fuben_visable_icon`), the
// entrance's rows and the VIP pictures.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace pilgrim::mainface {

// A row of the icon table. Positions are in the design space, from the top-left (`isBL` false).
struct IconRow {
  int i;    // row number from 1
  int idx;  // icon id
  std::string_view actorName;
  int imgId;
  int activeId;  // -1: none
  float px, py;
  bool isBL;
  std::optional<float> scaleX, scaleY;
  std::optional<std::array<float, 4>> touch;  // left, top, right, bottom
};
std::span<const IconRow> MF_ICON_TYPE();
// The row of an icon table row number, or null.
const IconRow* iconRow(int row);
// The first row of an icon id, or null.
const IconRow* iconRowOfId(int id);

// A row of the label table. `propId`: a hero property 0-36, 38 the hero's name, -1 the scene's
// name, anything else an empty first text.
struct LabelRow {
  int idx;
  int propId;
  int color;  // 0xRRGGBB
  float px, py;
  bool isBL;
  std::string_view fontname;
  float fontsize;
};
std::span<const LabelRow> MF_LABEL_TYPE();

// The icon groups of `mf_ecmove_icon`, in their fixed order; each holds icon-table row numbers in
// slot order.
enum class Group { Rows, Cols, Tops, Tops2, Lefts, Lefts2, Lonely };
inline constexpr int kGroupCount = 7;
inline constexpr int kLaidOutGroups = 6;  // all but `lonely`
std::span<const int> groupRows(Group g);

// What a scene type shows: `visData` by scene type + 1.
struct SceneRow {
  bool isLabel;  // "label" rather than "icon"
  int idx;
  bool isNet;
  std::array<bool, 4> visData;
};
std::span<const SceneRow> mf_fuben_visable_icon();

// The entrance: icon-table rows that come from 200 px above, from the left and from the right,
// and label-table rows (from 1) that come from above.
std::span<const int> entranceFromAbove();
std::span<const int> entranceFromLeft();
std::span<const int> entranceFromRight();
std::span<const int> entranceLabelRows();

// The VIP level picture of icon 9; nothing for a level outside 0-12.
std::optional<int> vipPicture(long long level);

}  // namespace pilgrim::mainface
