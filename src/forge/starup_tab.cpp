// The star-up tab: the chosen member's pieces, and for the chosen one its ten stars, the star
// bonus of its first two attribute lines now and after the next star, and the two materials the
// next star costs; the hero also gets the button to the weapon-glow preview.
#include "core/client.h"
#include "forge/draw.h"
#include "forge/forge_screen.h"
#include "forge/glow_screen.h"
#include "forge/piece_rows.h"
#include "framework/formats.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::forge {

namespace {

using Page = StarUpPage::Layout;
using Row = StarUpPage::Row;

constexpr int kGlowParticle = 710, kGlowParticleTag = -123;
constexpr float kGlowParticleX = 50, kGlowParticleY = 40;
constexpr const char* kSuccessSkeleton = "shengjitexiao";
constexpr const char* kSuccessAnimation = "shengxingchenggong";
constexpr float kSuccessX = 640, kSuccessY = 400;
constexpr int kMaterialsLook = 2;  // the resource button's row
constexpr int kSwingTag = 5531;    // the star ring's swing, to stop it before the next

// Listed in star order, since showDetail lights entry i when the star level is at least i + 1.
// show also takes the stars' descriptors from here for their batch.
const WidgetName<Page>* const kStars[10] = {
    &Page::KXWidget571, &Page::KXWidget572, &Page::KXWidget573, &Page::KXWidget574,
    &Page::KXWidget575, &Page::KXWidget576, &Page::KXWidget577, &Page::KXWidget578,
    &Page::KXWidget579, &Page::KXWidget580};

// Filled by position: bind, fill, selection, then the background, frame and icon widgets. Both the
// first fill and a single row's refill go through this table, so a changed row layout has to be
// followed here.
const PieceRows<StarUpPage, Row> kRows{&StarUpPage::bindRow, &StarUpPage::fillRow,
                                       &StarUpPage::pieceRows, Row::KXWidget613, Row::KXWidget614,
                                       Row::KXWidget615};

// A missing value gives an empty text, while a present zero is still written: with "+" as
// `before`, 12 gives "+12%" and 0 gives "+0%".
std::string percent(const char* before, std::optional<std::int64_t> v) {
  return v ? before + std::to_string(*v) + "%" : std::string();
}

// An unknown number reads "--", which keeps it apart from a real 0.
std::string count(std::optional<std::int64_t> v) { return v ? std::to_string(*v) : std::string("--"); }

}  // namespace

void StarUpPage::bind(Binder<StarUpPage, Page>& b) {
  b.listIndex(Page::ListScroll553, "StarUpSelected_Event_IndexSelected", &StarUpPage::onRowIndex);
  b.touch(Page::KXWidget582, TouchEvent::UpInside, "StarUp_Widget_Event_TouchUpInside",
          &StarUpPage::onStarUp);
  b.touch(Page::KXWidget583, TouchEvent::UpInside, "Starup_onetime_uptouchside",
          &StarUpPage::onStarUpOnce);
  kit::TipCells<Page>::bind(b, "shengxingmain_KXWidget969_Event_TouchDown",
                            std::array{Page::KXWidget969, Page::KXWidget970});
  b.touch(Page::KXWidget96, TouchEvent::UpInside, &StarUpPage::onGlow);
  b.touch(Page::KXWidget446, TouchEvent::UpInside, "qhzbxx_KXWidget446_Event_TouchUpInside",
          &StarUpPage::onPieceIcon);
}

void StarUpPage::bindRow(Binder<StarUpPage, Row>& b) {
  b.touch(Row::KXWidget613, TouchEvent::DownUpNoDrag,
          "StarUpSelected_KXWidget613_Event_TouchDownUp_NoDrag", &StarUpPage::onRow);
}

// The order matters: the rows are filled before batchPieceRows walks the list, because it batches
// the widgets of rows that exist by then. The detail is drawn in between, from the same
// selectedPiece that the list highlights.
void StarUpPage::show(bool animate) {
  auto& c = client();
  // Read before drawn_ is raised, because both one-time blocks below depend on it. Batches are
  // added as new children of the list, so running that block at every show would pile up further
  // batch nodes.
  const bool first = !drawn_;
  drawn_ = true;
  if (first) {
    zbsetRoate(c, *w(Page::KXWidget551));
    c.get<Effects>().Particle_effect(
        kGlowParticle, w(Page::KXWidget96),
        {.x = kGlowParticleX, .y = kGlowParticleY, .tag = kGlowParticleTag});
  }
  // A request that waits for the tab to be shown; swingStarRing lowers the flag, so one request
  // gives one swing.
  if (swingDue) swingStarRing();
  owner().pieceAt(selectedPiece);
  auto list = w(Page::ListScroll553);
  fillPieceRows(*this, *list, kRows, selectedPiece);
  showDetail(animate, true);
  if (first) {
    batchPieceRows(*this, list, kRows);
    owner().batchFixed(form, {Page::KXWidget560.desc(), Page::KXWidget96.desc()}, *w(Page::KXWidget551));
    std::vector<TagDescriptor> stars;
    for (const auto* star : kStars) stars.push_back(star->desc());
    owner().batchFixed(form, stars, *w(Page::KXWidget561));
  }
  // Showing the tab takes its mark down.
  owner().forge().clearMark(0);
}

// Swings the ring with three relative turns of 220, -60 and 20 degrees, one second in all. They
// add up to 180, so the ring comes to rest half a turn from where it started, which is why the
// starting pose has to be remembered.
void StarUpPage::swingStarRing() {
  auto ring = w(Page::KXWidget561);
  // The resting pose is recorded once, after the anchor is set to the middle of the top edge.
  // Recording it on a later swing would take the half-turned ring as the new rest.
  if (!ringRotation_) {
    lists::setNodeAnchorPoint(*ring, 0.5f, 1.0f);
    ringRotation_ = ring->getRotation();
    ringPosition_ = ring->getPosition();
  }
  // The running swing is stopped before the pose is put back. Otherwise its remaining relative
  // turns would be added to the new swing, and the ring would end at another angle.
  ring->stopActionByTag(kSwingTag);
  ring->setRotation(*ringRotation_);
  ring->setPosition(ringPosition_);
  ring->runAction(actions::tagged(
      actions::sequence({actions::rotateBy(0.4, 220), actions::rotateBy(0.3, -60),
                         actions::rotateBy(0.3, 20)}),
      kSwingTag));
  swingDue = false;
}

// Sets every part of the row, also when the piece lacks data, since a refilled row may have shown
// another piece. Without a look the frame is -1 and the name white; without a body the star level
// reads "0".
void StarUpPage::fillRow(const FormOf<Row>& row, const EquipRecord& piece) {
  auto icon = row.w(Row::KXWidget615);
  lists::showPicture(*icon, piece.icon, look::kRowIconScale);
  lists::showPicture(*row.w(Row::KXWidget614), "ui", piece.look ? piece.look->frame_small : -1);
  lists::showText(*row.w(Row::KXLabel616), piece.name, piece.look ? piece.look->namecolor : look::kWhite);
  lists::showText(*row.w(Row::KXLabel617), piece.body ? std::to_string(piece.body->starlevel) : "0");
  row.w(Row::KXWidget618)->setVisible(piece.body && piece.body->isstarup == 1);
  pieceRowParticle(client(), icon, piece);
}

// Draws the whole detail side from the chosen piece. There is no early return for a missing piece:
// empty values run through the same steps, so what the previous piece showed is overwritten.
// `animate` goes on to the piece icon, and `clearHints` closes the rolling message.
void StarUpPage::showDetail(bool animate, bool clearHints) {
  auto& c = client();
  EquipPtr piece = owner().pieceAt(selectedPiece);
  // A piece without star data is given a default preview, so the code below can test `filled`
  // instead of checking pointers at each use.
  const role::StarPreview preview = piece && piece->starup ? *piece->starup : role::StarPreview{};
  const role::StatLine* lines[2] = {nullptr, nullptr};
  if (piece && piece->body) {
    // Takes at most two lines. A piece with a single base stat leaves the second pointer null, and
    // that slot gets -1 as its icon.
    for (std::size_t k = 0; k < 2 && k < piece->body->basestats.size(); ++k) lines[k] = &piece->body->basestats[k];
  }
  lists::showPicture(*w(Page::KXWidget560), "ui", piece && piece->look ? piece->look->frame : -1);
  const WidgetRef statIcon[2] = {w(Page::KXWidget562), w(Page::KXWidget565)};
  const WidgetRef now[2] = {w(Page::KXLabel563), w(Page::KXLabel566)};
  const WidgetRef next[2] = {w(Page::KXLabel564), w(Page::KXLabel567)};
  // The current bonuses count only once the preview is filled; without this test the defaults of
  // an empty preview would be shown as if they were real bonuses.
  const std::optional<std::int64_t> bonusNow[2] = {
      preview.filled ? std::optional(preview.current1) : std::nullopt,
      preview.filled ? std::optional(preview.current2) : std::nullopt};
  const std::optional<std::int64_t> bonusNext[2] = {preview.next1, preview.next2};
  for (int k = 0; k < 2; ++k) {
    lists::showPicture(*statIcon[k], "buttontpz", lines[k] && lines[k]->statsicon ? *lines[k]->statsicon : -1);
    lists::showText(*now[k], percent("+", bonusNow[k]));
    lists::showText(*next[k], percent("-->+", bonusNext[k]));
  }
  const role::StarMaterialPtr materials[2] = {preview.material1, preview.material2};
  const WidgetRef frames[2] = {w(Page::KXWidget568), w(Page::KXWidget570)};
  const WidgetRef icons[2] = {w(Page::KXWidget969), w(Page::KXWidget970)};
  // isMAX says something only in a filled preview, so both are tested. showMaterialCounts repeats
  // the same condition, and the two have to agree or a piece at its top would still show costs.
  const bool top = preview.filled && preview.isMAX == 1;
  for (int k = 0; k < 2; ++k) {
    const role::StarMaterial* m = materials[k].get();
    lists::showPicture(*icons[k], m ? m->icon : std::nullopt, look::kRowIconScale);
    std::optional<int> particle;
    if (m && m->particle >= 0) particle = m->particle;
    c.get<Effects>().Particle_effect(
        particle, icons[k], {.scaleX = look::kRowIconScale, .scaleY = look::kRowIconScale});
    // Has to come after the loop that wrote the next bonuses, because it replaces that text with
    // the top-level notice. The `continue` keeps the material frame just cleared from being set
    // again.
    if (top) {
      lists::showPicture(*frames[k], std::nullopt);
      lists::showText(*next[k], "  已满级");
      continue;
    }
    lists::showPicture(*frames[k], "ui", m ? m->frame_small : -1);
  }
  showMaterialCounts();
  // With no piece to show nothing can be starred.
  const bool usable = piece && !top;
  draw::usable(*w(Page::KXWidget582), usable);
  draw::usable(*w(Page::KXWidget583), usable);
  const std::int64_t stars = piece && piece->body ? piece->body->starlevel : 0;
  // With star level 3, entries 0 to 2 are lit and entry 3, which needs 4, is not. A level above 10
  // simply lights all ten.
  for (int i = 0; i < 10; ++i) {
    lists::showPicture(*w(*kStars[i]), "ui", stars >= i + 1 ? look::kStarLit : look::kStarUnlit);
  }
  owner().showPieceIcon(w(Page::KXWidget446), piece.get(), animate);
  if (clearHints) c.get<RollMessages>().Close_RollMsg();
  // Member 0 is the hero; for other members the glow button is hidden. It is set at each redraw
  // because the same page serves all members.
  w(Page::KXWidget96)->setVisible(owner().selectedMember == 0);
  c.get<ZyhqManager>().zyhq_qiehuan(kMaterialsLook);
}

// Writes owned against needed for both materials. It looks the piece up itself and takes nothing
// from showDetail, so the counts can be redrawn without touching the rest of the page.
void StarUpPage::showMaterialCounts() {
  EquipPtr piece = owner().pieceAt(selectedPiece);
  const role::StarPreview preview = piece && piece->starup ? *piece->starup : role::StarPreview{};
  const role::StarMaterialPtr materials[2] = {preview.material1, preview.material2};
  const std::optional<std::int64_t> needed[2] = {preview.materialnum1, preview.materialnum2};
  const WidgetRef counts[2] = {w(Page::KXLabel569), w(Page::KXLabel581)};
  const bool top = preview.filled && preview.isMAX == 1;
  for (int k = 0; k < 2; ++k) {
    if (top) {
      lists::showText(*counts[k], "");
      continue;
    }
    const role::StarMaterial* m = materials[k].get();
    const std::optional<std::int64_t> owned = m ? std::optional(m->num) : std::nullopt;
    // Red needs both numbers known and too few owned: 3 of 5 gives "3/5" in red, 5 of 5 stays
    // white, and an unknown stock gives "--/5" in white.
    const bool short_ = owned && needed[k] && *owned < *needed[k];
    lists::showText(*counts[k], count(owned) + "/" + count(needed[k]), short_ ? look::kRed : look::kWhite);
  }
}

// The tapped row comes from pendingRow, not from the event. A negative row or the one already
// chosen ends here, so tapping the same piece again does not replay the detail's animation.
void StarUpPage::onRow(host::WidgetEvent) {
  if (!pickPieceRow(*this, *w(Page::ListScroll553), kRows, selectedPiece, pendingRow)) return;
  showDetail(true, true);
}

// Does nothing without a chosen piece. The member and piece indexes go out as they are at this
// moment, and the outcome comes back through starred.
void StarUpPage::starUp(std::int64_t mode) {
  if (!owner().pieceAt(selectedPiece)) return;
  owner().forge().StarEquip(whileOpen(&StarUpPage::starred), owner().selectedMember,
                            selectedPiece, mode);
}

void StarUpPage::starred() {
  auto& c = client();
  c.get<Effects>().UpSkeletonAnimation(owner().self(), successAnimation, {}, kSuccessSkeleton,
                                       kSuccessAnimation, kSuccessX, kSuccessY, false);
  // Looked up again instead of being carried over from the request, so the row and the detail are
  // drawn from the record as it is now. A piece that is gone leaves the row alone, as
  // refillPieceRow ignores null.
  EquipPtr now = owner().pieceAt(selectedPiece);
  refillPieceRow(*this, *w(Page::ListScroll553), kRows, selectedPiece, now);
  // No icon animation, and the rolling message stays up, unlike the redraw after choosing a row.
  showDetail(false, false);
}

// Material 0 is the first and any other number the second. There is no tip without star data,
// without the material, or when its name and description are both empty; one of the two texts is
// enough.
std::optional<kit::Tip> StarUpPage::tipOf(int material) {
  EquipPtr piece = owner().pieceAt(selectedPiece);
  if (!piece || !piece->starup) return std::nullopt;
  role::StarMaterialPtr m = material == 0 ? piece->starup->material1 : piece->starup->material2;
  if (!m || (m->name.empty() && m->desc.empty())) return std::nullopt;
  return kit::Tip{m->name, formats::ConvertRGB(m->namecolor), m->desc};
}


void StarUpPage::onGlow(host::WidgetEvent) { guangwu_Main(client()); }

void StarUpPage::onPieceIcon(host::WidgetEvent) { owner().showPieceTooltip(selectedPiece); }

}  // namespace pilgrim::forge
