#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tickets/talmir_lobby_sdi_tickets_view_filter_model.h"
#include "foundation/record_members.h"
#include "tests/app/tickets/tickets_test_data.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace ticketstest {

using tndpokerlib::testing::ParseJson;

// A real data store whose tickets and cash-games tables are filled from the
// server's reply texts through its worker, and the English formatter.
class CTicketsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_unique<tndpokerlib::CTalmirDB>(harness.Context());
    formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), store.get());
    formatter->ConfigureForLanguage("en_US");
    ASSERT_NO_FATAL_FAILURE(Feed(kCashGames));
    ASSERT_NO_FATAL_FAILURE(Feed(kCashTickets));
    ASSERT_NO_FATAL_FAILURE(Feed(kTournamentTickets));
  }

  void Feed(const std::string& body) {
    store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     tndpokerlib::testing::ServerMessage(body));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*store, harness.poster, "feed" + std::to_string(++marker)));
  }

  CTalmirLobbySDITicketsViewFilterModel::SSources Sources() {
    CTalmirLobbySDITicketsViewFilterModel::SSources sources;
    sources.tournamentTickets = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentTicketsTable>(
        store.get(), tndpokerlib::kTournamentTicketsTableGuid);
    sources.cashTickets = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTicketsTable>(
        store.get(), tndpokerlib::kCashGamesTicketsTableGuid);
    sources.cashGames =
        tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(store.get(), tndpokerlib::kCashGamesTableGuid);
    sources.formatter = formatter.get();
    sources.isAvailable = [](const CTndVariant& filter) { return !TndRecord::BoolMember(filter, "never"); };
    sources.now = [] { return kNow; };
    return sources;
  }

  static std::vector<STicketsCategory> Categories(const char* text = kCategories) {
    std::vector<STicketsCategory> categories;
    const CTndVariant parsed = ParseJson(text);
    for (const TndVariantPtr& entry : TndRecord::Elements(parsed)) {
      STicketsCategory category;
      category.type = TndRecord::Int32Member(*entry, "categoryType");
      category.titleLangId = TndRecord::TextMember(*entry, "titleLangId");
      category.creationData.DeepCopyFrom(TndRecord::Member(*entry, "viewCreationData"));
      categories.push_back(std::move(category));
    }
    return categories;
  }

  tndpokerlib::testing::CDataStoreHarness harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> store;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> formatter;
  int marker = 0;
};

// One entry as "id level label count/active [ticket ids]", the label being
// the language id or the text.
inline std::string Describe(const STicketsFilterEntry& entry) {
  std::string line = std::to_string(entry.id) + " " + std::to_string(entry.level) + " " +
                     (entry.langId.empty() ? entry.text.c_str() : entry.langId.c_str()) + " " +
                     std::to_string(entry.TicketCount()) + "/" + std::to_string(entry.activeCount) + " [";
  std::string ids;
  if (entry.tagBased && entry.tournamentTickets)
    for (const auto* ticket : *entry.tournamentTickets) ids += (ids.empty() ? "" : " ") + std::to_string(ticket->id);
  if (!entry.tagBased && entry.cashTickets)
    for (const auto* ticket : *entry.cashTickets) ids += (ids.empty() ? "" : " ") + std::to_string(ticket->id);
  return line + ids + "]";
}

// The whole tree, depth first.
inline std::vector<std::string> DescribeTree(const CTalmirLobbySDITicketsViewFilterModel& model) {
  std::vector<std::string> lines;
  const auto visit = [&lines](const auto& self, const STicketsFilterEntry& entry) -> void {
    lines.push_back(Describe(entry));
    for (const auto& child : entry.children) self(self, *child);
  };
  for (const auto& section : model.GetSections()) visit(visit, *section);
  return lines;
}

// The visible rows with their flags: "id" plus o (open), c (chosen), l (last child).
inline std::string DescribeRows(const CTalmirLobbySDITicketsViewFilterModel& model) {
  std::string rows;
  for (const STicketsFilterEntry* row : model.GetVisibleRows()) {
    if (!rows.empty()) rows += " ";
    rows += std::to_string(row->id);
    if (row->open) rows += "o";
    if (row->chosen) rows += "c";
    if (row->lastChild) rows += "l";
  }
  return rows;
}

}  // namespace ticketstest
