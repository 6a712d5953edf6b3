/*
 * Holds the fixed display tables that screens read by row number, and the screen rules the
 * framework itself starts with. Most tables open with a filler row so that a game value can index
 * them directly; `FACTION_POSITION` is the exception and is read through a range-checked function.
 * `ScreenRows` begins with the framework's own popup effects, and other rows are added to it later
 * through its add methods.
 */
#include "framework/constants.h"

namespace pilgrim {

// The row number is the attribute number, while the second column is a picture id that follows its
// own order: attribute 3 (生命) shows picture 6 and attribute 4 (速度) picture 2. Rows 9 to 14 have
// only a name, so a reader must cope with picture -1 and an empty description.
const std::array<BaseStat, 15> Role_basestats_T{{
    {"", -1, ""},
    {"攻击", 0, "角色的攻击能力。"},
    {"防御", 1, "角色的防御能力。"},
    {"生命", 6, "角色的生命值上限。"},
    {"速度", 2, "角色的出手速度，越快则出手优先级越高。"},
    {"精准", 4, "角色的精准值，降低攻击被化解的概率。"},
    {"化解", 5, "角色的化解值，提升化解敌人攻击的概率（成功化解时只受到50%的伤害）。"},
    {"暴击", 7, "角色的暴击值，提升造成暴击的概率（暴击默认造成150%的伤害，可随暴击伤害提升）。"},
    {"韧性", 11, "角色的韧性值，降低被敌人暴击的概率。"},
    {"暴击伤害", -1, ""},
    {"防御穿透", -1, ""},
    {"眩晕几率", -1, ""},
    {"虚弱概率", -1, ""},
    {"吸血比例", -1, ""},
    {"伤害反弹", -1, ""},
}};

const std::array<School, 5> ROLE_SCHOOL_T{{
    {"", "", -1, -1, -1},
    {"云霄宫",
     "云端有仙阙，\n霄汉落星辰。\n宫深剑气冷，\n一啸动乾坤。\n"
     "云霄宫立于九天之上，弟子修习剑诀与雷法，出手迅疾，以攻代守。",
     351, 147, 383},
    {"千月谷",
     "千峰藏明月，\n幽谷百草生。\n素手回春色，\n清音济苍生。\n"
     "千月谷隐于群山之间，弟子精通医术与音律，擅长疗伤与护持同伴。",
     352, 145, 384},
    {"般若寺",
     "般若照心灯，\n古寺钟声远。\n金身镇妖邪，\n一念渡万千。\n"
     "般若寺禅宗古刹，弟子修金身之法，坚如磐石，以守护众生为己任。",
     350, 146, 382},
    {"羽林卫",
     "羽箭破长空，\n林深铁骑鸣。\n卫国千里外，\n马踏万军营。\n"
     "羽林卫乃长安禁军，弟子精于枪术与兵法，冲锋陷阵，勇不可当。",
     353, 148, 385},
}};

// A wire grade of 2 reads row 3: 蓝色, colour 0x3AA9FF, particle 1001. The white and green rows have
// particle -1.
const std::array<Quality, 8> EQUIP_QUALITY{{
    {0xFFFFFF, "", -1, -1, -1},
    {0xFFFFFF, "白色", 200, 210, -1},
    {0x2FD24B, "绿色", 201, 211, -1},
    {0x3AA9FF, "蓝色", 202, 212, 1001},
    {0xC752FF, "紫色", 203, 213, 1002},
    {0xFF9A1F, "橙色", 204, 214, 1003},
    {0xFF3C3C, "红色", 205, 215, 1004},
    {0xFFE24A, "金色", 206, 216, 1005},
}};

const std::array<PetQuality, 7> PET_QUALITY{{
    {0xFFFFFF, "", -1, -1},
    {0xFFFFFF, "白", 300, 310},
    {0x2FD24B, "绿", 301, 311},
    {0x3AA9FF, "蓝", 302, 312},
    {0xC752FF, "紫", 303, 313},
    {0xFF9A1F, "橙", 304, 314},
    {0xFF3C3C, "红", 305, 315},
}};

// Neighbouring realms share a colour (rows 2 and 3, 4 and 5, 6 and 7, 8 and 9), so a colour does
// not identify a realm.
const std::array<Realm, 11> ROLE_REALM_T{{
    {0xFFFFFF, ""},
    {0xFFFFFF, "凡人"},
    {0x2FD24B, "练气"},
    {0x2FD24B, "筑基"},
    {0x3AA9FF, "金丹"},
    {0x3AA9FF, "元婴"},
    {0xC752FF, "化神"},
    {0xC752FF, "炼虚"},
    {0xFF9A1F, "合体"},
    {0xFF9A1F, "大乘"},
    {0xFF3C3C, "渡劫"},
}};

const std::array<PetSchool, 5> PETS_SCHOOL_T{{
    {"", -1, -1, ""},
    {"攻击型", 160, 170, "擅长输出伤害的武将。"},
    {"防御型", 161, 171, "擅长承受伤害、守护同伴的武将。"},
    {"辅助型", 162, 172, "擅长治疗与增益的武将。"},
    {"控制型", 163, 173, "擅长封印与削弱敌人的武将。"},
}};

const std::array<int, 4> XIANGQIAN_OPEN_LEVEL{0, 20, 30, 40};

const std::array<GodDetail, 5> GOD_DETAIL{{
    {0xFFFFFF, "", ""},
    {0xFF9A1F, "天神", "天神之力，提升攻击。"},
    {0x3AA9FF, "地神", "地神之力，提升防御。"},
    {0x2FD24B, "人神", "人神之力，提升生命。"},
    {0xC752FF, "鬼神", "鬼神之力，提升速度。"},
}};

// Rows follow the order of `ROLE_SCHOOL_T`; reordering one table means reordering the other.
const std::array<FactionActor, 5> FACTION_ACTOR{{
    {"", ""},
    {"yunxiao", "yunxiao_equip"},
    {"qianyue", "qianyue_equip"},
    {"boruo", "boruo_equip"},
    {"yulin", "yulin_equip"},
}};

const std::array<std::string_view, 4> FACTION_POSITION{"帮主", "副帮主", "长老", "帮众"};

// The range is tested while the number is still signed: -1 cast first would become a huge index.
std::string_view factionPositionName(std::int64_t position) {
  if (position < 0 || position >= static_cast<std::int64_t>(FACTION_POSITION.size())) return {};
  return FACTION_POSITION[static_cast<std::size_t>(position)];
}

const std::array<int, 7> CHILD_TAGID{0, 9001, 9002, 9003, 9004, 9005, 9006};

ScreenRows::ScreenRows(Client&)
    : effects_{
          // popups of the framework: they pop in over what is open
          {"guize", EffectRow{1, std::nullopt, 150, {2, "Widget"}, 1}},
          {"chushou", EffectRow{1, std::nullopt, 150, {2, "Widget"}, 1}},
          {"shiyong", EffectRow{1, std::nullopt, 150, {2, "Widget"}, 1}},
          {"wupinchakan", EffectRow{1, std::nullopt, 120, {2, "Widget"}, 1}},
          {"zhuangbeichakan", EffectRow{1, std::nullopt, 120, {2, "Widget"}, 1}},
          {"zhuangbeichakan2", EffectRow{1, std::nullopt, 120, {2, "Widget"}, 1}},
          {"chakan_main", EffectRow{1, std::nullopt, 100, {2, "Widget"}, 1}},
      } {}

// The pointer stays good while other rows are added, since map nodes do not move; replacing this
// screen's row changes what it points to.
const EffectRow* ScreenRows::effectRowFor(std::string_view screen) const {
  auto it = effects_.find(screen);
  return it == effects_.end() ? nullptr : &it->second;
}

const std::set<std::string, std::less<>>& NOSKIP_XML() {
  // Popups that stay over whatever a jump opens: an invitation waits for its answer, the notice
  // banners run their course.
  static const std::set<std::string, std::less<>> s{"qiecuoyaoqing", "zhujiemiantishi",
                                                    "zhujiemiantishi2"};
  return s;
}

}  // namespace pilgrim
