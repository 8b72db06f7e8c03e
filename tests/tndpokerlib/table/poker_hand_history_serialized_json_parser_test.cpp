#include "tndpokerlib/table/poker_hand_history_serialized_json_parser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "tests/tndpokerlib/table/table_test_support.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"

namespace tndpokerlib {
namespace {

using testing::CLogCapture;
using testing::FirstTag;
using testing::ParseJson;

using TParser = CTndPokerHandHistorySerializedJsonParser;
using TCards = std::vector<TTndString<char>>;

CTndVariant ReadReply(const std::string& name) {
  std::ifstream in(std::string(TND_TEST_DATA_DIR) + "/table/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return ParseJson(text.str());
}

CTndVariant& RequiredMember(CTndVariant& record, const char* key) {
  CTndVariant* member = nullptr;
  EXPECT_TRUE(record.TryGet(key, &member)) << key;
  return *member;
}

const CTndVariant& Element(const CTndVariant& array, size_t index) {
  static const CTndVariant missing;
  if (array.GetType() != CTndVariant::TYPE_VECTOR || index >= array.Count()) return missing;
  return *array.GetVector()[index];
}

std::string Json(const CTndVariant& value) {
  CTndVariant wrapper(TndVariantMap{});
  wrapper.SetKey("v", value);
  const std::string text = TndObjectToJson(CTndObject(&wrapper.GetMap()));
  return text.substr(5, text.size() - 6);
}

std::vector<std::string> Tags(const TParser& parser) {
  std::vector<std::string> tags;
  for (const auto& message : parser.GetHistory()->messages) {
    CTndVariant* list = nullptr;
    message->GetPtr("tags", &list);
    std::string joined;
    for (const TndVariantPtr& tag : list->GetVector()) joined += (joined.empty() ? "" : "+") + tag->GetStringRef();
    tags.push_back(joined);
  }
  return tags;
}

CTndVariant PayLoad(const TParser& parser, size_t index) {
  CTndVariant payLoad;
  parser.GetHistory()->messages.at(index)->Get("payLoad", payLoad);
  return payLoad;
}

TEST(CHandHistoryParserTest, CashHandMessagesInOrder) {
  TParser parser;
  ASSERT_TRUE(parser.Parse(ReadReply("stored_hand_cash.json")));
  EXPECT_EQ(Tags(parser),
            std::vector<std::string>({"blinds", "deal", "act", "act", "act", "flop", "act", "finished+winner"}));
  EXPECT_EQ(parser.GetTableName(), "Table Alpha");
  EXPECT_EQ(parser.GetGameKind(), 0);
  EXPECT_EQ(parser.GetGameId(), 101);
  const auto history = parser.GetHistory();
  EXPECT_EQ(history->handId, 31337u);
  EXPECT_EQ(history->flopMessageIndex, 5);
  EXPECT_EQ(history->turnMessageIndex, -1);
  EXPECT_TRUE(history->finished);
  EXPECT_EQ(history->timestamp, 1700000000u);
  EXPECT_EQ(history->buyIn, 0);

  for (size_t i = 0; i < history->messages.size(); ++i) {
    CTndVariant hjid;
    ASSERT_TRUE(history->messages[i]->Get("hjid", hjid));
    EXPECT_EQ(hjid.GetStringRef(), "dummyJID");
    CTndVariant payLoad = PayLoad(parser, i);
    EXPECT_EQ(RequiredMember(payLoad, "tid").ToInt64(), 65535);
    EXPECT_EQ(RequiredMember(payLoad, "hid").ToUInt64(), 31337u);
    const CTndVariant& compact = RequiredMember(payLoad, "c");
    ASSERT_EQ(compact.Count(), 18u);
    for (const size_t position : {8, 9, 10, 11, 12, 13, 15, 17}) {
      EXPECT_EQ(Element(compact, position).GetType(), CTndVariant::TYPE_DOUBLE) << position;
    }
    EXPECT_EQ(Element(compact, 9).ToInt64(), static_cast<int64_t>(i) + 1);
  }
  const struct {
    size_t message;
    const char* position;
    const char* json;
  } expected[] = {
      {0, "c0", R"("ann|bob||me||")"},
      {0, "c1", "[1,1,0,1,0,0]"},
      {0, "c2", "[5000,4950,0,4900,0,0]"},
      {0, "c3", "[0,50,0,100,0,0]"},
      {0, "c8", "0"},
      {0, "c14", "[12,500,0,44,0,0]"},
      {0, "d", "[[[0,0,0,0,0,0]],0,3]"},
      // The blinds go out before the first cards are dealt.
      {0, "p", R"(["cg000777",3,0,null,null,null])"},
      {1, "p", R"(["cg000777",3,0,"ahkd",null,null])"},
      {2, "d", "[0,0,0]"},
      {2, "c1", "[3,1,0,1,0,0]"},
      {3, "d", "[1,2,50]"},
      {4, "d", "[3,1,0]"},
      {5, "c3", "[0,0,0,0,0,0]"},
      {5, "c4", "[[200,0]]"},
      {5, "c7", R"("7c8d9h")"},
      {5, "c13", "1"},
      {5, "d", "[[[0,100,0,100,0,0]],0,1000]"},
      // Both checks in one message.
      {6, "d", "[1,1,0,3,1,0]"},
      {7, "c5", R"("|qcqd||||")"},
      {7, "c13", "4"},
      {7, "c2", "[5000,5100,0,4900,0,0]"},
      {7, "d", R"([[200,0],[1],[[[1,200]]],[[0,0,0,0,0,0]],[0,0,0,0,0,0],[],[[1,"qcqd"]]])"},
  };
  for (const auto& e : expected) {
    CTndVariant payLoad = PayLoad(parser, e.message);
    const std::string key = e.position;
    const CTndVariant& value = key[0] == 'c' ? Element(RequiredMember(payLoad, "c"), std::stoul(key.substr(1)))
                                             : RequiredMember(payLoad, key.c_str());
    std::string json = Json(value);
    if (value.GetType() == CTndVariant::TYPE_DOUBLE) json = std::to_string(value.ToInt64());
    EXPECT_EQ(json, e.json) << "message " << e.message << " " << e.position;
  }
  // A fold by the hero's opponent leaves the hero's cards; the last message still has them.
  CTndVariant last = PayLoad(parser, 7);
  EXPECT_EQ(Element(RequiredMember(last, "p"), 3).GetStringRef(), "ahkd");
}

TEST(CHandHistoryParserTest, NinePlayerTournamentHand) {
  TParser parser;
  ASSERT_TRUE(parser.Parse(ReadReply("stored_hand_mtt_nine.json")));
  EXPECT_EQ(Tags(parser),
            std::vector<std::string>(
                {"antes", "blinds", "deal", "act", "act", "act",  "act", "act",   "act", "flop",
                 "act",   "act",    "act",  "act", "act", "turn", "act", "river", "act", "finished+winner"}));
  EXPECT_EQ(parser.GetGameKind(), 1);
  EXPECT_EQ(parser.GetGameId(), 555);
  const auto history = parser.GetHistory();
  EXPECT_EQ(history->flopMessageIndex, 9);
  EXPECT_EQ(history->turnMessageIndex, 15);
  EXPECT_EQ(history->riverMessageIndex, 17);
  EXPECT_EQ(history->background, 7);
  EXPECT_EQ(history->prizePoolValue, 1000000);
  EXPECT_TRUE(history->mysteryProgressive);
  EXPECT_EQ(Json(history->bounties), "[[1,500]]");
  const struct {
    size_t message;
    const char* position;
    const char* json;
  } expected[] = {
      // The antes still show as bets, then sit in the first pot.
      {0, "c3", "[10,10,10,10,10,10,10,10,10]"},
      {1, "c4", "[[90,0]]"},
      {1, "c3", "[50,100,0,0,0,0,0,0,0]"},
      {1, "d", "[[[10,10,10,10,10,10,10,10,10]],0,1]"},
      // Three folds share a message; the raise and each call get their own.
      {3, "d", "[2,0,0,3,0,0,4,0,0]"},
      {4, "d", "[5,3,300]"},
      {5, "d", "[6,2,300]"},
      {7, "d", "[0,2,250]"},
      {8, "d", "[1,2,200]"},
      {9, "c4", "[[1290,0]]"},
      {9, "d", "[[[300,300,0,0,0,300,300,0,0]],0,1000]"},
      {12, "d", "[6,4,290]"},
      {12, "c1", "[1,1,3,3,3,1,2,3,3]"},
      // The hero folded: its cards are gone from then on.
      {13, "p", R"(["mt000001",0,0,null,null,null])"},
      {12, "p", R"(["mt000001",0,0,"asad",null,null])"},
      // The flop bets split into the main pot, to its final size, and a side pot.
      {15, "c4", "[[2160,0],[420,0]]"},
      {15, "d", "[[[0,290,0,0,0,290,290,0,0],[0,210,0,0,0,210,0,0,0]],0,1000]"},
      {15, "c7", R"("kh7d2c5s")"},
      {17, "c7", R"("kh7d2c5s9c")"},
      {19, "c2", "[9690,9190,9990,9990,9990,9610,2160,9990,9990]"},
      {19, "d", R"([[2580,0],[5,6],[[[6,2160]],[[5,420]]],[[0,0,0,0,0,0,0,0,0]],[0,0,0,0,0,0,0,0,0],[],[[6,"jhjs"]]])"},
  };
  for (const auto& e : expected) {
    CTndVariant payLoad = PayLoad(parser, e.message);
    const std::string key = e.position;
    const CTndVariant& value = key[0] == 'c' ? Element(RequiredMember(payLoad, "c"), std::stoul(key.substr(1)))
                                             : RequiredMember(payLoad, key.c_str());
    EXPECT_EQ(Json(value), e.json) << "message " << e.message << " " << e.position;
  }
}

// Every message of a stored hand, applied in turn to a fresh model, leaves
// the board and the stacks the hand ended with.
TEST(CHandHistoryParserTest, ReplayedMessagesReproduceTheHand) {
  const struct {
    const char* file;
    TCards board;
    std::vector<int64_t> stacks;  // by server seat
    int32_t heroSeat;
    int32_t dealerIndex;
  } hands[] = {
      {"stored_hand_cash.json", {"7c", "8d", "9h"}, {5000, 5100, 0, 4900, 0, 0}, 3, 3},
      {"stored_hand_mtt_nine.json",
       {"kh", "7d", "2c", "5s", "9c"},
       {9690, 9190, 9990, 9990, 9990, 9610, 2160, 9990, 9990},
       0,
       8},
  };
  for (const auto& hand : hands) {
    TParser parser;
    ASSERT_TRUE(parser.Parse(ReadReply(hand.file))) << hand.file;
    CTndPokerDataTableState model;
    int newHands = 0;
    for (const auto& message : parser.GetHistory()->messages) {
      ASSERT_TRUE(model.ParseMessage(*message, FirstTag(*message))) << hand.file;
      newHands += model.IsNewHand() ? 1 : 0;
    }
    EXPECT_EQ(newHands, 1) << hand.file;
    EXPECT_EQ(model.GetBoardCards(), hand.board) << hand.file;
    EXPECT_EQ(model.GetHeroSeat(), hand.heroSeat) << hand.file;
    EXPECT_EQ(model.GetDealerIndex(), hand.dealerIndex) << hand.file;
    EXPECT_EQ(model.GetStreet(), 4) << hand.file;
    ASSERT_EQ(model.GetSeatCount(), hand.stacks.size()) << hand.file;
    for (uint32_t local = 0; local < model.GetSeatCount(); ++local) {
      const CTndPokerTableDataPlayerState* seat = model.GetPlayerState(local);
      EXPECT_EQ(seat->GetStack(), hand.stacks.at(static_cast<size_t>(seat->GetServerSeat())))
          << hand.file << " seat " << seat->GetServerSeat();
    }
  }
}

TEST(CHandHistoryParserTest, GameRecordReadings) {
  const struct {
    const char* game;
    int32_t kind;
    int64_t gameId;
    size_t seats;
    int32_t format;
    int32_t variant;
    int64_t buyIn;
  } cases[] = {
      {R"({"gameId": 9, "seats": 3, "variant": "lumora"})", 0, 9, 6, 2, 0, 0},
      {R"({"gameId": 9, "seats": 4, "game": "HOLDEM"})", 0, 9, 6, 0, 0, 0},
      {R"({"gameId": 9, "game": "omaha"})", 0, 9, 6, 0, 1, 0},
      {R"({"tournamentType": "JPSNG", "tournamentId": 77, "gameId": 9, "seats": 3, "variant": "lumora",
           "name": "Jackpot €5 Turbo", "tridoraBackground": 3})",
       3, 77, 6, 0, 0, 500},
      {R"({"tournamentType": "JPSNG", "name": "Jackpot €2.5", "tridoraBackground": 1})", 3, 0, 6, 0, 0, 250},
      {R"({"tournamentType": "JPSNG", "name": "Jackpot €5 Turbo", "tridoraBackground": 0})", 3, 0, 6, 0, 0, 0},
      {R"({"tournamentType": "JPSNG", "name": "Jackpot €", "tridoraBackground": 3})", 3, 0, 6, 0, 0, 0},
      {R"({"tournamentType": "SNG", "seats": 2})", 2, 0, 2, 0, 0, 0},
      {R"({"tournamentType": "mtt", "seats": 10})", 2, 0, 10, 0, 0, 0},
  };
  for (const auto& c : cases) {
    CTndVariant reply = ReadReply("stored_hand_cash.json");
    CTndVariant& stored = RequiredMember(reply, "hhjson");
    stored.SetKey("game", ParseJson(c.game));
    // Keep the three players on seats of every size asked.
    stored.SetKey("seats", ParseJson(R"([{"seat":1,"screenName":"ann","stack":5000},
                                         {"seat":2,"screenName":"me","stack":5000}])"));
    TParser parser;
    ASSERT_TRUE(parser.Parse(reply)) << c.game;
    EXPECT_EQ(parser.GetGameKind(), c.kind) << c.game;
    EXPECT_EQ(parser.GetGameId(), c.gameId) << c.game;
    EXPECT_EQ(parser.GetHistory()->buyIn, c.buyIn) << c.game;
    CTndVariant payLoad = PayLoad(parser, 0);
    const CTndVariant& compact = RequiredMember(payLoad, "c");
    EXPECT_EQ(Element(compact, 1).Count(), c.seats) << c.game;
    EXPECT_EQ(Element(compact, 11).ToInt32(), c.format) << c.game;
    EXPECT_EQ(Element(compact, 12).ToInt32(), c.variant) << c.game;
    EXPECT_EQ(Element(compact, 10).ToInt32(), c.kind) << c.game;
    // No button in the record: -1.
    EXPECT_EQ(Element(compact, 8).ToInt32(), -1) << c.game;
  }
}

TEST(CHandHistoryParserTest, WinnerDataAndCollectBets) {
  CTndVariant reply = ReadReply("stored_hand_cash.json");
  CTndVariant& actions = RequiredMember(RequiredMember(reply, "hhjson"), "actions");
  // The win names the third pot: empty lists stand for the first two.
  actions.GetVectorPtr()->back() =
      TndMakeVariant(ParseJson(R"({"action":"win","screenName":"bob","amount":200,"pot":2})"));
  TParser parser;
  ASSERT_TRUE(parser.Parse(reply));
  CTndVariant last = PayLoad(parser, parser.GetHistory()->messages.size() - 1);
  EXPECT_EQ(Json(Element(RequiredMember(last, "d"), 2)), "[[],[],[[1,200]]]");

  // A direct split: the main pot fills to its size, the rest goes to the side pot.
  TParser::SReplayTableState state;
  state.bets = {400, 250, 400, 0};
  state.pots = {{100, 0}};
  CTndVariant out;
  parser.CollectBets(4, 0, {850, 300}, state, out);
  EXPECT_EQ(Json(out), "[[[250,250,250,0],[150,0,150,0]]]");
  EXPECT_EQ(state.pots, (std::vector<std::pair<int64_t, int64_t>>{{850, 0}, {300, 0}}));
  EXPECT_EQ(state.bets, (std::vector<int64_t>{0, 0, 0, 0}));
  TParser::SReplayTableState empty;
  empty.bets = {0, 0};
  parser.CollectBets(2, 0.5f, {0}, empty, out);
  EXPECT_EQ(Json(out), "[[[0,0]]]");
}

TEST(CHandHistoryParserTest, MalformedRepliesAreRefusedWithALogLine) {
  CLogCapture log;
  const char* refused[] = {
      R"({})",
      R"({"status":"error","hhjson":{"game":{},"seats":[],"actions":[{"action":"fold"}]}})",
      R"({"status":"ok"})",
      R"({"status":"ok","hhjson":[]})",
      R"({"status":"ok","hhjson":{"seats":[],"actions":[{"action":"fold"}]}})",
      R"({"status":"ok","hhjson":{"game":{},"seats":[],"actions":[]}})",
      R"({"status":"ok","hhjson":{"game":{},"seats":{},"actions":[{"action":"fold"}]}})",
      R"({"status":"ok","hhjson":{"game":{"seats":1},"seats":[],"actions":[{"action":"fold"}]}})",
      R"({"status":"ok","hhjson":{"game":{"seats":11},"seats":[],"actions":[{"action":"fold"}]}})",
      R"({"status":"ok","hhjson":{"game":{"seats":-6},"seats":[],"actions":[{"action":"fold"}]}})",
  };
  int lines = 0;
  for (const char* text : refused) {
    TParser parser;
    EXPECT_FALSE(parser.Parse(ParseJson(text))) << text;
    EXPECT_EQ(parser.GetHistory(), nullptr) << text;
    EXPECT_EQ(log.CountContaining("[CTndPokerHandHistorySerializedJsonParser::Parse] Refused"), ++lines) << text;
  }
  // A successful parse drops the history of an earlier one when the next is refused.
  TParser parser;
  ASSERT_TRUE(parser.Parse(ReadReply("stored_hand_cash.json")));
  EXPECT_FALSE(parser.Parse(ParseJson(refused[1])));
  EXPECT_EQ(parser.GetHistory(), nullptr);
  EXPECT_EQ(parser.GetGameKind(), -1);

  // Seats and pots out of range are skipped, the rest of the hand stays.
  CTndVariant reply = ReadReply("stored_hand_cash.json");
  CTndVariant& stored = RequiredMember(reply, "hhjson");
  stored.SetKey("seats", ParseJson(R"([{"seat":1,"screenName":"ann","stack":5000},{"seat":2,"screenName":"bob",
      "stack":5000},{"seat":4,"screenName":"me","stack":5000},{"seat":7,"screenName":"ghost","stack":1},
      {"seat":0,"screenName":"zero","stack":1},{"seat":-3,"screenName":"neg","stack":1}])"));
  CTndVariant& actions = RequiredMember(stored, "actions");
  actions.PushBack(ParseJson(R"({"action":"win","screenName":"me","amount":5,"pot":-1})"));
  actions.PushBack(ParseJson(R"({"action":"win","screenName":"me","amount":5,"pot":16})"));
  // A player who is not seated changes nothing.
  actions.GetVectorPtr()->insert(actions.GetVectorPtr()->begin(),
                                 TndMakeVariant(ParseJson(R"({"action":"call","screenName":"ghost","amount":5})")));
  ASSERT_TRUE(parser.Parse(reply));
  CTndVariant last = PayLoad(parser, parser.GetHistory()->messages.size() - 1);
  EXPECT_EQ(Json(Element(RequiredMember(last, "c"), 0)), R"("ann|bob||me||")");
  EXPECT_EQ(Json(Element(RequiredMember(last, "c"), 2)), "[5000,5100,0,4900,0,0]");
  EXPECT_EQ(Json(Element(RequiredMember(last, "d"), 2)), "[[[1,200]]]");
  EXPECT_EQ(log.CountContaining("Skipped the record of seat"), 3);
  EXPECT_EQ(log.CountContaining("Skipped a win of pot"), 2);
}

}  // namespace
}  // namespace tndpokerlib
