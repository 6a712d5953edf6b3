/*
 * Builds requests through the host's network service, sends them and keeps one completion per
 * request code until the host reports the end. Sending goes produce, append, flush, park; when
 * produce gives no request, the middle steps are skipped and parking still happens. handlemessage
 * is the way back: it takes the slot out first and then runs, hands on or drops what it held. A
 * slot counts only while its session number equals session_.
 */
#include "network/response_service.h"
#include "network/install.h"

#include <exception>
#include <memory>

#include "core/client.h"
#include "core/proxy.h"
#include "network/codes.h"
#include "network/request_catalogue.h"

namespace pilgrim {

namespace {
std::string textOf(const Value& v) {
  if (v.is_text()) return v.as_text();
  if (v.is_number()) return v.to_display();
  return {};
}
}  // namespace

std::uint32_t requestCodeOf(const Value& v) {
  // Going through the unsigned 64-bit type keeps the low 32 bits: -1 becomes 4294967295 and
  // 4294967297 becomes 1.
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
    // sendFormatted and sendbytable ignore the false, so with format "bxh" the x uses up the
    // second value and h takes the third.
    default: return false;
  }
}

std::unique_ptr<host::UiRequest> ResponseService::produce(std::uint32_t code) {
  return client_.host().network().produceUiReq(code);
}

void ResponseService::flushAndPark(std::uint32_t code, std::unique_ptr<host::UiRequest> request,
                                   Callback callback, const std::shared_ptr<Proxy>& owner,
                                   Callback failed) {
  Callback completion;
  // Only a step that exists is wrapped: an empty one in a wrapper would look present to
  // handlemessage and throw when called.
  if (owner && failed) {
    // The weak pointer keeps a parked step from holding the screen alive; alive() covers a screen
    // object that outlives its form.
    failed = [owner = std::weak_ptr<Proxy>(owner), failed = std::move(failed)]() {
      auto p = owner.lock();
      if (p && p->alive()) failed();
    };
  }
  if (owner) {
    completion = [owner = std::weak_ptr<Proxy>(owner), callback = std::move(callback)]() {
      auto p = owner.lock();
      if (!p || !p->alive()) return;  // the screen that asked is gone
      if (callback) callback();
    };
  } else if (callback) {
    completion = std::move(callback);
  } else {
    // The do-nothing function still takes the slot, so an older completion of the same code cannot
    // run for this request.
    completion = [] {};
  }
  if (request) client_.host().network().script_flush(std::move(request));
  park(code, std::move(completion), std::move(failed));
}

void ResponseService::park(std::uint32_t code, Callback callback, Callback failed) {
  // Assignment replaces what the slot held: of two requests with one code in flight, only the
  // later one's completion remains.
  slots_[key(code)] = Slot{std::move(callback), session_, std::move(failed)};
}

void ResponseService::sendFormatted(std::uint32_t code, std::string_view format,
                                    const List& values, Callback callback) {
  auto request = produce(code);
  static const Value nil;
  if (request) {
    for (std::size_t k = 0; k < format.size(); ++k) {
      append(*request, format[k], k < values.size() ? values[k] : nil);
    }
  }
  flushAndPark(code, std::move(request), std::move(callback), nullptr);
}

void ResponseService::sendbytable(std::uint32_t code, std::string_view format,
                                  const Value& values, Callback callback, Callback failed) {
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
  if (callback || failed) park(code, std::move(callback), std::move(failed));
}

void ResponseService::setCompletion(std::uint32_t code, Callback callback) {
  park(code, std::move(callback));
}

bool ResponseService::hasCompletion(std::uint32_t code) const {
  auto it = slots_.find(key(code));
  // A slot of an ended session stays in the map until its reply comes or its code is parked or
  // taken again, but counts as absent here.
  return it != slots_.end() && it->second.session == session_;
}

ResponseService::Callback ResponseService::takeCompletion(std::uint32_t code) {
  auto it = slots_.find(key(code));
  if (it == slots_.end()) return {};
  Slot slot = std::move(it->second);
  // Erased before the session test, so a stale slot goes too. The failure step is lost with it, so
  // a caller that needs it must move it out first.
  slots_.erase(it);
  if (slot.session != session_) return {};
  return std::move(slot.callback);
}

void ResponseService::logDropped(std::int64_t code, std::int64_t reply) {
  const std::string_view name =
      messageNameOf(static_cast<std::uint32_t>(static_cast<std::uint64_t>(code)));
  client_.log().line("completion of " + std::to_string(code) +
                     (name.empty() ? std::string() : " (" + std::string(name) + ")") +
                     " dropped: its request was sent before leaving the game (reply " +
                     std::to_string(reply) + ")");
}

void ResponseService::handlemessage(std::int64_t reply, std::int64_t code, std::int64_t status) {
  client_.log().print({Value(reply), Value("___"), Value(code), Value("______"), Value(status)});
  auto request = static_cast<std::uint32_t>(static_cast<std::uint64_t>(code));
  // The answer to a request of a session that has ended: nothing of it runs, not even the
  // failure's notices.
  if (auto it = slots_.find(key(request)); it != slots_.end() && it->second.session != session_) {
    slots_.erase(it);
    logDropped(code, reply);
    return;
  }
  if (status == 1) {
    if (reply == kTalkToNpcFailReply) client_.host().extension().call("TalkToNpcFail", {});
    if (reply == kPetUsePropFailReply && petUsePropFail_) petUsePropFail_();
    Callback failed;
    if (auto it = slots_.find(key(request)); it != slots_.end()) failed = std::move(it->second.failed);
    // Empties the slot before the step runs, so a step that sends the same code again can park
    // without its new completion being cleared here.
    takeCompletion(request);
    if (failed) {
      try {
        failed();
      } catch (const std::exception& e) {
        client_.log().line("failure step of " + std::to_string(code) + " failed: " + e.what());
      }
    }
    return;
  }
  Callback failed;
  if (status == 2) {
    if (auto it = slots_.find(key(request)); it != slots_.end()) failed = std::move(it->second.failed);
  }
  Callback fn = takeCompletion(request);
  try {
    if (status == 2) {
      // The player may answer after leaving the game: neither step then runs.
      auto inSession = [this, session = session_, code, reply](Callback step) -> Callback {
        // An empty step stays empty, so confirm_ can tell that there is nothing to run.
        if (!step) return step;
        return [this, session, code, reply, step = std::move(step)] {
          // The captured number is the session in which the confirm was asked for. Asked in
          // session 3 and answered after endSession made it 4, the step is logged and not run.
          if (session != session_) {
            logDropped(code, reply);
            return;
          }
          step();
        };
      };
      if (confirm_) {
        confirm_(inSession(std::move(fn)), inSession(std::move(failed)));
      } else {
        client_.log().line("completion of " + std::to_string(code) +
                           " asks for a confirm, and no message box is built in");
        // Nothing can confirm it, so the request ends here, as a failed one does.
        if (failed) failed();
      }
    } else if (fn) {
      fn();
    }
  } catch (const std::exception& e) {
    // An exception derived from std::exception ends here as a log line and does not reach the
    // host; the slot is already empty by then.
    client_.log().line("completion of " + std::to_string(code) + " failed: " + e.what());
  }
}

void installResponseService(Client& client) {
  client.install<ResponseService>();
  client.install<RequestCatalogue>();
  // The completion handler that start-up registers with the host.
  Client* c = &client;
  // The service is looked up at each report, so c must stay valid for as long as the handler can
  // be called.
  client.launch.completion = [c](std::int64_t reply, std::int64_t code, std::int64_t status) {
    c->get<ResponseService>().handlemessage(reply, code, status);
  };
}

}  // namespace pilgrim
