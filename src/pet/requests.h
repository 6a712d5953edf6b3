// What the pets ask of the server (network/request.h).
#pragma once

#include <cstdint>
#include <string>

#include "network/request.h"

namespace pilgrim::pet::requests {

PILGRIM_REQUESTS(
    (ViewAllPets, C_UI_VIEW_ALL_PETS),
    // tab 0 information, 1 skills, 2 training
    (ViewPet, C_UI_VIEW_THE_PET, (std::int32_t, pet), (std::uint8_t, tab)),
    (Rename, C_UI_CHANGE_PET_NAME, (std::int32_t, pet), (std::string, name)),
    (ViewLevelUp, C_UI_VIEW_PET_LEVELUP, (std::int32_t, pet)),
    (UseProp, C_UI_PET_USE_PROP, (std::int32_t, pet), (std::int32_t, item), (std::int16_t, count),
     (std::int32_t, counter)),
    (ViewSkills, C_UI_VIEW_PET_SKILLS, (std::int32_t, pet)),
    (ViewTraining, C_UI_VIEW_PET_ATTRIS, (std::int32_t, pet)),
    // 0 asks for the embattle data; a pet id toggles that pet's fighting state
    (Zhenxing, C_UI_VIEW_PET_ZHENXING, (std::int32_t, pet)),
    (ViewEvolution, C_UI_VIEW_PET_EVOLUTION, (std::int32_t, pet)),
    (Evolve, C_UI_PET_EVOLUTION, (std::int32_t, pet)),
    (ViewWash, C_UI_VIEW_PET_GODHOOD, (std::int32_t, pet)),
    (Wash, C_UI_PET_UP_GODHOOD, (std::int32_t, pet)),
    (ViewAwaken, C_UI_VIEW_PET_AWEKEN, (std::int32_t, pet)),
    (Awaken, C_UI_PET_AWEKEN, (std::int32_t, pet)),
    (ViewLearn, C_UI_VIEW_PET_LEARN_SKILL, (std::int32_t, pet)),
    (Learn, C_UI_PET_LEARN_SKILL, (std::int32_t, pet), (std::uint8_t, choice)),
    (Release, C_UI_RELEASE_PET, (std::int32_t, pet)),
    // seats counted from 0
    (MoveSeat, C_UI_PET_MOVE_SEAT, (std::uint8_t, from), (std::uint8_t, to)));

}  // namespace pilgrim::pet::requests
