#include "tndpokerlib/lobby/poker_lobby_identity_quick_selector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/server_clock.h"
#include "libvint/animation/juggler.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/lobby/identity_views_fixture.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/lobby/poker_lobby_identity_create_view.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

constexpr int64_t kQuickSelectorNow = 1767000000;

class IdentityQuickSelectorTest : public testing::CIdentityViewsTest {
 protected:
  void SetUp() override {
    CIdentityViewsTest::SetUp();
    platform::clock::UseWallSourceForTests([] { return kQuickSelectorNow; });
    TndServerClockOffset = 0;
  }
  void TearDown() override {
    m_selector.reset();
    platform::clock::UseSystemWallSource();
    CIdentityViewsTest::TearDown();
  }
  // The player is "Player One", one of `identities`.
  void Open(const std::string& identities, int32_t maxIdentities) {
    Identity(R"({"profile": {"alias": "RiverMara", "identities": )" + identities + "}}");
    ASSERT_NO_FATAL_FAILURE(Connect(maxIdentities));
    auto root = AddTree("identityQuickSelector");
    m_selector = std::make_shared<CTndPokerLobbyIdentityQuickSelector>();
    m_selector->SetJuggler(&m_juggler);
    m_stage->Lock();
    ASSERT_TRUE(m_selector->Create(root, m_definitions));
    ASSERT_TRUE(m_selector->Show(true));
    m_stage->Unlock();
    Layout();
  }
  libvint::CDisplayObject* Part(const std::string& suffix) const {
    return Named(("identityQuickSelector" + suffix).c_str());
  }
  int32_t Click(const std::string& suffix) { return m_selector->OnMessage(Part(suffix), 514, CTndVariant()); }
  void OpenPopup() {
    EXPECT_EQ(Click("CurrentAvatar"), 0);
    EXPECT_TRUE(m_selector->IsSliding());
    m_juggler.AdvanceTime(500);
    EXPECT_TRUE(m_selector->IsPopupOpen());
    EXPECT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_OPENED));
  }
  // Hands the selector the store's n-th profile update.
  void ForwardProfileUpdate(size_t nth) {
    ASSERT_TRUE(WaitForStorePosts(VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED, nth));
    m_selector->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED, CTndVariant());
  }
  // Each slot as "hidden", "free: <label>" or "<alias>".
  std::vector<std::string> Slots() const {
    std::vector<std::string> slots;
    for (int32_t n = 0; n < 4; ++n) {
      const std::string i = std::to_string(n);
      if (!Part("IdentityContainer" + i)->IsVisible()) {
        slots.push_back("hidden");
        continue;
      }
      const std::string alias = dynamic_cast<libvint::CTextField*>(Part("IdentityAlias" + i))->GetText();
      const bool free = Part("IdentityAddButton" + i)->IsVisible();
      EXPECT_EQ(Part("IdentityEditButton" + i)->IsVisible(), !free) << n;
      EXPECT_EQ(Part("IdentityAvatar" + i)->IsVisible(), !free) << n;
      slots.push_back(free ? "free: " + alias : alias);
    }
    return slots;
  }

  libvint::CJuggler m_juggler;
  std::shared_ptr<CTndPokerLobbyIdentityQuickSelector> m_selector;
};

struct SSlotsCase {
  const char* name;
  const char* identities;
  std::vector<std::string> slots;
};

class IdentityQuickSelectorSlotsTest : public IdentityQuickSelectorTest,
                                       public ::testing::WithParamInterface<SSlotsCase> {};

TEST_P(IdentityQuickSelectorSlotsTest, ShowsAsManyIdentitiesAsTheSessionAllows) {
  ASSERT_NO_FATAL_FAILURE(Open(GetParam().identities, 3));
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Part("CurrentAlias"))->GetText(), "RiverMara");
  ASSERT_NO_FATAL_FAILURE(OpenPopup());
  EXPECT_EQ(Slots(), GetParam().slots);
}

// "maxidentities" 3: two identities besides the current one.
INSTANTIATE_TEST_SUITE_P(MaxIdentitiesThree, IdentityQuickSelectorSlotsTest,
                         ::testing::Values(SSlotsCase{"OneIdentity",
                                                      R"([["RiverMara", 1]])",
                                                      {"free: New identity", "free: New identity", "hidden", "hidden"}},
                                           SSlotsCase{"FourIdentities",
                                                      R"([["Two", 2], ["RiverMara", 1], ["Three", 3], ["Four", 4]])",
                                                      {"Two", "Three", "hidden", "hidden"}}),
                         [](const ::testing::TestParamInfo<SSlotsCase>& info) { return std::string(info.param.name); });

TEST_F(IdentityQuickSelectorTest, ASlotSwitchesIdentityButNotDuringTheSlide) {
  ASSERT_NO_FATAL_FAILURE(Open(R"([["RiverMara", 1], ["Two", 2]])", 3));
  EXPECT_EQ(Click("CurrentAvatar"), 0);
  m_juggler.AdvanceTime(499);
  ASSERT_TRUE(m_selector->IsSliding());
  EXPECT_EQ(Click("IdentityContainer0"), -1) << "refused while the popup slides";
  EXPECT_FALSE(m_selector->IsPopupOpen());
  m_juggler.AdvanceTime(1);
  ASSERT_TRUE(m_selector->IsPopupOpen());
  EXPECT_TRUE(Part("CurrentIdentityEditButton")->IsVisible());
  EXPECT_FALSE(Part("CurrentIdentityOpenedIndicator")->IsVisible());
  EXPECT_EQ(Commands("setidentity", 0).Count(), 0u);

  EXPECT_EQ(Click("IdentityContainer0"), 0);
  EXPECT_EQ(ParamsOf(Commands("setidentity", 1), 0), R"({"alias":"Two"})");
  CTndVariant changedAt;
  ASSERT_TRUE(TndGetUserSettingsTable()->GetValue("userIdentityChangedAt", changedAt));
  EXPECT_EQ(changedAt.ToUInt64(), static_cast<uint64_t>(kQuickSelectorNow));
  EXPECT_TRUE(m_selector->IsSliding()) << "the popup closes";
  m_juggler.AdvanceTime(500);
  EXPECT_FALSE(m_selector->IsPopupOpen());
  EXPECT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_CLOSED));

  // The switch shows once the profile answers.
  ASSERT_NO_FATAL_FAILURE(ForwardProfileUpdate(2));
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Part("CurrentAlias"))->GetText(), "Two");
}

TEST_F(IdentityQuickSelectorTest, EditAndFreeSlotsAskForTheCreationView) {
  ASSERT_NO_FATAL_FAILURE(Open(R"([["RiverMara", 1], ["Two", 2]])", 3));
  ASSERT_NO_FATAL_FAILURE(OpenPopup());
  EXPECT_EQ(Click("IdentityEditButton0"), 0);
  m_juggler.AdvanceTime(500);
  ASSERT_NO_FATAL_FAILURE(OpenPopup());
  EXPECT_EQ(Click("IdentityContainer1"), 0) << "a free slot";
  std::vector<std::string> requests;
  ASSERT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_IDENTITY_EDIT_REQUEST, 2));
  for (const auto& message : m_recorder->Messages())
    if (message.id == VRM_TNDPOKERLIB_IDENTITY_EDIT_REQUEST) requests.push_back(message.data.ToString().c_str());
  EXPECT_EQ(requests, (std::vector<std::string>{"Two", ""}));

  // While the creation view shows, the current identity takes no clicks.
  m_selector->OnMessage(Part(""), VRM_TNDPOKERLIB_IDENTITY_CREATE_VIEW_SHOWN, CTndVariant());
  EXPECT_FALSE(Part("CurrentAvatar")->IsTouchable());
  EXPECT_FALSE(Part("CurrentIdentityOpenedIndicator")->IsVisible());
}

TEST_F(IdentityQuickSelectorTest, AnOrientationChangeEndsTheSlideAndHidingClosesThePopupQuietly) {
  ASSERT_NO_FATAL_FAILURE(Open(R"([["RiverMara", 1], ["Two", 2]])", 3));
  EXPECT_EQ(Click("CurrentAvatar"), 0);
  m_juggler.AdvanceTime(200);
  ASSERT_TRUE(m_selector->IsSliding());
  m_selector->SetOrientation(2);
  EXPECT_FALSE(m_selector->IsSliding());
  EXPECT_TRUE(m_selector->IsPopupOpen());
  EXPECT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_OPENED));
  EXPECT_FALSE(Part("")->IsVisible()) << "hidden until the new layout";
  m_selector->Resize(2, m_stage);
  EXPECT_TRUE(Part("")->IsVisible());
  EXPECT_TRUE(Part("Popup")->IsVisible());

  m_stage->Lock();
  EXPECT_TRUE(m_selector->Show(false));
  m_stage->Unlock();
  EXPECT_FALSE(m_selector->IsPopupOpen());
  EXPECT_FALSE(Part("Popup")->IsVisible());
  ASSERT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_VIEW_HIDDEN));
  const std::vector<uint32_t> ids = m_recorder->Ids();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_CLOSED), 0)
      << "no closing slide, so no closed message";
}

}  // namespace
}  // namespace tndpokerlib
