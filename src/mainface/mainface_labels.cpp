// The main face's hero labels and bars, the task trace and the soon-to-gain button.
#include <cmath>
#include <tuple>

#include "core/client.h"
#include "framework/formats.h"
#include "framework/constants.h"
#include "framework/effects/picture_service.h"
#include "framework/widgets/actions.h"
#include "mainface/mainface.h"
#include "network/push_reader.h"

namespace pilgrim::mainface {

namespace {

constexpr int kPropMoney = 4, kPropGold = 5, kPropLevel = 6, kPropExp = 7, kPropExpMax = 8;
constexpr int kPropPower = 17, kPropVip = 20, kPropStamina = 22, kPropRealm = 23;
// Neither value falls in the 0 to 36 range that setupHeroAndLabels treats as numeric properties,
// so label rows with these ids take their text from the hero's name and the face's scene name.
constexpr int kPropName = 38, kPropScene = -1;
constexpr int kStrongerLevel = 10;
constexpr float kTraceShift = 200;
constexpr double kTraceSeconds = 0.5;
// Icons that the trace moves aside with it, and the trace's own pieces.
constexpr int kTraceShifted[] = {17, 18, 19, 20, 44, 45, 51, 54, 55};
// Unlike the icons above, these also change visibility: shown before a slide in, hidden once a
// slide out is done.
constexpr int kTracePieces[] = {15, 38, 39};
constexpr int kTraceLabel = 8;

std::string joinExp(std::int64_t cur, std::int64_t max) {
  return std::to_string(cur) + "  /  " + std::to_string(max);
}
std::string staminaText(std::int64_t v) {
  return std::to_string(v) + "/" + std::to_string(ROLE_STAMINA_MAX);
}

}  // namespace

void Mainface::showExperience(std::int64_t cur, std::int64_t max, double speed, int wraps) {
  auto bar = icon(13);
  if (!bar) return;
  // A maximum of 0 (or less) is an empty bar, never a division by it.
  if (max <= 0) {
    // Progress 0 of 1 gives the bar a valid maximum while it shows as empty.
    bar->setProgress(0, 1, 0, 0);
    return;
  }
  bar->setProgress(static_cast<double>(cur), static_cast<double>(max), speed, wraps);
}

void Mainface::showRealmColour(std::int64_t realm) {
  auto l = label(0);
  if (!l) return;
  // Rows are by realm + 1; a realm without a row keeps the label's colour.
  const std::int64_t row = realm + 1;
  // Row 0 is never used: with a table of 5 rows, realms 0 to 3 pick rows 1 to 4, and realm -1 or 4
  // returns here.
  if (row < 1 || row >= static_cast<std::int64_t>(ROLE_REALM_T.size())) return;
  l->setColor(formats::ConvertRGB(ROLE_REALM_T[static_cast<std::size_t>(row)].nameColor));
}

// Needs face_ set, as it is used without a check. Values are drawn once here; each addNotice asks
// for later changes of that property, which arrive in mainface_notice_update.
void Mainface::setupHeroAndLabels() {
  auto& hero = client_.host().game().getGameHero();
  // A property the hero has no value for counts as 0 (money shows nothing then).
  auto prop = [&hero](int id) { return hero.getPropValue(id).value_or(0); };
  if (auto ic = icon(1)) ic->addSkeletonHead("", 0, hero.getActorName(), -1, 0, 0, 0.75f, 0.75f);
  if (auto ic = icon(6)) ic->buildNumber(prop(kPropPower), 2, 77, -1);
  face_->addNotice(kPropPower);
  if (auto ic = icon(9)) {
    if (auto pic = vipPicture(prop(kPropVip))) ic->setImgID(*pic);
  }
  face_->addNotice(kPropVip);
  showExperience(prop(kPropExp), prop(kPropExpMax), 1, 0);
  face_->addNotice(kPropExpMax);
  if (auto ic = icon(13)) ic->setFrontPlay("zhujiemian", 123, 1150, 1, 1);
  if (auto ic = icon(3)) ic->setProgress(static_cast<double>(prop(kPropStamina)), ROLE_STAMINA_MAX, 1, 0);
  face_->addNotice(kPropStamina);
  face_->addNotice(kPropRealm);
  if (auto ic = icon(46)) ic->setFrontPlay("ui", 403, 0, 0.65f, 0.65f);
  // These belong to the soon-to-gain button and stay hidden until mf_net_jjhd receives a record
  // with flag 1.
  for (int id : {46, 48, 49}) {
    if (auto ic = icon(id)) ic->setVisible(false);
  }

  auto& layer = client_.host().mainface();
  for (const LabelRow& row : MF_LABEL_TYPE()) {
    std::string text;
    const bool isProp = row.propId >= 0 && row.propId <= 36;
    if (isProp) {
      std::int64_t v = prop(row.propId);
      switch (row.propId) {
        case kPropMoney:
        case kPropGold: text = moneyText(hero.getPropValue(row.propId)); break;
        case kPropLevel:
          text = std::to_string(v);
          // Equal entries mean that no level-up is pending, so experience updates are drawn from
          // the start.
          curLevel_ = {v, v};
          if (v < kStrongerLevel) {
            for (int id : {7, 43}) {
              if (auto ic = icon(id)) ic->setVisible(false);
            }
          }
          break;
        case kPropStamina: text = staminaText(v); break;
        case kPropExp: text = joinExp(v, prop(kPropExpMax)); break;
        default: text = std::to_string(v); break;
      }
    } else if (row.propId == kPropName) {
      text = hero.chName();
    } else if (row.propId == kPropScene) {
      text = face_->getSceneName();
    }
    auto l = layer.createLabel(row.idx, row.px, row.py, row.isBL, text, std::string(row.fontname),
                               row.fontsize, formats::ConvertRGB(row.color));
    // A label that was not created gets no notice request from its row either; the remaining rows
    // still go on.
    if (!l) continue;
    face_->addLabel(l);
    if (isProp) face_->addNotice(row.propId);
  }
  // Has to follow the loop, because it colours label 0 and does nothing while that label does not
  // exist.
  showRealmColour(prop(kPropRealm));
  for (const LabelRow& row : MF_LABEL_TYPE()) {
    if (auto l = label(row.idx)) l->setBcColor(6, 72, 75);
  }
}

void Mainface::mainface_notice_update(std::int64_t propId, std::int64_t oldValue,
                                      std::int64_t newValue) {
  auto& hero = client_.host().game().getGameHero();
  auto setText = [this](int id, const std::string& text) {
    if (auto l = label(id)) l->setString(text);
  };
  switch (propId) {
    case kPropLevel:
      setText(1, std::to_string(newValue));
      // Keeps both levels until the new experience maximum arrives. While they differ, the
      // kPropExp case is skipped, and the kPropExpMax case takes the number of bar wraps from the
      // difference.
      curLevel_ = {oldValue, newValue};
      // Only crossing the threshold shows the icon: 9 to 10 or 8 to 12 does, 10 to 11 does not.
      if (oldValue < kStrongerLevel && newValue >= kStrongerLevel) {
        if (auto ic = icon(7)) ic->setVisible(true);
      }
      break;
    case kPropMoney: setText(2, moneyText(newValue)); break;
    case kPropGold: setText(3, moneyText(newValue)); break;
    case kPropStamina:
      setText(4, staminaText(newValue));
      if (auto ic = icon(3)) ic->setProgress(static_cast<double>(newValue), ROLE_STAMINA_MAX, 5, 0);
      break;
    case kPropPower:
      if (auto ic = icon(6)) ic->buildNumber(newValue, 2, 77, -1);
      break;
    case kPropVip:
      // A level without a picture leaves the icon's present image in place.
      if (auto pic = vipPicture(newValue)) {
        if (auto ic = icon(9)) ic->setImgID(*pic);
      }
      break;
    case kPropExp: {
      // Passed over while a level-up waits for its new maximum.
      if (curLevel_[0] != curLevel_[1]) break;
      // The speed grows with the share of the bar gained: 50 more on a maximum of 200 gives 0.25 *
      // 40 = 10. A maximum of 0 gives speed 0, and showExperience then draws the empty bar.
      const std::int64_t max = hero.getPropValue(kPropExpMax).value_or(0);
      const double speed =
          max > 0 ? static_cast<double>(newValue - oldValue) / static_cast<double>(max) * 40 : 0;
      showExperience(newValue, max, speed, 0);
      setText(7, joinExp(newValue, max));
      break;
    }
    case kPropExpMax: {
      const std::int64_t cur = hero.getPropValue(kPropExp).value_or(0);
      // Going from level 5 to 7 left {5, 7}, so the bar wraps twice at speed 40; 5 to 6 wraps once
      // at speed 15. A new maximum without a level change gives 0 wraps, also at 15.
      const int wraps = static_cast<int>(curLevel_[1] - curLevel_[0]);
      showExperience(cur, newValue, wraps > 1 ? 40 : 15, wraps);
      setText(7, joinExp(cur, newValue));
      // Ends the pending level-up. Without this, later experience updates would go on being
      // skipped and the next maximum would count the same wraps again.
      curLevel_[0] = curLevel_[1];
      break;
    }
    case kPropRealm: showRealmColour(newValue); break;
    // The text comes from the hero object; the numeric values of the notice are not used.
    case kPropName: setText(0, hero.chName()); break;
    default: break;
  }
}

// ---------------------------------------------------------------- the task trace

void Mainface::slideTrace(bool hideTrace, bool animated) {
  struct Item {
    int key;  // icon id, or -1 - label id
    std::shared_ptr<host::MainFaceNode> node;
    bool piece;  // hidden with the trace
  };
  std::vector<Item> items;
  // Label 8 gets key -9, which cannot clash with an icon id in traceShifted_.
  if (auto l = label(kTraceLabel)) items.push_back({-1 - kTraceLabel, l, true});
  for (int id : kTracePieces) {
    if (auto ic = icon(id)) items.push_back({id, ic, true});
  }
  for (int id : kTraceShifted) {
    if (auto ic = icon(id)) items.push_back({id, ic, false});
  }
  for (auto& item : items) {
    host::MainFaceNode& n = *item.node;
    // Stops the former slide along with its closing call, which could otherwise set the home and
    // visibility for the old direction after this slide has begun.
    n.stopAllActions();
    // Two fixed places: the shown home and 200 px to its right. A slide that was cut short left
    // the home where it was, so the next slide still goes between the same two places.
    bool& shifted = traceShifted_[item.key];
    host::Point home{n.getInstalX(), n.getInstalY()};
    // With a home at x 500 and shifted false, hiding goes to 700. Once that is done the home is
    // 700 and shifted is true, so shown works out as 500 again: a second hide still ends at 700
    // and a show returns to 500. A key not yet in the map starts as false.
    host::Point shown = shifted ? host::Point{home.x - kTraceShift, home.y} : home;
    host::Point to = hideTrace ? host::Point{shown.x + kTraceShift, shown.y} : shown;
    // Made visible before the move so that the slide in can be seen; for a slide out, hiding waits
    // until the end.
    if (!hideTrace && item.piece) n.setVisible(true);
    if (!animated) {
      n.setInstalPos(to.x, to.y, true);
      n.setPosition(to);
      if (hideTrace && item.piece) n.setVisible(false);
      shifted = hideTrace;
      continue;
    }
    // The action is run by the node itself, so a shared pointer in its callback would let the node
    // keep itself alive. The weak one also lets the callback do nothing once the node is gone.
    std::weak_ptr<host::MainFaceNode> weak = item.node;
    const int key = item.key;
    const bool hidePiece = hideTrace && item.piece;
    n.runAction(actions::sequence(
        {actions::moveTo(kTraceSeconds, to), actions::call(client_.guard(), [this, weak, to, key, hidePiece,
                                                            hideTrace] {
           auto me = weak.lock();
           if (!me) return;
           // The home and its shifted mark change together, and only on arrival. If one changed
           // without the other, the next slide would work out its two places 200 px off.
           me->setInstalPos(to.x, to.y, true);
           if (hidePiece) me->setVisible(false);
           traceShifted_[key] = hideTrace;
         })}));
  }
}

void Mainface::mf_task_trace_parse(std::int64_t taskId, std::int64_t entryId,
                                   const std::string& actor, std::int64_t headId,
                                   const std::string& text) {
  std::string prevActor;
  int prevId = 0;
  // Taken before trace_ is replaced, since drawTrace hands the former head to addSkeletonHead
  // along with the new one. With no former head, the empty name and 0 are passed.
  if (trace_.actor && trace_.headId) {
    prevActor = *trace_.actor;
    prevId = *trace_.headId;
  }
  TaskTrace next;
  next.taskId = taskId;
  // The head's actor reaches the host as an actor file: a name that is not plain draws no head.
  if (taskId == -1 || acceptPlainName(client_, "task trace: figure actor name", actor)) {
    // A refused name leaves both fields empty, so drawTrace skips the head but still sets the text
    // and slides the trace. With taskId -1 the name is not checked, as no head is drawn then.
    next.actor = actor;
    next.headId = static_cast<int>(headId);
  }
  next.entryId = entryId;
  next.text = text;
  // Carried over because it tells what is on screen now, not what was pushed; drawTrace compares
  // it with the new task to choose a slide.
  next.flag = trace_.flag;
  trace_ = next;
  drawTrace(prevActor, prevId);
  changes.notify(MainfaceChange::TaskTrace);
}

void Mainface::drawTrace(const std::string& prevActor, int prevId) {
  // Returns before flag is touched, so flag keeps describing only what a face has really been told
  // to show.
  if (!face_) return;
  if (auto l = label(kTraceLabel)) l->setString(trace_.text);
  if (trace_.taskId == -1) {
    // With no earlier update the pieces go to the hidden place at once; a trace on show slides
    // out, and one already hidden is left alone.
    if (!trace_.flag) {
      slideTrace(true, false);
    } else if (*trace_.flag) {
      slideTrace(true, true);
    }
    trace_.flag = false;
    return;
  }
  if (auto ic = icon(38); ic && trace_.actor && trace_.headId) {
    ic->addSkeletonHead(prevActor, prevId, *trace_.actor, *trace_.headId, 0, 0, 1, 1);
  }
  // An absent flag does not equal false, so a first update that has a task shows the trace where
  // it stands, without a slide.
  if (trace_.flag == false) slideTrace(false, true);
  trace_.flag = true;
}

// ---------------------------------------------------------------- soon to gain

void Mainface::mf_net_jjhd() {
  std::string prevActor;
  int prevId = 0;
  // Read before jjhdHead_ changes below. It can differ from the actor in jjhd_, because a refused
  // name empties the record while icon 48 keeps its former head.
  if (jjhdHead_) std::tie(prevActor, prevId) = *jjhdHead_;
  PushReader in(client_.host().network());
  SoonToGain next;
  next.flag = in.b();
  if (next.flag == 1) {
    next.figureId = in.h();
    next.actor = in.s();
    // The push carries a separate popup name only when figureId is not -1; otherwise the button's
    // name serves for both. The reads must keep the order of the push, or every later field would
    // be misread.
    next.popupActor = next.figureId != -1 ? in.s() : *next.actor;
    next.action = in.h();
    next.title = in.s();
    next.desc = in.w();
    next.kind = in.b();
    if (next.kind == 3) next.quality = in.b();
  }
  // Checked before any member is changed, so a short push leaves the record, the icons and the
  // layout untouched.
  if (in.exhausted()) {
    client_.log().line("soon to gain: the push ended early, the button stays as it was");
    return;
  }
  // The figure names reach the host as actor files: a name that is not plain shows no figure.
  if (next.flag == 1 && (!acceptPlainName(client_, "soon to gain: figure actor name", *next.actor) ||
                         !acceptPlainName(client_, "soon to gain: figure actor name",
                                          next.popupActor))) {
    // One refused name drops both, even if the other was accepted.
    next.actor.reset();
    next.popupActor.clear();
  }
  face_ = client_.host().mainface().getMainFace();
  jjhd_ = next;
  // A flag other than 1 forgets the head and an accepted name replaces it. Flag 1 with a refused
  // name changes nothing here, as icon 48 is given no new head.
  if (jjhd_.flag != 1 || jjhd_.actor) {
    if (jjhd_.actor) {
      jjhdHead_.emplace(*jjhd_.actor, static_cast<int>(jjhd_.figureId));
    } else {
      jjhdHead_.reset();
    }
  }
  if (face_) {
    const bool shown = jjhd_.flag == 1;
    for (int id : {46, 48, 49}) {
      // Without a figure the button's other two icons still show; only 48 stays hidden.
      if (auto ic = icon(id)) ic->setVisible(shown && (id != 48 || jjhd_.actor));
    }
    if (shown && jjhd_.actor) {
      float scale = 0.8f;
      if (jjhd_.kind == 3) scale = 0.5f;
      if (jjhd_.kind == 4) scale = 0.6f;
      if (auto ic = icon(48)) {
        ic->addSkeletonHead(prevActor, prevId, *jjhd_.actor, static_cast<int>(jjhd_.figureId), 0,
                            0, scale, scale);
      }
    }
  }
  // The flag doubles as the operation: 1 enables icon 46 and 0 disables it. It runs without a face
  // too, so that the icon's record stays current, and before layoutGroup, which places icons by
  // their enabled state.
  applyOperation(46, jjhd_.flag);
  if (face_) {
    layoutGroup(Group::Lefts2, false);
    groups_.tableflag[static_cast<int>(Group::Lefts2)] = true;
  }
  // Sent last, so that screens redraw from the finished record and layout.
  changes.notify(MainfaceChange::SoonToGain);
}

}  // namespace pilgrim::mainface
