#include "tndpokerlib/popups/buyin/lumora20_cash_game_buy_in_popup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "libvint/core/boss.h"
#include "libvint/display/image.h"
#include "libvint/media/assets_manager.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/media/media_http_support.h"
#include "tests/tndpokerlib/popups/buyin/cash_buy_in_fixture.h"
#include "tndpokerlib/media/cached_files_service.h"

namespace buyintest {
namespace {

using tndpokerlib::CLumora20CashGameBuyInPopup;

// Fast cash games of minimum buy-ins 20.00 (a key), 30.00 (between two keys)
// and 5.00 (below every key) on the fast cash popup's asset set.
class CLumoraBuyInTest : public CCashBuyInTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("popups/lumora20CashGameBuyInPopup.rdf.bin");
    if (HasFatalFailure()) return;
    Feed(R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
        [78, "Lumora", "lumora", "Hold'em", "NL", 10, 20, 2000, 10000, 2, "", 0],
        [79, "Lumora", "lumora", "Hold'em", "NL", 10, 20, 3000, 10000, 2, "", 0],
        [80, "Lumora", "lumora", "Omaha", "PL", 5, 10, 500, 10000, 2, "", 0]]}})");
    Balance(50000);
    m_table.Parameters().cashGameId = 78;
    m_table.Parameters().tableId = 4712;
    m_table.Parameters().instance = "c1002";
    m_table.Parameters().tableJid = "table-4712@poker.localhost";
  }
  CLumora20CashGameBuyInPopup& Popup() { return static_cast<CLumora20CashGameBuyInPopup&>(*m_popup); }
  uint32_t LabelColor() { return Named("cashGameBuyInPopupTextLabelBuyInValue")->GetColor(); }
};

TEST_F(CLumoraBuyInTest, StakeThemeComesFromTheExactTheLowerOrTheSmallestKey) {
  struct SCase {
    const char* name;
    int32_t game;
    uint32_t color;
    const char* gameText;
  };
  const SCase cases[] = {
      {"exact key 2000, landscape record", 78, 0xFFFFD54F, "Lumora Hold'em"},
      {"3000 takes the greatest key below", 79, 0xFFFFD54F, "Lumora Hold'em"},
      {"500 takes the smallest key", 80, 0xFF80DEEA, "Lumora Omaha"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_popup.reset();
    m_stage->RemoveChildren(0, -1);
    m_table.Parameters().cashGameId = c.game;
    MakePopup<CLumora20CashGameBuyInPopup>();
    OfferBuyIn();
    EXPECT_EQ(LabelColor(), c.color);
    EXPECT_EQ(Part("TextGameTypeValue"), c.gameText);
  }
}

TEST_F(CLumoraBuyInTest, FirstBuyInResumesByDefaultAndResetBuysTheMinimum) {
  MakePopup<CLumora20CashGameBuyInPopup>();
  OfferBuyIn(R"(, "realbuyrange": [2000, 8000])");
  EXPECT_TRUE(Shows("ContainerResumeReset"));
  EXPECT_EQ(Popup().GetResumeResetChoice(), 0);
  EXPECT_TRUE(Shows("IndicatorResume"));
  EXPECT_FALSE(Shows("IndicatorReset"));
  EXPECT_EQ(Popup().GetChosenAmountForTest(), 8000);
  EXPECT_EQ(Named("cashGameBuyInPopupButtonResume")->GetColor(), 0xFFFED640u);
  Lay();
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "lumora_buy_in_popup.png");
  // The resume indicator's yellow bar under the resume button.
  bool indicator = false;
  for (int32_t y = 200; y < 230 && !indicator; ++y)
    for (int32_t x = 160; x < 300 && !indicator; ++x) {
      const SPixel p = PixelAt(frame, x, y);
      indicator = p.r > 240 && p.g > 200 && p.g < 225 && p.b < 90;
    }
  EXPECT_TRUE(indicator);
  EXPECT_EQ(Popup().OnMessage(Named("cashGameBuyInPopupButtonReset"), 514, CTndVariant()), 0);
  EXPECT_EQ(Popup().GetResumeResetChoice(), 1);
  EXPECT_EQ(Popup().GetChosenAmountForTest(), 2000);
  EXPECT_EQ(Named("cashGameBuyInPopupButtonResume")->GetColor(), 0xFFFFFFFFu);
  // Hiding forgets the choice: the next opening resumes again.
  Popup().Show(false);
  OfferBuyIn(R"(, "realbuyrange": [2000, 8000])");
  EXPECT_EQ(Popup().GetResumeResetChoice(), 0);
  // With the minimum equal to the maximum there is no choice, and the minimum is bought.
  Popup().Show(false);
  OfferBuyIn(R"(, "realbuyrange": [4000, 4000])");
  EXPECT_FALSE(Shows("ContainerResumeReset"));
  EXPECT_EQ(Popup().GetChosenAmountForTest(), 4000);
}

TEST_F(CLumoraBuyInTest, DecorationsFollowTheOperationAndStopAtTheFirstMissingIndex) {
  MakePopup<CLumora20CashGameBuyInPopup>();
  OfferBuyIn();
  EXPECT_TRUE(Shows("ContainerOperationTypeBuyIn0"));
  EXPECT_TRUE(Shows("ContainerOperationTypeBuyIn1"));
  EXPECT_FALSE(Shows("ContainerOperationTypeRebuy0"));
  m_popup->OnBuyInAccepted(ParseJson(R"({"result": {}})"));
  Deliver(R"({"tags": ["lowstack"], "payLoad": {"buyrange": [2000, 10000]}})");
  ASSERT_TRUE(m_popup->IsShown());
  EXPECT_FALSE(Shows("ContainerOperationTypeBuyIn0"));
  EXPECT_FALSE(Shows("ContainerOperationTypeBuyIn1"));
  // Index 2 is missing: 3 is not one of the decorations and keeps its state.
  EXPECT_TRUE(Shows("ContainerOperationTypeBuyIn3"));
  EXPECT_TRUE(Shows("ContainerOperationTypeRebuy0"));
  EXPECT_FALSE(Shows("ContainerResumeReset"));
}

TEST_F(CLumoraBuyInTest, WithoutARebuyBackgroundTheTitleStaysUnset) {
  m_definitions.GetOrAdd("cashGameBuyInPopupConfiguration")->SetKey("textureRebuyBackground", CTndVariant());
  MakePopup<CLumora20CashGameBuyInPopup>();
  OfferBuyIn();
  m_popup->OnBuyInAccepted(ParseJson(R"({"result": {}})"));
  Deliver(R"({"tags": ["lowstack"], "payLoad": {"buyrange": [2000, 10000]}})");
  EXPECT_EQ(Part("TextRebuyTitle"), "");
  EXPECT_FALSE(Popup().IsLoadingBackground());
}

TEST_F(CLumoraBuyInTest, RebuyBackgroundIsFetchedFromTheServerThroughTheCachedFiles) {
  CTestHttpServer server;
  ASSERT_TRUE(server.IsRunning());
  CTempDir cache;
  CTndVariant section;
  section.SetKey("folder", cache.Path());
  CTndVariant configuration;
  configuration.SetKey(tndpokerlib::CTndCachedFilesService::kConfigSection, section);
  auto files = std::make_shared<tndpokerlib::CTndCachedFilesService>();
  ASSERT_TRUE(files->Init(configuration));
  ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTndCachedFilesServiceGuid, files));
  const std::vector<uint8_t> picture = mediatest::ReadFile(AssetFile("popups/buyin_star.png"));
  mediatest::SetEtagFile(server, "rebuy-background", "1", 30, std::string(picture.begin(), picture.end()));
  CTndVariant texture;
  texture.SetKey("id", "popups/lumora_rebuy_remote");
  texture.SetKey("file", server.Url("/etag-file/rebuy-background").c_str());
  CTndVariant textures;
  textures.PushBack(texture);
  m_definitions.GetOrAdd("cashGameBuyInPopupConfiguration")->SetKey("textureRebuyBackground", textures);
  MakePopup<CLumora20CashGameBuyInPopup>();
  OfferBuyIn();
  EXPECT_FALSE(Popup().IsLoadingBackground());
  m_popup->OnBuyInAccepted(ParseJson(R"({"result": {}})"));
  Deliver(R"({"tags": ["lowstack"], "payLoad": {"buyrange": [2000, 10000]}})");
  ASSERT_TRUE(Popup().IsLoadingBackground());
  EXPECT_EQ(Part("TextRebuyTitle"), "Your stack is low: rebuy");
  // The assets manager reports the request's end to the window; the popup lets its loader go.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Popup().IsLoadingBackground() && std::chrono::steady_clock::now() < deadline) {
    libvint::CBoss::GetInstance()->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
    for (const auto& message : PostedMessages())
      if (message.id == libvint::VRM_LIBVINT_ASSETS_LOADED || message.id == libvint::VRM_LIBVINT_ASSETS_CANCELED)
        m_popup->OnMessage(nullptr, message.id, message.data);
    std::this_thread::yield();
  }
  EXPECT_FALSE(Popup().IsLoadingBackground());
  EXPECT_NE(m_assets->GetTexture("popups/lumora_rebuy_remote"), nullptr);
  EXPECT_EQ(mediatest::EtagCounts(server, "rebuy-background").substr(0, 1), "1");
  files->Shutdown();
}

}  // namespace
}  // namespace buyintest
