#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/run_program.h"

namespace {

using tndtest::ReadFile;

// Each stand-in notes that it ran in ran.txt (the fuzz check, which runs
// beside the optimised suite, in fuzz.txt) and fails when its word is in
// FAIL. The stand-in cmake makes the optimised foundation program it builds;
// the stand-in ctest names the build whose suite it runs.
constexpr const char* kStandIn = R"(#!/bin/sh
echo "$WORD" >> "$TREE/${RAN:-ran.txt}"
case " $FAIL " in *" $WORD "*) exit 1 ;; esac
exit 0
)";
constexpr const char* kCmake = R"(#!/bin/sh
case "$*" in
  "-S . -B build-test "*) WORD=configure-sanitized ;;
  "--build build-test") WORD=build-sanitized ;;
  "-S . -B build-test-plain "*) WORD=configure-optimised ;;
  "--build build-test-plain") WORD=build-optimised ;;
  "--build build-test-plain --target foundation_tests")
    WORD=build-foundation
    mkdir -p build-test-plain/bin
    printf '#!/bin/sh\nWORD=foundation exec "$TREE/bin/stand-in"\n' > build-test-plain/bin/foundation_tests
    chmod +x build-test-plain/bin/foundation_tests ;;
  *) echo "unexpected cmake $*" >&2; exit 3 ;;
esac
export WORD
exec "$TREE/bin/stand-in"
)";
// Each suite reports the times of its tests as CTest does.
constexpr const char* kCtest = R"(#!/bin/sh
case "$*" in
  "--test-dir build-test "*)
    WORD=ctest-sanitized
    echo "  1/2 Test  #1: Unit.Slow ..........   Passed    3.50 sec"
    echo "  2/2 Test  #2: Unit.Quick .........   Passed    0.20 sec" ;;
  "--test-dir build-test-plain "*)
    WORD=ctest-optimised
    echo "  1/1 Test  #7: Client.Run .........***Failed   12.00 sec" ;;
  *) echo "unexpected ctest $*" >&2; exit 3 ;;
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
    m_tree.WriteFile("scripts/fuzz", "#!/bin/sh\nWORD=fuzz-check RAN=fuzz.txt exec \"$TREE/bin/stand-in\"\n");
    m_tree.WriteFile("bin/stand-in", kStandIn);
    m_tree.WriteFile("bin/cmake", kCmake);
    m_tree.WriteFile("bin/ctest", kCtest);
    for (const char* name : {"scripts/install-deps", "scripts/fuzz", "bin/stand-in", "bin/cmake", "bin/ctest"}) {
      chmod((m_tree.Path() + name).c_str(), 0755);
    }
  }

  // The script's exit status with the stand-ins named in `fail` failing.
  int Run(const std::string& fail) const {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    return RunProgram("/usr/bin/env",
                      {"PATH=" + m_tree.Path() + "bin:" + path, "TREE=" + m_tree.Path(), "FAIL=" + fail, "bash", "-c",
                       "exec bash \"$0\" > \"$TREE/stdout.txt\"", m_tree.Path() + "scripts/test"},
                      m_tree.Path() + "stderr.txt");
  }
  std::string Output() const { return ReadFile(m_tree.Path() + "stdout.txt"); }
  std::string Ran() const { return ReadFile(m_tree.Path() + "ran.txt"); }
  std::string FuzzRan() const { return ReadFile(m_tree.Path() + "fuzz.txt"); }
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
      "install-deps\nconfigure-sanitized\nbuild-sanitized\nctest-sanitized\nconfigure-optimised\nbuild-optimised\n"
      "ctest-optimised\nbuild-foundation\nfoundation\n";
  const SCase cases[] = {
      {"", everything, 0, {}},
      {"ctest-sanitized", everything, 1, {"  sanitized suite\n"}},
      {"install-deps ctest-optimised foundation",
       everything,
       1,
       {"  install-deps\n  optimised suite\n  optimised foundation run\n"}},
      {"build-sanitized",
       "install-deps\nconfigure-sanitized\nbuild-sanitized\nconfigure-optimised\nbuild-optimised\nctest-optimised\n"
       "build-foundation\nfoundation\n",
       1,
       {"  sanitized build\n  sanitized suite (not run: sanitized build failed)\n"}},
      {"configure-optimised",
       "install-deps\nconfigure-sanitized\nbuild-sanitized\nctest-sanitized\nconfigure-optimised\n",
       1,
       {"  configure optimised build\n  optimised suite (not run: configure optimised build failed)\n"
        "  optimised foundation run (not run: configure optimised build failed)\n"}},
      {"build-foundation",
       "install-deps\nconfigure-sanitized\nbuild-sanitized\nctest-sanitized\nconfigure-optimised\nbuild-optimised\n"
       "ctest-optimised\nbuild-foundation\n",
       1,
       {"  optimised foundation build\n  optimised foundation run (not run: optimised foundation build failed)\n"}},
      {"fuzz-check ctest-optimised", everything, 1, {"  optimised suite\n  fuzz build check\n"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string("failing: ") + c.fail);
    std::remove((m_tree.Path() + "ran.txt").c_str());
    std::remove((m_tree.Path() + "fuzz.txt").c_str());
    EXPECT_EQ(Run(c.fail), c.status) << Errors();
    EXPECT_EQ(Ran(), c.ran);
    EXPECT_EQ(FuzzRan(), "fuzz-check\n") << "whatever failed before it";
    for (const std::string& listed : c.listed)
      EXPECT_NE(Errors().find("=== failed:\n" + listed), std::string::npos) << Errors();
    if (c.listed.empty()) {
      EXPECT_EQ(Errors().find("failed"), std::string::npos) << Errors();
    }
  }
}

TEST_F(TestScriptTest, TheEndListsTheSlowestTestsOfBothSuitesSlowestFirst) {
  EXPECT_EQ(Run("ctest-optimised"), 1) << Errors();
  const std::string output = Output();
  EXPECT_NE(output.find("=== the ten slowest tests\n"
                        "      12.0 s  Client.Run\n"
                        "       3.5 s  Unit.Slow\n"
                        "       0.2 s  Unit.Quick\n"),
            std::string::npos)
      << output;
}

}  // namespace
