/*
 * Runs a text dialog whose input is built by hand in onOpen and filtered through the server on
 * each change. An edit stores the text and sends it with the filter flag; the rules push then
 * lands in redraw, which parks the filtered form in filtered_, and filterAnswered puts it into the
 * input. Sending goes through the same service call with the other flag, and its completion
 * empties the input and closes the dialog.
 */
#include "playerinfo/service_dialog.h"

#include "core/client.h"
#include "core/treller.h"
#include "framework/screen_binding.h"
#include "sysmenu/sysmenu.h"

namespace pilgrim::playerinfo {

namespace {
using K = layouts::lianxikefu;
constexpr float kSize = 26;
constexpr int kFilter = 0;
constexpr int kSend = 1;
}  // namespace

void ServiceDialog::bind(Binder<ServiceDialog, Layout>& b) {
  b.touch(K::KXWidget26, TouchEvent::UpInside, "Asksevicer_Widget_Event_TouchUpInside",
          &ServiceDialog::onSend);
  b.touch(K::KXWidget24, TouchEvent::UpInside, "sevicer_Close_Widget_Event_TouchUpInside",
          &ServiceDialog::onClose);
}

void ServiceDialog::contactServicerMain(Client& client) { open(client); }

void ServiceDialog::redraw(const RuleTextChange&) {
  filtIllegalitys(client().get<Rules>().GameRule.desc);
}

// Without an input the dialog still opens, which is why the other handlers test input_ before
// using it.
void ServiceDialog::onOpen() {
  follow(client().get<Rules>().changes);
  auto area = w(K::KXWidget25);
  const host::Size s = area->getContentSize();
  input_ = client().host().factory().createMultiLineTextInput("", "Arial", kSize);
  if (!input_) return;
  // Centred in the area, this leaves 10 free at each side and 20 above and below: a 400 by 200
  // area gives a 380 by 160 input.
  const host::Size inner{s.width - 20, s.height - 40};
  input_->setContentSize(inner);
  input_->setInputArea(inner);
  input_->setCharLimit(kChars);
  input_->setAnchorPoint({0.5f, 0.5f});
  input_->setPosition({s.width / 2, s.height / 2});
  input_->setTag(kInputTag);
  input_->registerEventHandler(host::EventKind::TextField, static_cast<int>(TextEvent::TextChanged),
                               "lianxikefu_MultiLineTextInput_TextChanged",
                               client().treller().create_reg_callback(self(), &ServiceDialog::onEdited));
  area->addChild(input_, 1);
  form->updateTagMap(kInputTag, input_);
}

// An older filtered form is dropped before asking again, so it can't pass for the answer to the
// new text. The text is also bound to the completion, for comparison with the input later.
void ServiceDialog::onEdited(host::WidgetEvent) {
  if (!input_) return;
  text_ = input_->getString();
  filtered_.reset();
  client().get<sysmenu::GamesetHandle>().sentMessageService(
      whileOpen(&ServiceDialog::filterAnswered, text_), text_, kFilter);
}

// Relies on redraw having stored the filtered form already; if none came, the input stays as typed
// and just the counter changes.
void ServiceDialog::filterAnswered(std::string asked) {
  // The filtered form replaces the input only while the input still holds what was asked about:
  // typing that came after is never overwritten by an older answer.
  if (input_ && filtered_ && input_->getString() == asked) input_->setString(*filtered_);
  filtered_.reset();
  // Counts characters of the text as typed, not bytes: two Chinese characters show as 2/100.
  w(K::KXLabel184)->setString(std::to_string(client().host().trellUtil().utf8CharCount(text_)) +
                              "/" + std::to_string(kChars));
}

void ServiceDialog::onSend(host::WidgetEvent) {
  // Takes the input's present content, which may be newer than the last filtered form.
  const std::string text = input_ ? input_->getString() : text_;
  client().get<sysmenu::GamesetHandle>().sentMessageService(whileOpen(&ServiceDialog::sent), text,
                                                            kSend);
}

void ServiceDialog::sent() {
  if (input_) input_->setString("");
  close();
}

void ServiceDialog::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::playerinfo
