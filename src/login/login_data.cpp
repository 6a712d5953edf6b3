/*
 * Turns what the player typed and what the host lists into answers the login road can use, without
 * keeping state between calls. The two refusal functions run their checks in a fixed order and
 * return the text of the first that fails. buildServerData settles on a 1-based chosen position,
 * and buildPages cuts the same list into pages with the same positions. The table lookups test
 * their 1-based index before subtracting 1, and each has its own answer for an index out of range.
 */
#include "login/login_data.h"

#include <array>

#include "framework/constants.h"

namespace pilgrim::login {

namespace {

// The password's characters, as the account library judges them. A saved password was judged
// when it was saved, and its text stays in the library.
bool passwordCharactersAllowed(const Password& p, const host::ScriptLib& lib) {
  // A saved password carries no text here, so it has to pass before the library is asked;
  // otherwise an empty string would be judged in its place.
  return p.isSaved() || lib.numAndchar(p.typedText());
}

}  // namespace

std::optional<std::string_view> loginRefusal(std::string_view account, const Password& password,
                                             const host::ScriptLib& lib) {
  // The account is compared by its text, so typing exactly the placeholder is refused too, while
  // the password is told apart by its kind.
  if (account == kAccountPlaceholder || password.isPlaceholder()) return "账号和密码不能为空";
  if (account.empty()) return "账号不能为空";
  if (password.empty()) return "密码不能为空";
  // Only verdicts 2 and 0 refuse the name; every other value lets it through.
  const int verdict = lib.isaccountname(std::string(account));
  if (verdict == 2) return "账号不能以下划线开始";
  if (verdict == 0) return "账号只能是数字、字母、下划线组合";
  if (!passwordCharactersAllowed(password, lib)) return "密码只能使用数字或字母";
  return std::nullopt;
}

std::optional<std::string_view> registrationRefusal(std::string_view name, const Password& pwd,
                                                    const Password& surePwd,
                                                    const host::ScriptLib& lib) {
  // A saved password is not blank here, yet its length is 0, so the six-byte check below refuses
  // it.
  auto blank = [](const Password& p) { return p.empty() || p.isPlaceholder(); };
  if (name.empty()) return "账号不能为空";
  const int verdict = lib.isaccountname(std::string(name));
  if (verdict == 0) return "账号只能是数字、字母、下划线组合";
  if (blank(pwd)) return "密码不能为空";
  if (blank(surePwd)) return "密码不能为空";
  // This comes after the blank checks, so "_abc" with no password gets the password text first.
  if (verdict == 2) return "账号不能以下划线开始";
  if (!passwordCharactersAllowed(pwd, lib) || !passwordCharactersAllowed(surePwd, lib)) {
    return "密码只能使用数字或字母";
  }
  // Lengths in bytes: the characters that pass the checks above are one byte each.
  if (name.size() < 6 || pwd.length() < 6) return "账号和密码不能少于6位";
  if (name.size() > 12 || pwd.length() > 12 || surePwd.length() > 12) return "账号和密码不能多于12位";
  // The repeat has no minimum of its own: "abcdef" repeated as "abc" passes the length checks and
  // is refused here.
  if (!pwd.sameTyped(surePwd)) return "两次设置的密码不一致，请重新输入";
  return std::nullopt;
}

std::optional<ServerData> buildServerData(const std::vector<host::Server>& servers,
                                          std::optional<std::int64_t> comsvrid,
                                          const ServerData* previous) {
  if (servers.empty()) return std::nullopt;
  ServerData data;
  data.comsvrid = comsvrid;
  std::optional<int> typeOne, lastLogin;
  int position = 0;
  for (const auto& s : servers) {
    ++position;
    ServerRecord r;
    r.svrid = s.serverId;
    r.name = s.name;
    r.state = s.status;
    r.type = s.type;
    if (s.status == 5) r.expire = s.expire;
    // Later matches overwrite earlier ones, here and in the two lines below, so the last match in
    // the list wins.
    if (r.state == 1) data.recommend = position;
    if (r.type == 1) typeOne = position;
    if (comsvrid && r.svrid == *comsvrid) lastLogin = position;
    data.servers.push_back(std::move(r));
  }
  // The order is last login, then type 1, then state 1, then position 1. With states 3, 1, 1, no
  // type 1 and no last login, the choice is position 3.
  data.recommendindex = lastLogin ? *lastLogin : typeOne ? *typeOne : data.recommend.value_or(1);
  // The player's choice survives a refresh by its position, as long as the list still reaches
  // it; a shorter list starts the choice over rather than point past its end.
  if (previous && previous->recommendindex >= 1 &&
      previous->recommendindex <= static_cast<int>(data.servers.size())) {
    // An earlier choice outranks even the last login: 5 stays 5 in a list of six although comsvrid
    // matches position 2.
    data.recommendindex = previous->recommendindex;
  }
  return data;
}

std::string pageName(int page) {
  if (page == 1) return "推  荐  ";
  return "第" + std::to_string(page) + "页  ";
}

ServerPages buildPages(const ServerData& data) {
  ServerPages out;
  out.comsvrid = data.comsvrid;
  out.recommend = data.recommend;
  const int n = static_cast<int>(data.servers.size());
  // Rounds up: 17 servers give (17 + 15) / 16 = 2 pages, and an empty list gives none.
  const int count = (n + kServersPerPage - 1) / kServersPerPage;
  for (int p = 1; p <= count; ++p) {
    ServerPage page;
    page.startnum = kServersPerPage * (p - 1) + 1;
    // Clamps the last page: with 17 servers, page 2 runs from 17 to 17 instead of to 32.
    page.endnum = std::min(kServersPerPage * p, n);
    page.name = pageName(p);
    for (int pos = page.startnum; pos <= page.endnum; ++pos) {
      const auto& r = data.servers[static_cast<std::size_t>(pos - 1)];
      if (data.comsvrid && r.svrid == *data.comsvrid) {
        // Position 18 is on page 2, which starts at 17, so both indexes become 1. Without a match
        // they stay unset.
        out.index1 = p - 1;
        out.index2 = pos - page.startnum;
      }
      page.items.push_back(r);
    }
    out.pages.push_back(std::move(page));
  }
  return out;
}

std::optional<StateLabel> stateLabel(int state) {
  static constexpr std::array<StateLabel, 5> kLabels{{
      {"新区", 0x00FF00},
      {"推荐", 0x30C3A3},
      {"爆满", 0xFF0000},
      {"预留", 0xFD8CEC},
      {"维护", 0x808080},
  }};
  if (state < 1 || state > 5) return std::nullopt;
  return kLabels[static_cast<std::size_t>(state - 1)];
}

int statePicture(int state) {
  // The pictures do not rise with the state (3 gives 31, 4 gives 30), so they need a table.
  static constexpr std::array<int, 5> kPictures{28, 29, 31, 30, 32};
  if (state < 1 || state > 5) return -1;
  return kPictures[static_cast<std::size_t>(state - 1)];
}

void deriveRoleFields(RoleRecord& role) {
  const bool schoolRow = role.school >= 1 && role.school < static_cast<int>(ROLE_SCHOOL_T.size());
  role.heroSchool = schoolRow ? std::string(ROLE_SCHOOL_T[static_cast<std::size_t>(role.school)].name)
                              : std::string();
  const bool realmRow = role.jingjie >= 1 && role.jingjie < static_cast<int>(ROLE_REALM_T.size());
  // An unknown realm borrows the colour of row 1, whereas an unknown school above leaves its name
  // empty.
  role.namecolor = ROLE_REALM_T[static_cast<std::size_t>(realmRow ? role.jingjie : 1)].nameColor;
}

std::optional<std::string> NameList::first() const {
  if (startnum < 1 || startnum > static_cast<int>(names.size())) return std::nullopt;
  return names[static_cast<std::size_t>(startnum - 1)];
}

std::optional<NameList::Step> NameList::next() {
  const int n = static_cast<int>(names.size());
  if (n == 0) return std::nullopt;
  // The cursor is 1-based and wraps: with three names, 3 % 3 + 1 leads back to 1.
  curnum = (curnum % n) + 1;
  Step step;
  step.name = names[static_cast<std::size_t>(curnum - 1)];
  // True when one more step would land on startnum. With three names and both cursors at 1, the
  // first call gives name 2 and false, the second name 3 and true; a single name gives true every
  // time.
  step.askForMore = (curnum % n) + 1 == startnum;
  return step;
}

const SchoolChoice& schoolChoice(int index) {
  static const std::array<SchoolChoice, 4> kSchools{{
      {"云霄宫", true, 57, 77, 7, "qinyun", 0, 110, -1, 0, 0},
      {"千月谷", true, 59, 79, 9, "qianyue", 10, 134, -1, 0, 0},
      {"般若寺", false, 58, 78, 10, "jinshan", -30, 132, 682, 285, 400},
      {"羽林卫", false, 56, 76, 8, "tiance", 40, 136, 684, -35, 420},
  }};
  // The clamp keeps the lookup inside the table, and the returned reference stays valid because
  // the table is static.
  if (index < 1 || index > 4) index = 1;
  return kSchools[static_cast<std::size_t>(index - 1)];
}

}  // namespace pilgrim::login
