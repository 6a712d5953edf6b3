// The developer tools that dump every value the layer can reach: to the log, to numbered dump
// files, and the comparison of two dumps. The layer's reachable state is the "global table" of
// `globals()`: the operations by name, the open screens (each by its layout's name and proxy id),
// the countdowns and every root a feature registers (`addRoot`). Saved passwords stay in the host's
// account library and typed ones in the text fields, so no dump can carry one.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/value.h"

namespace pilgrim {

class Client;

class DumpTools {
 public:
  explicit DumpTools(Client& client);

  // A named root of the global table: a feature's state as values.
  void addRoot(std::string name, std::function<Value()> root);
  // The global table: every root, by name.
  Value globals() const;

  // `count_all`: visits every entry depth-first from "root_tab" at depth 1; a table (or list)
  // met a second time is reported with "*" before its key and not entered again.
  using Visitor = std::function<void(const std::string& key, const Value& value, int depth)>;
  static void count_all(const Value& table, const Visitor& visit);
  // `enum_by_print`: two spaces a depth level, the depth, "|- [key = value]".
  static std::string enum_by_print(const std::string& key, const Value& value, int depth);

  // `OpenDumpLog`: 1 on, 0 off, anything else toggles; logs the new state.
  void OpenDumpLog(std::optional<int> mode);
  bool Config_OpenDumpLog = true;

  // The memory in use in kilobytes, logged as "CollectGarbage : [tag] N KB".
  std::optional<double> DumpScriptGarbage(const std::string& tag);
  void DumpScriptLeak(const std::string& tag);
  // Writes the global table to "<fileTag>_<n>.dump" in the dump folder (n = 1, 2, ... per file
  // tag) and logs its name; the file's path, or nothing when dumps are off or it cannot be
  // written.
  std::optional<std::filesystem::path> DumpScriptLeakToFile(const std::string& tag,
                                                            const std::string& fileTag = "dump");
  void DumpScriptTable(const Value& table, const std::string& title);

  // A dump read back: key to value, in the dump's lines.
  using DumpMap = std::map<std::string, std::string>;
  struct Diff {
    std::vector<std::string> added, removed, changed;
  };
  static Diff getDiffDumpScriptLeak(const DumpMap& newer, const DumpMap& older);
  static std::optional<DumpMap> readDump(const std::filesystem::path& file);
  // Compares the newest dump of `fileTag` with the one before it (no other tag, or the same) or
  // with the newest dump of `otherTag`; writes "<a>COMP<b>.dump" with the added lines after
  // " +++ ", the removed after " --- " and the changed after " /// ". False when both name the
  // same file or a file is missing.
  bool CompareDumpScriptLeak(const std::string& fileTag, const std::string& otherTag = {});

  // Where dumps go: the setting PILGRIM_DUMP_DIR, else a folder in the temporary directory,
  // created private to the user (0700) and refused, with a log line, when what stands there is
  // a link or not such a folder. A dump file is never written through a link.
  std::filesystem::path dumpFolder;

 private:
  std::vector<std::string> dumpLines() const;
  std::optional<std::string> plainTag(const std::string& tag);
  bool readyFolder();
  bool writeDumpFile(const std::filesystem::path& path, const std::vector<std::string>& lines);
  std::filesystem::path sharedFolder_;  // the default folder in the shared temporary directory
  Client& client_;
  std::vector<std::pair<std::string, std::function<Value()>>> roots_;
  std::map<std::string, int> dumps_;  // dumps written per file tag
};

}  // namespace pilgrim
