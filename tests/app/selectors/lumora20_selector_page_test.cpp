#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/selectors/lobby_games_selector_lumora20_page.h"
#include "libvint/widgets/page_switch.h"
#include "tests/app/selectors/lumora20_fixture.h"

namespace lumora20test {
namespace {

// Two fast cash tickets for stakes up to 50.00, one from 100.00 on, one of
// the ordinary cash games and a used one.
const char* kTickets = R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": [
  [8, "A", 0, 5000, 4102444800, 2000, 0, 5, {"game": "HoldEm", "variant": "lumora"}, "active", 1, 0],
  [9, "B", 1000, 5000, 4102444800, 2000, 0, 5, {"game": "HoldEm", "variant": "lumora"}, "active", 1, 0],
  [10, "C", 10000, 40000, 4102444800, 2000, 0, 5, {"game": "HoldEm", "variant": "lumora"}, "active", 1, 0],
  [11, "D", 0, 5000, 4102444800, 2000, 0, 5, {"game": "HoldEm", "variant": "trad"}, "active", 1, 0],
  [12, "E", 0, 5000, 4102444800, 2000, 0, 5, {"game": "HoldEm", "variant": "lumora"}, "used", 1, 0]
]}})";

class Lumora20SelectorPageTest : public CLumora20Test {
 protected:
  void TearDown() override {
    if (m_selector) {
      m_stage->Lock();
      m_selector.reset();
      m_stage->Unlock();
    }
    CLumora20Test::TearDown();
  }
  // The page over the asset set's pages setup with these keys replaced.
  void MakePage(const std::string& setupChanges = "{}", bool withTablesManager = true) {
    CTndVariant config;
    config.DeepCopyFrom(m_config);
    CTndVariant* setup = config.GetOrAdd("lumora20SelectorPagesSetup");
    const CTndVariant changes = ParseJson(setupChanges);
    for (const auto& [key, value] : changes.GetMap()) setup->SetKey(key.c_str(), *value);
    STalmirSelectorServices services = Services();
    if (!withTablesManager) services.tablesManager = nullptr;
    m_selector = std::make_unique<CLobbyGamesSelectorLumora20Page>(services);
    m_selector->SetViewCreationData(Member(m_config, "lumora20SelectorCreationData"));
    m_stage->Lock();
    ASSERT_TRUE(m_selector->Create(m_container, config));
    m_stage->Unlock();
  }
  bool ShowPage(bool shown) {
    m_stage->Lock();
    const bool changed = m_selector->Show(shown);
    m_stage->Unlock();
    return changed;
  }
  std::string TitleOf(size_t record) {
    TTndString<char> title;
    m_selector->GetDynamicPageTitle(m_selector->GetPageRecords()[record], title);
    return title.c_str();
  }

  std::unique_ptr<CLobbyGamesSelectorLumora20Page> m_selector;
};

TEST_F(Lumora20SelectorPageTest, TheTicketsTitleCountsTheTicketsOfTheConfiguredBuyIn) {
  Feed(kTickets);
  struct SCase {
    const char* what;
    const char* filter;
    int32_t count;
  };
  const SCase cases[] = {
      {"the page's own defaults: any stake, Hold'em, fast cash, active", R"({})", 3},
      {"the asset set's filter", nullptr, 3},
      {"a buy-in as text", R"({"buyIn": "3000"})", 2},
      {"a buy-in as a number", R"({"buyIn": 20000})", 1},
      {"another variant", R"({"variant": "trad"})", 1},
      {"used tickets too", R"({"active": false})", 4},
      {"a buy-in no ticket covers", R"({"buyIn": 50000})", 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    m_stage->Lock();
    m_selector.reset();
    m_container->RemoveChildren(0, -1);
    m_stage->Unlock();
    MakePage(c.filter == nullptr ? "{}" : std::string(R"({"ticketsIndicatorFilterValue": )") + c.filter + "}");
    ASSERT_TRUE(ShowPage(true));
    ASSERT_EQ(3u, m_selector->GetPageRecords().size());
    EXPECT_EQ(c.count, m_selector->GetTicketsCount());
    EXPECT_EQ(c.count > 0 ? "My tickets (" + std::to_string(c.count) + ")" : std::string("My tickets"), TitleOf(1));
    EXPECT_EQ("", TitleOf(0)) << "only the tickets page has a dynamic title";
  }

  // A change of the tickets while shown recounts; hidden it waits for the next showing.
  Feed(R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": [
    [8, "A", 0, 5000, 4102444800, 2000, 0, 5, {"game": "HoldEm", "variant": "lumora"}, "active", 1, 0]]}})");
  EXPECT_EQ(0, m_selector->GetTicketsCount());
  EXPECT_EQ(-1, m_selector->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, {}));
  EXPECT_EQ(0, m_selector->GetTicketsCount()) << "50000 is still beyond every ticket";
  m_stage->Lock();
  m_selector.reset();
  m_container->RemoveChildren(0, -1);
  m_stage->Unlock();
  MakePage();
  ASSERT_TRUE(ShowPage(true));
  EXPECT_EQ(1, m_selector->GetTicketsCount());
  Feed(kTickets);
  EXPECT_EQ(-1, m_selector->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, {}));
  EXPECT_EQ(3, m_selector->GetTicketsCount());
  EXPECT_EQ("My tickets (3)", TitleOf(1));
  ASSERT_TRUE(ShowPage(false));
  Feed(R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": []}})");
  m_selector->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, {});
  EXPECT_EQ(3, m_selector->GetTicketsCount()) << "hidden: no recount";
  ASSERT_TRUE(ShowPage(true));
  EXPECT_EQ(0, m_selector->GetTicketsCount());
}

TEST_F(Lumora20SelectorPageTest, TheTopScoresAreSubscribedExactlyWhileShown) {
  {
    CLobbyGamesSelectorLumora20Page uncreated(Services());
    EXPECT_FALSE(uncreated.Show(true)) << "no stage: not shown";
    EXPECT_TRUE(m_tables.subscriptions.empty()) << "so nothing is subscribed";
  }
  MakePage();
  ASSERT_TRUE(ShowPage(true));
  EXPECT_FALSE(ShowPage(true));
  ASSERT_TRUE(ShowPage(false));
  EXPECT_FALSE(ShowPage(false));
  ASSERT_TRUE(ShowPage(true));
  const std::string name = CLobbyGamesSelectorLumora20Page::kTopScoresSubscriber;
  EXPECT_EQ((std::vector<std::string>{"+" + name, "-" + name, "+" + name}), m_tables.subscriptions)
      << "the subscription follows the changes of the shown state";
  ASSERT_TRUE(ShowPage(false));
  EXPECT_EQ(4u, m_tables.subscriptions.size());
}

TEST_F(Lumora20SelectorPageTest, AFastCashRequestOpensThePlayPage) {
  Feed(kCashGames);
  const char* pages = R"({"supportedPages": [
    {"pageType": 3, "menuTitleLangId": "lobby.lumora20.history"},
    {"pageType": 1, "menuTitleLangId": "lobby.lumora20.play", "pageCreationData": {"pageContainerDefPrefix": "lumora20PlayPage"},
     "pageShowData": {"settingsStoreKey": "lobbySelectedLumora20Stake"}},
    {"pageType": 2, "menuDynamicTitleLangId": "lobby.lumora20.tickets"},
    {"pageType": 1, "menuTitleLangId": "lobby.lumora20.play", "pageCreationData": {"pageContainerDefPrefix": "lumora20PlayPage"},
     "pageShowData": {"settingsStoreKey": "lobbySelectedLumora20Stake"}}]})";
  struct SCase {
    const char* what;
    bool shown;
    int32_t from;
    int32_t page;
  };
  const SCase cases[] = {
      {"hidden, on the history: the first play page becomes current", false, 0, 1},
      {"hidden, on the tickets", false, 2, 1},
      {"hidden after the second play page: hiding forgets the page, the first play page opens", false, 3, 1},
      {"shown, on the history: the first play page is selected", true, 0, 1},
      {"shown, on the second play page: it stays", true, 3, 3},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    m_stage->Lock();
    m_selector.reset();
    m_container->RemoveChildren(0, -1);
    m_stage->Unlock();
    MakePage(pages);
    ASSERT_TRUE(ShowPage(true));
    m_stage->Lock();
    m_selector->SelectPage(c.from);
    m_stage->Unlock();
    libvint::CPageSwitch* pageSwitch = m_selector->GetCurrentPagerObjects()->pageSwitch;
    ASSERT_NE(nullptr, pageSwitch);
    m_selector->OnMessage(pageSwitch, libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED, CTndVariant(c.from));
    ASSERT_EQ(c.from, m_selector->GetCurrentPageIndex());
    if (!c.shown) {
      ASSERT_TRUE(ShowPage(false));
    }
    EXPECT_EQ(-1, m_selector->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SELECT_LUMORA_GAME,
                                        ParseJson(R"({"selectGameId": 212})")));
    if (c.shown) {
      EXPECT_EQ(c.page, pageSwitch->GetCurrentPage());
    } else {
      EXPECT_EQ(c.page, m_selector->GetCurrentPageIndex());
    }
  }
}

}  // namespace
}  // namespace lumora20test
