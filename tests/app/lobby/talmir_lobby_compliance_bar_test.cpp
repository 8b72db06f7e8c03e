#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "tests/app/lobby/lobby_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/tnd_compliance_bar_fr.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"

namespace lobbytest {
namespace {

// The jurisdiction as the lobby asks it: whether the bar applies and the
// share of the window it takes.
class CJurisdictionDouble : public tndpokerlib::ITndPokerJurisdictionService {
 public:
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  int32_t GetBuyInRealityCheckState(int64_t) override { return 0; }
  int64_t RequestBuyInRealityCheck() override { return 0; }
  std::shared_ptr<CTndVariant> GetRealityCheckResult(int64_t) override { return nullptr; }
  bool AcknowledgeRealityCheck(int64_t) override { return false; }
  bool IsComplianceBarActive() override { return active; }
  bool ShowsComplianceBarOnTableWindows() override { return active.load(); }
  float GetComplianceBarHeightRatio(int32_t) override { return active ? 0.1f : 0.0f; }
  bool IsStarted() override { return true; }

  std::atomic<bool> active{false};
};

class TalmirLobbyComplianceBarTest : public CLobbyFixture {
 protected:
  void SetUp() override {
    CLobbyFixture::SetUp();
    m_views.Set("CTndComplianceBarFr", [] { return std::make_shared<tndpokerlib::CTndComplianceBarFr>(); });
    m_jurisdiction = &m_service;
  }

  void Updated() { m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_COMPLIANCE_BAR_UPDATED, CTndVariant()); }
  bool BarShown() {
    libvint::CDisplayObject* bar = Named(m_lobby->GetModalStage(), "complianceBarFr");
    return bar != nullptr && bar->IsVisible();
  }
  // How far the main stage starts below the modal one.
  int32_t Band() {
    return m_lobby->GetMainStage()->GetViewportRect().top - m_lobby->GetModalStage()->GetViewportRect().top;
  }
  int32_t WindowHeight() { return m_lobby->GetModalStage()->GetViewportRect().bottom; }

  CJurisdictionDouble m_service;
};

// The service's login makes the bar; its logout drops the band with it.
TEST_F(TalmirLobbyComplianceBarTest, TheUpdateMakesTheBarAndItsBandAndTheLogoutTakesThemAway) {
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  EXPECT_FALSE(BarShown()) << "no bar before the jurisdiction asks for it";
  EXPECT_EQ(Band(), 0);
  m_service.active = true;
  Updated();
  EXPECT_TRUE(BarShown());
  EXPECT_EQ(Band(), static_cast<int32_t>(static_cast<float>(WindowHeight()) * 0.1f));
  EXPECT_EQ(m_lobby->GetModalStage()->GetViewportRect().top, 0) << "the bar's own stage keeps the window's top";
  const auto bar = m_lobby->GetView("CTndComplianceBarFr");
  m_service.active = false;
  Updated();
  EXPECT_FALSE(BarShown());
  EXPECT_EQ(Band(), 0);
  m_service.active = true;
  Updated();
  EXPECT_TRUE(BarShown());
  EXPECT_EQ(m_lobby->GetView("CTndComplianceBarFr"), bar) << "made once";
}

// The operator's web UI hides the bar and shows it again, but only while
// the jurisdiction still asks for it; the band follows the bar.
TEST_F(TalmirLobbyComplianceBarTest, TheOperatorWebUiHidesTheBarAndShowsItOnlyWhileItApplies) {
  m_service.active = true;
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  ASSERT_TRUE(BarShown());
  m_lobby->OnMessage(StageObject(), tndpokerlib::VRM_TNDPOKERLIB_OPERATOR_WEB_UI_HIDDEN, CTndVariant());
  EXPECT_FALSE(BarShown());
  EXPECT_EQ(Band(), 0);
  m_lobby->OnMessage(StageObject(), tndpokerlib::VRM_TNDPOKERLIB_OPERATOR_WEB_UI_SHOWN, CTndVariant());
  EXPECT_TRUE(BarShown());
  EXPECT_GT(Band(), 0);
  m_service.active = false;
  Updated();
  m_lobby->OnMessage(StageObject(), tndpokerlib::VRM_TNDPOKERLIB_OPERATOR_WEB_UI_SHOWN, CTndVariant());
  EXPECT_FALSE(BarShown()) << "the logged-out player's lobby keeps no bar";
  EXPECT_EQ(Band(), 0);
}

// A bar that applies at layout time is there from the start; one-window
// mode leaves the bar to its manager.
TEST_F(TalmirLobbyComplianceBarTest, TheLayoutMakesAnAppliedBarOutsideOneWindowModeOnly) {
  m_service.active = true;
  for (const bool oneWindow : {false, true}) {
    SCOPED_TRACE(oneWindow ? "one-window mode" : "own windows");
    m_oneWindow = oneWindow;
    ASSERT_NO_FATAL_FAILURE(StartLobby());
    EXPECT_EQ(BarShown(), !oneWindow);
    Updated();
    EXPECT_EQ(BarShown(), !oneWindow);
    EXPECT_EQ(m_lobby->GetView("CTndComplianceBarFr") != nullptr, !oneWindow);
    EXPECT_EQ(Band() > 0, !oneWindow);
    m_lobby.reset();
  }
}

}  // namespace
}  // namespace lobbytest
