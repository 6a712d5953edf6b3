/*
 * Holds the main face's layout as constant data and answers lookups into it. Two kinds of number
 * meet here: row numbers, which count places in the icon table from 1, and icon ids, which equal
 * the row minus one only for rows 1 to 21. The groups list rows, so iconRow turns a slot's entry
 * into its icon, while iconRowOfId serves a caller that has an id. Spans and pointers returned
 * here refer to static tables, so they stay valid for the whole run.
 */
#include "mainface/mainface_tables.h"

#include <algorithm>

namespace pilgrim::mainface {

namespace {

using T = std::array<float, 4>;
// The actor name shared by all the icon rows.
constexpr std::string_view Z = "zhujiemian";
// Marks a scale or touch rectangle that a row leaves out.
constexpr std::nullopt_t N = std::nullopt;

// Rows 1-15 hold icons 0-14 as the face was designed; the rest follow the face's layout: the
// hero's corner, the task trace at the right, the two top rows of activity icons, the folding
// bar along the bottom (`rows`) and up the right edge (`cols`), and the left column. Row 34 is
// the dungeon's auto-move switch (icon 35), whose two pictures the switch shows, and row 35 the
// leave-dungeon button (icon 34) beside it.
const IconRow kIcons[] = {
    {1, 0, Z, 0, 0, 195, 85, false, N, N, T{-200, -100, 150, 80}},
    {2, 1, Z, 42, -1, 62, 66, false, N, N, N},
    {3, 2, Z, 42, 42, 400, 56, false, N, N, T{-45, -45, 45, 45}},
    {4, 3, Z, 76, 76, 213, 81, false, N, N, N},
    {5, 4, Z, 43, 44, 312, 85, false, N, N, T{-20, -20, 20, 20}},
    {6, 5, Z, 42, -1, 152, 117, false, 0.7f, 0.7f, N},
    {7, 6, Z, 42, -1, 230, 146, false, 0.7f, 0.7f, N},
    {8, 7, Z, 45, 46, 296, 148, false, N, N, T{-20, -20, 20, 20}},
    {9, 8, Z, 50, 51, 63, 144, false, N, N, T{-45, -20, 45, 20}},
    {10, 9, Z, 68, -1, 64, 143, false, 0.9f, 0.9f, N},
    {11, 10, Z, 40, 41, 60, 500, false, N, N, T{-55, -45, 45, 45}},
    {12, 11, Z, 35, 36, 1215, 640, false, N, N, T{-50, -55, 55, 55}},
    {13, 12, Z, 65, 65, 640, 708, false, N, N, T{-640, -10, 640, 10}},
    {14, 13, Z, 66, -1, 640, 713, false, N, N, N},
    {15, 14, Z, 1, 2, 50, 645, false, N, N, T{-45, -55, 45, 45}},
    {16, 15, Z, 80, 80, 1130, 260, false, N, N, T{-110, -40, 110, 40}},
    {17, 16, Z, 81, -1, 1130, 260, false, N, N, N},
    {18, 17, Z, 3, 4, 1210, 50, false, N, N, T{-35, -35, 35, 35}},
    {19, 18, Z, 5, 6, 1135, 50, false, N, N, T{-35, -35, 35, 35}},
    {20, 19, Z, 7, 8, 1060, 50, false, N, N, T{-35, -35, 35, 35}},
    {21, 20, Z, 9, 10, 985, 50, false, N, N, T{-35, -35, 35, 35}},
    {22, 22, Z, 11, 12, 1215, 555, false, N, N, T{-35, -35, 35, 35}},
    {23, 23, Z, 13, 14, 1215, 475, false, N, N, T{-35, -35, 35, 35}},
    {24, 24, Z, 15, 16, 1215, 395, false, N, N, T{-35, -35, 35, 35}},
    {25, 25, Z, 17, 18, 1215, 315, false, N, N, T{-35, -35, 35, 35}},
    {26, 26, Z, 19, 20, 890, 645, false, N, N, T{-35, -35, 35, 35}},
    {27, 27, Z, 21, 22, 650, 645, false, N, N, T{-35, -35, 35, 35}},
    {28, 28, Z, 23, 24, 570, 645, false, N, N, T{-35, -35, 35, 35}},
    {29, 29, Z, 25, 26, 1215, 235, false, N, N, T{-35, -35, 35, 35}},
    {30, 30, Z, 27, 28, 970, 645, false, N, N, T{-35, -35, 35, 35}},
    {31, 31, Z, 29, 30, 730, 645, false, N, N, T{-35, -35, 35, 35}},
    {32, 32, Z, 31, 32, 1130, 645, false, N, N, T{-35, -35, 35, 35}},
    {33, 33, Z, 33, 34, 810, 645, false, N, N, T{-35, -35, 35, 35}},
    {34, 35, Z, 39, 47, 1050, 160, false, N, N, T{-35, -35, 35, 35}},
    {35, 34, Z, 37, 38, 1130, 160, false, N, N, T{-35, -35, 35, 35}},
    {36, 36, Z, 42, -1, 62, 66, false, N, N, T{-45, -45, 45, 45}},
    {37, 37, Z, 48, -1, 640, 360, false, N, N, N},
    {38, 38, Z, 49, -1, 1070, 260, false, N, N, N},
    {39, 39, Z, 52, -1, 1190, 260, false, N, N, N},
    {40, 40, Z, 53, 54, 60, 420, false, N, N, T{-40, -40, 40, 40}},
    {41, 41, Z, 55, 56, 470, 56, false, N, N, T{-40, -40, 40, 40}},
    {42, 42, Z, 57, 58, 1050, 645, false, N, N, T{-35, -35, 35, 35}},
    {43, 43, Z, 61, 62, 296, 200, false, N, N, T{-35, -35, 35, 35}},
    {44, 44, Z, 63, 64, 1210, 125, false, N, N, T{-35, -35, 35, 35}},
    {45, 45, Z, 67, 69, 1135, 125, false, N, N, T{-35, -35, 35, 35}},
    {46, 46, Z, 70, -1, 380, 200, false, N, N, T{-35, -35, 35, 35}},
    {47, 47, Z, 71, 72, 1060, 125, false, N, N, T{-35, -35, 35, 35}},
    {48, 48, Z, 73, -1, 380, 200, false, N, N, N},
    {49, 49, Z, 74, -1, 380, 200, false, N, N, N},
    {50, 51, Z, 77, 78, 910, 50, false, N, N, T{-35, -35, 35, 35}},
    {51, 52, Z, 79, 82, 985, 125, false, N, N, T{-35, -35, 35, 35}},
    {52, 53, Z, 83, 84, 490, 645, false, N, N, T{-35, -35, 35, 35}},
    {53, 54, Z, 85, 86, 835, 50, false, N, N, T{-35, -35, 35, 35}},
    {54, 55, Z, 87, 88, 760, 50, false, N, N, T{-35, -35, 35, 35}},
    {55, 56, Z, 89, 90, 910, 125, false, N, N, T{-35, -35, 35, 35}},
    {56, 57, Z, 91, 92, 835, 125, false, N, N, T{-35, -35, 35, 35}},
};

// The idx column skips 6, so idx and place don't run in step: the first row is idx 0, the seventh
// idx 7. The last row's propId of -2 is none of the special values, so its first text is empty.
const LabelRow kLabels[] = {
    {0, 38, 0xFFFFFF, 150, 30, false, "fzcy", 20},
    {1, 6, 0xFFE08A, 40, 112, false, "fzcy", 18},
    {2, 4, 0xFFFFFF, 470, 25, false, "fzcy", 18},
    {3, 5, 0xFFFFFF, 610, 25, false, "fzcy", 18},
    {4, 22, 0xFFFFFF, 213, 81, false, "fzcy", 16},
    {5, -1, 0xFFFFFF, 640, 90, false, "fzcy", 22},
    {7, 7, 0xFFFFFF, 640, 700, false, "fzcy", 14},
    {8, -2, 0xFFFFFF, 1130, 260, false, "fzcy", 18},
};

// Each group's rows in slot order; a slot is the home of the group's row at that place.
constexpr int kRows[] = {32, 42, 30, 26, 33, 31, 27, 28, 52};
// Slots climb the right edge at x 1215 in steps of 80: row 22 at y 555, row 23 at 475, up to row
// 29 at 235. The place in this list decides the slot, not the size of the row number.
constexpr int kCols[] = {22, 23, 24, 25, 29};
// Right to left along y 50, 75 apart: row 18 at x 1210, row 19 at 1135, on to row 54 at 760.
constexpr int kTops[] = {18, 19, 20, 21, 50, 53, 54};
// The line below, y 125, keeps the same columns: row 44 stands under row 18 at x 1210, row 56
// under row 53 at 835.
constexpr int kTops2[] = {44, 45, 47, 51, 55, 56};
constexpr int kLefts[] = {11, 40};
constexpr int kLefts2[] = {43, 46};
// Scattered icons on no common line, such as row 3 at (400, 56) and row 9 at (63, 144).
// kLaidOutGroups counts the six groups before this one, so Lonely has to stay last in the enum.
constexpr int kLonely[] = {3, 9, 15, 34, 35, 36, 41};

// Scene types: 0 the main city, 1 the field, 2 the demon king's scene, 3 a dungeon.
const SceneRow kScenes[] = {
    {false, 34, false, {false, false, false, true}},
    {false, 35, false, {false, false, false, true}},
    {false, 17, true, {true, true, false, false}},
    {false, 18, true, {true, true, false, false}},
    {false, 44, true, {true, true, false, false}},
    {false, 15, false, {true, true, true, false}},
    {true, 8, false, {true, true, true, false}},
};

constexpr int kFromAbove[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 18, 19, 20, 33, 37, 38, 42};
constexpr int kFromLeft[] = {11, 15, 40};
constexpr int kFromRight[] = {34};
// Places in kLabels counted from 1, not idx values: 1 means idx 0. Row 7, the text near the bottom
// edge at y 700, is left out.
constexpr int kLabelRows[] = {1, 2, 3, 4, 5, 6, 8};

// Indexed by level. The numbers jump after level 9 (60, then 116), so no sum could replace the
// table. Level 0 gives 68, the same picture that icon 9 has in its own row.
constexpr int kVip[] = {68, 52, 53, 54, 55, 56, 57, 58, 59, 60, 116, 117, 118};

}  // namespace

std::span<const IconRow> MF_ICON_TYPE() { return kIcons; }

// Finds the row by its place alone, which works because each row's `i` equals its place plus one.
// A row inserted in the middle would shift every later number that the groups and entrance lists
// use.
const IconRow* iconRow(int row) {
  // With 56 rows, 0 and 57 both give null.
  if (row < 1 || row > static_cast<int>(std::size(kIcons))) return nullptr;
  return &kIcons[row - 1];
}

// Searches by id because ids have gaps and one swap: id 51 is row 50, id 34 is row 35, and ids 21
// and 50 exist in no row and give null.
const IconRow* iconRowOfId(int id) {
  auto it = std::find_if(std::begin(kIcons), std::end(kIcons),
                         [id](const IconRow& r) { return r.idx == id; });
  return it == std::end(kIcons) ? nullptr : &*it;
}

std::span<const LabelRow> MF_LABEL_TYPE() { return kLabels; }

std::span<const int> groupRows(Group g) {
  switch (g) {
    case Group::Rows: return kRows;
    case Group::Cols: return kCols;
    case Group::Tops: return kTops;
    case Group::Tops2: return kTops2;
    case Group::Lefts: return kLefts;
    case Group::Lefts2: return kLefts2;
    case Group::Lonely: return kLonely;
  }
  // Reached only by a value outside the enum; the caller then gets an empty span.
  return {};
}

std::span<const SceneRow> mf_fuben_visable_icon() { return kScenes; }
std::span<const int> entranceFromAbove() { return kFromAbove; }
std::span<const int> entranceFromLeft() { return kFromLeft; }
std::span<const int> entranceFromRight() { return kFromRight; }
std::span<const int> entranceLabelRows() { return kLabelRows; }

std::optional<int> vipPicture(long long level) {
  // The range is checked on the full 64-bit level before it becomes an index, so a huge or
  // negative level gives nothing.
  if (level < 0 || level >= static_cast<long long>(std::size(kVip))) return std::nullopt;
  return kVip[level];
}

}  // namespace pilgrim::mainface
