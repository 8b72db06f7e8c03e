#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/quad.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/tournament/mtt_table_frames.h"
#include "tests/tndpokerlib/table/variants/mtt_table_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/tournament/mtt_table_player_container.h"
#include "tndpokerlib/table/tournament/poker_table_jp_pko_player_bounty_info_popup.h"

namespace tndpokerlib {
namespace {

using tabletest::CTestMttTable;

// Six players seated (the hero third) and a bounty record per server seat.
constexpr const char* kSeated =
    R"({"tags":["init"],"payLoad":{"instance":"cg000001","hid":9401,"tid":4711,"p":["cg000001",2,0],
        "c":["alice|bob|hero|carol|dave|erin",[1,1,1,1,1,1],[10000,10000,4800,9000,7000,6000],[0,0,0,0,0,0],[],
        "","","",0,1,0,0,0,0,[501,502,503,504,505,506],100,[0,0,0,0,0,0],50]}})";
constexpr const char* kBounties =
    R"({"tags": ["bounties", "update"], "payLoad": {"instance": "cg000001", "mpko": [
        {"level": 1, "min": 150, "avg": 750, "max": 1000}, {"level": 2, "min": 1000, "avg": 1500, "max": 2500},
        {"level": 1, "min": 500, "avg": 750}, {"level": 3, "min": 2000, "avg": 3000, "max": 5000},
        {"level": 2, "min": 1000, "avg": 1500, "max": 2500}, {"level": 4, "min": 4000, "avg": 6000, "max": 10000}]}})";

// A tournament seat whose badge container and side the test sets.
class CPlacedSeat : public CMttTablePlayerContainer {
 public:
  using CMttTablePlayerContainer::CMttTablePlayerContainer;
  void Place(const std::shared_ptr<libvint::CDisplayObject>& badge, bool normal) {
    m_badge = badge;
    m_normal = normal;
  }
  std::shared_ptr<libvint::CDisplayObject> GetJpPkoBountyContainer() const override {
    return m_badge ? m_badge : CMttTablePlayerContainer::GetJpPkoBountyContainer();
  }
  bool IsAvatarLeftAligned() const override {
    return m_badge ? m_normal : CMttTablePlayerContainer::IsAvatarLeftAligned();
  }

 private:
  std::shared_ptr<libvint::CDisplayObject> m_badge;
  bool m_normal = true;
};

// A knockout tournament table with the real tournament seats, their badges
// and the real bounty popup; frames drawn on demand.
class PokerTableJpPkoBountyPopupTest : public tabletest::CMttTableDrawnTest {
 protected:
  void SetUp() override {
    tabletest::CMttTableDrawnTest::SetUp();
    if (HasFatalFailure()) return;
    CMttTablePlayerContainer::ResetJpPkoPathsForTests();
    STndTableControlFactories factories = TndGetTableControlFactories();
    factories.mttPlayerContainer = [](ITndPokerTable& table) { return std::make_shared<CPlacedSeat>(&table); };
    factories.bountyInfoPopup = [this](ITndPokerTable& table) {
      auto popup = std::make_shared<CTndPokerTableJpPkoPlayerBountyInfoPopup>(&table);
      m_popup = popup;
      return popup;
    };
    TndSetTableControlFactories(factories);
  }
  // A frame drawn after the clock moved: the stages have laid out.
  void Frame(CTestMttTable& table) { PlayAndDraw(table, 100); }
  libvint::CTextField* Text(const char* suffix) {
    auto root = std::dynamic_pointer_cast<libvint::CDisplayObject>(m_popup.lock()->GetRootObject());
    return dynamic_cast<libvint::CTextField*>(
        root->GetStage()->FindObjectByName(std::string("playerJpPkoBountyInfoPopup") + suffix));
  }

  std::weak_ptr<CTndPokerTableJpPkoPlayerBountyInfoPopup> m_popup;
};

// Each case's badge opens the popup over itself: its left edge on the
// badge's for a seat on its normal side, its right edge for a mirrored one,
// its bottom edge for a badge in the lower half and its top edge in the
// upper half, whatever the stage's proportions. The badge's seat gets 110361
// while it is open; a press outside closes it and sends 110362.
TEST_F(PokerTableJpPkoBountyPopupTest, ThePopupMeetsTheBadgeOnEitherSideInEitherHalf) {
  Tournament(R"("tournamentTags": ["jppko"])");
  const auto table = OpenMttTable([](ITndPokerTable::CPokerTableParameters& p) { p.mysteryProgressive = true; });
  ASSERT_TRUE(table);
  DriveClock();
  libvint::IStage* game = table->GetCurrentStage();
  ASSERT_NE(game, nullptr);
  const libvint::SSize size = game->GetFittedSize();
  ASSERT_GT(size.width, 0);
  const struct {
    bool normal;
    int32_t x;
    int32_t y;
  } cases[] = {
      {true, size.width / 8, size.height / 8},
      {false, size.width * 3 / 4, size.height / 6},
      {true, size.width / 5, size.height * 3 / 4},
      {false, size.width * 2 / 3, size.height * 4 / 5},
  };
  // The stages have laid out once, as they have in the running client.
  Frame(*table);
  size_t opened = 0;
  for (int32_t index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    std::shared_ptr<ITndPokerTablePlayerContainer> held;
    ASSERT_TRUE(table->GetPlayerContainer(index, held));
    auto* seat = dynamic_cast<CPlacedSeat*>(held.get());
    ASSERT_NE(seat, nullptr);
    auto badge = libvint::CQuad::Create();
    {
      const std::lock_guard lock(table->GetModuleMutex());
      game->GetStageObject().Lock();
      badge->SetSize(64, 28);
      badge->SetPosition(cases[index].x, cases[index].y);
      dynamic_cast<libvint::CDisplayObject&>(game->GetStageObject()).AddChild(badge);
      game->GetStageObject().Unlock();
    }
    seat->Place(badge, cases[index].normal);
    PostFromStage(*table, VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_BOUNTY_INFO,
                  tndpokerlib::testing::ParseJson(R"({"idxPlayer": )" + std::to_string(index) +
                                                  R"(, "bountyData": {"level": 2, "min": 150, "avg": 300}})"));
    ASSERT_TRUE(PassUntil([&] { return table->Count(VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_OPENED) > opened; }));
    ++opened;
    EXPECT_EQ(table->Payloads(VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_OPENED).back().ToInt32(), index);
    Frame(*table);
    const auto popup = m_popup.lock();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->IsShown());
    libvint::SRect badgeBounds;
    libvint::SRect popupBounds;
    {
      // In the window's pixels: the badge's game stage and the popup's
      // UI-layout stage are drawn at different scales.
      const std::lock_guard lock(table->GetModuleMutex());
      badgeBounds = InWindow(*badge);
      popupBounds = InWindow(*std::dynamic_pointer_cast<libvint::CDisplayObject>(popup->GetRootObject()));
    }
    if (cases[index].normal) {
      EXPECT_NEAR(popupBounds.left, badgeBounds.left, 1);
    } else {
      EXPECT_NEAR(popupBounds.right, badgeBounds.right, 1);
    }
    if (badgeBounds.bottom > game->GetViewportRect().bottom / 2) {
      EXPECT_NEAR(popupBounds.bottom, badgeBounds.bottom, 1);
    } else {
      EXPECT_NEAR(popupBounds.top, badgeBounds.top, 1);
    }
    m_window->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(
                              dynamic_cast<libvint::CDisplayObject&>(game->GetStageObject()).shared_from_this()),
                          513, CTndVariant());
    ASSERT_TRUE(PassUntil([&] { return table->Count(VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_CLOSED) >= opened; }));
    SettleMtt(*table);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(table->Payloads(VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_CLOSED).back().ToInt32(), index);
  }
}

// The amounts through the currency formatter (kind 1), a missing one
// empty; the level label with the language first.
TEST_F(PokerTableJpPkoBountyPopupTest, AmountsAndTheLevelLabel) {
  Tournament(R"("tournamentTags": ["jppko"])");
  const auto table = OpenMttTable([](ITndPokerTable::CPokerTableParameters& p) { p.mysteryProgressive = true; });
  ASSERT_TRUE(table);
  DriveClock();
  Deliver(*table, {{tndpokerlib::testing::kHandJid, kSeated}});
  FromTable(*table, kBounties);
  CTndVariant payload = tndpokerlib::testing::ParseJson(R"({"idxPlayer": 0, "bountyData": {"level": 2, "min": 150}})");
  PostFromStage(*table, VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_BOUNTY_INFO, payload);
  const auto popup = m_popup.lock();
  ASSERT_TRUE(popup);
  ASSERT_TRUE(popup->IsShown());
  EXPECT_EQ(std::string(Text("TextMinBountyValue")->GetText().c_str()),
            std::string(TndGetCurrencyFormatter()->FormatAmount(150, 1).c_str()));
  EXPECT_EQ(std::string(Text("TextMaxBountyValue")->GetText().c_str()), "") << "no \"max\"";
  const auto ids = popup->LevelLabelIds(2, "en");
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(std::string(ids[0].c_str()), "mttjppko/imgLevelLabel2_en");
  EXPECT_EQ(std::string(ids[1].c_str()), "mttjppko/imgLevelLabel2");
}

}  // namespace
}  // namespace tndpokerlib
