#include "tndpokerlib/data/packed_variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/data/variant_difference.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;
using testing::ToJson;
using testing::VariantDifference;

// One value of every type, the edges of each range among them.
CTndVariant EveryType() {
  CTndVariant tree(TndVariantMap{});
  const auto set = [&](const char* key, CTndVariant value) { tree.SetKey(key, std::move(value)); };
  set("empty", CTndVariant());
  set("char", CTndVariant().SetChar('\xff'));
  set("int16", CTndVariant().SetInt16(std::numeric_limits<int16_t>::min()));
  set("uint16", CTndVariant().SetUInt16(std::numeric_limits<uint16_t>::max()));
  set("int32", CTndVariant().SetInt32(-1));
  set("uint32", CTndVariant().SetUInt32(std::numeric_limits<uint32_t>::max()));
  set("int64 min", CTndVariant().SetInt64(std::numeric_limits<int64_t>::min()));
  set("int64 max", CTndVariant().SetInt64(std::numeric_limits<int64_t>::max()));
  set("uint64", CTndVariant().SetUInt64(std::numeric_limits<uint64_t>::max()));
  set("zero", CTndVariant().SetUInt64(0));
  set("float", CTndVariant().SetFloat(-0.0f));
  set("float nan", CTndVariant().SetFloat(std::nanf("7")));
  set("double", CTndVariant().SetDouble(1e-310));
  set("double inf", CTndVariant().SetDouble(-std::numeric_limits<double>::infinity()));
  set("true", CTndVariant(true));
  set("false", CTndVariant(false));
  set("text", CTndVariant("Sunday Major"));
  set("blank", CTndVariant(""));
  set("zero bytes", CTndVariant().SetString("a\0b", 3));
  set("", CTndVariant("the empty key"));
  set(std::string(200, 'k').c_str(), CTndVariant("a key too long for the book"));
  set("opaque", CTndVariant().SetOpaque(0xdeadbeef));
  set("shared", CTndVariant().SetShared(TndMakeVariant(ParseJson(R"({"x": [1]})"))));
  set("shared null", CTndVariant().SetShared(nullptr));
  CTndVariant list;
  list.PushBack(1);
  list.GetVectorPtr()->push_back(nullptr);
  list.PushBack(ParseJson(R"([[], {}, [{"deep": [true]}]])"));
  set("list", std::move(list));
  CTndVariant nested(TndVariantMap{});
  nested.SetKeyShared("null", nullptr);
  nested.SetKey("empty map", CTndVariant(TndVariantMap{}));
  set("nested", std::move(nested));
  return tree;
}

TEST(PackedVariantTest, EveryTypeAndValueUnpacksAsItWasPacked) {
  const CTndVariant tree = EveryType();
  const CTndPackedVariant packed(tree);
  EXPECT_EQ("", VariantDifference(tree, packed.Unpack()));
  EXPECT_EQ("", VariantDifference(tree, CTndPackedVariant(packed.Unpack()).Unpack())) << "packed twice";
  for (const CTndVariant& top : {CTndVariant(), CTndVariant(7), CTndVariant("text"), ParseJson("[1, \"a\", null]"),
                                 CTndVariant(TndVariantMap{}), CTndVariant().SetUInt64(1ull << 63)})
    EXPECT_EQ("", VariantDifference(top, CTndPackedVariant(top).Unpack())) << ToJson(top);
  EXPECT_EQ(CTndVariant::TYPE_EMPTY, CTndPackedVariant().Unpack().GetType());
}

TEST(PackedVariantTest, OneMemberIsFoundWithoutTheOthersAndOnlyAtTheTop) {
  const CTndVariant tree = EveryType();
  const CTndPackedVariant packed(tree);
  for (const auto& [key, value] : tree.GetMap()) {
    CTndVariant found("untouched");
    ASSERT_TRUE(packed.FindMember(key.c_str(), found)) << key;
    EXPECT_EQ("", VariantDifference(*value, found, key));
    EXPECT_TRUE(packed.HasMember(key.c_str()));
  }
  CTndVariant out("untouched");
  EXPECT_FALSE(packed.FindMember("deep", out)) << "a nested key is no member";
  EXPECT_FALSE(packed.FindMember("tex", out));
  EXPECT_FALSE(packed.FindMember("texts", out));
  EXPECT_FALSE(CTndPackedVariant(ParseJson(R"(["text"])")).FindMember("text", out));
  EXPECT_FALSE(CTndPackedVariant().FindMember("text", out));
  EXPECT_EQ("untouched", out.GetStringRef());
  EXPECT_TRUE(packed.FindMember(nullptr, out)) << "a null key is the empty key";
  EXPECT_EQ("the empty key", out.GetStringRef());
}

TEST(PackedVariantTest, ATournamentRecordPacksToAFractionOfItsText) {
  const std::string text =
      R"({"trid": 1000, "templateId": 100, "tname": "Tournament 1000 NL Holdem", "tournamentType": "MTT",
          "game": "HoldEm", "type": "NL", "time": 1767000000, "registrationOpens": 1766996400,
          "registrationCloses": 1767003600, "running": false, "tournamentStatus": "REGISTERING",
          "entryAllowed": true, "buyIn": 2500, "fee": 250, "currency": "EUR", "seats": 6, "count": 100,
          "prizePool": 250000, "tournamentTags": ["turbo", "bounty"], "bounty": {"value": 1250}})";
  const CTndVariant record = ParseJson(text);
  const CTndPackedVariant packed(record);
  EXPECT_EQ(ToJson(record), ToJson(packed.Unpack()));
  EXPECT_LT(packed.Size() * 2, ToJson(record).size())
      << "keys by their numbers, numbers in few bytes: " << packed.Size();
}

// Fills the process's key book: the last test of the file.
TEST(PackedVariantTest, KeysBeyondWhatTheBookHoldsArePackedInPlace) {
  CTndVariant byId(TndVariantMap{});
  for (int i = 0; i < 6000; ++i) byId.SetKey(std::to_string(i).c_str(), i);
  CTndVariant small;
  for (int i = 0; i < 6000; ++i) {
    CTndVariant entry(TndVariantMap{});
    entry.SetKey(("member " + std::to_string(i)).c_str(), i);
    small.PushBack(std::move(entry));
  }
  for (const CTndVariant* tree : {&byId, &small}) {
    const CTndPackedVariant packed(*tree);
    EXPECT_EQ("", VariantDifference(*tree, packed.Unpack()));
  }
  CTndVariant last;
  ASSERT_TRUE(CTndPackedVariant(byId).FindMember("5999", last));
  EXPECT_EQ(5999, last.ToInt32());
  const CTndVariant record = ParseJson(R"({"member 5999": 1, "a new member": [2]})");
  EXPECT_EQ("", VariantDifference(record, CTndPackedVariant(record).Unpack())) << "with the book full";
}

}  // namespace
}  // namespace tndpokerlib
