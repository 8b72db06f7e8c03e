#include "tndpokerlib/lobby/poker_lobby_first_login_view.h"

#include <gtest/gtest.h>

#include <string>

#include "libvint/display/text_field.h"
#include "libvint/widgets/iedit_box.h"
#include "tests/tndpokerlib/lobby/identity_views_fixture.h"
#include "tndpokerlib/shell/message_box_request.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;

constexpr const char* kTicket = "NEWPLAYER";

class FirstLoginViewTest : public testing::CIdentityViewsTest {
 protected:
  void TearDown() override {
    m_view.reset();
    CIdentityViewsTest::TearDown();
  }

  // Logs in with the registration ticket: the double answers 109003, which
  // opens the view on the lobby's container.
  void OpenFromLogin() {
    ASSERT_TRUE(m_login.RequestToken(m_double.Url("/poker/gettoken").c_str(), kTicket, "client"));
    const CTndVariant reply = LoginPost(VRM_TNDPOKERLIB_REGISTRATION_NEEDED, 1);
    m_container = Add(R"({"type": "framelayout", "name": "lobbyFullAreaViewsContainer",
                          "layout_width": "match_parent", "layout_height": "match_parent"})");
    m_view = std::make_shared<CTndPokerLobbyFirstLoginView>(m_viewPoster);
    m_view->SetCreator(&m_creator);
    m_view->SeedRandom(7);
    m_stage->Lock();
    ASSERT_TRUE(m_view->Create(m_container, m_definitions));
    m_view->SetRegistrationDetails(reply);
    ASSERT_TRUE(m_view->Show(true));
    m_stage->Unlock();
    Layout();
  }
  CTndVariant LoginPost(uint32_t id, size_t nth) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_loginPoster->PostedWithId(id).size() < nth && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    const std::vector<testing::SPosted> posts = m_loginPoster->PostedWithId(id);
    EXPECT_GE(posts.size(), nth) << id;
    return posts.size() >= nth ? posts[nth - 1].data : CTndVariant();
  }
  // The identity the view posted last (109002), handed to the login as the
  // login manager does.
  CTndVariant SubmitAndRelogin() {
    const size_t before = m_viewPoster->PostedWithId(VRM_TNDPOKERLIB_FIRST_LOGIN_IDENTITY_CREATED).size();
    EXPECT_EQ(m_view->OnMessage(Named("lobbyFirstLoginViewSubmitButton"), 514, CTndVariant()), 0);
    const std::vector<testing::SPosted> posts =
        m_viewPoster->PostedWithId(VRM_TNDPOKERLIB_FIRST_LOGIN_IDENTITY_CREATED);
    EXPECT_EQ(posts.size(), before + 1);
    if (posts.size() != before + 1) return CTndVariant();
    const CTndVariant identity = posts.back().data;
    EXPECT_TRUE(m_login.RequestTokenWithIdentity(m_double.Url("/poker/gettoken").c_str(), kTicket, "client",
                                                 identity.GetMap().at("alias")->ToString(),
                                                 identity.GetMap().at("avatarid")->ToInt32()));
    return identity;
  }
  void Type(const std::string& alias) {
    dynamic_cast<libvint::IEditBox*>(Named("lobbyFirstLoginViewAliasInput"))->SetText(alias);
    EXPECT_EQ(m_view->OnMessage(Named("lobbyFirstLoginViewAliasInput"), 768, CTndVariant()), 0);
  }
  bool Visible(const std::string& name) const { return Named(name.c_str())->IsVisible(); }

  std::shared_ptr<testing::CRecordingPoster> m_loginPoster = std::make_shared<testing::CRecordingPoster>();
  CTndPlatformLogin m_login{m_loginPoster, std::make_shared<CTndHttpListener2>()};
  std::shared_ptr<testing::CRecordingPoster> m_viewPoster = std::make_shared<testing::CRecordingPoster>();
  std::shared_ptr<libvint::CDisplayObject> m_container;
  std::shared_ptr<CTndPokerLobbyFirstLoginView> m_view;
};

TEST_F(FirstLoginViewTest, RegistersThroughTheDoubleWithASuggestedAlias) {
  Identity(R"({"registrationTickets": ["NEWPLAYER"], "availableavatars": [12, 14],
               "registrationErrors": [{"errorcode": "ALIAS_RESERVED",
                                       "details": {"aliassuggestions": ["Ann1", "Ann2", "Ann3"]}}]})");
  ASSERT_NO_FATAL_FAILURE(OpenFromLogin());
  EXPECT_EQ(m_view->GetSelectedAvatar(), 14) << "the default avatar the server offers";
  EXPECT_TRUE(Visible("lobbyFirstLoginView"));
  EXPECT_TRUE(Visible("lobbyFirstLoginViewNormalWelcomeText"));
  EXPECT_FALSE(Named("lobbyFirstLoginViewSubmitButton")->IsEnabled()) << "no alias yet";

  Type("Ann");
  ASSERT_TRUE(Named("lobbyFirstLoginViewSubmitButton")->IsEnabled());
  const CTndVariant first = SubmitAndRelogin();
  EXPECT_EQ(testing::ToJson(first), R"({"alias":"Ann","avatarid":14})");
  EXPECT_TRUE(m_view->IsPending());
  EXPECT_FALSE(Named("lobbyFirstLoginViewAliasInput")->IsEnabled());

  // The repeated login is refused: three suggestions fill three of the five items.
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_REGISTRATION_ERROR, LoginPost(VRM_TNDPOKERLIB_REGISTRATION_ERROR, 1));
  EXPECT_FALSE(m_view->IsPending());
  EXPECT_TRUE(Visible("lobbyFirstLoginViewErroInfoContainer"));
  EXPECT_FALSE(Visible("lobbyFirstLoginViewNormalWelcomeText"));
  EXPECT_TRUE(Visible("lobbyFirstLoginViewAliasSuggestionContainer"));
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("lobbyFirstLoginViewErrorText"))->GetText(),
            "This alias is taken. How about one of these?");
  const char* texts[] = {"Ann1", "Ann2", "Ann3"};
  for (int32_t n = 0; n < 5; ++n) {
    const std::string number = std::to_string(n);
    EXPECT_EQ(Visible("lobbyFirstLoginViewAliasSuggestionItemContainer" + number), n < 3) << n;
    if (n >= 3) continue;
    EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named(("lobbyFirstLoginViewAliasSuggestionItemText" + number).c_str()))
                  ->GetText(),
              texts[n]);
  }
  EXPECT_EQ(m_view->OnMessage(Named("lobbyFirstLoginViewAliasSuggestionItemTouchContainer1"), 514, CTndVariant()), -1);
  EXPECT_EQ(dynamic_cast<libvint::IEditBox*>(Named("lobbyFirstLoginViewAliasInput"))->GetText(), "Ann2");
  EXPECT_TRUE(Named("lobbyFirstLoginViewSubmitButton")->IsEnabled());
  EXPECT_FALSE(Visible("lobbyFirstLoginViewErroInfoContainer"));

  // The second submit logs the player in with that identity.
  EXPECT_EQ(testing::ToJson(SubmitAndRelogin()), R"({"alias":"Ann2","avatarid":14})");
  const CTndVariant session = LoginPost(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, 1);
  EXPECT_EQ(session.GetMap().at("status")->ToString(), "ok");
  const CTndVariant logins = ParseJson(m_double.Received("kind=http&path=/poker/gettoken", 3));
  ASSERT_EQ(logins.Count(), 3u);
  EXPECT_NE(logins.GetVector()[2]->GetMap().at("body")->ToString().find("\"Ann2\""), std::string::npos);
}

TEST_F(FirstLoginViewTest, ATimedOutRegistrationShowsABoxWhoseButtonClosesTheView) {
  Identity(R"({"registrationTickets": ["NEWPLAYER"], "registrationErrors": [{"errorcode": "REGISTRATION_TIMEOUT"}]})");
  ASSERT_NO_FATAL_FAILURE(OpenFromLogin());
  Type("Slowpoke");
  SubmitAndRelogin();
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_REGISTRATION_ERROR, LoginPost(VRM_TNDPOKERLIB_REGISTRATION_ERROR, 1));
  ASSERT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX));
  CTndVariant box;
  for (const auto& message : m_recorder->Messages())
    if (message.id == VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX) box = message.data;
  const SMessageBoxRequest request = SMessageBoxRequest::FromRecord(box);
  EXPECT_EQ(request.text, "The registration took too long. Please log in again.");
  EXPECT_EQ(request.buttonCount, 1u);
  ASSERT_TRUE(request.resultFunction);
  EXPECT_TRUE(m_viewPoster->PostedWithId(VRM_TNDPOKERLIB_FIRST_LOGIN_VIEW_CLOSE).empty());
  request.resultFunction(0, request.userValue);
  EXPECT_EQ(m_viewPoster->PostedWithId(VRM_TNDPOKERLIB_FIRST_LOGIN_VIEW_CLOSE).size(), 1u);
}

TEST_F(FirstLoginViewTest, ChoosesTheAvatarFromTheOfferedOnes) {
  struct SCase {
    const char* payload;
    int32_t expected;
  };
  const SCase cases[] = {
      {R"({"details": {"availableavatars": [12, 14]}})", 14},
      {R"({"details": {"availableavatars": ["21"]}})", 21},
      {R"({"details": {"availableavatars": []}})", 501},
      {R"({"details": {}})", 501},
  };
  m_container = Add(R"({"type": "framelayout", "name": "lobbyFullAreaViewsContainer"})");
  m_view = std::make_shared<CTndPokerLobbyFirstLoginView>(m_viewPoster);
  m_view->SetCreator(&m_creator);
  m_stage->Lock();
  ASSERT_TRUE(m_view->Create(m_container, m_definitions));
  m_stage->Unlock();
  for (const SCase& c : cases) {
    m_view->SetRegistrationDetails(ParseJson(c.payload));
    EXPECT_EQ(m_view->GetSelectedAvatar(), c.expected) << c.payload;
  }
  m_view->SetRegistrationDetails(ParseJson(R"({"other": 1})"));
  EXPECT_EQ(m_view->GetSelectedAvatar(), 501) << "without details the choice stays";
  CTndVariant withoutPortrait = m_definitions;
  withoutPortrait.GetMapPtr()->erase("defLobbyFirstLoginViewPortrait");
  EXPECT_FALSE(CTndPokerLobbyFirstLoginView(m_viewPoster).Create(m_container, withoutPortrait));
}

}  // namespace
}  // namespace tndpokerlib
