#pragma once

#include <cstdint>

namespace ticketstest {

// The test's now on the server clock; "far" expiries lie after it, 1000 before.
inline constexpr int64_t kNow = 1790000000;

// Cash games in the server's twelve-element rows: two Hold'em games whose
// buy-ins (minimum 2000 and 4000) fit the tickets' stakes, and an Omaha game
// no ticket reaches.
inline constexpr const char* kCashGames = R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
  [102, "Hold'em NL 1/2", "trad", "HoldEm", "NL", 100, 200, 4000, 20000, 6, "", 0],
  [101, "Hold'em NL 0.50/1", "trad", "HoldEm", "NL", 50, 100, 2000, 10000, 6, "", 0],
  [103, "Omaha PL 5/10", "trad", "Omaha", "PL", 500, 1000, 50000, 60000, 6, "", 0]
]}})";

// Cash tickets: two for game 101 (one expired by time), one for 102 in
// state "expired", an Omaha ticket without a valid game (grouped by twice
// its minimum stake), a ticket without attributes or stakes (no group),
// and one used and one of an unknown status, which the model leaves out.
inline constexpr const char* kCashTickets = R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": [
  [9001, "Cash 100", 2000, 2000, 4102444800, 2000, 0, 10, {"game": "HoldEm", "variant": "trad"}, "active", 1767000000, 0],
  [9002, "Cash 100 late", 2000, 2000, 1000, 2000, 0, 10, {"game": "HoldEm"}, "active", 1767000000, 0],
  [9003, "Omaha 5", 500, 500, 4102444800, 500, 0, 10, {"game": "Omaha"}, "active", 1767000000, 0],
  [9004, "Cash used", 2000, 2000, 4102444800, 0, 10, 10, {"game": "HoldEm"}, "used", 1767000000, 0],
  [9005, "Cash odd", 2000, 2000, 4102444800, 0, 10, 10, {"game": "HoldEm"}, "frozen", 1767000000, 0],
  [9006, "Cash 200", 4000, 4000, 4102444800, 4000, 0, 10, {"game": "HoldEm"}, "expired", 1767000000, 0],
  [9007, "Any table", 0, 0, 4102444800, 100, 0, 10, {}, "active", 1767000000, 0]
]}})";

// Tournament tickets: three sit-and-go tickets (one past its expiry, one
// in play, one tagged "SNG" in capitals), a tournament ticket and a jackpot one.
inline constexpr const char* kTournamentTickets = R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
  [7001, "Sit-and-go 2.00", 4102444800, 200, {"tags": ["regular", "sng"], "trnids": []}, "active", 1767000000],
  [7002, "Sit-and-go late", 1000, 200, {"tags": ["sng"], "trnids": []}, "active", 1767000000],
  [7003, "Sit-and-go upper", 4102444800, 500, {"tags": ["SNG"], "trnids": []}, "inplay", 1767000000],
  [7004, "Sunday 10.00", 4102444800, 1000, {"tags": ["mtt"], "trnids": [5001]}, "active", 1767000000],
  [7005, "Jackpot 1.00", 4102444800, 100, {"tags": ["jackpot"], "trnids": []}, "active", 1767000000]
]}})";

// A push that changes one sit-and-go ticket and adds another.
inline constexpr const char* kTournamentTicketsPush =
    R"({"tags": ["notify", "tourticketupdate"], "payLoad": {"tourtickets": [
  [7001, "Sit-and-go 2.00", 4102444800, 200, {"tags": ["regular", "sng"], "trnids": []}, "used", 1767000000],
  [7006, "Sit-and-go 5.00", 4102444800, 500, {"tags": ["regular"], "trnids": []}, "active", 1767000100]
]}})";

// The categories: cash with three items (one never available), sit-and-go
// by tags, tournaments whose tag finds nothing, and a jackpot category with
// both tag lists empty.
inline constexpr const char* kCategories = R"([
  {"categoryType": 2, "titleLangId": "tickets.category.cash", "viewCreationData": {"ticketsFilterItems": [
    {"langId": "tickets.filter.holdem", "ticketsFilter": {"game": "HoldEm"}},
    {"text": "Omaha", "ticketsFilter": {"game": "Omaha", "variant": "trad"}},
    {"text": "Hidden", "availabilityFilter": {"never": true}, "ticketsFilter": {}},
    {"text": "Plain"}
  ]}},
  {"categoryType": 3, "titleLangId": "tickets.category.sng", "viewCreationData": {
    "ticketsInclusiveTags": ["sng", "regular", "SNG"], "ticketsFilterItems": [
      {"text": "Regular", "ticketsInclusiveTags": ["regular"]},
      {"text": "Upper", "ticketsInclusiveTags": ["SNG"]},
      {"text": "Untagged"}
  ]}},
  {"categoryType": 4, "titleLangId": "tickets.category.mtt", "viewCreationData": {
    "ticketsInclusiveTags": ["nothing"], "ticketsFilterItems": [{"text": "Never", "ticketsInclusiveTags": ["mtt"]}]}},
  {"categoryType": 1, "titleLangId": "tickets.category.jackpot", "viewCreationData": {
    "ticketsInclusiveTags": [], "ticketsExclusiveTags": []}}
])";

}  // namespace ticketstest
