#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/tickets/mtt_ticket_details_view.h"
#include "app/tickets/register_tickets_views.h"
#include "app/tickets/ticket_details_view_factories.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/app/tickets/tickets_pages_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/poker_ticket_helper.h"
#include "libvint/animation/juggler.h"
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

namespace ticketstest {
namespace {

// Tournament tickets for the valid tournaments: 7401 takes any tournament
// of buy-in 500 tagged M, 7402 only the one whose id is above 2^32.
constexpr const char* kMttTickets = R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
  [7101, "Jackpot 1", 4102444800, 100, {"tags": ["A"], "trnids": []}, "active", 1767000000],
  [7401, "Sunday 5", 4102444800, 500, {"tags": ["M"], "trnids": []}, "active", 1767000000],
  [7402, "Big id", 4102444800, 500, {"tags": ["M"], "trnids": [4294967301]}, "active", 1767000000]
]}})";

// One "trnupdate" push of a tournament relative to kNow.
std::string Tournament(uint64_t id, const char* name, int64_t start, const std::string& more = "") {
  return R"({"tags": ["trnupdate"], "payLoad": {"trid": )" + std::to_string(id) + R"(, "tname": ")" + name +
         R"(", "tournamentType": "MTT", "buyIn": 500, "tournamentTags": ["M"], "time": )" +
         std::to_string(kNow + start) + (more.empty() ? "" : ", " + more) + "}}";
}

class MttTicketDetailsTest : public TicketDetailsTest {
 protected:
  static constexpr const char* kView = "lobbyMttTicketDetailsView";

  void SetUp() override {
    TicketDetailsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Feed(kMttTickets));
    const std::string closes = R"("registrationCloses": )";
    for (const std::string& body : {
             Tournament(4294967301u, "Big id", 7200, closes + std::to_string(kNow + 9000)),
             Tournament(11, "Soon", 3599),
             Tournament(12, "In an hour", 3600),
             Tournament(13, "Late reg over", -600, closes + std::to_string(kNow - 1)),
             Tournament(19, "Late reg", -100, closes + std::to_string(kNow + 61)),
             Tournament(20, "Registered", 3599, R"("__registered": true)"),
             Tournament(21, "Dearer", 3599, R"("buyIn": 600)"),
             Tournament(22, "Other tag", 3599, R"("tournamentTags": ["N"])"),
             Tournament(24, "Opens later", 7000, R"("registrationOpens": )" + std::to_string(kNow + 100)),
         })
      ASSERT_NO_FATAL_FAILURE(Feed(body));
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (libvint::CDisplayObject* row : DetailRows(kView)) names.push_back(TextAt(row, "2"));
    return names;
  }
};

TEST_F(MttTicketDetailsTest, ValidTournamentsListInStartOrderAndRegisterOpensTheLobby) {
  CTournamentTicketsViewPage* tour = OpenTournamentPage(EKind::Tournament);
  ASSERT_TRUE(tour->ShowTicketDetails(7401));
  EXPECT_EQ(IdsOf(ExchangeWithPage()), std::vector<uint32_t>{GM_TNDPOKER_MTT_TICKET_DETAILS_VIEW_SHOWN});
  EXPECT_EQ(Text(std::string(kView) + "TextTicketName"), "Sunday 5");
  EXPECT_EQ(Text(std::string(kView) + "TextTicketBuyInValue"), "€5");
  // Registered, dearer, otherwise tagged and closed tournaments are left out.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Late reg", "Soon", "In an hour", "Opens later", "Big id"}));
  std::vector<libvint::CDisplayObject*> rows = DetailRows(kView);
  EXPECT_EQ(TextAt(rows[0], "1/1"), "Late reg. ends in");
  EXPECT_EQ(TextAt(rows[0], "1/2"), "2m");
  EXPECT_EQ(TextAt(rows[1], "1/1"), "Starts in");
  EXPECT_EQ(TextAt(rows[1], "1/2"), "1h 0m");
  EXPECT_EQ(TextAt(rows[2], "1/1"), "Starts");
  EXPECT_EQ(TextAt(rows[2], "1/2"), "21 Sep, 15:13");
  // Registration not open yet: listed, but its button is off and names no tournament.
  EXPECT_EQ(TextAt(rows[3], "1/1"), "Registration opens in");
  EXPECT_FALSE(Part(rows[3], "3")->IsEnabled());
  EXPECT_EQ(TndRecord::UInt64Member(Part(rows[3], "3")->GetTag(), "gameId"), 0u);
  EXPECT_TRUE(Part(rows[2], "3")->IsEnabled());
  const platform::gpu::SRgbaImage frame = Draw();
  EXPECT_TRUE(platform::gpu::WritePngFile(platform::folders::ExecutableDirectory() + "/ticket_details_mtt.png", frame));
  // The first column's colour: available while it starts within the hour, the default after.
  auto columnPixel = [&](libvint::CDisplayObject* row) {
    libvint::SRect bounds;
    Part(row, "1")->GetBounds(nullptr, bounds);
    return PixelAt(frame, bounds.left + 2, bounds.bottom - 2);
  };
  const SPixel available = columnPixel(rows[1]);
  const SPixel later = columnPixel(rows[2]);
  EXPECT_TRUE(available.r == 0x2E && available.g == 0x7D && available.b == 0x32);
  EXPECT_TRUE(later.r == 0x2E && later.g == 0x3B && later.b == 0x4A);

  EXPECT_TRUE(IdsOf(Click(Part(rows[3], "3"))).empty()) << "a disabled register does nothing";
  const auto seen = Click(Part(rows[4], "3"));
  ASSERT_EQ(IdsOf(seen), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY,
                                                GM_TNDPOKER_MTT_TICKET_DETAILS_VIEW_HIDDEN}));
  EXPECT_EQ(Posted(seen, tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY).ToUInt64(), 4294967301u) << "whole 64 bits";

  // The ticket limited to the tournament above 2^32 lists it alone.
  ASSERT_TRUE(tour->ShowTicketDetails(7402));
  ExchangeWithPage();
  EXPECT_EQ(Names(), std::vector<std::string>{"Big id"});
}

TEST_F(MttTicketDetailsTest, TheListRefreshesEveryThirtySecondsOnlyWhileShown) {
  CTournamentTicketsViewPage* tour = OpenTournamentPage(EKind::Tournament);
  libvint::CJuggler juggler;
  CMttTicketDetailsView view(Services());
  view.SetJuggler(&juggler);
  view.SetParentObject(tour->GetCurrentSet()->root.get());
  ASSERT_TRUE(view.Create(m_stage->FindObjectByNameShared(kView), m_definitions));
  view.SetTicketId(7401);
  ASSERT_TRUE(view.Show(true));
  // What reached the window, handed to the view as its page would.
  auto exchange = [&] {
    std::vector<uint32_t> ids;
    m_stage->PostMessage(kDelivered, CTndVariant());
    for (auto& message : m_queue->TakeUntil(kDelivered)) {
      view.OnMessage(message.sender, message.id, message.data);
      if (message.id >= 100000 && message.id != kDelivered) ids.push_back(message.id);
    }
    return ids;
  };
  auto advance = [&](int64_t ms) {
    for (; ms > 0; ms -= 500) juggler.AdvanceTime(std::min<int64_t>(500, ms));
  };
  EXPECT_EQ(exchange(), std::vector<uint32_t>{GM_TNDPOKER_MTT_TICKET_DETAILS_VIEW_SHOWN});
  ASSERT_EQ(view.GetTournamentsProvider()->GetCount(), 5);
  ASSERT_NO_FATAL_FAILURE(Feed(Tournament(23, "New one", 4000)));
  EXPECT_EQ(view.GetTournamentsProvider()->GetCount(), 5) << "table changes wait for the refresh";
  advance(29500);
  EXPECT_TRUE(exchange().empty());
  advance(1000);
  EXPECT_EQ(exchange(), std::vector<uint32_t>{GM_TNDPOKER_MTT_TICKET_DETAILS_STEP});
  EXPECT_EQ(view.GetTournamentsProvider()->GetCount(), 6);
  advance(30000);
  EXPECT_EQ(exchange(), std::vector<uint32_t>{GM_TNDPOKER_MTT_TICKET_DETAILS_STEP}) << "and again";
  // Hidden, the pending refresh is dropped; a step that still arrives changes nothing.
  ASSERT_TRUE(view.Show(false));
  EXPECT_EQ(exchange(), std::vector<uint32_t>{GM_TNDPOKER_MTT_TICKET_DETAILS_VIEW_HIDDEN});
  advance(60000);
  EXPECT_TRUE(exchange().empty());
  EXPECT_EQ(view.OnMessage(nullptr, GM_TNDPOKER_MTT_TICKET_DETAILS_STEP, CTndVariant()), -1);
  EXPECT_EQ(view.GetTournamentsProvider()->GetCount(), 0);
}

TEST_F(MttTicketDetailsTest, ScheduleTextsFollowTheServerClock) {
  CTournamentTicketsViewPage* tour = OpenTournamentPage(EKind::Tournament);
  CMttTicketDetailsView view(Services());
  view.SetParentObject(tour->GetCurrentSet()->root.get());
  ASSERT_TRUE(view.Create(m_stage->FindObjectByNameShared(kView), m_definitions));
  CMttTicketDetailsView::CGamesListDataProvider& provider = *view.GetTournamentsProvider();
  const uint32_t kUnset = 0x12345678;
  const uint32_t kDefault = provider.DefaultColour();
  const uint32_t kAvailable = provider.AvailableColour();
  const uint32_t kClosed = provider.ClosedColour();
  ASSERT_NE(kAvailable, kClosed);
  auto at = [](int64_t d) { return std::to_string(kNow + d); };
  struct SCase {
    std::string record;
    uint32_t colour;
    std::string schedule;
    std::string time;
  };
  const SCase cases[] = {
      {R"({"time": )" + at(3600) + "}", kDefault, "Starts", "21 Sep, 15:13"},
      {R"({"time": )" + at(3599) + "}", kAvailable, "Starts in", "1h 0m"},
      {R"({"time": )" + at(3570) + "}", kAvailable, "Starts in", "1h 0m"},
      {R"({"time": )" + at(61) + "}", kAvailable, "Starts in", "2m"},
      {R"({"time": )" + at(120) + "}", kAvailable, "Starts in", "2m"},
      {R"({"time": )" + at(7200) + R"(, "registrationOpens": )" + at(10) + "}", kDefault, "Registration opens in",
       "1m"},
      {R"({"time": )" + at(90000) + R"(, "registrationOpens": )" + at(4000) + "}", kDefault, "Registration opens",
       "21 Sep, 15:20"},
      // Late registration still open at equality.
      {R"({"time": )" + at(-100) + R"(, "registrationCloses": )" + at(0) + "}", kAvailable, "Late reg. ends in", "0m"},
      {R"({"time": )" + at(-100) + R"(, "registrationCloses": )" + at(-1) + "}", kClosed, "Running for", "2m"},
      {R"({"time": )" + at(-100) + "}", kClosed, "Running for", "2m"},
      {R"({"time": )" + at(-100) + R"(, "tournamentStatus": "ENDED", "tournamentEnded": )" + at(-50) + "}", kClosed,
       "Ran for", "1m"},
      // An end before the start is no negative duration.
      {R"({"time": )" + at(-100) + R"(, "tournamentStatus": "ENDED", "tournamentEnded": )" + at(-5000) + "}", kClosed,
       "Ran for", "0m"},
      {R"({"time": )" + at(-100) + R"(, "tournamentStatus": "ENDED"})", kClosed, "Ran for", "<unset>"},
      {R"({"time": )" + at(-100) + R"(, "tournamentStatus": "Ended"})", kClosed, "Running for", "2m"},
      {R"({"tname": "no time"})", kUnset, "<unset>", "<unset>"},
      // A start beyond the calendar shows its last day, not a wrapped date.
      {R"({"time": 18446744073709551000})", kDefault, "Starts", "31 Dec, 23:59"},
  };
  for (const SCase& c : cases) {
    uint32_t colour = kUnset;
    TTndString<char> schedule = "<unset>";
    TTndString<char> time = "<unset>";
    provider.FormatSchedule(ParseJson(c.record), colour, schedule, time);
    EXPECT_EQ(colour, c.colour) << c.record;
    EXPECT_EQ(schedule.c_str(), c.schedule) << c.record;
    EXPECT_EQ(time.c_str(), c.time) << c.record;
  }
  // An offset of +60 minutes moves dates, not durations.
  provider.SetTimeZoneOffset(3600);
  for (const auto& [record, expected] : std::vector<std::pair<std::string, std::string>>{
           {R"({"time": )" + at(3600) + "}", "21 Sep, 16:13"}, {R"({"time": )" + at(61) + "}", "2m"}}) {
    uint32_t colour = 0;
    TTndString<char> schedule;
    TTndString<char> time;
    provider.FormatSchedule(ParseJson(record), colour, schedule, time);
    EXPECT_EQ(time.c_str(), expected) << record;
  }
}

}  // namespace
}  // namespace ticketstest
