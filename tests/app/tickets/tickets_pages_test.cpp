#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/tickets/register_tickets_views.h"
#include "app/tickets/ticket_details_view_factories.h"
#include "tests/app/tickets/tickets_pages_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/poker_ticket_helper.h"

namespace ticketstest {
namespace {

using EKind = CTournamentTicketsViewPage::EKind;

// Card parts (assets/tickets/tickets_pages_records.rdfi).
constexpr const char* kSecondTicket = "0";
constexpr const char* kLabels = "4";
constexpr const char* kName = "4/0";
constexpr const char* kBuyIn = "4/1";
constexpr const char* kFlops = "4/2";
constexpr const char* kExpiryLabel = "4/3";
constexpr const char* kExpiryText = "4/4";
constexpr const char* kGameLabel = "5";
constexpr const char* kCounter = "6";
constexpr const char* kCounterText = "7";
constexpr const char* kOverlay0 = "3";
constexpr const char* kOverlay1 = "1";
constexpr const char* kExpired = "8";
constexpr const char* kCompleted = "9";
constexpr const char* kGameType = "11";
constexpr const char* kVariant0 = "12";
constexpr const char* kVariant1 = "13";
constexpr const char* kSeparator = "14";

constexpr uint32_t kRed = 0xC62828;
constexpr uint32_t kGreen = 0x1A5C3B;

// The page tests read expiry texts from the process-wide helper on the test's clock.
class TicketsPagesTest : public CTicketsPagesTest {
 protected:
  void SetUp() override {
    CTicketsPagesTest::SetUp();
    if (HasFatalFailure()) return;
    const auto ids = tndpokerlib::CTndPokerTicketHelper::ContainerTextIds();
    helper().SetClock([] { return kNow; });
    helper().Init(&ids, m_texts, nullptr);
  }
  void TearDown() override {
    CTicketsPagesTest::TearDown();
    helper().SetClock(nullptr);
  }
  static tndpokerlib::CTndPokerTicketHelper& helper() { return tndpokerlib::CTndPokerTicketHelper::GetInstance(); }

  // Pixels of a colour inside an object's bounds.
  static int32_t Count(const platform::gpu::SRgbaImage& frame, libvint::CDisplayObject* object, uint32_t rgb) {
    if (object == nullptr) return 0;
    libvint::SRect bounds;
    object->GetBounds(nullptr, bounds);
    int32_t found = 0;
    for (int32_t y = std::max(0, bounds.top); y < std::min(frame.height, bounds.bottom); ++y)
      for (int32_t x = std::max(0, bounds.left); x < std::min(frame.width, bounds.right); ++x) {
        const SPixel pixel = PixelAt(frame, x, y);
        const auto near = [](uint8_t value, uint32_t wanted) { return value + 8u >= wanted && value <= wanted + 8u; };
        found += near(pixel.r, (rgb >> 16) & 0xFF) && near(pixel.g, (rgb >> 8) & 0xFF) && near(pixel.b, rgb & 0xFF);
      }
    return found;
  }
  static float TopMargin(libvint::CDisplayObject* card, const char* path) {
    libvint::CDisplayObject* part = Part(card, path);
    return part != nullptr && part->GetLayoutParams() != nullptr ? part->GetLayoutParams()->m_topMargin : -1;
  }
};

const std::vector<uint32_t> kRowsCash = {9101, 9102, 9104, 9105, 9106, 9107, 9108, 9109, 9110, 9111};

TEST_F(TicketsPagesTest, CashRowsShowCountersStatesAndNamesInPixels) {
  CCashGamesTicketsViewPage* cash = MakeCashPage();
  ASSERT_TRUE(cash->SetCashGamesTicketsFilter(CashList(kRowsCash)));
  ASSERT_TRUE(cash->Show(true));
  EXPECT_EQ(IdsOf(ExchangeWithPage()), std::vector<uint32_t>{GM_TNDPOKER_CASH_GAMES_TICKETS_PAGE_SHOWN});
  // Seven stacks, three a row: three rows and the empty bottom row.
  auto provider = cash->GetProvider();
  EXPECT_EQ(provider->GetCount(), 4);
  EXPECT_EQ(provider->GetItemViewType(3), CTicketsListViewDataProvider::kEmptyBottomRow);
  EXPECT_EQ(provider->GetItemViewType(2), CTicketsListViewDataProvider::kStackRow);
  const platform::gpu::SRgbaImage frame = Draw();
  ASSERT_TRUE(platform::gpu::WritePngFile(PicturePath("tickets_page_rows.png"), frame));
  struct SCard {
    int32_t row;
    int32_t card;
    const char* name;
    const char* buyIn;
    bool counter;
    const char* flops;
    bool gameLabel;
    bool overlay0;
    bool expired;
    const char* expiryLabel;
    const char* expiryText;
  };
  const SCard cards[] = {
      // Twice the minimum stake of 1, the two no-game tickets; the shown ticket expires in 10 s.
      {0, 0, "Zed no game", "€50", true, "10 flops left", false, false, false, "Expires in", "1 hours"},
      {0, 1, "€100 NL/PL/FL", "€30", true, "<hidden>", true, false, false, "Expires in", "1 hours"},
      {0, 2, "€200 NL", "€30", true, "<hidden>", true, false, false, "Expires in", "1 hours"},
      {1, 0, "Omaha PL 2/4", "€7", true, "1 flops left", true, false, false, "Expires in", "1 hours"},
      // Expiring exactly now: still active on the cash page, and given by its date.
      {1, 1, "Stud now", "€3", false, "10 flops left", false, false, false, "Expires", "Sep 21"},
      {1, 2, "Omaha PL 2/4", "€8", false, "7 flops left", true, true, false, "Expires", "Jan 1"},
      {2, 0, "Stud past", "€3", false, "Expired", false, true, true, "Expires", "Sep 21"},
  };
  for (const SCard& c : cards) {
    SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.card) + " " + c.name);
    libvint::CDisplayObject* card = Card(c.row, c.card);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->IsVisible());
    EXPECT_EQ(TextAt(card, kName), c.name);
    EXPECT_EQ(TextAt(card, kBuyIn), c.buyIn);
    EXPECT_EQ(ShownAt(card, kCounter), c.counter);
    EXPECT_EQ(ShownAt(card, kCounterText), c.counter);
    if (c.counter) {
      EXPECT_EQ(TextAt(card, kCounterText), "2");
    }
    EXPECT_EQ(ShownAt(card, kSecondTicket), c.counter);
    EXPECT_EQ(ShownAt(card, kFlops) ? TextAt(card, kFlops) : "<hidden>", c.flops);
    EXPECT_EQ(ShownAt(card, kGameLabel), c.gameLabel);
    EXPECT_EQ(ShownAt(card, kOverlay0), c.overlay0);
    EXPECT_FALSE(ShownAt(card, kOverlay1)) << "no stack of several is inactive here";
    EXPECT_EQ(ShownAt(card, kExpired), c.expired);
    EXPECT_FALSE(ShownAt(card, kCompleted));
    EXPECT_EQ(TopMargin(card, kLabels), c.counter ? 16 : 10);
    if (c.expired) {
      EXPECT_EQ(TopMargin(card, kExpired), 10);
    }
    EXPECT_EQ(TextAt(card, kExpiryLabel), c.expiryLabel);
    EXPECT_EQ(TextAt(card, kExpiryText), c.expiryText);
    // What the player sees: the red counter only on stacks of several; the
    // green ticket dimmed under an overlay.
    EXPECT_EQ(Count(frame, Part(card, kCounter), kRed) > 100, c.counter);
    EXPECT_EQ(Count(frame, Part(card, "2"), kGreen) > 1000, !c.overlay0);
  }
  // The last row's two other cards are hidden; every card but a row's first has the items offset.
  EXPECT_FALSE(Card(2, 1)->IsVisible());
  EXPECT_FALSE(Card(2, 2)->IsVisible());
  EXPECT_EQ(Card(0, 0)->GetLayoutParams()->m_leftMargin, 0);
  EXPECT_EQ(Card(0, 1)->GetLayoutParams()->m_leftMargin, 12);
  EXPECT_EQ(Card(1, 2)->GetLayoutParams()->m_leftMargin, 12);
}

TEST_F(TicketsPagesTest, JackpotAndSitAndGoRowsShowGameTypesVariantsAndCounterAlphas) {
  const char* items = kStackTournamentFilterItems;
  CTournamentTicketsViewPage* jackpot = MakeTournamentPage(EKind::Jackpot, items);
  ASSERT_TRUE(jackpot->SetTournamentTicketsFilter(TournamentList({7101, 7109, 7110, 7104, 7111})));
  ASSERT_TRUE(jackpot->Show(true));
  EXPECT_EQ(IdsOf(ExchangeWithPage()), std::vector<uint32_t>{GM_TNDPOKER_TRIDORA_TICKETS_PAGE_SHOWN});
  // Five stacks: two landscape rows with the sixth card hidden, and the empty row.
  EXPECT_EQ(jackpot->GetProvider()->GetCount(), 3);
  Draw();
  EXPECT_FALSE(Card(1, 2)->IsVisible());
  struct SLabel {
    int32_t row;
    int32_t card;
    int32_t flags;
    const char* text;
  };
  // Flags 1 trad, 3 hidden, 2 lumora, 4 extreme, 0 shown as it was.
  for (const SLabel& c : {SLabel{0, 0, 1, "Hold'em"}, SLabel{0, 1, 3, "<hidden>"}, SLabel{0, 2, 2, "Lumora"},
                          SLabel{1, 0, 4, "Extreme"}, SLabel{1, 1, 0, ""}}) {
    libvint::CDisplayObject* card = Card(c.row, c.card);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(ShownAt(card, kGameType) ? TextAt(card, kGameType) : "<hidden>", c.text) << c.flags;
  }
  // In portrait the same five stacks make three rows.
  EXPECT_TRUE(jackpot->GetProvider()->SetOrientation(1));
  EXPECT_EQ(jackpot->GetProvider()->GetCount(), 3);
  EXPECT_EQ(jackpot->GetProvider()->GetItemsPerRow(), 2);
  EXPECT_EQ(jackpot->GetProvider()->GetItemViewType(2), CTicketsListViewDataProvider::kStackRow)
      << "no portrait filler";

  CTournamentTicketsViewPage* sng = MakeTournamentPage(EKind::SitAndGo, items);
  ASSERT_TRUE(sng->SetTournamentTicketsFilter(TournamentList({7105, 7101, 7102, 7106})));
  ASSERT_TRUE(sng->Show(true));
  ExchangeWithPage();
  Draw();
  // 7105 (flags 7, both variants), 7101+7102 (flags 1, counter at the active alpha), 7106 in play.
  libvint::CDisplayObject* both = Card(0, 0);
  libvint::CDisplayObject* first = Card(0, 1);
  libvint::CDisplayObject* inPlay = Card(0, 2);
  EXPECT_TRUE(ShownAt(both, kVariant0) && ShownAt(both, kVariant1) && ShownAt(both, kSeparator));
  EXPECT_TRUE(ShownAt(first, kVariant0));
  EXPECT_FALSE(ShownAt(first, kVariant1) || ShownAt(first, kSeparator));
  EXPECT_FLOAT_EQ(Part(first, kCounter)->GetAlpha(), 1.0f);
  EXPECT_TRUE(ShownAt(first, kCounter));
  EXPECT_FLOAT_EQ(Part(inPlay, kCounter)->GetAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(Part(inPlay, kCounterText)->GetAlpha(), 0.5f);
  EXPECT_TRUE(ShownAt(inPlay, kOverlay0));
}

TEST_F(TicketsPagesTest, CashTapsPlayExpandAndCloseByStagePixels) {
  CCashGamesTicketsViewPage* cash = MakeCashPage();
  ASSERT_TRUE(cash->SetCashGamesTicketsFilter(CashList({9101, 9102, 9104, 9106, 9109, 9110, 9111})));
  ASSERT_TRUE(cash->Show(true));
  ExchangeWithPage();
  Draw();
  const auto middleY = [this](int32_t row, int32_t card) {
    const libvint::SRect bounds = StageBounds(Card(row, card));
    return (bounds.top + bounds.bottom) / 2;
  };
  // One-ticket stacks without a single game (details: none yet), in play and expired: nothing.
  for (const auto& [row, card] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 0}, {1, 1}, {1, 2}}) {
    const libvint::SRect bounds = StageBounds(Card(row, card));
    EXPECT_EQ(IdsOf(TapAt((bounds.left + bounds.right) / 2, middleY(row, card))), std::vector<uint32_t>{})
        << row << "/" << card;
    EXPECT_FALSE(cash->IsExpanded());
  }
  // Between two cards: no card is hit.
  const libvint::SRect second = StageBounds(Card(0, 1));
  const libvint::SRect third = StageBounds(Card(0, 2));
  ASSERT_LT(second.right + 1, third.left);
  TapAt(second.right + 1, middleY(0, 1));
  EXPECT_FALSE(cash->IsExpanded());
  // The right edge of the third card belongs to it: its two tickets expand.
  TapAt(third.right, middleY(0, 2));
  ASSERT_TRUE(cash->IsExpanded());
  EXPECT_TRUE(cash->GetCurrentSet()->closeButton->IsVisible());
  EXPECT_EQ(cash->GetProvider()->GetCount(), 2) << "one row of two cards and the empty row";
  Draw();
  EXPECT_EQ(TextAt(Card(0, 0), kName), "Omaha PL 2/4");
  EXPECT_FALSE(Card(0, 2)->IsVisible());
  // A card of the expanded stack plays its own ticket at its one game.
  const libvint::SRect expanded = StageBounds(Card(0, 0));
  const auto played = TapAt(expanded.left + 3, middleY(0, 0));
  ASSERT_EQ(IdsOf(played), std::vector<uint32_t>{GM_TNDPOKER_PLAY_CASH_GAME_TICKET});
  const CTndVariant& payload = played.back().data;
  EXPECT_EQ(TndRecord::UInt32Member(payload, "id"), 206u);
  EXPECT_EQ(TndRecord::UInt64Member(payload, "ticket"), 9101u);
  // The close button rebuilds the stacks and hides itself.
  ClickObject(cash->GetCurrentSet()->closeButton);
  ExchangeWithPage();
  EXPECT_FALSE(cash->IsExpanded());
  EXPECT_FALSE(cash->GetCurrentSet()->closeButton->IsVisible());
  EXPECT_EQ(cash->GetProvider()->GetCount(), 3);
  // Expanded again, a change of the tickets table rebuilds and collapses.
  Draw();
  TapAt(third.left + 1, middleY(0, 2));
  ASSERT_TRUE(cash->IsExpanded());
  EXPECT_EQ(cash->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, CTndVariant()), -1);
  EXPECT_FALSE(cash->IsExpanded());
  EXPECT_EQ(cash->GetSortedStacks().size(), 6u);
  // A tap without a selection is consumed and changes nothing.
  EXPECT_EQ(cash->OnMessage(List(), libvint::CListView::kMessageSelectedItemClicked, ParseJson(R"({"x": 5})")), 0);
}

TEST_F(TicketsPagesTest, JackpotAndSitAndGoTapsOpenTheOnlyMatchingQueue) {
  struct SCase {
    EKind kind;
    std::vector<uint32_t> tickets;
    int32_t card;
    std::vector<uint32_t> ids;
    uint32_t queue;
  };
  const SCase cases[] = {
      // 7101: value 100 tagged A; the one jackpot queue of that buy-in carrying A.
      {EKind::Jackpot, {7101}, 0, {tndpokerlib::VRM_TNDPOKERLIB_SHOW_TRIDORA_BUYIN_POPUP}, 71},
      // Two sit-and-go queues match 7101: the details view, not registered here, so nothing.
      {EKind::SitAndGo, {7101}, 0, {}, 0},
      {EKind::SitAndGo, {7105, 7101}, 0, {tndpokerlib::VRM_TNDPOKERLIB_SHOW_SNG_BUYIN_POPUP}, 83},
      // Untagged: no queue. In play or expired: nothing. The tournament page opens details only.
      {EKind::Jackpot, {7111}, 0, {}, 0},
      {EKind::Jackpot, {7106}, 0, {}, 0},
      {EKind::Jackpot, {7103}, 0, {}, 0},
      {EKind::Tournament, {7101}, 0, {}, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " " + std::to_string(c.tickets.front()));
    CTournamentTicketsViewPage* tour = MakeTournamentPage(c.kind, kStackTournamentFilterItems);
    ASSERT_TRUE(tour->SetTournamentTicketsFilter(TournamentList(c.tickets)));
    ASSERT_TRUE(tour->Show(true));
    ExchangeWithPage();
    Draw();
    const libvint::SRect bounds = StageBounds(Card(0, c.card));
    const auto seen = TapAt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    EXPECT_EQ(IdsOf(seen), c.ids);
    if (!c.ids.empty()) {
      EXPECT_EQ(seen.back().data.ToUInt32(), c.queue);
    }
    page.reset();
    ExchangeWithPage();
  }
}

TEST_F(TicketsPagesTest, ShowHideAndSettersFollowThePart) {
  CCashGamesTicketsViewPage* cash = MakeCashPage();
  EXPECT_FALSE(cash->Create(m_pageView, m_definitions)) << "created once";
  EXPECT_FALSE(cash->Show(false)) << "already hidden";
  EXPECT_FALSE(cash->SetTournamentTicketsFilter(TournamentList({7101})));
  const TCashTicketList list = CashList({9101, 9102});
  ASSERT_TRUE(cash->SetCashGamesTicketsFilter(list));
  EXPECT_TRUE(cash->GetSortedStacks().empty()) << "hidden: rebuilt at the next show";
  ASSERT_TRUE(cash->Show(true));
  EXPECT_FALSE(cash->Show(true));
  EXPECT_EQ(cash->GetSortedStacks().size(), 1u);
  EXPECT_FALSE(cash->GetCurrentSet()->noTicketsText->IsVisible());
  // A null list changes nothing; an empty one shows the no-tickets text.
  EXPECT_TRUE(cash->SetCashGamesTicketsFilter(nullptr));
  EXPECT_EQ(cash->GetSortedStacks().size(), 1u);
  EXPECT_TRUE(cash->SetCashGamesTicketsFilter(CashList({})));
  EXPECT_TRUE(cash->GetCurrentSet()->noTicketsText->IsVisible());
  EXPECT_FALSE(cash->ShowTicketDetails(0));
  EXPECT_FALSE(cash->ShowTicketDetails(9101)) << "no details view is registered here";
  ASSERT_TRUE(cash->Show(false));
  EXPECT_EQ(IdsOf(ExchangeWithPage()), (std::vector<uint32_t>{GM_TNDPOKER_CASH_GAMES_TICKETS_PAGE_SHOWN,
                                                              GM_TNDPOKER_CASH_GAMES_TICKETS_PAGE_HIDDEN}));
  EXPECT_EQ(List()->GetDataProvider(), nullptr);
  // Tournament pages need a tag list.
  CTndVariant noTags;
  noTags.DeepCopyFrom(CategoryData(4));
  noTags.SetKey("ticketsInclusiveTags", ParseJson("[]"));
  auto tour = std::make_unique<CTournamentTicketsViewPage>(EKind::Tournament, Services());
  tour->SetPageData(noTags);
  EXPECT_FALSE(tour->Create(m_pageView, m_definitions));
}

// Orientation changes detach the provider, so the list drops rows made for
// the other orientation; a deleted page leaves a provider that answers no rows.
TEST_F(TicketsPagesTest, ProvidersDetachOnOrientationAndWithTheirPage) {
  CCashGamesTicketsViewPage* cash = MakeCashPage();
  ASSERT_TRUE(cash->SetCashGamesTicketsFilter(CashList(kRowsCash)));
  ASSERT_TRUE(cash->Show(true));
  Draw();
  libvint::CListView* list = List();
  ASSERT_EQ(list->GetDataProvider(), cash->GetProvider());
  cash->SetOrientation(1, 0);
  EXPECT_EQ(list->GetDataProvider(), nullptr);
  EXPECT_FALSE(cash->GetCurrentSet()->root->IsVisible());
  cash->Resize(1, m_stage.get());
  EXPECT_EQ(list->GetDataProvider(), cash->GetProvider());
  EXPECT_EQ(cash->GetProvider()->GetItemsPerRow(), 2);
  Draw();
  EXPECT_EQ(cash->GetProvider()->GetCount(), 4) << "seven stacks in rows of two";
  EXPECT_FALSE(Card(0, 2) != nullptr && Card(0, 2)->IsVisible());
  const std::shared_ptr<CTicketsListViewDataProvider> provider = cash->GetProvider();
  page.reset();
  EXPECT_EQ(list->GetDataProvider(), nullptr);
  EXPECT_EQ(provider->GetCount(), 0);
  EXPECT_EQ(provider->GetView(0, nullptr), nullptr);
  Draw();
}

// The render thread fills rows under the stage lock while the message thread
// taps, expands, collapses and rebuilds: the stage lock always comes first,
// so nothing waits for ever (and ThreadSanitizer sees no race).
TEST_F(TicketsPagesTest, RowsFillWhileStacksChangeWithoutDeadlock) {
  CCashGamesTicketsViewPage* cash = MakeCashPage();
  ASSERT_TRUE(cash->SetCashGamesTicketsFilter(CashList(kRowsCash)));
  ASSERT_TRUE(cash->Show(true));
  Draw();
  std::shared_ptr<libvint::CDisplayObject> row =
      RowAt(0) != nullptr ? std::dynamic_pointer_cast<libvint::CDisplayObject>(RowAt(0)->GetSharedPtr()) : nullptr;
  ASSERT_NE(row, nullptr);
  std::atomic<bool> stop{false};
  std::atomic<int32_t> filled{0};
  libvint::IDisplayObject& stage = m_stage->GetStageObject();
  std::shared_ptr<CTicketsListViewDataProvider> provider = cash->GetProvider();
  // The fixture's test thread holds the stage lock as a message thread would
  // between messages; it lets go for the render thread here.
  stage.Unlock();
  std::thread render([&] {
    while (!stop.load()) {
      stage.Lock();
      for (int32_t position = 0; position < provider->GetCount(); ++position)
        if (provider->GetItemViewType(position) == 0 && provider->GetView(position, row)) ++filled;
      stage.Unlock();
      std::this_thread::yield();
    }
  });
  for (int32_t round = 0; round < 20; ++round) {
    // As the tap does: the stage lock, then the stacks mutex.
    stage.Lock();
    cash->LockStacks();
    const auto stacks = cash->GetDisplayedStacks();
    if (!stacks.empty()) cash->ExpandStack(stacks.front());
    cash->UnlockStacks();
    stage.Unlock();
    cash->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, CTndVariant());
    cash->SetCashGamesTicketsFilter(CashList(round % 2 == 0 ? kRowsCash : std::vector<uint32_t>{9101, 9102}));
  }
  while (filled.load() == 0) std::this_thread::yield();
  stop.store(true);
  render.join();
  stage.Lock();
  EXPECT_GT(filled.load(), 0);
}

}  // namespace
}  // namespace ticketstest

namespace ticketstest {
namespace {

TEST_F(TicketsPagesTest, TheStartUpRegistersAPagePerCategory) {
  RegisterTicketsCategoryPages();
  const STalmirSelectorServices services = Services();
  EXPECT_NE(dynamic_cast<CCashGamesTicketsViewPage*>(TalmirGetTicketsCategoryPageFactories().Make(2, services).get()),
            nullptr);
  for (const auto kind : {EKind::Jackpot, EKind::SitAndGo, EKind::Tournament}) {
    const auto made =
        TalmirGetTicketsCategoryPageFactories().Make(CTournamentTicketsViewPage::CategoryTypeOf(kind), services);
    auto* tour = dynamic_cast<CTournamentTicketsViewPage*>(made.get());
    ASSERT_NE(tour, nullptr);
    EXPECT_EQ(tour->GetKind(), kind);
  }
  // Every kind has its details view.
  for (int32_t kind = 1; kind <= 4; ++kind) {
    EXPECT_NE(TalmirGetTicketDetailsViewFactories().Make(kind, services), nullptr) << kind;
    TalmirGetTicketDetailsViewFactories().Set(kind, nullptr);
  }
}

}  // namespace
}  // namespace ticketstest
