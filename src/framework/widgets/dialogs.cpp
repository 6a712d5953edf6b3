/*
 * Opens, fills and closes the two popups that screens share, a confirm dialog and a tips box. A
 * confirm dialog is built from its layout, kept in `confirms_`, and given its callbacks after it
 * opens; its buttons then close it through `Screens`, with OK also leading to the callback or a
 * quick entry. A tips box is a child of the form of the screen that shows it, and `tips_` holds
 * one record per screen, so a second request refills the box already there. Lookups drop records
 * whose screen or form is gone. `installDialogs` has to run first, as it registers the layouts and
 * the host entries that lead here.
 */
#include "framework/widgets/dialogs.h"
#include "layouts/querenjiemian.h"
#include "layouts/tips.h"
#include "framework/install.h"

#include <algorithm>

#include "framework/audio_player.h"
#include "core/startup.h"
#include "core/client.h"
#include "framework/constants.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "core/system.h"
#include "framework/widgets/richtext.h"

namespace pilgrim {

namespace {

// Serves as catalogue key, xml file name and effect name at once, and must match the name
// `installDialogs` registers, or the buttons get no handlers.
constexpr const char* kConfirm = "querenjiemian";

using Confirm = layouts::querenjiemian;
using Tips = layouts::tips;
// Tags of the confirm dialog's layout.
constexpr int kTagOk = Confirm::KXWidget3.tag, kTagCancel = Confirm::KXWidget5.tag,
              kTagText = Confirm::KXWidget351.tag, kTagClose = Confirm::KXWidget324.tag;
// Tags of the tips layout.
constexpr int kTipsBox = Tips::KXWidget1.tag, kTipsTitle = Tips::KXLabel2.tag;
// Tips geometry in design space.
constexpr float kTipsMargin = 14, kTipsMinWidth = 300, kTipsOffset = 50, kTipsInset = 20;

// Takes a null form and may return null, so the result has to be checked before use.
host::WidgetPtr byTag(const host::WidgetPtr& form, int tag) {
  return form ? form->getNodeByTag(tag) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- confirm dialog

void MakeSureScreen::bind(Binder<MakeSureScreen>& b) {
  auto ok = [](MakeSureScreen& d, host::WidgetEvent) { d.Make_Sure_Ok(); };
  auto cancel = [](MakeSureScreen& d, host::WidgetEvent) { d.Make_Sure_cancel(); };
  b.touch(Confirm::KXWidget3, TouchEvent::UpInside, "Make_Sure_Ok", ok);
  b.touch(Confirm::KXWidget5, TouchEvent::UpInside, "Make_Sure_cancel", cancel);
  // The close button answers like Cancel: neither runs `backcall`.
  b.touch(Confirm::KXWidget324, TouchEvent::UpInside, "Make_Sure_cancel", cancel);
}

// Answers once: `closing` is set before anything else can run. With an entry id the quick entry
// does the closing; without one `Screens` closes the dialog and is handed the callback.
void MakeSureScreen::Make_Sure_Ok() {
  Client& c = client();
  // Holds the dialog for the length of the call, as closing it may drop other owners.
  ProxyPtr me = self();
  if (wiped() || closing) return;  // a second press while or after the dialog closes
  closing = true;
  // A copy, because `wipe` clears `backcall` and the jump below can wipe this dialog before the
  // callback is run.
  auto ok = backcall;
  if (entryId) {
    // The jump closes every other screen and this dialog, then leads on; OK's own callback
    // follows as soon as the jump returns.
    c.get<GlobleManager>().quickentry(me, GlobleManager::JumpMode::CloseOthers, QuickEntryId{*entryId});
    if (ok) ok();
    return;
  }
  c.get<Screens>().close(me, ok);
}

// Shares the `closing` flag with OK, so whichever button answers first wins. `backcall` is not
// run.
void MakeSureScreen::Make_Sure_cancel() {
  if (wiped() || closing) return;
  closing = true;
  client().get<Screens>().close(self());
}

// A closed dialog stays in `confirms_` until the next one opens; dropping the widgets and the
// callback here releases what they hold without waiting for that. The base class is wiped last.
void MakeSureScreen::wipe() {
  tpnode.reset();
  queren.reset();
  quxiao.reset();
  guanbi.reset();
  backcall = nullptr;
  entryId.reset();
  Screen::wipe();
}

// Returns null when the form can't be opened; in that case none of the callbacks is kept.
std::shared_ptr<MakeSureScreen> Dialogs::popMakeSureForm(const std::string& text,
                                                         std::function<void()> onOk, int kind,
                                                         std::optional<std::int64_t> entryId,
                                                         std::function<void()> onClose) {
  Client& c = client_;
  const ScreenBinding* binding = c.get<ScreenCatalogue>().find(kConfirm);
  auto make = [&c]() -> ProxyPtr { return c.treller().create_proxy_as<MakeSureScreen>(c); };
  auto init = [&c, binding](Proxy& p) {
    if (binding && binding->registerScript) binding->registerScript(c, p.form, p.shared_from_this());
  };
  auto dlg = std::dynamic_pointer_cast<MakeSureScreen>(
      c.system().openForm(std::string("xml/") + kConfirm + ".xml", make, init));
  if (!dlg) return nullptr;
  // Closed dialogs are cleared out here, at the next opening, and not when they close.
  std::erase_if(confirms_, [](const auto& d) { return d->wiped() || !d->alive(); });
  confirms_.push_back(dlg);
  dlg->xmlName = kConfirm;
  // Shown on the UI root like every screen, but not entered in the open-screen registry.
  if (auto root = c.host().windows().getUiRoot(); root && !dlg->form->getParent()) {
    root->addChild(dlg->form);
  }
  c.get<AudioPlayer>().playId(1);
  c.get<Effects>().formSlightComeIn(dlg, kConfirm, {});
  // The exit function already on the dialog is replaced only when a caller gives one.
  if (onClose) dlg->exitFun = std::move(onClose);

  dlg->tpnode = byTag(dlg->form, kTagText);
  dlg->queren = byTag(dlg->form, kTagOk);
  dlg->quxiao = byTag(dlg->form, kTagCancel);
  dlg->guanbi = byTag(dlg->form, kTagClose);
  if (dlg->tpnode) richtext::creatTextPicOrPlain(c, *dlg->tpnode, text, 22);
  dlg->backcall = std::move(onOk);
  dlg->entryId = entryId;

  // Kind 3 differs from 1 and 4 in these pictures alone; the layout step below treats them alike.
  if (kind == 3) {
    lists::setBtnBackground(dlg->queren.get(), 466, 467, "ui");
  } else {
    lists::setBtnBackground(dlg->queren.get(), 299, 300, "buttontpz");
  }
  // Without Cancel, OK moves to the middle: 0.5 centres it across, and the missing second fraction
  // leaves its height alone.
  if (kind >= 1 && kind <= 4) {
    if (dlg->quxiao) dlg->quxiao->setVisible(false);
    if (dlg->queren) lists::setCenterPosition(*dlg->queren, 0.5f, std::nullopt);
  }
  // With Cancel hidden above and close hidden here, OK is the one button left.
  if (kind == 2) {
    auto& windows = c.host().windows();
    windows.setTopWindow(*dlg->form);
    windows.setTopMost(*dlg->form, true);
    if (dlg->guanbi) dlg->guanbi->setVisible(false);
  }
  return dlg;
}

void Dialogs::localMsgTipsMakeSure(const Value& code) {
  Client& c = client_;
  Client* cp = &c;
  std::function<void()> ok;
  // Under the cover `ok` stays empty, so pressing OK just closes the dialog.
  if (c.host().game().getState() != SCRIPT_GAME_GS_COVER) {
    ok = [cp] { FeatureHooks::run(cp->get<FeatureHooks>().exitGameLand); };
  }
  c.get<FeatureHooks>().guide.stop();
  std::string text;
  // Codes 0 and 1 have fixed texts; another number, or a value that is no number, is shown as its
  // own display text.
  if (code.is_number() && code.as_int() == 0) {
    text = "服务器关闭维护中！";
  } else if (code.is_number() && code.as_int() == 1) {
    text = "当前网络不稳定,请尝试重新连接或重新登陆";
  } else {
    text = code.to_display();
  }
  popMakeSureForm(richtext::text({text, 25}), ok, 2);
}

// `part` is captured by value, since OK is pressed after this call has returned. Kind 0 keeps
// Cancel, so the download can be declined.
void Dialogs::downLoadFollowUpRes(const Value& part) {
  Client* cp = &client_;
  auto ok = [cp, part] { cp->host().extension().call("callPartDown", {part}); };
  popMakeSureForm(richtext::text({"您还有后续资源需要下载", 25}), ok, 0);
}

// ---------------------------------------------------------------- tips


host::WidgetPtr Dialogs::makeTipsBackground(float width, float height, const std::string& path,
                                            float inset) {
  auto& h = client_.host();
  // A nine-slice sprite: `inset` of every side of the picture stays as drawn, the centre
  // stretches to the asked size.
  host::WidgetPtr frame = h.factory().createScale9Sprite(h.extension().getFilePath(path), inset);
  // The caller gets null and goes on without a frame.
  if (!frame) {
    client_.log().formatLog("tips frame picture %s not found", path);
    return nullptr;
  }
  frame->setContentSize({width, height});
  return frame;
}

// Returns a pointer into `tips_`, which is valid only until the next insertion or removal there,
// including the clearing done by another call of this method.
Dialogs::TipsShown* Dialogs::shownOn(const Proxy& proxy) {
  // A screen that closed, or whose popup went with its form, shows none.
  std::erase_if(tips_, [](const TipsShown& t) {
    auto owner = t.owner.lock();
    return !owner || owner->wiped() || !t.form || !t.form->isLive();
  });
  for (auto& t : tips_) {
    if (t.owner.lock().get() == &proxy) return &t;
  }
  return nullptr;
}

// Being const it can't clear dead records, so it tests owner and form during the search instead.
const Dialogs::TipsShown* Dialogs::tipsOf(const Proxy& proxy) const {
  for (const auto& t : tips_) {
    auto owner = t.owner.lock();
    if (owner.get() == &proxy && !owner->wiped() && t.form && t.form->isLive()) return &t;
  }
  return nullptr;
}

// Does nothing for a screen that is gone. Otherwise the box is made or reused, the text laid out,
// the box sized from the text, and then placed and framed; each step needs the result of the one
// before.
void Dialogs::popTipsForm(const ProxyPtr& proxy, const std::string& title,
                          std::optional<host::Color3> titleColour, const std::string& text,
                          float x, float y) {
  if (!proxy || !proxy->alive()) return;
  Client& c = client_;
  TipsShown* tips = shownOn(*proxy);
  host::WidgetPtr form = tips ? tips->form : nullptr;
  if (!form) {
    form = makeForm(c, Tips::name);
    if (!form) return;
    Dialogs* self = this;
    // The handlers are bound for the screen's own proxy, so a release hands `tips_close` the
    // screen whose record it must find.
    bindForm<Proxy>(c, "tips", form, proxy, [self](Binder<Proxy>& b) {
      b.touch(Tips::form, TouchEvent::UpInside, std::string(kTipsClose),
              [self](Proxy& p, host::WidgetEvent) { self->tips_close(p); });
    });
    proxy->form->addChild(form);
    tips_.push_back({proxy, form, nullptr, nullptr});
    // Taken again after the insertion, which may have moved the records.
    tips = &tips_.back();
  } else {
    // Shown already: the new text takes the place of the old text and frame.
    for (host::WidgetPtr* old : {&tips->text, &tips->frame}) {
      if (*old) (*old)->removeFromParent();
      old->reset();
    }
  }
  host::WidgetPtr box = byTag(form, kTipsBox);
  host::WidgetPtr label = byTag(form, kTipsTitle);
  if (!box) return;
  float boxW = box->getContentSize().width;
  float titleH = label ? label->getContentSize().height : 0;

  // An empty text becomes an empty markup run, so there is still a node to measure.
  auto shown = richtext::creatTextPicOrPlain(c, *box, text.empty() ? "<S t=''/>" : text, 20,
                                             boxW - 2 * kTipsMargin);
  if (!shown) return;
  tips->text = shown->node;
  const host::Size t = shown->size;
  const bool titled = !title.empty();
  // A text 200 x 60 under a title 30 high gives 60 + 30 + 35 = 125; untitled it gives 90. The
  // width would be 200 + 28 = 228 and is raised to 300.
  float height = titled ? t.height + titleH + 35 : t.height + 30;
  float width = std::max(t.width + 2 * kTipsMargin, kTipsMinWidth);
  box->setContentSize({width, height});
  shown->node->setPosition({kTipsMargin, 15});
  if (label) {
    label->setPosition({kTipsMargin, t.height + 25});
    label->setString(title);
    label->setColor(titleColour.value_or(host::Color3{}));
  }
  auto& game = c.host().game();
  // The touch comes in screen pixels and is divided by the screen scale to reach design space; a
  // scale of 0 counts as 1.
  float dx = x / (game.getGameScreenScaleX() != 0 ? game.getGameScreenScaleX() : 1);
  float dy = y / (game.getGameScreenScaleY() != 0 ? game.getGameScreenScaleY() : 1);
  // At width 300 a touch at 640 gives 640 - 50 - 150 = 440, and one at 1250 gives 1050, cut to
  // 980. The inner `max` keeps the upper bound from falling below the lower one, which
  // `std::clamp` requires.
  float bx = std::clamp(dx - kTipsOffset - width / 2, 0.f, std::max(0.f, 1280 - width));
  float by = dy + kTipsOffset;
  // A box 125 high for a touch at 600 would reach 775, so it is lowered to 595.
  if (by + height > 720) by = 720 - height;
  box->setPosition({bx, by});
  // Comes last because the picture is stretched to the final size.
  if (auto frame = makeTipsBackground(width, height, "img/tips.png", kTipsInset)) {
    frame->setAnchorPoint({0, 0});
    box->addChild(frame, -201);
    tips->frame = frame;
  }
}

// Forgets the record without closing the form. Records whose owner no longer exists go too.
void Dialogs::releaseScreen(const Proxy& proxy) {
  std::erase_if(tips_, [&](const TipsShown& t) {
    auto owner = t.owner.lock();
    return !owner || owner.get() == &proxy;
  });
}

void Dialogs::tips_close(Proxy& proxy) {
  TipsShown* tips = shownOn(proxy);
  if (!tips) return;
  // Moving the form out leaves the record's pointer null, which marks it for the removal below.
  // The record is gone before `close` runs, so nothing called from there finds it, and the local
  // pointer keeps the form alive meanwhile.
  host::WidgetPtr form = std::move(tips->form);
  std::erase_if(tips_, [](const TipsShown& t) { return !t.form; });
  form->close();
}

// ---------------------------------------------------------------- entry points

void installDialogs(Client& client) {
  client.install<Dialogs>();
  auto& screens = client.get<ScreenCatalogue>();
  // The confirm layout is registered with its screen class and so gets its handlers from `bind`;
  // the tips layout is registered as a bare form, and `popTipsForm` binds it for each screen.
  screens.install<MakeSureScreen>("querenjiemian");
  screens.form("tips");
  client.get<HostEntries>().bind("logintip_main", &Dialogs::localMsgTipsMakeSure);
  client.get<HostEntries>().bind("downLoadFollowUpRes", &Dialogs::downLoadFollowUpRes);
}

}  // namespace pilgrim
