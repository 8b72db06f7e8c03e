#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "libvint/animation/packed_frames.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/run_program.h"

namespace {

const std::string kDataDir = TND_TEST_DATA_DIR "/animation/";

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KpafpackTest : public testing::Test {
 protected:
  std::string Temp(const std::string& name) const { return m_temp.Path() + name; }

  int Run(const std::vector<std::string>& arguments) const {
    return RunProgram(TND_KPAFPACK_PATH, arguments, Temp("stderr.txt"));
  }

  std::string Errors() const {
    const std::vector<uint8_t> bytes = ReadBytes(Temp("stderr.txt"));
    return {bytes.begin(), bytes.end()};
  }

  CTempDir m_temp;
};

// Each frame of the packed file decodes to the pixels ImageMagick reads from
// its picture.
TEST_F(KpafpackTest, PackedFramesDecodeToTheirPictures) {
  struct SCase {
    std::vector<std::string> options;
    std::vector<std::string> pictures;
    int32_t width;
    int32_t height;
    int32_t framesPerSecond;
  };
  const SCase cases[] = {
      {{}, {"quadrants_0.png", "quadrants_0.png"}, 4, 2, 30},
      {{"--fps", "24"}, {"gradient.png"}, 64, 48, 24},
      {{"--fast", "--fps", "0"}, {"gradient.png", "gradient.png"}, 64, 48, 0},
      {{"--fps", "-5", "--fast"}, {"quadrants_0.png"}, 4, 2, -5},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options) + testing::PrintToString(c.pictures));
    std::vector<std::string> arguments = c.options;
    arguments.push_back(Temp("out.kpaf"));
    for (const std::string& picture : c.pictures) arguments.push_back(kDataDir + picture);
    ASSERT_EQ(Run(arguments), 0) << Errors();

    const std::vector<uint8_t> file = ReadBytes(Temp("out.kpaf"));
    libvint::CPackedFrames frames;
    ASSERT_TRUE(frames.Parse(file.data(), file.size()));
    EXPECT_EQ(frames.GetFrameCount(), static_cast<int32_t>(c.pictures.size()));
    EXPECT_EQ(frames.GetWidth(), c.width);
    EXPECT_EQ(frames.GetHeight(), c.height);
    EXPECT_EQ(frames.GetFramesPerSecond(), c.framesPerSecond);
    for (int32_t k = 0; k < frames.GetFrameCount(); ++k) {
      std::vector<uint8_t> pixels;
      ASSERT_TRUE(frames.DecodeFrame(k, pixels)) << k;
      EXPECT_EQ(pixels, ReadBytes(kDataDir + c.pictures[static_cast<size_t>(k)] + ".rgba")) << k;
    }
  }
}

TEST_F(KpafpackTest, KeepsTheOrderOfItsFrames) {
  ASSERT_EQ(Run({Temp("count.kpaf"), kDataDir + "count_3.png", kDataDir + "count_0.png", kDataDir + "count_9.png"}), 0)
      << Errors();
  const std::vector<uint8_t> file = ReadBytes(Temp("count.kpaf"));
  libvint::CPackedFrames frames;
  ASSERT_TRUE(frames.Parse(file.data(), file.size()));
  ASSERT_EQ(frames.GetFrameCount(), 3);
  const uint8_t expectedRed[] = {75, 0, 225};
  for (int32_t k = 0; k < 3; ++k) {
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(frames.DecodeFrame(k, pixels));
    ASSERT_EQ(pixels.size(), 16u);
    EXPECT_EQ(pixels[0], expectedRed[k]) << k;
    EXPECT_EQ(pixels[2], 255 - expectedRed[k]) << k;
    EXPECT_EQ(pixels[3], 255) << k;
  }
}

// A refused run says why in one line, exits non-zero and leaves no output
// file behind.
TEST_F(KpafpackTest, RefusesBadInputAndArguments) {
  m_temp.WriteFile("not_a_picture.png", "plain text");
  struct SCase {
    std::vector<std::string> arguments;
    int expectedStatus;
  };
  const SCase cases[] = {
      {{}, 2},
      {{Temp("out.kpaf")}, 2},
      {{"--fps"}, 2},
      {{"--fps", "fast", Temp("out.kpaf"), kDataDir + "gradient.png"}, 2},
      {{"--fps", "24x", Temp("out.kpaf"), kDataDir + "gradient.png"}, 2},
      {{"--fps", "", Temp("out.kpaf"), kDataDir + "gradient.png"}, 2},
      {{"--fps", "99999999999", Temp("out.kpaf"), kDataDir + "gradient.png"}, 2},
      {{Temp("out.kpaf"), kDataDir + "quadrants_0.png", kDataDir + "gradient.png"}, 1},
      {{Temp("out.kpaf"), kDataDir + "gradient.png", kDataDir + "missing.png"}, 1},
      {{Temp("out.kpaf"), Temp("not_a_picture.png")}, 1},
      {{Temp("missing/out.kpaf"), kDataDir + "gradient.png"}, 1},
      {{Temp("out.kpaf"), m_temp.Path()}, 1},
      {{Temp("out.kpaf"), kDataDir + "gradient.png", m_temp.Path()}, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(Run(c.arguments), c.expectedStatus);
    const std::string errors = Errors();
    EXPECT_TRUE(errors.ends_with('\n')) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_FALSE(std::filesystem::exists(Temp("out.kpaf")));
  }
}

// A write that fails (here: the file size limit of a full disk) ends with an
// error and leaves neither the output nor a part of it; an output that is
// one of the frames is refused before anything is read or written.
TEST_F(KpafpackTest, AFailedWriteLeavesNoFileAndTheFramesAreNeverOverwritten) {
  // No byte may be written to a file; the error line still reaches the
  // test through a pipe, which the limit does not cover.
  const std::string command = std::string("set -o pipefail; trap '' XFSZ; (ulimit -f 0; exec ") + TND_KPAFPACK_PATH +
                              " " + Temp("out.kpaf") + " " + kDataDir + "gradient.png) 2>&1 | cat >&2";
  EXPECT_EQ(RunProgram("/bin/bash", {"-c", command}, Temp("stderr.txt")), 1);
  EXPECT_NE(Errors().find("cannot write"), std::string::npos) << Errors();
  EXPECT_TRUE(std::filesystem::is_empty(m_temp.Path()) ||
              std::all_of(std::filesystem::directory_iterator(m_temp.Path()), std::filesystem::directory_iterator(),
                          [](const auto& entry) { return entry.path().filename() == "stderr.txt"; }));

  std::filesystem::copy_file(kDataDir + "gradient.png", Temp("frame.png"));
  const std::vector<uint8_t> before = ReadBytes(Temp("frame.png"));
  EXPECT_EQ(Run({Temp("frame.png"), Temp("frame.png")}), 1);
  EXPECT_EQ(Run({Temp("./frame.png"), kDataDir + "gradient.png", Temp("frame.png")}), 1);
  EXPECT_NE(Errors().find("is one of the frames"), std::string::npos) << Errors();
  EXPECT_EQ(ReadBytes(Temp("frame.png")), before);
}

TEST_F(KpafpackTest, SizeMismatchNamesTheFrame) {
  ASSERT_EQ(Run({Temp("out.kpaf"), kDataDir + "gradient.png", kDataDir + "quadrants_1.png"}), 1);
  const std::string errors = Errors();
  EXPECT_NE(errors.find("quadrants_1.png is 4x2, not 64x48"), std::string::npos) << errors;
}

}  // namespace
