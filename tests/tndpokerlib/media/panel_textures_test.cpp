#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/media/media_engine_fixture.h"
#include "tndpokerlib/media/panel_textures.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::CTndPanelTextures;

constexpr const char* kGroup = "panel/testPopup";

class CPanelTexturesTest : public mediatest::CMediaEngineTest {
 protected:
  static CTndVariant Records(const std::vector<std::pair<std::string, std::string>>& pictures) {
    CTndVariant records;
    records.SetVector({});
    for (const auto& [id, file] : pictures) records.PushBack(Texture(id, file));
    return records;
  }
  // Two small pictures of the asset set.
  static CTndVariant TwoPictures() {
    return Records(
        {{"test/exit", AssetFile("table/break_exit.png")}, {"test/stats", AssetFile("table/break_page_stats.png")}});
  }
  bool Has(const char* id) { return Assets()->GetTexture(id) != nullptr; }
  // Runs the main loop until the panel's load has ended, handing it each
  // end message its window received once, as the panel's window would: an
  // earlier load's end names its loader's address, which a later loader may
  // have taken.
  bool PassUntilLoadEnd(CTndPanelTextures& panel) {
    return PassUntil([&] {
      bool ended = false;
      for (const uint32_t id : {tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE,
                                tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED}) {
        const auto messages = m_recorder->Of(id);
        for (size_t& handed = m_handedEnds[id]; handed < messages.size(); ++handed) {
          ended = panel.IsLoadEnd(id, messages[handed].data) || ended;
        }
      }
      return ended;
    });
  }
  // A picture loaded by another part of the client, in no group.
  void LoadElsewhere(const char* id, const std::string& file) {
    int64_t request = 0;
    ASSERT_EQ(Assets()->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(Assets()->QueueTextureFromFile(request, file.c_str(), id, "", false, false, false));
    ASSERT_TRUE(Assets()->StartLoading());
    ASSERT_TRUE(PassUntil([&] { return !Assets()->IsLoading() && Has(id); }));
  }

  // How many of each end message PassUntilLoadEnd has handed on.
  std::map<uint32_t, size_t> m_handedEnds;
};

TEST_F(CPanelTexturesTest, PanelsOfTwoWindowsShareThePicturesAndTheLastToCloseLetsThemGo) {
  CTndPanelTextures first(kGroup, TwoPictures());
  auto second = std::make_unique<CTndPanelTextures>(kGroup, TwoPictures());
  EXPECT_FALSE(Has("test/exit")) << "nothing is decoded before a panel shows";
  EXPECT_FALSE(first.Hold(m_stage)) << "the pictures are still to load";
  ASSERT_TRUE(PassUntilLoadEnd(first));
  EXPECT_TRUE(first.AreLoaded());
  EXPECT_TRUE(Has("test/exit") && Has("test/stats"));
  EXPECT_TRUE(second->Hold(m_stage)) << "already in: the second panel shows at once";
  EXPECT_FALSE(second->IsLoading());
  EXPECT_EQ(CTndPanelTextures::CountHolds(kGroup), 2);
  first.Release();
  EXPECT_TRUE(Has("test/exit")) << "the other window's panel is still open";
  first.Release();
  EXPECT_EQ(CTndPanelTextures::CountHolds(kGroup), 1) << "a second release is no second hold let go";
  second.reset();
  EXPECT_EQ(CTndPanelTextures::CountHolds(kGroup), 0);
  EXPECT_FALSE(Has("test/exit") || Has("test/stats")) << "the last panel gone, its pictures go";
  // Shown again, the pictures load again.
  EXPECT_FALSE(first.Hold(m_stage));
  ASSERT_TRUE(PassUntilLoadEnd(first));
  EXPECT_TRUE(first.AreLoaded());
}

TEST_F(CPanelTexturesTest, APictureAnotherPartLoadedFirstIsNeitherLoadedAgainNorLetGo) {
  ASSERT_NO_FATAL_FAILURE(LoadElsewhere("test/exit", AssetFile("table/break_exit.png")));
  const std::shared_ptr<libvint::ITexture> before = Assets()->GetTexture("test/exit");
  CTndPanelTextures panel(kGroup, TwoPictures());
  EXPECT_FALSE(panel.Hold(m_stage));
  ASSERT_TRUE(PassUntilLoadEnd(panel));
  EXPECT_EQ(Assets()->GetTexture("test/exit"), before) << "not loaded a second time";
  panel.Release();
  EXPECT_EQ(Assets()->GetTexture("test/exit"), before);
  EXPECT_FALSE(Has("test/stats"));
}

TEST_F(CPanelTexturesTest, ALoadEndsEvenWhenAFileIsMissingOrThePanelClosesFirst) {
  // A missing file: the load still ends, so that the panel shows with what did load.
  CTndPanelTextures broken(kGroup, Records({{"test/exit", AssetFile("table/break_exit.png")},
                                            {"test/none", AssetFile("table/no_such_picture.png")}}));
  EXPECT_FALSE(broken.Hold(m_stage));
  ASSERT_TRUE(PassUntilLoadEnd(broken));
  EXPECT_TRUE(Has("test/exit"));
  EXPECT_FALSE(broken.AreLoaded());
  broken.Release();
  EXPECT_FALSE(Has("test/exit"));
  // Closed while loading: what the load brings in goes with the group.
  CTndPanelTextures closed(kGroup, TwoPictures());
  EXPECT_FALSE(closed.Hold(m_stage));
  closed.Release();
  EXPECT_FALSE(closed.IsLoading());
  ASSERT_TRUE(PassUntil([&] { return !Assets()->IsLoading(); }));
  Pass();
  EXPECT_FALSE(Has("test/exit") || Has("test/stats"));
  EXPECT_EQ(CTndPanelTextures::CountHolds(kGroup), 0);
}

TEST_F(CPanelTexturesTest, APanelOpenAgainBeforeAnotherLoadEndsKeepsThePicturesItsCloseLetGo) {
  CTndPanelTextures panel(kGroup, TwoPictures());
  EXPECT_FALSE(panel.Hold(m_stage));
  ASSERT_TRUE(PassUntilLoadEnd(panel));
  // Another part's load that runs until the test lets it: its file is a pipe
  // whose read waits for a writer.
  const CTempDir folder;
  const std::string pipe = folder.Path() + "blocked.png";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  int64_t request = 0;
  ASSERT_EQ(Assets()->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
  ASSERT_TRUE(Assets()->QueueTextureFromFile(request, pipe.c_str(), "test/blocked", "", false, false, false));
  ASSERT_TRUE(Assets()->StartLoading());
  ASSERT_TRUE(Assets()->IsLoading());
  panel.Release();
  EXPECT_TRUE(panel.Hold(m_stage)) << "the pictures are still in: the panel shows at once";
  // A writer that stays until the load has ended lets the read go on at once.
  const int writer = open(pipe.c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  const bool ended = PassUntil([&] { return !Assets()->IsLoading(); });
  close(writer);
  ASSERT_TRUE(ended);
  Pass();
  EXPECT_TRUE(Has("test/exit") && Has("test/stats")) << "the removal the close left waiting was withdrawn";
  panel.Release();
  EXPECT_FALSE(Has("test/exit") || Has("test/stats"));
}

}  // namespace
