#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/selectors/lobby_games_selector_tri_dora_page.h"
#include "app/selectors/lobby_games_selector_tri_dora_play_sub_page.h"
#include "foundation/record_members.h"
#include "tests/app/selectors/selector_engine_fixture.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/lobby/poker_play_tri_dora_view_page.h"
#include "foundation/object.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/widgets/page_switch.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::testing::ParseJson;
using tndpokerlib::testing::ToJson;
using TndRecord::Member;

// Jackpot queues tagged A and B, A alone, and X.
const char* kJackpotQueues = R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
  {"sngid": 501, "playing": 4, "queued": 0, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
   "buyIn": 100, "maxMultiplier": 2.5, "minimumPlayers": 3, "tournamentTags": ["A", "B"]}},
  {"sngid": 502, "playing": 4, "queued": 0, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
   "buyIn": 500, "maxMultiplier": 2.5, "minimumPlayers": 3, "tournamentTags": ["A"]}},
  {"sngid": 503, "playing": 4, "queued": 0, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
   "buyIn": 1000, "maxMultiplier": 2.5, "minimumPlayers": 3, "tournamentTags": ["X"]}}]}})";

// Play pages (type 1) by filter tags, with the tickets page first and the
// history last.
const char* kRoutingPages = R"([
  {"pageType": 2, "menuDynamicTitleLangId": "lobby.sngSelector.tickets",
   "pageCreationData": {"ticketsInclusiveTags": ["jackpot"]}},
  {"pageType": 1, "menuTitleLangId": "lobby.tridora.play", "pageCreationData": {"pageContainerDefPrefix": "tridoraPlayPage"},
   "pageShowData": {"gameTypeFilter": {"gameType": "HoldEm", "tags": ["A", "C"]}}},
  {"pageType": 1, "menuTitleLangId": "lobby.tridora.play", "pageCreationData": {"pageContainerDefPrefix": "tridoraPlayPage"},
   "pageShowData": {"gameTypeFilter": {"gameType": "HoldEm", "tags": ["A", "B"]}}},
  {"pageType": 1, "menuTitleLangId": "lobby.tridora.play", "pageCreationData": {"pageContainerDefPrefix": "tridoraPlayPage"},
   "pageShowData": {"gameTypeFilter": {"gameType": "HoldEm", "tags": ["A"]}}},
  {"pageType": 1, "menuTitleLangId": "lobby.tridora.play", "pageCreationData": {"pageContainerDefPrefix": "tridoraPlayPage"},
   "pageShowData": {"gameTypeFilter": {"gameType": "HoldEm", "tags": []}}},
  {"pageType": 1, "menuTitleLangId": "lobby.tridora.play", "pageCreationData": {"pageContainerDefPrefix": "tridoraPlayPage"},
   "pageShowData": {"gameTypeFilter": {"gameType": "HoldEm", "tags": "A"}}},
  {"pageType": 3, "menuTitleLangId": "lobby.sngSelector.history"}
])";

class TriDoraSelectorPageTest : public selectortest::CSelectorEngineTest {
 protected:
  void SetUp() override {
    CSelectorEngineTest::SetUp();
    if (HasFatalFailure()) return;
    SetUpPage("lobby/tridoraSelector.rdf.bin");
    if (HasFatalFailure()) return;
    Feed(kJackpotQueues);
    m_config = m_definitions;
  }
  void TearDown() override {
    m_page.reset();
    m_subPage.reset();
    CSelectorEngineTest::TearDown();
  }
  // The page over these "supportedPages" (the asset set's when empty).
  void Make(const std::string& supportedPages = "") {
    m_page.reset();
    m_frame->RemoveChildren(0, -1);
    CTndVariant config;
    config.DeepCopyFrom(m_config);
    if (!supportedPages.empty())
      config.GetOrAdd("tridoraSelectorPagesSetup")->SetKey("supportedPages", ParseJson(supportedPages));
    m_page = std::make_unique<CLobbyGamesSelectorTriDoraPage>(Services());
    m_page->SetViewCreationData(Member(m_config, "tridoraSelectorCreationData"));
    ASSERT_TRUE(m_page->Create(m_frame, config));
  }
  bool Show(bool shown) { return m_page->Show(shown); }
  // Makes the record current as the strip and the switch would.
  void GoTo(int32_t index) {
    m_page->SelectPage(index);
    m_page->OnMessage(Switch(), libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED, CTndVariant(index));
  }
  libvint::CPageSwitch* Switch() { return m_page->GetCurrentPagerObjects()->pageSwitch; }
  std::string ExternalParams(size_t record) {
    const CTndVariant& params = m_page->GetPageRecords()[record].externalParams;
    return params.GetType() == CTndVariant::TYPE_EMPTY ? "" : ToJson(params);
  }
  std::string TitleOf(size_t record) {
    TTndString<char> title;
    m_page->GetDynamicPageTitle(m_page->GetPageRecords()[record], title);
    return title.c_str();
  }

  // The jackpot play page of the asset set's play record alone, on the frame, shown.
  void MakeSubPage(const std::string& showData = R"({"settingsStoreKey": "lobbySelectedTridoraBuyIn",
      "gameTypeFilter": {"gameType": "HoldEm", "tags": []}})") {
    m_subPage = std::make_unique<CLobbyGamesSelectorTriDoraPlaySubPage>(Services());
    m_subPage->SetPageData(ParseJson(R"({"pageContainerDefPrefix": "tridoraPlayPage"})"));
    ASSERT_TRUE(m_subPage->Create(m_frame, m_config));
    m_subPage->SetPageShowData(ParseJson(showData));
  }
  int32_t ToSubPage(uint32_t id, const CTndVariant& data = CTndVariant()) {
    return m_subPage->OnMessage(nullptr, id, data);
  }
  int64_t SliderPosition() {
    auto* slider = Named<tndpokerlib::CSlider>("tridoraPlayPageBuyInSlider");
    return slider != nullptr ? static_cast<int64_t>(slider->GetValue()) : -1;
  }

  CTndVariant m_config;
  std::unique_ptr<CLobbyGamesSelectorTriDoraPage> m_page;
  std::unique_ptr<CLobbyGamesSelectorTriDoraPlaySubPage> m_subPage;
};

TEST_F(TriDoraSelectorPageTest, AGameRequestOpensThePlayPageOfItsTags) {
  struct SCase {
    const char* what;
    bool shown;
    int32_t from;
    const char* request;
    int32_t page;
    int32_t externalRecord;
  };
  const SCase cases[] = {
      {"a queue tagged A and B: the filter A and B; A and C does not match", false, 0, R"({"selectGameId": 501})", 2,
       2},
      {"a queue tagged A: the filter A alone", false, 0, R"({"selectGameId": 502})", 3, 3},
      {"a queue tagged X: the filter without tags", false, 0, R"({"selectGameId": "503"})", 4, 4},
      {"shown: the matching page is selected and told the game", true, 0, R"({"selectGameId": 501})", 2, 2},
      {"shown, already on the matching page: it handles the game itself", true, 2, R"({"selectGameId": 501})", 2, -1},
      {"an unknown queue, from the tickets page: the first play page", true, 0, R"({"selectGameId": 999})", 1, -1},
      {"an unknown queue, on a play page: nothing changes", true, 3, R"({"selectGameId": 999})", 3, -1},
      {"request tags A: the filter A (not A and B)", true, 0, R"({"tags": ["A"]})", 3, -1},
      {"request tags A and B", true, 0, R"({"tags": ["B", "A"]})", 2, -1},
      {"request tags nobody asks for all of: the filter without tags", true, 0, R"({"tags": ["Z"]})", 4, -1},
      {"empty request tags: the fall-back", true, 0, R"({"tags": []})", 1, -1},
      {"no map: the fall-back", true, 6, R"(7)", 1, -1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    Make(kRoutingPages);
    ASSERT_TRUE(Show(true));
    ASSERT_EQ(7u, m_page->GetPageRecords().size());
    GoTo(c.from);
    ASSERT_EQ(c.from, m_page->GetCurrentPageIndex());
    if (!c.shown) {
      ASSERT_TRUE(Show(false));
    }
    EXPECT_EQ(-1, m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SELECT_GAME, ParseJson(c.request)));
    if (c.shown) {
      EXPECT_EQ(c.page, Switch()->GetCurrentPage());
    } else {
      EXPECT_EQ(c.page, m_page->GetCurrentPageIndex()) << "the page the next showing opens";
    }
    for (size_t i = 0; i < m_page->GetPageRecords().size(); ++i) {
      if (static_cast<int32_t>(i) == c.externalRecord) continue;
      EXPECT_EQ("", ExternalParams(i)) << i;
    }
    if (c.externalRecord < 0) continue;
    const std::string id = ToJson(ParseJson(c.request)).find("501") != std::string::npos   ? "501"
                           : ToJson(ParseJson(c.request)).find("502") != std::string::npos ? "502"
                                                                                           : "503";
    if (c.shown) {
      // The switch asked for the page: the record's request went to its sub-page, once.
      EXPECT_EQ("", ExternalParams(static_cast<size_t>(c.externalRecord)));
      EXPECT_EQ(1u, m_page->CountSubPagesOfType(1));
    } else {
      EXPECT_EQ(R"({"gameId":)" + id + "}", ExternalParams(static_cast<size_t>(c.externalRecord)));
      ASSERT_TRUE(Show(true));
      EXPECT_EQ(c.page, Switch()->GetCurrentPage());
      EXPECT_EQ("", ExternalParams(static_cast<size_t>(c.externalRecord))) << "handed over once";
    }
  }
}

TEST_F(TriDoraSelectorPageTest, TheTicketsTitleCountsTheJackpotTicketsAndDailySpecialsRebuildThePages) {
  Feed(R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
    [7001, "JP 1", 4102444800, 100, {"trnids": [], "tags": ["jackpot"]}, "active", 1767000000],
    [7002, "JP 5", 4102444800, 500, {"trnids": [], "tags": ["jackpot"]}, "active", 1767000000],
    [7003, "SNG 1", 4102444800, 100, {"trnids": [], "tags": ["sng"]}, "active", 1767000000]]}})");
  Make();
  EXPECT_EQ(-1, m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED, CTndVariant()))
      << "never shown: nothing to rebuild";
  ASSERT_TRUE(Show(true));
  ASSERT_EQ(3u, m_page->GetPageRecords().size()) << "play, tickets, history";
  EXPECT_EQ(2, m_page->GetTicketsCount());
  EXPECT_EQ("My tickets (2)", TitleOf(1));
  EXPECT_EQ("", TitleOf(0));
  Feed(R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": []}})");
  EXPECT_EQ(-1, m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED, {}));
  EXPECT_EQ(0, m_page->GetTicketsCount());
  EXPECT_EQ("My tickets", TitleOf(1));
  ASSERT_EQ(1u, m_page->CountSubPagesOfType(1));
  EXPECT_EQ(-1, m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED, CTndVariant()));
  EXPECT_EQ(3u, m_page->GetPageRecords().size()) << "rebuilt";
}

}  // namespace

namespace {

TEST_F(TriDoraSelectorPageTest, ASelectionRequestMovesTheSliderToTheRequestedLevel) {
  MakeSubPage();
  ASSERT_TRUE(m_subPage->Show(true));
  const std::vector<tndpokerlib::STriDoraPlayPageEntry> levels = m_subPage->GetEntries();
  ASSERT_EQ(3u, levels.size());
  ASSERT_EQ(501u, levels[0].gameId);
  ASSERT_EQ(503u, levels[2].gameId);
  struct SCase {
    const char* what;
    const char* request;
    int64_t position;
    uint32_t game;
  };
  const SCase cases[] = {
      {"the third level", R"({"selectGameId": 503})", 2, 503},
      {"a queue that is no level: the slider stays", R"({"selectGameId": 999})", 2, 503},
      {"the first level, as text", R"({"selectGameId": "501"})", 0, 501},
      {"without an id", R"({})", 0, 501},
      {"the second level", R"({"selectGameId": 502})", 1, 502},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(-1, ToSubPage(tndpokerlib::VRM_TNDPOKERLIB_SELECT_GAME, ParseJson(c.request))) << c.what;
    EXPECT_EQ(c.position, SliderPosition()) << c.what;
    EXPECT_EQ(c.game, m_subPage->GetSelectedGameId()) << c.what;
  }
  ASSERT_TRUE(m_subPage->Show(false));
  ToSubPage(tndpokerlib::VRM_TNDPOKERLIB_SELECT_GAME, ParseJson(R"({"selectGameId": 503})"));
  EXPECT_EQ(1, SliderPosition()) << "hidden: nothing moves";
}

TEST_F(TriDoraSelectorPageTest, TheAmbientLoopFollowsTheSoundsSwitchAndTheGameModules) {
  MakeSubPage();
  SwitchSounds("tridoraSounds", false);
  ASSERT_TRUE(m_subPage->Show(true));
  EXPECT_EQ(-1, m_subPage->GetAmbientSoundHandle()) << "jackpot sounds are off";
  EXPECT_TRUE(Silent());
  SwitchSounds("tridoraSounds", true);
  ToSubPage(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_SOUNDS_CHANGED, CTndVariant(true));
  EXPECT_GT(m_subPage->GetAmbientSoundHandle(), 0);
  EXPECT_TRUE(Plays("tridora_lobby_ambient"));
  EXPECT_FALSE(Silent()) << "it loops";
  ToSubPage(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_SOUNDS_CHANGED, CTndVariant(false));
  EXPECT_EQ(-1, m_subPage->GetAmbientSoundHandle());
  EXPECT_TRUE(Silent());

  ToSubPage(110197);
  const int64_t playing = m_subPage->GetAmbientSoundHandle();
  EXPECT_GT(playing, 0) << "the lobby came back";
  EXPECT_TRUE(Plays("tridora_lobby_ambient"));
  ToSubPage(110211);
  EXPECT_EQ(-1, m_subPage->GetAmbientSoundHandle()) << "a game module is in front";
  EXPECT_TRUE(Silent());
  ToSubPage(110197);
  const int64_t again = m_subPage->GetAmbientSoundHandle();
  EXPECT_GT(again, 0);
  ToSubPage(110197);
  EXPECT_EQ(again, m_subPage->GetAmbientSoundHandle()) << "no second instance";
  EXPECT_TRUE(Plays("tridora_lobby_ambient")) << "one voice: the tone itself, not doubled";
  EXPECT_EQ(-1, m_subPage->OnMessage(m_subPage->GetPageObject(), tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_SHOWN,
                                     CTndVariant()))
      << "a message with a sender is not the lobby's";
  EXPECT_EQ(again, m_subPage->GetAmbientSoundHandle());

  ToSubPage(110211);
  ToSubPage(tndpokerlib::VRM_TNDPOKERLIB_SELECT_GAME, ParseJson(R"({"selectGameId": 999})"));
  EXPECT_EQ(-1, m_subPage->GetAmbientSoundHandle()) << "a queue that is no level starts nothing";
  ToSubPage(tndpokerlib::VRM_TNDPOKERLIB_SELECT_GAME, ParseJson(R"({"selectGameId": 502})"));
  EXPECT_GT(m_subPage->GetAmbientSoundHandle(), 0) << "a selection brings the lobby's sound back";

  ASSERT_TRUE(m_subPage->Show(false));
  EXPECT_EQ(-1, m_subPage->GetAmbientSoundHandle());
  EXPECT_TRUE(Silent());
  ToSubPage(110197);
  EXPECT_EQ(-1, m_subPage->GetAmbientSoundHandle()) << "hidden: the lobby's showing starts nothing";
}

TEST_F(TriDoraSelectorPageTest, TheThumbnailIsReadFromTheLayoutOnceThereIsOne) {
  m_config.GetOrAdd("tridoraPlayPageLandscape")
      ->SetKey("tag", ParseJson(R"({"pageTitleLangId": "lobby.tridora.play", "pageThumbnail": "lobby/thumb"})"));
  MakeSubPage();
  EXPECT_EQ("", std::string(m_subPage->GetPageThumbnail().c_str())) << "no layout yet";
  ASSERT_TRUE(m_subPage->Show(true));
  EXPECT_EQ("lobby/thumb", std::string(m_subPage->GetPageThumbnail().c_str())) << "found on a later call";
  EXPECT_EQ("Play", std::string(m_subPage->GetPageTitle().c_str())) << "the library page's title";
  auto* root = dynamic_cast<libvint::CDisplayObject*>(m_subPage->GetPageObject());
  ASSERT_NE(nullptr, root);
  root->SetTag(ParseJson(R"({"pageThumbnail": "other"})"));
  EXPECT_EQ("lobby/thumb", std::string(m_subPage->GetPageThumbnail().c_str())) << "never read again";
  EXPECT_FALSE(m_subPage->HasPromoBannersCarousel());
}

}  // namespace
