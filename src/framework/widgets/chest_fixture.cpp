// A fixture screen for the chest scenario files: its buttons open the chest-reward popup the way
// the game's callers do (a free chest of one reward, a paid tavern result of ten with another
// opening offered, a list with a whole hero in the middle, and ten cells asked of two rewards).
// It is not a game screen.
#include "framework/screen_binding.h"
#include "framework/widgets/chest_reward.h"

namespace pilgrim {
namespace {

Value fixtureReward(int i, const std::string& name, Value num) {
  return Value::table({{"iconid", Value(100 + i)}, {"num", std::move(num)}, {"name", Value(name)},
                       {"namecolor", Value(0x33CCFF)}, {"desc", Value(name + "的说明")},
                       {"types", Value(1)}});
}

class CeshiChest : public Screen {
 public:
  using Screen::Screen;
  static void bind(Binder<CeshiChest>& b) {
    b.touch("KXWidget2", TouchEvent::UpInside, "ceshi_chest_one", &CeshiChest::onOne);
    b.touch("KXWidget3", TouchEvent::UpInside, "ceshi_chest_ten", &CeshiChest::onTen);
    b.touch("KXWidget4", TouchEvent::UpInside, "ceshi_chest_hero", &CeshiChest::onHero);
    b.touch("KXWidget5", TouchEvent::UpInside, "ceshi_chest_short", &CeshiChest::onShort);
    b.touchOp("KXWidget6", TouchEvent::UpInside, "close");
  }

 private:
  ChestRewards& chests() { return client().get<ChestRewards>(); }
  void onOne(host::WidgetEvent) {
    chests().boxAwardsMain(Value(List{fixtureReward(1, "灵石", Value(120000))}), 1, 0, 0);
  }
  void onTen(host::WidgetEvent) {
    List rows;
    for (int i = 1; i <= 10; ++i) rows.push_back(fixtureReward(i, "宝物" + std::to_string(i), Value(i)));
    Value result = Value::table({{"rows", Value(std::move(rows))}, {"gold", Value(900)},
                                 {"boxDesc", Value("<P><S t='十连必得武将' s='20'/></P>")}});
    chests().boxAwardsMain(result, 10, 2, 1);
  }
  void onHero(host::WidgetEvent) {
    Value hero = Value::table({{"iconid", Value(7)}, {"name", Value("孙悟空")},
                               {"namecolor", Value(0xFF8000)}, {"types", Value(-1)},
                               {"aniactor", Value("wukong")}, {"hint", Value("已有此武将,转化为碎片")}});
    List rows{fixtureReward(1, "铜钱", Value(5000)), hero, fixtureReward(3, "仙桃", Value(2))};
    chests().boxAwardsMain(Value(std::move(rows)), 3, 1, 0);
  }
  void onShort(host::WidgetEvent) {
    List rows{fixtureReward(1, "铜钱", Value(5000)), fixtureReward(2, "仙桃", Value(2))};
    chests().boxAwardsMain(Value(std::move(rows)), 10, 1, 0);
  }
};

PILGRIM_SCREEN(CeshiChest, "ceshi_chest");

}  // namespace
}  // namespace pilgrim
