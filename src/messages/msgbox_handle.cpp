/*
 * Turns the server's message pushes into floating texts, jump boxes, a stored hint list or a
 * confirm box. The confirm box is reached two ways: a confirm record waits in record_ until the
 * response service asks for it through DisPoseMsgBox, while a question push builds its own record
 * and opens the box at once, leaving record_ alone. An open box keeps its own copy of the record,
 * and its first answer settles it. The failure step has one holder at a time: the box, then either
 * the confirmed request or a direct call.
 */
#include "messages/msgbox_handle.h"
#include "messages/install.h"

#include "framework/audio_player.h"
#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "core/system.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "messages/roll_messages.h"

namespace pilgrim {

namespace {

constexpr char kTypeLetters[] = "bhilsw";  // confirm value types 0-5

// OK sends the record's request with the asking request's callbacks; a record without a request
// has nothing to send and runs the failure step instead.
Task confirmOk(Client* c, ProxyPtr p, host::WidgetEvent) {
  auto box = std::dynamic_pointer_cast<ConfirmBoxProxy>(p);
  if (!box || box->answered) co_return;
  // Set before anything is sent, so a second touch on a button returns above and the request goes
  // out once.
  box->answered = true;
  auto failed = std::move(box->failed);
  box->failed = nullptr;
  if (box->record.hasRequest()) {
    c->get<ResponseService>().sendbytable(requestCodeOf(Value(box->record.msgid)), box->record.fmt,
                                          Value(box->record.param), box->callback,
                                          std::move(failed));
  } else if (failed) {
    failed();  // nothing went out: no completion will come
  }
  box->callback = nullptr;
  c->get<Screens>().close(p);
}

// Serves both the cancel and the close button. The failure step is taken out of the box and run
// last, after the box is told to close, so anything it opens comes after this box.
Task confirmCancel(Client* c, ProxyPtr p, host::WidgetEvent) {
  auto box = std::dynamic_pointer_cast<ConfirmBoxProxy>(p);
  if (!box || box->answered) co_return;
  box->answered = true;
  box->callback = nullptr;
  auto failed = std::move(box->failed);
  box->failed = nullptr;
  c->get<Screens>().close(p);
  if (failed) failed();
}

}  // namespace

Value ConfirmRecord::toValue() const {
  return Value::table({{"desc", Value(desc)},
                       {"butstr", Value(butstr)},
                       {"ismsgid", Value(ismsgid)},
                       {"msgid", Value(msgid)},
                       {"num", Value(num)},
                       {"fmt", Value(fmt)},
                       {"param", Value(param)}});
}

Value MsgboxHandle::getData() const {
  auto t = std::make_shared<Table>();
  if (record_) t->fields["data"] = record_->toValue();
  return Value(t);
}

void MsgboxHandle::getSvrData(std::int64_t code) {
  PushReader r(client_.host().network());
  if (code == modcode::MSGBOX_MOD) {
    readMsgbox(r);
  } else if (code == modcode::UI_TYPE_ENCHANT_HINT) {
    readEnchantHint(r);
  } else if (code == modcode::UI_TYPE_WELFARE_HINT) {
    readWelfareHint(r);
  } else if (code == modcode::UI_TYPE_ITEM_FILL) {
    std::string text = r.w();
    client_.get<RollMessages>().msgBoxRoll_main(text, 0);
  } else if (code == modcode::UI_TYPE_NORMAL_QUESTION) {
    ConfirmRecord q;
    q.desc = r.w();
    std::int64_t value = r.b();
    // Tested after the last field, so exhausted() stands for a read past the end, not for a push
    // used up exactly.
    if (r.exhausted()) {
      client_.log().line("msgboxHandle: question push too short, dropped");
      return;
    }
    q.ismsgid = 1;
    q.msgid = kNormalQuestionRequest;
    q.num = 2;
    // Letters and values pair up by position. A pushed value of 7 makes OK send the bytes 1 and 7;
    // a cancel sends nothing, because both callbacks are empty.
    q.fmt = "bb";
    q.param = {Value(1), Value(value)};
    openBox(q, {}, {});
  } else {
    client_.log().line("msgboxHandle: no reader for module " + std::to_string(code));
  }
}

// The kind byte picks the layout of the rest. Kinds 0, 2 and 3 show something at once; kind 1 only
// stores a record for a later DisPoseMsgBox. A read cut short leaves the switch without acting and
// reaches the log line below it.
void MsgboxHandle::readMsgbox(PushReader& r) {
  std::int64_t kind = r.b();
  switch (kind) {
    case 0: {
      std::string text = r.w();
      if (r.exhausted()) break;
      client_.get<RollMessages>().msgBoxRoll_main(text, 0);
      break;
    }
    case 1:
      if (auto rec = readConfirm(r)) record_ = std::move(*rec);
      break;
    case 2: {
      std::string text = r.w();
      if (r.exhausted()) break;
      jumpBox(text, 1, std::nullopt);
      break;
    }
    case 3: {
      std::string text = r.w();
      std::int64_t entry = r.b();
      if (r.exhausted()) break;
      jumpBox(text, 3, entry);
      break;
    }
    default: break;  // nothing more to read
  }
  if (r.exhausted()) client_.log().line("msgboxHandle: message box push too short, dropped");
}

// Reads the two texts and the flag, then, only with flag 1, the request code, a count and that
// many pairs of type byte and value. Types 2 and 5, for instance, give the fmt "iw" and two
// values.
std::optional<ConfirmRecord> MsgboxHandle::readConfirm(PushReader& r) {
  ConfirmRecord rec;
  rec.desc = r.w();
  rec.butstr = r.s();
  rec.ismsgid = r.b();
  if (rec.ismsgid == 1) {
    rec.msgid = r.i();
    rec.num = r.b();
    for (std::int64_t k = 0; k < PushReader::count(rec.num) && !r.exhausted(); ++k) {
      std::int64_t type = r.b();
      if (type < 0 || type > 5) {
        // The value's width is unknown, so nothing after it can be read.
        client_.log().line("msgboxHandle: confirm record value type " + std::to_string(type) +
                           " is not 0-5; record dropped");
        return std::nullopt;
      }
      char letter = kTypeLetters[type];
      Value v = r.field(letter);
      // Stops before the append, so fmt and param keep equal lengths.
      if (r.exhausted()) break;
      rec.fmt += letter;
      rec.param.push_back(std::move(v));
    }
  }
  if (r.exhausted()) {
    // A record cut short would send a request the server never described.
    client_.log().line("msgboxHandle: confirm record too short; record dropped");
    return std::nullopt;
  }
  return rec;
}

// The texts of the push share one start point. They are gathered first and floated in one call,
// with style -3 for flag 1 and -2 otherwise; showStep draws no background behind style -2.
void MsgboxHandle::readEnchantHint(PushReader& r) {
  std::int64_t flag = r.b();
  auto x = static_cast<float>(r.h());
  auto y = static_cast<float>(r.h());
  std::int64_t n = PushReader::count(r.b());
  std::vector<RollItem> items;
  for (std::int64_t k = 0; k < n && !r.exhausted(); ++k) {
    RollItem item;
    item.text = r.w();
    if (r.exhausted()) break;
    item.startX = x;
    item.startY = y;
    items.push_back(std::move(item));
  }
  // A push that ends before its count floats none of its texts.
  if (r.exhausted()) {
    client_.log().line("msgboxHandle: hint push too short; no hint floats");
    return;
  }
  if (!items.empty()) client_.get<RollMessages>().msgBoxRoll_main(std::move(items), flag == 1 ? -3 : -2);
}

// Fills a local list and puts it in place only after a full read, so a push with no texts clears
// the hints while a short one keeps them.
void MsgboxHandle::readWelfareHint(PushReader& r) {
  std::int64_t n = PushReader::count(r.b());
  std::vector<std::string> texts;
  for (std::int64_t k = 0; k < n && !r.exhausted(); ++k) {
    std::string t = r.w();
    if (r.exhausted()) break;
    texts.push_back(std::move(t));
  }
  if (r.exhausted()) {
    client_.log().line("msgboxHandle: welfare hint push too short; the hints stay as they were");
    return;
  }
  messageBox_ = std::move(texts);
}

void MsgboxHandle::jumpBox(const std::string& text, int kind, std::optional<std::int64_t> entryId) {
  client_.get<Dialogs>().popMakeSureForm(text, {}, kind, entryId);
}

std::size_t MsgboxHandle::openBoxes() {
  std::erase_if(boxes_, [](const auto& b) { return b->wiped() || !b->alive(); });
  return boxes_.size();
}

// With no record stored yet the box opens on an empty one, whose OK has no request to send and so
// runs the failure step.
void MsgboxHandle::DisPoseMsgBox(std::function<void()> callback, std::function<void()> failed) {
  openBox(record_.value_or(ConfirmRecord{}), std::move(callback), std::move(failed));
}

// The callbacks move into the box only once it is shown; on the two early returns the failure step
// runs here instead, so the asker hears back either way.
void MsgboxHandle::openBox(const ConfirmRecord& record, std::function<void()> callback,
                           std::function<void()> failed) {
  Client* c = &client_;
  auto make = [c]() -> ProxyPtr { return c->treller().create_proxy_as<ConfirmBoxProxy>(); };
  ProxyPtr proxy = client_.system().openForm(std::string("xml/") + kBoxLayout + ".xml", make);
  auto box = std::dynamic_pointer_cast<ConfirmBoxProxy>(proxy);
  if (!box || !box->form) {
    if (failed) failed();
    return;
  }
  // Checked once for every widget of its layout, so the drawing below finds each one.
  if (!formHasAll(client_, kBoxLayout, *box->form, Box::widgets, "the box is not shown")) {
    box->form->removeFromParent();
    if (failed) failed();
    return;
  }
  openBoxes();  // forget the boxes that have closed
  boxes_.push_back(box);
  box->record = record;
  box->xmlName = kBoxLayout;
  // Shown on the UI root like every dialog; it is not entered in the open-screen registry.
  if (auto root = client_.host().windows().getUiRoot(); root && !box->form->getParent()) {
    root->addChild(box->form);
  }
  client_.get<AudioPlayer>().playId(1);
  client_.get<Effects>().formSlightComeIn(proxy, kBoxLayout, Function{});

  box->callback = std::move(callback);
  box->failed = std::move(failed);
  box->draw(client_);
}

void ConfirmBoxProxy::draw(Client& c) {
  using Box = MsgboxHandle::Box;
  auto& treller = c.treller();
  ProxyPtr self = shared_from_this();
  // The box was checked for every widget of its layout when it opened.
  auto w = [&](const WidgetName<Box>& name) { return WidgetRef(widgetIn(form, name), Box::name, name); };
  auto bind = [&](const WidgetName<Box>& tag, const char* name, Treller::Handler handler) {
    w(tag)->registerEventHandler(host::EventKind::Touch, 3, name,
                                 treller.create_reg_callback(self, std::move(handler)));
  };
  bind(Box::KXWidget3, MsgboxHandle::kOkHandler, TaskHandler::bind(&confirmOk, &c));
  bind(Box::KXWidget5, MsgboxHandle::kCancelHandler, TaskHandler::bind(&confirmCancel, &c));
  bind(Box::KXWidget324, MsgboxHandle::kCloseHandler, TaskHandler::bind(&confirmCancel, &c));

  richtext::creatTextPicOrPlain(c, *w(Box::KXWidget351), record.desc, 22);
  // no press effect on the box's OK
  lists::setBtnBackground(w(Box::KXWidget3).get(), 299, 300, "buttontpz", -1);
}

void installMsgboxHandle(Client& client) {
  client.install<MsgboxHandle>();
  Client* c = &client;
  auto& ops = client.ops();
  // The hook carries only the callbacks; the text and the request come from whatever record the
  // latest readable confirm push stored.
  client.get<ResponseService>().setConfirm(
      [c](std::function<void()> callback, std::function<void()> failed) {
        c->get<MsgboxHandle>().DisPoseMsgBox(std::move(callback), std::move(failed));
      });
  ops.bind("msgboxHandle.getSvrData", &MsgboxHandle::getSvrData);
  // Both resets drop the stored record and hints, so a question meant for one account is not put
  // to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<MsgboxHandle>().forgetAccount(); });
  }
}

}  // namespace pilgrim
