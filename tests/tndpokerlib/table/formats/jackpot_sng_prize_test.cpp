#include "tndpokerlib/table/formats/jackpot_sng_prize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"

namespace {

using tndpokerlib::SJackpotSngPrize;
using tndpokerlib::TndGetJackpotSngColorList;
using tndpokerlib::TndParseJackpotSngPrizes;
using tndpokerlib::testing::ParseJson;

struct SPrizeCase {
  const char* name;
  const char* description;
  bool parsed;
  SJackpotSngPrize expected;
};

// Each case starts from a record the caller initialised; a failed parse must
// leave every field as it was, the total included.
TEST(JackpotSngPrizeTest, PrizeDescriptionsAsTheServerSendsThem) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const std::vector<SPrizeCase> cases = {
      {"single value", R"({"value": 500})", true, {500, 500, 0, 1, false}},
      {"ticket with three main prizes",
       R"({"value": 900, "prizetype": 2, "mainprizeCount": 3})",
       true,
       {300, 900, 2, 3, true}},
      {"prize type 1 is a ticket too", R"({"value": 40, "prizetype": 1})", true, {40, 40, 1, 1, true}},
      {"prize type 3 is money", R"({"value": 40, "prizetype": 3})", true, {40, 40, 3, 1, false}},
      {"prizes list, a text amount, an element without prize",
       R"({"prizes": [{"prize": {"value": 100}},
          {"prize": {"value": "250"}}, {"first": 3}]})",
       true,
       {350, 350, 0, 1, false}},
      {"prizes list skips a prize that is not an object",
       R"({"prizes": [{"prize": 7}, {"prize": {"value": 5}}]})",
       true,
       {5, 5, 0, 1, false}},
      {"value zero fails and keeps the type", R"({"value": 0, "prizetype": 1})", false, {0, 0, 0, 1, false}},
      {"negative value fails", R"({"value": -20, "mainprizeCount": 4})", false, {0, 0, 0, 1, false}},
      {"count 0 keeps value equal to total", R"({"value": 600, "mainprizeCount": 0})", true, {600, 600, 0, 0, false}},
      {"count 1 keeps value equal to total", R"({"value": 600, "mainprizeCount": 1})", true, {600, 600, 0, 1, false}},
      {"integer division of the main prize", R"({"value": 1000, "mainprizeCount": 3})", true, {333, 1000, 0, 3, false}},
      {"value wins over prizes",
       R"({"value": 70, "prizes": [{"prize": {"value": 1000}}]})",
       true,
       {70, 70, 0, 1, false}},
      {"floating value truncated, text count",
       R"({"value": 99.9, "mainprizeCount": "2"})",
       true,
       {49, 99, 0, 2, false}},
      {"text without digits reads as 0", R"({"value": "abc"})", false, {0, 0, 0, 1, false}},
      {"bool value reads as 1", R"({"value": true})", true, {1, 1, 0, 1, false}},
      {"sum of prizes saturates",
       R"({"prizes": [{"prize": {"value": 9223372036854775807}},
          {"prize": {"value": 9223372036854775807}}]})",
       true,
       {kMax, kMax, 0, 1, false}},
      {"empty prizes list fails", R"({"prizes": []})", false, {0, 0, 0, 1, false}},
      {"neither key fails", R"({"prizetype": 2})", false, {0, 0, 0, 1, false}},
      {"not an object fails", R"([500])", false, {0, 0, 0, 1, false}},
  };
  for (const SPrizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CTndVariant description = ParseJson(c.description);
    SJackpotSngPrize prize;
    EXPECT_EQ(TndParseJackpotSngPrizes(&description, prize), c.parsed);
    EXPECT_EQ(prize.value, c.expected.value);
    EXPECT_EQ(prize.total, c.expected.total);
    EXPECT_EQ(prize.prizeType, c.expected.prizeType);
    EXPECT_EQ(prize.mainPrizeCount, c.expected.mainPrizeCount);
    EXPECT_EQ(prize.isTicket, c.expected.isTicket);
  }
}

// A record reused after a good parse keeps everything when the next
// description fails; a null description changes nothing either.
TEST(JackpotSngPrizeTest, AFailedParseLeavesAFilledRecordAlone) {
  SJackpotSngPrize prize;
  const CTndVariant good = ParseJson(R"({"value": 900, "prizetype": 2, "mainprizeCount": 3})");
  ASSERT_TRUE(TndParseJackpotSngPrizes(&good, prize));
  for (const char* bad : {R"({"prizes": [{"prize": {"value": 0}}]})", R"({"value": 0, "prizetype": 0})"}) {
    const CTndVariant description = ParseJson(bad);
    EXPECT_FALSE(TndParseJackpotSngPrizes(&description, prize)) << bad;
    EXPECT_EQ(prize.total, 900) << bad;
    EXPECT_EQ(prize.value, 300) << bad;
    EXPECT_EQ(prize.prizeType, 2) << bad;
    EXPECT_TRUE(prize.isTicket) << bad;
  }
  EXPECT_FALSE(TndParseJackpotSngPrizes(nullptr, prize));
  EXPECT_EQ(prize.total, 900);
  // Neither key: the total it held still counts as the prize.
  const CTndVariant typeOnly = ParseJson(R"({"prizetype": 0, "mainprizeCount": 2})");
  EXPECT_TRUE(TndParseJackpotSngPrizes(&typeOnly, prize));
  EXPECT_EQ(prize.value, 450);
  EXPECT_FALSE(prize.isTicket);
}

std::shared_ptr<tndpokerlib::CTndPokerSNGQueueRecord> Queue(const char* tags, const char* variantTag) {
  auto record = std::make_shared<tndpokerlib::CTndPokerSNGQueueRecord>();
  record->Update(ParseJson(std::string(R"({"sngid": 5, "rules": {"tournamentTags": )") + tags + "}}"));
  if (variantTag != nullptr) record->ResolveTag(ParseJson(std::string("[\"") + variantTag + "\"]").GetVector());
  return record;
}

struct SColorCase {
  const char* name;
  const char* table;
  const char* tags;
  const char* variantTag;
  std::vector<uint32_t> expected;
};

TEST(JackpotSngPrizeTest, ColourListsChosenByTagAndVariantTag) {
  const char* kTable = R"({"default": [1, 2], "T": {"default": [3], "V": [4]}, "L": [5, 6, 7],
      "N": {"W": [8]}, "S": {"V": 9}})";
  const std::vector<uint32_t> kUntouched = {77};
  const std::vector<SColorCase> cases = {
      {"tag with its variant tag", kTable, R"(["T", "V"])", "V", {4}},
      {"tag without a variant tag", kTable, R"(["T"])", nullptr, {3}},
      {"tag whose object lacks the variant tag", kTable, R"(["T", "X"])", "X", {3}},
      {"no tag is a key", kTable, R"(["Q", "R"])", nullptr, {1, 2}},
      {"no tags at all", kTable, R"([])", nullptr, {1, 2}},
      {"first matching tag wins", kTable, R"(["Q", "L", "T"])", nullptr, {5, 6, 7}},
      {"entry without default falls back to the top default", kTable, R"(["N"])", nullptr, {1, 2}},
      {"a tag that is not a string reads as the empty key", R"({"": [11], "default": [1]})", R"([3])", nullptr, {11}},
      {"a chosen value that is not a list leaves the colours", kTable, R"(["S", "V"])", "V", kUntouched},
      {"nothing found leaves the colours", R"({"T": {"W": [1]}})", R"(["T"])", nullptr, kUntouched},
      {"not an object leaves the colours", R"([1, 2])", R"(["T"])", nullptr, kUntouched},
      {"text, missing digits and out of range",
       R"({"default": ["4278190335", "red", "99999999999", 2.9, -1]})",
       R"([])",
       nullptr,
       {4278190335u, 0, 4294967295u, 2, 4294967295u}},
  };
  for (const SColorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CTndVariant table = ParseJson(c.table);
    const auto record = Queue(c.tags, c.variantTag);
    std::vector<uint32_t> colors = kUntouched;
    EXPECT_FALSE(TndGetJackpotSngColorList(&table, record.get(), colors)) << "the answer is always false";
    EXPECT_EQ(colors, c.expected);
  }
  std::vector<uint32_t> colors = kUntouched;
  const CTndVariant table = ParseJson(kTable);
  TndGetJackpotSngColorList(nullptr, Queue("[]", nullptr).get(), colors);
  TndGetJackpotSngColorList(&table, nullptr, colors);
  EXPECT_EQ(colors, kUntouched) << "no table or no record";
}

}  // namespace
