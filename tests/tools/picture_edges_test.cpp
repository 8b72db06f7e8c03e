#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "libvint/media/bitmap.h"
#include "libvint/media/png_loader.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/run_program.h"

namespace {

using tndtest::ReadFile;

struct SArea {
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
};

// A stair-stepped edge between two flat colours shows two pixel values
// wherever it is cut; a smooth one shows the steps between them.
int32_t DistinctValues(const libvint::CBitmap& picture, const SArea& area) {
  std::set<std::tuple<int, int, int, int>> values;
  for (int32_t y = area.top; y < area.top + area.height; ++y) {
    for (int32_t x = area.left; x < area.left + area.width; ++x) {
      const uint8_t* p = picture.GetPixels() + (static_cast<size_t>(y) * picture.GetWidth() + x) * 4;
      values.emplace(p[0], p[1], p[2], p[3]);
    }
  }
  return static_cast<int32_t>(values.size());
}

// The asset set's picture scripts run on a copy of the tools, so that what
// they draw lands in the copy's assets/ and the committed files stay as
// they are.
class PictureEdgesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_temp.Path() + "tools");
    for (const char* folder : {"art", "lobbyart", "atlaspack"}) {
      std::filesystem::copy(TND_SOURCE_ROOT "/tools/" + std::string(folder), m_temp.Path() + "tools/" + folder,
                            std::filesystem::copy_options::recursive);
    }
  }

  bool Draw(const std::string& script) const {
    const std::string path = m_temp.Path() + "tools/" + script;
    const bool shell = script.size() > 3 && script.compare(script.size() - 3, 3, ".sh") == 0;
    const int status = shell ? RunProgram("/bin/sh", {path}, m_temp.Path() + "stderr.txt")
                             : RunProgram(TND_DEBIAN_PYTHON3, {path}, m_temp.Path() + "stderr.txt");
    return status == 0;
  }
  std::string Drawn(const std::string& picture) const { return m_temp.Path() + "assets/" + picture; }
  std::string Errors() const { return ReadFile(m_temp.Path() + "stderr.txt"); }

  static bool Load(const std::string& path, libvint::CBitmap& bitmap) {
    const std::string data = ReadFile(path);
    TTndString<char> error;
    return libvint::CPngLoader().Load(reinterpret_cast<const uint8_t*>(data.data()), data.size(), bitmap, error);
  }

  CTempDir m_temp;
};

struct SEdge {
  const char* what;
  const char* picture;
  SArea area;
};

struct SKind {
  const char* name;
  const char* script;
  std::vector<SEdge> edges;
};

// The scripts' two ways of drawing in Python: pixel by pixel and with
// cairo. The areas cut curved or slanted edges between flat colours.
const SKind kKinds[] = {
    {"pixel by pixel",
     "lobbyart/draw_avatars.py",
     {{"the disc over the clear ground", "lobby/avatars/1.png", {0, 0, 32, 32}},
      {"the head's side over the disc", "lobby/avatars/1.png", {26, 28, 10, 18}},
      {"the shoulders over the disc", "lobby/avatars/1.png", {12, 70, 14, 14}}}},
    {"pixel by pixel, small icons",
     "lobbyart/draw_mtt_list.py",
     {{"the rebuy ring", "lobby/mtt_list_rebuy.png", {0, 0, 8, 8}}}},
    {"cairo",
     "lobbyart/draw_lobby_screen.py",
     {{"the logotype's rounded end", "lobby/lobby_logotype.png", {0, 0, 48, 96}},
      {"the logotype's diamond", "lobby/lobby_logotype.png", {64, 24, 56, 72}},
      {"the settings gear", "lobby/lobby_settings_icon.png", {30, 30, 40, 40}},
      {"the promotions star", "lobby/lobby_promotions_icon.png", {50, 80, 30, 30}}}},
};

TEST_F(PictureEdgesTest, EdgesAreSmoothAndTheCommittedPicturesAreTheScriptsOwn) {
  for (const SKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    ASSERT_TRUE(Draw(kind.script)) << Errors();
    for (const SEdge& edge : kind.edges) {
      SCOPED_TRACE(edge.what);
      libvint::CBitmap picture;
      ASSERT_TRUE(Load(Drawn(edge.picture), picture));
      ASSERT_LE(edge.area.left + edge.area.width, picture.GetWidth());
      ASSERT_LE(edge.area.top + edge.area.height, picture.GetHeight());
      EXPECT_GE(DistinctValues(picture, edge.area), 6);
      EXPECT_TRUE(ReadFile(Drawn(edge.picture)) == ReadFile(TND_SOURCE_ROOT "/assets/" + std::string(edge.picture)))
          << "the committed picture is not what the script draws";
    }
  }
}

// ImageMagick's shapes are packed into one atlas page: the circle is found
// through the page's description.
TEST_F(PictureEdgesTest, TheAtlasCircleIsSmooth) {
  ASSERT_TRUE(Draw("atlaspack/make_default_atlases.sh")) << Errors();
  const std::string description = ReadFile(Drawn("media/ui.xml"));
  const size_t circle = description.find(R"(name="ui/circle")");
  ASSERT_NE(circle, std::string::npos) << description;
  SArea area{};
  ASSERT_EQ(std::sscanf(description.c_str() + circle, R"(name="ui/circle" x="%d" y="%d" width="%d" height="%d")",
                        &area.left, &area.top, &area.width, &area.height),
            4)
      << description;
  // The circle's upper left quarter.
  area.width /= 2;
  area.height /= 2;
  libvint::CBitmap page;
  ASSERT_TRUE(Load(Drawn("media/ui.png"), page));
  EXPECT_GE(DistinctValues(page, area), 6);
  EXPECT_TRUE(ReadFile(Drawn("media/ui.png")) == ReadFile(TND_SOURCE_ROOT "/assets/media/ui.png"));
}

}  // namespace
