#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/data/daily_specials_item_stub.h"

namespace tndpokerlib {
namespace {

// Answers what only each target gives, and records which ran.
class CDailySpecials : public testing::CDailySpecialsItemStub {
 public:
  using IDailySpecialsPromotionProviderItem::GetTodayEvent;

  int32_t GetTodayEventId() override { return Ran("GetTodayEventId"), 31; }
  const std::shared_ptr<SEvent>& GetCurrentEvent() override { return Ran("GetCurrentEvent"), m_event; }
  bool GetCurrentWeekEvents(std::vector<SEvent>& out) override {
    Ran("GetCurrentWeekEvents");
    out.resize(7);
    return true;
  }
  const TTndString<char>& GetEventReadMoreLinkId() override { return Ran("GetEventReadMoreLinkId"), m_link; }
  bool GetTodayLeader(TTndString<char>& alias, uint64_t& amount) override {
    Ran("GetTodayLeader");
    alias = "ann";
    amount = 500;
    return true;
  }
  bool GetTodayLeaderboard(TTndString<char>& id, TTndString<char>& name) override {
    Ran("GetTodayLeaderboard");
    id = "lb-1";
    name = "Monday";
    return true;
  }
  bool IsTodayGame(int32_t gameId, int32_t tableType) override {
    Ran("IsTodayGame " + std::to_string(gameId) + " " + std::to_string(tableType));
    return gameId == 7;
  }
  bool MatchesTodayCashGame(const CTndVariant&) override { return Ran("MatchesTodayCashGame"), true; }
  bool MatchesTodayCashGameKind(const TTndString<char>& game, const TTndString<char>&,
                                const TTndString<char>&) override {
    return Ran("MatchesTodayCashGameKind " + game), true;
  }
  bool HasTodayGameTags(const std::vector<TTndString<char>>& tags, int32_t tableType) override {
    return Ran("HasTodayGameTags " + std::to_string(tags.size()) + " " + std::to_string(tableType)), true;
  }

  std::string last;

 private:
  void Ran(const std::string& name) { last = name; }

  std::shared_ptr<SEvent> m_event = std::make_shared<SEvent>();
  TTndString<char> m_link = "dailyspecials";
};

TEST(DailySpecialsItemAliasesTest, EveryAliasReachesItsTarget) {
  CDailySpecials item;
  struct SCase {
    const char* alias;
    std::string result;
    std::string ran;
    const char* target;
    const char* expected;
  };
  std::vector<SCase> cases;
  TTndString<char> a;
  TTndString<char> b;
  uint64_t amount = 0;
  std::vector<IDailySpecialsPromotionProviderItem::SEvent> week;
  const std::vector<TTndString<char>> tags = {"x", "y"};
  const bool gotBoard = item.GetCurrentLeaderboard(a, b);
  cases.push_back(
      {"GetCurrentLeaderboard", std::to_string(gotBoard) + a + b, item.last, "GetTodayLeaderboard", "1lb-1Monday"});
  cases.push_back(
      {"IsGameInCurrentEvent", std::to_string(item.IsGameInCurrentEvent(7, 0)), item.last, "IsTodayGame 7 0", "1"});
  cases.push_back(
      {"IsDailySpecialGame", std::to_string(item.IsDailySpecialGame(8, 1)), item.last, "IsTodayGame 8 1", "0"});
  cases.push_back(
      {"IsGameInTodayEvent", std::to_string(item.IsGameInTodayEvent(7, 2)), item.last, "IsTodayGame 7 2", "1"});
  cases.push_back({"GetTodaySpecialId", std::to_string(item.GetTodaySpecialId()), item.last, "GetTodayEventId", "31"});
  const bool gotLeader = item.GetCurrentLeader(a, amount);
  cases.push_back({"GetCurrentLeader", std::to_string(gotLeader) + a + std::to_string(amount), item.last,
                   "GetTodayLeader", "1ann500"});
  cases.push_back({"MatchesGameTypeFilter", std::to_string(item.MatchesGameTypeFilter(CTndVariant())), item.last,
                   "MatchesTodayCashGame", "1"});
  cases.push_back({"MatchesGameType", std::to_string(item.MatchesGameType("holdem", "nl", "6max")), item.last,
                   "MatchesTodayCashGameKind holdem", "1"});
  cases.push_back(
      {"GetDailySpecial", std::to_string(item.GetDailySpecial() != nullptr), item.last, "GetCurrentEvent", "1"});
  cases.push_back(
      {"GetTodayEvent ()", std::to_string(item.GetTodayEvent() != nullptr), item.last, "GetCurrentEvent", "1"});
  cases.push_back({"MatchesTags", std::to_string(item.MatchesTags(tags, -1)), item.last, "HasTodayGameTags 2 -1", "1"});
  const bool gotWeek = item.GetWeekEvents(week);
  cases.push_back({"GetWeekEvents", std::to_string(gotWeek) + std::to_string(week.size()), item.last,
                   "GetCurrentWeekEvents", "17"});
  cases.push_back(
      {"GetTodayReadMoreLinkId", item.GetTodayReadMoreLinkId(), item.last, "GetEventReadMoreLinkId", "dailyspecials"});
  for (const SCase& c : cases) {
    EXPECT_EQ(c.target, c.ran) << c.alias;
    EXPECT_EQ(c.expected, c.result) << c.alias;
  }
}

}  // namespace
}  // namespace tndpokerlib
