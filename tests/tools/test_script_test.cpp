#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/run_program.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each stand-in notes that it ran in ran.txt and fails when its word is in
// FAIL. The stand-in cmake makes the optimised foundation program it builds.
constexpr const char* kStandIn = R"(#!/bin/sh
echo "$WORD" >> "$TREE/ran.txt"
case " $FAIL " in *" $WORD "*) exit 1 ;; esac
exit 0
)";
constexpr const char* kCmake = R"(#!/bin/sh
case "$*" in
  "-S . -B build-test "*) WORD=configure-sanitizer ;;
  "--build build-test") WORD=build-sanitizer ;;
  "-S . -B build-test-plain "*) WORD=configure-plain ;;
  "--build build-test-plain "*)
    WORD=build-plain
    mkdir -p build-test-plain/bin
    printf '#!/bin/sh\nWORD=foundation exec "$TREE/bin/stand-in"\n' > build-test-plain/bin/foundation_tests
    chmod +x build-test-plain/bin/foundation_tests ;;
  *) echo "unexpected cmake $*" >&2; exit 3 ;;
esac
export WORD
exec "$TREE/bin/stand-in"
)";

// scripts/test copied into a tree of its own, with install-deps, cmake, ctest
// and the built foundation program replaced by stand-ins.
class TestScriptTest : public testing::Test {
 protected:
  void SetUp() override {
    m_tree.WriteFile("scripts/test", ReadFile(TND_SOURCE_ROOT "/scripts/test"));
    m_tree.WriteFile("scripts/install-deps", "#!/bin/sh\nWORD=install-deps exec \"$TREE/bin/stand-in\"\n");
    m_tree.WriteFile("bin/stand-in", kStandIn);
    m_tree.WriteFile("bin/cmake", kCmake);
    m_tree.WriteFile("bin/ctest", "#!/bin/sh\nWORD=ctest exec \"$TREE/bin/stand-in\"\n");
    for (const char* name : {"scripts/install-deps", "bin/stand-in", "bin/cmake", "bin/ctest"}) {
      chmod((m_tree.Path() + name).c_str(), 0755);
    }
  }

  // The script's exit status with the stand-ins named in `fail` failing.
  int Run(const std::string& fail) const {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    return RunProgram("/usr/bin/env",
                      {"PATH=" + m_tree.Path() + "bin:" + path, "TREE=" + m_tree.Path(), "FAIL=" + fail, "bash",
                       m_tree.Path() + "scripts/test"},
                      m_tree.Path() + "stderr.txt");
  }
  std::string Ran() const { return ReadFile(m_tree.Path() + "ran.txt"); }
  std::string Errors() const { return ReadFile(m_tree.Path() + "stderr.txt"); }

  CTempDir m_tree;
};

TEST_F(TestScriptTest, EveryStageRunsAndEveryFailureIsListedAtTheEnd) {
  struct SCase {
    const char* fail;
    const char* ran;
    int status;
    std::vector<std::string> listed;
  };
  const char* everything =
      "install-deps\nconfigure-sanitizer\nbuild-sanitizer\nctest\nconfigure-plain\nbuild-plain\nfoundation\n";
  const SCase cases[] = {
      {"", everything, 0, {}},
      {"ctest", everything, 1, {"  sanitizer suite\n"}},
      {"install-deps ctest foundation",
       everything,
       1,
       {"  install-deps\n  sanitizer suite\n  optimised foundation run\n"}},
      {"build-sanitizer",
       "install-deps\nconfigure-sanitizer\nbuild-sanitizer\nconfigure-plain\nbuild-plain\nfoundation\n",
       1,
       {"  sanitizer build\n  sanitizer suite (not run: sanitizer build failed)\n"}},
      {"build-plain",
       "install-deps\nconfigure-sanitizer\nbuild-sanitizer\nctest\nconfigure-plain\nbuild-plain\n",
       1,
       {"  optimised foundation build\n  optimised foundation run (not run: optimised foundation build failed)\n"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string("failing: ") + c.fail);
    std::remove((m_tree.Path() + "ran.txt").c_str());
    EXPECT_EQ(Run(c.fail), c.status) << Errors();
    EXPECT_EQ(Ran(), c.ran);
    for (const std::string& listed : c.listed)
      EXPECT_NE(Errors().find("=== failed:\n" + listed), std::string::npos) << Errors();
    if (c.listed.empty()) {
      EXPECT_EQ(Errors().find("failed"), std::string::npos) << Errors();
    }
  }
}

}  // namespace
