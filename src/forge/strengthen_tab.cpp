// The strengthen tab: the chosen member's pieces, and for the chosen one its first two base stats
// now and after the next strengthen, the copper it costs and the line on its quality rise.
#include "core/client.h"
#include "forge/draw.h"
#include "forge/forge_screen.h"
#include "forge/piece_rows.h"
#include "framework/formats.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "messages/roll_messages.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::forge {

namespace {

using Page = ForgeScreen::StrengthenPage;
using Row = ForgeScreen::StrengthenRow;

constexpr int kFirstParticle = 606, kSecondParticle = 626;
constexpr const char* kGradeUpSkeleton = "zhuangbeijinjie";
constexpr int kQualityLineSize = 22;
constexpr int kCopperLook = 1;  // the resource button's row

const char* gradeUpAnimation(std::int64_t grade) {
  switch (grade) {
    case 3: return "lanse";
    case 4: return "zise";
    case 5: return "chengse";
    case 6: return "jinse";
    default: return nullptr;
  }
}

const PieceRows<Row> kRows{&ForgeScreen::bindStrengthenRow, &ForgeScreen::fillStrengthenRow,
                           &ForgeScreen::strengthenRows, Row::KXWidget302, Row::KXWidget304,
                           Row::KXWidget306};

// "装备等级达到 N 级即可自动提升至 X品质", "您的装备品质已达到最高等级 X品质", or nothing.
std::string qualityLine(Client& c, std::int64_t grade) {
  const auto& rise = c.get<GlobleManager>().equipColors().autoRiseLevel;
  const std::int64_t next = grade + 1;
  auto row = [](std::int64_t g) -> const Quality* {
    return g >= 1 && g < static_cast<std::int64_t>(EQUIP_QUALITY.size())
               ? &EQUIP_QUALITY[static_cast<std::size_t>(g)]
               : nullptr;
  };
  auto span = [](const std::string& t) { return richtext::Span{t, kQualityLineSize}; };
  auto coloured = [](const std::string& t, int colour) {
    return richtext::Span{t, kQualityLineSize, formats::ConvertRGB(colour)};
  };
  if (const Quality* q = row(next)) {
    if (auto it = rise.find(static_cast<int>(next)); it != rise.end()) {
      return richtext::paragraph({span("装备等级达到"), coloured(std::to_string(it->second), q->nameColor),
                                  span("级即可自动提升至"),
                                  coloured(std::string(q->label) + "品质", q->nameColor)});
    }
  }
  if (const Quality* own = row(grade)) {
    return richtext::paragraph({span("您的装备品质已达到最高等级"),
                                coloured(std::string(own->label) + "品质", own->nameColor)});
  }
  return {};
}

}  // namespace

void ForgeScreen::bindStrengthenPage(Binder<ForgeScreen, Page>& b) {
  b.listIndex(Page::ListScroll305, "Intensify_Event_IndexSelected", &ForgeScreen::onStrengthenIndex);
  b.touch(Page::KXWidget322, TouchEvent::UpInside, "equip_streng_Widget_Event_TouchUpInside",
          &ForgeScreen::onStrengthen);
  b.touch(Page::KXWidget323, TouchEvent::UpInside, "equipStrengOnetime",
          &ForgeScreen::onStrengthenOnce);
  b.touch(Page::KXWidget446, TouchEvent::UpInside, "qhzbxx_KXWidget446_Event_TouchUpInside",
          &ForgeScreen::onPieceIcon);
}

void ForgeScreen::bindStrengthenRow(Binder<ForgeScreen, Row>& b) {
  b.touch(Row::KXWidget302, TouchEvent::DownUpNoDrag,
          "IntensifySelected_KXWidget302_Event_TouchDownUp_NoDrag", &ForgeScreen::onStrengthenRow);
}

void ForgeScreen::setqianghuaData(bool animate) {
  FormOf<Page> p(pageForm[kStrengthenTab]);
  if (!p) return;
  auto& c = client();
  const bool first = !fields.contains("qianghua_built");
  if (first) {
    fields["qianghua_built"] = Value(true);
    if (auto backdrop = p.w(Page::KXWidget303)) zbsetRoate(c, *backdrop);
  }
  c.get<Effects>().Particle_effect(std::nullopt, p.form(), {.tag = CHILD_TAGID[2]});
  pieceAt(qianghua_selected);
  auto list = p.w(Page::ListScroll305);
  fillPieceRows(list, kRows, qianghua_selected);
  showStrengthenDetail(animate, true);
  if (first) {
    batchPieceRows(list, kRows);
    batchFixed(p.form(), {Page::KXWidget303.desc(), Page::KXWidget310.desc(), Page::KXWidget319.desc()},
               p.w(Page::KXWidget301));
  }
}

void ForgeScreen::fillStrengthenRow(const FormOf<Row>& row, const EquipRecord& piece) {
  const int colour = piece.look ? piece.look->namecolor : look::kWhite;
  auto icon = row.w(Row::KXWidget306);
  draw::picture(icon, piece.icon, look::kRowIconScale);
  draw::picture(row.w(Row::KXWidget304), "ui", piece.look ? piece.look->frame_small : -1);
  draw::text(row.w(Row::KXLabel307), piece.name, colour);
  std::string level = piece.look ? std::string(piece.look->levelquality) : std::string();
  if (piece.body) level += std::to_string(piece.body->enchantlvl);
  draw::text(row.w(Row::KXLabel308), level + "级", colour);
  draw::visible(row.w(Row::KXWidget309), piece.body && piece.body->isintens == 1);
  pieceRowParticle(icon, piece);
}

void ForgeScreen::showStrengthenDetail(bool animate, bool clearHints) {
  FormOf<Page> p(pageForm[kStrengthenTab]);
  if (!p) return;
  auto& c = client();
  EquipPtr piece = pieceAt(qianghua_selected);
  const role::EnchantPreview preview =
      piece && piece->intens ? *piece->intens : role::EnchantPreview{};
  const role::StatLine* lines[2] = {nullptr, nullptr};
  if (piece && piece->body) {
    for (std::size_t k = 0; k < 2 && k < piece->body->basestats.size(); ++k) lines[k] = &piece->body->basestats[k];
  }
  draw::picture(p.w(Page::KXWidget310), "ui", piece && piece->look ? piece->look->frame : -1);
  const host::WidgetPtr statIcon[2] = {p.w(Page::KXWidget311), p.w(Page::KXWidget314)};
  const host::WidgetPtr statValue[2] = {p.w(Page::KXLabel312), p.w(Page::KXLabel315)};
  const host::WidgetPtr after[2] = {p.w(Page::KXLabel313), p.w(Page::KXLabel316)};
  const std::int64_t gains[2] = {preview.gain1, preview.gain2};
  for (int k = 0; k < 2; ++k) {
    const role::StatLine* line = lines[k];
    draw::picture(statIcon[k], "buttontpz", line && line->statsicon ? *line->statsicon : -1);
    draw::text(statValue[k], line ? std::to_string(line->statsvalue) : std::string());
  }
  draw::text(p.w(Page::KXLabel317), preview.filled ? std::to_string(preview.nenchantlvl) : std::string());
  auto cost = p.w(Page::KXLabel318);
  const bool top = preview.filled && preview.isMAX == 1;
  if (top) {
    for (const auto& a : after) draw::text(a, "  已满级");
    draw::text(cost, "已满级", look::kWhite);
  } else {
    for (int k = 0; k < 2; ++k) {
      draw::text(after[k], lines[k] && preview.filled
                               ? "-->" + std::to_string(lines[k]->statsvalue + gains[k])
                               : std::string());
    }
    const bool dear = preview.filled && preview.cost > forge().Strengthen_Data.money;
    draw::text(cost,
               preview.filled ? formats::ReturnNumStrByNum(static_cast<double>(preview.cost)) : std::string(),
               dear ? look::kRed : look::kWhite);
  }
  // With no piece to show nothing can be strengthened.
  const bool usable = piece && !top;
  draw::usable(p.w(Page::KXWidget322), usable);
  draw::usable(p.w(Page::KXWidget323), usable);
  if (auto holder = p.w(Page::KXWidget320)) {
    holder->removeAllChildren();
    if (piece) {
      std::string markup = qualityLine(c, piece->equipgrade);
      if (!markup.empty()) richtext::creatTextPicInNode(c, *holder, markup);
    }
  }
  draw::visible(p.w(Page::KXWidget321), preview.filled && preview.isMAX == 2);
  showPieceIcon(p.w(Page::KXWidget446), piece.get(), animate);
  if (clearHints) c.get<RollMessages>().Close_RollMsg();
  c.get<ZyhqManager>().zyhq_qiehuan(kCopperLook);
}

void ForgeScreen::onStrengthenIndex(host::WidgetEvent ev) { ls_qianghua_selected = ev.index; }

void ForgeScreen::onStrengthenRow(host::WidgetEvent) {
  FormOf<Page> p(pageForm[kStrengthenTab]);
  if (!pickPieceRow(p.w(Page::ListScroll305), strengthenRows, qianghua_selected, ls_qianghua_selected)) {
    return;
  }
  showStrengthenDetail(true, true);
}

void ForgeScreen::onStrengthen(host::WidgetEvent) { strengthen(0); }
void ForgeScreen::onStrengthenOnce(host::WidgetEvent) { strengthen(1); }

void ForgeScreen::strengthen(std::int64_t mode) {
  EquipPtr piece = pieceAt(qianghua_selected);
  if (!piece || piece->types == -1) return;
  const std::int64_t grade = piece->equipgrade;
  std::weak_ptr<ForgeScreen> weak = self();
  forge().enchantEquip(
      [weak, grade] {
        auto me = weak.lock();
        if (!me || !me->isOpen()) return;
        auto& c = me->client();
        FormOf<Page> p(me->pageForm[kStrengthenTab]);
        c.get<AudioPlayer>().playId(look::kSuccessSound);
        if (auto icon = p.w(Page::KXWidget446); icon && p) {
          host::Point at = draw::centreIn(*icon, *p.form());
          std::weak_ptr<host::Widget> page = p.form();
          Client* cp = &c;
          c.get<Effects>().Particle_effect(
              kFirstParticle, p.form(),
              {.scaleX = 1.0f, .scaleY = 1.0f, .x = at.x, .y = at.y, .tag = CHILD_TAGID[2],
               .done = [cp, page, at] {
                 if (auto pg = page.lock(); pg && pg->isLive()) {
                   cp->get<Effects>().Particle_effect(
                       kSecondParticle, pg,
                       {.scaleX = 1.0f, .scaleY = 1.0f, .x = at.x, .y = at.y, .tag = CHILD_TAGID[2]});
                 }
               }});
        }
        EquipPtr now = me->pieceAt(me->qianghua_selected);
        if (now && now->equipgrade > grade) me->playGradeUp(now->equipgrade);
        me->Streng_setmoney();
        me->refillPieceRow(p.w(Page::ListScroll305), kRows, me->qianghua_selected, now);
        me->showStrengthenDetail(false, false);
      },
      Role_selected, qianghua_selected, mode);
}

void ForgeScreen::playGradeUp(std::int64_t grade) {
  const char* animation = gradeUpAnimation(grade);
  if (!animation) return;
  FormOf<Page> p(pageForm[kStrengthenTab]);
  auto frame = p.w(Page::KXWidget310);
  if (!frame) return;
  if (gradeUpPlayer) gradeUpPlayer->removeFromParent();
  host::Size s = frame->getContentSize();
  gradeUpPlayer = client().host().skeletonPlayer().createInUI(kGradeUpSkeleton, animation,
                                                              s.width / 2, s.height / 2 + 50, false);
  if (gradeUpPlayer) frame->addChild(gradeUpPlayer);
}

}  // namespace pilgrim::forge
