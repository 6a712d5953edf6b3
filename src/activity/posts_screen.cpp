/*
 * Draws the operator posts as a list with the chosen post, and the popup for the next reward. The
 * posts screen keeps no copy of the posts: it reads the handle's list again on each draw, tap and
 * tip and remembers only row numbers, so indexes are checked against the current size. A list
 * change and an opening both run the same fill, which starts again at row 0. A tap works in two
 * steps, the index event recording a row and the touch event showing it. The popup draws once, on
 * opening.
 */
#include "activity/posts_screen.h"

#include <optional>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "mainface/mainface.h"

namespace pilgrim::activity {

namespace {

using L = layouts::yy_main;
constexpr int kButtonSound = 3;
constexpr int kTextSize = 20;
constexpr float kRewardScale = 0.6f;
constexpr const char* kRowAtlas = "libao";
constexpr const char* kEmptySpan = "<S t=''/>";
constexpr const char* kPictureFolder = "img/";

struct Cell {
  WidgetName<L> frame, icon, count;
};
constexpr std::array<Cell, PostsScreen::kRewardCells> kCells{{
    {L::KXWidget181, L::KXWidget182, L::KXLabel116},
    {L::KXWidget184, L::KXWidget185, L::KXLabel117},
    {L::KXWidget187, L::KXWidget188, L::KXLabel118},
    {L::KXWidget190, L::KXWidget191, L::KXLabel119},
}};

PostsHandle& handle(Client& c) { return c.get<PostsHandle>(); }

// Clearing comes before the empty check, so empty markup still takes away what the box showed
// before.
void showMarkup(Client& client, host::Widget& box, const std::string& markup) {
  box.removeAllChildren();
  if (markup.empty()) return;
  richtext::creatTextPicOrPlain(client, box, markup, kTextSize, std::nullopt, 0.0f, 1.0f);
}

}  // namespace

// ============================================================================ yy_main

void PostsScreen::bind(Binder<PostsScreen, Layout>& b) {
  b.listIndex(Layout::ListScroll96, "yy_main_ListScroll96_Event_IndexSelected",
              &PostsScreen::onIndexSelected);
  b.scroll(Layout::ListScroll96.name, "yy_main_ListScroll96_ScrollTouch", &PostsScreen::onScroll);
  kit::TipCells<Layout>::bind(b, "yy_main_award_Event_TouchDown", kCells, &Cell::icon);
  b.touch(Layout::KXWidget264, TouchEvent::UpInside, "yy_main_takepart_Event_TouchUpInside",
          &PostsScreen::onTakePart);
  b.touch(Layout::KXWidget95, TouchEvent::UpInside, "yy_main_close", &PostsScreen::onClose);
}

void PostsScreen::bindRow(Binder<PostsScreen, Row>& b) {
  b.touch(Row::KXWidget116, TouchEvent::DownUpNoDrag, "yy_liebiao1_Event_TouchDownUp",
          &PostsScreen::onRowTouched);
}

void PostsScreen::onOpen() {
  // A push notifies its followers before it opens a closed screen, so a screen that is just
  // opening has missed that notification and has to draw the list itself.
  follow(handle(client()).changes);
  fill();
}

void PostsScreen::redraw(PostsChange) { fill(); }

void PostsScreen::fill() {
  const auto& posts = handle(client()).YunyingData();
  auto list = w(L::ListScroll96);
  auto me = self();
  // The remembered row belongs to the old filling; forgetting it keeps highlight(0) from
  // repainting it as normal.
  highlighted_.reset();
  lists::fillRows<Row>(client(), *list, static_cast<int>(posts.size()),
                       [&](const FormOf<Row>& row, int i) {
                         bindForm(client(), row, me, &PostsScreen::bindRow);
                         lists::showText(*row.w(Row::KXLabel118),
                                         posts[static_cast<std::size_t>(i)].name);
                       });
  // Both indexes go back to 0 together, so a row recorded before the refill is not applied to the
  // new list.
  shown_ = 0;
  recorded_ = 0;
  onScroll({});
  showPost(0);
  highlight(0);
}

void PostsScreen::highlight(int row) {
  // The old row may be gone by now, so the weak pointer is locked and the node asked whether it is
  // live before its picture goes back to normal.
  if (auto old = highlighted_.lock(); old && old->isLive()) {
    lists::showPicture(*FormOf<Row>(old).w(Row::KXWidget116), kRowAtlas, kNormalRow);
  }
  highlighted_.reset();
  auto node = lists::getNodeByIndex(*w(L::ListScroll96), row);
  if (!node) return;
  lists::showPicture(*FormOf<Row>(node).w(Row::KXWidget116), kRowAtlas, kSelectedRow);
  highlighted_ = node;
}

void PostsScreen::showPost(int i) {
  const auto& posts = handle(client()).YunyingData();
  auto picture = w(L::KXWidget197);
  auto beside = w(L::KXTextPic196);
  auto full = w(L::KXTextPic263);
  // An index out of range becomes null and blanks the panel: with no posts, fill asks for 0, the
  // test 0 < 0 fails, and the picture, texts, button and rewards are cleared or hidden.
  const PostRecord* post =
      i >= 0 && i < static_cast<int>(posts.size()) ? &posts[static_cast<std::size_t>(i)] : nullptr;
  if (!post) {
    picture->setVisible(false);
    showMarkup(client(), *beside, kEmptySpan);
    showMarkup(client(), *full, kEmptySpan);
    w(L::KXWidget264)->setVisible(false);
    w(L::KXWidget179)->setVisible(false);
    return;
  }
  // One of the two text boxes holds the description and the other is blanked: the full one is used
  // without a picture, the one beside the picture otherwise.
  if (post->picname.empty()) {
    picture->setVisible(false);
    showMarkup(client(), *beside, kEmptySpan);
    showMarkup(client(), *full, post->desc);
  } else {
    picture->setVisible(true);
    // The picture's name is the server's: only a plain file name is read, anything else shows
    // the stand-by picture.
    const std::string path = acceptPlainName(client(), "post picture", post->picname)
                                 ? kPictureFolder + post->picname
                                 : std::string(UpLoadManager::kPlaceholder);
    picture->setWidgetStateNode(
        0, client().host().factory().createSprite(client().host().extension().getFilePath(path)));
    showMarkup(client(), *beside, post->desc);
    showMarkup(client(), *full, kEmptySpan);
  }
  w(L::KXWidget264)->setVisible(post->entryid != 0);
  auto group = w(L::KXWidget179);
  group->setVisible(!post->awards.empty());
  // The cells keep their old content here, which the hidden group covers.
  if (post->awards.empty()) return;
  auto& effects = client().get<Effects>();
  // Goes over the cells, not the awards: two awards fill cells 0 and 1 and hide 2 and 3, and of
  // six awards the last two have no cell.
  for (std::size_t k = 0; k < kCells.size(); ++k) {
    auto frame = w(kCells[k].frame);
    if (k >= post->awards.size()) {
      frame->setVisible(false);
      continue;
    }
    const rewards::RewardRecord& reward = post->awards[k];
    frame->setVisible(true);
    lists::showPicture(*frame, "ui", static_cast<int>(reward.frame_small));
    auto icon = w(kCells[k].icon);
    lists::showPicture(*icon, reward.icon, kRewardScale);
    lists::showText(*w(kCells[k].count),
                    formats::ReturnNumStrByNum(static_cast<double>(reward.num), 1, 1));
    // Particle 0 counts as an id and a negative value as none; the call is made in both cases.
    effects.Particle_effect(
        reward.particle >= 0 ? std::optional<int>(reward.particle) : std::nullopt, icon,
        Effects::ParticleOptions{.scaleX = kRewardScale, .scaleY = kRewardScale});
  }
}

void PostsScreen::onIndexSelected(host::WidgetEvent ev) { recorded_ = ev.index; }

void PostsScreen::onScroll(host::WidgetEvent) {
  lists::isListInHeadOrEnd(1, w(L::KXWidget33).get(), w(L::KXWidget35).get(),
                           *w(L::ListScroll96));
}

// Relies on the index event having recorded the row before the touch arrives. With row 0 shown,
// recording 2 and touching shows post 2; touching it again returns at once, without a sound.
void PostsScreen::onRowTouched(host::WidgetEvent) {
  if (recorded_ == shown_) return;
  if (recorded_ < 0 || recorded_ >= static_cast<int>(handle(client()).YunyingData().size())) return;
  shown_ = recorded_;
  highlight(shown_);
  client().get<AudioPlayer>().playId(kButtonSound);
  showPost(shown_);
}

// Answers from the post on display, so a cell past its awards gives no tip: with two awards, cell
// 2 returns nothing.
std::optional<kit::Tip> PostsScreen::tipOf(int cell) {
  const auto& posts = handle(client()).YunyingData();
  if (shown_ < 0 || shown_ >= static_cast<int>(posts.size())) return std::nullopt;
  const PostRecord& post = posts[static_cast<std::size_t>(shown_)];
  if (cell >= static_cast<int>(post.awards.size())) return std::nullopt;
  const rewards::RewardRecord& reward = post.awards[static_cast<std::size_t>(cell)];
  return kit::Tip{reward.name, formats::ConvertRGB(reward.namecolor), reward.desc};
}

void PostsScreen::onTakePart(host::WidgetEvent) {
  const auto& posts = handle(client()).YunyingData();
  if (shown_ < 0 || shown_ >= static_cast<int>(posts.size())) return;
  const PostRecord& post = posts[static_cast<std::size_t>(shown_)];
  // closeScreen is the completion: entry 0 runs it at once, a negative entry hands it to the
  // request, and a positive one leaves it unused because the jump is told to close the caller.
  handle(client()).take_part_in(self(), whileOpen(&PostsScreen::closeScreen), post.id,
                                post.entryid);
}

void PostsScreen::closeScreen() { close(); }

void PostsScreen::onClose(host::WidgetEvent) { close(); }

// ============================================================================ jjhd_01

namespace {

using J = layouts::jjhd_01;

void place(host::Widget& widget, float x, float y) { widget.setPosition({x, y}); }

// Picture `id` of the record's atlas, when the atlas is a plain name.
void atlasPicture(Client& client, host::Widget& widget, const std::string& atlas, std::int64_t id) {
  // A refused name leaves the widget's picture alone; the caller still places the widget.
  if (!acceptPlainName(client, "upcoming reward atlas", atlas)) return;
  lists::showPicture(widget, atlas, static_cast<int>(id));
}

}  // namespace

void UpcomingRewardPopup::bind(Binder<UpcomingRewardPopup, Layout>& b) {
  b.touchOp(J::KXWidget2.name, TouchEvent::UpInside, "ClickOutSide_CloseForm");
  b.touch(J::KXWidget129, TouchEvent::UpInside, "jjhd_01_close", &UpcomingRewardPopup::onClose);
}

void UpcomingRewardPopup::onOpen() {
  // A tap outside the panel closes the popup.
  widget = w(J::KXWidget3).ptr();
  const mainface::SoonToGain& r = client().get<mainface::Mainface>().mf_jjhd_table();
  lists::showText(*w(J::KXLabel126), r.title);
  showMarkup(client(), *w(J::KXTextPic128), r.desc);
  auto base = w(J::KXWidget10);
  auto picture = w(J::KXWidget127);
  auto second = w(J::KXWidget9);
  Client& c = client();
  // The kind decides which widget carries what. Kinds 1 to 3 animate the base and put the record's
  // picture on KXWidget127; kind 4 uses that widget for a light and moves the picture to
  // KXWidget9; other kinds show just the picture.
  switch (r.kind) {
    case 1:
      actions::setBtnSkeletonAniState(c, *base, 0, kMountBase, "animation", 0, 0, true);
      place(*base, 110, 90);
      atlasPicture(c, *picture, r.popupActor, r.action);
      place(*picture, 110, 85);
      break;
    case 2:
      actions::setBtnSkeletonAniState(c, *base, 0, kMountBase, "animation", 0, 0, true);
      place(*base, 110, 90);
      atlasPicture(c, *picture, r.popupActor, r.action);
      place(*picture, 110, 25);
      // Two pictures share one position: action 30 draws pictures 30 and 31 of the atlas.
      atlasPicture(c, *second, r.popupActor, r.action + 1);
      place(*second, 110, 25);
      break;
    case 3:
      // The quality is the animation's name, so 4 plays "4" and a missing quality plays "0".
      actions::setBtnSkeletonAniState(c, *base, 0, kQualityRing, std::to_string(r.quality.value_or(0)), 0,
                             0, true);
      place(*base, 110, 160);
      if (acceptPlainName(c, "upcoming reward figure", r.popupActor)) {
        c.get<Effects>().SetAnimationPicture(picture, r.popupActor, static_cast<int>(r.action));
      }
      place(*picture, 110, 25);
      break;
    case 4:
      // The animation may come back null, so it is scaled only when there is one.
      if (auto light = actions::setBtnSkeletonAniState(c, *picture, 0, kLightEffect, "jingxing", 0, -30,
                                              true)) {
        light->setScale(0.65f);
      }
      place(*picture, 140, 130);
      atlasPicture(c, *second, r.popupActor, r.action);
      place(*second, 110, 85);
      break;
    default:
      atlasPicture(c, *picture, r.popupActor, r.action);
      place(*picture, 110, 25);
      break;
  }
}

void UpcomingRewardPopup::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::activity
