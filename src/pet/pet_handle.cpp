/*
 * Turns the server's pet pushes into records held in memory and turns the screens' wishes into
 * requests. A push reader fills a local record in the push's own order, tests after the last field
 * whether the data ran out, and then stores the record without notifying `changes`. Request
 * methods narrow their numbers to the message's field sizes and hand the callback to the
 * ResponseService; those that ask for a skill or training tab first note the pet, and the matching
 * reader uses that note.
 */
#include "pet/pet_handle.h"

#include <algorithm>
#include <utility>

#include "core/client.h"
#include "framework/constants.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "pet/requests.h"

namespace pilgrim::pet {

namespace {

// Rows 1-7 of EQUIP_QUALITY (index 0 unused).
constexpr std::int64_t kQualityRows = static_cast<std::int64_t>(EQUIP_QUALITY.size()) - 1;

bool hasRow(std::int64_t row) { return row >= 1 && row <= kQualityRows; }

}  // namespace

// Falls back to row 1 when quality plus offset is no row, so the result can index EQUIP_QUALITY
// unchecked. A sum of 4 gives row 4; sums of 0 and 8 both give row 1.
std::size_t petQualityRow(std::int64_t quality) {
  const std::int64_t row = quality + PET_QUALITY_OFFSET_VALUE;
  return static_cast<std::size_t>(hasRow(row) ? row : 1);
}

// Items sit one row lower than pets of the same quality number: where petQualityRow() gives 4,
// this gives 3.
std::size_t itemQualityRow(std::int64_t quality) {
  const std::int64_t row = quality + PET_QUALITY_OFFSET_VALUE - 1;
  return static_cast<std::size_t>(hasRow(row) ? row : 1);
}

// The sum here is one above the pet's own row. From row 5 it gives 6; from row 6 it would give 7,
// which the strict `<` refuses, so the pet's own row 6 comes back, and row 7 likewise stays 7.
std::size_t nextQualityRow(std::int64_t quality) {
  const std::int64_t next = quality + PET_QUALITY_OFFSET_VALUE + 1;
  // The last row is never shown as the next frame.
  if (next >= 1 && next < kQualityRows) return static_cast<std::size_t>(next);
  return petQualityRow(quality);
}

// ---------------------------------------------------------------- state

PetEntry* PetHandle::find(std::int64_t id) {
  // The first match wins. The pointer leads into the vector itself, so it must not be kept across
  // a call that replaces, clears or erases from list_.
  auto it = std::find_if(list_.begin(), list_.end(), [id](const PetEntry& e) { return e.id == id; });
  return it == list_.end() ? nullptr : &*it;
}

const PetEntry* PetHandle::entry(std::int64_t id) const {
  return const_cast<PetHandle*>(this)->find(id);
}

std::int64_t PetHandle::pushTarget(const std::optional<std::int64_t>& askedFor) const {
  return askedFor.value_or(currectPetId_);
}

// Moves one record per call. With three answers queued, three calls show them in the order they
// came, and a fourth returns false without notifying. The front is popped before the notification,
// so a follower that looks at the queue sees just the answers still waiting.
bool PetHandle::applyQueuedExp() {
  if (expQueue_.empty()) return false;
  expData_ = std::move(expQueue_.front());
  expQueue_.pop_front();
  changes.notify(PetChange::ExpItems);
  return true;
}

void PetHandle::released(std::int64_t pet) {
  const auto gone = std::remove_if(list_.begin(), list_.end(),
                                   [pet](const PetEntry& e) { return e.id == pet; });
  if (gone == list_.end()) return;
  list_.erase(gone, list_.end());
  changes.notify(PetChange::Pets);
}

// Goes further than pet_mainface_open(): consume_, the exp-item records and the formation are
// cleared too. It sends no notification, so a screen still open is not redrawn from here.
void PetHandle::resetAccount() {
  list_.clear();
  currectPetId_ = -1;
  consume_ = 0;
  isUsePropFail_ = false;
  skillFor_.reset();
  trainFor_.reset();
  expData_.reset();
  expQueue_.clear();
  evolution_ = {};
  marrow_ = {};
  awake_ = {};
  study_ = {};
  formation_.reset();
}

// Both pets are found before either is changed. With pets on seats 2 and 5, a move from 2 to 5
// sets the second pet to 2 and the first to 5; with seat 5 empty just the mover changes. The array
// order stays as it was, so after a move a pet's index no longer tells its seat.
void PetHandle::movePetSeat(std::int64_t from, std::int64_t to) {
  if (!formation_) return;
  SeatPet* mover = nullptr;
  SeatPet* other = nullptr;
  for (SeatPet& p : formation_->pets) {
    // An empty place got no seat number from the push, so its `seat` must not be compared.
    if (!p.isHave) continue;
    if (p.seat == from && !mover) mover = &p;
    else if (p.seat == to && !other) other = &p;
  }
  if (!mover) return;
  if (other) other->seat = from;
  mover->seat = to;
}

void PetHandle::takeAwakenedLook(std::int64_t pet) {
  PetEntry* e = find(pet);
  if (!e) return;
  // The awakening push carries no pet id, and awake_ holds the last one read, so the caller must
  // name the pet that push was about.
  e->actorName = awake_.actorname;
  if (e->info) e->info->actorname = awake_.actorname;
}

// ---------------------------------------------------------------- pushes

void PetHandle::getLeftListData() {
  PushReader in(client_.host().network());
  std::vector<PetEntry> list;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    PetEntry e;
    e.id = in.i();
    e.name = in.s();
    e.actorName = in.s();
    e.fightmark = in.b();
    e.quality = in.b();
    list.push_back(std::move(e));
  }
  const std::int64_t consume = in.h();
  if (in.exhausted()) {
    client_.log().line("pet list push: the push ended early; it is dropped");
    return;
  }
  // Pets that stay keep their cached tabs; the list's quality is the newer one.
  for (PetEntry& e : list) {
    // find() still searches the old list_ here, so the cached tabs must be carried over before the
    // new list replaces it. A pet new to the list starts with no tabs, and one missing from the
    // push loses its tabs.
    const PetEntry* held = find(e.id);
    if (!held) continue;
    e.info = held->info;
    e.skill = held->skill;
    e.train = held->train;
    if (e.info) e.info->quality = e.quality;
  }
  list_ = std::move(list);
  consume_ = consume;
}

void PetHandle::getTabPagePetData() {
  PushReader in(client_.host().network());
  const std::int64_t id = in.i();
  PetInfoRecord r;
  r.actorname = in.s();
  r.fight = in.i();
  r.level = in.h();
  r._exp = in.i();
  r.nextExp = in.i();
  r.quality = in.b();
  r.intro = in.w();
  r.area = in.b();
  r.desc = in.w();
  for (auto& d : r.areaDesc) d = in.w();
  if (in.exhausted()) {
    client_.log().line("pet information push: the push ended early; it is dropped");
    return;
  }
  PetEntry* e = find(id);
  if (!e) {
    client_.log().formatLog("pet information push: pet %d is not in the list; it is dropped",
                            static_cast<long long>(id));
    return;
  }
  e->quality = r.quality;
  e->info = std::move(r);
}

void PetHandle::getTabPagePetSkillData() {
  PushReader in(client_.host().network());
  PetSkillRecord r;
  r.awake = in.b();
  r.unlockNum = in.b();
  r.iconId = in.i();
  r.iconName = in.s();
  r.iconDesc = in.w();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    PetSkill s;
    s.iconId = in.i();
    s.name = in.s();
    s.desc = in.w();
    r.skills.push_back(std::move(s));
  }
  if (in.exhausted()) {
    client_.log().line("pet skill push: the push ended early; it is dropped");
    return;
  }
  PetEntry* e = find(pushTarget(skillFor_));
  if (!e) {
    client_.log().line("pet skill push: no pet is in view; it is dropped");
    return;
  }
  e->skill = std::move(r);
}

void PetHandle::getTabPagePetTrainData() {
  PushReader in(client_.host().network());
  PetTrainRecord r;
  r.wild = in.h();
  r.sprite = in.h();
  r.agility = in.h();
  r.tenacity = in.h();
  r.maxValue = in.h();
  for (auto& p : r.prop) p = in.i();
  if (in.exhausted()) {
    client_.log().line("pet training push: the push ended early; it is dropped");
    return;
  }
  PetEntry* e = find(pushTarget(trainFor_));
  if (!e) {
    client_.log().line("pet training push: no pet is in view; it is dropped");
    return;
  }
  e->train = r;
}

void PetHandle::getPetAddExperienceData() {
  PushReader in(client_.host().network());
  PetExpItemRecord r;
  for (auto& item : r.items) {
    item.propId = in.i();
    item.propNums = in.i();
    item.iconIdx = in.h();
    item.quality = in.b();
    item.desc = in.w();
  }
  r.dataCount = in.i();
  if (in.exhausted()) {
    client_.log().line("pet exp item push: the push ended early; it is dropped");
    return;
  }
  // A record with dataCount 0 becomes the current one at once; any other waits for
  // applyQueuedExp(). After pushes counted 0, 1 and 2, expData_ holds the first, and two calls
  // later the third.
  if (r.dataCount == 0) {
    expData_ = std::move(r);
  } else {
    expQueue_.push_back(std::move(r));
  }
}

void PetHandle::getEvolutionData() {
  PushReader in(client_.host().network());
  const std::int64_t highest = in.b();
  std::string cur, max;
  // At the highest grade (1) the push ends after this byte. Reading the texts anyway would run
  // past its end and get the push dropped.
  if (highest != 1) {
    cur = in.w();
    max = in.w();
  }
  if (in.exhausted()) {
    client_.log().line("pet evolution push: the push ended early; it is dropped");
    return;
  }
  evolution_.isHighest = highest;
  // At the highest grade the texts stay as they were.
  if (highest != 1) {
    evolution_.curNumDesc = std::move(cur);
    evolution_.maxNumDesc = std::move(max);
  }
}

void PetHandle::getPetMarrowData() {
  PushReader in(client_.host().network());
  PetMarrowRecord r;
  r.curNumDesc = in.w();
  r.maxNumDesc = in.w();
  if (in.exhausted()) {
    client_.log().line("pet wash push: the push ended early; it is dropped");
    return;
  }
  marrow_ = std::move(r);
}

void PetHandle::getPetSkillAwakeData() {
  PushReader in(client_.host().network());
  PetSkillAwakeRecord r;
  r.actorname = in.s();
  for (auto& p : r.prop) {
    p.value = in.i();
    p.gain = in.i();
  }
  r.curNumDesc = in.w();
  r.maxNumDesc = in.w();
  if (in.exhausted()) {
    client_.log().line("pet awakening push: the push ended early; it is dropped");
    return;
  }
  awake_ = std::move(r);
}

void PetHandle::getPetSkillStudyData() {
  PushReader in(client_.host().network());
  PetSkillStudyRecord r;
  for (auto& way : r.ways) {
    way.propNums = in.i();
    way.propDesc = in.w();
  }
  r.tips = in.w();
  if (in.exhausted()) {
    client_.log().line("pet skill learning push: the push ended early; it is dropped");
    return;
  }
  study_ = std::move(r);
}

void PetHandle::getPetFormationData() {
  PushReader in(client_.host().network());
  PetFormationRecord r;
  // A seat is a fighter part followed by a pet part, each led by a presence byte. The other fields
  // follow just when that byte is 1, so reading them for an empty seat would shift everything
  // after it.
  for (int seat = 0; seat < kSeats; ++seat) {
    SeatFighter& f = r.objs[static_cast<std::size_t>(seat)];
    f.isHave = in.b() == 1;
    if (f.isHave) {
      f.actorname = in.s();
      f.isAttack = in.b();
      f.isHero = in.b();
    }
    SeatPet& p = r.pets[static_cast<std::size_t>(seat)];
    p.isHave = in.b() == 1;
    if (p.isHave) {
      p.seat = seat + 1;
      p.actorname = in.s();
      p.name = in.s();
      p.quality = in.b();
      p.equipColor = EQUIP_QUALITY[petQualityRow(p.quality)].nameColor;
    }
  }
  r.curEmbattle = in.s();
  r.activeFieldId = in.b();
  r.activeFieldName = in.s();
  const bool withFields = in.b() == 0;
  std::vector<PetField> pushed;
  if (withFields) {
    const std::int64_t n = PushReader::count(in.b());
    for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
      PetField f;
      f.id = in.b();
      f.nameIconId = in.h();
      f.iconId = in.h();
      f.name = in.s();
      f.desc = in.s();
      pushed.push_back(std::move(f));
    }
  }
  // This test has to come before the held fields are moved out below: giving up after that move
  // would leave formation_ without its field list.
  if (in.exhausted()) {
    client_.log().line("pet embattle push: the push ended early; it is dropped");
    return;
  }
  // The field list stays from push to push; a pushed list overwrites its own count of entries.
  if (formation_) r.fields = std::move(formation_->fields);
  // With four fields held and two pushed, the first two are overwritten and the last two stay;
  // with none held, the pushed ones are appended.
  for (std::size_t k = 0; k < pushed.size(); ++k) {
    if (k < r.fields.size()) {
      r.fields[k] = std::move(pushed[k]);
    } else {
      r.fields.push_back(std::move(pushed[k]));
    }
  }
  formation_ = std::move(r);
}

// ---------------------------------------------------------------- requests

namespace {
std::int32_t id32(std::int64_t v) { return static_cast<std::int32_t>(v); }
}  // namespace

void PetHandle::sendSelectListPet(std::int64_t pet, std::int64_t tab, Callback done) {
  // Set before sending, so the push that comes ahead of the completion already finds its pet. Tab
  // 0 needs no note because the information push names its pet.
  if (tab == 1) skillFor_ = pet;
  if (tab == 2) trainFor_ = pet;
  client_.get<ResponseService>().send(
      requests::ViewPet{.pet = id32(pet), .tab = static_cast<std::uint8_t>(tab)}, std::move(done));
}

void PetHandle::sendPetModifyName(std::int64_t pet, const std::string& name, Callback done) {
  client_.get<ResponseService>().send(requests::Rename{.pet = id32(pet), .name = name},
                                      std::move(done));
}

void PetHandle::sendPetAddExperience(std::int64_t pet, Callback done) {
  client_.get<ResponseService>().send(requests::ViewLevelUp{.pet = id32(pet)}, std::move(done));
}

void PetHandle::PetAddExperienceUseItem(std::int64_t pet, std::int64_t item, std::int64_t count,
                                        std::int64_t counter, Callback done) {
  client_.get<ResponseService>().send(
      requests::UseProp{.pet = id32(pet), .item = id32(item),
                        .count = static_cast<std::int16_t>(count), .counter = id32(counter)},
      std::move(done));
}

// Unlike sendSelectListPet(), this uses a different message for each of its two tabs. For a tab
// other than 1 or 2 `done` is discarded and does not run, so nothing may wait for it.
void PetHandle::sendPetClickButtonChange(std::int64_t pet, std::int64_t tab, Callback done) {
  auto& net = client_.get<ResponseService>();
  if (tab == 1) {
    skillFor_ = pet;
    net.send(requests::ViewSkills{.pet = id32(pet)}, std::move(done));
  } else if (tab == 2) {
    trainFor_ = pet;
    net.send(requests::ViewTraining{.pet = id32(pet)}, std::move(done));
  }
}

// One message with two meanings: 0 asks for the embattle view, a pet's id toggles that pet's fight
// mark.
void PetHandle::sendZhenxing(std::int64_t value, Callback done) {
  client_.get<ResponseService>().send(requests::Zhenxing{.pet = id32(value)}, std::move(done));
}

bool PetHandle::sendPetEmbattleRequest(Callback done) {
  if (client_.get<ResponseService>().hasCompletion(messagecode::C_UI_VIEW_PET_ZHENXING)) {
    client_.log().line("pet embattle view: a fight toggle is still out; nothing is sent");
    return false;
  }
  sendZhenxing(0, std::move(done));
  return true;
}

bool PetHandle::sendPetBattleStateRequest(std::int64_t pet, Callback done) {
  if (client_.get<ResponseService>().hasCompletion(messagecode::C_UI_VIEW_PET_ZHENXING)) {
    client_.log().line("pet fight toggle: the embattle view is still out; nothing is sent");
    return false;
  }
  sendZhenxing(pet, std::move(done));
  return true;
}

void PetHandle::sendPetEvolve(std::int64_t pet, Callback done) {
  client_.get<ResponseService>().send(requests::ViewEvolution{.pet = id32(pet)}, std::move(done));
}
void PetHandle::sendPetEvolveSure(std::int64_t pet, Callback done) {
  client_.get<ResponseService>().send(requests::Evolve{.pet = id32(pet)}, std::move(done));
}
void PetHandle::sendPetWahPropertyForm(std::int64_t pet, Callback done) {
  client_.get<ResponseService>().send(requests::ViewWash{.pet = id32(pet)}, std::move(done));
}
void PetHandle::sendPetWahProperty(std::int64_t pet, Callback done) {
  client_.get<ResponseService>().send(requests::Wash{.pet = id32(pet)}, std::move(done));
}
void PetHandle::sendpetSkillWakeForm(std::int64_t pet, Callback done) {
  client_.get<ResponseService>().send(requests::ViewAwaken{.pet = id32(pet)}, std::move(done));
}
void PetHandle::sendPetSkillAwakeSure(std::int64_t pet, Callback done) {
  client_.get<ResponseService>().send(requests::Awaken{.pet = id32(pet)}, std::move(done));
}
void PetHandle::sendpetSkillStudyForm(std::int64_t pet, Callback done) {
  client_.get<ResponseService>().send(requests::ViewLearn{.pet = id32(pet)}, std::move(done));
}
void PetHandle::sendpetSkillStudySure(std::int64_t pet, std::int64_t choice, Callback done) {
  client_.get<ResponseService>().send(
      requests::Learn{.pet = id32(pet), .choice = static_cast<std::uint8_t>(choice)},
      std::move(done));
}
void PetHandle::sendPetFree(std::int64_t pet, Callback done) {
  client_.get<ResponseService>().send(requests::Release{.pet = id32(pet)}, std::move(done));
}
// The message counts seats from 0, while movePetSeat() counts them from 1: a move drawn from 3 to
// 5 is sent as 2 and 4.
void PetHandle::sendChangePetPosition(std::int64_t from, std::int64_t to, Callback done) {
  client_.get<ResponseService>().send(
      requests::MoveSeat{.from = static_cast<std::uint8_t>(from),
                         .to = static_cast<std::uint8_t>(to)},
      std::move(done));
}

// Dropping the list drops the cached tabs too, so a new visit asks for them again. consume_, the
// exp-item records and the formation are kept. By the time the callback runs, the list push has
// refilled list_, so the screen opens on the new pets.
void PetHandle::pet_mainface_open() {
  list_.clear();
  evolution_ = {};
  marrow_ = {};
  awake_ = {};
  study_ = {};
  currectPetId_ = -1;
  isUsePropFail_ = false;
  skillFor_.reset();
  trainFor_.reset();
  Client* c = &client_;
  client_.get<ResponseService>().send(requests::ViewAllPets{}, [c] {
    auto& self = c->get<PetHandle>();
    c->get<Openers>().openIfBuilt(openers::PetOpen);
  });
}

}  // namespace pilgrim::pet
