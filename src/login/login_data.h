// The data of the login road and the checks that need no screen: what the player typed, the
// server list as the login screens see it, its pages, the roles of an account and the random
// names of role creation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/services.h"

namespace pilgrim::login {

// The placeholders the account screen shows in an input that holds nothing.
inline constexpr std::string_view kAccountPlaceholder = "点击此处输入账号";
inline constexpr std::string_view kPasswordPlaceholder = "点击此处输入密码";

// A password as the login road holds it: nothing given (the input shows its placeholder), the
// one the account library keeps for a saved account (the input shows a mask; the text never
// leaves the library), or what the player typed. It has no text form on purpose: nothing can
// print, log or trace it; only the account library gets the typed text (`typedText`).
class Password {
 public:
  enum class Kind { Placeholder, Saved, Typed };

  Password() = default;
  static Password placeholder() { return Password(Kind::Placeholder, {}); }
  static Password saved() { return Password(Kind::Saved, {}); }
  static Password typed(std::string text) { return Password(Kind::Typed, std::move(text)); }

  Kind kind() const { return kind_; }
  bool isPlaceholder() const { return kind_ == Kind::Placeholder; }
  bool isSaved() const { return kind_ == Kind::Saved; }
  // Typed and nothing typed.
  bool empty() const { return kind_ == Kind::Typed && text_.empty(); }
  // The typed text, for the account library only.
  const std::string& typedText() const { return text_; }
  std::size_t length() const { return text_.size(); }
  bool sameTyped(const Password& o) const {
    return kind_ == Kind::Typed && o.kind_ == Kind::Typed && text_ == o.text_;
  }
  // What the account library is handed: the typed text, or its own kept password.
  host::AccountPassword forLibrary() const {
    return kind_ == Kind::Saved ? host::AccountPassword::saved()
                                : host::AccountPassword::typed(text_);
  }

 private:
  Password(Kind k, std::string t) : kind_(k), text_(std::move(t)) {}
  Kind kind_ = Kind::Placeholder;
  std::string text_;
};

// ----- checks of what the player typed. Each gives the floating text of the first failing
// step, or nothing when the input passes.

// Logging in: emptiness and the allowed characters; no length.
std::optional<std::string_view> loginRefusal(std::string_view account, const Password& password,
                                             const host::ScriptLib& lib);
// Registering: emptiness, characters, 6 to 12 bytes, and the two passwords alike.
std::optional<std::string_view> registrationRefusal(std::string_view name, const Password& pwd,
                                                    const Password& surePwd,
                                                    const host::ScriptLib& lib);

// ----- servers

struct ServerRecord {
  std::int64_t svrid = 0;
  std::string name;
  int state = 0;  // 1 new, 2 recommended, 3 full, 4 reserved, 5 maintenance
  int type = 0;
  std::optional<std::string> expire;  // maintenance text, kept only for state 5
};

// The server list with the chosen server.
struct ServerData {
  std::vector<ServerRecord> servers;          // positions 1..n
  std::optional<std::int64_t> comsvrid;       // the last server of saved account 1
  std::optional<int> recommend;               // position of the last server in state 1
  int recommendindex = 1;                     // the chosen position, 1-based

  // The chosen record, or null when the position lies outside the list.
  const ServerRecord* chosen() const {
    if (recommendindex < 1 || recommendindex > static_cast<int>(servers.size())) return nullptr;
    return &servers[static_cast<std::size_t>(recommendindex - 1)];
  }
};

// A new server data from the host's list, or nothing when the list is empty. A choice made
// before (`previous`) is kept by its position; when the new list is shorter than that position,
// the choice starts over as on a first list.
std::optional<ServerData> buildServerData(const std::vector<host::Server>& servers,
                                          std::optional<std::int64_t> comsvrid,
                                          const ServerData* previous);

inline constexpr int kServersPerPage = 16;
inline constexpr int kServersPerRow = 4;

struct ServerPage {
  int startnum = 1;  // 1-based positions
  int endnum = 0;
  std::string name;
  std::vector<ServerRecord> items;
};

// `fuwuqis_data`: the pages of the server-select screen.
struct ServerPages {
  std::vector<ServerPage> pages;
  std::optional<std::int64_t> comsvrid;
  std::optional<int> recommend;
  std::optional<int> index1, index2;  // 0-based page and place of the last-login server
};

// The pages of a server data; a list with fewer pages than before has only its own pages.
ServerPages buildPages(const ServerData& data);
std::string pageName(int page);  // 1-based

// The login screen's text and colour of a server state; nothing for a state outside 1-5.
struct StateLabel {
  std::string_view text;
  int color;
};
std::optional<StateLabel> stateLabel(int state);
// The picture of a state on the server-select screen (atlas "land"), -1 for none.
int statePicture(int state);

// ----- roles

struct RoleRecord {
  std::int64_t heroid = 0;
  int school = 1;  // 1-4
  std::string heroName;
  int jingjie = 1;  // realm, 1-based
  int heroVIP = 0;
  int heroLevel = 0;
  std::string heroPic;
  std::string heroSchool;  // the school's name, "" without a row
  int namecolor = 0xFFFFFF;
};
// Fills the two derived fields from the fixed tables.
void deriveRoleFields(RoleRecord& role);

// A list of random names with its cursors.
struct NameList {
  std::vector<std::string> names;
  int curnum = 1;
  int startnum = 1;

  // The name at `startnum`, or nothing for an empty list.
  std::optional<std::string> first() const;
  struct Step {
    std::string name;
    bool askForMore = false;  // the name shown is the last of the list
  };
  // Moves the cursor on and gives the name there; an empty list gives nothing and leaves the
  // cursor alone.
  std::optional<Step> next();
};

struct RoleNames {
  NameList maleName;
  NameList femaleName;
};

// The schools of role creation (index 1-4).
struct SchoolChoice {
  std::string_view name;
  bool female;
  int normalPicture, selectedPicture;  // atlas "land"
  int plate;                           // atlas "xrjm"
  std::string_view skeleton;
  int figureY;
  int particle;
  int secondParticle;  // -1 none
  float secondX, secondY;
};
const SchoolChoice& schoolChoice(int index);  // 1-4; out of range gives school 1

}  // namespace pilgrim::login
