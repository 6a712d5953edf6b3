/*
 * Decodes the dungeon's server pushes into records, keeps those records for the screens, and sends
 * the dungeon's requests. A push is read field by field in wire order into locals, and members
 * change only once the reader has not run out, so a short push leaves the earlier state standing.
 * Chapter pages go into a cache and reach the screens through show(), which also remembers the
 * page on display. A stage clear must be stored before card answers can be accepted, because they
 * are checked against its cards and use up its turns. Most requests only send and leave the
 * records to later pushes; claiming a star box edits the cache itself when the request completes.
 */
#include "dungeon/copy_handle.h"

#include <algorithm>
#include <utility>

#include "core/client.h"
#include "framework/formats.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "dungeon/battle_screens.h"
#include "dungeon/card_screens.h"
#include "dungeon/requests.h"
#include "dungeon/stage_list.h"

namespace pilgrim::dungeon {

namespace {

// Both the number of cards read from a stage clear, which sends no count for them, and the highest
// slot a card answer may name.
constexpr int kCards = 5;
constexpr int kHintColor = 0xFFF000;

// A single item shows no number: 1 gives an empty text, 3 gives "3".
std::string cardCount(std::int64_t n) { return n == 1 ? std::string() : std::to_string(n); }

DungeonItemRecord readItem(PushReader& in) {
  DungeonItemRecord r;
  r.types = in.b();
  r.iconid = in.h();
  r.name = in.s();
  // The wire grade counts from 0 and the record from 1, so a wire 0 is stored as 1 before the
  // quality look is derived from it.
  r.equipgrade = in.b() + 1;
  // Only type 1 carries an amount on the wire. Reading one for another type would take bytes of
  // the description and shift everything after it.
  r.awardnum = r.types == 1 ? in.i() : 1;
  r.desc = in.w();
  r.icon = formats::retuniconactor(r.iconid);
  r.look = rewards::qualityColumns(r.equipgrade);
  r.awardnumstr = rewards::numstr(r.awardnum);
  return r;
}

std::vector<DungeonItemRecord> readItems(PushReader& in, std::int64_t count) {
  std::vector<DungeonItemRecord> out;
  // The exhausted test ends the loop on a short push whatever count was announced. The partial
  // list is still returned, so callers must test the reader before they keep it.
  for (std::int64_t k = 0; k < PushReader::count(count) && !in.exhausted(); ++k) {
    out.push_back(readItem(in));
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- the card hint

CardTurns cardTurns(const std::vector<std::int64_t>& table, std::int64_t vip) {
  // Expects ascending levels. With {0, 2, 5} and VIP 3, entry 2 is reached and entry 3 is not, so
  // canturnSum is 2 and nextVIP is 5. An empty table returns the defaults: one turn and no next
  // level.
  CardTurns out;
  if (table.empty()) return out;
  const auto n = static_cast<std::int64_t>(table.size());
  // Entries are counted from 1, as turn counts are, so k must stay within 1 to n.
  auto entry = [&](std::int64_t k) { return table[static_cast<std::size_t>(k - 1)]; };
  if (vip < entry(1)) {
    // Below the first entry no turn count is reached: the hint names the first one.
    out.canturnSum = 0;
  } else {
    // Starts from the full count because the loop only finds a level lying between two entries. At
    // or above the last entry nothing matches and n stands: VIP 7 with {0, 2, 5} gives 3 turns.
    out.canturnSum = n;
    for (std::int64_t k = 1; k < n; ++k) {
      if (entry(k) <= vip && entry(k + 1) > vip) {
        out.canturnSum = k;
        break;
      }
    }
  }
  // At the top count there is no further entry, so nextVIP stays empty and the hint leaves out its
  // bracket.
  if (out.canturnSum + 1 <= n) out.nextVIP = entry(out.canturnSum + 1);
  return out;
}

std::vector<HintSpan> cardHint(const CardTurns& turns, std::int64_t left) {
  // The turns left come from the caller and are independent of canturnSum, which only feeds the
  // bracket. With canturnSum 2, nextVIP 5 and 1 left, the text reads "您还有1次翻牌机会（达到VIP5可以翻牌3次）".
  std::vector<HintSpan> spans{{"您还有"}, {std::to_string(left), kHintColor}};
  if (turns.nextVIP) {
    spans.push_back({"次翻牌机会（达到VIP" + std::to_string(*turns.nextVIP) + "可以翻牌" +
                     std::to_string(turns.canturnSum + 1) + "次）"});
  } else {
    spans.push_back({"次翻牌机会"});
  }
  return spans;
}

std::string cardHintText(const CardTurns& turns, std::int64_t left) {
  std::string out;
  // Joins the same spans without their colours, so the plain text cannot drift from the coloured
  // hint.
  for (const auto& span : cardHint(turns, left)) out += span.text;
  return out;
}

// ---------------------------------------------------------------- the page record

DungeonStageRecord* DungeonPageRecord::stageById(std::int64_t id) {
  // The result points into `stages`, so it is good only until that vector grows or is replaced. An
  // unknown id gives null.
  auto it = std::find_if(stages.begin(), stages.end(),
                         [id](const DungeonStageRecord& s) { return s.leveluid == id; });
  return it == stages.end() ? nullptr : &*it;
}

void DungeonPageRecord::recount() {
  // Counts afresh on each call, so repeated calls do not add up. Locked stages give no stars but
  // still count towards star_sum: two open stages with 3 and 2 stars and one locked give 5 of 9.
  star_num = 0;
  for (const auto& s : stages) {
    if (s.lock == 0) star_num += s.starnum.value_or(0);
  }
  star_sum = 3 * static_cast<std::int64_t>(stages.size());
  // Box thresholds arrive only with a full page. Before one has been read they are defaults, and
  // comparing stars with them could open boxes the server never described.
  if (!readInFull) return;
  // A box once claimable stays so until it is claimed, whatever later pushes lock again.
  for (auto& box : star_prize) {
    if (box.isreceive == kBoxClosed && box.num <= star_num) box.isreceive = kBoxClaimable;
  }
}

// ---------------------------------------------------------------- the pushes

void CopyHandle::getListSvrData() {
  PushReader in(client_.host().network());
  const std::int64_t mode = in.b();
  client_.log().line("*************************************copyUpdate=" + std::to_string(mode));
  const std::int64_t hasJingying = in.b();
  const std::int64_t page = in.b();
  const std::string chapter = in.s();
  const std::int64_t taskId = in.h();
  const std::int64_t currentId = in.h();
  // Checked before anything else is read, because `page` indexes the cached pages and decides
  // whether stage entries carry attempt counts.
  if (page != 0 && page != 1) {
    client_.log().formatLog("dungeon chapter: page %d is neither the normal nor the elite page; "
                            "the push is dropped",
                            static_cast<long long>(page));
    return;
  }
  if (mode != 0 && mode != 1 && mode != 2) {
    client_.log().formatLog("dungeon chapter: mode %d is no chapter mode; the push is dropped",
                            static_cast<long long>(mode));
    return;
  }
  // The page as it will be: an update or a header starts from the cached page; a full page
  // replaces its stages and boxes and keeps only which boxes were claimable.
  DungeonPageRecord next;
  // Works on a copy, so any return below leaves the cached page untouched. For an unknown chapter
  // `next` stays a default record: a header can still create the page, but an update naming a
  // stage is dropped.
  if (auto it = cache_.find(chapter); it != cache_.end()) {
    const DungeonPageRecord& old = it->second.pages[static_cast<std::size_t>(page)];
    if (mode != 0) {
      next = old;
    } else {
      next.readInFull = old.readInFull;
      for (std::size_t k = 0; k < next.star_prize.size(); ++k) {
        next.star_prize[k].isreceive = old.star_prize[k].isreceive;
      }
    }
  }
  // These header fields are sent in all three modes and overwrite what was copied from the cache.
  next.chaptername = chapter;
  next.hasJingying = hasJingying;
  next.currentChapter = page;
  next.task_id = taskId;
  next.current_id = currentId;
  const bool elite = page == 1;
  if (mode != 2) {
    const bool full = mode == 0;
    std::vector<DungeonStageRecord> stages;
    const std::int64_t n = PushReader::count(in.b());
    for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
      const std::int64_t id = in.h();
      std::int64_t remain = 0, sum = 0;
      // Only elite entries send attempts, and they come before the lock byte. Stages of the normal
      // page keep 0 for both.
      if (elite) {
        remain = in.b();
        sum = in.b();
      }
      const std::int64_t lock = in.b();
      std::optional<std::int64_t> stars;
      // The star byte exists only for an open stage. A locked one stores no value, so an update
      // that locks a stage also removes its stars.
      if (lock == 0) stars = in.b();
      DungeonStageRecord fresh;
      // Lets the shared assignments below serve both cases: a full page fills `fresh`, an update
      // writes into the stage held by `next`.
      DungeonStageRecord* target = &fresh;
      if (full) {
        fresh.leveluid = id;
        fresh.levelname = in.s();
        fresh.diff = in.b();
        // The description is sent only for difficulty 2, so `diff` has to be known before this
        // read.
        if (fresh.diff == 2) fresh.desc = in.s();
        fresh.actname = in.s();
        if (fresh.actname == "-1") fresh.actname = kPlaceholderFigure;
        fresh.phypower = in.b();
        fresh.fightpower = in.i();
        fresh.awards = readItems(in, in.b());
      } else {
        target = next.stageById(id);
        if (!target) {
          // Without the stage its difficulty is unknown, and with it whether a condition byte
          // follows: nothing after this entry can be read as the server meant it.
          client_.log().formatLog(
              "dungeon chapter %s: an update names stage %d, which the page does not hold; the "
              "push is dropped",
              chapter, static_cast<long long>(id));
          return;
        }
      }
      target->lock = lock;
      target->starnum = stars;
      target->remainTimes = remain;
      target->sumTimes = sum;
      // The condition byte closes the entry. An update does not send the difficulty, so the value
      // cached from the full page decides whether the byte is there.
      if (target->diff == 2) target->ismeet = in.b();
      if (full) stages.push_back(std::move(fresh));
    }
    if (full) {
      std::array<StarBoxRecord, 3> boxes;
      for (auto& box : boxes) {
        box.num = in.b();
        box.isreceive = in.b();
        // Rewards are sent only with a closed box; one that arrives claimable or claimed has an
        // empty award list.
        if (box.isreceive == kBoxClosed) {
          const std::int64_t count = in.b();
          box.awards = rewards::readRewards(in, count);
        }
      }
      // A box once claimable stays so until it is claimed.
      for (std::size_t k = 0; k < boxes.size(); ++k) {
        // `next` still holds the cached box states here, so this must run before the new boxes are
        // moved in. Only claimable over closed is kept; otherwise the state just sent wins.
        if (next.readInFull && next.star_prize[k].isreceive == kBoxClaimable &&
            boxes[k].isreceive == kBoxClosed) {
          boxes[k].isreceive = kBoxClaimable;
        }
      }
      // A full page names every stage it has: those it no longer names go.
      next.stages = std::move(stages);
      next.star_prize = std::move(boxes);
      next.readInFull = true;
    }
  }
  // The last way out before the cache is touched: whatever was read into `next` is thrown away as
  // a whole.
  if (in.exhausted()) {
    client_.log().formatLog("dungeon chapter %s: the push ended early, the page stays as it was",
                            chapter);
    return;
  }
  // Must follow the stage and box changes, since it derives the star totals from them and may open
  // boxes.
  next.recount();
  // Creates the chapter's entry on its first push. The reference is to the cache's own record,
  // which show() then keeps a pointer to.
  auto& stored = cache_[chapter].pages[static_cast<std::size_t>(page)];
  stored = std::move(next);
  show(stored);
}

void CopyHandle::show(DungeonPageRecord& page) {
  // Set before the notification, so a listener that asks for Copy_Data() already gets the new
  // page.
  shown_ = &page;
  changes.notify(CopyChange::Page);
  StageListScreen::transcriptMain(client_);
}

bool CopyHandle::showCached(const std::string& chapter, std::int64_t page) {
  auto it = cache_.find(chapter);
  // The page is checked as well as the chapter because it is used as an index. A false result
  // changes nothing and sends no request.
  if (it == cache_.end() || (page != 0 && page != 1)) return false;
  show(it->second.pages[static_cast<std::size_t>(page)]);
  return true;
}

void CopyHandle::getNewResultSvrData() {
  PushReader in(client_.host().network());
  BattleResultRecord r;
  r.victory = in.b();
  // The wire school counts from 0; the stored one counts from 1 to match its use as an index into
  // FACTION_ACTOR below.
  r.actorschool = in.b() + 1;
  r.tuichu = in.b();
  r.awards = readItems(in, in.b());
  if (in.exhausted()) {
    client_.log().line("battle result: the push ended early, nothing is shown");
    return;
  }
  // A result outside a battle has no battle to end: it is dropped, and the host is not told.
  if (client_.host().game().getState() != SCRIPT_GAME_STATE_BATTLE) {
    client_.log().line("battle result: the game is not in battle; the result is dropped");
    return;
  }
  // A school outside the table leaves actorName unset, and the result is still shown.
  if (r.actorschool >= 1 && r.actorschool < static_cast<std::int64_t>(FACTION_ACTOR.size())) {
    r.actorName = std::string(FACTION_ACTOR[static_cast<std::size_t>(r.actorschool)].actor);
  }
  result_ = std::move(r);
  BattleResultScreen::fuben_06_Open(client_);
}

void CopyHandle::gettongguanSvrData() {
  PushReader in(client_.host().network());
  CopyClearRecord r;
  r.isFirstTime = in.b();
  // The first-clear values are on the wire only when the flag is 1. For a repeated clear they keep
  // their defaults and the turn count follows at once.
  if (r.isFirstTime == 1) {
    r.starNum = in.b();
    r.amount1 = in.i();
    r.amount2 = in.i();
    r.myrecord = in.h();
    r.recordText = in.s();
    r.maxrecord = in.h();
  }
  r.canDropTimes = in.b();
  // The number of turns is also the length of this list, whose entries are stored counting from 1.
  for (std::int64_t k = 0; k < PushReader::count(r.canDropTimes) && !in.exhausted(); ++k) {
    r.xindexs.push_back(in.b() + 1);
  }
  for (int k = 0; k < kCards && !in.exhausted(); ++k) {
    DungeonCardRecord card;
    card.flag = in.b();
    // Only a card already turned sends its slot; for the others the icon id comes next.
    if (card.flag == 1) card.windex = in.b();
    card.iconid = in.h();
    card.name = in.s();
    card.equipgrade = in.b() + 1;
    card.num = in.i();
    card.desc = in.s();
    card.icon = formats::retuniconactor(card.iconid);
    card.look = rewards::qualityColumns(card.equipgrade);
    card.numstr = cardCount(card.num);
    r.awards.push_back(std::move(card));
  }
  if (in.exhausted()) {
    client_.log().line("stage clear: the push ended early, nothing is shown");
    return;
  }
  clear_ = std::move(r);
  // A turn belongs to the clear it was made in. Without the reset, lastTurn() would still describe
  // a card of the previous clear.
  lastTurn_.reset();
  changes.notify(CopyChange::Clear);
  // A first clear shows its result screen before the cards; a repeated one goes straight to the
  // cards, with mode 1 to lay out the clear just stored.
  if (clear_.isFirstTime == 1) {
    FirstClearScreen::fuben_05_Open(client_);
  } else {
    CardScreen::fuben_04_Open(client_, 1);
  }
}

void CopyHandle::getfanpaixuhao() {
  PushReader in(client_.host().network());
  const std::int64_t slot = in.b();
  // The slot arrives counting from 1 but the card from 0, so only the card is shifted. Wire values
  // 3 and 0 mean that slot 3 shows the first card.
  const std::int64_t card = in.b() + 1;
  if (in.exhausted()) {
    client_.log().line("card answer: the push ended early, no card turns");
    return;
  }
  // Logs the card as the server sent it, counting from 0, and returns before anything has changed.
  auto refuse = [&](const char* why) {
    client_.log().formatLog("card answer: slot %d, card %d %s; no card turns",
                            static_cast<long long>(slot), static_cast<long long>(card - 1), why);
  };
  if (slot < 1 || slot > kCards) return refuse("names no slot of the five");
  // Before any clear has been stored the award list is empty, so this turns away every card.
  if (card < 1 || card > static_cast<std::int64_t>(clear_.awards.size())) {
    return refuse("names no card of the clear");
  }
  for (const auto& other : clear_.awards) {
    if (other.flag == 1 && other.windex == slot) return refuse("names a slot already turned");
  }
  auto& won = clear_.awards[static_cast<std::size_t>(card - 1)];
  if (won.flag == 1) return refuse("names a card already won");
  won.flag = 1;
  won.windex = slot;
  // The turn is used up before `last` is worked out: with 1 left it becomes 0 and `last` is true.
  // The card, the count and lastTurn_ are all set before listeners are told.
  clear_.canDropTimes -= 1;
  lastTurn_ = CardTurn{slot, card, clear_.canDropTimes <= 0};
  changes.notify(CopyChange::Card);
}

void CopyHandle::placeCard(std::size_t card, std::int64_t slot) {
  // `card` counts from 0 here, unlike CardTurn::card. A placed card uses no turn and announces
  // nothing, but it does occupy its slot: a later card answer for that slot is refused.
  if (card >= clear_.awards.size()) return;
  clear_.awards[card].flag = 1;
  clear_.awards[card].windex = slot;
}

void CopyHandle::getsweepSvrData() {
  PushReader in(client_.host().network());
  CopySweepRecord r;
  const std::int64_t items = PushReader::count(in.b());
  for (std::int64_t k = 0; k < items && !in.exhausted(); ++k) {
    SweepItemRecord item;
    item.name = in.s();
    item.iconid = in.h();
    item.equipgrade = in.b() + 1;
    item.desc = in.s();
    // The item's id is its position in this list, counting from 0, and is not read from the push.
    item.itemid = k;
    item.icon = formats::retuniconactor(item.iconid);
    item.look = rewards::qualityColumns(item.equipgrade);
    r.awards.push_back(std::move(item));
  }
  const std::int64_t battles = PushReader::count(in.b());
  for (std::int64_t k = 0; k < battles && !in.exhausted(); ++k) {
    SweepBattleRecord battle;
    // Battles are numbered by their order in the push, so the first is titled "第1次战斗".
    battle.title = "第" + std::to_string(k + 1) + "次战斗";
    battle.amount1 = in.i();
    battle.amount2 = in.i();
    const std::int64_t drops = PushReader::count(in.b());
    for (std::int64_t d = 0; d < drops && !in.exhausted(); ++d) {
      SweepDrop drop;
      drop.itemid = in.b();
      drop.num = in.i();
      battle.awards.push_back(drop);
    }
    r.battles.push_back(std::move(battle));
  }
  if (in.exhausted()) {
    client_.log().line("sweep result: the push ended early, the result stays as it was");
    return;
  }
  // The push carries no stamina. It is taken from the hero as it stands when the result arrives,
  // or 0 when the property is missing.
  r.cur_phypower = client_.host().game().getGameHero().getPropValue(kStaminaProp).value_or(0);
  r.Max_phypower = ROLE_STAMINA_MAX;
  sweep_ = std::move(r);
  changes.notify(CopyChange::Sweep);
}

void CopyHandle::getFailGotoData() {
  PushReader in(client_.host().network());
  FailUpgradeRecord r;
  r.fightpower = in.i();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    FailAdviceRecord row;
    row.quickid = in.b();
    row.ficon = in.h();
    row.bicon = in.h();
    row.name = in.s();
    row.desc = in.s();
    row.hastexiao = in.b();
    r.rows.push_back(std::move(row));
  }
  if (in.exhausted()) {
    client_.log().line("failure advice: the push ended early, nothing is shown");
    return;
  }
  // Stored before the notification and before the screen opens, so both find the new advice.
  fail_ = std::move(r);
  changes.notify(CopyChange::Fail);
  FailAdviceScreen::fuben_10_Main(client_);
}

void CopyHandle::getbqFormZDLData() {
  PushReader in(client_.host().network());
  std::vector<AdviceRow> rows;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    AdviceRow row;
    row.actor1.actorname = in.s();
    row.actor1.actionId = in.h();
    row.actor2.actorname = in.s();
    row.actor2.actionId = in.h();
    row.star = in.b();
    row.fight = in.i();
    // Each row announces its own button count. The inner loop needs its own exhausted test, or a
    // short push would keep adding empty buttons up to that count.
    const std::int64_t buttons = PushReader::count(in.b());
    for (std::int64_t j = 0; j < buttons && !in.exhausted(); ++j) {
      AdviceButton b;
      b.id = in.i();
      b.actorname = in.s();
      b.actionId = in.h();
      b.actorname1 = in.s();
      b.actionId1 = in.h();
      b.flag = in.b();
      row.buttons.push_back(std::move(b));
    }
    rows.push_back(std::move(row));
  }
  if (in.exhausted()) {
    client_.log().line("become-stronger advice: the push ended early, the advice stays as it was");
    return;
  }
  // Replaces only this half of the become-stronger data; the resource sources have their own push.
  // Both announce the same change, so a listener cannot tell which half is new.
  bq_.data1 = std::move(rows);
  changes.notify(CopyChange::BeStronger);
}

void CopyHandle::getbqFormZYData() {
  PushReader in(client_.host().network());
  std::vector<ResourceSource> sources;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    ResourceSource source;
    source.id = in.b();
    source.name = in.s();
    // A source's icon comes atlas first; a resource's picture id first.
    source.actor.actorname = in.s();
    // A source's picture id is read with i(), while a resource's below uses h(). The two reads are
    // not interchangeable.
    source.actor.actionId = in.i();
    source.entryid = in.i();
    const std::int64_t size = PushReader::count(in.b());
    for (std::int64_t j = 0; j < size && !in.exhausted(); ++j) {
      SourceResource res;
      res.id = in.b();
      res.actor.actionId = in.h();
      res.actor.actorname = in.s();
      res.name = in.s();
      res.star = in.b();
      source.resources.push_back(std::move(res));
    }
    sources.push_back(std::move(source));
  }
  if (in.exhausted()) {
    client_.log().line("become-stronger sources: the push ended early, the sources stay as they were");
    return;
  }
  bq_.data2 = std::move(sources);
  changes.notify(CopyChange::BeStronger);
}

void CopyHandle::getbqFormZY2Data() {
  PushReader in(client_.host().network());
  std::vector<WayRow> rows;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    WayRow row;
    row.id = in.i();
    row.text = in.s();
    row.flag = in.b();
    rows.push_back(std::move(row));
  }
  if (in.exhausted()) {
    client_.log().line("resource ways: the push ended early, the list stays as it was");
    return;
  }
  // Replaces the whole list and announces no change; bq_zyChild_Data() returns the new rows from
  // here on.
  ways_ = std::move(rows);
}

// ---------------------------------------------------------------- requests

void CopyHandle::Copy_Open() { client_.get<ResponseService>().send(requests::ViewAllDungeons{}); }

void CopyHandle::viewCopy(const std::string& chapter) {
  client_.get<ResponseService>().send(requests::ViewChapterPage{.chapter = chapter});
}

void CopyHandle::enterCopy(std::int64_t stageId) {
  client_.get<ResponseService>().send(
      requests::EnterStage{.stageId = static_cast<std::int16_t>(stageId)});
}

void CopyHandle::eliteEnter(std::function<void()> done, std::int64_t stageId) {
  // Sends and passes `done` on. No record is edited and CopyChange::Attempts is not announced
  // here.
  client_.get<ResponseService>().send(
      requests::RefillEliteAttempts{.stageId = static_cast<std::int16_t>(stageId)},
      std::move(done));
}

void CopyHandle::sweepCopy(std::function<void()> done, std::int64_t stageId, std::int64_t times) {
  // The stage id is narrowed to 16 bits and the number of sweeps to 8, so `times` has to lie
  // within 0 to 255.
  client_.get<ResponseService>().send(
      requests::SweepStage{.stageId = static_cast<std::int16_t>(stageId),
                           .times = static_cast<std::uint8_t>(times)},
      std::move(done));
}

void CopyHandle::receiveBox(std::function<void()> done, const std::string& chapter,
                            std::int64_t page, std::int64_t box) {
  // On a refusal `done` is not run either, so a caller must not rely on it to end a waiting state.
  if (chapter.empty() || !cache_.count(chapter) || page < 0 || page > 1 || box < 0 || box > 2) {
    return;
  }
  Client* c = &client_;
  // The completion holds the chapter name and the two indexes, not a reference to the box, because
  // the cache may be cleared before the answer comes. It looks the chapter up again when it runs.
  client_.get<ResponseService>().send(
      requests::ClaimStarBox{.chapter = chapter,
                             .page = static_cast<std::uint8_t>(page),
                             .box = static_cast<std::uint8_t>(box)},
      [c, chapter, page, box, done = std::move(done)] {
        auto& h = c->get<CopyHandle>();
        auto it = h.cache_.find(chapter);
        // The account changed while the claim was out: its chapters are gone.
        if (it == h.cache_.end()) return;
        it->second.pages[static_cast<std::size_t>(page)]
            .star_prize[static_cast<std::size_t>(box)]
            .isreceive = kBoxClaimed;
        // Told after the box is marked claimed and before `done`, so both see the new state.
        h.changes.notify(CopyChange::Boxes);
        if (done) done();
      });
}

void CopyHandle::fanpai(std::int64_t slot) {
  // Only asks. The card stays unturned in the record until getfanpaixuhao() accepts the server's
  // answer, which also picks the card.
  client_.get<ResponseService>().send(
      requests::TurnCard{.slot = static_cast<std::uint8_t>(slot)});
}

void CopyHandle::exitFuben() { client_.get<ResponseService>().send(requests::LeaveCards{}); }

void CopyHandle::resetAccount() {
  cache_.clear();
  // shown_ points into the cache just cleared, so the two must be reset together. Nothing is
  // announced, and the function given to setNextBattle() stays in place.
  shown_ = nullptr;
  clear_ = {};
  lastTurn_.reset();
  sweep_ = {};
  fail_ = {};
  result_.reset();
  bq_ = {};
  ways_.clear();
}

void CopyHandle::nextBattle(std::function<void()> done) {
  // With no function set, `done` is dropped without being run.
  if (!nextBattle_) {
    client_.log().line("battle result: no activity runs battles in a row; nothing is asked");
    return;
  }
  nextBattle_(std::move(done));
}

}  // namespace pilgrim::dungeon
