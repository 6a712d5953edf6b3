/*
 * Keeps another player's view and the own profile, sending the requests and reading the pushes
 * that fill them. A view comes in two halves: getRolePetsData replaces the rows, while
 * getEquipData only stages a slot map, which fitRolePetsEquips joins to its row when the request
 * completes. Staging lets the two pushes come in either order, as long as both are read before the
 * completion runs. The push readers take the fields in wire order, so their read calls must not be
 * reordered.
 */
#include "playerinfo/chakan_handle.h"

#include <utility>

#include "core/client.h"
#include "framework/constants.h"
#include "framework/effects/picture_service.h"
#include "framework/screens.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "playerinfo/chakan_requests.h"
#include "role/equip_reader.h"

namespace pilgrim::playerinfo {

namespace {

constexpr int kSlots = 7;

// Rows count from 1 and entry 0 is refused: for a table of size 5, rows 1 to 4 pass while 0 and 5
// do not.
template <class Table>
bool hasRow(const Table& t, std::int64_t row) {
  return row >= 1 && row < static_cast<std::int64_t>(t.size());
}

}  // namespace

// Drops the staged equipment along with the view, so slots read for one account cannot be joined
// to a row of the next. No change notice goes out.
void ChakanHandle::forget() {
  my_ = {};
  data_.clear();
  cross_ = 0;
  stagedPlayer_ = false;
  stagedPartner_.reset();
  staged_.reset();
}

void ChakanHandle::ziliao_Open(std::int64_t id, std::optional<ProxyPtr> toClose,
                               std::optional<std::int64_t> cross) {
  // The flag given is the flag sent, with this view's partner requests too; none is 0.
  cross_ = cross.value_or(0) != 0 ? 1 : 0;
  Client* c = &client_;
  // Held weakly because the screen may close while the request is out; there is then nothing left
  // to close.
  std::weak_ptr<Proxy> closing = toClose ? *toClose : nullptr;
  client_.get<ResponseService>().send(
      requests::ViewPlayer{.id = static_cast<std::int32_t>(id),
                           .cross = static_cast<std::int8_t>(cross_)},
      [c, closing] {
        auto& handle = c->get<ChakanHandle>();
        // The slots are joined before the view opens, so that its first drawing already finds
        // them. The old screen closes last, after the new one has been opened.
        handle.fitRolePetsEquips();
        c->get<Openers>().openIfBuilt(openers::ziliao_Main);
        if (auto p = closing.lock()) c->get<Screens>().close(p);
      });
}

void ChakanHandle::getRolePetsData(std::int64_t) {
  PushReader in(client_.host().network());
  std::vector<ViewedMember> rows;
  ViewedMember me;
  me.hero = true;
  me.id = in.i();
  me.actorname = in.s();
  me.name = in.s();
  me.pnpath = in.s();
  me.VIP = in.b();
  me.LV = in.h();
  me.sumfighting = in.i();
  // The five texts do not arrive in column order: 0, 1 and 3 are read from the push, while 2 and 4
  // are names looked up in the tables below.
  me.fdata[0] = std::to_string(in.i());
  // Sent from 0 while the tables count from 1, so a 0 on the wire becomes row 1. A partner's type
  // further down is used as sent.
  me.school = in.b() + 1;
  me.weapen = in.b();
  me.wing = in.b();
  me.fdata[1] = in.s();
  me.fdata[3] = in.s();
  me.jingjie = in.b() + 1;
  me.Motto = in.w();
  me.fuqi = in.s();
  me.isfuqi = in.b();
  me.isfriend = in.b();
  const std::int64_t realm = hasRow(ROLE_REALM_T, me.jingjie) ? me.jingjie : 1;
  me.namecolor = ROLE_REALM_T[static_cast<std::size_t>(realm)].nameColor;
  me.fdata[4] = std::string(ROLE_REALM_T[static_cast<std::size_t>(realm)].name);
  if (hasRow(ROLE_SCHOOL_T, me.school)) {
    const School& s = ROLE_SCHOOL_T[static_cast<std::size_t>(me.school)];
    me.emblem = std::pair<std::string, int>{"buttontpz", s.icon};
    me.fdata[2] = std::string(s.name);
  }
  // The player must be the first row: the equipment code takes data_.front() as him and looks for
  // partners from index 1.
  rows.push_back(std::move(me));
  const std::int64_t n = PushReader::count(in.b());
  // Ends early when the push runs out, so a count larger than the data does not add a long run of
  // blank rows.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    ViewedMember p;
    p.id = in.i();
    p.actorname = in.s();
    p.name = in.s();
    p.LV = in.h();
    p.fdata[0] = std::to_string(in.i());
    p.school = in.b();
    for (std::size_t f = 1; f < 5; ++f) p.fdata[f] = std::to_string(in.h());
    p.pinzhi = in.b() + 1;
    const std::int64_t q = hasRow(PET_QUALITY, p.pinzhi) ? p.pinzhi : 1;
    p.namecolor = PET_QUALITY[static_cast<std::size_t>(q)].nameColor;
    if (hasRow(PETS_SCHOOL_T, p.school)) {
      const PetSchool& t = PETS_SCHOOL_T[static_cast<std::size_t>(p.school)];
      p.pettypes = std::string(t.name);
      p.emblem = std::pair<std::string, int>{"ui", t.picture};
    }
    rows.push_back(std::move(p));
  }
  // True once a read has found too little data, not when the push has merely been read to its end;
  // a complete push passes.
  if (in.exhausted()) {
    client_.log().line("player view: the push ended early; the view stays as it was");
    return;
  }
  // The earlier rows go as a whole, and with them the slots already fetched for their partners.
  data_ = std::move(rows);
  changes.notify(ChakanChange::View);
}

void ChakanHandle::getEquipData(std::int64_t) {
  PushReader in(client_.host().network());
  const bool player = in.b() == 1;
  std::optional<std::int64_t> partner;
  // The id is on the wire only for a partner. Reading one for the player would shift all the
  // fields after it.
  if (!player) partner = in.i();
  role::SlotMap slots;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    const std::int64_t slot = in.b();
    const std::int64_t kind = in.b();
    auto record = std::make_shared<role::EquipRecord>();
    record->uid = slot;
    role::getRoleEquipInfoMode(in, *record, kind);
    if (slot < 0 || slot >= kSlots) {
      // The slot is skipped, its record read so the rest of the push stays in step.
      client_.log().line("player view equipment: slot " + std::to_string(slot) +
                         " is not one of the seven; skipped");
      continue;
    }
    // A slot named twice keeps the later record.
    slots[static_cast<std::size_t>(slot)] = std::move(record);
  }
  if (in.exhausted()) {
    client_.log().line("player view equipment: the push ended early; nothing changed");
    return;
  }
  // Slots the push left out get a blank record carrying their number, so readers find a record in
  // each of the seven. A push with slots 0 and 3 has 1, 2, 4, 5 and 6 filled here.
  for (int k = 0; k < kSlots; ++k) {
    auto& s = slots[static_cast<std::size_t>(k)];
    if (!s) {
      s = std::make_shared<role::EquipRecord>();
      s->uid = k;
    }
  }
  stagedPlayer_ = player;
  stagedPartner_ = partner;
  staged_ = std::move(slots);
}

void ChakanHandle::fitRolePetsEquips() {
  if (!staged_) return;
  ViewedMember* target = nullptr;
  if (stagedPlayer_) {
    if (!data_.empty()) target = &data_.front();
  } else {
    // Starts at 1 so that a partner's slots cannot land on the player's row, even if the ids were
    // equal.
    for (std::size_t k = 1; k < data_.size() && !target; ++k) {
      if (stagedPartner_ && data_[k].id == *stagedPartner_) target = &data_[k];
    }
  }
  // Slots whose row is not in the view are not attached, and no notice is sent.
  if (!target) return;
  // The map is copied but its records are shared pointers, so the row and the staged map refer to
  // the same records.
  target->zbs = staged_;
  changes.notify(ChakanChange::Equipment);
}

void ChakanHandle::viewRolePetsEquips(std::function<void()> then, int index) {
  if (index < 0 || index >= static_cast<int>(data_.size())) return;
  const ViewedMember& row = data_[static_cast<std::size_t>(index)];
  // Slots already there make `then` run at once, inside this call; otherwise it runs later, from
  // the completion.
  if (row.zbs) {
    if (then) then();
    return;
  }
  if (row.hero) return;
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::ViewPartnerEquipment{.player = static_cast<std::int32_t>(data_.front().id),
                                     .partner = static_cast<std::int32_t>(row.id),
                                     .cross = static_cast<std::int8_t>(cross_)},
      [c, then = std::move(then)] {
        c->get<ChakanHandle>().fitRolePetsEquips();
        // Runs whether or not the slots found their row, so the caller should still check zbs.
        if (then) then();
      });
}

void ChakanHandle::gerenziliao_Open() {
  Client* c = &client_;
  client_.get<ResponseService>().send(requests::ViewMyInfo{}, [c] {
    auto& handle = c->get<ChakanHandle>();
    c->get<Openers>().openIfBuilt(openers::ziliao_main_Open);
  });
}

void ChakanHandle::getMyInfoData(std::int64_t) {
  PushReader in(client_.host().network());
  // Starts from the current profile because the push does not carry every field: npnpath, for one,
  // has to survive it.
  MyInfo m = my_;
  m.pnpath = in.s();
  m.xgncgold = in.h();
  m.sign = in.w();
  m.yaoqingma = in.s();
  m.haserweima = in.b();
  // The two strings are on the wire only when the flag is 1; with another value the earlier ones
  // stay.
  if (m.haserweima == 1) {
    m.erweimaurl = in.s();
    m.erweimapic = in.s();
  }
  if (in.exhausted()) {
    client_.log().line("own profile: the push ended early; the profile stays as it was");
    return;
  }
  my_ = std::move(m);
  changes.notify(ChakanChange::Profile);
}

void ChakanHandle::zialiaoshangchuan_getSvrData() {
  PushReader in(client_.host().network());
  std::string name = in.s();
  if (in.exhausted()) {
    client_.log().line("avatar upload name: the push ended early; ignored");
    return;
  }
  // The name becomes a file the cropper writes and the transfer posts: a plain name only.
  if (!isPlainPictureName(name)) {
    client_.log().line("avatar upload name: \"" + name + "\" is not a plain file name; refused");
    // A refused name also drops the one before it, so sendUploadedName sends nothing until a good
    // name comes.
    my_.npnpath.reset();
    return;
  }
  my_.npnpath = std::move(name);
}

// A kind other than 0, 1 or 2 sends nothing, and `done` is then not run.
void ChakanHandle::xiugaiziliao(const ProxyPtr& owner, std::function<void()> done,
                                std::int64_t kind, const std::string& value) {
  auto& responses = client_.get<ResponseService>();
  const auto k = static_cast<std::int8_t>(kind);
  if (kind == 0) {
    responses.send(requests::RestoreAvatar{.kind = k}, std::move(done), owner);
  } else if (kind == 1) {
    responses.send(requests::ChangeNickname{.kind = k, .name = value}, std::move(done), owner);
  } else if (kind == 2) {
    responses.send(requests::ChangeSignature{.kind = k, .sign = LongText{value}}, std::move(done),
                   owner);
  }
}

void ChakanHandle::inputduihuan(std::function<void()> done, const std::string& code) {
  client_.get<ResponseService>().send(requests::ActivationCode{.code = code}, std::move(done));
}

void ChakanHandle::sendUploadedName(std::function<void()> done) {
  // Without a name there is no request, and `done` does not run.
  if (!my_.npnpath) return;
  // Copied because another push may change npnpath while the request is out; the avatar must
  // become the name that was sent.
  const std::string name = *my_.npnpath;
  Client* c = &client_;
  client_.get<ResponseService>().send(requests::UploadedName{.name = name},
                                      [c, name, done = std::move(done)] {
                                        c->get<ChakanHandle>().setAvatar(name);
                                        if (done) done();
                                      });
}

}  // namespace pilgrim::playerinfo
