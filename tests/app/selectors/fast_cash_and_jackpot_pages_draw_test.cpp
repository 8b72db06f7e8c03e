#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/selectors/lobby_game_selector_lumora20_play_sub_page.h"
#include "app/selectors/lobby_games_selector_lumora20_page.h"
#include "app/selectors/lobby_games_selector_tri_dora_page.h"
#include "app/selectors/lobby_games_selector_tri_dora_play_sub_page.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/ivintaro_page_control.h"
#include "libvint/widgets/page_switch.h"
#include "tests/app/selectors/lumora20_fixture.h"
#include "tests/app/selectors/selector_engine_fixture.h"
#include "tests/app/selectors/selector_double_session.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/table_services_context.h"

namespace {

using libvint::SRect;
using tndpokerlib::testing::ParseJson;
using TndRecord::Member;

constexpr SPixel kGreenCard{46, 125, 50, 255};
constexpr SPixel kPlay{191, 78, 0, 255};
constexpr SPixel kTicket{204, 204, 204, 255};
constexpr SPixel kBingo{233, 30, 99, 255};
constexpr SPixel kTab{51, 51, 51, 255};
constexpr SPixel kTabUnderline{255, 193, 7, 255};
constexpr SPixel kDotSelected{255, 213, 79, 255};

// Green enough to be the jackpot slider's fill.
int32_t CountGreen(const platform::gpu::SRgbaImage& image, const SRect& area) {
  int32_t count = 0;
  for (int32_t y = std::max(0, area.top); y < std::min(image.height, area.bottom); ++y)
    for (int32_t x = std::max(0, area.left); x < std::min(image.width, area.right); ++x) {
      const SPixel p = PixelAt(image, x, y);
      count += p.g > 110 && p.r < 90 && p.b < 90 ? 1 : 0;
    }
  return count;
}

// The selector pages in the lobby's container on the running engine, fed by
// what the operator double answers over prosody: its cash games (one fast
// cash game, 201, minimum buy-in 20.00), the player's cash-game tickets and
// the top stacks; frames drawn by the software renderer.
class SelectorPagesDrawTest : public selectortest::CSelectorEngineTest {
 protected:
  void SetUp() override {
    CSelectorEngineTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_double.IsRunning());
  }
  void TearDown() override {
    m_lumora.reset();
    m_triDora.reset();
    m_tables.reset();
    if (m_xmpp) m_xmpp->Shutdown();
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    CSelectorEngineTest::TearDown();
  }
  // Logs u1 in at the double and connects; the store gets the session.
  void Login() { selectortest::LoginAtDouble(m_double, *m_store, m_poster, m_xmpp); }
  static bool IsReply(const CTndVariant& data, const char* tag) {
    const CTndVariant& record = data.GetType() == CTndVariant::TYPE_SHARED ? *data.GetShared() : data;
    return TndRecord::Text(Member(record, "tag")) == tag;
  }
  // Sends the command and hands the double's reply to the store.
  void Ask(bool (*send)(), const char* tag) {
    ASSERT_TRUE(send());
    selectortest::DeliverReplies(*m_poster, *m_store, m_harness.poster, tag);
  }
  // The real tables manager, its commands sent over the connection.
  void MakeTablesManager() {
    tndpokerlib::STndTableServicesContext context;
    context.store = [this] { return m_store.get(); };
    context.sendCommand = [this](const char* action) {
      m_commands.push_back(action);
      return std::string(action) == "gettopstacklist" && tndpokerlib::TndSendGetTopStackList();
    };
    m_tables = std::make_unique<lumora20test::CCountedTablesManager>(context);
  }
  SRect BoundsOf(const char* name) {
    SRect bounds;
    if (auto* object = Named(name)) object->GetBounds(nullptr, bounds);
    return bounds;
  }
  void Lay() {
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
  }

  COperatorDouble m_double;
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_poster = std::make_shared<tndpokerlib::CRecordingPoster>();
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  std::unique_ptr<lumora20test::CCountedTablesManager> m_tables;
  std::vector<std::string> m_commands;
  lumora20test::CBingoDouble m_bingo;
  std::unique_ptr<CLobbyGamesSelectorLumora20Page> m_lumora;
  std::unique_ptr<CLobbyGamesSelectorTriDoraPage> m_triDora;
};

TEST_F(SelectorPagesDrawTest, TheFastCashPageWithTheDoublesGameTicketAndTopStacks) {
  SetUpPage("lobby/lumora20Selector.rdf.bin");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(m_double.SetReplyPayload("getcgtickets", R"({"cgtickets": [
    [8, "Lumora 20", 1000, 5000, 4102444800, 2000, 0, 5, {"game": "HoldEm", "variant": "lumora"}, "active", 1, 0]]})"));
  ASSERT_NO_FATAL_FAILURE(Login());
  ASSERT_NO_FATAL_FAILURE(Ask(tndpokerlib::TndSendGetCashGames, "getcashgames"));
  ASSERT_NO_FATAL_FAILURE(Ask(tndpokerlib::TndSendGetCgTickets, "getcgtickets"));
  MakeTablesManager();
  m_bingo.games = {201};
  STalmirSelectorServices services = Services();
  services.tablesManager = m_tables.get();
  services.bingoItem = &m_bingo;
  m_lumora = std::make_unique<CLobbyGamesSelectorLumora20Page>(services);
  m_lumora->SetViewCreationData(Member(m_definitions, "lumora20SelectorCreationData"));
  ASSERT_TRUE(m_lumora->Create(m_frame, m_definitions));
  ASSERT_TRUE(m_lumora->Show(true));
  EXPECT_EQ(1, m_lumora->GetTicketsCount());

  // Shown: the page asked the tables manager for top scores, which asked the double.
  EXPECT_EQ(std::vector<std::string>{"+CLobbyGamesSelectorLumora20Page"}, m_tables->subscriptions);
  ASSERT_EQ(std::vector<std::string>{"gettopstacklist"}, m_commands);
  ASSERT_TRUE(m_poster->WaitForPost(tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                                    [](const CTndVariant& data) { return IsReply(data, "gettopstacklist"); }));
  for (const auto& post : m_poster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED))
    if (IsReply(post.data, "gettopstacklist")) m_tables->serverMessages.Dispatch(post.data);
  std::vector<int64_t> stacks;
  ASSERT_TRUE(m_tables->GetTopStackList(201, stacks));
  EXPECT_EQ((std::vector<int64_t>{52000, 31050, 18000}), stacks);
  EXPECT_EQ(-1, m_lumora->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOP_STACK_LIST_UPDATED, CTndVariant()));

  // The switch's page selection, as its message reaches the page.
  m_lumora->OnMessage(m_lumora->GetCurrentPagerObjects()->pageSwitch, libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED,
                      CTndVariant(0));
  auto* play = dynamic_cast<CLobbyGameSelectorLumora20PlaySubPage*>(m_lumora->GetSubPage(0));
  ASSERT_NE(nullptr, play) << "the play page is current";
  EXPECT_EQ(201u, play->GetCurrentGameId());
  EXPECT_EQ("1. " + std::string(m_formatter->FormatMoney(52000, 0).c_str()),
            TextOf("lumora20PlayPageTextHighScoreValue0"));
  EXPECT_EQ("3. " + std::string(m_formatter->FormatMoney(18000, 0).c_str()),
            TextOf("lumora20PlayPageTextHighScoreValue2"));
  EXPECT_EQ(m_formatter->FormatMoney(2000, 0).c_str(), TextOf("lumora20PlayPageTextBuyInValue"));
  EXPECT_EQ("Hold'em NL - Cash (" + std::string(m_formatter->FormatMoney(50, 0).c_str()) + "-" +
                m_formatter->FormatMoney(100, 0).c_str() + ")",
            TextOf("lumora20PlayPageTextGameData"));
  TTndString<char> title;
  EXPECT_TRUE(m_lumora->GetDynamicPageTitle(m_lumora->GetPageRecords()[1], title));
  EXPECT_EQ("My tickets (1)", std::string(title.c_str()));

  Lay();
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "../lumora20_selector_page.png");
  std::cout << "fast cash page: " << platform::folders::ExecutableDirectory() << "/../lumora20_selector_page.png\n";
  const SRect card = BoundsOf("lumora20PlayPageStakeCard");
  ASSERT_GT(card.right - card.left, 360);
  EXPECT_GT(CountIn(frame, card, kGreenCard), (card.right - card.left) * (card.bottom - card.top) / 2)
      << "the 20.00 buy-in's theme colour";
  EXPECT_GT(CountIn(frame, BoundsOf("lumora20PlayPageTicketIndicator"), kTicket), 200) << "the ticket marker";
  EXPECT_GT(CountIn(frame, BoundsOf("lumora20PlayPageBingoPromoIndicator"), kBingo), 150) << "the bingo marker";
  EXPECT_GT(CountIn(frame, BoundsOf("lumora20PlayPageButtonPlay"), kPlay), 200 * 48 / 2) << "the play button";
  EXPECT_GT(CountIn(frame, BoundsOf("lumora20PlayPageContainerHighScores"), SPixel{255, 213, 79, 255}), 50)
      << "the gold top stacks";
  EXPECT_GT(CountIn(frame, BoundsOf("lumora20PlayPagePageIndicator"), kDotSelected), 40) << "one stake, one mark";
  const SRect strip = BoundsOf("lumora20SelectorPagePagerStrip");
  EXPECT_GT(CountIn(frame, {strip.left, strip.top, strip.left + 180, strip.top + 36}, kTab), 180 * 30);
  EXPECT_GT(CountIn(frame, {strip.left, strip.top + 36, strip.left + 180, strip.top + 40}, kTabUnderline), 150);
  EXPECT_FALSE(Named("lumora20PlayPageButtonStakeNext")->IsEnabled()) << "a single stake";
  EXPECT_FALSE(Named("lumora20PlayPageButtonStakePrev")->IsEnabled());

  ASSERT_TRUE(m_lumora->Show(false));
  EXPECT_EQ((std::vector<std::string>{"+CLobbyGamesSelectorLumora20Page", "-CLobbyGamesSelectorLumora20Page"}),
            m_tables->subscriptions);
}

TEST_F(SelectorPagesDrawTest, TheJackpotPageWithItsSliderMovedToTheRequestedLevel) {
  SetUpPage("lobby/tridoraSelector.rdf.bin");
  ASSERT_FALSE(HasFatalFailure());
  Feed(R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
    {"sngid": 401, "playing": 27, "queued": 2, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
     "buyIn": 100, "maxMultiplier": 2.5, "minimumPlayers": 3, "tournamentTags": ["jackpot"]}},
    {"sngid": 402, "playing": 9, "queued": 0, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
     "buyIn": 500, "maxMultiplier": 1000, "minimumPlayers": 3, "tournamentTags": ["jackpot"]}},
    {"sngid": 403, "playing": 4, "queued": 1, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
     "buyIn": 2000, "maxMultiplier": 100, "minimumPlayers": 3, "tournamentTags": ["jackpot"]}}]}})");
  Feed(R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
    [7001, "JP 1", 4102444800, 100, {"trnids": [], "tags": ["jackpot"]}, "active", 1767000000]]}})");
  m_triDora = std::make_unique<CLobbyGamesSelectorTriDoraPage>(Services());
  m_triDora->SetViewCreationData(Member(m_definitions, "tridoraSelectorCreationData"));
  ASSERT_TRUE(m_triDora->Create(m_frame, m_definitions));
  ASSERT_TRUE(m_triDora->Show(true));
  EXPECT_EQ(1, m_triDora->GetTicketsCount());
  m_triDora->OnMessage(m_triDora->GetCurrentPagerObjects()->pageSwitch, libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED,
                       CTndVariant(0));
  auto* play = dynamic_cast<CLobbyGamesSelectorTriDoraPlaySubPage*>(m_triDora->GetSubPage(0));
  ASSERT_NE(nullptr, play);
  ASSERT_EQ(3u, play->GetEntries().size());
  EXPECT_EQ(401u, play->GetSelectedGameId());
  Lay();
  const SRect slider = BoundsOf("tridoraPlayPageBuyInSlider");
  ASSERT_GT(slider.right - slider.left, 100);
  const platform::gpu::SRgbaImage before = Frame();
  const int32_t fillBefore = CountGreen(before, slider);

  EXPECT_EQ(-1, m_triDora->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SELECT_GAME,
                                     ParseJson(R"({"selectGameId": 403})")));
  EXPECT_EQ(2, Named<tndpokerlib::CSlider>("tridoraPlayPageBuyInSlider")->GetValue());
  EXPECT_EQ(403u, play->GetSelectedGameId());
  Lay();
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "../tridora_selector_page.png");
  std::cout << "jackpot page: " << platform::folders::ExecutableDirectory() << "/../tridora_selector_page.png\n";
  EXPECT_GT(CountGreen(frame, slider), fillBefore + 100) << "the slider's fill reaches the last level";
  const SRect strip = BoundsOf("tridoraSelectorPagePagerStrip");
  EXPECT_GT(CountIn(frame, {strip.left, strip.top, strip.left + 180, strip.top + 36}, kTab), 180 * 30);
  EXPECT_GT(CountIn(frame, {strip.left, strip.top + 36, strip.left + 180, strip.top + 40}, kTabUnderline), 150);
  EXPECT_EQ(0, CountIn(frame, {strip.left + 180, strip.top + 36, strip.left + 360, strip.top + 40}, kTabUnderline))
      << "the tickets tab is not selected";
}

}  // namespace
