// The dump files: the default folder in the shared temporary directory is this user's alone, and
// neither a planted folder nor a planted link sends a dump anywhere else.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/effects/dump_tools.h"
#include "harness.h"

namespace pilgrim {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Points the temporary directory at a folder of the test's own, so the default dump folder is
// one the test can plant things in.
class DumpFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* t = std::getenv("TMPDIR")) oldTmp_ = t;
    if (const char* d = std::getenv("PILGRIM_DUMP_DIR")) oldDir_ = d;
    ::unsetenv("PILGRIM_DUMP_DIR");
    tmp = fs::path(::testing::TempDir()) / ("pilgrim-shared-tmp-" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    folder = tmp / "pilgrim-dumps";
    target = tmp / "victim.txt";
    std::ofstream(target) << "keep me\n";
  }
  void TearDown() override {
    if (oldTmp_) ::setenv("TMPDIR", oldTmp_->c_str(), 1); else ::unsetenv("TMPDIR");
    if (oldDir_) ::setenv("PILGRIM_DUMP_DIR", oldDir_->c_str(), 1);
    fs::remove_all(tmp);
  }
  testing::Harness h;
  fs::path tmp, folder, target;

 private:
  std::optional<std::string> oldTmp_, oldDir_;
};

TEST_F(DumpFiles, TheDefaultFolderIsMadePrivateToTheUser) {
  DumpTools dumps(h.client);
  ASSERT_EQ(dumps.dumpFolder, folder);
  auto file = dumps.DumpScriptLeakToFile("test", "login");
  ASSERT_TRUE(file);
  struct stat st {};
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_NE(contents(*file).find("[operations = table]"), std::string::npos);
  // A second run finds its own folder and writes again.
  DumpTools again(h.client);
  EXPECT_TRUE(again.DumpScriptLeakToFile("test", "login"));
}

// What someone else may have left under the default folder's name: each refuses every dump with a
// log line and leaves what it points at untouched.
TEST_F(DumpFiles, APlantedFolderIsRefused) {
  struct Case {
    const char* what;
    void (*plant)(const fs::path& folder, const fs::path& target);
  };
  const Case cases[] = {
      {"a link to a folder elsewhere",
       [](const fs::path& f, const fs::path& t) {
         fs::create_directories(t.parent_path() / "elsewhere");
         fs::create_directory_symlink(t.parent_path() / "elsewhere", f);
       }},
      {"a link to a file", [](const fs::path& f, const fs::path& t) { fs::create_symlink(t, f); }},
      {"a folder others can enter",
       [](const fs::path& f, const fs::path&) {
         fs::create_directory(f);
         ::chmod(f.c_str(), 0777);
       }},
      {"a plain file", [](const fs::path& f, const fs::path&) { std::ofstream(f) << "x"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::remove_all(tmp / "elsewhere");
    c.plant(folder, target);
    DumpTools dumps(h.client);
    h.mark();
    EXPECT_FALSE(dumps.DumpScriptLeakToFile("test", "login"));
    EXPECT_TRUE(h.logged("dump folder refused"));
    EXPECT_EQ(contents(target), "keep me\n");
    if (fs::exists(tmp / "elsewhere")) {
      EXPECT_TRUE(fs::is_empty(tmp / "elsewhere"));
    }
  }
}

// A link planted in the folder under the name of the next dump (or of a comparison) is not
// followed: the dump is refused and the link's target keeps its text.
TEST_F(DumpFiles, ALinkUnderADumpsNameIsNotFollowed) {
  DumpTools dumps(h.client);
  ASSERT_TRUE(dumps.DumpScriptLeakToFile("test", "login"));
  fs::create_symlink(target, folder / "login_2.dump");
  h.mark();
  EXPECT_FALSE(dumps.DumpScriptLeakToFile("test", "login"));
  EXPECT_TRUE(h.logged("dump file cannot be written: " + (folder / "login_2.dump").string()));
  EXPECT_EQ(contents(target), "keep me\n");
  fs::remove(folder / "login_2.dump");
  ASSERT_TRUE(dumps.DumpScriptLeakToFile("test", "login"));
  fs::create_symlink(target, folder / "login_2COMPlogin_1.dump");
  EXPECT_FALSE(dumps.CompareDumpScriptLeak("login"));
  EXPECT_EQ(contents(target), "keep me\n");
  // A chosen folder (PILGRIM_DUMP_DIR) gets the same care for its files.
  dumps.dumpFolder = tmp / "chosen";
  fs::create_directories(dumps.dumpFolder);
  fs::create_symlink(target, dumps.dumpFolder / "other_1.dump");
  EXPECT_FALSE(dumps.DumpScriptLeakToFile("test", "other"));
  EXPECT_EQ(contents(target), "keep me\n");
}

}  // namespace
}  // namespace pilgrim
