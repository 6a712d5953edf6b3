// The strengthen tab: the chosen member's pieces, and for the chosen one its first two base stats
// now and after the next strengthen, the copper it costs and the line on its quality rise.
#include "core/client.h"
#include "forge/draw.h"
#include "forge/forge_screen.h"
#include "forge/piece_rows.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/formats.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "messages/roll_messages.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::forge {

namespace {

using Page = StrengthenPage::Layout;
using Row = StrengthenPage::Row;

// Played one after the other at the same point: strengthened starts the first, and its `done`
// callback starts the second.
constexpr int kFirstParticle = 606, kSecondParticle = 626;
constexpr const char* kGradeUpSkeleton = "zhuangbeijinjie";
constexpr int kQualityLineSize = 22;
constexpr int kCopperLook = 1;  // the resource button's row

// Only grades 3 to 6 have an animation. Others give null, on which playGradeUp stops before it
// touches the player already there.
const char* gradeUpAnimation(std::int64_t grade) {
  switch (grade) {
    case 3: return "lanse";
    case 4: return "zise";
    case 5: return "chengse";
    case 6: return "jinse";
    default: return nullptr;
  }
}

// Filled by position in the order PieceRows declares: bind, fill, selection, background, frame,
// icon. The background is also the widget that bindRow listens on for taps.
const PieceRows<StrengthenPage, Row> kRows{&StrengthenPage::bindRow, &StrengthenPage::fillRow,
                                           &StrengthenPage::pieceRows, Row::KXWidget302,
                                           Row::KXWidget304, Row::KXWidget306};

// "装备等级达到 N 级即可自动提升至 X品质", "您的装备品质已达到最高等级 X品质", or nothing.
std::string qualityLine(Client& c, std::int64_t grade) {
  // Looked up by the grade to be reached, not the present one: the entry for grade 4 holds the
  // level at which a grade 3 piece rises.
  const auto& rise = c.get<GlobleManager>().equipColors().autoRiseLevel;
  const std::int64_t next = grade + 1;
  // Grades below 1 and beyond the table give null, so the cast to an unsigned index is reached
  // only with a number that fits.
  auto row = [](std::int64_t g) -> const Quality* {
    return g >= 1 && g < static_cast<std::int64_t>(EQUIP_QUALITY.size())
               ? &EQUIP_QUALITY[static_cast<std::size_t>(g)]
               : nullptr;
  };
  auto span = [](const std::string& t) { return richtext::Span{t, kQualityLineSize}; };
  auto coloured = [](const std::string& t, int colour) {
    return richtext::Span{t, kQualityLineSize, formats::ConvertRGB(colour)};
  };
  // Both the next quality and its rise level have to exist. If autoRiseLevel held 60 for grade 4,
  // a grade 3 piece would get the text with 60 and the label of grade 4, both in grade 4's colour.
  // If either is missing, control falls through to the highest-quality text.
  if (const Quality* q = row(next)) {
    if (auto it = rise.find(static_cast<int>(next)); it != rise.end()) {
      return richtext::paragraph({span("装备等级达到"), coloured(std::to_string(it->second), q->nameColor),
                                  span("级即可自动提升至"),
                                  coloured(std::string(q->label) + "品质", q->nameColor)});
    }
  }
  // Reached when no further rise is known. A grade outside the table matches neither case and
  // gives an empty string, for which showDetail draws no line.
  if (const Quality* own = row(grade)) {
    return richtext::paragraph({span("您的装备品质已达到最高等级"),
                                coloured(std::string(own->label) + "品质", own->nameColor)});
  }
  return {};
}

}  // namespace

void StrengthenPage::bind(Binder<StrengthenPage, Page>& b) {
  b.listIndex(Page::ListScroll305, "Intensify_Event_IndexSelected", &StrengthenPage::onRowIndex);
  b.touch(Page::KXWidget322, TouchEvent::UpInside, "equip_streng_Widget_Event_TouchUpInside",
          &StrengthenPage::onStrengthen);
  b.touch(Page::KXWidget323, TouchEvent::UpInside, "equipStrengOnetime",
          &StrengthenPage::onStrengthenOnce);
  b.touch(Page::KXWidget446, TouchEvent::UpInside, "qhzbxx_KXWidget446_Event_TouchUpInside",
          &StrengthenPage::onPieceIcon);
}

void StrengthenPage::bindRow(Binder<StrengthenPage, Row>& b) {
  b.touch(Row::KXWidget302, TouchEvent::DownUpNoDrag,
          "IntensifySelected_KXWidget302_Event_TouchDownUp_NoDrag", &StrengthenPage::onRow);
}

// The rows are filled before batchPieceRows, which visits the rows present in the list. One-time
// work hangs on `first`, since repeating it would add more batch nodes beneath the list.
void StrengthenPage::show(bool animate) {
  auto& c = client();
  const bool first = !drawn_;
  drawn_ = true;
  if (first) zbsetRoate(c, *w(Page::KXWidget303));
  // Passes no particle, under the form and tag that strengthened and secondParticle use for
  // theirs.
  c.get<Effects>().Particle_effect(std::nullopt, form, {.tag = CHILD_TAGID[2]});
  owner().pieceAt(selectedPiece);
  auto list = w(Page::ListScroll305);
  fillPieceRows(*this, *list, kRows, selectedPiece);
  showDetail(animate, true);
  if (first) {
    batchPieceRows(*this, list, kRows);
    owner().batchFixed(form, {Page::KXWidget303.desc(), Page::KXWidget310.desc(), Page::KXWidget319.desc()},
                       *w(Page::KXWidget301));
  }
}

// Name and level share the quality colour, or white without a look. Each part is set on every
// fill, because a kept row may have shown a different piece before.
void StrengthenPage::fillRow(const FormOf<Row>& row, const EquipRecord& piece) {
  const int colour = piece.look ? piece.look->namecolor : look::kWhite;
  auto icon = row.w(Row::KXWidget306);
  lists::showPicture(*icon, piece.icon, look::kRowIconScale);
  lists::showPicture(*row.w(Row::KXWidget304), "ui", piece.look ? piece.look->frame_small : -1);
  lists::showText(*row.w(Row::KXLabel307), piece.name, colour);
  // Built from what is there: the look's prefix, then the strengthen level, then the level sign. A
  // prefix of "+" with level 12 would give "+12级"; without a body the number is left out.
  std::string level = piece.look ? std::string(piece.look->levelquality) : std::string();
  if (piece.body) level += std::to_string(piece.body->enchantlvl);
  lists::showText(*row.w(Row::KXLabel308), level + "级", colour);
  row.w(Row::KXWidget309)->setVisible(piece.body && piece.body->isintens == 1);
  pieceRowParticle(client(), icon, piece);
}

// Redraws the page's detail for the chosen piece, with or without one: a missing piece or preview
// turns into empty texts and disabled buttons, so nothing of the former piece stays. `animate`
// concerns the piece icon and `clearHints` the rolling message.
void StrengthenPage::showDetail(bool animate, bool clearHints) {
  auto& c = client();
  EquipPtr piece = owner().pieceAt(selectedPiece);
  const role::EnchantPreview preview =
      piece && piece->intens ? *piece->intens : role::EnchantPreview{};
  const role::StatLine* lines[2] = {nullptr, nullptr};
  if (piece && piece->body) {
    // At most two stats are shown, and a missing one stays null. The pointers lead into the
    // piece's own record, which `piece` holds on to during the redraw.
    for (std::size_t k = 0; k < 2 && k < piece->body->basestats.size(); ++k) lines[k] = &piece->body->basestats[k];
  }
  lists::showPicture(*w(Page::KXWidget310), "ui", piece && piece->look ? piece->look->frame : -1);
  const WidgetRef statIcon[2] = {w(Page::KXWidget311), w(Page::KXWidget314)};
  const WidgetRef statValue[2] = {w(Page::KXLabel312), w(Page::KXLabel315)};
  const WidgetRef after[2] = {w(Page::KXLabel313), w(Page::KXLabel316)};
  const std::int64_t gains[2] = {preview.gain1, preview.gain2};
  for (int k = 0; k < 2; ++k) {
    const role::StatLine* line = lines[k];
    lists::showPicture(*statIcon[k], "buttontpz", line && line->statsicon ? *line->statsicon : -1);
    lists::showText(*statValue[k], line ? std::to_string(line->statsvalue) : std::string());
  }
  lists::showText(*w(Page::KXLabel317), preview.filled ? std::to_string(preview.nenchantlvl) : std::string());
  auto cost = w(Page::KXLabel318);
  // isMAX is used with two values on this page: 1 is the top level, handled here, and 2 shows
  // KXWidget321 further down. Neither counts unless the preview is filled.
  const bool top = preview.filled && preview.isMAX == 1;
  if (top) {
    for (const auto& a : after) lists::showText(*a, "  已满级");
    lists::showText(*cost, "已满级", look::kWhite);
  } else {
    // The preview carries gains, not totals, so the result is worked out here: a stat of 120 with
    // a gain of 15 reads "-->135". Without the stat or a filled preview the text is emptied.
    for (int k = 0; k < 2; ++k) {
      lists::showText(*after[k], lines[k] && preview.filled
                                     ? "-->" + std::to_string(lines[k]->statsvalue + gains[k])
                                     : std::string());
    }
    // A cost equal to the money held is still affordable, so only a greater one turns red. The
    // colour is a hint alone: the buttons below depend on the piece and the top level, not on the
    // money.
    const bool dear = preview.filled && preview.cost > owner().forge().Strengthen_Data.money;
    lists::showText(*cost,
                    preview.filled ? formats::ReturnNumStrByNum(static_cast<double>(preview.cost)) : std::string(),
                    dear ? look::kRed : look::kWhite);
  }
  // With no piece to show nothing can be strengthened.
  const bool usable = piece && !top;
  draw::usable(*w(Page::KXWidget322), usable);
  draw::usable(*w(Page::KXWidget323), usable);
  auto holder = w(Page::KXWidget320);
  // Emptied first, because each redraw builds a new text inside the holder and the old ones would
  // stay beneath it. With no piece it is left empty.
  holder->removeAllChildren();
  if (piece) {
    std::string markup = qualityLine(c, piece->equipgrade);
    if (!markup.empty()) richtext::creatTextPicInNode(c, *holder, markup);
  }
  w(Page::KXWidget321)->setVisible(preview.filled && preview.isMAX == 2);
  owner().showPieceIcon(w(Page::KXWidget446), piece.get(), animate);
  if (clearHints) c.get<RollMessages>().Close_RollMsg();
  c.get<ZyhqManager>().zyhq_qiehuan(kCopperLook);
}

// pendingRow holds the tapped row. The detail is redrawn only when the choice really changed, so a
// second tap on the chosen piece has no effect.
void StrengthenPage::onRow(host::WidgetEvent) {
  if (!pickPieceRow(*this, *w(Page::ListScroll305), kRows, selectedPiece, pendingRow)) return;
  showDetail(true, true);
}

void StrengthenPage::onPieceIcon(host::WidgetEvent) { owner().showPieceTooltip(selectedPiece); }

// Needs a chosen piece whose `types` is not -1. The grade it has now is bound into the callback,
// since strengthened can tell a rise in quality only by comparing with the grade from before the
// request.
void StrengthenPage::strengthen(std::int64_t mode) {
  EquipPtr piece = owner().pieceAt(selectedPiece);
  if (!piece || piece->types == -1) return;
  owner().forge().enchantEquip(whileOpen(&StrengthenPage::strengthened, piece->equipgrade),
                               owner().selectedMember, selectedPiece, mode);
}

// `grade` is the quality before the request. If it was 3 and the piece is now 4, the "zise"
// animation plays; if it is unchanged, only the particles run.
void StrengthenPage::strengthened(std::int64_t grade) {
  auto& c = client();
  c.get<AudioPlayer>().playId(look::kSuccessSound);
  // The particle hangs on the form, not on the icon, so the icon's centre has to be expressed in
  // the form's coordinates.
  const host::Point at = draw::centreIn(*w(Page::KXWidget446), *form);
  c.get<Effects>().Particle_effect(kFirstParticle, form,
                                   {.scaleX = 1.0f, .scaleY = 1.0f, .x = at.x, .y = at.y,
                                    .tag = CHILD_TAGID[2],
                                    .done = whileOpen(&StrengthenPage::secondParticle, at)});
  // The record is fetched afresh, so the grade comparison, the row and the detail all use the
  // state after strengthening.
  EquipPtr now = owner().pieceAt(selectedPiece);
  if (now && now->equipgrade > grade) playGradeUp(now->equipgrade);
  refillPieceRow(*this, *w(Page::ListScroll305), kRows, selectedPiece, now);
  // The icon is not animated again, and a message already on screen is not closed.
  showDetail(false, false);
}

// Uses the same form, tag and point as the first particle. It passes no `done`, so the chain ends
// here.
void StrengthenPage::secondParticle(host::Point at) {
  client().get<Effects>().Particle_effect(
      kSecondParticle, form,
      {.scaleX = 1.0f, .scaleY = 1.0f, .x = at.x, .y = at.y, .tag = CHILD_TAGID[2]});
}

void StrengthenPage::playGradeUp(std::int64_t grade) {
  const char* animation = gradeUpAnimation(grade);
  if (!animation) return;
  auto frame = w(Page::KXWidget310);
  // The former player is taken off first, so two quick rises in quality do not leave two
  // animations on the frame.
  if (gradeUpPlayer_) gradeUpPlayer_->removeFromParent();
  host::Size s = frame->getContentSize();
  // Placed in the frame's own coordinates, halfway across and 50 above the middle: a frame of 100
  // by 100 gives (50, 100). It does not loop. Creation may yield null, which the next line and the
  // next call both allow for.
  gradeUpPlayer_ = client().host().skeletonPlayer().createInUI(kGradeUpSkeleton, animation,
                                                               s.width / 2, s.height / 2 + 50, false);
  if (gradeUpPlayer_) frame->addChild(gradeUpPlayer_);
}

}  // namespace pilgrim::forge
