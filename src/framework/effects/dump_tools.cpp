/*
 * Turns the client's reachable state into nested values and prints it as "[key = value]" entries,
 * to the log or to numbered files. Root functions are registered by name; each dump calls them
 * afresh, joins their results in one table and walks it depth-first with a visitor that formats
 * the lines. A file dump has to pass the tag check, the folder check and the checks on the opened
 * file before its first byte is written. The counter kept per file tag then lets a comparison find
 * the files again, parse them into maps and write the differences as one more dump file.
 */
#include "framework/effects/dump_tools.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <fstream>
#include <set>

#include "core/client.h"
#include "framework/countdown.h"
#include "framework/install.h"
#include "framework/screen_registry.h"

namespace pilgrim {

namespace {

std::string leaf(const Value& v) {
  if (v.is_function()) return "function";
  if (v.is_object()) return "object";
  return v.to_display();
}

// Containers are told apart by the address of their storage, so two equal but separate tables
// count as different. Null means the value has no identity here and is never taken for a repeat.
const void* identity(const Value& v) {
  if (auto* t = v.table_ptr()) return t;
  // The index has to stay that of the list alternative in the value's variant; std::get throws
  // when another one is held.
  if (v.is_list()) return std::get<5>(v.storage()).get();
  return nullptr;
}

// One set serves the whole recursion, which is what ends a walk through tables that hold each
// other: if a holds b and b holds a, the visitor gets a, b and "*a", and the walk turns back. A
// parent is reported before its children.
void walk(const std::string& key, const Value& v, int depth, std::set<const void*>& seen,
          const DumpTools::Visitor& visit) {
  const void* id = identity(v);
  if (id && !seen.insert(id).second) {
    visit("*" + key, v, depth);
    return;
  }
  visit(key, v, depth);
  if (auto* t = v.table_ptr()) {
    for (const auto& [k, child] : t->fields) walk(k, child, depth + 1, seen, visit);
  } else if (v.is_list()) {
    const List& l = v.as_list();
    for (std::size_t i = 0; i < l.size(); ++i) walk(std::to_string(i + 1), l[i], depth + 1, seen, visit);
  }
}

// A container shows just the word "table", lists included; its contents follow as entries of their
// own.
std::string line(const std::string& key, const Value& v) {
  std::string value = v.is_table() || v.is_list() ? std::string("table") : leaf(v);
  return "[" + key + " = " + value + "]";
}

}  // namespace

DumpTools::DumpTools(Client& client) : client_(client) {
  // An empty setting counts as unset. When the setting is used, sharedFolder_ stays empty, and
  // that difference makes readyFolder take the branch without the ownership check.
  if (const char* dir = std::getenv("PILGRIM_DUMP_DIR"); dir && *dir) {
    dumpFolder = dir;
  } else {
    std::error_code ec;
    // On failure this overload returns an empty path instead of throwing, which leaves the
    // relative folder "pilgrim-dumps"; it still has to pass the checks in readyFolder.
    dumpFolder = std::filesystem::temp_directory_path(ec) / "pilgrim-dumps";
    sharedFolder_ = dumpFolder;
  }
  // What every build can reach: the operations, the open screens and the countdowns.
  Client* c = &client_;
  // The roots capture the client and read its state when a dump runs, not now, so the client must
  // outlive them.
  addRoot("operations", [c] {
    List names;
    for (auto& n : c->ops().names()) names.push_back(Value(n));
    return Value(std::move(names));
  });
  addRoot("_Exist_Open_F", [c] {
    auto t = std::make_shared<Table>();
    for (const auto& [name, proxy] : c->get<ScreenRegistry>().open) {
      // A screen keeps its state as typed members: what a dump can say of it is which it is.
      auto screen = std::make_shared<Table>();
      screen->fields["_XML_NAME_IS_"] = Value(name);
      // With a null proxy the screen is still listed, by its name alone.
      if (proxy) screen->fields["__self__proxy__id__"] = Value(proxy->id());
      t->fields[name] = Value(screen);
    }
    return Value(t);
  });
  addRoot("COUNTDOWN_TABLE", [c] {
    List ids;
    for (const auto& [key, id] : c->get<Countdowns>().table()) ids.push_back(Value(id));
    return Value(std::move(ids));
  });
}

void DumpTools::addRoot(std::string name, std::function<Value()> root) {
  // A name that is already registered gets the new function in place, so registering twice leaves
  // a single root.
  for (auto& r : roots_) {
    if (r.first == name) {
      r.second = std::move(root);
      return;
    }
  }
  roots_.emplace_back(std::move(name), std::move(root));
}

Value DumpTools::globals() const {
  auto t = std::make_shared<Table>();
  // An empty function gives a default Value; calling it would throw std::bad_function_call.
  for (const auto& [name, root] : roots_) t->fields[name] = root ? root() : Value();
  return Value(t);
}

void DumpTools::count_all(const Value& table, const Visitor& visit) {
  // The set is new for each call, so "*" marks a repeat within one walk and not across dumps.
  std::set<const void*> seen;
  walk("root_tab", table, 1, seen, visit);
}

std::string DumpTools::enum_by_print(const std::string& key, const Value& value, int depth) {
  // The clamp matters because a negative depth would become a huge unsigned length. At depth 2 a
  // list named operations prints as "    2|- [operations = table]".
  return std::string(static_cast<std::size_t>(std::max(depth, 0)) * 2, ' ') +
         std::to_string(depth) + "|- " + line(key, value);
}

void DumpTools::OpenDumpLog(std::optional<int> mode) {
  if (mode == 1) {
    Config_OpenDumpLog = true;
  } else if (mode == 0) {
    Config_OpenDumpLog = false;
  } else {
    Config_OpenDumpLog = !Config_OpenDumpLog;
  }
  client_.log().line(Config_OpenDumpLog ? "!!!DumpLog OK!!!" : "!!!DumpLog Close!!!");
}

std::optional<double> DumpTools::DumpScriptGarbage(const std::string& tag) {
  if (!Config_OpenDumpLog) return std::nullopt;
  // This only measures and frees nothing: uordblks is glibc's count of bytes in allocated blocks,
  // so 1,536,000 bytes are logged as 1500.00 KB.
  struct mallinfo2 m = mallinfo2();
  double kb = static_cast<double>(m.uordblks) / 1024.0;
  client_.log().formatLog("CollectGarbage : [%s] %.2f KB", tag, kb);
  return kb;
}

std::vector<std::string> DumpTools::dumpLines() const {
  std::vector<std::string> out;
  // The depth is dropped on purpose of the format: readDump strips a "[" only at the very start of
  // an entry, so an indent or depth number would end up in the key.
  count_all(globals(), [&](const std::string& key, const Value& v, int) {
    out.push_back(line(key, v));
  });
  return out;
}

void DumpTools::DumpScriptLeak(const std::string& tag) {
  if (!Config_OpenDumpLog) return;
  client_.log().line("DumpScriptLeak [" + tag + "] start");
  count_all(globals(), [&](const std::string& key, const Value& v, int depth) {
    client_.log().line(enum_by_print(key, v, depth));
  });
  client_.log().line("DumpScriptLeak [" + tag + "] end");
}

void DumpTools::DumpScriptTable(const Value& table, const std::string& title) {
  if (!Config_OpenDumpLog) return;
  client_.log().line("==== DumpScriptTable [" + title + "] ====");
  count_all(table, [&](const std::string& key, const Value& v, int depth) {
    client_.log().line(enum_by_print(key, v, depth));
  });
  client_.log().line("==== DumpScriptTable [" + title + "] end ====");
}

// A file tag names a file in the dump folder, never a path.
std::optional<std::string> DumpTools::plainTag(const std::string& tag) {
  // Emptiness is tested first, because front() needs a character and all_of is true for an empty
  // range. "a-1" passes, while "../x" and "a.b" are refused.
  bool plain = !tag.empty() && tag.front() != '.' &&
               std::all_of(tag.begin(), tag.end(), [](unsigned char c) {
                 return std::isalnum(c) || c == '_' || c == '-';
               });
  if (!plain) {
    client_.log().line("dump file tag refused: " + tag);
    return std::nullopt;
  }
  return tag;
}

// The default folder sits in the temporary directory every user shares, where anyone may have
// planted a folder or a link of that name before us: it is used only when it is a real folder of
// this user that no one else can enter.
bool DumpTools::readyFolder() {
  if (dumpFolder != sharedFolder_) {
    std::error_code ec;
    // The error is ignored here because a folder that could not be made shows up as a failed open
    // in writeDumpFile, which logs it.
    std::filesystem::create_directories(dumpFolder, ec);
    return true;
  }
  // The umask may have taken bits off the mode, and the comparison below wants exactly 0700. The
  // chmod runs only after our own mkdir succeeded, so a folder that already stood there is not
  // altered.
  if (::mkdir(dumpFolder.c_str(), 0700) == 0) ::chmod(dumpFolder.c_str(), 0700);
  struct stat st {};
  bool owned = ::lstat(dumpFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
               st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
  if (!owned) {
    client_.log().line("dump folder refused (not a private folder of this user): " +
                       dumpFolder.string());
  }
  return owned;
}

// A dump file is opened without following a link and must be a plain file, so a link planted
// under a dump's name never sends the dump elsewhere.
bool DumpTools::writeDumpFile(const std::filesystem::path& path,
                              const std::vector<std::string>& lines) {
  if (!readyFolder()) return false;
  // O_NONBLOCK keeps the open from hanging on a FIFO without a reader. O_TRUNC is left out so that
  // nothing is cut before fstat has shown a regular file; ftruncate does it afterwards.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
    // errno is saved before close or the log can overwrite it; zero means the open itself
    // succeeded.
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
    client_.log().line("dump file cannot be written: " + path.string() +
                       (err == ELOOP ? " (a link)" : err ? std::string(" (") + std::strerror(err) + ")"
                                                         : std::string(" (not a plain file)")));
    return false;
  }
  std::string text;
  for (const auto& l : lines) text += l + '\n';
  const char* at = text.data();
  std::size_t left = text.size();
  // write may take only part of the text: of 10,000 bytes, a first call that takes 4,096 leaves
  // 5,904 for the next. An interrupted call is repeated; any other failure leaves the rest in
  // `left`, which is reported after the close.
  while (left > 0) {
    ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (left > 0) {
    client_.log().line("dump file cannot be written: " + path.string());
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> DumpTools::DumpScriptLeakToFile(const std::string& tag,
                                                                     const std::string& fileTag) {
  if (!Config_OpenDumpLog) return std::nullopt;
  auto name = plainTag(fileTag);
  if (!name) return std::nullopt;
  // The number is stored only after the write succeeded, so a failed dump does not use it up and
  // CompareDumpScriptLeak is not pointed at it.
  int n = dumps_[*name] + 1;
  auto path = dumpFolder / (*name + "_" + std::to_string(n) + ".dump");
  if (!writeDumpFile(path, dumpLines())) return std::nullopt;
  dumps_[*name] = n;
  client_.log().line("DumpScriptLeakToFile [" + tag + "] " + path.string());
  return path;
}

std::optional<DumpTools::DumpMap> DumpTools::readDump(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  DumpMap out;
  std::string entry, l;
  // An entry runs until a line that ends with "]".
  while (std::getline(in, l)) {
    // A value with line breaks is put together again here: the lines "[a = x" and "y]" become key
    // "a" with the value "x", a line break and "y".
    entry += entry.empty() ? l : "\n" + l;
    if (entry.empty() || entry.back() != ']') continue;
    std::string body = entry.substr(entry.front() == '[' ? 1 : 0);
    body.pop_back();
    entry.clear();
    auto eq = body.find('=');
    if (eq == std::string::npos) continue;
    auto trim = [](std::string s) {
      while (!s.empty() && s.back() == ' ') s.pop_back();
      while (!s.empty() && s.front() == ' ') s.erase(s.begin());
      return s;
    };
    // Entries carry no path, so a key that occurs again at another place in the dump overwrites
    // the earlier one.
    out[trim(body.substr(0, eq))] = trim(body.substr(eq + 1));
  }
  return out;
}

// With newer {a: 1, b: 3} and older {b: 2, c: 4}, added is "[a = 1]", changed is "[b = 2] => 3"
// and removed is "[c = 4]".
DumpTools::Diff DumpTools::getDiffDumpScriptLeak(const DumpMap& newer, const DumpMap& older) {
  Diff d;
  for (const auto& [k, v] : newer) {
    auto it = older.find(k);
    if (it == older.end()) {
      d.added.push_back("[" + k + " = " + v + "]");
    } else if (it->second != v) {
      d.changed.push_back("[" + k + " = " + it->second + "] => " + v);
    }
  }
  for (const auto& [k, v] : older) {
    if (!newer.contains(k)) d.removed.push_back("[" + k + " = " + v + "]");
  }
  return d;
}

bool DumpTools::CompareDumpScriptLeak(const std::string& fileTag, const std::string& otherTag) {
  auto a = plainTag(fileTag);
  if (!a) return false;
  // A tag without dumps counts as 0. After three dumps of "dump" the files compared are dump_3 and
  // dump_2, and the result goes to dump_3COMPdump_2.dump; after a single dump the partner would be
  // number 0, which is never written, so the result is false.
  int na = dumps_[*a];
  std::string nameA = *a + "_" + std::to_string(na), nameB;
  if (otherTag.empty() || otherTag == fileTag) {
    nameB = *a + "_" + std::to_string(na - 1);
  } else {
    auto b = plainTag(otherTag);
    if (!b) return false;
    nameB = *b + "_" + std::to_string(dumps_[*b]);
  }
  if (nameA == nameB) return false;
  auto newer = readDump(dumpFolder / (nameA + ".dump"));
  auto older = readDump(dumpFolder / (nameB + ".dump"));
  if (!newer || !older) return false;
  Diff d = getDiffDumpScriptLeak(*newer, *older);
  std::vector<std::string> lines;
  for (const auto& l : d.added) lines.push_back(" +++ " + l);
  for (const auto& l : d.removed) lines.push_back(" --- " + l);
  for (const auto& l : d.changed) lines.push_back(" /// " + l);
  return writeDumpFile(dumpFolder / (nameA + "COMP" + nameB + ".dump"), lines);
}

void installDumpTools(Client& client) {
  // The dumps are reached by their members; they have no names of their own.
  client.install<DumpTools>();
}

}  // namespace pilgrim
