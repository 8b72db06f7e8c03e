#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/run_program.h"

namespace {

constexpr const char* kFormatted = "int Add(int a, int b) { return a + b; }\n";
constexpr const char* kMisformatted = "int  Add( int a,int b ){return a+b;}\n";

using tndtest::ReadFile;

// A copy of the project's style with the files a case gives, checked by the
// project's script; what the script complains goes to a folder beside it.
struct SFormatTree {
  SFormatTree() { tree.WriteFile(".clang-format", ReadFile(TND_CLANG_FORMAT_STYLE)); }

  int Check() const { return RunProgram(TND_CHECK_FORMAT_PATH, {tree.Path()}, output.Path() + "stderr.txt"); }
  std::string Complaints() const { return ReadFile(output.Path() + "stderr.txt"); }

  CTempDir tree;
  CTempDir output;
};

TEST(CheckFormatTest, FailsOnAMisformattedFileAndNamesOnlyIt) {
  struct SCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    int status;
    std::vector<std::string> named;
  };
  const SCase cases[] = {
      {"formatted source and header", {{"a/add.cpp", kFormatted}, {"a/add.h", kFormatted}}, 0, {}},
      {"one misformatted source", {{"a/add.cpp", kFormatted}, {"b/bad.cpp", kMisformatted}}, 1, {"b/bad.cpp"}},
      {"a misformatted header", {{"a/add.cpp", kFormatted}, {"a/bad.h", kMisformatted}}, 1, {"a/bad.h"}},
      {"build folders are skipped",
       {{"a/add.cpp", kFormatted}, {"build/gen.cpp", kMisformatted}, {"build-test/gen.h", kMisformatted}},
       0,
       {}},
      {"other files are not C++", {{"a/add.cpp", kFormatted}, {"notes.txt", kMisformatted}}, 0, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    SFormatTree checked;
    for (const auto& [relative, text] : c.files) checked.tree.WriteFile(relative, text);
    EXPECT_EQ(checked.Check(), c.status) << checked.Complaints();
    const std::string complaints = checked.Complaints();
    for (const std::string& name : c.named) EXPECT_NE(complaints.find(checked.tree.Path() + name), std::string::npos);
    for (const auto& [relative, text] : c.files) {
      if (text == kFormatted) {
        EXPECT_EQ(complaints.find(relative), std::string::npos) << relative;
      }
    }
  }
}

// The check reads the style of the tree it checks: without one it refuses
// instead of checking against clang-format's own.
TEST(CheckFormatTest, RefusesATreeWithoutAStyle) {
  SFormatTree checked;
  std::filesystem::remove(checked.tree.Path() + ".clang-format");
  checked.tree.WriteFile("a/bad.cpp", kMisformatted);
  EXPECT_EQ(checked.Check(), 2);
  EXPECT_NE(checked.Complaints().find("no .clang-format"), std::string::npos) << checked.Complaints();
}

}  // namespace
