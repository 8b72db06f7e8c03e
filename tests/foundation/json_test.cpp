#include "foundation/json.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "foundation/object.h"
#include "foundation/variant.h"
#include "tests/foundation/typed_variants.h"
#include "tests/support/read_file.h"

namespace {

struct SJsonDeleter {
  void operator()(cJSON* node) const { cJSON_Delete(node); }
};
using TJsonTree = std::unique_ptr<cJSON, SJsonDeleter>;

using tndtest::ReadFile;
using varianttest::Double;
using varianttest::Float;
using varianttest::Int64;
using varianttest::UInt64;

// The text of a record holding `value` under "v".
std::string PrintedAlone(const CTndVariant& value) {
  CTndObject record;
  record.Set("v", value);
  return TndObjectToJson(record);
}

const CTndVariant& Member(const CTndObject& record, const char* key) {
  CTndVariant* element = nullptr;
  if (!record.GetPtr(key, &element)) return TndEmptyVariant();
  return *element;
}

struct SPrintCase {
  const char* name;
  CTndVariant value;
  const char* expected;
};

TEST(TndObjectToJson, PrintsValuesExactly) {
  const SPrintCase cases[] = {
      {"int32", CTndVariant(5), "5"},
      {"int32 lowest", CTndVariant(std::numeric_limits<int32_t>::min()), "-2147483648"},
      {"int32 highest", CTndVariant(std::numeric_limits<int32_t>::max()), "2147483647"},
      {"int16", CTndVariant().SetInt16(-7), "-7"},
      {"uint32 above int32", CTndVariant().SetUInt32(4000000000u), "4000000000"},
      {"int64 whole", Int64(10000000000), "10000000000"},
      {"below int32 whole", Double(-2147483649.0), "-2147483649"},
      {"int64 beyond 2^53 as nearest double", Int64(9007199254740993), "9007199254740992"},
      {"uint64 highest as unsigned", UInt64(std::numeric_limits<uint64_t>::max()), "18446744073709551616"},
      {"double fraction", Double(2.5), "2.500000"},
      {"double whole", Double(3.0), "3"},
      {"negative fraction", Double(-0.5), "-0.500000"},
      {"negative zero", Double(-0.0), "0"},
      {"small fraction", Double(1e-7), "0.000000"},
      {"tie rounds to even as printf", Double(0.0078125), "0.007812"},
      {"float widened", Float(0.1f), "0.100000"},
      {"double point one", Double(0.1), "0.100000"},
      {"NaN", Double(std::nan("")), "null"},
      {"infinity", Double(-std::numeric_limits<double>::infinity()), "null"},
      {"true", CTndVariant(true), "true"},
      {"false", CTndVariant(false), "false"},
      {"empty", CTndVariant(), "null"},
      {"string", CTndVariant("x"), "\"x\""},
      {"escapes", CTndVariant("\"\\\b\f\n\r\t"), R"("\"\\\b\f\n\r\t")"},
      {"control bytes", CTndVariant("\x01\x1f"), R"("\u0001\u001f")"},
      {"quote tab and 0x01", CTndVariant("a\"b\tc\x01"), R"("a\"b\tc\u0001")"},
      {"slash, DEL and UTF-8 unchanged",
       CTndVariant("/\x7f"
                   "caf\xc3\xa9 \xe2\x82\xac"),
       "\"/\x7f"
       "caf\xc3\xa9 \xe2\x82\xac\""},
      {"string ends at zero byte", CTndVariant(TTndString<char>(std::string("ab\0cd", 5))), "\"ab\""},
      {"empty vector", CTndVariant().SetVector({}), "[]"},
      {"empty map", CTndVariant(TndVariantMap()), "{}"},
  };
  for (const SPrintCase& c : cases) {
    EXPECT_EQ(PrintedAlone(c.value), std::string("{\"v\":") + c.expected + "}") << c.name;
  }
}

TEST(TndObjectToJson, PrintsCompactMembersInByteOrder) {
  CTndObject record;
  record.SetString("b", "x");
  record.SetInt("a", 5);
  EXPECT_EQ(TndObjectToJson(record), R"({"a":5,"b":"x"})");

  CTndObject keys;
  keys.SetInt("\xc3\xa9", 3);
  keys.SetInt("z", 2);
  keys.SetInt("A", 1);
  keys.SetInt("q\"k", 4);
  EXPECT_EQ(TndObjectToJson(keys), "{\"A\":1,\"q\\\"k\":4,\"z\":2,\"\xc3\xa9\":3}");
}

TEST(TndObjectToJson, LeavesOutValuesWithoutJsonForm) {
  CTndObject onlyCharacter;
  onlyCharacter.Set("c", CTndVariant().SetChar('x'));
  EXPECT_EQ(TndObjectToJson(onlyCharacter), "{}");
  EXPECT_EQ(TndObjectToJson(CTndObject()), "{}");

  CTndVariant vector;
  vector.PushBack(1);
  vector.PushBack(CTndVariant().SetChar('c'));
  vector.PushBack(2);
  CTndVariant nested;
  nested.SetKey("opaque", CTndVariant().SetOpaque(0x1234));
  nested.SetKey("shared", CTndVariant().SetShared(std::make_shared<CTndVariant>(7)));
  nested.SetKey("kept", true);
  CTndObject record;
  record.Set("v", vector);
  record.Set("m", nested);
  record.Set("o", CTndVariant().SetOpaque(1));
  EXPECT_EQ(TndObjectToJson(record), R"({"m":{"kept":true},"v":[1,2]})");
}

TEST(TndVariantToJson, GivesNodesByType) {
  EXPECT_EQ(TndVariantToJson(CTndVariant().SetChar('c')), nullptr);
  EXPECT_EQ(TndVariantToJson(CTndVariant().SetOpaque(9)), nullptr);
  EXPECT_EQ(TndVariantToJson(CTndVariant().SetShared(nullptr)), nullptr);

  const TJsonTree number(TndVariantToJson(UInt64(1ull << 63)));
  ASSERT_TRUE(cJSON_IsNumber(number.get()));
  EXPECT_EQ(number->valuedouble, 9223372036854775808.0);

  CTndVariant map;
  map.SetKey("list", CTndVariant().SetVector({}));
  map.GetOrAdd("list")->PushBack("s");
  map.SetKey("none", CTndVariant());
  const TJsonTree object(TndVariantToJson(map));
  ASSERT_TRUE(cJSON_IsObject(object.get()));
  const cJSON* list = cJSON_GetObjectItemCaseSensitive(object.get(), "list");
  ASSERT_TRUE(cJSON_IsArray(list));
  ASSERT_EQ(cJSON_GetArraySize(list), 1);
  EXPECT_STREQ(cJSON_GetArrayItem(list, 0)->valuestring, "s");
  EXPECT_TRUE(cJSON_IsNull(cJSON_GetObjectItemCaseSensitive(object.get(), "none")));
}

TEST(CTndObjectFromJson, ReadsEveryKindByTheReadingTable) {
  const CTndObject record(
      R"({"n": 1, "s": "text", "b": true, "f": false, "z": null, "v": [3, "x", {"k": 2}, []], "o": {"k": 2}})");
  EXPECT_EQ(Member(record, "n").GetType(), CTndVariant::TYPE_DOUBLE);
  EXPECT_EQ(Member(record, "n").ToDouble(), 1.0);
  EXPECT_EQ(Member(record, "s").GetStringRef(), "text");
  EXPECT_EQ(Member(record, "b").GetType(), CTndVariant::TYPE_BOOL);
  EXPECT_TRUE(Member(record, "b").ToBool());
  EXPECT_FALSE(Member(record, "f").ToBool());
  ASSERT_TRUE(record.GetEntries().count("z"));
  EXPECT_EQ(Member(record, "z").GetType(), CTndVariant::TYPE_EMPTY);

  const CTndVariant& vector = Member(record, "v");
  ASSERT_EQ(vector.GetType(), CTndVariant::TYPE_VECTOR);
  ASSERT_EQ(vector.Count(), 4u);
  EXPECT_EQ(vector.GetVector()[0]->GetType(), CTndVariant::TYPE_DOUBLE);
  EXPECT_EQ(vector.GetVector()[1]->GetStringRef(), "x");
  EXPECT_EQ(vector.GetVector()[2]->GetType(), CTndVariant::TYPE_MAP);
  EXPECT_EQ(vector.GetVector()[3]->GetType(), CTndVariant::TYPE_VECTOR);
  EXPECT_EQ(vector.GetVector()[3]->Count(), 0u);

  const CTndVariant& object = Member(record, "o");
  ASSERT_EQ(object.GetType(), CTndVariant::TYPE_MAP);
  CTndVariant* k = nullptr;
  ASSERT_TRUE(object.TryGet("k", &k));
  EXPECT_EQ(k->GetType(), CTndVariant::TYPE_DOUBLE);
  EXPECT_EQ(k->ToDouble(), 2.0);
}

TEST(CTndObjectFromJson, GivesEmptyRecordUnlessTopLevelIsObject) {
  const char* texts[] = {"[1, 2]", "42", "\"s\"", "null", "not json", "{\"a\": ", "", "{}"};
  for (const char* text : texts) {
    EXPECT_TRUE(CTndObject(text).GetEntries().empty()) << text;
  }
  const char* noText = nullptr;
  EXPECT_TRUE(CTndObject(noText).GetEntries().empty());
  const cJSON* noNode = nullptr;
  EXPECT_TRUE(CTndObject(noNode).GetEntries().empty());
}

TEST(CTndObjectFromJson, SkipsLeadingControlBytesAndIgnoresTrailingText) {
  const CTndObject record("\x01\x02\t\r\n {\"a\": 1} trailing {\"b\": 2}");
  ASSERT_EQ(record.GetEntries().size(), 1u);
  EXPECT_EQ(Member(record, "a").ToDouble(), 1.0);
}

TEST(CTndObjectFromJson, ResolvesDuplicateNamesByKind) {
  struct SCase {
    const char* text;
    int32_t expectedType;
  };
  const SCase cases[] = {
      {R"({"a": 1, "a": 2})", CTndVariant::TYPE_DOUBLE},
      {R"({"a": 1, "a": {"k": 0}})", CTndVariant::TYPE_DOUBLE},
      {R"({"a": {"k": 0}, "a": 1})", CTndVariant::TYPE_DOUBLE},
      {R"({"a": {"k": 0}, "a": {"j": 0}})", CTndVariant::TYPE_MAP},
  };
  for (const SCase& c : cases) {
    const CTndObject record(c.text);
    EXPECT_EQ(Member(record, "a").GetType(), c.expectedType) << c.text;
  }
  EXPECT_EQ(Member(CTndObject(R"({"a": 1, "a": 2})"), "a").ToDouble(), 2.0);
  EXPECT_EQ(Member(CTndObject(R"({"a": 1, "a": {"k": 0}})"), "a").ToDouble(), 1.0);
  EXPECT_TRUE(Member(CTndObject(R"({"a": {"k": 0}, "a": {"j": 0}})"), "a").HasKey("k"));
}

TEST(CTndObjectFromJson, DropsMembersWithEmptyNames) {
  const CTndObject record(R"({"": 1, "x": {"": 2, "y": 3}})");
  ASSERT_EQ(record.GetEntries().size(), 1u);
  EXPECT_EQ(Member(record, "x").Count(), 1u);
  EXPECT_TRUE(Member(record, "x").HasKey("y"));
}

TEST(CTndObjectFromJson, ReadsRealFilesThroughInstalledParser) {
  const std::string config = ReadFile(TND_TEST_DATA_DIR "/json/client_config.json");
  ASSERT_FALSE(config.empty());
  const CTndObject record(config.c_str());

  const CTndVariant& services = Member(record, "appServices");
  CTndVariant* lobby = nullptr;
  ASSERT_TRUE(services.TryGet("lobby", &lobby));
  CTndVariant* tabs = nullptr;
  ASSERT_TRUE(lobby->TryGet("tabs", &tabs));
  ASSERT_EQ(tabs->Count(), 3u);
  EXPECT_EQ(tabs->GetVector()[2]->GetStringRef(), "sitngo");

  const CTndVariant& limits = Member(record, "limits");
  ASSERT_EQ(limits.Count(), 4u);
  EXPECT_EQ(limits.GetVector()[2]->ToDouble(), -0.0025);
  EXPECT_EQ(limits.GetVector()[3]->ToDouble(), 1.5e21);
  EXPECT_EQ(Member(record, "greeting").GetStringRef(), "Caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80 \"quoted\"\ttab");
  EXPECT_EQ(Member(record, "motd").GetType(), CTndVariant::TYPE_EMPTY);
  EXPECT_EQ(Member(record, "seats").GetVector()[1]->GetMap().at("name")->GetStringRef(), "Bo");
  EXPECT_FALSE(record.GetEntries().count(""));

  const std::string message = ReadFile(TND_TEST_DATA_DIR "/json/table_message.json");
  const CTndObject table(message.c_str());
  EXPECT_EQ(TndObjectToJson(table),
            R"({"data":{"action":"raise","amount":1250,"pot":[3500,75],"seat":4,"ts":1735200000123},"tag":"act"})");
}

TEST(CTndObjectFromJson, RoundTripsPrintedRecordAsDoubles) {
  CTndObject record;
  record.SetInt("seat", 3);
  record.SetUInt64("big", 10000000000ull);
  record.SetString("name", "Ann \"A\"\n");
  record.Set("ratio", Double(0.25));
  record.Set("flag", CTndVariant(false));
  record.Set("c", CTndVariant().SetChar('c'));
  CTndVariant nested;
  nested.SetKey("k", "v");
  nested.GetOrAdd("list")->PushBack(7);
  record.Set("nested", nested);

  const CTndObject back(TndObjectToJson(record).c_str());
  EXPECT_EQ(back.GetEntries().size(), record.GetEntries().size() - 1);
  EXPECT_FALSE(back.GetEntries().count("c"));
  EXPECT_EQ(Member(back, "seat").GetType(), CTndVariant::TYPE_DOUBLE);
  EXPECT_EQ(Member(back, "seat").ToDouble(), 3.0);
  EXPECT_EQ(Member(back, "big").ToDouble(), 1e10);
  EXPECT_EQ(Member(back, "name").GetStringRef(), "Ann \"A\"\n");
  EXPECT_EQ(Member(back, "ratio").ToDouble(), 0.25);
  EXPECT_FALSE(Member(back, "flag").ToBool());
  EXPECT_EQ(TndObjectToJson(back), TndObjectToJson(record));
}

}  // namespace
