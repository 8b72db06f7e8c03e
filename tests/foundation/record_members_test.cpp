
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/object.h"
#include "foundation/record_members.h"

namespace {

using TndRecord::ENumberRead;

// Any JSON value as a variant, the way server texts are read.
CTndVariant Parsed(const std::string& json) {
  const CTndObject wrapper(("{\"v\": " + json + "}").c_str());
  CTndVariant value;
  EXPECT_TRUE(wrapper.Get("v", value)) << json;
  return value;
}

const char* const kRecord = R"({
  "count": 12, "negative": -3, "ratio": 2.75, "flag": true, "off": false,
  "countText": "12", "ratioText": "2.5e3", "signedText": "+7", "dirty": "12abc", "blank": "",
  "doubleSign": "+-5", "infinite": "inf", "hex": "0x10", "hugeExponent": "1e999",
  "big": 4294967296, "bigText": "99999999999999999999", "veryNegative": "-99999999999999999999",
  "list": [1, "a", null], "nested": {"inner": {"deep": 5}}, "none": null
})";

struct SNumberCase {
  const char* key;
  ENumberRead int32Result;
  int32_t int32Value;
  ENumberRead doubleResult;
  double doubleValue;
};

TEST(TndRecordTest, ReadNumberTellsMissingAndWrongValuesApartFromZero) {
  const CTndVariant record = Parsed(kRecord);
  const SNumberCase cases[] = {
      {"count", ENumberRead::FOUND, 12, ENumberRead::FOUND, 12.0},
      {"negative", ENumberRead::FOUND, -3, ENumberRead::FOUND, -3.0},
      {"ratio", ENumberRead::FOUND, 2, ENumberRead::FOUND, 2.75},
      {"flag", ENumberRead::FOUND, 1, ENumberRead::FOUND, 1.0},
      {"off", ENumberRead::FOUND, 0, ENumberRead::FOUND, 0.0},
      {"countText", ENumberRead::FOUND, 12, ENumberRead::FOUND, 12.0},
      {"ratioText", ENumberRead::FOUND, 2500, ENumberRead::FOUND, 2500.0},
      {"signedText", ENumberRead::FOUND, 7, ENumberRead::FOUND, 7.0},
      {"absent", ENumberRead::MISSING, -1, ENumberRead::MISSING, -1.0},
      {"none", ENumberRead::MISSING, -1, ENumberRead::MISSING, -1.0},
      {"dirty", ENumberRead::NOT_A_NUMBER, -1, ENumberRead::NOT_A_NUMBER, -1.0},
      {"blank", ENumberRead::NOT_A_NUMBER, -1, ENumberRead::NOT_A_NUMBER, -1.0},
      {"doubleSign", ENumberRead::NOT_A_NUMBER, -1, ENumberRead::NOT_A_NUMBER, -1.0},
      {"infinite", ENumberRead::NOT_A_NUMBER, -1, ENumberRead::NOT_A_NUMBER, -1.0},
      {"hex", ENumberRead::NOT_A_NUMBER, -1, ENumberRead::NOT_A_NUMBER, -1.0},
      {"list", ENumberRead::NOT_A_NUMBER, -1, ENumberRead::NOT_A_NUMBER, -1.0},
      {"nested", ENumberRead::NOT_A_NUMBER, -1, ENumberRead::NOT_A_NUMBER, -1.0},
      {"hugeExponent", ENumberRead::OUT_OF_RANGE, -1, ENumberRead::OUT_OF_RANGE, -1.0},
      {"big", ENumberRead::OUT_OF_RANGE, -1, ENumberRead::FOUND, 4294967296.0},
      {"bigText", ENumberRead::OUT_OF_RANGE, -1, ENumberRead::FOUND, 1e20},
  };
  for (const SNumberCase& c : cases) {
    int32_t integer = -1;
    double floating = -1.0;
    EXPECT_EQ(TndRecord::ReadNumberMember(record, c.key, integer), c.int32Result) << c.key;
    EXPECT_EQ(integer, c.int32Value) << c.key;
    EXPECT_EQ(TndRecord::ReadNumberMember(record, c.key, floating), c.doubleResult) << c.key;
    EXPECT_DOUBLE_EQ(floating, c.doubleValue) << c.key;
  }
}

TEST(TndRecordTest, IntegersFitTheAskedWidthOrAreOutOfRange) {
  const CTndVariant record = Parsed(kRecord);
  int64_t wide = 0;
  EXPECT_EQ(TndRecord::ReadNumberMember(record, "big", wide), ENumberRead::FOUND);
  EXPECT_EQ(wide, 4294967296);
  EXPECT_EQ(TndRecord::ReadNumberMember(record, "bigText", wide), ENumberRead::OUT_OF_RANGE);
  EXPECT_EQ(TndRecord::ReadNumberMember(record, "veryNegative", wide), ENumberRead::OUT_OF_RANGE);
  uint64_t unsignedWide = 0;
  EXPECT_EQ(TndRecord::ReadNumberMember(record, "negative", unsignedWide), ENumberRead::OUT_OF_RANGE);
  uint32_t narrow = 0;
  EXPECT_EQ(TndRecord::ReadNumberMember(record, "big", narrow), ENumberRead::OUT_OF_RANGE);

  CTndVariant limits;
  limits.SetKey("top", CTndVariant().SetUInt64(std::numeric_limits<uint64_t>::max()));
  limits.SetKey("twoTo63", CTndVariant().SetDouble(9223372036854775808.0));
  limits.SetKey("nan", CTndVariant().SetDouble(std::nan("")));
  EXPECT_EQ(TndRecord::ReadNumberMember(limits, "top", unsignedWide), ENumberRead::FOUND);
  EXPECT_EQ(unsignedWide, std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(TndRecord::ReadNumberMember(limits, "top", wide), ENumberRead::OUT_OF_RANGE);
  EXPECT_EQ(TndRecord::ReadNumberMember(limits, "twoTo63", wide), ENumberRead::OUT_OF_RANGE);
  EXPECT_EQ(TndRecord::ReadNumberMember(limits, "twoTo63", unsignedWide), ENumberRead::FOUND);
  EXPECT_EQ(unsignedWide, 9223372036854775808u);
  double floating = 0.0;
  EXPECT_EQ(TndRecord::ReadNumberMember(limits, "nan", floating), ENumberRead::NOT_A_NUMBER);
}

TEST(TndRecordTest, TypedMembersFallBackInsteadOfCuttingOrThrowing) {
  const CTndVariant record = Parsed(kRecord);
  EXPECT_EQ(TndRecord::Int32Member(record, "countText", 9), 12);
  EXPECT_EQ(TndRecord::Int32Member(record, "absent", 9), 9);
  EXPECT_EQ(TndRecord::Int32Member(record, "dirty", 9), 9);
  EXPECT_EQ(TndRecord::Int32Member(record, "big", 9), 9);
  EXPECT_EQ(TndRecord::Int64Member(record, "big", 9), 4294967296);
  EXPECT_EQ(TndRecord::UInt32Member(record, "negative", 9), 9u);
  EXPECT_EQ(TndRecord::UInt64Member(record, "count"), 12u);
  EXPECT_DOUBLE_EQ(TndRecord::DoubleMember(record, "ratioText", 1.0), 2500.0);
  EXPECT_DOUBLE_EQ(TndRecord::DoubleMember(record, "nested", 1.0), 1.0);

  EXPECT_EQ(TndRecord::TextMember(record, "countText", "x"), "12");
  EXPECT_EQ(TndRecord::TextMember(record, "count", "x"), "x");
  EXPECT_EQ(TndRecord::TextMember(record, "absent"), "");

  const struct {
    const char* key;
    bool expected;
  } truths[] = {{"flag", true},   {"off", false},  {"count", true}, {"countText", true},
                {"absent", true}, {"dirty", true}, {"list", true},  {"ratio", true}};
  for (const auto& c : truths) EXPECT_EQ(TndRecord::BoolMember(record, c.key, true), c.expected) << c.key;
  CTndVariant texts;
  texts.SetKey("yes", "true");
  texts.SetKey("no", "false");
  texts.SetKey("zero", "0");
  EXPECT_TRUE(TndRecord::BoolMember(texts, "yes"));
  EXPECT_FALSE(TndRecord::BoolMember(texts, "no", true));
  EXPECT_FALSE(TndRecord::BoolMember(texts, "zero", true));
}

TEST(TndRecordTest, NestedRecordsAndListsReadAsEmptyWhenMissingOrOfAnotherKind) {
  const CTndVariant record = Parsed(kRecord);
  EXPECT_EQ(TndRecord::Int32Member(TndRecord::RecordMember(TndRecord::RecordMember(record, "nested"), "inner"), "deep"),
            5);
  EXPECT_EQ(
      TndRecord::Int32Member(TndRecord::RecordMember(TndRecord::RecordMember(record, "absent"), "inner"), "deep", 4),
      4);
  EXPECT_EQ(TndRecord::RecordMember(record, "list").GetType(), CTndVariant::TYPE_EMPTY);
  ASSERT_NE(TndRecord::MemberPointerAt(record, {"nested", "inner", "deep"}), nullptr);
  EXPECT_EQ(TndRecord::MemberPointerAt(record, {"nested", "inner", "deep"})->ToInt32(), 5);
  EXPECT_EQ(TndRecord::MemberPointerAt(record, {"nested", "outer", "deep"}), nullptr);
  EXPECT_EQ(TndRecord::MemberPointerAt(record, {"count", "deep"}), nullptr);

  EXPECT_EQ(TndRecord::ListMember(record, "list").size(), 3u);
  EXPECT_TRUE(TndRecord::ListMember(record, "nested").empty());
  EXPECT_EQ(TndRecord::Element(TndRecord::Member(record, "list"), 1).GetStringRef(), "a");
  EXPECT_EQ(TndRecord::Element(TndRecord::Member(record, "list"), 7).GetType(), CTndVariant::TYPE_EMPTY);
  EXPECT_EQ(TndRecord::Texts(TndRecord::Member(record, "list")), (std::vector<TTndString<char>>{"", "a", ""}));
  EXPECT_TRUE(TndRecord::ArrayHoldsText(TndRecord::Member(record, "list"), "a"));
  EXPECT_FALSE(TndRecord::ArrayHoldsText(TndRecord::Member(record, "list"), "1"));

  EXPECT_EQ(TndRecord::MemberPointer(TndRecord::Member(record, "list"), "count"), nullptr);
  EXPECT_EQ(TndRecord::MemberPointer(static_cast<const CTndVariant*>(nullptr), "count"), nullptr);
  EXPECT_EQ(&TndRecord::Member(CTndVariant(7), "count"), &TndEmptyVariant());
}

TEST(TndRecordTest, LookupsReadThroughSharedRecordsAndMembers) {
  auto inner = TndMakeVariant(Parsed(R"({"seat": 4})"));
  CTndVariant carried;
  carried.SetShared(inner);
  CTndVariant record;
  record.SetKey("payLoad", carried);

  const CTndVariant* payload = TndRecord::MemberPointer(record, "payLoad");
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(payload, inner.get());
  EXPECT_EQ(TndRecord::Int32Member(carried, "seat"), 4);
  EXPECT_EQ(TndRecord::MemberPointerAt(record, {"payLoad", "seat"})->ToInt32(), 4);
  EXPECT_FALSE(TndRecord::IsMap(carried));
}

TEST(TndRecordTest, ObjectRecordsReadLikeMapRecords) {
  const CTndObject reply(R"({"seat": 4, "name": "Ann"})");
  ASSERT_NE(TndRecord::MemberPointer(reply, "seat"), nullptr);
  EXPECT_EQ(TndRecord::MemberPointer(reply, "seat")->ToInt32(), 4);
  EXPECT_EQ(TndRecord::TextOf(TndRecord::MemberPointer(reply, "name")), "Ann");
  EXPECT_EQ(TndRecord::MemberPointer(reply, "absent"), nullptr);

  auto inner = TndMakeVariant(Parsed(R"({"seat": 4})"));
  CTndVariant carried;
  carried.SetShared(inner);
  CTndObject command;
  command.Set("payLoad", carried);
  EXPECT_EQ(TndRecord::MemberPointer(command, "payLoad"), inner.get());
}

TEST(TndRecordTest, FloatMembersNarrowTheDoubleRead) {
  const CTndVariant record = Parsed(kRecord);
  EXPECT_FLOAT_EQ(TndRecord::FloatMember(record, "ratio", 1.0f), 2.75f);
  EXPECT_FLOAT_EQ(TndRecord::FloatMember(record, "countText", 1.0f), 12.0f);
  EXPECT_FLOAT_EQ(TndRecord::FloatMember(record, "dirty", 1.5f), 1.5f);
  EXPECT_FLOAT_EQ(TndRecord::FloatMember(record, "absent"), 0.0f);
}

TEST(TndRecordTest, TheNumberKindsDifferOnTruthValuesAndTexts) {
  const struct {
    CTndVariant value;
    bool number;
    bool numberOrBool;
    bool convertible;
  } cases[] = {
      {CTndVariant(3), true, true, true},     {CTndVariant().SetDouble(0.5), true, true, true},
      {CTndVariant(true), false, true, true}, {CTndVariant("3"), false, false, true},
      {CTndVariant(), false, false, false},   {CTndVariant().SetOpaque(1), false, false, false},
      {Parsed("[1]"), false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.IsNumber(), c.number) << c.value.GetType();
    EXPECT_EQ(TndRecord::IsNumberOrBool(c.value), c.numberOrBool) << c.value.GetType();
    EXPECT_EQ(TndRecord::IsConvertible(c.value), c.convertible) << c.value.GetType();
  }
}

TEST(TndRecordTest, UInt32KeepsTheConversionButNotItsExceptions) {
  uint32_t out = 5;
  EXPECT_FALSE(TndRecord::TryUInt32(CTndVariant("seven"), out));
  EXPECT_FALSE(TndRecord::TryUInt32(CTndVariant("4294967296"), out));
  EXPECT_EQ(out, 5u);
  EXPECT_TRUE(TndRecord::TryUInt32(CTndVariant("12abc"), out));
  EXPECT_EQ(out, 12u);
  EXPECT_EQ(TndRecord::UInt32(CTndVariant("seven"), 8), 8u);
  EXPECT_EQ(TndRecord::UInt32(CTndVariant(true), 8), 1u);
}

TEST(TndRecordTest, EraseRemovesOnlyFromMaps) {
  CTndVariant record = Parsed(R"({"a": 1, "b": 2})");
  TndRecord::Erase(record, "a");
  TndRecord::Erase(record, "absent");
  EXPECT_FALSE(record.HasKey("a"));
  EXPECT_TRUE(record.HasKey("b"));
  CTndVariant text("a");
  TndRecord::Erase(text, "a");
  EXPECT_EQ(text.GetStringRef(), "a");
}

}  // namespace
