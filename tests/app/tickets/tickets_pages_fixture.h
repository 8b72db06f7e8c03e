#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/tickets/cash_games_tickets_view_page.h"
#include "app/tickets/tournament_tickets_view_page.h"
#include "libvint/display/display_helpers.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/tickets/tickets_stacks_data.h"
#include "tests/app/tickets/tickets_view_fixture.h"
#include "tests/libvint/render/driver_test_support.h"

namespace ticketstest {

using tndpokerlib::testing::ParseJson;

// Sit-and-go queues: one jackpot queue taking the jackpot tickets tagged A
// (buy-in 100), two sit-and-go queues of one buy-in and tag (so a ticket
// matches both) and one of another.
inline constexpr const char* kStackJackpotQueues = R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
  {"sngid": 71, "tournamentType": "JPSNG", "buyIn": 100, "minimumPlayers": 3, "tournamentTags": ["A", "trad"]},
  {"sngid": 72, "tournamentType": "JPSNG", "buyIn": 500, "minimumPlayers": 3, "tournamentTags": ["B"]}]}})";
inline constexpr const char* kStackSitAndGoQueues = R"({"tags": ["getsngs", "ok"], "payLoad": {"games": [
  {"sngid": 81, "tournamentType": "SNG", "buyIn": 100, "minimumPlayers": 2, "tournamentTags": ["A"]},
  {"sngid": 82, "tournamentType": "SNG", "buyIn": 100, "minimumPlayers": 5, "tournamentTags": ["A"]},
  {"sngid": 83, "tournamentType": "SNG", "buyIn": 50, "minimumPlayers": 2, "tournamentTags": ["X", "A"]}]}})";

// The category pages themselves on the running window, built from the
// lobby's definitions over the data store filled from the server's texts;
// the test thread hands a page what reached the window.
class CTicketsPagesTest : public CTicketsViewTest {
 protected:
  void SetUp() override {
    CTicketsViewTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* body :
         {kStackCashGames, kStackCashTickets, kStackTournamentTickets, kStackJackpotQueues, kStackSitAndGoQueues})
      ASSERT_NO_FATAL_FAILURE(Feed(body));
  }
  void TearDown() override {
    page.reset();
    CTicketsViewTest::TearDown();
  }

  // The category's creation data as the lobby's definitions give it.
  CTndVariant CategoryData(int32_t type) {
    const CTndVariant& setup = TndRecord::Member(m_definitions, "ticketsViewPagesSetup");
    for (const TndVariantPtr& entry : TndRecord::ListMember(setup, "supportedCategories"))
      if (TndRecord::Int32Member(*entry, "categoryType") == type) return TndRecord::Member(*entry, "viewCreationData");
    return CTndVariant();
  }
  // A page of the category, created on the page view as the my-tickets view does.
  template <class TPage, class... TArgs>
  TPage* MakePage(int32_t type, const CTndVariant& data, TArgs... args) {
    auto made = std::make_unique<TPage>(args..., Services());
    TPage* raw = made.get();
    page = std::move(made);
    page->SetPageData(data);
    page->SetPagesContainer(m_pageView.get());
    EXPECT_TRUE(page->Create(m_pageView, m_definitions)) << type;
    return raw;
  }
  CCashGamesTicketsViewPage* MakeCashPage() { return MakePage<CCashGamesTicketsViewPage>(2, CategoryData(2)); }
  CTournamentTicketsViewPage* MakeTournamentPage(CTournamentTicketsViewPage::EKind kind, const char* items) {
    CTndVariant data;
    data.DeepCopyFrom(CategoryData(CTournamentTicketsViewPage::CategoryTypeOf(kind)));
    data.SetKey("ticketsFilterItems", ParseJson(items));
    return MakePage<CTournamentTicketsViewPage>(CTournamentTicketsViewPage::CategoryTypeOf(kind), data, kind);
  }

  TCashTicketList CashList(const std::vector<uint32_t>& ids) {
    auto records = std::make_shared<std::vector<tndpokerlib::__SCashGamesTicketDBTableRecord__>>(ids.size());
    auto* table = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTicketsTable>(
        m_store.get(), tndpokerlib::kCashGamesTicketsTableGuid);
    auto list = std::make_shared<std::vector<const tndpokerlib::__SCashGamesTicketDBTableRecord__*>>();
    for (size_t i = 0; i < ids.size(); ++i) {
      EXPECT_TRUE(table->GetTicket(static_cast<int32_t>(ids[i]), (*records)[i])) << ids[i];
      list->push_back(&(*records)[i]);
    }
    m_kept.push_back(records);
    return list;
  }
  TTournamentTicketList TournamentList(const std::vector<uint32_t>& ids) {
    auto records = std::make_shared<std::vector<tndpokerlib::__STournamentTicketDBTableRecord__>>(ids.size());
    auto* table = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentTicketsTable>(
        m_store.get(), tndpokerlib::kTournamentTicketsTableGuid);
    auto list = std::make_shared<std::vector<const tndpokerlib::__STournamentTicketDBTableRecord__*>>();
    for (size_t i = 0; i < ids.size(); ++i) {
      EXPECT_TRUE(table->GetTicket(ids[i], (*records)[i])) << ids[i];
      list->push_back(&(*records)[i]);
    }
    m_kept.push_back(records);
    return list;
  }

  // Lays the stage out and draws it twice, so the list has bound its rows.
  platform::gpu::SRgbaImage Draw() {
    m_stage->RequestStageLayout();
    Frame();
    m_stage->RequestStageLayout();
    return Frame();
  }
  libvint::CListView* List() const {
    return page && page->GetCurrentSet() != nullptr ? page->GetCurrentSet()->listView : nullptr;
  }
  // The list's bound row for a position (the rows carry their position as they were filled).
  libvint::CDisplayObject* RowAt(int32_t position) const {
    libvint::CListView* list = List();
    if (list == nullptr) return nullptr;
    std::vector<libvint::CDisplayObject*> rows;
    for (int32_t i = 0; i < list->GetNumChildren(); ++i) {
      auto* row = dynamic_cast<libvint::CDisplayObject*>(list->GetChildAt(i).get());
      if (row != nullptr && row->IsVisible()) rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->GetY() < b->GetY(); });
    return position >= 0 && static_cast<size_t>(position) < rows.size() ? rows[static_cast<size_t>(position)] : nullptr;
  }
  libvint::CDisplayObject* Card(int32_t row, int32_t card) const {
    libvint::CDisplayObject* line = RowAt(row);
    return line != nullptr ? dynamic_cast<libvint::CDisplayObject*>(line->GetChildAt(card).get()) : nullptr;
  }
  static libvint::CDisplayObject* Part(libvint::CDisplayObject* card, const char* path) {
    return card != nullptr ? dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(card, path).get())
                           : nullptr;
  }
  static std::string TextAt(libvint::CDisplayObject* card, const char* path) {
    auto* text = dynamic_cast<libvint::CTextField*>(Part(card, path));
    return text != nullptr ? text->GetText().c_str() : "<none>";
  }
  static bool ShownAt(libvint::CDisplayObject* card, const char* path) {
    libvint::CDisplayObject* part = Part(card, path);
    return part != nullptr && part->IsVisible();
  }
  libvint::SRect StageBounds(libvint::IDisplayObject* object) const {
    libvint::SRect bounds;
    object->GetBounds(nullptr, bounds);
    return bounds;
  }
  // Hands the page what reached the window, and then what the page posted
  // while handling it; everything seen but the button messages.
  std::vector<settingstest::CWindowMessageQueue::SMessage> ExchangeWithPage() {
    std::vector<settingstest::CWindowMessageQueue::SMessage> seen;
    for (int32_t round = 0; round < 2; ++round) {
      m_stage->PostMessage(kDelivered, CTndVariant());
      for (auto& message : m_queue->TakeUntil(kDelivered)) {
        if (page) page->OnMessage(message.sender, message.id, message.data);
        if (message.id != platform::kMsgLeftButtonDown && message.id != platform::kMsgLeftButtonUp &&
            message.id != kDelivered)
          seen.push_back(message);
      }
    }
    return seen;
  }
  // A real click at a stage point, then the window's messages handed to the page.
  std::vector<settingstest::CWindowMessageQueue::SMessage> TapAt(int32_t x, int32_t y) {
    ClickAt(x, y);
    return ExchangeWithPage();
  }
  void ClickObject(libvint::CDisplayObject* object) {
    ASSERT_NE(object, nullptr);
    m_stage->RequestStageLayout();
    Frame();
    const libvint::SRect bounds = StageBounds(object);
    ClickAt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  }
  // The application's and the poker library's ids among them (the engine's own left out).
  static std::vector<uint32_t> IdsOf(const std::vector<settingstest::CWindowMessageQueue::SMessage>& messages) {
    std::vector<uint32_t> ids;
    for (const auto& message : messages)
      if (message.id >= 100000 && message.id != kDelivered) ids.push_back(message.id);
    return ids;
  }

  std::unique_ptr<CTicketsCategoryViewPageBase> page;
  std::vector<std::shared_ptr<void>> m_kept;
};

}  // namespace ticketstest
