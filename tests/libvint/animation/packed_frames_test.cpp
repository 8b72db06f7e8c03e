#include "libvint/animation/packed_frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/libvint/animation/packed_file_fixture.h"
#include "tools/kpafpack/packed_frames_writer.h"

namespace {

using libvint::CPackedFrames;

// The frames of the second picture of quadrants.kpaf, as ImageMagick drew it:
// green, red over white, blue, each two pixels wide.
const std::vector<uint32_t> kSwappedQuadrants = {0x00FF00FF, 0x00FF00FF, 0xFF0000FF, 0xFF0000FF,
                                                 0xFFFFFFFF, 0xFFFFFFFF, 0x0000FFFF, 0x0000FFFF};

std::vector<uint32_t> Pixels(const std::vector<uint8_t>& rgba) {
  std::vector<uint32_t> pixels;
  for (size_t i = 0; i < rgba.size() / 4; ++i) pixels.push_back(RgbaAt(rgba, i));
  return pixels;
}

TEST(CPackedFramesTest, DecodesTheFramesThePackerMadeFromPictures) {
  struct SCase {
    const char* file;
    int32_t width;
    int32_t height;
    int32_t framesPerSecond;
    std::vector<std::vector<uint8_t>> frames;
  };
  const std::vector<uint8_t> gradient = ReadAnimationData("gradient.png.rgba");
  const std::vector<uint8_t> quadrants = ReadAnimationData("quadrants_0.png.rgba");
  ASSERT_EQ(gradient.size(), 64u * 48u * 4u);
  ASSERT_EQ(quadrants.size(), 4u * 2u * 4u);
  const SCase cases[] = {
      {"quadrants.kpaf", 4, 2, 30, {quadrants}},
      {"gradient.kpaf", 64, 48, 24, {gradient}},
      {"gradient_fast.kpaf", 64, 48, 0, {gradient, gradient}},
  };
  for (const SCase& c : cases) {
    const std::vector<uint8_t> file = ReadAnimationData(c.file);
    CPackedFrames frames;
    ASSERT_TRUE(frames.Parse(file.data(), file.size())) << c.file;
    EXPECT_EQ(frames.GetWidth(), c.width) << c.file;
    EXPECT_EQ(frames.GetHeight(), c.height) << c.file;
    EXPECT_EQ(frames.GetFramesPerSecond(), c.framesPerSecond) << c.file;
    EXPECT_EQ(frames.GetFrameByteSize(), c.width * c.height * 4) << c.file;
    for (size_t k = 0; k < c.frames.size(); ++k) {
      std::vector<uint8_t> pixels;
      ASSERT_TRUE(frames.DecodeFrame(static_cast<int32_t>(k), pixels)) << c.file << " " << k;
      EXPECT_EQ(pixels, c.frames[k]) << c.file << " frame " << k;
    }
  }
  const std::vector<uint8_t> file = ReadAnimationData("quadrants.kpaf");
  CPackedFrames frames;
  ASSERT_TRUE(frames.Parse(file.data(), file.size()));
  ASSERT_EQ(frames.GetFrameCount(), 2);
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(frames.DecodeFrame(1, pixels));
  EXPECT_EQ(Pixels(pixels), kSwappedQuadrants);
}

TEST(CPackedFramesTest, FramesDecodeInAnyOrder) {
  const std::vector<uint8_t> file = ReadAnimationData("count_10.kpaf");
  CPackedFrames frames;
  ASSERT_TRUE(frames.Parse(file.data(), file.size()));
  ASSERT_EQ(frames.GetFrameCount(), 10);
  std::vector<uint8_t> pixels;
  for (const int32_t k : {9, 0, 5, 4, 9, 1}) {
    ASSERT_TRUE(frames.DecodeFrame(k, pixels)) << k;
    const auto red = static_cast<uint32_t>(25 * k);
    const std::vector<uint32_t> expected(4, (red << 24) | ((255 - red) << 8) | 0xFF);
    EXPECT_EQ(Pixels(pixels), expected) << k;
  }
  pixels.assign(3, 7);
  EXPECT_FALSE(frames.DecodeFrame(10, pixels));
  EXPECT_FALSE(frames.DecodeFrame(-1, pixels));
  EXPECT_EQ(pixels, (std::vector<uint8_t>{7, 7, 7}));
}

TEST(CPackedFramesTest, RefusesFilesThatAreNotExactlyOneWholeFile) {
  const std::vector<uint8_t> good = ReadAnimationData("quadrants.kpaf");
  ASSERT_EQ(good.size(), 81u);
  struct SCase {
    const char* what;
    void (*change)(std::vector<uint8_t>&);
  };
  const SCase cases[] = {
      {"header only, no frames",
       [](std::vector<uint8_t>& f) {
         f.resize(28);
         PutInt32(f, 12, 0);
       }},
      {"no frames and one byte",
       [](std::vector<uint8_t>& f) {
         f.resize(29);
         PutInt32(f, 12, 0);
       }},
      {"one trailing byte", [](std::vector<uint8_t>& f) { f.push_back(0); }},
      {"one byte short", [](std::vector<uint8_t>& f) { f.pop_back(); }},
      {"magic in lower case",
       [](std::vector<uint8_t>& f) {
         f[0] = 'k';
         f[1] = 'p';
         f[2] = 'a';
         f[3] = 'f';
       }},
      {"magic reversed",
       [](std::vector<uint8_t>& f) {
         f[0] = 'F';
         f[1] = 'A';
         f[2] = 'P';
         f[3] = 'K';
       }},
      {"negative frame count", [](std::vector<uint8_t>& f) { PutInt32(f, 12, -1); }},
      {"frame count beyond the file", [](std::vector<uint8_t>& f) { PutInt32(f, 12, 0x7FFFFFFF); }},
      {"frame count one more", [](std::vector<uint8_t>& f) { PutInt32(f, 12, 3); }},
      {"width 0", [](std::vector<uint8_t>& f) { PutInt32(f, 16, 0); }},
      {"height 0", [](std::vector<uint8_t>& f) { PutInt32(f, 20, 0); }},
      {"negative width", [](std::vector<uint8_t>& f) { PutInt32(f, 16, -4); }},
      {"negative width and height",
       [](std::vector<uint8_t>& f) {
         PutInt32(f, 16, -4);
         PutInt32(f, 20, -2);
       }},
      {"frame of 2^31 bytes",
       [](std::vector<uint8_t>& f) {
         PutInt32(f, 16, 32768);
         PutInt32(f, 20, 16384);
       }},
      {"frame size wrapping to 0 in 32 bits",
       [](std::vector<uint8_t>& f) {
         PutInt32(f, 16, 65536);
         PutInt32(f, 20, 16384);
       }},
      {"frame size wrapping to 4 in 64 bits",
       [](std::vector<uint8_t>& f) {
         PutInt32(f, 16, 0x7FFFFFFF);
         PutInt32(f, 20, 0x7FFFFFFF);
       }},
      {"block size 0",
       [](std::vector<uint8_t>& f) {
         const int32_t first = static_cast<int32_t>(f[28]);
         PutInt32(f, 28, 0);
         PutInt32(f, 32, static_cast<int32_t>(f[32]) + first);
       }},
      {"negative block size with the right total",
       [](std::vector<uint8_t>& f) {
         const int32_t total = static_cast<int32_t>(f.size()) - 36;
         PutInt32(f, 28, total + 100);
         PutInt32(f, 32, -100);
       }},
  };
  for (const SCase& c : cases) {
    std::vector<uint8_t> file = good;
    c.change(file);
    CPackedFrames frames;
    EXPECT_FALSE(frames.Parse(file.data(), file.size())) << c.what;
    EXPECT_FALSE(frames.IsLoaded()) << c.what;
    EXPECT_EQ(frames.GetFrameCount(), 0) << c.what;
  }
  CPackedFrames frames;
  EXPECT_FALSE(frames.Parse(nullptr, good.size()));
  EXPECT_FALSE(frames.Parse(good.data(), 0));
}

TEST(CPackedFramesTest, ARefusedFileLeavesTheAcceptedOneInPlace) {
  const std::vector<uint8_t> good = ReadAnimationData("count_10.kpaf");
  std::vector<uint8_t> bad = ReadAnimationData("quadrants.kpaf");
  bad.push_back(0);
  CPackedFrames frames;
  ASSERT_TRUE(frames.Parse(good.data(), good.size()));
  EXPECT_FALSE(frames.Parse(bad.data(), bad.size()));
  EXPECT_EQ(frames.GetFrameCount(), 10);
  EXPECT_EQ(frames.GetWidth(), 2);
  std::vector<uint8_t> pixels;
  EXPECT_TRUE(frames.DecodeFrame(9, pixels));
}

TEST(CPackedFramesTest, ReservedWordsAreIgnored) {
  std::vector<uint8_t> file = ReadAnimationData("quadrants.kpaf");
  PutInt32(file, 4, -1);
  PutInt32(file, 8, 0x12345678);
  CPackedFrames frames;
  ASSERT_TRUE(frames.Parse(file.data(), file.size()));
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(frames.DecodeFrame(1, pixels));
  EXPECT_EQ(Pixels(pixels), kSwappedQuadrants);
}

// Blocks written by hand, each the only frame of a file of the given size.
TEST(CPackedFramesTest, DecodesOnlyBlocksThatGiveExactlyOneFrame) {
  struct SCase {
    const char* what;
    std::vector<uint8_t> block;
    int32_t width;
    int32_t height;
    bool decodes;
  };
  std::vector<uint8_t> longLiterals = {0xF0, 0xFF, 30};
  for (int i = 0; i < 300; ++i) longLiterals.push_back(static_cast<uint8_t>(i * 7));
  const SCase cases[] = {
      // 'A', then a match one byte back copied over itself to 11 bytes, then 5 literals.
      {"overlapping match", {0x16, 'A', 0x01, 0x00, 0x50, 'b', 'c', 'd', 'e', 'f'}, 2, 2, true},
      {"literal run with a 255 length byte", longLiterals, 1, 75, true},
      {"match before the start", {0x16, 'A', 0x02, 0x00, 0x50, 'b', 'c', 'd', 'e', 'f'}, 2, 2, false},
      {"block cut in its literals", {0x50, 'a', 'b'}, 2, 2, false},
      {"block shorter than the frame", {0x50, 'a', 'b', 'c', 'd', 'e'}, 2, 2, false},
      {"block longer than the frame", {0x16, 'A', 0x01, 0x00, 0x50, 'b', 'c', 'd', 'e', 'f'}, 1, 3, false},
      // 2^30 bytes can never come out of 10.
      {"frame far larger than its block could give",
       {0x16, 'A', 0x01, 0x00, 0x50, 'b', 'c', 'd', 'e', 'f'},
       16384,
       16384,
       false},
  };
  for (const SCase& c : cases) {
    const std::vector<uint8_t> file = kpafpack::WritePackedBlocks(c.width, c.height, 30, {c.block});
    CPackedFrames frames;
    ASSERT_TRUE(frames.Parse(file.data(), file.size())) << c.what;
    std::vector<uint8_t> pixels(5, 9);
    EXPECT_EQ(frames.DecodeFrame(0, pixels), c.decodes) << c.what;
    if (c.decodes) {
      EXPECT_EQ(pixels.size(), static_cast<size_t>(c.width * c.height * 4)) << c.what;
    } else {
      EXPECT_TRUE(pixels.empty()) << c.what;
    }
  }
  const std::vector<uint8_t> run = kpafpack::WritePackedBlocks(2, 2, 30, {cases[0].block});
  CPackedFrames frames;
  ASSERT_TRUE(frames.Parse(run.data(), run.size()));
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(frames.DecodeFrame(0, pixels));
  EXPECT_EQ(std::string(pixels.begin(), pixels.end()), "AAAAAAAAAAAbcdef");
}

TEST(CPackedFramesTest, WriterRoundTripsFramesOfEitherEncoder) {
  std::vector<std::vector<uint8_t>> frames(3, std::vector<uint8_t>(32 * 8 * 4));
  for (size_t k = 0; k < frames.size(); ++k) {
    for (size_t i = 0; i < frames[k].size(); ++i) frames[k][i] = static_cast<uint8_t>((i / 4) * (k + 1));
  }
  for (const bool high : {true, false}) {
    const std::vector<uint8_t> file = kpafpack::WritePackedFrames(32, 8, 60, frames, high);
    CPackedFrames packed;
    ASSERT_TRUE(packed.Parse(file.data(), file.size())) << high;
    std::vector<uint8_t> pixels;
    for (int32_t k = 2; k >= 0; --k) {
      ASSERT_TRUE(packed.DecodeFrame(k, pixels));
      EXPECT_EQ(pixels, frames[static_cast<size_t>(k)]) << high << " " << k;
    }
  }
  EXPECT_TRUE(kpafpack::WritePackedFrames(32, 9, 60, frames, true).empty());
  // Sizes no reader accepts are never written, not even for empty frames.
  const std::vector<std::vector<uint8_t>> empty(1);
  EXPECT_TRUE(kpafpack::WritePackedFrames(0, 8, 60, empty, true).empty());
  EXPECT_TRUE(kpafpack::WritePackedFrames(8, 0, 60, empty, false).empty());
}

}  // namespace
