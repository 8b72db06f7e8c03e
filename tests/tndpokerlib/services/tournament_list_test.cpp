#include "tndpokerlib/services/tournament_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/tndpokerlib/data/variant_difference.h"

namespace tndpokerlib {
namespace {

using testing::VariantDifference;

// The packed list must be what the whole parse gives, whichever way the
// body was read: in parts (plain JSON) or whole (anything else).
void ExpectSameAsWholeParse(const std::string& body) {
  STndTournamentList whole;
  STndPackedTournamentList packed;
  const bool wholeRead = TndParseTournamentList(body, whole);
  ASSERT_EQ(wholeRead, TndParsePackedTournamentList(body, packed)) << body;
  EXPECT_EQ(whole.hasUpdateTime, packed.hasUpdateTime) << body;
  EXPECT_TRUE(whole.updateTime == packed.updateTime || (std::isnan(whole.updateTime) && std::isnan(packed.updateTime)))
      << body;
  EXPECT_EQ(whole.hasUpdates, packed.hasUpdates) << body;
  ASSERT_EQ(whole.updates.size(), packed.updates.size()) << body;
  for (size_t i = 0; i < whole.updates.size(); ++i) {
    const CTndVariant expected = whole.updates[i] ? *whole.updates[i] : CTndVariant();
    EXPECT_EQ("", VariantDifference(expected, packed.updates[i].Unpack())) << body << " update " << i;
  }
}

TEST(TournamentListTest, PlainAndOtherBodiesGiveTheUpdatesOfTheWholeParse) {
  const char* bodies[] = {
      // Plain JSON, read in parts.
      R"({"updatetime": 1767000000, "updates": [{"tags": ["trnupdate", ""], "payLoad": {"trid": 1000,
          "tname": "Sunday \u00c9t\u00e9 \"Major\"\n", "time": 1767000000, "buyIn": 2500, "fee": -0,
          "ratio": 1.5e-3, "big": 1E+2, "huge": 18446744073709551615, "neg": -9223372036854775808,
          "running": false, "entryAllowed": true, "none": null, "tournamentTags": ["turbo", "bounty"],
          "rebuyRules": {"rebuys": {"cost": 100}, "addon": {}}, "players": [[1, 2, "ann", 4], [], [null]]}},
          {"tags": ["trnupdate", "players"], "payLoad": {"trid": 1000, "players": []}}]})",
      "{\r\n\t\"updates\" : [ { \"tags\" : [ \"trnupdate\" , \"removed\" ] , \"payLoad\" : { \"trid\" : 7 } } ] ,"
      " \"updatetime\" : \"1767000000.5\" }\n",
      R"({"updates": []})",
      R"({"updates": [ ]})",
      R"({"updatetime": true, "updates": [{}], "extra": {"x": [1, 2]}})",
      R"({"updates": [{"a\\b": 1, "a": {"b": 2}, "c\/d": "\/", "e": "\b\f\r\t"}]})",
      R"({"updatetime": 5, "updatetime": 6, "updates": [{"k": 1}]})",
      // Anything else, read whole.
      R"({"updates": [/* a comment */ {"tags": []}]})",
      R"({updates: [{"tags": ["trnupdate", ""]}]})",
      R"({"updates": [{"a": 1},]})",
      R"({"updates": [1, {"tags": []}, null, "x"]})",
      R"({"upd\u0061tes": [{"a": 1}]})",
      R"({"updates": [{"a": 1}], "updates": [{"b": 2}]})",
      R"({"updates": {"a": 1}})",
      R"({"updates": [{"a": }]})",
      R"({"updates": [{"a": 01}]})",
      R"({"updates": [{"a": "tab	inside"}]})",
      R"({"updates": [{"a": 1}]} trailing)",
      R"({"updates": [{"a": 1} {"b": 2}]})",
      R"({"updatetime": 1})",
      R"({})",
      R"([])",
      "",
      R"({"updates": [{"a": "cut)",
  };
  for (const char* body : bodies) ExpectSameAsWholeParse(body);
  std::string deep = R"({"updates": [{"a": )";
  for (int i = 0; i < 450; ++i) deep += "[";
  for (int i = 0; i < 450; ++i) deep += "]";
  ExpectSameAsWholeParse(deep + "}]}");
}

TEST(TournamentListTest, AListOfThousandsOfTournamentsReadInPartsMatchesTheWholeParse) {
  std::string body = R"({"updatetime": 1767000000, "updates": [)";
  for (int id = 1000; id < 4000; ++id) {
    if (id > 1000) body += ", ";
    body += R"({"tags": ["trnupdate", ""], "payLoad": {"trid": )" + std::to_string(id) + R"(, "tname": "Tournament )" +
            std::to_string(id) + R"( NL Holdem", "tournamentType": "MTT", "time": )" +
            std::to_string(1767000000 + 600 * (id % 500)) + R"(, "buyIn": )" + std::to_string(100 * (id % 6)) +
            R"(, "running": )" + (id % 3 ? "false" : "true") + R"(, "tournamentTags": ["turbo"]}})";
  }
  ExpectSameAsWholeParse(body + "]}");
}

}  // namespace
}  // namespace tndpokerlib
