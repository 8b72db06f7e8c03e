// The hand names, winners and all-in equities a player reads at a demo
// table, checked against pokersolver on 10,000 random deals: a Node script
// deals them and solves them with pokersolver, the operator double's dealer
// plays each one at a table, and the table's model reads the dealer's
// messages as the client receives them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/record_members.h"
#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/table/table_test_support.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"

namespace tndpokerlib {
namespace {

using testing::CTableMessageSource;
using testing::FirstTag;
using testing::ParseJson;

constexpr int kDeals = 10000;
// Both sides weigh 1000 random run-outs before the flop.
constexpr double kSampledRunOuts = 1000;

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// One deal's message bodies, as the dealer's table sent them.
std::vector<std::vector<std::string>> ReadHands(const std::string& path) {
  std::vector<std::vector<std::string>> hands(1);
  for (const std::string& line : ReadLines(path)) {
    if (line.empty()) {
      hands.emplace_back();
      continue;
    }
    hands.back().push_back(line);
  }
  if (hands.back().empty()) hands.pop_back();
  return hands;
}

int RunCommand(const std::string& command) { return std::system(command.c_str()); }

const CTndVariant& At(const CTndVariant& value, size_t index) { return *value.GetVector().at(index); }

using TndRecord::Member;

std::string Text(const CTndVariant& value) { return value.GetStringRef().c_str(); }

// The sampling error both estimates allow: 4.5 standard errors of their difference.
double SampledTolerance(double percent) {
  const double share = std::clamp(percent / 100.0, 0.0, 1.0);
  const double variance = std::max(share * (1 - share), 0.01) * 2 / kSampledRunOuts;
  return 4.5 * 100 * std::sqrt(variance);
}

class CDealtHandTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string tools = TND_OPERATORD_DIR;
    const std::string solver = "'" TND_NODE "' '" + tools + "/dealer/solver_deals.js'";
    const std::string deals = m_dir.Path() + "deals.jsonl";
    ASSERT_EQ(RunCommand(solver + " deals " + std::to_string(kDeals) + " 20260101 > '" + deals + "'"), 0);
    int solved = -1;
    int played = -1;
    std::thread solving(
        [&] { solved = RunCommand(solver + " solve < '" + deals + "' > '" + m_dir.Path() + "solved.jsonl'"); });
    played = RunCommand("'" TND_OPERATORD_PYTHON3 "' '" + tools + "/tests/play_deals.py' < '" + deals + "' > '" +
                        m_dir.Path() + "messages.jsonl'");
    solving.join();
    ASSERT_EQ(solved, 0) << "pokersolver did not run (scripts/install-deps installs it)";
    ASSERT_EQ(played, 0);
    m_deals = ReadLines(deals);
    m_solved = ReadLines(m_dir.Path() + "solved.jsonl");
    m_hands = ReadHands(m_dir.Path() + "messages.jsonl");
    ASSERT_EQ(m_deals.size(), static_cast<size_t>(kDeals));
    ASSERT_EQ(m_solved.size(), m_deals.size());
    ASSERT_EQ(m_hands.size(), m_deals.size());
  }

  // Records a difference; the first few are printed with their deal.
  void Differ(size_t deal, const std::string& what) {
    if (m_differences.size() < 12) m_differences.push_back("deal " + std::to_string(deal) + ": " + what);
    ++m_differenceCount;
  }

  CTndPokerTableDataPlayerState* SeatOf(CTndPokerDataTableState& model, int32_t serverSeat) {
    for (uint32_t i = 0; i < model.GetPlayerStateCount(); ++i) {
      if (model.GetPlayerState(i)->GetServerSeat() == serverSeat) return model.GetPlayerState(i);
    }
    return nullptr;
  }

  void CheckEquities(size_t index, CTndPokerDataTableState& model, const CTndVariant& deal, const CTndVariant& solved) {
    const int32_t street = std::min(model.GetStreet(), 3);
    const CTndVariant& expected = At(Member(solved, "equity"), static_cast<size_t>(street));
    if (expected.GetType() != CTndVariant::TYPE_VECTOR) {
      Differ(index, "the dealer sent equities on street " + std::to_string(street) + ", pokersolver has none");
      return;
    }
    const bool exact = At(Member(solved, "exact"), static_cast<size_t>(street)).ToBool();
    const CTndVariant& players = Member(deal, "players");
    float largest = -1;
    for (size_t p = 0; p < players.Count(); ++p) largest = std::max(largest, At(expected, p).ToFloat());
    for (size_t p = 0; p < players.Count(); ++p) {
      const int32_t serverSeat = static_cast<int32_t>(At(players, p).ToInt64());
      const CTndPokerTableDataPlayerState* seat = SeatOf(model, serverSeat);
      const STndPokerSeatEquity* shown = seat != nullptr ? seat->GetStreetRecord(street) : nullptr;
      const double theirs = At(expected, p).ToDouble();
      if (shown == nullptr) {
        Differ(index, "seat " + std::to_string(serverSeat) + " shows no equity on street " + std::to_string(street));
        continue;
      }
      const double tolerance = exact ? 0.01 : SampledTolerance(theirs);
      ++m_equityChecks[exact];
      if (std::fabs(shown->value - theirs) > tolerance) {
        Differ(index, "seat " + std::to_string(serverSeat) + " street " + std::to_string(street) + " shows " +
                          std::to_string(shown->value) + "%, pokersolver " + std::to_string(theirs) + "%");
      }
      const bool leads = std::llround(At(expected, p).ToFloat()) == std::llround(largest);
      if (exact && (shown->flag == 1) != leads) {
        Differ(index, "seat " + std::to_string(serverSeat) + " street " + std::to_string(street) +
                          (leads ? " leads but is not marked" : " is marked the leader"));
      }
    }
  }

  void CheckHeroText(size_t index, CTndPokerDataTableState& model, const CTndVariant& solved) {
    const CTndPokerTableDataPlayerState* hero = model.GetPlayerState(0);
    if (!hero->IsHero() || hero->GetCurrentCards().empty()) return;
    const int32_t street = std::min(model.GetStreet(), 3);
    const std::string expected = Text(At(Member(solved, "hero"), static_cast<size_t>(street)));
    if (hero->GetCurrentDescription() != expected.c_str()) {
      Differ(index, "the hero's text on street " + std::to_string(street) + " is \"" +
                        hero->GetCurrentDescription().c_str() + "\", pokersolver \"" + expected + "\"");
    }
  }

  void CheckResult(size_t index, CTndPokerDataTableState& model, const CTndVariant& deal, const CTndVariant& solved) {
    std::set<int64_t> winners;
    for (const TndVariantPtr& winner : Member(solved, "winners").GetVector()) winners.insert(winner->ToInt64());
    if (winners.size() > 1) ++m_splits;
    const CTndVariant& players = Member(deal, "players");
    for (size_t p = 0; p < players.Count(); ++p) {
      const int32_t serverSeat = static_cast<int32_t>(At(players, p).ToInt64());
      const CTndPokerTableDataPlayerState* seat = SeatOf(model, serverSeat);
      if (seat == nullptr) {
        Differ(index, "no seat " + std::to_string(serverSeat));
        continue;
      }
      int64_t won = 0;
      for (int64_t amount : seat->GetPotWins()) won += amount;
      const bool winner = winners.count(serverSeat) > 0;
      if ((won > 0) != winner) {
        Differ(index, "seat " + std::to_string(serverSeat) + (winner ? " wins nothing" : " wins a pot"));
      }
      const std::string name = Text(At(Member(solved, "names"), p));
      const std::string expected = winner ? name : "";
      if (seat->GetFinishedText() != expected.c_str()) {
        Differ(index, "seat " + std::to_string(serverSeat) + " shows \"" + seat->GetFinishedText().c_str() +
                          "\", pokersolver \"" + expected + "\"");
      }
      m_names.insert(name.substr(0, name.find_first_of(", ")));
    }
  }

  CTempDir m_dir;
  std::vector<std::string> m_deals;
  std::vector<std::string> m_solved;
  std::vector<std::vector<std::string>> m_hands;
  std::vector<std::string> m_differences;
  size_t m_differenceCount = 0;
  std::map<bool, size_t> m_equityChecks;
  size_t m_splits = 0;
  std::set<std::string> m_names;
};

TEST_F(CDealtHandTextsTest, HandNamesWinnersAndEquitiesEqualPokersolvers) {
  CTableMessageSource source;
  for (size_t i = 0; i < m_deals.size(); ++i) {
    const CTndVariant deal = ParseJson(m_deals[i]);
    const CTndVariant solved = ParseJson(m_solved[i]);
    CTndPokerDataTableState model;
    bool finished = false;
    for (const std::string& body : m_hands[i]) {
      const CTndObject message = source.Classify(body);
      const TTndString<char> tag = FirstTag(message);
      ASSERT_TRUE(model.ParseMessage(message, tag)) << body;
      CheckHeroText(i, model, solved);
      if (body.find("\"aie\"") != std::string::npos) CheckEquities(i, model, deal, solved);
      if (tag == "finished") {
        CheckResult(i, model, deal, solved);
        finished = true;
      }
    }
    if (!finished) Differ(i, "the hand did not finish");
  }
  std::string listed;
  for (const std::string& difference : m_differences) listed += difference + "\n";
  EXPECT_EQ(m_differenceCount, 0u) << listed;
  // The deals reach what they are meant to check.
  EXPECT_GT(m_equityChecks[true], 1200u);
  EXPECT_GT(m_equityChecks[false], 10u);
  EXPECT_GT(m_splits, 50u);
  const std::set<std::string> categories = {"High", "Pair", "Two", "Three", "Straight", "Flush", "Full", "Four"};
  for (const std::string& category : categories) EXPECT_TRUE(m_names.count(category)) << category;
}

}  // namespace
}  // namespace tndpokerlib
