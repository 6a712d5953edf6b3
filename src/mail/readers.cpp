/*
 * Fills and drives four popups for mail: two readers, a writer and a receiver picker. Each
 * screen's bind ties widgets to handlers, and its onOpen draws what it finds in MailHandle's boxes
 * or address list. Deleting, taking attachments and sending go out through MailHandle with a
 * callback, and the popup leaves the screen from that callback rather than from the tap. The
 * writer hands the picker two callbacks: the first carries the chosen name back, the second tells
 * it that the picker is closing.
 */
#include "mail/readers.h"

#include <utility>

#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/formats.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "mail/mailbox_screen.h"
#include "messages/roll_messages.h"

namespace pilgrim::mail {

namespace {

using P = layouts::shoujiantankuang;
using S = layouts::xitongyoujian;
using W = layouts::xiexintankuang;
using K = layouts::shoujianren;
using KR = layouts::youjianliebiao3;

// Shared by the fallback and plain spans of a body and by both inputs of the writer, so a letter
// is typed and read at the same size.
constexpr int kBodySize = 26;
constexpr int kBodyMargin = 26;
constexpr int kVipBadge = 125, kNoVipBadge = 126;
constexpr int kRing = 65, kEmptyFrame = 447;
constexpr int kPickerOpen = 192, kPickerShut = 191;
constexpr const char* kEmptyBody = "邮件内容不能为空";

MailHandle& mails(Client& c) { return c.get<MailHandle>(); }

struct Slot {
  WidgetName<S> frame, icon, ring, count;
};
// Position k here is position k of the mail's fujian. The tip cells and the frames rewards fly
// from use the same order, so moving a row moves all of these together.
constexpr std::array<Slot, SystemMailReader::kSlots> kSlotWidgets{{
    {S::KXWidget44, S::KXWidget45, S::KXWidget228, S::KXLabel201},
    {S::KXWidget46, S::KXWidget47, S::KXWidget229, S::KXLabel202},
    {S::KXWidget48, S::KXWidget49, S::KXWidget230, S::KXLabel203},
    {S::KXWidget50, S::KXWidget51, S::KXWidget231, S::KXLabel204},
    {S::KXWidget52, S::KXWidget53, S::KXWidget232, S::KXLabel205},
}};

// A vip of 0 or below also empties the number, so a reader filled again does not keep the number
// of the mail before.
void showVip(host::Widget& badge, host::Widget& number, std::int64_t vip) {
  lists::setPicture(&badge, "ui", vip > 0 ? kVipBadge : kNoVipBadge);
  number.setString(vip > 0 ? std::to_string(vip) : "");
}

}  // namespace

void addTextInEmail(Client& client, bool markup, host::Widget& list, const std::string& text) {
  // A reader that is already open can be filled again, and the list would then still hold the last
  // body; without this the bodies would pile up.
  list.removeListNodeAll();
  const host::Size box = list.getContentSize();
  const float width = box.width - kBodyMargin;
  auto& factory = client.host().factory();
  host::WidgetPtr node;
  if (markup) {
    node = factory.CreateUtf8Text(text, true, width);
    // A null node is the sign that the text could not be read as markup. The second try wraps the
    // same text in a span that richtext::text builds.
    if (!node) {
      node = factory.CreateUtf8Text(
          richtext::text({text, kBodySize, kServerMailColour}), true, width);
    }
  } else {
    // Another player's words: shown as they were typed, whatever they look like.
    node = factory.CreateUtf8Text(richtext::plainSpan(text, kBodySize), true, width);
  }
  // The list was emptied above, so a text that gives no node leaves it blank and its touch setting
  // unchanged.
  if (!node) return;
  const float height = node->getContentSize().height;
  // The height is read before this line because the width is replaced here. In a list 300 wide the
  // text wraps at 274, while its node takes the full 300.
  node->setContentSize({box.width, height});
  // A body exactly as tall as the list does not scroll. The flag is written both ways, so a short
  // mail after a long one turns scrolling off again.
  list.setTouchEnabled(height > box.height);
  list.addNode(node);
  list.RefreshLayout();
}

// ============================================================================ shoujiantankuang

void PlayerMailReader::bind(Binder<PlayerMailReader, Layout>& b) {
  b.touch(P::KXWidget48, TouchEvent::UpInside, "DeleteMail_Widget_Event_TouchUpInside",
          &PlayerMailReader::onDelete);
  b.touch(P::KXWidget46, TouchEvent::UpInside, "AnswerMail_Widget_Event_TouchUpInside",
          &PlayerMailReader::onReply);
  b.touch(P::KXWidget35, TouchEvent::UpInside, "shoujiantankuang_KXWidget35_Event_TouchUpInside",
          &PlayerMailReader::onClose);
}

void PlayerMailReader::ReceiveMail_open(Client& client, int box, std::size_t row) {
  open(client, box, row);
}

// The box decides which record is read. Both branches reduce it to the same name, body, picture,
// vip and markup values, and the shared tail draws them. A missing row, or a system mail, returns
// before that tail.
void PlayerMailReader::onOpen(int box, std::size_t row) {
  box_ = box;
  // Cleared before the lookup, so an outbox mail or a row that is not found leaves no earlier
  // sender for onReply to answer.
  sender_.reset();
  auto& c = client();
  auto& h = mails(c);
  std::string name, body, picture;
  std::int64_t vip = 0;
  bool markup = false;
  if (box == kInbox) {
    auto m = h.inboxMail(row);
    if (!m || m->kind == static_cast<std::int64_t>(MailKind::System)) return;
    id_ = m->id;
    sender_ = m->addressor;
    name = m->addressor.value_or("");
    body = m->text;
    picture = m->pnpath;
    vip = m->vip;
    // This is the one place markup can turn true; an outbox body keeps the false from above and
    // goes through the plain span.
    markup = m->serverMail();
    const bool notice = m->kind == static_cast<std::int64_t>(MailKind::Notice);
    // A notice offers no reply: the button hides and delete moves to x 190 at its own height, the
    // arrangement an outbox mail gets too.
    w(P::KXWidget46)->setVisible(!notice);
    if (notice) {
      auto del = w(P::KXWidget48);
      del->setPosition({kLoneDeleteX, del->getPosition().y});
    }
  } else {
    auto m = h.outboxMail(row);
    if (!m) return;
    id_ = m->id;
    name = m->addressee;
    body = m->text;
    picture = m->pnpath;
    vip = m->vip;
    w(P::KXWidget46)->setVisible(false);
    auto del = w(P::KXWidget48);
    del->setPosition({kLoneDeleteX, del->getPosition().y});
  }
  w(P::KXLabel269)->setString(name);
  addTextInEmail(c, markup, *w(P::ListScroll128), body);
  c.get<UpLoadManager>().addNodePic(picture, w(P::KXWidget255).ptr(), std::string(P::name));
  showVip(*w(P::KXWidget256), *w(P::KXBMPLabel257), vip);
}

void PlayerMailReader::onReply(host::WidgetEvent) {
  // sender_ stays empty when an inbox mail carries no addressor, so such a mail cannot be
  // answered. Mode 1 fixes the writer's receiver to this name, and true marks the writer as opened
  // from the mailbox.
  if (box_ != kInbox || !sender_) return;
  MailWriter::NewMail_open(client(), true, 1, sender_);
}

void PlayerMailReader::onDelete(host::WidgetEvent) {
  // The id starts at 0, which stands for no mail loaded.
  if (!id_) return;
  // The mail is named by its id and not by its row, since rows shift as mails come and go.
  mails(client()).DeleteMail(whileOpen(&PlayerMailReader::deleted), box_, id_);
}

void PlayerMailReader::deleted() { close(); }

void PlayerMailReader::onClose(host::WidgetEvent) { close(); }

// ============================================================================ xitongyoujian

void SystemMailReader::bind(Binder<SystemMailReader, Layout>& b) {
  b.touch(S::KXWidget384, TouchEvent::UpInside, "DeleteMail_Widget_Event_TouchUpInside",
          &SystemMailReader::onDelete);
  // Each slot's icon is a cell to press, and its place in kSlotWidgets is the index tipOf
  // receives.
  kit::TipCells<Layout>::bind(b, "xitongyoujian_KXWidget45_Event_TouchDown", kSlotWidgets,
                              &Slot::icon);
  b.touch(S::KXWidget71, TouchEvent::UpInside, "MailGetFujian_Widget_Event_TouchUpInside",
          &SystemMailReader::onTake);
  b.touch(S::KXWidget61, TouchEvent::UpInside, "xitongyoujian_KXWidget61_Event_TouchUpInside",
          &SystemMailReader::onClose);
}

void SystemMailReader::ReceiveSystemMail_open(Client& client, std::size_t row) {
  open(client, row);
}

void SystemMailReader::onOpen(std::size_t row) {
  // The pointer is kept rather than copies of the fields, so the redraw in taken reads the fujian
  // the record has by then.
  mail_ = mails(client()).inboxMail(row);
  if (!mail_ || mail_->kind != static_cast<std::int64_t>(MailKind::System)) {
    // Dropping the pointer makes the tips, the take button and the delete button do nothing, as
    // each tests it first.
    mail_ = nullptr;
    return;
  }
  w(S::KXLabel384)->setString(mail_->addressor.value_or(""));
  client().get<UpLoadManager>().addNodePic(mail_->pnpath, w(S::KXWidget381).ptr(),
                                           std::string(S::name));
  addTextInEmail(client(), true, *w(S::ListScroll170), mail_->text);
  drawSlots();
}

// Both full and empty cells are written on each call, because the same widgets serve one mail
// after another. With two attachments, cells 0 and 1 are filled and 2 to 4 get the empty frame; an
// attachment past the fifth is not drawn.
void SystemMailReader::drawSlots() {
  auto& effects = client().get<Effects>();
  for (std::size_t k = 0; k < kSlotWidgets.size(); ++k) {
    const Slot& slot = kSlotWidgets[k];
    auto frame = w(slot.frame), icon = w(slot.icon), ring = w(slot.ring), count = w(slot.count);
    if (mail_ && k < mail_->fujian.size()) {
      const auto& a = mail_->fujian[k];
      lists::showPicture(*icon, a.icon, kSlotScale);
      // An empty cell turns touch off, so a filled one has to turn it on again.
      icon->setTouchEnabled(true);
      lists::showPicture(*frame, "ui", a.frame, kSlotScale);
      ring->setWidgetState(1, host::Picture{"ui", kRing});
      ring->setScale(kSlotScale);
      Effects::ParticleOptions particle;
      particle.scaleX = kSlotScale;
      particle.scaleY = kSlotScale;
      // A negative particle means none and is passed as nullopt, the same call an empty cell
      // makes.
      effects.Particle_effect(a.particle >= 0 ? std::optional<int>(a.particle) : std::nullopt,
                              icon.ptr(), particle);
      count->setString(formats::ReturnNumStrByNum(static_cast<double>(a.num), 1, 1));
    } else {
      lists::showPicture(*frame, "ui", kEmptyFrame, kSlotScale);
      lists::showPicture(*icon, std::nullopt);
      icon->setTouchEnabled(false);
      effects.Particle_effect(std::nullopt, icon.ptr());
      count->setString("");
      ring->setWidgetState(1, host::Picture{});
    }
  }
}

std::optional<kit::Tip> SystemMailReader::tipOf(int index) {
  // A negative index becomes a huge value in this cast, so the single bound check below refuses it
  // along with the empty cells.
  const auto slot = static_cast<std::size_t>(index);
  if (!mail_ || slot >= mail_->fujian.size()) return std::nullopt;
  const auto& a = mail_->fujian[slot];
  return kit::Tip{a.name, formats::ConvertRGB(a.namecolor), a.desc};
}

void SystemMailReader::onTake(host::WidgetEvent) {
  if (!mail_) return;
  mails(client()).GetFujian(whileOpen(&SystemMailReader::taken), mail_->id);
}

// With nothing in kept no flight starts, and the reader stays open.
void SystemMailReader::taken(std::vector<rewards::RewardRecord> kept) {
  auto& c = client();
  c.get<AudioPlayer>().playId(kTakeSound);
  std::vector<host::WidgetPtr> frames;
  std::vector<std::optional<Effects::RewardItem>> items;
  // Rewards are matched to cells by position, and frames and items grow in step, so reward k flies
  // from frame k. Seven rewards would fly as five.
  for (std::size_t k = 0; k < kept.size() && k < kSlotWidgets.size(); ++k) {
    frames.push_back(w(kSlotWidgets[k].frame).ptr());
    Effects::RewardItem item;
    item.frame = host::Picture{"ui", kept[k].frame};
    if (kept[k].icon) item.icon = host::Picture{std::string(kept[k].icon->actorname), kept[k].icon->actionId};
    item.num = kept[k].num;
    if (kept[k].particle >= 0) item.particle = kept[k].particle;
    items.push_back(item);
  }
  // The reader closes when the last attachment has flown.
  if (!items.empty()) c.get<Effects>().nodefloatup2(frames, items, whileOpen(&SystemMailReader::flown));
  // Each flying item carries its own pictures, so the cells can be redrawn from the mail while the
  // rewards are still on their way.
  drawSlots();
}

void SystemMailReader::flown() { close(); }

void SystemMailReader::onDelete(host::WidgetEvent) {
  if (!mail_) return;
  // The box is fixed because onOpen takes its mail from the inbox alone.
  mails(client()).DeleteMail(whileOpen(&SystemMailReader::deleted), kInbox, mail_->id);
}

void SystemMailReader::deleted() { close(); }

void SystemMailReader::onClose(host::WidgetEvent) { close(); }

// ============================================================================ xiexintankuang

void MailWriter::bind(Binder<MailWriter, Layout>& b) {
  b.touch(W::KXWidget80, TouchEvent::UpInside, "SendMail_Widget_Event_TouchUpInside",
          &MailWriter::onSend);
  b.touch(W::KXWidget70, TouchEvent::UpInside, "xiexintankuang_KXWidget70_Event_TouchUpInside",
          &MailWriter::onClose);
  b.touch(W::KXWidget75, TouchEvent::UpInside, "AddresseeShow_Event_TouchUpInside",
          &MailWriter::onPicker);
  b.textField(W::ChatInput321, TextEvent::ReturnDetach,
              "receiverName_TextField_IME_Event_ReturnDetach", &MailWriter::onReceiverTyped);
}

void MailWriter::NewMail_open(Client& client, bool fromMailbox, std::optional<std::int64_t> mode,
                              std::optional<std::string> name) {
  open(client, fromMailbox, mode, std::move(name));
}

// Modes 1 and 2 fix the receiver and show it in a label. Any other mode, including none, which
// becomes 0, lets the player type or pick one and starts with the first candidate.
void MailWriter::onOpen(bool fromMailbox, std::optional<std::int64_t> mode,
                        std::optional<std::string> name) {
  fromMailbox_ = fromMailbox;
  mode_ = mode.value_or(0);
  name_.clear();
  auto field = w(W::ChatInput321);
  field->setMaxCharCount(kNameChars);
  field->setFontSize(kBodySize);
  // Modes 1 and 2 return before the field is written again, so an old name has to go here.
  field->setString("");
  auto area = w(W::KXWidget14);
  // The input is built on the first fill and then kept; a writer filled again would otherwise gain
  // a second one on top.
  if (!body_) {
    body_ = client().host().factory().createMultiLineTextInput("", "Arial", kBodySize);
    // If the host gives no input the writer still opens, and onSend then takes the body as empty.
    if (body_) {
      const host::Size size = area->getContentSize();
      body_->setContentSize(size);
      body_->setInputArea(size);
      body_->setCharLimit(kBodyChars);
      // The anchor is the input's middle, so half the area's size centres it: 200, 100 in an area
      // of 400 by 200.
      body_->setAnchorPoint({0.5f, 0.5f});
      body_->setPosition({size.width / 2, size.height / 2});
      body_->setTag(kBodyInputTag);
      area->addChild(body_);
      // The input is made here and not by the layout, so its tag has to be registered with the
      // form by hand.
      form->updateTagMap(kBodyInputTag, body_);
    }
  }
  if (mode_ == 1 || mode_ == 2) {
    name_ = name.value_or("");
    w(W::KXWidget75)->setVisible(false);
    w(W::KXWidget3)->setVisible(false);
    w(W::KXLabel343)->setString(name_);
    return;
  }
  const auto& candidates = mails(client()).Mail_data().Addressee;
  // With no candidates the picker would have nothing to offer: its button hides and the field
  // starts empty.
  if (candidates && !candidates->empty()) {
    name_ = candidates->front();
  } else {
    w(W::KXWidget75)->setVisible(false);
  }
  field->setString(name_);
  w(W::KXLabel343)->setString("");
}

void MailWriter::onReceiverTyped(host::WidgetEvent) { name_ = w(W::ChatInput321)->getString(); }

void MailWriter::onPicker(host::WidgetEvent) {
  // The button takes its open picture here and gets the shut one back in pickerClosed, so the
  // picker has to report its close on each way out.
  lists::setPicture(w(W::KXWidget75).get(), "buttontpz", kPickerOpen);
  if (auto picker = ReceiverPicker::open(client(), whileOpen(&MailWriter::chooseReceiver),
                                         whileOpen(&MailWriter::pickerClosed))) {
    (void)picker;
  }
}

// name_ is set along with the field, so receiver() agrees with what is shown even before a send.
void MailWriter::chooseReceiver(const std::string& name) {
  auto field = w(W::ChatInput321);
  field->setString("");
  field->setString(name);
  name_ = name;
}

void MailWriter::pickerClosed() {
  lists::setPicture(w(W::KXWidget75).get(), "buttontpz", kPickerShut);
}

void MailWriter::onSend(host::WidgetEvent) {
  const std::string body = body_ ? body_->getString() : std::string();
  if (body.empty()) {
    client().get<RollMessages>().msgBoxRoll_main(kEmptyBody);
    return;
  }
  // Only a writer opened from the mailbox waits for the outbox list. The tap then does nothing and
  // the text stays for another try.
  if (fromMailbox_ && MailboxScreen::outboxMoving(client())) return;
  // A new mail goes to the name the field shows, typed with or without its return key.
  if (mode_ != 1 && mode_ != 2) name_ = w(W::ChatInput321)->getString();
  mails(client()).SendMail(whileOpen(&MailWriter::sentMail), name_, body);
}

// Mode 2, and a writer opened outside the mailbox, skip the mailbox check and fly out; the others
// need the mailbox to be open still.
void MailWriter::sentMail() {
  // Opened from the mailbox, the writer goes with it: a mailbox closed meanwhile ends here.
  if (mode_ != 2 && fromMailbox_ && !mails(client()).mailboxOpen()) return;
  client().get<Effects>().formOutFromUpside(self(), w(W::KXWidget308).ptr(), kFlyDistance, 1, 0,
                                            {});
}

void MailWriter::onClose(host::WidgetEvent) { close(); }

// ============================================================================ shoujianren

void ReceiverPicker::bind(Binder<ReceiverPicker, Layout>& b) {
  // Bound under the layout's own name and not a widget's, so onBackground has to sort taps by
  // their position.
  b.touch(std::string_view(K::name), TouchEvent::DownUpNoDrag,
          "shoujianren_Widget_Event_TouchUpInside", &ReceiverPicker::onBackground);
  b.listIndex(K::ListScroll301, "AddresseeSelect_KXListView_Event_IndexSelected",
              &ReceiverPicker::onIndex);
}

void ReceiverPicker::bindRow(Binder<ReceiverPicker, Row>& b) {
  b.touch(KR::KXWidget125, TouchEvent::DownUpNoDrag,
          "AddresseeSelect_Widget_Event_TouchDownUp_NoDrag", &ReceiverPicker::onRow);
}

void ReceiverPicker::onOpen(std::function<void(const std::string&)> chosen,
                            std::function<void()> closed) {
  chosen_ = std::move(chosen);
  closed_ = std::move(closed);
  reported_ = 0;
  const auto& candidates = mails(client()).Mail_data().Addressee;
  // A missing list counts as 0 rows, so the row callback below has no call in which it would read
  // through an empty candidates.
  const int n = candidates ? static_cast<int>(candidates->size()) : 0;
  lists::fillRows<Row>(client(), *w(K::ListScroll301), n, [&](const FormOf<Row>& row, int i) {
    bindForm(client(), row, self(), &ReceiverPicker::bindRow);
    row.w(KR::KXLabel126)->setString((*candidates)[static_cast<std::size_t>(i)]);
  });
}

void ReceiverPicker::onBackground(host::WidgetEvent ev) {
  // Only a tap outside the panel closes the picker.
  const lists::Field panel = lists::rectField(client(), *w(K::KXWidget300));
  // The edges belong to the panel: with xMin at 100, a tap at x 100 keeps the picker open and one
  // at 99 closes it.
  if (ev.x >= panel.xMin && ev.x <= panel.xMax && ev.y >= panel.yMin && ev.y <= panel.yMax) return;
  closePicker();
}

void ReceiverPicker::onIndex(host::WidgetEvent ev) { reported_ = ev.index; }

// The tap itself is not asked for its row. The handler relies on the index the list reported last,
// so onIndex has to run before it.
void ReceiverPicker::onRow(host::WidgetEvent) {
  const auto& candidates = mails(client()).Mail_data().Addressee;
  // The names are read again and the index is checked against their present number, as they may
  // have changed since the rows were made. With 3 names, index 3 is refused.
  if (!candidates || reported_ < 0 || reported_ >= static_cast<int>(candidates->size())) return;
  if (chosen_) chosen_((*candidates)[static_cast<std::size_t>(reported_)]);
  closePicker();
}

// Both ways out, a choice and a tap outside, pass through here, so the writer's button is shut in
// either case. closed_ runs before the picker itself closes.
void ReceiverPicker::closePicker() {
  if (closed_) closed_();
  close();
}

}  // namespace pilgrim::mail
