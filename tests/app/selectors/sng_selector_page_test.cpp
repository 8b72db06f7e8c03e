#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/selectors/lobby_game_selector_sub_page_factories.h"
#include "app/selectors/lobby_games_selector_sng_page.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/page_switch.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "platform/folders.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::testing::ParseJson;
using tndpokerlib::testing::ServerMessage;
using TndRecord::Member;

// Tickets: two for regular sit-and-go games, one for the jackpot format, one
// without tags.
const char* kSngTickets = R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
  [1, "a", 4102444800, 200, {"trnids": [], "tags": ["sng"]}, "active", 1],
  [2, "b", 4102444800, 500, {"trnids": [], "tags": ["regular", "sng"]}, "active", 1],
  [3, "c", 4102444800, 100, {"trnids": [], "tags": ["jackpot"]}, "active", 1],
  [4, "d", 4102444800, 100, {"trnids": []}, "active", 1]
]}})";

// The sit-and-go page on the asset set's records with a real store, its
// supported pages replaced by each case's.
class SngSelectorPageTest : public tndpokerlib::testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    libvint::RegisterScrollAndPageCreators(m_creator);
    const std::vector<uint8_t> bytes =
        mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/sngSelector.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_config = CTndVariant(definition.GetEntries());
    ASSERT_TRUE(m_texts.LoadFile(
        (platform::folders::ExecutableDirectory() + "/assets/lobby/language/en_US.txt").c_str(), "en_US", false));
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(kSngTickets));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "tickets"));
    m_container = Add(R"({"type": "framelayout", "name": "lobbySDIContainerFrame", "layout_width": "match_parent",
                          "layout_height": "match_parent"})");
  }
  void TearDown() override {
    m_stage->Lock();
    m_page.reset();
    m_stage->Unlock();
    CLobbyWindowTest::TearDown();
  }
  void Make(const std::string& supportedPages) {
    CTndVariant config;
    config.DeepCopyFrom(m_config);
    config.GetOrAdd("sngSelectorPagesSetup")->SetKey("supportedPages", ParseJson(supportedPages));
    m_pageConfig = config;
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.localizer = &m_texts;
    services.creator = &m_creator;
    services.deviceOrientation = [] { return 2; };
    m_page = std::make_unique<CLobbyGamesSelectorSngPage>(services);
    m_page->SetViewCreationData(Member(m_config, "sngSelectorCreationData"));
    m_stage->Lock();
    ASSERT_TRUE(m_page->Create(m_container, m_pageConfig));
    m_stage->Unlock();
  }
  bool Show(bool shown) {
    m_stage->Lock();
    const bool changed = m_page->Show(shown);
    m_stage->Unlock();
    return changed;
  }
  std::string TitleOf(size_t record) {
    TTndString<char> title;
    m_page->GetDynamicPageTitle(m_page->GetPageRecords()[record], title);
    return title.c_str();
  }

  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  libvint::CLangLocalizer m_texts;
  CTndVariant m_config;
  CTndVariant m_pageConfig;
  std::shared_ptr<libvint::CDisplayObject> m_container;
  std::unique_ptr<CLobbyGamesSelectorSngPage> m_page;
};

TEST_F(SngSelectorPageTest, TheTicketsTitleCountsTheTicketsOfTheFirstTicketsRecord) {
  struct SCase {
    const char* name;
    const char* supported;
    int32_t count;
    const char* title;
  };
  const SCase cases[] = {
      {"inclusive tags", R"([{"pageType": 1}, {"pageType": 2, "menuDynamicTitleLangId": "lobby.sngSelector.tickets",
          "pageCreationData": {"ticketsInclusiveTags": ["sng", "regular"]}}])",
       2, "My tickets (2)"},
      {"inclusive and exclusive tags", R"([{"pageType": 2, "menuDynamicTitleLangId": "lobby.sngSelector.tickets",
          "pageCreationData": {"ticketsInclusiveTags": ["sng", "regular"], "ticketsExclusiveTags": ["regular"]}}])",
       1, "My tickets (1)"},
      {"no tag lists count nothing", R"([{"pageType": 2, "menuDynamicTitleLangId": "lobby.sngSelector.tickets"}])", 0,
       "My tickets"},
      {"a tag list that is no list", R"([{"pageType": 2, "menuDynamicTitleLangId": "lobby.sngSelector.tickets",
          "pageCreationData": {"ticketsInclusiveTags": "sng"}}])",
       0, "My tickets"},
      {"the first tickets record only", R"([{"pageType": 2, "menuDynamicTitleLangId": "lobby.sngSelector.tickets",
          "pageCreationData": {"ticketsInclusiveTags": ["jackpot"]}},
          {"pageType": 2, "pageCreationData": {"ticketsInclusiveTags": ["sng"]}}])",
       1, "My tickets (1)"},
      {"no tickets record", R"([{"pageType": 1}, {"pageType": 3}, {"pageType": 4}])", 0, nullptr},
  };
  for (const SCase& c : cases) {
    Make(c.supported);
    ASSERT_TRUE(Show(true)) << c.name;
    EXPECT_EQ(c.count, m_page->GetTicketsCount()) << c.name;
    bool firstTickets = true;
    for (size_t i = 0; i < m_page->GetPageRecords().size(); ++i) {
      const int32_t type = m_page->GetPageRecords()[i].pageType;
      EXPECT_LE(type, 3) << c.name << ": type 4 is skipped";
      if (type == 2 && firstTickets) {
        EXPECT_EQ(c.title, TitleOf(i)) << c.name;
        firstTickets = false;
      }
      if (type != 2) {
        EXPECT_EQ("", TitleOf(i)) << c.name << ": other pages have no dynamic title";
      }
    }
  }
}

TEST_F(SngSelectorPageTest, TicketUpdatesRecountWhileShownAndTheNextShowingRecountsAnyway) {
  Make(R"([{"pageType": 1}, {"pageType": 2, "menuDynamicTitleLangId": "lobby.sngSelector.tickets",
           "pageCreationData": {"ticketsInclusiveTags": ["sng", "regular"]}}])");
  ASSERT_TRUE(Show(true));
  EXPECT_EQ(2, m_page->GetTicketsCount());
  const char* fewer = R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
      [1, "a", 4102444800, 200, {"trnids": [], "tags": ["sng"]}, "active", 1]]}})";
  m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(fewer));
  ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "fewer"));
  EXPECT_EQ(-1, m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED, CTndVariant()));
  EXPECT_EQ(1, m_page->GetTicketsCount());
  ASSERT_TRUE(Show(false));
  m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(kSngTickets));
  ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "more"));
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED, CTndVariant());
  EXPECT_EQ(1, m_page->GetTicketsCount()) << "hidden: no recount";
  ASSERT_TRUE(Show(true));
  EXPECT_EQ(2, m_page->GetTicketsCount()) << "showing recounts even with the records kept";
}

// A tickets view standing in for the one of the tickets subsystem.
class CStandInTicketsView : public ILobbyGameSelectorSubPage {
 public:
  explicit CStandInTicketsView(libvint::CDisplayObjectsCreator* creator) : m_creator(creator) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  libvint::IDisplayObject* GetPageObject() override { return m_root.get(); }
  TTndString<char> GetPageTitle() override { return {}; }
  TTndString<char> GetPageThumbnail() override { return {}; }
  void SetPageData(const CTndVariant& data) override { pageData = data; }
  void SetPageShowData(const CTndVariant&) override {}
  bool HasPromoBannersCarousel() override { return false; }
  void ShowPromoBannersCarousel(bool) override {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant&) override {
    auto* parent = dynamic_cast<libvint::CDisplayObject*>(container.get());
    if (parent == nullptr || m_creator == nullptr) return false;
    m_root = m_creator->CreateFromDefinition(ParseJson(R"({"type": "framelayout"})"));
    parent->AddChild(m_root);
    return true;
  }
  bool IsShown() override { return false; }
  bool Show(bool) override { return true; }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root; }
  CTndVariant pageData;

 private:
  libvint::CDisplayObjectsCreator* m_creator;
  std::shared_ptr<libvint::CDisplayObject> m_root;
};

TEST_F(SngSelectorPageTest, TheTicketsPageComesFromItsSubsystemsFactory) {
  CStandInTicketsView* made = nullptr;
  TalmirGetSelectorSubPageFactories().Set(CLobbyGameSelectorSubPageFactories::kTicketsView,
                                          [&](const STalmirSelectorServices& services) {
                                            auto view = std::make_unique<CStandInTicketsView>(services.creator);
                                            made = view.get();
                                            return view;
                                          });
  Make(R"([{"pageType": 2, "pageCreationData": {"ticketsInclusiveTags": ["sng"]}}, {"pageType": 3}])");
  ASSERT_TRUE(Show(true));
  auto* adapter = m_page->GetCurrentPagerObjects()->pageSwitch->GetAdapter().get();
  EXPECT_NE(nullptr, adapter->GetPage(0));
  ASSERT_NE(nullptr, made);
  EXPECT_EQ(R"({"ticketsInclusiveTags":["sng"]})", tndpokerlib::testing::ToJson(made->pageData));
  EXPECT_EQ(1u, m_page->CountSubPagesOfType(2));
  EXPECT_EQ(nullptr, adapter->GetPage(1)) << "no history page registered";
  TalmirGetSelectorSubPageFactories().Set(CLobbyGameSelectorSubPageFactories::kTicketsView, {});
}

TEST_F(SngSelectorPageTest, OnlyThePlayPagesHaveASubPageForNow) {
  Make(R"([{"pageType": 2}, {"pageType": 3},
           {"pageType": 1, "pageCreationData": {"pageContainerDefPrefix": "sngPlayPage",
                                                "pagerStripDataProviderSuffix": "sngGames"}},
           {"pageType": 1, "pageCreationData": {"pageContainerDefPrefix": "sngPlayPage"}}])");
  ASSERT_TRUE(Show(true));
  auto* adapter = m_page->GetCurrentPagerObjects()->pageSwitch->GetAdapter().get();
  EXPECT_EQ(nullptr, adapter->GetPage(0)) << "the tickets view comes with its own subsystem";
  EXPECT_EQ(nullptr, adapter->GetPage(1)) << "so does the hand history";
  EXPECT_NE(nullptr, adapter->GetPage(2));
  EXPECT_EQ(nullptr, adapter->GetPage(3)) << "a play page whose list cannot be made is deleted";
  EXPECT_EQ(1u, m_page->CountSubPagesOfType(1));
  EXPECT_EQ(0u, m_page->CountSubPagesOfType(2));
}

}  // namespace
