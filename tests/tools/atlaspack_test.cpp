#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/run_program.h"

namespace {

const std::string kPictures = TND_TEST_DATA_DIR "/animation/";

using tndtest::ReadFile;

class AtlaspackTest : public testing::Test {
 protected:
  int Run(const std::vector<std::string>& arguments) const {
    std::vector<std::string> words = {"python3", TND_SOURCE_ROOT "/tools/atlaspack/atlaspack.py"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunProgram("/usr/bin/env", words, m_temp.Path() + "stderr.txt");
  }
  std::string Errors() const { return ReadFile(m_temp.Path() + "stderr.txt"); }
  std::string Out() const { return m_temp.Path() + "out"; }

  CTempDir m_temp;
};

TEST_F(AtlaspackTest, PacksPicturesUnderTheirNames) {
  ASSERT_EQ(Run({"--out", Out(), "--name-prefix", "ui/", kPictures + "gradient.png", kPictures + "quadrants_0.png"}), 0)
      << Errors();
  const std::string description = ReadFile(Out() + ".xml");
  EXPECT_NE(description.find(R"(<SubTexture name="ui/gradient" x="0" y="0" width="64" height="48"/>)"),
            std::string::npos)
      << description;
  EXPECT_NE(description.find(R"(<SubTexture name="ui/quadrants_0" x="66" y="0" width="4" height="2"/>)"),
            std::string::npos)
      << description;
  EXPECT_TRUE(std::filesystem::exists(Out() + ".png"));
}

// Bad input is one line on standard error and a non-zero exit, never a
// traceback, and leaves no atlas behind.
TEST_F(AtlaspackTest, RefusesBadInputWithOneLine) {
  const std::string copy = m_temp.WriteFile("copy/gradient.png", ReadFile(kPictures + "gradient.png"));
  const std::string text = m_temp.WriteFile("text.png", "plain text");
  struct SCase {
    const char* what;
    std::vector<std::string> arguments;
    const char* line;
  };
  const SCase cases[] = {
      {"two pictures of one name",
       {"--out", Out(), kPictures + "gradient.png", copy},
       "atlaspack: two pictures are named gradient\n"},
      {"negative padding",
       {"--out", Out(), "--padding", "-1", kPictures + "gradient.png"},
       "atlaspack: the padding is negative (-1)\n"},
      {"page width 0",
       {"--out", Out(), "--max-width", "0", kPictures + "gradient.png"},
       "atlaspack: the page width is not positive (0)\n"},
      {"picture wider than the page",
       {"--out", Out(), "--max-width", "10", kPictures + "gradient.png"},
       "atlaspack: picture 0 is wider than the page (64 > 10)\n"},
      {"missing picture", {"--out", Out(), kPictures + "missing.png"}, nullptr},
      {"a folder", {"--out", Out(), m_temp.Path() + "copy"}, nullptr},
      {"not a picture", {"--out", Out(), text}, nullptr},
      {"no pictures", {"--out", Out()}, nullptr},
      {"padding that is no number", {"--out", Out(), "--padding", "two", kPictures + "gradient.png"}, nullptr},
      {"output folder missing", {"--out", m_temp.Path() + "missing/out", kPictures + "gradient.png"}, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(Run(c.arguments), 0);
    const std::string errors = Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_TRUE(errors.starts_with("atlaspack: ")) << errors;
    if (c.line != nullptr) {
      EXPECT_EQ(errors, c.line);
    }
    EXPECT_FALSE(std::filesystem::exists(Out() + ".xml"));
  }
}

}  // namespace
