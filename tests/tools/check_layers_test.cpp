#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/run_program.h"

namespace {

struct SIncludeCase {
  const char* name;
  const char* file;
  const char* include;
  bool passes;
};

class CheckLayersTest : public testing::Test {
 protected:
  int Run(const std::string& root) const {
    return RunProgram(TND_CHECK_LAYERS_PATH, {root}, m_temp.Path() + "stderr.txt");
  }
  std::string Errors() const {
    std::ifstream in(m_temp.Path() + "stderr.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  CTempDir m_temp;
};

TEST_F(CheckLayersTest, TheRealTreePasses) { EXPECT_EQ(Run(TND_SOURCE_ROOT), 0) << Errors(); }

// Each case is a tree of its own holding one source with one include; the
// headers it names need not exist.
TEST_F(CheckLayersTest, JudgesEachIncludeByTheLayering) {
  const std::vector<SIncludeCase> cases = {
      {"foundation up to libvint", "foundation/log.cpp", "libvint/core/boss.h", false},
      {"libvint up to the poker library", "libvint/core/boss.cpp", "tndpokerlib/talmir_db.h", false},
      {"poker library up to the browser", "tndpokerlib/service.cpp", "browser/web_view.h", false},
      {"browser up to the program", "browser/web_view.cpp", "app/shell/talmir_app.h", false},
      {"core up to display", "libvint/core/window_stub.cpp", "libvint/display/stage.h", false},
      {"core to a concrete render class", "libvint/core/window_stub.cpp", "libvint/render/render_support.h", false},
      {"media up to widgets", "libvint/media/sound.cpp", "libvint/widgets/button.h", false},
      {"animation up to the engine parts", "libvint/animation/tween.h", "libvint/parts/engine_parts.h", false},
      {"product code to the tests", "tndpokerlib/data/table.cpp", "tests/support/temp_dir.h", false},
      {"core to the video driver interface", "libvint/core/native_window.cpp", "libvint/render/video_driver.h", true},
      {"display down to a core interface", "libvint/display/stage.h", "libvint/core/istage.h", true},
      {"browser down to the poker library", "browser/services.cpp", "tndpokerlib/deeplink.h", true},
      {"a test up to the program", "tests/app/client_test.cpp", "app/shell/talmir_app.h", true},
      {"a test to the test support", "tests/libvint/core/boss_test.cpp", "tests/support/xvfb.h", true},
  };
  for (const SIncludeCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTempDir tree;
    tree.WriteFile(c.file, std::string("#pragma once\n\n#include \"") + c.include + "\"\n");
    ASSERT_EQ(Run(tree.Path()), c.passes ? 0 : 1) << Errors();
    if (!c.passes) {
      EXPECT_NE(Errors().find(std::string(c.file) + ":3:"), std::string::npos) << Errors();
    }
  }
}

}  // namespace
