// The hero and partner records: the worn-equipment push, the equipment reader, the partner order
// and seats, titles, godhood and the reset at a change of account.
#include <gtest/gtest.h>

#include "network/handle_base.h"
#include "network/push_reader.h"
#include "role/equip_reader.h"
#include "role_fixture.h"

namespace pilgrim::testing {
namespace {

using role::EquipPtr;

// One equipment record is shared by three tables: the hero slots, the equip array of the hero
// record and the forge's hero member. A later push refills that object in place, so a pointer
// taken once follows the slot through taking off and replacing. The test compares pointers, not
// contents, because equal copies would drift apart at the next push.
TEST_F(RoleTest, TheSwordIsOneObjectInTheHeroSlotTheSlotMapAndTheForge) {
  Piece sword;
  pushWorn(std::nullopt, {{0, &sword}});
  ASSERT_TRUE(role().zhujue());
  EquipPtr inMap = (*role().zhujue())[0];
  ASSERT_TRUE(inMap);
  EXPECT_EQ(role().role_data()->equip[0], inMap);
  ASSERT_TRUE(forge().hero()->zbs);
  EXPECT_EQ((*forge().hero()->zbs)[0], inMap);
  EXPECT_EQ(inMap->name, "金箍棒");
  EXPECT_EQ(inMap->uid, 0);
  EXPECT_EQ(inMap->types, 0);
  ASSERT_TRUE(inMap->actor);
  EXPECT_EQ(inMap->actor->actionId, 12);

  // the forge fetches a strengthen preview for it
  forge().Strength_Open();
  // The preview push is delivered before its request is completed, and the record is inspected
  // after both steps. The 900 written here is the value that comes back as intens->cost.
  h.push(modcode::UI_TYPE_ENCHANT, sim::PushWriter().b(1).b(0).b(0).i(900).i(1).h(6).i(15).i(8));
  h.complete(messagecode::C_UI_VIEW_EQUIPS);
  ASSERT_TRUE(inMap->intens);
  EXPECT_EQ(inMap->intens->cost, 900);

  // the slot taken off: the same object, emptied, with the forge's preview still on it
  pushWorn(std::nullopt, {{0, nullptr}});
  EXPECT_EQ((*role().zhujue())[0], inMap);
  EXPECT_EQ(role().role_data()->equip[0], inMap);
  EXPECT_EQ((*forge().hero()->zbs)[0], inMap);
  // An emptied slot is a record with types -1, not a null pointer. Its uid stays 0, the number of
  // the slot.
  EXPECT_EQ(inMap->types, -1);
  EXPECT_EQ(inMap->uid, 0);
  EXPECT_TRUE(inMap->name.empty());
  EXPECT_FALSE(inMap->actor);
  EXPECT_FALSE(inMap->icon);
  EXPECT_FALSE(inMap->body);
  ASSERT_TRUE(inMap->intens);
  EXPECT_EQ(inMap->intens->cost, 900);

  // another piece in the slot: no field of the former one, the preview stays
  Piece staff;
  // The second piece differs from the sword wherever a leftover would show: another name, no stat
  // lines, and a first gem slot without a gem where the sword had one with a picture.
  staff.name = "九环锡杖";
  staff.gems = {-2, -2, -2};
  staff.lines = {};
  pushWorn(std::nullopt, {{0, &staff}});
  EXPECT_EQ((*role().zhujue())[0], inMap);
  EXPECT_EQ(inMap->name, "九环锡杖");
  EXPECT_TRUE(inMap->body->basestats.empty());
  EXPECT_EQ(inMap->body->embedstones[0].state, -2);
  // The sword's first gem had state -1 and icon 40. State -2 carries no icon, so an icon found
  // here would be the former gem's.
  EXPECT_FALSE(inMap->body->embedstones[0].icon);
  EXPECT_TRUE(inMap->intens);
}

// The flags arrive as one decimal number whose digits are separate marks: hundreds for isintens,
// tens for isstarup, units for isinlay. So 110 gives 1, 1, 0 and 101 gives 1, 0, 1. The last case
// is the one that tells tens and units apart in both directions, together with 110.
TEST_F(RoleTest, TheWornReaderSplitsTheFlagsAndNamesLinesAndGems) {
  struct Case {
    std::int64_t flags, intens, starup, inlay;
  };
  for (const Case& c : {Case{110, 1, 1, 0}, Case{0, 0, 0, 0}, Case{111, 1, 1, 1},
                        Case{101, 1, 0, 1}}) {
    Piece p;
    p.flags = c.flags;
    p.lines = {{0, 120, 10}, {9, 30, 0}};  // attack (row 1), and row 10 without an icon
    pushWorn(std::nullopt, {{1, &p}});
    const auto& body = *(*role().zhujue())[1]->body;
    EXPECT_EQ(*body.isintens, c.intens) << c.flags;
    EXPECT_EQ(*body.isstarup, c.starup) << c.flags;
    EXPECT_EQ(*body.isinlay, c.inlay) << c.flags;
  }
  // The record now holds the piece of the last case, flags 101. The checks from here on concern
  // fields that are the same in all four cases.
  const auto& r = *(*role().zhujue())[1];
  // The wire grade 3 is stored as 4, and the quality word "紫色" goes with the stored grade.
  EXPECT_EQ(r.equipgrade, 4);
  EXPECT_EQ(r.look->levelquality, "紫色");
  ASSERT_EQ(r.body->basestats.size(), 2u);
  // Stat types are shifted by one like the grade: wire type 0 becomes row 1, wire type 9 becomes
  // row 10.
  EXPECT_EQ(r.body->basestats[0].statstype, 1);
  EXPECT_EQ(*r.body->basestats[0].statsname, "攻击");
  EXPECT_EQ(r.body->basestats[0].startUp, 10);
  // A stat line whose row has no icon keeps its place in basestats but gets neither name nor icon,
  // so readers of the list must expect both to be unset.
  EXPECT_FALSE(r.body->basestats[1].statsname);
  EXPECT_FALSE(r.body->basestats[1].statsicon);
  const auto& gems = r.body->embedstones;
  EXPECT_EQ(gems[0].icon->actionId, 40);
  EXPECT_EQ(gems[0].icon->actorname, "icon");
  EXPECT_EQ(*gems[0].statsname, "攻击");
  EXPECT_EQ(gems[1].state, -2);
  // The third gem slot has state -3 and takes its opening level from the table by its position
  // counted from 1, hence index 3 for gems[2].
  EXPECT_EQ(*gems[2].openlevel, XIANGQIAN_OPEN_LEVEL[3]);
}

// The same bytes are read as worn piece, bag piece and full item record, so each difference found
// below comes from the variant and not from the input.
TEST_F(RoleTest, TheThreeVariantsOfTheBodyDifferOnlyWhereTheyShould) {
  // An inlaid gem on row 10, which has a name but no icon.
  sim::PushWriter body;
  // The values follow the order of Piece::body: star, enchant, fighting, subtype, description,
  // flags, a line count of 0, then three gem slots. The first gem has icon 520, level 1, wire type
  // 9 (row 10) and 4 %.
  body.b(2).h(5).i(300).b(1).w("d").b(110).b(0).b(-1).h(520).b(1).b(9).i(4).b(-2).b(-2);
  constexpr std::uint16_t kProbe = 0x7F00;  // a module code no row reads
  // The reader needs a push under way, so a hook on the probe code calls it from inside the
  // delivery. The push has run the hook by the time it returns, which is why the record can be
  // returned filled.
  auto read = [&](role::BodyVariant v) {
    role::EquipRecord r;
    h.client.get<ModuleHooks>().set(kProbe, [&] {
      PushReader in(h.host.network());
      role::readEquipBody(in, r, v);
    });
    h.push(kProbe, body);
    return r;
  };
  auto worn = read(role::BodyVariant::Worn);
  auto bag = read(role::BodyVariant::Bag);
  auto item = read(role::BodyVariant::Item);
  // The worn variant takes the gem's name from the row even without an icon, while the bag variant
  // leaves the name unset for such a row.
  EXPECT_EQ(*worn.body->embedstones[0].statsname, "防御穿透");
  EXPECT_FALSE(bag.body->embedstones[0].statsname);
  EXPECT_EQ(bag.body->embedstones[0].icon->actorname, "icon");
  // the full item record drops the flags and takes the gem's picture by the icon-id rule
  EXPECT_FALSE(item.body->isintens);
  EXPECT_EQ(item.body->embedstones[0].icon->actorname, "icon3");
  // Icon id 520 becomes picture 20 on the sheet "icon3". The bag variant names the sheet "icon"
  // for the same id.
  EXPECT_EQ(item.body->embedstones[0].icon->actionId, 20);
  EXPECT_EQ(worn.body->isintens, 1);
}

TEST_F(RoleTest, ASlotOutsideTheWornSlotsIsReadLoggedAndDropped) {
  Piece sword, ring;
  ring.name = "定海神针";
  h.mark();
  // The bad slot comes first on purpose: its whole piece must be consumed, or the entry for slot 2
  // would be read from the wrong offset.
  pushWorn(std::nullopt, {{9, &sword}, {2, &ring}});
  EXPECT_TRUE(h.logged("slot 9 is not a worn slot"));
  // the entry after it is still read at its place
  ASSERT_TRUE((*role().zhujue())[2]);
  EXPECT_EQ((*role().zhujue())[2]->name, "定海神针");
  // The other six of the seven hero slots stay null, so the dropped piece has not landed in a
  // different slot.
  for (std::size_t k = 0; k < 7; ++k) {
    if (k != 2) {
      EXPECT_FALSE((*role().zhujue())[k]) << k;
    }
  }
}

TEST_F(RoleTest, AShortWornPushKeepsTheSlotsItCutShort) {
  Piece sword;
  pushWorn(std::nullopt, {{0, &sword}});
  EquipPtr kept = (*role().zhujue())[0];
  // These bytes hold the push body without its module code. The code is written separately and put
  // in front, because the shortened body goes to the network as raw bytes.
  auto bytes = worn(std::nullopt, {{0, &sword}}).bytes();
  bytes.resize(bytes.size() - 6);  // the last gem slots are missing
  sim::PushWriter code;
  code.h(modcode::EQUIPMOD);
  auto all = code.bytes();
  all.insert(all.end(), bytes.begin(), bytes.end());
  h.mark();
  h.host.net().deliverPush(all);
  // Slot entries are counted from 1 in the log, so entry 1 is the first and here the sole one.
  EXPECT_TRUE(h.logged("worn equipment: the push ended inside slot entry 1"));
  EXPECT_EQ((*role().zhujue())[0], kept);
  EXPECT_EQ(kept->name, "金箍棒");
  // The cut push carried the same sword, so the check is that nothing was cleared: the third gem,
  // which the short body no longer contains, still has its state from the first push.
  EXPECT_EQ(kept->body->embedstones[2].state, -3);
}

// An empty slot list still creates the partner in all three places: the role records, the partner
// table and the forge's members. Slots 0 to 5 get empty records that can be used without a null
// check, while index 6 stays null for a partner.
TEST_F(RoleTest, APartnerNeverSeenWithNoSlotsGetsARecordWithSixEmptySlots) {
  partner(2001, false, 100);
  pushWorn(2001, {});
  ASSERT_EQ(role().back_role_data().size(), 1u);
  const auto& p = *role().back_role_data()[0];
  EXPECT_EQ(p.partnerId, 2001);
  for (std::size_t k = 0; k < 6; ++k) {
    ASSERT_TRUE(p.equip[k]) << k;
    EXPECT_TRUE(p.equip[k]->empty());
  }
  EXPECT_FALSE(p.equip[6]);
  ASSERT_EQ(role().partners()->size(), 1u);
  EXPECT_EQ((*role().partners())[0].partnerId, 2001);
  ASSERT_EQ(forge().partnerMembers().size(), 1u);
  EXPECT_TRUE(forge().partnerMembers()[0]->zbs);
}

TEST_F(RoleTest, AWornPushForAPartnerTheHeroDoesNotHaveIsLoggedAndDropped) {
  partner(31, true, 100);
  Piece sword;
  h.mark();
  pushWorn(999, {{0, &sword}});
  EXPECT_TRUE(h.logged(
      "worn equipment: partner 999 is not one of the hero's partners; the push is dropped"));
  EXPECT_FALSE(role().partners());  // not even the tables of the first push are made
  EXPECT_TRUE(role().back_role_data().empty());
  EXPECT_TRUE(forge().partnerMembers().empty());
  EXPECT_FALSE(forge().hero()->zbs);

  // The same refusal once the tables exist: the push for 999 must neither add a partner nor
  // disturb the pieces of the hero and of partner 31.
  pushWorn(std::nullopt, {{0, &sword}});
  pushWorn(31, {{1, &sword}});
  pushWorn(999, {{2, &sword}});
  ASSERT_TRUE(role().zhujue());
  ASSERT_TRUE((*role().zhujue())[0]);
  EXPECT_EQ((*role().zhujue())[0]->name, "金箍棒");
  ASSERT_EQ(role().back_role_data().size(), 1u);
  EXPECT_EQ(role().back_role_data()[0]->partnerId, 31);
  ASSERT_TRUE(role().back_role_data()[0]->equip[1]);
  EXPECT_EQ(role().back_role_data()[0]->equip[1]->name, "金箍棒");
  ASSERT_EQ(role().partners()->size(), 1u);
  ASSERT_EQ(forge().partnerMembers().size(), 1u);
  EXPECT_EQ(forge().partnerMembers()[0]->partnerId, 31);
  ASSERT_TRUE(forge().hero()->zbs);
  EXPECT_TRUE((*forge().hero()->zbs)[0]);
}

TEST_F(RoleTest, PartnersAreOrderedLineupFirstThenByPowerAndSeatsFollowTheSlotWord) {
  partner(11, true, 500);
  partner(12, false, 900);
  partner(13, true, 800);
  partner(14, false, 900);  // equal power keeps the host's order
  partner(15, false, 100);  // listed by the host, never pushed: left out
  // A partner's record comes into being with its worn push, so an empty push is enough to enter it
  // in the list.
  for (std::int64_t id : {11, 12, 13, 14}) pushWorn(id, {});
  heroProp(role::hero_prop::PartnerSeats, 0x1254);  // three seats open: 1-3
  // The order and the seats are computed here from the host's current values, so the seat word has
  // to be set before this call.
  role().fitRoleEquip();
  std::vector<std::int64_t> order;
  for (const auto& p : role().Back_Role_Data()) order.push_back(p->partnerId);
  // Lineup first: 13 with 800, then 11 with 500. The rest follow although 900 is more: 12, then
  // 14.
  EXPECT_EQ(order, (std::vector<std::int64_t>{13, 11, 12, 14}));
  const auto& seats = role().pet_data();
  ASSERT_EQ(seats.size(), 4u);
  EXPECT_EQ(seats[0].partner->partnerId, 13);
  EXPECT_TRUE(seats[0].partner->is_on);
  EXPECT_EQ(seats[0].partner, role().Back_Role_Data()[0]);  // the same record
  EXPECT_EQ(seats[1].partner->partnerId, 11);
  // Seat 3 is open but empty: partner 12 is next in the order, yet it is not in the lineup and so
  // takes no seat.
  EXPECT_FALSE(seats[2].partner);
  EXPECT_FALSE(seats[2].islock);
  EXPECT_TRUE(seats[3].islock);
  EXPECT_EQ(seats[3].unlock_need, "玄天金仙");  // digit 3 is 5
}

// The seat word is read as four hex digits from the left. The last is one more than the number of
// open partner seats: 3 opens two, 5 opens all four. Digit 2 names the realm that unlocks seat 3
// and digit 3 the realm for seat 4, so 0x1233 and 0x12F3 differ in the last seat alone.
TEST_F(RoleTest, TheSlotWordOpensAndLocksSeatsByItsDigits) {
  struct Case {
    std::int64_t word;
    std::vector<std::string> seats;  // "partner", "open" or the realm of a locked seat
  };
  // one partner in the lineup throughout
  for (const Case& c : {
           Case{0x1233, {"partner", "open", "玄门地仙", "混元真仙"}},
           Case{0x12F3, {"partner", "open", "玄门地仙", ""}},   // digit 3 names no realm
           Case{0x1235, {"partner", "open", "open", "open"}},  // five seats: none locked
       }) {
    // Each word gets its own harness, so no partner or seat of the former case can carry over.
    Harness fresh;
    auto& game = fresh.host.gameCore();
    game.partners[{21, role::partner_prop::InLineup}] = 1;
    game.hero.props[role::hero_prop::PartnerSeats] = c.word;
    auto& r = fresh.client.get<role::RoleHandle>();
    sim::PushWriter w;
    w.h(modcode::EQUIPMOD).b(0).i(21).b(0);
    fresh.host.net().deliverPush(w.bytes());
    r.fitRoleEquip();
    ASSERT_EQ(r.pet_data().size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
      const auto& seat = r.pet_data()[k];
      // Each seat is reduced to one word, with a seated partner taking precedence over the lock.
      std::string saw = seat.partner ? "partner" : seat.islock ? seat.unlock_need : "open";
      EXPECT_EQ(saw, c.seats[k]) << std::hex << c.word << " seat " << k + 1;
    }
  }
}

TEST_F(RoleTest, TheHeroRecordComesFromTheHostProperties) {
  auto& hero = h.host.gameCore().hero;
  hero.props[role::hero_prop::School] = 1;
  hero.props[role::hero_prop::Level] = 45;
  hero.props[role::hero_prop::OwnPower] = 12345;
  hero.props[9] = 700;
  hero.props[16] = 80;
  hero.props[role::hero_prop::Realm] = 2;
  hero.props[role::hero_prop::PartnerSeats] = 0x1233;
  hero.props[role::hero_prop::Copper] = 5000;
  hero.props[role::hero_prop::Gold] = 30;
  role().getPropValue(3);
  const auto& r = *role().role_data();
  EXPECT_EQ(r.name, "玄奘");
  // The school is stored plus 1, so the host's 1 becomes 2. The realm is shifted the same way: 2
  // selects row 3 of the realm table.
  EXPECT_EQ(r.school, 2);
  EXPECT_EQ(r.level, 45);
  EXPECT_EQ(r.zhanli, 12345);
  // Host properties 9 and 16 land at indexes 0 and 7 of shuxing.
  EXPECT_EQ(r.shuxing[0], 700);
  EXPECT_EQ(r.shuxing[7], 80);
  // No union name has been set at this point, and "无" stands in for it.
  EXPECT_EQ(r.guild, "无");
  EXPECT_EQ(r.realm, std::string(ROLE_REALM_T[3].name));
  // The seat word 0x1233 is split into its digits from the left: 1, 2, 3, 3.
  EXPECT_EQ((std::array<std::int64_t, 4>{r.position1, r.position2, r.position3, r.position4}),
            (std::array<std::int64_t, 4>{1, 2, 3, 3}));
  EXPECT_EQ(role().getMoneyAndGold(), (std::pair<std::int64_t, std::int64_t>{5000, 30}));
  hero.unionName = "花果山";
  hero.props[role::hero_prop::Realm] = 40;  // no such realm row
  role().getPropValue(3);
  // The reference was taken before the second call, so this also shows that the record is refilled
  // in place and not replaced.
  EXPECT_EQ(r.guild, "花果山");
  EXPECT_EQ(r.realm, "");
}

TEST_F(RoleTest, APartnerRefreshOnlyTouchesPartnersOfTheList) {
  partner(31, true, 100);
  pushWorn(31, {});
  role().fitRoleEquip();
  h.host.gameCore().partners[{31, role::partner_prop::Power}] = 444;
  // The host knows a power for 32, but no worn push has made a record for it, so a refresh has
  // nothing to write to.
  h.host.gameCore().partners[{32, role::partner_prop::Power}] = 555;
  role().ChangePartenerDeta(31, false);
  EXPECT_EQ(role().Back_Role_Data()[0]->zhanli, 444);
  role().ChangePartenerDeta(32, true);  // not in the list: nothing happens
  EXPECT_EQ(role().Back_Role_Data().size(), 1u);
}

TEST_F(RoleTest, TitlesAreReadWithTheirDescriptionLinesAndWornInThreeStates) {
  sim::PushWriter w;
  w.b(3);
  w.h(501).b(4).b(1).b(1).s("齐天大圣").b(2).b(0).i(120).b(12).i(3).w("大闹天宫");  // owned
  w.h(502).b(-1).b(0).b(2).s("弼马温").b(0).w("看守天马");                        // worn
  w.h(503).b(6).b(1).b(0).s("斗战胜佛").b(1).b(1).i(80).w("取得真经");             // locked
  h.push(modcode::UI_TYPE_VIEW_MY_TITLES, w);
  const auto& titles = role().title_data();
  ASSERT_EQ(titles.size(), 3u);
  ASSERT_TRUE(titles[0].actor);
  EXPECT_EQ(titles[0].actor->actorname, "title");
  ASSERT_EQ(titles[0].basestats.size(), 2u);
  // The second stat has wire type 12. It is counted in basestats but gives no description line, so
  // the two lists cannot be matched by index.
  ASSERT_EQ(titles[0].desc.size(), 1u);  // row 13 has no icon and leaves no gap
  EXPECT_EQ(titles[0].desc[0].text, "+120");
  // The second title carries -1 where the others carry 4 and 6, and that leaves it without a
  // picture.
  EXPECT_FALSE(titles[1].actor);
  EXPECT_TRUE(titles[1].desc.empty());

  struct Case {
    std::int64_t index;
    std::optional<std::int64_t> sentWear;  // nothing sent for a locked title
    std::int64_t after;
  };
  // Using an owned title (1) sends 1 and makes it worn (2); using a worn one sends 0 and makes it
  // owned again. The index counts from 1. Wearing the first title does not change the second one
  // locally, so the second case still starts from a worn title.
  for (const Case& c : {Case{1, 1, 2}, Case{2, 0, 1}, Case{3, std::nullopt, 0}}) {
    int called = 0;
    h.mark();
    role().UseTitle([&called] { ++called; }, c.index);
    auto sent = h.sent(messagecode::C_USE_MY_TITLE);
    if (!c.sentWear) {
      EXPECT_TRUE(sent.empty());
      // The completion arrives although nothing was sent, which shows that a locked title leaves
      // no callback waiting.
      h.complete(messagecode::C_USE_MY_TITLE);
      EXPECT_EQ(called, 0);
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0]->letters, "hb");
      EXPECT_EQ(sent[0]->values, (List{Value(titles[c.index - 1].uid), Value(*c.sentWear)}));
      // The callback belongs to the completion of the request, not to its sending.
      EXPECT_EQ(called, 0);
      h.complete(messagecode::C_USE_MY_TITLE);
      EXPECT_EQ(called, 1);
    }
    EXPECT_EQ(titles[c.index - 1].unlock, c.after) << c.index;
  }
}

TEST_F(RoleTest, TheGodhoodPushFillsTheChosenPartnerOnly) {
  partner(41, true, 100);
  pushWorn(41, {});
  auto& game = h.host.gameCore();
  game.partners[{41, role::partner_prop::TrainCost}] = -5;
  game.partners[{41, role::partner_prop::EvolveCost}] = 30;
  game.partners[{41, role::partner_prop::Pillar1}] = 7;
  game.partners[{41, role::partner_prop::PillarMax}] = 50;
  role().fitRoleEquip();
  // Each call builds a new writer, so the identical push can be delivered in all three situations:
  // no choice, a choice outside the list, and a valid one.
  auto godhood = [] {
    sim::PushWriter w;
    w.b(1).s("等级达到60").b(-1).i(88).h(512).b(1);
    return w;
  };
  // no partner chosen: read, logged, stored nowhere
  h.mark();
  h.push(modcode::UI_TYPE_VIEW_MERGODHOOD, godhood());
  EXPECT_TRUE(h.logged("no partner is chosen"));
  EXPECT_FALSE(role().Back_Role_Data()[0]->sg);
  role().role_mind.shengeIndex = 5;  // outside the list
  h.push(modcode::UI_TYPE_VIEW_MERGODHOOD, godhood());
  EXPECT_FALSE(role().Back_Role_Data()[0]->sg);

  // The index counts from 0 in the sorted partner list, so 0 is partner 41.
  role().role_mind.shengeIndex = 0;
  h.push(modcode::UI_TYPE_VIEW_MERGODHOOD, godhood());
  const auto& sg = role().Back_Role_Data()[0]->sg;
  ASSERT_TRUE(sg);
  EXPECT_EQ(sg->cost1, 0);  // a negative cost counts as 0
  EXPECT_EQ(sg->cost2, 30);
  // A pillar is stored as its current value and the shared maximum.
  EXPECT_EQ(sg->pillars[0], (std::pair<std::int64_t, std::int64_t>{7, 50}));
  EXPECT_EQ(*sg->need1, "等级达到60");
  EXPECT_EQ(*sg->eMark, 1);
  // The -1 after the first requirement text means that no second requirement follows.
  EXPECT_FALSE(sg->need2);
  EXPECT_EQ(*sg->sumnum, 88);
  // Icon id 512 becomes picture 12 on the sheet "icon3".
  EXPECT_EQ(sg->piece_actor->actionId, 12);
  EXPECT_EQ(sg->piece_actor->actorname, "icon3");
}

TEST_F(RoleTest, AChangeOfAccountLeavesNothingOfTheFormerAccountBehind) {
  Piece sword;
  partner(51, true, 100);
  pushWorn(std::nullopt, {{0, &sword}});
  pushWorn(51, {{1, &sword}});
  sim::PushWriter bag;
  bag.b(1);
  goods(bag, 3, 2);
  h.push(modcode::PACKMOD, bag);
  h.push(modcode::UI_TYPE_VIEW_MY_TITLES,
         sim::PushWriter().b(1).h(1).b(1).b(1).b(1).s("称号").b(0).w(""));
  role().fitRoleEquip();
  forge().fitRoleEquip();
  role().role_mind.makeupFlag = true;
  // Holding the former record keeps it alive through the reset, so its address cannot be reused
  // and the pointer comparison below really proves a new object.
  auto formerHero = role().role_data();

  // The reset is started through the entry point by its name, and must reach the role, bag and
  // forge handles alike.
  h.entry("ClearScriptDataTable");

  EXPECT_NE(role().role_data(), formerHero);
  EXPECT_TRUE(role().role_data()->name.empty());
  EXPECT_FALSE(role().role_data()->equip[0]);
  EXPECT_FALSE(role().zhujue());
  EXPECT_FALSE(role().partners());
  EXPECT_TRUE(role().back_role_data().empty());
  EXPECT_TRUE(role().Back_Role_Data().empty());
  EXPECT_TRUE(role().pet_data().empty());
  EXPECT_TRUE(role().title_data().empty());
  EXPECT_FALSE(role().role_mind.makeupFlag);
  EXPECT_FALSE(pack().cells());
  EXPECT_FALSE(pack().holdsRecords());
  EXPECT_FALSE(pack().UpdateFlag());
  EXPECT_TRUE(forge().partnerMembers().empty());
  EXPECT_FALSE(forge().hero()->zbs);
  EXPECT_TRUE(forge().Strengthen_Data.members.empty());

  // the next account's first pushes start from nothing
  forge().Strength_Open();
  h.mark();
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_EQUIPS).empty());
}

TEST_F(RoleTest, AResetForgetsTheRoleRecordsWhateverTheBagHeld) {
  // The bag push came empty, or never came: the worn slots, partners and titles go all the same.
  for (bool bagPushed : {true, false}) {
    Harness fresh;
    auto& r = fresh.client.get<role::RoleHandle>();
    Piece sword;
    if (bagPushed) fresh.push(modcode::PACKMOD, sim::PushWriter().b(0));
    fresh.push(modcode::EQUIPMOD, worn(std::nullopt, {{0, &sword}}));
    fresh.push(modcode::EQUIPMOD, worn(51, {{1, &sword}}));
    fresh.push(modcode::UI_TYPE_VIEW_MY_TITLES,
               sim::PushWriter().b(1).h(1).b(1).b(1).b(1).s("称号").b(0).w(""));
    r.role_mind.makeupFlag = true;
    auto hero = r.role_data();
    // Both runs reach the reset with no bag records, while the worn slots and titles are filled.
    // Clearing must therefore not depend on what the bag holds.
    ASSERT_FALSE(fresh.client.get<role::RolePackHandle>().holdsRecords());
    ASSERT_TRUE(r.zhujue());
    ASSERT_FALSE(r.title_data().empty());
    r.InitBackpackData();
    EXPECT_NE(r.role_data(), hero) << bagPushed;
    EXPECT_FALSE(r.role_data()->equip[0]) << bagPushed;
    EXPECT_FALSE(r.role_mind.makeupFlag) << bagPushed;
    EXPECT_FALSE(r.zhujue()) << bagPushed;
    EXPECT_FALSE(r.partners()) << bagPushed;
    EXPECT_TRUE(r.title_data().empty()) << bagPushed;
  }
}

// The letters give the wire type of each member and the values their order, so the arguments must
// be sent in the order in which they are passed.
TEST_F(RoleTest, TheExchangeAndFollowRequestsCarryTheirMembers) {
  int done = 0;
  role().swapzb([&done] { ++done; }, -1, 2001);
  auto sent = h.sent(messagecode::C_UI_EXCHANGE_EQUIPS);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->letters, "ii");
  EXPECT_EQ(sent[0]->values, (List{Value(-1), Value(2001)}));
  h.complete(messagecode::C_UI_EXCHANGE_EQUIPS);
  EXPECT_EQ(done, 1);
  // An empty callback is accepted, and the request is sent all the same.
  role().letSellswordFollow({}, 2001, 1);
  sent = h.sent(messagecode::C_UI_LET_SELLSWORD_FOLLOW);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->letters, "ib");
  EXPECT_EQ(sent[0]->values, (List{Value(2001), Value(1)}));
}

}  // namespace
}  // namespace pilgrim::testing
