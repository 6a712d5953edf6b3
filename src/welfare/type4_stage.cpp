/*
 * Reads a stage offer from a server push and draws each stage with its figure, rewards and one
 * button that serves two purposes. The state isLingQu drives that button: 0 makes it a challenge,
 * 1 a claim, and 2 marks a reward already taken. drawButton() turns the state into a look and
 * onAction() turns it into a request, so the two must agree on what each value means. Both
 * onAction() and tipOf() find the stage through rowSelected_, which the list's index event sets
 * beforehand.
 */
#include "welfare/type4_stage.h"

#include "framework/effects/effects.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "kit/award_cells.h"
#include "rewards/rewards.h"

namespace pilgrim::welfare {

namespace {

using P = layouts::fuli_09;
using R = layouts::fuli_10;

constexpr const char* kSheet = "fuli";
constexpr int kClaimNormal = 4, kClaimPressed = 5;
constexpr int kChallengeNormal = 31, kChallengePressed = 32;
constexpr int kFigureKind = 1;
// Used for the figure and for the backdrop behind it, so a change resizes both.
constexpr float kFigureScale = 0.7f;
constexpr float kFigureDx = 1, kFigureDy = -3;
constexpr int kBackdrop = 3;  // of atlas "fuben"

struct Cell {
  WidgetName<R> icon, frame, count;
};
// Position in this table is the index into the stage's awards, for drawing and for tipOf() alike.
constexpr Cell kCells[] = {{R::KXWidget143, R::KXWidget142, R::KXLabel145},
                           {R::KXWidget147, R::KXWidget146, R::KXLabel149},
                           {R::KXWidget151, R::KXWidget150, R::KXLabel153}};

std::vector<kit::AwardCell> cellsOf(const FormOf<R>& row) {
  std::vector<kit::AwardCell> cells;
  for (const Cell& c : kCells) cells.push_back({row.w(c.icon), row.w(c.frame), row.w(c.count)});
  return cells;
}

}  // namespace

bool StageContent::claim(int row) {
  // Every valid index is a stage; there is no extra reward at the row count.
  if (row < 0 || row >= static_cast<int>(rows.size())) return false;
  rows[static_cast<std::size_t>(row)].isLingQu = 2;
  return true;
}

void readStage(Client&, PushReader& in, Offer& offer) {
  auto next = std::make_shared<StageContent>();
  StageContent& c = *next;
  c.picname = in.s();
  c.huodongTime = in.s();
  const std::int64_t n = PushReader::count(in.b());
  // Stops at the announced count or when the push runs out, whichever comes first.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    StageRow row;
    row.isLingQu = in.b();
    row.leveluid = in.h();
    row.actname = in.s();
    row.title = in.s();
    // The count byte is an argument, so it is read before readRewards takes the records that
    // follow it from the same reader.
    row.awards = rewards::readRewards(in, in.b());
    c.rows.push_back(std::move(row));
  }
  offer.content = std::move(next);
}

void StagePanel::bind(Binder<StagePanel, Layout>& b) {
  b.listIndex(P::ListScroll139, "fuli_09_ListScroll139_Event_IndexSelected", &StagePanel::onListIndex);
}

void StagePanel::bindRow(Binder<StagePanel, Row>& b) {
  b.touch(R::KXWidget154, TouchEvent::DownUpNoDrag, "fuli_10_KXWidget154_Event_TouchDownUp_NoDrag",
          &StagePanel::onAction);
  // A release outside the cell closes its tip too.
  kit::TipCells<Row>::bind(b, "fuli_10_KXWidget143_Event_TouchDown", kCells, &Cell::icon);
}

void StagePanel::build(int index) {
  index_ = index;
  Client& c = client();
  const StageContent* rec = content();
  const int count = rec ? static_cast<int>(rec->rows.size()) : 0;
  auto& effects = c.get<Effects>();
  lists::fillRows<Row>(c, *w(P::ListScroll139), count, [&](const FormOf<Row>& row, int i) {
    bindTo(row, &StagePanel::bindRow);
    // Reached only with a record, since a missing one gives a count of 0.
    const StageRow& r = rec->rows[static_cast<std::size_t>(i)];
    drawButton(row, r.isLingQu);
    row.w(R::KXLabel139)->setString(r.title);
    kit::drawAwardCells(c, cellsOf(row), rewards::awardLooks(r.awards));
    effects.SetRoleSkeletonPicture(row.w(R::KXWidget141), r.actname, kFigureKind, kFigureScale,
                                   kFigureDx, kFigureDy);
    lists::showPicture(*row.w(R::KXWidget140), "fuben", kBackdrop, kFigureScale);
  });
  // The list is filled even without a record, which leaves it with no rows; the header has nothing
  // to draw from then and is left as it is.
  if (rec) {
    kit::setHeadPic(c, *w(P::KXWidget137), rec->picname, kHeadPicture);
    w(P::KXLabel179)->setString(rec->huodongTime);
  }
}

void StagePanel::drawButton(const FormOf<Row>& row, std::int64_t state) {
  auto button = row.w(R::KXWidget154);
  // The claim pictures are set on every call, so a button that last showed the challenge gets them
  // back once its state changes.
  lists::setBtnBackground(button.get(), kClaimNormal, kClaimPressed, kSheet);
  kit::setFuLiLingQu(state, *button, *row.w(R::KXWidget155));
  // State 0 needs the steps below to come after setFuLiLingQu, because they override what it did
  // to the button: pictures 31 and 32 replace 4 and 5, and the button is made ungrayed and
  // touchable. States 1 and 2 keep what setFuLiLingQu set.
  if (state != 0) return;
  // A stage not yet passed: the button is its challenge.
  lists::setBtnBackground(button.get(), kChallengeNormal, kChallengePressed, kSheet);
  lists::setBtnGray(button.get(), false);
  button->setTouchEnabled(true);
}

void StagePanel::redraw(const WelfareChange& what) {
  const StageContent* rec = content();
  if (what.what != WelfareChange::What::Claimed || !rec) return;
  auto node = w(P::ListScroll139)->getNodeByIndex(what.row);
  // The list may lack a node for this row, and the index must also fit the current record, before
  // either is used.
  if (!node || what.row < 0 || what.row >= static_cast<int>(rec->rows.size())) return;
  drawButton(FormOf<Row>(node), rec->rows[static_cast<std::size_t>(what.row)].isLingQu);
}

void StagePanel::onAction(host::WidgetEvent) {
  const Offer* o = offer();
  const StageContent* rec = content();
  const int row = rowSelected_;
  if (!o || !rec || row < 0 || row >= static_cast<int>(rec->rows.size())) return;
  const std::int64_t state = rec->rows[static_cast<std::size_t>(row)].isLingQu;
  // State 0 sends the challenge and state 1 the claim; any other value, such as 2 after a claim,
  // sends nothing.
  if (state == 0) {
    // The row index goes, not the stage's id; the challenge closes the window.
    fuli().limitCampaing(row, whileOpen(&StagePanel::challengeSent), owner().self());
  } else if (state == 1) {
    fuli().receive(o->id, row, whileOpen(&StagePanel::goldChanged), owner().self());
  }
}

void StagePanel::challengeSent() { owner().close(); }

void StagePanel::goldChanged() { owner().refresh_fuli_jewel(); }

std::optional<kit::Tip> StagePanel::tipOf(int index) {
  const StageContent* rec = content();
  if (!rec || rowSelected_ < 0 || rowSelected_ >= static_cast<int>(rec->rows.size()))
    return std::nullopt;
  const auto& awards = rec->rows[static_cast<std::size_t>(rowSelected_)].awards;
  // A stage with fewer awards than its three cells gives no tip for the spare ones.
  if (index >= static_cast<int>(awards.size())) return std::nullopt;
  return rewards::awardTip(awards[static_cast<std::size_t>(index)]);
}

}  // namespace pilgrim::welfare
