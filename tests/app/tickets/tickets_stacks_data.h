#pragma once

namespace ticketstest {

// Cash games for the stacks: three Hold'em games of one stake amount (10000)
// with the labels NL, PL and FL; two of the stake amount 20000, both NL; two
// Omaha games of different stake amounts (40000 and 50000).
inline constexpr const char* kStackCashGames = R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
  [201, "Hold'em NL 0.50/1", "trad", "HoldEm", "NL", 50, 100, 2000, 10000, 6, "", 0],
  [202, "Hold'em PL 0.50/1", "trad", "HoldEm", "PL", 50, 100, 2000, 10000, 6, "", 0],
  [203, "Hold'em FL 0.50/1", "trad", "HoldEm", "FL", 50, 100, 2000, 10000, 6, "", 0],
  [204, "Hold'em NL 1/2 six", "trad", "HoldEm", "NL", 100, 200, 4000, 20000, 6, "", 0],
  [205, "Hold'em NL 1/2 full", "trad", "HoldEm", "NL", 100, 200, 4000, 20000, 9, "", 0],
  [206, "Omaha PL 2/4", "trad", "Omaha", "PL", 200, 400, 8000, 40000, 6, "", 0],
  [207, "Omaha PL 5/10", "trad", "Omaha", "PL", 500, 1000, 9000, 50000, 6, "", 0]
]}})";

// Cash tickets (now is kNow = 1790000000): two for the one Omaha game 206,
// one good for both Omaha games, one for each Hold'em stake, one good for all
// five Hold'em games (it expires first), two without any game, one expiring
// exactly now and one a second before, one in play, one used, one of an
// unknown status and one whose game filter is no text.
inline constexpr const char* kStackCashTickets = R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": [
  [9101, "Omaha one", 8000, 8000, 4102444800, 800, 2, 10, {"game": "Omaha"}, "active", 1767000000, 0],
  [9102, "Omaha one early", 8000, 8000, 1790000100, 700, 9, 10, {"game": "Omaha"}, "active", 1767000000, 0],
  [9103, "Omaha both", 8000, 9000, 4102444800, 900, 0, 5, {"game": "Omaha", "variant": "trad"}, "active", 1767000000, 0],
  [9104, "Hold'em low", 2000, 2000, 4102444800, 1000, 0, 10, {"game": "HoldEm"}, "active", 1767000000, 0],
  [9105, "Hold'em mid", 4000, 4000, 4102444800, 2000, 0, 10, {"game": "HoldEm"}, "active", 1767000000, 0],
  [9106, "Hold'em wide", 2000, 4000, 1790000050, 3000, 10, 10, {"game": "HoldEm"}, "active", 1767000000, 0],
  [9107, "Any seat", 1, 1, 4102444800, 100, 0, 10, {"game": "Omaha"}, "active", 1767000000, 0],
  [9108, "Zed no game", 100000, 100000, 1790000010, 5000, 0, 10, {"game": "Omaha"}, "active", 1767000000, 0],
  [9109, "Stud now", 0, 0, 1790000000, 300, 0, 10, {"game": "Stud"}, "active", 1767000000, 0],
  [9110, "Stud past", 0, 0, 1789999999, 300, 0, 10, {"game": "Stud"}, "active", 1767000000, 0],
  [9111, "Omaha in play", 8000, 8000, 4102444800, 800, 3, 10, {"game": "Omaha"}, "inplay", 1767000000, 0],
  [9112, "Used", 8000, 8000, 4102444800, 800, 0, 10, {"game": "Omaha"}, "used", 1767000000, 0],
  [9113, "Frozen", 8000, 8000, 4102444800, 800, 0, 10, {"game": "Omaha"}, "frozen", 1767000000, 0],
  [9114, "Odd game", 0, 0, 4102444800, 100, 0, 10, {"game": 5}, "active", 1767000000, 0]
]}})";

// The cash page's filter items: game and variant filters, an item covering
// every ticket, and one without a value whose filter is no map.
inline constexpr const char* kStackCashFilterItems = R"([
  {"internalValue": 1, "ticketsFilter": {"game": "HoldEm"}},
  {"internalValue": 2, "ticketsFilter": {"game": "Omaha"}},
  {"internalValue": 4, "ticketsFilter": {"variant": "six"}},
  {"internalValue": 8},
  {"ticketsFilter": "everything"}
])";

// Tournament tickets: jackpot-style tags A, B and X (no item claims X);
// one expiring exactly now, one in play, one cleared, one used; four of one
// stack expiring at 300, 100, 200 and 200; one tagged B, one C, one untagged.
inline constexpr const char* kStackTournamentTickets =
    R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
  [7101, "Jackpot 1", 4102444800, 100, {"tags": ["A"], "trnids": []}, "active", 1767000000],
  [7102, "Jackpot 1 early", 1790000005, 100, {"tags": ["A"], "trnids": []}, "active", 1767000000],
  [7103, "Jackpot now", 1790000000, 100, {"tags": ["A"], "trnids": []}, "active", 1767000000],
  [7104, "Jackpot B", 4102444800, 100, {"tags": ["B", "A"], "trnids": []}, "active", 1767000000],
  [7105, "Jackpot X", 4102444800, 50, {"tags": ["X", "A"], "trnids": []}, "active", 1767000000],
  [7106, "Jackpot in play", 4102444800, 100, {"tags": ["A"], "trnids": []}, "inplay", 1767000000],
  [7107, "Jackpot used", 4102444800, 100, {"tags": ["A"], "trnids": []}, "used", 1767000000],
  [7108, "Jackpot cleared", 4102444800, 100, {"tags": ["A"], "trnids": []}, "cleared", 1767000000],
  [7201, "Old", 300, 500, {"tags": ["C"], "trnids": []}, "active", 100],
  [7202, "Old", 100, 500, {"tags": ["C"], "trnids": []}, "active", 100],
  [7204, "Old", 200, 500, {"tags": ["C"], "trnids": []}, "active", 100],
  [7203, "Old", 200, 500, {"tags": ["C"], "trnids": []}, "active", 100],
  [7109, "Lumora", 4102444800, 300, {"tags": ["B"], "trnids": []}, "active", 1767000000],
  [7110, "Extreme", 4102444800, 400, {"tags": ["C"], "trnids": []}, "active", 1767000000],
  [7111, "Untagged", 4102444800, 600, {"tags": [], "trnids": []}, "active", 1767000000]
]}})";

// Three items claiming A, B and C with the bits 1, 2 and 4.
inline constexpr const char* kStackTournamentFilterItems = R"([
  {"internalValue": 1, "ticketsInclusiveTags": ["A"]},
  {"internalValue": 2, "ticketsInclusiveTags": ["B"]},
  {"internalValue": 4, "ticketsInclusiveTags": ["C"]}
])";

}  // namespace ticketstest
