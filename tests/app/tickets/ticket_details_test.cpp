#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/tickets/register_tickets_views.h"
#include "app/tickets/ticket_details_view_factories.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/app/tickets/tickets_pages_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/poker_ticket_helper.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"

namespace ticketstest {
namespace {

using EKind = CTournamentTicketsViewPage::EKind;

// Cash tickets replacing the fixture's: 9301's flops played exceed those
// allowed; it is good for game 206 alone.
constexpr const char* kOverplayedTickets = R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": [
  [9101, "Omaha one", 8000, 8000, 4102444800, 800, 2, 10, {"game": "Omaha"}, "active", 1767000000, 0],
  [9103, "Omaha both", 8000, 9000, 4102444800, 900, 0, 5, {"game": "Omaha", "variant": "trad"}, "active", 1767000000, 0],
  [9301, "Overplayed", 8000, 8000, 4102444800, 800, 12, 10, {"game": "Omaha"}, "active", 1767000000, 0]
]}})";
// Tournament tickets replacing the fixture's, and queues of one seat count
// per tag, for the icon rules.
constexpr const char* kSeatTickets = R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
  [7101, "Jackpot 1", 4102444800, 100, {"tags": ["A"], "trnids": []}, "active", 1767000000],
  [7301, "Five", 4102444800, 100, {"tags": ["five"], "trnids": []}, "active", 1767000000],
  [7302, "Two", 4102444800, 100, {"tags": ["two"], "trnids": []}, "active", 1767000000],
  [7303, "Three", 4102444800, 100, {"tags": ["three"], "trnids": []}, "active", 1767000000],
  [7304, "None", 4102444800, 100, {"tags": ["none"], "trnids": []}, "active", 1767000000]
]}})";
constexpr const char* kSeatQueues = R"({"tags": ["getsngs", "ok"], "payLoad": {"games": [
  {"sngid": 91, "tournamentType": "SNG", "buyIn": 100, "minimumPlayers": 5, "tournamentTags": ["five"]},
  {"sngid": 92, "tournamentType": "SNG", "buyIn": 100, "minimumPlayers": 5, "tournamentTags": ["five", "x"]},
  {"sngid": 93, "tournamentType": "SNG", "buyIn": 100, "minimumPlayers": 2, "tournamentTags": ["two"]},
  {"sngid": 94, "tournamentType": "SNG", "buyIn": 100, "minimumPlayers": 3, "tournamentTags": ["three"]}]}})";

// The lobby's buy-in gate: -1 while the reality check cannot be answered.
class CJurisdictionDouble : public tndpokerlib::ITndPokerJurisdictionService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  int32_t GetBuyInRealityCheckState(int64_t) override { return state; }
  int64_t RequestBuyInRealityCheck() override { return 0; }
  std::shared_ptr<CTndVariant> GetRealityCheckResult(int64_t) override { return nullptr; }
  bool AcknowledgeRealityCheck(int64_t) override { return true; }
  bool IsComplianceBarActive() override { return false; }
  bool ShowsComplianceBarOnTableWindows() override { return false; }
  float GetComplianceBarHeightRatio(int32_t) override { return 0.0f; }
  bool IsStarted() override { return true; }

  int32_t state = 0;
};

// The details views of the real category pages, opened on the running
// window over a store fed with the server's texts.
class TicketDetailsTest : public CTicketsPagesTest {
 protected:
  void SetUp() override {
    CTicketsPagesTest::SetUp();
    if (HasFatalFailure()) return;
    const auto ids = tndpokerlib::CTndPokerTicketHelper::ContainerTextIds();
    helper().SetClock([] { return kNow; });
    helper().Init(&ids, m_texts, nullptr);
    RegisterTicketsCategoryPages();
  }
  void TearDown() override {
    CTicketsPagesTest::TearDown();
    for (int32_t kind = 1; kind <= 4; ++kind) TalmirGetTicketDetailsViewFactories().Set(kind, nullptr);
    helper().SetClock(nullptr);
  }
  static tndpokerlib::CTndPokerTicketHelper& helper() { return tndpokerlib::CTndPokerTicketHelper::GetInstance(); }

  STalmirSelectorServices GateServices() {
    STalmirSelectorServices services = Services();
    services.jurisdiction = &m_gate;
    return services;
  }
  CCashGamesTicketsViewPage* OpenCashPage() {
    auto made = std::make_unique<CCashGamesTicketsViewPage>(GateServices());
    CCashGamesTicketsViewPage* raw = made.get();
    page = std::move(made);
    page->SetPageData(CategoryData(2));
    page->SetPagesContainer(m_pageView.get());
    EXPECT_TRUE(page->Create(m_pageView, m_definitions));
    EXPECT_TRUE(raw->SetCashGamesTicketsFilter(CashList({9101})));
    EXPECT_TRUE(raw->Show(true));
    ExchangeWithPage();
    return raw;
  }
  CTournamentTicketsViewPage* OpenTournamentPage(EKind kind) {
    CTndVariant data;
    data.DeepCopyFrom(CategoryData(CTournamentTicketsViewPage::CategoryTypeOf(kind)));
    data.SetKey("ticketsFilterItems", ParseJson(kStackTournamentFilterItems));
    auto made = std::make_unique<CTournamentTicketsViewPage>(kind, GateServices());
    CTournamentTicketsViewPage* raw = made.get();
    page = std::move(made);
    page->SetPageData(data);
    page->SetPagesContainer(m_pageView.get());
    EXPECT_TRUE(page->Create(m_pageView, m_definitions));
    EXPECT_TRUE(raw->SetTournamentTicketsFilter(TournamentList({7101})));
    EXPECT_TRUE(raw->Show(true));
    ExchangeWithPage();
    return raw;
  }
  libvint::CDisplayObject* Named(const std::string& name) const {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name.c_str()));
  }
  std::string Text(const std::string& name) const {
    auto* text = dynamic_cast<libvint::CTextField*>(Named(name));
    return text != nullptr ? text->GetText().c_str() : "<none>";
  }
  bool Shown(const std::string& name) const {
    libvint::CDisplayObject* object = Named(name);
    return object != nullptr && object->IsVisible();
  }
  // The details list's bound rows, top to bottom.
  std::vector<libvint::CDisplayObject*> DetailRows(const std::string& view) {
    Draw();
    std::vector<libvint::CDisplayObject*> rows;
    auto* list = dynamic_cast<libvint::CListView*>(Named(view + "GamesListView"));
    if (list == nullptr || list->GetDataProvider() == nullptr) return rows;
    for (int32_t i = 0; i < list->GetNumChildren(); ++i) {
      auto* row = dynamic_cast<libvint::CDisplayObject*>(list->GetChildAt(i).get());
      if (row != nullptr && row->IsVisible()) rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->GetY() < b->GetY(); });
    return rows;
  }
  std::vector<settingstest::CWindowMessageQueue::SMessage> Click(libvint::CDisplayObject* object) {
    ClickObject(object);
    return ExchangeWithPage();
  }

  // The play buttons' green inside the rows' buttons.
  static int32_t PixelsOfPlayButtons(const platform::gpu::SRgbaImage& frame,
                                     const std::vector<libvint::CDisplayObject*>& rows) {
    int32_t found = 0;
    for (libvint::CDisplayObject* row : rows) {
      libvint::CDisplayObject* button = Part(row, "2");
      if (button == nullptr) continue;
      libvint::SRect bounds;
      button->GetBounds(nullptr, bounds);
      for (int32_t y = std::max(0, bounds.top); y < std::min(frame.height, bounds.bottom); ++y)
        for (int32_t x = std::max(0, bounds.left); x < std::min(frame.width, bounds.right); ++x) {
          const SPixel pixel = PixelAt(frame, x, y);
          found += pixel.r < 0x40 && pixel.g > 0x70 && pixel.g < 0x90 && pixel.b < 0x40;
        }
    }
    return found;
  }

  static uint32_t HiddenOf(EKind kind) {
    return kind == EKind::Jackpot ? GM_TNDPOKER_TRIDORA_TICKET_DETAILS_VIEW_HIDDEN
                                  : GM_TNDPOKER_SNG_TICKET_DETAILS_VIEW_HIDDEN;
  }
  static const CTndVariant& Posted(const std::vector<settingstest::CWindowMessageQueue::SMessage>& seen, uint32_t id) {
    static const CTndVariant kNone;
    for (const auto& message : seen)
      if (message.id == id) return message.data;
    return kNone;
  }

  CJurisdictionDouble m_gate;
};

TEST_F(TicketDetailsTest, CashDetailsListTheGamesAndPlayOpensTheGameWithTheTicket) {
  ASSERT_NO_FATAL_FAILURE(Feed(kOverplayedTickets));
  CCashGamesTicketsViewPage* cash = OpenCashPage();
  const std::string view = "lobbyCashGamesTicketDetailsView";
  ASSERT_TRUE(cash->ShowTicketDetails(9103));
  EXPECT_EQ(IdsOf(ExchangeWithPage()), std::vector<uint32_t>{GM_TNDPOKER_CASH_GAMES_TICKET_DETAILS_VIEW_SHOWN});
  EXPECT_TRUE(Shown(view));
  EXPECT_EQ(Text(view + "TextTicketName"), "Omaha both");
  EXPECT_EQ(Text(view + "TextFlopsLeftValue"), "5 flops left");
  EXPECT_EQ(Text(view + "TicketItemExpiredDateValue"), helper().GetExpirationText(4102444800).c_str());
  // 9103 takes Omaha stakes 8000 to 9000: games 206 and 207, by id.
  std::vector<libvint::CDisplayObject*> rows = DetailRows(view);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(TextAt(rows[0], "1"), "Omaha PL 2/4");
  EXPECT_EQ(TextAt(rows[1], "1"), "Omaha PL 5/10");
  EXPECT_EQ(TextAt(rows[0], "0"), "Omaha");
  const platform::gpu::SRgbaImage frame = Draw();
  EXPECT_GT(PixelsOfPlayButtons(frame, rows), 0);
  EXPECT_TRUE(
      platform::gpu::WritePngFile(platform::folders::ExecutableDirectory() + "/ticket_details_cash.png", frame));

  // Opening the shown ticket again changes nothing; another ticket refills the panel.
  EXPECT_TRUE(cash->ShowTicketDetails(9103));
  EXPECT_TRUE(IdsOf(ExchangeWithPage()).empty());
  ASSERT_TRUE(cash->ShowTicketDetails(9301));
  EXPECT_EQ(Text(view + "TextTicketName"), "Overplayed");
  EXPECT_EQ(Text(view + "TextFlopsLeftValue"), "0 flops left") << "played beyond allowed";
  rows = DetailRows(view);
  ASSERT_EQ(rows.size(), 1u);

  const auto seen = Click(Part(rows[0], "2"));
  ASSERT_EQ(IdsOf(seen), (std::vector<uint32_t>{GM_TNDPOKER_PLAY_CASH_GAME_TICKET,
                                                GM_TNDPOKER_CASH_GAMES_TICKET_DETAILS_VIEW_HIDDEN}));
  const CTndVariant& played = Posted(seen, GM_TNDPOKER_PLAY_CASH_GAME_TICKET);
  EXPECT_EQ(TndRecord::UInt32Member(played, "id"), 206u);
  EXPECT_EQ(TndRecord::UInt64Member(played, "ticket"), 9301u);
  EXPECT_FALSE(Shown(view));
}

TEST_F(TicketDetailsTest, QueueDetailsListTheirQueuesAndPlayOpensTheBuyIn) {
  struct SCase {
    EKind kind;
    const char* view;
    uint32_t ticket;
    std::vector<std::string> rows;  // the row text at path "0" (jackpot) or "1" (sit-and-go)
    uint32_t playMessage;
    uint32_t firstQueue;
  };
  const SCase cases[] = {
      {EKind::Jackpot,
       "lobbyTridoraTicketDetailsView",
       7101,
       {"€1  Jackpot"},
       tndpokerlib::VRM_TNDPOKERLIB_SHOW_TRIDORA_BUYIN_POPUP,
       71},
      {EKind::SitAndGo,
       "lobbySngTicketDetailsView",
       7101,
       {"Heads-up (2 seats)", "5 seats"},
       tndpokerlib::VRM_TNDPOKERLIB_SHOW_SNG_BUYIN_POPUP,
       81},
      // Without tags no queue matches.
      {EKind::Jackpot, "lobbyTridoraTicketDetailsView", 7111, {}, 0, 0},
      {EKind::SitAndGo, "lobbySngTicketDetailsView", 7111, {}, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.view) + " " + std::to_string(c.ticket));
    CTournamentTicketsViewPage* tour = OpenTournamentPage(c.kind);
    ASSERT_TRUE(tour->ShowTicketDetails(c.ticket));
    ExchangeWithPage();
    const std::vector<libvint::CDisplayObject*> rows = DetailRows(c.view);
    ASSERT_EQ(rows.size(), c.rows.size());
    const char* textPath = c.kind == EKind::Jackpot ? "0" : "1";
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(TextAt(rows[i], textPath), c.rows[i]) << i;
    if (!rows.empty()) {
      const auto seen = Click(Part(rows[0], c.kind == EKind::Jackpot ? "1" : "2"));
      ASSERT_EQ(IdsOf(seen), (std::vector<uint32_t>{c.playMessage, HiddenOf(c.kind)}));
      EXPECT_EQ(Posted(seen, c.playMessage).ToUInt32(), c.firstQueue);
      EXPECT_FALSE(Shown(c.view));
    }
    page.reset();
    ExchangeWithPage();
  }
}

TEST_F(TicketDetailsTest, SitAndGoSeatIconsFollowTheQueuesSeatCounts) {
  const std::string view = "lobbySngTicketDetailsView";
  auto icons = [&] {
    return std::vector<bool>{Shown(view + "TicketItemGameTypeIcon0"), Shown(view + "TicketItemGameTypeSeparator"),
                             Shown(view + "TicketItemGameTypeIcon1")};
  };
  for (const char* body : {kSeatTickets, kSeatQueues}) ASSERT_NO_FATAL_FAILURE(Feed(body));
  struct SCase {
    uint32_t ticket;
    std::vector<bool> icons;
  };
  const SCase cases[] = {
      {7101, {true, true, true}},     // queues of 2 and of 5 seats
      {7301, {true, false, false}},   // only 5 seats
      {7302, {false, false, true}},   // only 2 seats
      {7303, {false, false, false}},  // 3 seats: neither
      {7304, {false, false, false}},  // no queue
  };
  CTournamentTicketsViewPage* tour = OpenTournamentPage(EKind::SitAndGo);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.ticket);
    ASSERT_TRUE(tour->ShowTicketDetails(c.ticket));
    ExchangeWithPage();
    EXPECT_EQ(Text(view + "TicketItemBuyInText"), "€1");
    EXPECT_EQ(icons(), c.icons);
    if (c.ticket == 7303) {
      const std::vector<libvint::CDisplayObject*> rows = DetailRows(view);
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(TextAt(rows[0], "1"), "5 seats") << "any count but 2 reads five seats";
    }
    EXPECT_EQ(IdsOf(Click(Named(view + "ButtonClose"))),
              std::vector<uint32_t>{GM_TNDPOKER_SNG_TICKET_DETAILS_VIEW_HIDDEN});
  }
}

TEST_F(TicketDetailsTest, BlockedBuyInsDisablePlayAndClearTheRowsGameIds) {
  CTournamentTicketsViewPage* tour = OpenTournamentPage(EKind::SitAndGo);
  const std::string view = "lobbySngTicketDetailsView";
  ASSERT_TRUE(tour->ShowTicketDetails(7101));
  ExchangeWithPage();
  std::vector<libvint::CDisplayObject*> rows = DetailRows(view);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(Part(rows[0], "2")->IsEnabled());
  EXPECT_EQ(TndRecord::UInt32Member(Part(rows[0], "2")->GetTag(), "gameId"), 81u);

  // Reopened while the gate answers -1: the recycled rows keep no game id.
  m_gate.state = -1;
  const auto closed = Click(Named(view + "ButtonClose"));
  EXPECT_EQ(IdsOf(closed), std::vector<uint32_t>{GM_TNDPOKER_SNG_TICKET_DETAILS_VIEW_HIDDEN});
  ASSERT_TRUE(tour->ShowTicketDetails(7101));
  ExchangeWithPage();
  rows = DetailRows(view);
  ASSERT_EQ(rows.size(), 2u);
  for (libvint::CDisplayObject* row : rows) {
    EXPECT_FALSE(Part(row, "2")->IsEnabled());
    EXPECT_EQ(TndRecord::UInt32Member(Part(row, "2")->GetTag(), "gameId"), 0u);
  }
  EXPECT_TRUE(IdsOf(Click(Part(rows[0], "2"))).empty()) << "no buy-in while blocked";
  EXPECT_TRUE(Shown(view));
}

TEST_F(TicketDetailsTest, PanelsCloseOnDisconnectionAndNeedATicketToReopen) {
  CCashGamesTicketsViewPage* cash = OpenCashPage();
  const std::string view = "lobbyCashGamesTicketDetailsView";
  ASSERT_TRUE(cash->ShowTicketDetails(9101));
  ExchangeWithPage();
  ASSERT_TRUE(Shown(view));
  EXPECT_EQ(page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant()), -1);
  EXPECT_FALSE(Shown(view));
  EXPECT_EQ(IdsOf(ExchangeWithPage()), std::vector<uint32_t>{GM_TNDPOKER_CASH_GAMES_TICKET_DETAILS_VIEW_HIDDEN});
  auto* list = dynamic_cast<libvint::CListView*>(Named(view + "GamesListView"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetDataProvider(), nullptr);
  // Hidden, the panel sees no clicks; a ticket reopens it.
  EXPECT_EQ(page->OnMessage(Named(view + "ButtonClose"), platform::kMsgLeftButtonUp, CTndVariant()), -1);
  ASSERT_TRUE(cash->ShowTicketDetails(9101));
  EXPECT_TRUE(Shown(view));
  // Hiding the page closes the panel.
  ASSERT_TRUE(cash->Show(false));
  EXPECT_FALSE(Shown(view));
}

}  // namespace
}  // namespace ticketstest
