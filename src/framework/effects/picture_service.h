// The picture service (`upLoadManager`): player pictures (avatars, portraits, a QR-code picture)
// on widgets. A picture packaged with the game shows at once; a downloaded one shows when its file
// is in the project folder, with a placeholder meanwhile, and is fetched once per run.
//
// Picture names come from the server and from other players, so a name is used only when it is
// a plain file name: no folder part, no way up, nothing but the characters a picture name needs.
// Any other name shows the placeholder and is neither opened nor downloaded.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

// Letters, digits, '_', '-' and '.', at most 128 bytes, no leading '.' and no "..". The one rule
// for every server-given name the host reads as a file or resource: pictures, actors, skeletons.
bool isPlainPictureName(std::string_view name);
// A name as a log line may show it: control bytes and NUL as \xNN, a backslash doubled, at most
// 64 bytes.
std::string printableName(std::string_view raw);
// The rule with its log line: true when `name` is plain; else logs "<what> refused: <name>"
// (printable) and is false.
bool acceptPlainName(Client& client, std::string_view what, std::string_view name);

class UpLoadManager {
 public:
  static constexpr std::string_view kPlaceholder = "img/-7.png";

  explicit UpLoadManager(Client& client) : client_(client) {}

  // Puts the picture `name` on `widget` now or when it arrives. `screen` names the pending list
  // (a screen or list-row form name). With `useDefault` a missing picture shows the placeholder
  // and is fetched by name, without it no placeholder shows and it is fetched from `url`.
  void addNodePic(const std::string& name, const host::WidgetPtr& widget, const std::string& screen,
                  bool useDefault = true, const std::string& url = {});
  // Asks the host for the file once (by name, or from an address).
  void downFileByName(const std::string& name);
  void downFileByUrl(const std::string& url, const std::string& name);
  // A screen's teardown: its own list goes, and with it every entry whose widget is gone (the
  // rows of the screen, which file theirs under the row's layout).
  void clearNeedDowFileNameByXmlName(const std::string& screen);
  // Drops every pending list; downloads in flight stay marked.
  void clearAllNeedDownFileName();
  // The host's answer to a download (entry "downPicCallBack"); ok 0 is a failure.
  void downFileSucess(const std::string& name, const Value& ok);
  // Gives every pending picture another try.
  void updateHeadPic();

  // Inspection for tools and tests: the entries of one list, of all lists.
  std::size_t pendingCount(const std::string& screen) const;
  std::size_t pendingTotal() const;
  bool inFlight(const std::string& name) const { return inFlight_.contains(name); }

 private:
  struct Pending {
    std::string name;
    std::weak_ptr<host::Widget> widget;
    // Its widget is gone or off the host: nothing will ever show it.
    bool dead() const;
  };
  void dropDeadEntries();
  std::string avatarPath(const std::string& name) const;
  bool fileThere(const std::string& path) const;
  // Centres the widget's anchor and makes a sprite of the file its normal look, scaled to it.
  void setWidgetPic(host::Widget& widget, const std::string& path);
  void showPlaceholder(host::Widget& widget);
  void dropSameWidget(const std::string& screen, const host::Widget& widget);

  Client& client_;
  std::map<std::string, std::vector<Pending>, std::less<>> pending_;
  // Screens with a pending list, in the order they were first noted.
  std::vector<std::string> noted_;
  std::set<std::string, std::less<>> inFlight_;
};

}  // namespace pilgrim
