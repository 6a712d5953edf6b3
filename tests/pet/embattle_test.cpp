// The pet embattle beyond what pet-embattle.scn shows: what each seat draws from the record, the
// moves and swaps on the seats' grid (drawn at once, drawn again from the server's record when
// the move completes), the releases that send nothing, the touch areas' tags, the rectangles
// without a margin, and the fields with their tips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/constants.h"
#include "framework/widgets/dialogs.h"
#include "layouts/cw_bz.h"
#include "layouts/cw_bzliebiao.h"
#include "layouts/tips.h"
#include "pet/embattle.h"
#include "pet/pet_dialogs.h"
#include "pet_fixture.h"

namespace pilgrim::testing {
namespace {

using L = layouts::cw_bz;
using R = layouts::cw_bzliebiao;

struct SeatNames {
  WidgetName<L> touch, figure, name, fighter, attack;
};
const SeatNames kSeat[] = {
    {L::KXWidget566, L::KXWidget567, L::KXLabel47, L::KXWidget471, L::KXWidget125},
    {L::KXWidget560, L::KXWidget561, L::KXLabel46, L::KXWidget473, L::KXWidget123},
    {L::KXWidget555, L::KXWidget557, L::KXLabel44, L::KXWidget475, L::KXWidget121},
    {L::KXWidget568, L::KXWidget569, L::KXLabel48, L::KXWidget467, L::KXWidget127},
    {L::KXWidget570, L::KXWidget571, L::KXLabel49, L::KXWidget469, L::KXWidget129},
    {L::KXWidget572, L::KXWidget573, L::KXLabel50, L::KXWidget477, L::KXWidget131},
};

struct Fighter {
  std::string actor;
  int attack = 0;
  int hero = 0;
};
struct Pet {
  std::string actor, name;
  int quality = 0;
};
struct Field {
  int id, nameIcon, icon;
  std::string name, desc;
};

// The embattle push: a fighter and a pet for each seat that has one, then the labels and,
// with `fields`, the field list.
sim::PushWriter embattleBody(const std::vector<std::optional<Fighter>>& fighters,
                             const std::vector<std::optional<Pet>>& pets,
                             const std::vector<Field>& fields, int activeField = 1) {
  sim::PushWriter w;
  for (std::size_t k = 0; k < 6; ++k) {
    const auto& f = k < fighters.size() ? fighters[k] : std::nullopt;
    if (f) {
      w.b(1).s(f->actor).b(f->attack).b(f->hero);
    } else {
      w.b(0);
    }
    const auto& p = k < pets.size() ? pets[k] : std::nullopt;
    if (p) {
      w.b(1).s(p->actor).s(p->name).b(p->quality);
    } else {
      w.b(0);
    }
  }
  w.s("第一阵").b(activeField).s("火域").b(0).b(static_cast<std::int64_t>(fields.size()));
  for (const Field& f : fields) w.b(f.id).h(f.nameIcon).h(f.icon).s(f.name).s(f.desc);
  return w;
}

struct Embattle : Pets {
  // The embattle opened as its button opens it: the view request, the record, the completion.
  void open(const sim::PushWriter& body) {
    ASSERT_TRUE(h.client.get<pet::PetDialogs>().openEmbattle());
    ASSERT_EQ(h.sent(messagecode::C_UI_VIEW_PET_ZHENXING).size(), 1u);
    EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_PET_ZHENXING)[0]->values, values(0));
    h.push(modcode::UI_TYPE_PET_ZHENXING, body);
    h.complete(messagecode::C_UI_VIEW_PET_ZHENXING);
    ASSERT_TRUE(pet::EmbattleScreen::find(h.client));
  }
  // Pets "A" on seat 1 and "B" on seat 4, the hero on seat 2.
  void openTwo() {
    open(embattleBody({std::nullopt, Fighter{"xuanzang", 1, 1}},
                      {Pet{"gou", "A", 0}, std::nullopt, std::nullopt, Pet{"mao", "B", 3}},
                      {{0, 60, 70, "风域", "风之说明"}, {1, 61, 75, "火域", "火之说明"}}));
  }
  sim::NodePtr node(const WidgetName<L>& name) {
    return std::static_pointer_cast<sim::Node>(widgetIn(h.screen("cw_bz"), name));
  }
  sim::NodePtr row(int index, const WidgetName<R>& name) {
    return h.widget("cw_bz", "ListScroll110[" + std::to_string(index) + "]/" + std::string(name.name));
  }
  // The centre of a widget in world space.
  host::Point centre(const WidgetName<L>& name) {
    auto n = node(name);
    const host::Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  void touch(const WidgetName<L>& area, int event, host::Point p) {
    host::WidgetEvent ev;
    ev.x = p.x;
    ev.y = p.y;
    node(area)->fire(host::EventKind::Touch, event, ev);
  }
  // A drag from a seat's touch area released at `to` outside it.
  void drag(int seat, host::Point to) {
    const auto& area = kSeat[seat - 1].touch;
    touch(area, 0, centre(area));
    touch(area, 2, to);
    touch(area, 4, to);
  }
  std::string name(int seat) { return node(kSeat[seat - 1].name)->getString(); }
  bool nameShown(int seat) { return node(kSeat[seat - 1].name)->isVisible(); }
  bool petShown(int seat) { return node(kSeat[seat - 1].figure)->isVisible(); }
  std::string petLook(int seat) {
    auto look = node(kSeat[seat - 1].figure)->getWidgetStateNode(0);
    auto pic = look ? look->getWidgetState(0) : std::nullopt;
    return pic ? pic->atlas + "/" + std::to_string(pic->id) : "";
  }
  std::int64_t seatOf(const std::string& petName) {
    for (const auto& p : handle().petFormationData()->pets) {
      if (p.isHave && p.name == petName) return p.seat;
    }
    return 0;
  }
};

host::Color3 nameColour(int quality) {
  const int c = EQUIP_QUALITY[pet::petQualityRow(quality)].nameColor;
  return {(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF};
}

TEST(EmbattleScreen, EachSeatShowsItsFighterAndPetFromTheRecord) {
  Embattle g;
  g.open(embattleBody(
      {std::nullopt, Fighter{"xuanzang", 1, 1}, std::nullopt, Fighter{"niumo", 0, 0}},
      {Pet{"gou", "A", 0}, std::nullopt, std::nullopt, Pet{"mao", "B", 3}}, {}));
  // The hero is dressed in his own look; another fighter is picture 2 of his look.
  EXPECT_TRUE(g.node(kSeat[1].fighter)->isVisible());
  EXPECT_EQ(g.node(kSeat[1].fighter)->getAnchorPoint(), (host::Point{0, 0.4f}));
  EXPECT_TRUE(g.node(kSeat[1].attack)->isVisible());
  auto fighter4 = g.node(kSeat[3].fighter);
  EXPECT_TRUE(fighter4->isVisible());
  EXPECT_EQ(fighter4->getAnchorPoint(), (host::Point{0, 0.4f}));
  EXPECT_EQ(fighter4->getWidgetStateNode(0)->getWidgetState(0)->atlas, "niumo");
  EXPECT_FALSE(g.node(kSeat[3].attack)->isVisible());
  for (int seat : {1, 3, 5, 6}) {
    EXPECT_FALSE(g.node(kSeat[seat - 1].fighter)->isVisible()) << "seat " << seat;
    EXPECT_FALSE(g.node(kSeat[seat - 1].attack)->isVisible()) << "seat " << seat;
  }
  // Pets in the colour of their quality; the other seats' names empty and their figures as the
  // layout has them.
  EXPECT_EQ(g.name(1), "A");
  EXPECT_EQ(g.node(kSeat[0].name)->getColor(), nameColour(0));
  EXPECT_EQ(g.petLook(1), "gou/2");
  EXPECT_EQ(g.name(4), "B");
  EXPECT_EQ(g.node(kSeat[3].name)->getColor(), nameColour(3));
  EXPECT_EQ(g.petLook(4), "mao/2");
  for (int seat : {2, 3, 5, 6}) {
    EXPECT_EQ(g.name(seat), "") << "seat " << seat;
    EXPECT_FALSE(g.petShown(seat)) << "seat " << seat;
  }
  EXPECT_EQ(g.node(L::KXLabel449)->getString(), "第一阵");
  EXPECT_EQ(g.node(L::KXLabel450)->getString(), "火域");
}

TEST(EmbattleScreen, TheHeroLookIsDressedOnlyForAPlainActorName) {
  for (const char* actor : {"xuanzang", "../xuanzang"}) {
    Embattle g;
    g.h.mark();
    g.open(embattleBody({Fighter{actor, 0, 1}}, {}, {}));
    EXPECT_EQ(g.h.hostCalls("CGame.changeEquipSystem").size(),
              std::string(actor) == "xuanzang" ? 1u : 0u)
        << actor;
  }
}

TEST(EmbattleScreen, ADropOnAnOccupiedSeatSwapsAtOnceAndTheCompletionDrawsTheServersRecord) {
  Embattle g;
  g.openTwo();
  g.h.mark();
  g.drag(1, g.centre(L::KXWidget569));
  ASSERT_EQ(g.h.sent(messagecode::C_UI_PET_MOVE_SEAT).size(), 1u);
  EXPECT_EQ(g.h.sent(messagecode::C_UI_PET_MOVE_SEAT)[0]->values, values(0, 3));
  EXPECT_EQ(g.h.sounds(), std::vector<std::string>{"anniu"});
  EXPECT_EQ(g.name(1), "B");
  EXPECT_EQ(g.name(4), "A");
  EXPECT_EQ(g.petLook(1), "mao/2");
  EXPECT_EQ(g.petLook(4), "gou/2");
  EXPECT_TRUE(g.petShown(1) && g.nameShown(1) && g.petShown(4) && g.nameShown(4));
  EXPECT_EQ(g.seatOf("A"), 4);
  EXPECT_EQ(g.seatOf("B"), 1);
  // The server's record comes before the completion; only the completion draws it.
  g.h.push(modcode::UI_TYPE_PET_ZHENXING,
           embattleBody({}, {Pet{"mao", "B", 3}, std::nullopt, std::nullopt, Pet{"gou", "A2", 0}},
                        {}));
  EXPECT_EQ(g.name(4), "A");
  g.h.complete(messagecode::C_UI_PET_MOVE_SEAT);
  EXPECT_EQ(g.name(4), "A2");
  EXPECT_EQ(g.node(kSeat[3].name)->getColor(), nameColour(0));
  EXPECT_EQ(g.node(kSeat[0].name)->getColor(), nameColour(3));
}

TEST(EmbattleScreen, ADropOnAnEmptySeatMovesThePetAndKeepsTheLabelsColour) {
  Embattle g;
  g.openTwo();
  const host::Color3 before = g.node(kSeat[2].name)->getColor();
  g.h.mark();
  g.drag(1, g.centre(L::KXWidget557));
  ASSERT_EQ(g.h.sent(messagecode::C_UI_PET_MOVE_SEAT).size(), 1u);
  EXPECT_EQ(g.h.sent(messagecode::C_UI_PET_MOVE_SEAT)[0]->values, values(0, 2));
  EXPECT_EQ(g.name(3), "A");
  EXPECT_EQ(g.node(kSeat[2].name)->getColor(), before);
  EXPECT_TRUE(g.petShown(3));
  EXPECT_FALSE(g.petShown(1));
  EXPECT_FALSE(g.nameShown(1));
  EXPECT_EQ(g.seatOf("A"), 3);
}

// A name label hidden when its pet was lifted stays hidden after the pet moved away; a pet
// moved onto that seat later must still show its name there.
TEST(EmbattleScreen, AMovedNameShowsOnASeatAnEarlierMoveEmptied) {
  Embattle g;
  g.openTwo();
  g.drag(1, g.centre(L::KXWidget557));
  ASSERT_FALSE(g.nameShown(1));
  g.h.mark();
  g.drag(3, g.centre(L::KXWidget567));
  ASSERT_EQ(g.h.sent(messagecode::C_UI_PET_MOVE_SEAT).size(), 1u);
  EXPECT_EQ(g.h.sent(messagecode::C_UI_PET_MOVE_SEAT)[0]->values, values(2, 0));
  EXPECT_EQ(g.name(1), "A");
  EXPECT_TRUE(g.nameShown(1));
  EXPECT_TRUE(g.petShown(1));
  EXPECT_FALSE(g.petShown(3));
}

TEST(EmbattleScreen, ReleasesThatLandOnNoOtherSeatSendNothing) {
  Embattle g;
  g.openTwo();
  const auto formChildren = [&] { return g.h.screen("cw_bz")->getChildren().size(); };
  const std::size_t children = formChildren();
  struct Case {
    const char* what;
    int seat;
    bool inside;  // released on its own touch area
    bool sound;
  };
  const Case cases[] = {
      {"released outside every seat: the pet goes back", 1, false, true},
      {"released on its own touch area: the pet goes back", 4, true, true},
      {"a seat without a pet does nothing", 3, false, false},
  };
  for (const Case& c : cases) {
    g.h.mark();
    const auto& area = kSeat[c.seat - 1].touch;
    const host::Point away = g.centre(L::KXLabel449);
    g.touch(area, 0, g.centre(area));
    g.touch(area, 2, away);
    if (c.inside) {
      g.touch(area, 1, g.centre(area));
      g.touch(area, 3, g.centre(area));
    } else {
      g.touch(area, 4, away);
    }
    EXPECT_TRUE(g.h.sent(messagecode::C_UI_PET_MOVE_SEAT).empty()) << c.what;
    EXPECT_EQ(g.h.sounds(), c.sound ? std::vector<std::string>{"anniu"}
                                    : std::vector<std::string>{})
        << c.what;
    EXPECT_EQ(formChildren(), children) << c.what << ": the dragged picture is gone";
  }
  EXPECT_TRUE(g.petShown(1) && g.nameShown(1) && g.petShown(4) && g.nameShown(4));
  EXPECT_EQ(g.name(1), "A");
  EXPECT_EQ(g.seatOf("A"), 1);
  EXPECT_EQ(g.seatOf("B"), 4);
}

TEST(EmbattleScreen, EachTouchAreaStartsFromItsOwnSeat) {
  Embattle g;
  std::vector<std::optional<Pet>> six;
  for (int k = 1; k <= 6; ++k) six.push_back(Pet{"look" + std::to_string(k), "P", 0});
  g.open(embattleBody({}, six, {}));
  // Seat k onto the next seat's pet: the move names both seats from 0 (tags 33, 30, 27, 36, 39
  // and 42 are seats 1 to 6).
  for (int seat = 1; seat <= 6; ++seat) {
    const int to = seat % 6 + 1;
    g.h.mark();
    g.drag(seat, g.centre(kSeat[to - 1].figure));
    ASSERT_EQ(g.h.sent(messagecode::C_UI_PET_MOVE_SEAT).size(), 1u) << "seat " << seat;
    EXPECT_EQ(g.h.sent(messagecode::C_UI_PET_MOVE_SEAT)[0]->values, values(seat - 1, to - 1))
        << "seat " << seat;
  }
}

TEST(EmbattleScreen, ASeatsRectangleIsItsPetFigureScaledWithNoMarginBelow) {
  Embattle g;
  g.h.client.scriptScaleX = 2;
  g.h.client.scriptScaleY = 1.5f;
  g.openTwo();
  // Seat 3 holds no pet, so its figure keeps the layout's size.
  auto figure = g.node(L::KXWidget557);
  const host::Point o = figure->convertToWorldSpace({0, 0});
  const host::Size s = figure->getContentSize();
  const float right = o.x + s.width * 2, top = o.y + s.height * 1.5f;
  struct Case {
    const char* what;
    host::Point p;
    bool hits;
  };
  const Case cases[] = {
      {"the bottom left corner", {o.x, o.y}, true},
      {"the scaled top right corner", {right, top}, true},
      {"just below the figure", {o.x + 1, o.y - 1}, false},
      {"just past the scaled right edge", {right + 1, o.y + 1}, false},
  };
  for (const Case& c : cases) {
    g.h.mark();
    g.drag(1, c.p);
    const auto sent = g.h.sent(messagecode::C_UI_PET_MOVE_SEAT);
    EXPECT_EQ(sent.size(), c.hits ? 1u : 0u) << c.what;
    if (c.hits && !sent.empty()) {
      EXPECT_EQ(sent[0]->values, values(0, 2)) << c.what;
    }
    if (c.hits) g.drag(3, g.centre(L::KXWidget567));  // back again for the next case
  }
}

TEST(EmbattleScreen, TheActiveFieldIsInColourAndAPressedFieldTellsItsDescription) {
  Embattle g;
  g.openTwo();
  ASSERT_EQ(g.h.widget("cw_bz", "ListScroll110")->getListNodeCount(), 2);
  auto grey = g.row(0, R::KXWidget147), active = g.row(1, R::KXWidget147);
  EXPECT_EQ(grey->getWidgetState(0)->id, 70);
  EXPECT_TRUE(grey->isGray());
  EXPECT_EQ(active->getWidgetState(0)->id, 75);
  EXPECT_EQ(active->getWidgetState(1)->id, 80);
  EXPECT_EQ(active->getWidgetState(0)->atlas, "chongwu");
  EXPECT_FALSE(active->isGray());
  EXPECT_EQ(g.row(0, R::KXWidget257)->getWidgetState(0)->id, 60);
  EXPECT_EQ(g.row(1, R::KXWidget257)->getWidgetState(0)->id, 61);
  // The list reports the row before the icon's own touch.
  auto list = g.h.widget("cw_bz", "ListScroll110");
  host::WidgetEvent index;
  index.index = 1;
  list->fire(host::EventKind::ListIndex, 0, index);
  host::WidgetEvent down;
  down.x = 700;
  down.y = 300;
  active->fire(host::EventKind::Touch, 0, down);
  auto& dialogs = g.h.client.get<Dialogs>();
  auto screen = pet::EmbattleScreen::find(g.h.client);
  const Dialogs::TipsShown* tips = dialogs.tipsOf(*screen);
  ASSERT_NE(tips, nullptr);
  auto title = widgetIn(tips->form, layouts::tips::KXLabel2);
  EXPECT_EQ(title->getString(), "火域");
  EXPECT_EQ(title->getColor(), (host::Color3{255, 255, 255}));
  EXPECT_NE(tips->text->getString().find("火之说明"), std::string::npos);
  active->fire(host::EventKind::Touch, 4, down);
  EXPECT_EQ(dialogs.tipsOf(*screen), nullptr);
}

}  // namespace
}  // namespace pilgrim::testing
