#include <string>
#include <vector>

#include "tests/app/mtt/mtt_lobby_fixture.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/poker_message_ids.h"

namespace mttlobbytest {
namespace {

class CMttLobbyDataTest : public CMttLobbyTest {
 protected:
  // A new tournament with these members, shown and refreshed as after its first update.
  void ShowFilled(const std::string& members) {
    m_view->Show(false);
    const uint64_t id = ++m_nextId;
    Push(id, members);
    Open(id);
    Refresh();
  }
  std::string Money(int64_t amount, int32_t kind) const { return m_formatter->FormatMoney(amount, kind).c_str(); }
  std::string Chips(int64_t amount, int32_t kind) const { return m_formatter->FormatCredits(amount, kind).c_str(); }
  std::string Native(int64_t amount, int32_t kind) const { return m_formatter->FormatNative(amount, kind).c_str(); }
  void Login(const char* jurisdiction) {
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                       tndpokerlib::testing::ParseJson(std::string(R"({"jurisdiction": ")") + jurisdiction + "\"}"));
  }
  void Balance(const char* currency, const char* rate) {
    Feed(std::string(R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 5000, "currency": ")") +
         currency + R"(", "currencyrate": )" + rate + "}}}");
  }

  uint64_t m_nextId = 100;
};

TEST_F(CMttLobbyDataTest, ShowWaitsForTheFirstRefreshToFillTheDataBlock) {
  Push(5, R"("buyIn": 1100, "rake": 100, "seats": 9)");
  Open(5);
  EXPECT_EQ(Text("TextBuyInValue"), "");
  EXPECT_EQ(Text("TextDataSeats"), "");
  Refresh();
  EXPECT_EQ(Text("TextBuyInValue"), Money(1100, 0));
  EXPECT_EQ(Text("TextDataSeats"), "9");
}

TEST_F(CMttLobbyDataTest, BuyInAndFeeForms) {
  struct SCase {
    const char* jurisdiction;
    const char* currency;
    const char* rate;
    std::string members;
    std::string fee;  // "" hidden
  };
  const std::vector<SCase> cases = {
      {"MT", "EUR", "1", R"("buyIn": 1100, "rake": 100)", "(" + Money(1000, 1) + " + " + Money(100, 1) + ")"},
      {"DK", "DKK", "0", R"("buyIn": 1100, "rake": 100)", ""},
      {"DK", "EUR", "0", R"("buyIn": 1100, "rake": 100)", "(" + Money(1000, 1) + " + " + Money(100, 1) + ")"},
      {"SE", "SEK", "0.5", R"("buyIn": 1100, "rake": 100)", "(" + Native(2000, 1) + " + " + Native(200, 1) + ")"},
      {"SE", "SEK", "-2", R"("buyIn": 1100, "rake": 100)", ""},
      // Above 2^24 hundredths single precision would lose the last cent.
      {"DK", "DKK", "1", R"("buyIn": 33554433, "rake": 1)", "(" + Native(33554432, 1) + " + " + Native(1, 1) + ")"},
      {"MT", "EUR", "1", R"("buyIn": 1100)", ""},
  };
  for (const SCase& c : cases) {
    Login(c.jurisdiction);
    Balance(c.currency, c.rate);
    ShowFilled(c.members);
    EXPECT_EQ(Shows("TextBuyInWithRake"), !c.fee.empty()) << c.jurisdiction << " " << c.currency << " " << c.members;
    if (!c.fee.empty()) {
      EXPECT_EQ(Text("TextBuyInWithRake"), c.fee) << c.jurisdiction << " " << c.members;
    }
  }
  ShowFilled(R"("rake": 100)");
  EXPECT_EQ(Text("TextBuyInValue"), "Freeroll");
  EXPECT_FALSE(Shows("TextBuyInWithRake"));
}

TEST_F(CMttLobbyDataTest, StatusDecidesTheRunningRowsAndTheEndedTexts) {
  const std::string running =
      R"("level": 3, "sb": 100, "bb": 200, "ante": 25, "tablecount": 4, "playersleft": 30, "placesPaid": 10, "prizes": [{"first": 1, "last": 1, "prize": {"description": "500"}}], "nextBreak": )" +
      std::to_string(kNow + 600);
  struct SCase {
    const char* status;  // nullptr: absent
    bool runningRows;
  };
  const SCase cases[] = {{nullptr, false}, {R"("NOT_STARTED")", false}, {R"("ON_BREAK")", true}, {"7", true}};
  for (const SCase& c : cases) {
    ShowFilled(running + (c.status != nullptr ? std::string(R"(, "tournamentStatus": )") + c.status : ""));
    const std::string what = c.status != nullptr ? c.status : "absent";
    for (const char* row : {"TextDataCurrentLevel", "TextDataCurrentBlinds", "TextDataPayJump", "TextDataNextBreak",
                            "TextDataTablesCount"})
      EXPECT_EQ(Shows(row), c.runningRows) << what << " " << row;
  }
  EXPECT_EQ(Text("TextDataCurrentBlinds"), Chips(100, 4) + "/" + Chips(200, 4) + " (" + Chips(25, 4) + ")");
  EXPECT_EQ(Text("TextDataNextBreak"), "<10m");
  EXPECT_TRUE(Shows("PlayersHeaderColumnProjection"));

  ShowFilled(R"("tournamentStatus": "ENDED", "tournamentEnded": )" + std::to_string(kNow - 3600));
  EXPECT_EQ(Text("TextTimeStatusLabel"), "Ended");
  EXPECT_EQ(Text("TextTimeStatusValue"), tndpokerlib::TndFormatDateTime(kNow - 3600, 0, &m_texts).c_str());
  EXPECT_FALSE(Shows("PlayersHeaderColumnProjection"));
  EXPECT_EQ(Text("PlayersHeaderColumnChipsText"), "Payout");
  EXPECT_FALSE(Shows("TextDataNextBlinds"));
}

TEST_F(CMttLobbyDataTest, RegistrationTimeTexts) {
  struct SCase {
    std::string members;
    const char* label;
    std::string value;
  };
  const std::vector<SCase> cases = {
      {"\"time\": " + std::to_string(kNow + 7200) + ", \"registrationOpens\": " + std::to_string(kNow + 3599),
       "Registration opens in", "1h 0m"},
      {"\"time\": " + std::to_string(kNow + 7200) + ", \"registrationOpens\": " + std::to_string(kNow + 3600),
       "Registration opens", "10:20"},
      {"\"time\": " + std::to_string(kNow - 60) + ", \"registrationCloses\": " + std::to_string(kNow + 1800),
       "Late reg. ends in", "09:50"},
      {"\"time\": " + std::to_string(kNow - 60) + ", \"registrationCloses\": " + std::to_string(kNow + 1800) +
           ", \"entryAllowed\": false",
       "Registration closed", ""},
      {"\"time\": " + std::to_string(kNow - 60), "Registration closed", ""},
      {"\"time\": " + std::to_string(kNow + 60), "", ""},
  };
  for (const SCase& c : cases) {
    ShowFilled(c.members);
    EXPECT_EQ(Text("TextTimeStatusLabel"), c.label) << c.members;
    EXPECT_EQ(Text("TextTimeStatusValue"), c.value) << c.members;
  }
}

TEST_F(CMttLobbyDataTest, DataRowsOfPlayersRebuysAddonsAndBounty) {
  struct SCase {
    std::string members;
    const char* row;
    std::string text;
  };
  const std::string inf = "\xe2\x88\x9e";
  const std::vector<SCase> cases = {
      {"", "TextDataPlayersMinMax", "- /" + inf},
      {R"("minimumPlayers": 2)", "TextDataPlayersMinMax", "2/" + inf},
      {R"("minimumPlayers": 2, "maximumPlayers": 180)", "TextDataPlayersMinMax", "2/180"},
      {R"("rebuyRules": {"rebuys": {"rebuyLimit": 0, "cost": 500, "chips": 3000}})", "TextDataRebuy",
       "0/" + inf + " (" + Money(500, 1) + ", " + Chips(3000, 1) + ")"},
      {R"("rebuyRules": {"rebuys": [1], "addon": {"levels": 3}})", "TextDataRebuyAddonLevels", "- /3"},
      {R"("rebuyRules": {"rebuys": {"levels": 6}})", "TextDataRebuyAddonLevels", "1-6/ -"},
      {R"("rebuyRules": {"addon": {"cost": 200}})", "TextDataAddon", "0/1 (" + Money(200, 1) + ", )"},
      {R"("rebuyRules": {})", "TextDataRebuy", "n/a"},
      {R"("__tagBounty": true, "bounty": {"value": 1000, "progressive": 0.5})", "TextDataBountyValue",
       Money(1000, 1) + " (50%)"},
      {R"("__tagBounty": true, "bounty": {"value": 1000, "progressive": 1})", "TextDataBountyValue", Money(1000, 1)},
      {R"("stack": 5000)", "TextDataStartingStack", Chips(5000, 1)},
      {R"("levelLength": 600, "levelTimeUnits": "seconds")", "TextDataLevelUpTime", "10m"},
      {"", "TextDataLevelUpTime", "n/a"},
      {R"("playersleft": 40, "count": 55)", "TextDataRank", "40 (55)"},
      {R"("maxstack": 123456, "avgstack": 999)", "TextDataStackMax", Chips(123500, 1)},
      {R"("avgstack": 999)", "TextDataStackAvg", Chips(999, 1)},
      {R"("chipsinplay": 3000000000)", "TextChipsInPlayValue", Chips(3000000000, 1)},
  };
  for (const SCase& c : cases) {
    ShowFilled(c.members);
    EXPECT_EQ(Text(c.row), c.text) << c.members;
  }
}

// The bounty label is the bounty row's own: it shows and hides with the
// row, so a tournament without bounty shows no stray "Bounty" below it.
TEST_F(CMttLobbyDataTest, TheBountyLabelBelongsToTheBountyRow) {
  ShowFilled(R"("__tagBounty": true, "bounty": {"value": 1000})");
  EXPECT_TRUE(Shows("ContainerDataBounty"));
  EXPECT_EQ(Text("TextDataBounty"), "Bounty");
  const libvint::IDisplayObject* label = m_stage->FindObjectByName(std::string(kRoot) + "TextDataBounty");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->GetParent(), nullptr);
  EXPECT_EQ(std::string(label->GetParent()->GetName().c_str()), std::string(kRoot) + "ContainerDataBounty");
}

TEST_F(CMttLobbyDataTest, HeroRankCountsEarlierAliasesWhileNowIsAtOrBeforeTheirEnd) {
  struct SCase {
    int64_t validUntil;
    const char* rank;
  };
  const SCase cases[] = {{kNow, "3/12"}, {kNow + 60, "3/12"}, {kNow - 1, "5/12"}};
  for (const SCase& c : cases) {
    Feed(
        R"({"tags": ["getplayerprofile", "ok"], "payLoad": {"profile": [["Ann", 11], [["Second", 12]], 0, 0, [[], [], []], [[], [], [], []], [["Old", 13, )" +
        std::to_string(c.validUntil) + R"(]], [0, 0]]}})");
    ShowFilled(
        R"("playersleft": 12, "players": [[900, -1, "Someone", 1, {}], [500, -1, "Old", 3, {}], [400, -1, "Ann", 5, {}]])");
    EXPECT_EQ(Text("TextDataRank"), c.rank) << c.validUntil - kNow;
  }
  ShowFilled(R"("playersleft": 12, "players": [[400, -1, "Second", 7, {}]])");
  EXPECT_EQ(Text("TextDataRank"), "7/12") << "an identity of the player";
}

TEST_F(CMttLobbyDataTest, PayJumpTakesThePrizeOfTheNextPaidPlace) {
  const std::string prizes =
      R"("tournamentStatus": "RUNNING", "placesPaid": 10, "prizes": [{"first": 1, "last": 1, "prize": {"description": "1st"}}, {"first": 2, "last": 10, "prize": {"description": "min"}}])";
  ShowFilled(prizes + R"(, "playersleft": 12)");
  EXPECT_EQ(Text("TextDataPayJump"), "min (2)");
  ShowFilled(prizes + R"(, "playersleft": 10)");
  EXPECT_EQ(Text("TextDataPayJump"), "min");
  EXPECT_EQ(Text("TextDataPrize"), "1st");
}

TEST_F(CMttLobbyDataTest, NextBlindsCountdown) {
  ShowFilled(R"("levels": [])");
  EXPECT_FALSE(Shows("TextDataNextBlinds"));
  ShowFilled("");
  EXPECT_TRUE(Shows("TextDataNextBlinds"));
  EXPECT_EQ(Text("TextDataNextBlinds"), "");
  ShowFilled(R"("levels": [{"sb": 10, "bb": 20, "profile": {"ante": 5}}])");
  EXPECT_EQ(Text("TextDataNextBlinds"), Chips(10, 4) + "/" + Chips(20, 4) + "(" + Chips(5, 4) + ")");
  ShowFilled(R"("tournamentStatus": "CANCELLED", "levels": [{"sb": 10, "bb": 20}])");
  EXPECT_FALSE(Shows("TextDataNextBlinds"));
  EXPECT_EQ(Part("TextDataNextBlinds")->GetTimerInterval(), 0) << "its countdown stops";
}

TEST_F(CMttLobbyDataTest, PhasesReplaceTheRowsAndNameTheirAction) {
  Push(900, R"("time": )" + std::to_string(kNow + 86400));
  ShowFilled(R"("lastPlayedLevel": 12, "targetTournament": 900, "__tagBounty": true)");
  EXPECT_TRUE(Shows("ContainerPhaseSpecificAction"));
  EXPECT_EQ(Text("TextPhaseSpecificAction"), "Open the phase 2 lobby");
  EXPECT_EQ(Text("TextDataEndsAfterBlindLevel"), "12");
  EXPECT_EQ(Text("TextDataPhase2Starts"), tndpokerlib::TndFormatDateTime(kNow + 86400, 0, &m_texts).c_str());
  EXPECT_FALSE(Shows("ContainerDataBounty"));
  ShowFilled(R"("firstPlayedLevel": 13, "stack": 5000)");
  EXPECT_EQ(Text("TextPhaseSpecificAction"), "Show the phase 1 flights");
  EXPECT_FALSE(Shows("ContainerDataStartingStack"));
  EXPECT_FALSE(Shows("ContainerDataPlayersMinMax"));
}

TEST_F(CMttLobbyDataTest, RegistrationButtons) {
  struct SCase {
    const char* what;
    std::string members;
    std::string registration;  // "" not registered, else the getregistrations entry
    int32_t jurisdiction;
    const char* shown;    // R, U, T: register, unregister, open table visible
    const char* enabled;  // of those
  };
  const std::string open =
      "\"time\": " + std::to_string(kNow + 1800) + ", \"registrationOpens\": " + std::to_string(kNow - 60);
  const std::vector<SCase> cases = {
      {"open", open, "", 0, "R", "R"},
      {"reality check failed", open, "", -1, "R", ""},
      {"phase 2", open + R"(, "firstPlayedLevel": 3)", "", 0, "R", ""},
      {"not yet open",
       "\"time\": " + std::to_string(kNow + 1800) + ", \"registrationOpens\": " + std::to_string(kNow + 60), "", 0, "R",
       ""},
      {"registered early",
       "\"time\": " + std::to_string(kNow + 30) + ", \"unregistrationCloses\": " + std::to_string(kNow + 10),
       "\"i1\", -1", 0, "U", "U"},
      {"unregistration closed",
       "\"time\": " + std::to_string(kNow + 30) + ", \"unregistrationCloses\": " + std::to_string(kNow - 1),
       "\"i1\", -1", 0, "U", ""},
      {"started", "\"time\": " + std::to_string(kNow - 30), "\"i1\", -1", 0, "T", "T"},
      {"eliminated", "\"time\": " + std::to_string(kNow - 30), "\"i1\", 4", 0, "T", ""},
      {"registered without start", "", "\"i1\", -1", 0, "U", "U"},
  };
  for (const SCase& c : cases) {
    m_jurisdiction->state = c.jurisdiction;
    const uint64_t id = m_nextId + 1;
    Feed(R"({"tags": ["getregistrations"], "payLoad": [)" +
         (c.registration.empty() ? std::string() : "[" + std::to_string(id) + ", " + c.registration + "]") + "]}");
    ShowFilled(c.members);
    std::string shown, enabled;
    for (const auto& [letter, suffix] :
         {std::pair{'R', "ButtonRegister"}, std::pair{'U', "ButtonUnregister"}, std::pair{'T', "ButtonOpenTable"}}) {
      if (Shows(suffix)) shown += letter;
      if (Shows(suffix) && Enabled(suffix)) enabled += letter;
    }
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(enabled, c.enabled) << c.what;
  }
}

}  // namespace
}  // namespace mttlobbytest
