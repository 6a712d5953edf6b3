// What the skill and spirit screens ask of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::skills::requests {

PILGRIM_REQUESTS(
    // The skills of a member: the hero (1, -1) or a partner (0, its id).
    (ViewSkills, C_UI_VIEW_SKILL, (std::uint8_t, hero), (std::int32_t, partnerId)),
    // One level (one-key 0) or as many as the money allows (1) of a skill.
    (UpgradeHeroSkill, C_UI_UPLEVEL_SKILL, (std::uint8_t, hero), (std::uint8_t, oneKey),
     (std::int32_t, skillId)),
    (UpgradePartnerSkill, C_UI_UPLEVEL_SKILL, (std::uint8_t, hero), (std::uint8_t, oneKey),
     (std::int32_t, skillId), (std::int32_t, partnerId)),
    (ViewSpirit, C_UI_VIEW_YUANSHEN),
    (RaiseSpirit, C_UI_YUANSHEN_LVLUP),
    // The totals of another spirit level (the node tapped, from 0).
    (PreviewSpiritLevel, C_UI_VIEW_YUANSHENATT, (std::uint8_t, level)));

}  // namespace pilgrim::skills::requests
