// The gem inlay tab: the three gem slots of one piece of the chosen member beside a summary of the
// piece, and the two popups a slot tap leads to: the gems at hand for an empty slot, the inlaid
// gem with its level-up and removal.
#include "forge/inlay_popups.h"

#include "core/client.h"
#include "forge/draw.h"
#include "forge/forge_screen.h"
#include "framework/effects/effects.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::forge {

namespace {

using Page = InlayPage::Layout;

constexpr int kGemsLook = 3;  // the resource button's row
constexpr int kInlayParticle = 712;
constexpr int kInlayParticleZ = -222;
constexpr double kInlayDelay = 0.5;
constexpr float kSlotIconScale = 0.6f, kSummaryIconScale = 0.3f;
constexpr const char* kPlusSkeleton = "jiahao";
constexpr const char* kPlusAnimation = "animation";

// The widgets that show one gem slot: the tap area with its icon, text, frame and unlock level,
// and the small picture that repeats the slot in the summary. The members are references, so the
// names they are built from must outlive the table.
struct SlotWidgets {
  const WidgetName<Page>& area;
  const WidgetName<Page>& icon;
  const WidgetName<Page>& text;
  const WidgetName<Page>& frame;
  const WidgetName<Page>& openLevel;
  const WidgetName<Page>& small;
};
// A row's position is the slot number from 0; code that counts slots from 1 subtracts one before
// it looks here.
const SlotWidgets kSlots[3] = {
    {Page::KXWidget8, Page::KXWidget9, Page::KXLabel10, Page::KXWidget11, Page::KXLabel20, Page::KXWidget47},
    {Page::KXWidget12, Page::KXWidget13, Page::KXLabel14, Page::KXWidget15, Page::KXLabel21, Page::KXWidget48},
    {Page::KXWidget16, Page::KXWidget17, Page::KXLabel18, Page::KXWidget19, Page::KXLabel22, Page::KXWidget49}};
// In lighting order: entry i shows once the piece has at least i + 1 stars, so reordering the
// entries changes which stars light first.
const WidgetName<Page>* const kStars[10] = {
    &Page::KXWidget30, &Page::KXWidget31, &Page::KXWidget32, &Page::KXWidget33, &Page::KXWidget34,
    &Page::KXWidget35, &Page::KXWidget36, &Page::KXWidget37, &Page::KXWidget38, &Page::KXWidget39};
// One row per base stat of the summary, the stat's name first and its value second.
const WidgetName<Page>* const kLines[3][2] = {{&Page::KXLabel41, &Page::KXLabel42},
                                              {&Page::KXLabel43, &Page::KXLabel44},
                                              {&Page::KXLabel45, &Page::KXLabel46}};

// The gem slot k (1-3) of a piece; a piece without one shows it locked without an open level.
role::GemSlot slotOf(const EquipRecord* piece, int k) {
  // The range check also guards the k - 1 index below. State -3 is neither inlaid (-1) nor open
  // and empty (-2), so callers take their locked branch for it.
  if (!piece || !piece->body || k < 1 || k > 3) {
    role::GemSlot locked;
    locked.state = -3;
    return locked;
  }
  return piece->body->embedstones[static_cast<std::size_t>(k - 1)];
}

}  // namespace

void InlayPage::bind(Binder<InlayPage, Page>& b) {
  // One handler serves all three areas and receives the position in the table as its slot, counted
  // from 0.
  b.touchEach(kSlots, [](const SlotWidgets& s) -> const auto& { return s.area; },
              TouchEvent::UpInside,
              "inlay_Jewel_Widget_Event_TouchUpInside", &InlayPage::onGemSlot);
  b.touch(Page::KXWidget446, TouchEvent::UpInside, "qhzbxx_KXWidget446_Event_TouchUpInside",
          &InlayPage::onPieceIcon);
}

void InlayPage::show(bool animate) {
  // The backdrop's turn and the render batch are set up on the first show only; the page is held
  // while the screen lives, so later shows would otherwise batch the same pictures again.
  if (!drawn_) {
    drawn_ = true;
    zbsetRoate(client(), *w(Page::KXWidget5));
    std::vector<TagDescriptor> fixed{Page::KXWidget23.desc(), Page::KXWidget29.desc()};
    for (const auto& s : kSlots) fixed.push_back(s.area.desc());
    for (const auto* star : kStars) fixed.push_back(star->desc());
    owner().batchFixed(form, fixed, *w(Page::KXWidget5));
  }
  // Called for its effect on the argument: a choice beyond the member's pieces is reset to the
  // first, so the slots, the summary and later requests all work on the same piece.
  owner().pieceAt(selectedPiece);
  for (int k = 1; k <= 3; ++k) showGemSlot(k);
  showSummary(animate, true, false);
  // Showing the tab takes its mark down.
  owner().forge().clearMark(1);
}

// Draws slot k (from 1) in both places it appears, the slot itself and the summary's small
// picture. Each branch sets or clears icon, text and frame, because the widgets still hold what
// the previous piece or state left there.
void InlayPage::showGemSlot(int k) {
  if (k < 1 || k > 3) return;
  auto& c = client();
  const SlotWidgets& s = kSlots[k - 1];
  EquipPtr piece = owner().pieceAt(selectedPiece);
  const role::GemSlot gem = slotOf(piece.get(), k);
  // Written whatever the state; a slot without an open level gets an empty text, which wipes the
  // one drawn before.
  lists::showText(*w(s.openLevel), gem.openlevel ? std::to_string(*gem.openlevel) + "级解锁" : std::string());
  auto icon = w(s.icon);
  // State -1 is an inlaid gem, -2 an open slot without a gem, and anything else counts as locked.
  if (gem.state == -1) {
    lists::showPicture(*icon, gem.icon, kSlotIconScale);
    // A statsvalue of 5 reads as the stat's name followed by "+5%"; a gem without a stat name
    // leaves the text empty.
    lists::showText(*w(s.text),
                    gem.statsname ? *gem.statsname + "+" + std::to_string(gem.statsvalue) + "%" : std::string(),
                    look::kWhite);
    lists::showPicture(*w(s.frame), "ui", look::kInlaidFrame);
  } else if (gem.state == -2) {
    lists::showPicture(*icon, std::nullopt);
    // The plus animation takes the place of the picture cleared just above, and the result is
    // tested because no skeleton may come back.
    if (auto plus = actions::setBtnSkeletonAniState(c, *icon, 0, kPlusSkeleton, kPlusAnimation, 0, 0, true)) {
      plus->setScale(kSlotIconScale);
    }
    lists::showText(*w(s.text), "未镶嵌", look::kGreen);
    lists::showPicture(*w(s.frame), std::nullopt);
  } else {
    lists::showPicture(*icon, std::nullopt);
    lists::showText(*w(s.text), "未解锁", look::kRed);
    lists::showPicture(*w(s.frame), std::nullopt);
  }
  // An inlaid gem that has no icon falls back to the empty socket here, though its own slot is
  // still drawn with the inlaid frame.
  if (gem.state == -1 && gem.icon) {
    lists::showPicture(*w(s.small), gem.icon, kSummaryIconScale);
  } else {
    lists::showPicture(*w(s.small), "ui", look::kEmptySocket);
  }
  c.get<ZyhqManager>().zyhq_qiehuan(kGemsLook);
}

// The power figure is written first, so a powerOnly call can stop there and leave the rest of the
// summary as drawn. That early return also skips the hint clearing, so clearHints has no effect
// together with powerOnly.
void InlayPage::showSummary(bool animate, bool clearHints, bool powerOnly) {
  auto& c = client();
  EquipPtr piece = owner().pieceAt(selectedPiece);
  const role::EquipBody* body = piece && piece->body ? &*piece->body : nullptr;
  lists::showText(*w(Page::KXLabel27), body ? std::to_string(body->fighting) : std::string());
  if (powerOnly) return;
  const int colour = piece && piece->look ? piece->look->namecolor : look::kWhite;
  lists::showPicture(*w(Page::KXWidget23), "ui", piece && piece->look ? piece->look->frame : -1);
  lists::showText(*w(Page::KXLabel25), piece ? piece->name : std::string(), colour);
  std::string quality;
  // The quality name and the strengthen level are added separately, since a piece may lack its
  // look or its body; at level 12 the text ends in "12级", after two spaces if a quality precedes
  // it.
  if (piece && piece->look) quality = std::string(piece->look->levelquality) + "  ";
  if (body) quality += std::to_string(body->enchantlvl) + "级";
  lists::showText(*w(Page::KXLabel26), quality, colour);
  lists::showText(*w(Page::KXLabel28), piece ? piece->desc : std::string());
  const std::int64_t stars = body ? body->starlevel : 0;
  // With 3 stars the entries 0 to 2 show and 3 to 9 hide; a piece without a body counts as 0 stars
  // and hides them all.
  for (int i = 0; i < 10; ++i) w(*kStars[i])->setVisible(stars >= i + 1);
  for (std::size_t l = 0; l < 3; ++l) {
    // A piece with fewer than three base stats gives null for the remaining lines, which blanks
    // them instead of leaving the last piece's stats standing.
    const role::StatLine* line = body && l < body->basestats.size() ? &body->basestats[l] : nullptr;
    lists::showText(*w(*kLines[l][0]), line && line->statsname ? *line->statsname : std::string());
    lists::showText(*w(*kLines[l][1]), line ? "+" + std::to_string(line->statsvalue) : std::string());
  }
  owner().showPieceIcon(w(Page::KXWidget446), piece.get(), animate);
  if (clearHints) c.get<RollMessages>().Close_RollMsg();
}

// A removed or levelled gem is redrawn at once; only a newly inlaid one waits kInlayDelay (half a
// second) before slot, power and particle appear together.
void InlayPage::gemChanged(int slot, bool inlaid) {
  if (!inlaid) {
    showSlotNow(slot);
    return;
  }
  // An action of the page's form: a screen closed meanwhile drops it.
  form->runAction(actions::sequence({actions::delay(kInlayDelay),
                                     actions::call(client().guard(),
                                                   whileOpen(&InlayPage::showInlaid, slot))}));
}

// Takes the slot from 0 and hands it on from 1. Only the power is refreshed in the summary, so the
// piece icon does not drop in again and hints on screen stay.
void InlayPage::showSlotNow(int slot) {
  showGemSlot(slot + 1);
  showSummary(false, false, true);
}

// Reads the piece and its gem when the pause ends, not when the change arrived, and redraws the
// slot first so that the particle plays over the new state.
void InlayPage::showInlaid(int slot) {
  showSlotNow(slot);
  playInlayParticle(slot + 1);
}

void InlayPage::playInlayParticle(int k) {
  if (k < 1 || k > 3) return;
  auto icon = w(kSlots[k - 1].icon);
  host::Size s = icon->getContentSize();
  // Half the icon's content size puts the particle at its centre: a 100 by 80 icon gives (50, 40).
  auto particle = client().get<Effects>().Particle_effect(
      kInlayParticle, icon, {.x = s.width / 2, .y = s.height / 2, .tag = CHILD_TAGID[4]});
  if (particle) icon->reorderChild(*particle, kInlayParticleZ);
}

// Chooses by the slot's state: an inlaid gem or an empty slot asks the forge first and opens its
// popup in the completion step, since the popups fill themselves from the forge's records. A
// locked slot only shows a message, naming the level when it is known.
void InlayPage::onGemSlot(int slot, host::WidgetEvent) {
  const int k = slot + 1;
  EquipPtr piece = owner().pieceAt(selectedPiece);
  if (!piece) return;
  const role::GemSlot gem = slotOf(piece.get(), k);
  auto& forge = owner().forge();
  if (gem.state == -1) {
    forge.JewelUPOpen(whileOpen(&InlayPage::openGemDetail, k - 1), owner().selectedMember,
                      selectedPiece, k - 1);
  } else if (gem.state == -2) {
    forge.JewelView(whileOpen(&InlayPage::openGemList, k - 1));
  } else if (gem.openlevel) {
    client().get<RollMessages>().msgBoxRoll_main("装备强化等级达到" + std::to_string(*gem.openlevel) + "级开启");
  } else {
    client().get<RollMessages>().msgBoxRoll_main("装备强化等级未达到");
  }
}

// The member and piece are read when the completion runs, so the popup is tied to the choice of
// that moment; only the slot is carried over from the tap.
void InlayPage::openGemList(int slot) {
  InlayNeedScreen::openFor(client(), owner().selectedMember, selectedPiece, slot);
}

void InlayPage::openGemDetail(int slot) {
  InlayKuangScreen::openFor(client(), owner().selectedMember, selectedPiece, slot);
}

void InlayPage::onPieceIcon(host::WidgetEvent) { owner().showPieceTooltip(selectedPiece); }

// ================================================================ the gems at hand

void InlayNeedScreen::bind(Binder<InlayNeedScreen, Layout>& b) {
  b.touchOp(Layout::form, TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  // The list's selection stores the row in pendingRow, and the row's own tap handler depends on it
  // because it takes nothing from its event.
  b.listIndex(Layout::ListScroll3, "bag_jewels_KXListView_Event_IndexSelected",
              &InlayNeedScreen::onIndex);
  b.touch(Layout::KXWidget4, TouchEvent::UpInside, "inlayNeed_Widget_Event_TouchUpInside",
          &InlayNeedScreen::onClose);
}

void InlayNeedScreen::bindRow(Binder<InlayNeedScreen, Row>& b) {
  b.touch(Row::KXWidget212, TouchEvent::DownUpNoDrag,
          "jewelInlay_selected_KXWidget212_Event_TouchDownUp_NoDrag", &InlayNeedScreen::onRow);
}

namespace {

// Popup S opened over the forge screen for gem slot `slot` of a member's piece; a popup opened
// again is built afresh.
template <class S>
std::shared_ptr<S> openForSlot(Client& client, int member, int piece, int slot) {
  // The target fields start at 0 and are set only after opening, so filling is left to the
  // callers, who do it once the popup knows its member, piece and slot.
  auto screen = S::openWith(client, Screens::OpenOptions{.reopen = true});
  if (!screen) return nullptr;
  screen->member = member;
  screen->piece = piece;
  screen->slot = slot;
  screen->widget = screen->w(S::Layout::KXWidget2);
  return screen;
}

}  // namespace

void InlayNeedScreen::openFor(Client& client, int member, int piece, int slot) {
  if (auto screen = openForSlot<InlayNeedScreen>(client, member, piece, slot)) screen->fill();
}

void InlayNeedScreen::fill() {
  auto& c = client();
  const auto& gems = c.get<strengthen::StrengthenHandle>().Strengthen_jewel().gems;
  auto owner = self();
  // Each row is bound to this screen's handlers as well as filled. The gem list is captured by
  // reference, so the fill has to run while that list stands.
  lists::refillRows<Row>(
      c, *w(Layout::ListScroll3), static_cast<int>(gems.size()),
      [&c, owner](const FormOf<Row>& row) { bindForm(c, row, owner, &InlayNeedScreen::bindRow); },
      [&gems](const FormOf<Row>& row, int i) {
        const auto& g = gems[static_cast<std::size_t>(i)];
        lists::showPicture(*row.w(Row::KXWidget213), g ? g->icon : std::nullopt, 0.4f);
        lists::showText(*row.w(Row::KXLabel214), g ? g->name : std::string());
        lists::showText(*row.w(Row::KXLabel215), g ? g->desc : std::string());
        // A missing gem or a count of 0 or less turns the number red; the row stays in place, so
        // row numbers keep matching positions in the gem list.
        const bool none = !g || g->num <= 0;
        lists::showText(*row.w(Row::KXLabel216), g ? std::to_string(g->num) : std::string(),
                        none ? look::kRed : look::kWhite);
      });
}

void InlayNeedScreen::onRow(host::WidgetEvent) {
  // The popup works on the forge screen's piece: nothing once the forge has closed.
  if (!ForgeScreen::find(client())) return;
  // Nothing is sent before the list has selected a row (-1), nor again for the row whose inlay
  // already completed.
  if (pendingRow < 0 || (inlaidRow && *inlaidRow == pendingRow)) return;
  client().get<strengthen::StrengthenHandle>().JewelInlay(
      whileOpen(&InlayNeedScreen::inlaid, pendingRow), member, piece, pendingRow, slot);
}

// Runs as the request's completion with the row that was sent, which may differ from pendingRow if
// another row was selected meanwhile.
void InlayNeedScreen::inlaid(int row) {
  inlaidRow = row;
  close();
}

// ================================================================ the inlaid gem

void InlayKuangScreen::bind(Binder<InlayKuangScreen, Layout>& b) {
  b.touchOp(Layout::form, TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  b.touch(Layout::KXWidget11, TouchEvent::UpInside, "levelUp_Event_TouchUpInside",
          &InlayKuangScreen::onLevelUp);
  b.touch(Layout::KXWidget12, TouchEvent::UpInside, "unloadJewel_Widget_Event_TouchUpInside",
          &InlayKuangScreen::onRemove);
  b.touch(Layout::KXWidget13, TouchEvent::UpInside, "inlayed_close_Widget_Event_TouchUpInside",
          &InlayKuangScreen::onClose);
}

void InlayKuangScreen::openFor(Client& client, int member, int piece, int slot) {
  if (auto screen = openForSlot<InlayKuangScreen>(client, member, piece, slot)) screen->fill();
}

// Draws the parts a level-up leaves alone, the icons, name, frame and particle, then leaves the
// rest to showLevel. Without a detail the pictures and texts are given empty values.
void InlayKuangScreen::fill() {
  auto& c = client();
  const auto& detail = c.get<strengthen::StrengthenHandle>().Xiangqian_Data();
  auto icon = w(Layout::KXWidget4);
  lists::showPicture(*icon, detail ? detail->gicon : std::nullopt);
  lists::showText(*w(Layout::KXLabel5), detail ? detail->name : std::string());
  lists::showPicture(*w(Layout::KXWidget3), "ui", detail ? detail->gframe : -1);
  std::optional<int> particle;
  // A negative particle number means none and is passed on as an empty option.
  if (detail && detail->particle >= 0) particle = detail->particle;
  c.get<Effects>().Particle_effect(particle, icon);
  lists::showPicture(*w(Layout::KXWidget6), detail ? detail->gicon : std::nullopt, 0.3f);
  showLevel();
}

// Also the completion step of a level-up, so it fetches the detail again on each call rather than
// keeping an earlier one.
void InlayKuangScreen::showLevel() {
  const auto& detail = client().get<strengthen::StrengthenHandle>().Xiangqian_Data();
  std::string level, now, next;
  if (detail && !detail->rdata.empty()) {
    level = detail->rdata.front();
    // With a stat the detail reads {level, now, next, needed}, else {level, needed}.
    if (detail->rdata.size() == 4) {
      now = detail->rdata[1];
      next = detail->rdata[2];
    }
  }
  lists::showText(*w(Layout::KXLabel7), level);
  lists::showText(*w(Layout::KXLabel8), now);
  lists::showText(*w(Layout::KXLabel9), next);
  auto needed = w(Layout::KXLabel10);
  auto button = w(Layout::KXWidget11);
  // At the top level the needed count gives way to a notice and the level-up button is disabled;
  // the early return keeps the lines below from enabling it again.
  if (detail && detail->isMAX == 1) {
    lists::showText(*needed, "已满级", look::kWhite);
    draw::usable(*button, false);
    return;
  }
  draw::usable(*button, true);
  // Red only when more is needed than is at hand: 4 needed with 3 held is red, with 4 held white.
  // The button stays usable either way.
  const bool short_ = detail && detail->needed && *detail->needed > detail->litlaysum;
  lists::showText(*needed, detail && detail->needed ? std::to_string(*detail->needed) : std::string(),
                  short_ ? look::kRed : look::kWhite);
}

void InlayKuangScreen::onLevelUp(host::WidgetEvent) {
  // The popup stays open after a level-up and redraws its texts, while a removal closes it, as its
  // slot then holds no gem.
  changeGem(1, whileOpen(&InlayKuangScreen::showLevel));
}

void InlayKuangScreen::onRemove(host::WidgetEvent) {
  changeGem(0, whileOpen(&InlayKuangScreen::closeRemoved));
}

void InlayKuangScreen::changeGem(std::int64_t mode, std::function<void()> done) {
  // The popup works on the forge screen's piece: nothing once the forge has closed.
  if (!ForgeScreen::find(client())) return;
  // The slot is the one stored when the popup opened, not the page's current choice; JewelUP takes
  // the mode before the slot, and both are integers, so swapping them would still compile.
  client().get<strengthen::StrengthenHandle>().JewelUP(std::move(done), member, piece, mode, slot);
}

}  // namespace pilgrim::forge
