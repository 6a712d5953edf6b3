#include "network/response_service.h"
#include "network/install.h"

#include <exception>
#include <memory>

#include "core/client.h"
#include "core/proxy.h"

namespace pilgrim {

namespace {
std::string textOf(const Value& v) {
  if (v.is_text()) return v.as_text();
  if (v.is_number()) return v.to_display();
  return {};
}
}  // namespace

std::uint32_t requestCodeOf(const Value& v) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(v.as_int()));
}

bool ResponseService::append(host::UiRequest& request, char letter, const Value& v) {
  switch (letter) {
    case 'b': request.append_byte(v.as_int()); return true;
    case 'h': request.append_short(v.as_int()); return true;
    case 'i': request.append_integer(v.as_int()); return true;
    case 'l': request.append_long(v.as_int()); return true;
    case 's': request.append_string8(textOf(v)); return true;
    case 'w': request.append_string16(textOf(v)); return true;
    default: return false;
  }
}

void ResponseService::send(std::uint32_t code, Callback callback, std::string_view format,
                           const List& values) {
  auto& net = client_.host().network();
  auto request = net.produceUiReq(code);
  static const Value nil;
  bool ownerLetter = false, ownerGiven = false;
  std::weak_ptr<Proxy> owner;
  for (std::size_t k = 0; k < format.size(); ++k) {
    const Value& v = k < values.size() ? values[k] : nil;
    char letter = format[k];
    if (letter == 'p') {
      if (!ownerLetter) {
        ownerLetter = true;
        if (!v.is_nil()) {
          ownerGiven = true;
          owner = v.object<Proxy>();
        }
      }
      continue;
    }
    if (request) append(*request, letter, v);
  }
  Callback completion;
  if (ownerGiven) {
    completion = [owner, callback = std::move(callback)]() {
      auto p = owner.lock();
      if (!p || !p->alive()) return;  // the screen that asked is gone
      if (callback) callback();
    };
  } else {
    completion = [callback = std::move(callback)]() {
      if (callback) callback();
    };
  }
  if (request) net.script_flush(std::move(request));
  slots_[key(code)] = std::move(completion);
}

void ResponseService::sendbytable(std::uint32_t code, std::string_view format,
                                  const Value& values, Callback callback) {
  if (!values.is_list()) {
    client_.log().formatLog("param is not table !");
    return;
  }
  auto& net = client_.host().network();
  auto request = net.produceUiReq(code);
  const List& list = values.as_list();
  static const Value nil;
  if (request) {
    for (std::size_t k = 0; k < format.size(); ++k) {
      append(*request, format[k], k < list.size() ? list[k] : nil);
    }
    net.script_flush(std::move(request));
  }
  if (callback) slots_[key(code)] = std::move(callback);
}

void ResponseService::setCompletion(std::uint32_t code, Callback callback) {
  slots_[key(code)] = std::move(callback);
}

ResponseService::Callback ResponseService::takeCompletion(std::uint32_t code) {
  auto it = slots_.find(key(code));
  if (it == slots_.end()) return {};
  Callback fn = std::move(it->second);
  slots_.erase(it);
  return fn;
}

void ResponseService::handlemessage(std::int64_t reply, std::int64_t code, std::int64_t status) {
  client_.log().print({Value(reply), Value("___"), Value(code), Value("______"), Value(status)});
  auto request = static_cast<std::uint32_t>(static_cast<std::uint64_t>(code));
  if (status == 1) {
    if (reply == kTalkToNpcFailReply) client_.host().extension().call("TalkToNpcFail", {});
    if (reply == kPetUsePropFailReply && client_.ops().has("petHandle.petUsePropFail")) {
      client_.ops().call("petHandle.petUsePropFail");
    }
    takeCompletion(request);
    return;
  }
  Callback fn = takeCompletion(request);
  try {
    if (status == 2) {
      if (confirm_) {
        confirm_(std::move(fn));
      } else {
        client_.log().line("completion of " + std::to_string(code) +
                           " asks for a confirm, and no message box is built in");
      }
    } else if (fn) {
      fn();
    }
  } catch (const std::exception& e) {
    client_.log().line("completion of " + std::to_string(code) + " failed: " + e.what());
  }
}

void installResponseService(Client& client) {
  client.install<ResponseService>();
  // The completion handler that start-up registers with the host.
  Client* c = &client;
  client.launch.completion = [c](std::int64_t reply, std::int64_t code, std::int64_t status) {
    c->get<ResponseService>().handlemessage(reply, code, status);
  };
  client.ops().refer("network", "petHandle.petUsePropFail");
}

}  // namespace pilgrim
