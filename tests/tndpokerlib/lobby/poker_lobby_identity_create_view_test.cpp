#include "tndpokerlib/lobby/poker_lobby_identity_create_view.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/server_clock.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/iedit_box.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/lobby/identity_views_fixture.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

constexpr int64_t kNow = 1767000000;

class IdentityCreateViewTest : public testing::CIdentityViewsTest {
 protected:
  void SetUp() override {
    CIdentityViewsTest::SetUp();
    platform::clock::UseWallSourceForTests([] { return kNow; });
    TndServerClockOffset = 0;
  }
  void TearDown() override {
    m_view.reset();
    platform::clock::UseSystemWallSource();
    CIdentityViewsTest::TearDown();
  }

  // Connects with the profile given, then builds and shows the view.
  void Open(const std::string& profile, const std::string& preset = "", uint32_t seed = 1) {
    Identity(R"({"profile": )" + profile + "}");
    ASSERT_NO_FATAL_FAILURE(Connect());
    m_root = AddTree("identityCreateView");
    m_view = std::make_shared<CTndPokerLobbyIdentityCreateView>();
    ASSERT_TRUE(m_view->Create(m_root, m_definitions));
    m_view->GetGridProvider()->SetCreator(&m_creator);
    m_view->SeedRandom(seed);
    m_view->SetPresetAlias(preset);
    m_stage->Lock();
    ASSERT_TRUE(m_view->Show(true));
    m_stage->Unlock();
    Layout();
  }
  libvint::CDisplayObject* Part(const char* suffix) const {
    return Named((std::string("identityCreateView") + suffix).c_str());
  }
  void Type(const std::string& alias) {
    dynamic_cast<libvint::IEditBox*>(Part("AliasInput"))->SetText(alias);
    EXPECT_EQ(m_view->OnMessage(Part("AliasInput"), 768, CTndVariant()), 0);
  }
  int32_t Click(const char* suffix) { return m_view->OnMessage(Part(suffix), 514, CTndVariant()); }
  std::string Info() const { return dynamic_cast<libvint::CTextField*>(Part("InfoText"))->GetText(); }
  // Offers the store's n-th answer of that kind to the view, as the lobby window would.
  void Forward(uint32_t id, size_t nth) { m_view->OnMessage(nullptr, id, StorePost(id, nth)); }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTndPokerLobbyIdentityCreateView> m_view;
};

constexpr const char* kTwoIdentities =
    R"({"alias": "Player One", "avatarid": 1, "identities": [["Player One", 1], ["Second", 5]],
        "avatars": [1, 2, 3, 4, 5, 6], "locked": [6], "new": [2], "creationsLeft": 2, "blockedUntil": 0})";

struct SCommandCase {
  const char* name;
  const char* preset;
  const char* typed;
  int32_t gridColumn;  // a cell of the first grid row clicked first; -1 none
  const char* action;
  const char* params;  // {avatar} stands for the avatar the view chose
};

class IdentityCreateViewCommandTest : public IdentityCreateViewTest,
                                      public ::testing::WithParamInterface<SCommandCase> {};

TEST_P(IdentityCreateViewCommandTest, SendsTheCommandOfItsModeAndClosesOnTheProfileAnswer) {
  const SCommandCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open(kTwoIdentities, c.preset));
  if (c.gridColumn >= 0) {
    libvint::SRect grid;
    Part("AvatarsList")->GetBounds(nullptr, grid);
    CTndVariant click;
    click.SetKey("x", grid.left + 2 + 100 * c.gridColumn + 48);
    click.SetKey("selection", 0);
    EXPECT_EQ(m_view->OnMessage(Part("AvatarsList"), 4098, click), 0);
  }
  Type(c.typed);
  ASSERT_TRUE(Part("ButtonSubmit")->IsEnabled());
  EXPECT_EQ(Click("ButtonSubmit"), 0);
  EXPECT_TRUE(m_view->IsPending());
  EXPECT_FALSE(Part("AliasInput")->IsEnabled()) << "disabled while the answer is awaited";
  std::string expected = c.params;
  const size_t at = expected.find("{avatar}");
  if (at != std::string::npos) expected.replace(at, 8, std::to_string(m_view->GetSelectedAvatar()));
  EXPECT_EQ(ParamsOf(Commands(c.action, 1), 0), expected);

  // The profile's answer: the identity changed, so the view closes and says so.
  Forward(108695, 2);
  EXPECT_FALSE(m_view->IsShown());
  EXPECT_FALSE(m_root->IsVisible());
  CTndVariant changedAt;
  ASSERT_TRUE(TndGetUserSettingsTable()->GetValue("userIdentityChangedAt", changedAt));
  EXPECT_EQ(changedAt.ToUInt64(), static_cast<uint64_t>(kNow));
  EXPECT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_IDENTITY_CHANGED));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, IdentityCreateViewCommandTest,
    ::testing::Values(SCommandCase{"Create", "", "Newcomer", -1, "createidentity",
                                   R"({"alias":"Newcomer","avatarid":{avatar}})"},
                      SCommandCase{"NewAlias", "Player One", "Renamed", -1, "createidentity",
                                   R"({"alias":"Renamed","avatarid":1,"replacealias":"Player One"})"},
                      SCommandCase{"NewAvatar", "Player One", "Player One", 2, "changeavatar",
                                   R"({"alias":"Player One","avatarid":3})"}),
    [](const ::testing::TestParamInfo<SCommandCase>& info) { return std::string(info.param.name); });

TEST_F(IdentityCreateViewTest, ShowsEachRefusalOfTheServer) {
  struct SCase {
    const char* error;
    const char* info;
    bool inputEnabled;
    int32_t suggestionsShown;
    bool asksForTheProfile;
  };
  const SCase cases[] = {
      {R"({"errorcode": "ALIAS_RESERVED", "errormsg": {"aliassuggestions": ["Taken1", "Taken2"]}})",
       "This alias is taken. How about one of these?", true, 2, false},
      {R"({"errorcode": "ALIAS_RESERVED"})", "This alias cannot be used. Please choose another one.", true, 0, false},
      {R"({"errorcode": "INVALID_ALIAS"})", "This alias cannot be used. Please choose another one.", true, 0, false},
      {R"({"errorcode": "DAILY_LIMIT_REACHED"})", "You changed your identity too often today.", false, 0, false},
      {R"({"errorcode": "IDENTITY_LIMIT_REACHED"})", "You have no identity creations left.\n", false, 0, true},
  };
  Identity(std::string(R"({"createErrors": [)") + cases[0].error + "," + cases[1].error + "," + cases[2].error + "," +
           cases[3].error + "," + cases[4].error + "]}");
  ASSERT_NO_FATAL_FAILURE(Open(kTwoIdentities));
  size_t refusals = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.error);
    Type("Wanted");
    EXPECT_EQ(Click("ButtonSubmit"), 0);
    ASSERT_EQ(Commands("createidentity", static_cast<int>(refusals + 1)).Count(), refusals + 1);
    const size_t profileAsks = Commands("getplayerprofile", 0).Count();
    Forward(108704, ++refusals);
    EXPECT_FALSE(m_view->IsPending());
    EXPECT_EQ(Info(), c.info);
    EXPECT_EQ(Part("AliasInput")->IsEnabled(), c.inputEnabled);
    EXPECT_FALSE(Part("ButtonSubmit")->IsEnabled());
    EXPECT_TRUE(Part("ButtonClose")->IsEnabled());
    EXPECT_TRUE(Part("ButtonCancel")->IsEnabled());
    EXPECT_EQ(Part("AliasSuggestionContainer")->IsVisible(), c.suggestionsShown > 0);
    for (int32_t i = 0; i < 3; ++i) {
      const std::string item = "AliasSuggestionItemContainer" + std::to_string(i);
      if (c.suggestionsShown > 0) {
        EXPECT_EQ(Part(item.c_str())->IsVisible(), i < c.suggestionsShown) << item;
      }
    }
    if (c.asksForTheProfile) {
      EXPECT_EQ(Commands("getplayerprofile", static_cast<int>(profileAsks + 1)).Count(), profileAsks + 1);
    }
    if (c.suggestionsShown > 0) {
      // A suggestion goes into the input and makes the alias submittable again.
      EXPECT_EQ(m_view->OnMessage(Part("AliasSuggestionItemTouchContainer1"), 514, CTndVariant()), -1);
      EXPECT_EQ(dynamic_cast<libvint::IEditBox*>(Part("AliasInput"))->GetText(), "Taken2");
      EXPECT_TRUE(Part("ButtonSubmit")->IsEnabled());
    }
  }
}

struct SLimitCase {
  const char* name;
  int64_t aheadSeconds;
  const char* second;
};

class IdentityLimitNoticeTest : public IdentityCreateViewTest, public ::testing::WithParamInterface<SLimitCase> {};

TEST_P(IdentityLimitNoticeTest, WithoutCreationsLeftTellsWhenToComeBackAndSendsNothing) {
  const SLimitCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(
      Open(R"({"creationsLeft": 0, "blockedUntil": )" + std::to_string(kNow + c.aheadSeconds) + "}"));
  EXPECT_EQ(Info(), "Identity creations left: 0");
  Type("Another");
  EXPECT_EQ(Click("ButtonSubmit"), 0);
  EXPECT_FALSE(m_view->IsPending());
  EXPECT_EQ(Info(), std::string("You have no identity creations left.\n") + c.second);
  EXPECT_EQ(Commands("createidentity", 0).Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(NextCreation, IdentityLimitNoticeTest,
                         ::testing::Values(SLimitCase{"FiveHours", 5 * 3600, "Come back tomorrow."},
                                           SLimitCase{"ThreeDaysOneHour", 3 * 86400 + 3600, "Come back in 3 days."},
                                           SLimitCase{"Passed", -10, ""}),
                         [](const ::testing::TestParamInfo<SLimitCase>& info) { return std::string(info.param.name); });

TEST_F(IdentityCreateViewTest, PicksOnlyUnlockedAvatarsAndNoneWhenAllAreLocked) {
  ASSERT_NO_FATAL_FAILURE(
      Open(R"({"avatars": [1, 2, 3, 4, 5, 6, 7, 8], "locked": [1, 2, 3, 4, 5, 6, 8], "identities": []})"));
  for (uint32_t seed = 0; seed < 40; ++seed) {
    m_view->SeedRandom(seed);
    EXPECT_EQ(m_view->OnMessage(Part("ButtonShuffle"), 514, CTndVariant()), 0);
    ASSERT_EQ(m_view->GetSelectedAvatar(), 7) << "seed " << seed;
  }
  // A click on a locked cell of the grid changes nothing.
  libvint::SRect grid;
  Part("AvatarsList")->GetBounds(nullptr, grid);
  CTndVariant click;
  click.SetKey("x", grid.left + 50);
  click.SetKey("selection", 0);
  EXPECT_EQ(m_view->OnMessage(Part("AvatarsList"), 4098, click), 0);
  EXPECT_EQ(m_view->GetSelectedAvatar(), 7);

  m_stage->Lock();
  m_view->Show(false);
  m_stage->Unlock();
  Identity(R"({"profile": {"locked": [1, 2, 3, 4, 5, 6, 7, 8]}})");
  ASSERT_TRUE(TndSendGetPlayerProfile());
  ASSERT_TRUE(WaitForStorePosts(VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED, 2));
  m_stage->Lock();
  ASSERT_TRUE(m_view->Show(true));
  m_stage->Unlock();
  EXPECT_EQ(m_view->GetSelectedAvatar(), 0);
  Type("Somebody");
  EXPECT_FALSE(Part("ButtonSubmit")->IsEnabled()) << "nothing to submit with";
  EXPECT_EQ(m_view->OnMessage(Part("AliasInput"), 2307, CTndVariant()), 0);
  EXPECT_FALSE(m_view->IsPending());
}

TEST_F(IdentityCreateViewTest, AnAliasBelowTheMinimumKeepsSubmitOff) {
  ASSERT_NO_FATAL_FAILURE(Open(kTwoIdentities, "Player One"));
  EXPECT_FALSE(Part("ButtonSubmit")->IsEnabled()) << "nothing changed yet";
  Type("P");
  EXPECT_FALSE(Part("ButtonSubmit")->IsEnabled());
  EXPECT_EQ(m_view->OnMessage(Part("AliasInput"), 2307, CTndVariant()), 0);
  EXPECT_FALSE(m_view->IsPending());
  Type("Pl");
  EXPECT_TRUE(Part("ButtonSubmit")->IsEnabled());
  EXPECT_TRUE(Part("ButtonClearAliasInput")->IsVisible());
  EXPECT_EQ(Click("ButtonClearAliasInput"), 0);
  EXPECT_EQ(dynamic_cast<libvint::IEditBox*>(Part("AliasInput"))->GetText(), "");
  EXPECT_FALSE(Part("ButtonClearAliasInput")->IsVisible());
}

TEST_F(IdentityCreateViewTest, AnOrientationChangeKeepsTheTextAndTheErrorShown) {
  Identity(R"({"createErrors": [{"errorcode": "INVALID_ALIAS"}]})");
  ASSERT_NO_FATAL_FAILURE(Open(kTwoIdentities));
  Type("Bad");
  EXPECT_EQ(Click("ButtonSubmit"), 0);
  Forward(108704, 1);
  ASSERT_EQ(Info(), "This alias cannot be used. Please choose another one.");
  m_stage->Lock();
  m_view->SetOrientation(2);
  EXPECT_FALSE(m_root->IsVisible());
  m_view->Resize(2, m_stage);
  m_stage->Unlock();
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_EQ(dynamic_cast<libvint::IEditBox*>(Part("AliasInput"))->GetText(), "Bad");
  EXPECT_EQ(Info(), "This alias cannot be used. Please choose another one.") << "the error shows again";
  EXPECT_TRUE(Part("ButtonClose")->IsEnabled());

  // Hiding posts the hidden message and lets go of the choice.
  m_stage->Lock();
  EXPECT_TRUE(m_view->Show(false));
  m_stage->Unlock();
  EXPECT_EQ(m_view->GetSelectedAvatar(), 0);
  EXPECT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_IDENTITY_CREATE_VIEW_HIDDEN));
}

TEST_F(IdentityCreateViewTest, ADisconnectionClosesTheView) {
  ASSERT_NO_FATAL_FAILURE(Open(kTwoIdentities));
  EXPECT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_IDENTITY_CREATE_VIEW_SHOWN));
  EXPECT_EQ(m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant()), -1);
  EXPECT_FALSE(m_view->IsShown());
  EXPECT_EQ(m_view->OnMessage(Part("ButtonSubmit"), 514, CTndVariant()), -1) << "a hidden view takes nothing";
}

}  // namespace
}  // namespace tndpokerlib
