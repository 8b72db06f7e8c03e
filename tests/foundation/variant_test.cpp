#include "foundation/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

#include "tests/foundation/typed_variants.h"

namespace {

using varianttest::Char;
using varianttest::Double;
using varianttest::Float;
using varianttest::Int16;
using varianttest::Int64;
using varianttest::UInt16;
using varianttest::UInt32;
using varianttest::UInt64;

CTndVariant Vector(std::initializer_list<CTndVariant> elements) {
  CTndVariant vector;
  vector.SetType(CTndVariant::TYPE_VECTOR);
  for (const CTndVariant& element : elements) vector.PushBack(element);
  return vector;
}

TEST(CTndVariantTest, DefaultIsEmptyAndEqualsAnotherEmpty) {
  const CTndVariant value;
  EXPECT_EQ(value.GetType(), CTndVariant::TYPE_EMPTY);
  EXPECT_EQ(value.Count(), 0u);
  EXPECT_EQ(value.ToString(), "");
  EXPECT_FALSE(value.ToBool());
  EXPECT_TRUE(value.Equals(CTndVariant()));
  EXPECT_EQ(value.GetShared(), nullptr);
}

TEST(CTndVariantTest, ConstructorsGiveTheirTypes) {
  const char* noText = nullptr;
  EXPECT_EQ(CTndVariant(7).GetType(), CTndVariant::TYPE_INT32);
  EXPECT_EQ(CTndVariant(true).GetType(), CTndVariant::TYPE_BOOL);
  EXPECT_EQ(CTndVariant("x").GetType(), CTndVariant::TYPE_STRING);
  EXPECT_EQ(CTndVariant(TTndString<char>("x")).GetStringRef(), "x");
  const CTndVariant fromNull(noText);
  EXPECT_EQ(fromNull.GetType(), CTndVariant::TYPE_STRING);
  EXPECT_EQ(fromNull.GetStringRef(), "");
}

TEST(CTndVariantTest, MapConstructorSharesTheElements) {
  TndVariantMap entries{{"a", std::make_shared<CTndVariant>(1)}};
  const CTndVariant map(entries);
  ASSERT_EQ(map.GetType(), CTndVariant::TYPE_MAP);
  EXPECT_EQ(map.GetMap().at("a").get(), entries.at("a").get());
}

TEST(CTndVariantTest, IntegersAreStoredWidenedToSixtyFourBits) {
  EXPECT_EQ(Int16(-1).ToUInt64(), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(CTndVariant(-1).ToUInt64(), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(UInt16(65535).ToUInt64(), 65535u);
  EXPECT_EQ(UInt32(4294967295u).ToInt64(), 4294967295);
}

TEST(CTndVariantTest, CopySharesElementsAndDeepCopyDoesNot) {
  CTndVariant source;
  source.SetKey("n", 1);
  CTndVariant shallow = source;
  CTndVariant deep;
  deep.DeepCopyFrom(source);

  CTndVariant* element = nullptr;
  ASSERT_TRUE(shallow.TryGet("n", &element));
  element->SetInt32(2);

  EXPECT_EQ(source.GetMap().at("n")->ToInt32(), 2);
  EXPECT_EQ(deep.GetMap().at("n")->ToInt32(), 1);
}

TEST(CTndVariantTest, DeepCopyKeepsTypeFifteenReferencesShared) {
  auto referenced = std::make_shared<CTndVariant>(5);
  CTndVariant source;
  source.PushBack(CTndVariant().SetShared(referenced));
  CTndVariant deep;
  deep.DeepCopyFrom(source);
  EXPECT_NE(deep.GetVector()[0].get(), source.GetVector()[0].get());
  EXPECT_EQ(deep.GetVector()[0]->GetShared(), referenced);
}

TEST(CTndVariantTest, SetKeyReplacesTheElementSoEarlierCopiesKeepTheOldValue) {
  CTndVariant map;
  map.SetKey("k", 1);
  ASSERT_EQ(map.GetType(), CTndVariant::TYPE_MAP);
  ASSERT_EQ(map.Count(), 1u);
  const CTndVariant copy = map;
  TndVariantPtr old;
  ASSERT_TRUE(map.TryGetShared("k", old));

  map.SetKey("k", 2);

  EXPECT_EQ(map.GetMap().at("k")->ToInt32(), 2);
  EXPECT_EQ(copy.GetMap().at("k")->ToInt32(), 1);
  EXPECT_EQ(old->ToInt32(), 1);
}

TEST(CTndVariantTest, CopyOntoTheSameTypeKeepsTheReceiversContainer) {
  CTndVariant receiver;
  receiver.PushBack(1);
  const TndVariantVector* container = receiver.GetVectorPtr();
  receiver.CopyFrom(Vector({CTndVariant(7), CTndVariant(8)}));
  EXPECT_EQ(receiver.GetVectorPtr(), container);
  EXPECT_EQ(receiver.Count(), 2u);
}

TEST(CTndVariantTest, MoveTransfersTheContainerAndEmptiesTheSource) {
  CTndVariant source;
  source.SetKey("a", 1);
  const TndVariantMap* container = source.GetMapPtr();
  CTndVariant receiver("old text");
  receiver.MoveFrom(source);
  EXPECT_EQ(receiver.GetMapPtr(), container);
  EXPECT_EQ(source.GetType(), CTndVariant::TYPE_EMPTY);
  EXPECT_EQ(source.Count(), 0u);
}

TEST(CTndVariantTest, CopyMoveAndDeepCopyOntoThemselvesChangeNothing) {
  CTndVariant value;
  value.SetKey("a", "x");
  CTndVariant& alias = value;
  value.CopyFrom(alias);
  value.MoveFrom(alias);
  value.DeepCopyFrom(alias);
  ASSERT_EQ(value.GetType(), CTndVariant::TYPE_MAP);
  EXPECT_EQ(value.GetMap().at("a")->GetStringRef(), "x");
}

// The source lives only inside the receiver's own container: clearing the
// receiver first would free it before it is read (ASan reports that).
TEST(CTndVariantTest, TakesAValueFromItsOwnOnlyElement) {
  CTndVariant copied;
  copied.PushBack("inner");
  copied.CopyFrom(*copied.GetVector()[0]);
  EXPECT_EQ(copied.GetStringRef(), "inner");

  CTndVariant moved;
  moved.SetKey("k", Vector({CTndVariant(1)}));
  moved.MoveFrom(*moved.GetMap().at("k"));
  EXPECT_EQ(moved.Count(), 1u);

  CTndVariant deep;
  deep.PushBack(Vector({CTndVariant(1), CTndVariant(2)}));
  deep.DeepCopyFrom(*deep.GetVector()[0]);
  EXPECT_TRUE(deep.Equals(Vector({CTndVariant(1), CTndVariant(2)})));
}

TEST(CTndVariantTest, SetVectorDeepCopiesARangeOfItsOwnVector) {
  CTndVariant value = Vector({CTndVariant(1), CTndVariant(2), CTndVariant(3)});
  const TndVariantVector& own = value.GetVector();
  value.SetVectorDeep(own.begin() + 1, own.end());
  EXPECT_TRUE(value.Equals(Vector({CTndVariant(2), CTndVariant(3)})));
}

TEST(CTndVariantTest, SetTypeKeepsTheValueUnlessForcedOrDifferent) {
  CTndVariant value = Vector({CTndVariant(1)});
  value.SetType(CTndVariant::TYPE_VECTOR);
  EXPECT_EQ(value.Count(), 1u);
  value.SetType(CTndVariant::TYPE_VECTOR, true);
  EXPECT_EQ(value.Count(), 0u);
  value.SetType(CTndVariant::TYPE_STRING);
  EXPECT_EQ(value.GetStringRef(), "");
  value.SetType(CTndVariant::TYPE_DOUBLE);
  EXPECT_EQ(value.ToDouble(), 0.0);
  value.SetType(16);
  EXPECT_EQ(value.GetType(), CTndVariant::TYPE_EMPTY);
  value.SetType(-1);
  EXPECT_EQ(value.GetType(), CTndVariant::TYPE_EMPTY);
}

TEST(CTndVariantTest, SettersOfAnotherTypeReplaceTheValue) {
  CTndVariant value("text");
  value.SetInt32(5);
  EXPECT_EQ(value.GetType(), CTndVariant::TYPE_INT32);
  EXPECT_EQ(value.GetStringRef(), "");
  value.SetFloat(1.5f);
  EXPECT_EQ(value.GetType(), CTndVariant::TYPE_FLOAT);
  EXPECT_EQ(value.ToFloat(), 1.5f);
  value.SetVector({std::make_shared<CTndVariant>(1)});
  value.SetMap({});
  EXPECT_EQ(value.GetType(), CTndVariant::TYPE_MAP);
  EXPECT_EQ(value.Count(), 0u);
}

TEST(CTndVariantTest, MapAccessOnOtherTypes) {
  CTndVariant number(5);
  CTndVariant* untouched = &number;
  EXPECT_FALSE(number.HasKey("a"));
  EXPECT_FALSE(number.HasKey(TTndString<char>("a")));
  EXPECT_FALSE(number.TryGet("a", &untouched));
  EXPECT_EQ(untouched, &number);
  TndVariantPtr shared;
  EXPECT_FALSE(number.TryGetShared("a", shared));
  EXPECT_EQ(shared, nullptr);

  EXPECT_TRUE(number.SetKey("a", 1));
  EXPECT_EQ(number.GetType(), CTndVariant::TYPE_MAP);
  EXPECT_TRUE(number.HasKey("a"));
}

TEST(CTndVariantTest, SetKeyOverloadsStoreTheirTypes) {
  struct SCase {
    const char* key;
    std::function<void(CTndVariant&)> set;
    int32_t type;
  };
  const char* noText = nullptr;
  CTndVariant movable("moved");
  const SCase cases[] = {
      {"i32", [](CTndVariant& m) { m.SetKey("i32", -3); }, CTndVariant::TYPE_INT32},
      {"u32", [](CTndVariant& m) { m.SetKey("u32", 3u); }, CTndVariant::TYPE_UINT32},
      {"u64", [](CTndVariant& m) { m.SetKey("u64", uint64_t{3}); }, CTndVariant::TYPE_UINT64},
      {"f", [](CTndVariant& m) { m.SetKey("f", 0.5f); }, CTndVariant::TYPE_FLOAT},
      {"b", [](CTndVariant& m) { m.SetKey("b", false); }, CTndVariant::TYPE_BOOL},
      {"c", [](CTndVariant& m) { m.SetKey("c", "text"); }, CTndVariant::TYPE_STRING},
      {"null", [&](CTndVariant& m) { m.SetKey("null", noText); }, CTndVariant::TYPE_STRING},
      {"s", [](CTndVariant& m) { m.SetKey("s", TTndString<char>("x")); }, CTndVariant::TYPE_STRING},
      {"v", [](CTndVariant& m) { m.SetKey("v", Vector({})); }, CTndVariant::TYPE_VECTOR},
      {"mv", [&](CTndVariant& m) { m.SetKey("mv", std::move(movable)); }, CTndVariant::TYPE_STRING},
      {"", [&](CTndVariant& m) { m.SetKey(noText, 1); }, CTndVariant::TYPE_INT32},
  };
  CTndVariant map;
  for (const SCase& c : cases) {
    c.set(map);
    CTndVariant* element = nullptr;
    ASSERT_TRUE(map.TryGet(c.key, &element)) << c.key;
    EXPECT_EQ(element->GetType(), c.type) << c.key;
  }
  EXPECT_EQ(map.GetMap().at("mv")->GetStringRef(), "moved");
  EXPECT_EQ(movable.GetType(), CTndVariant::TYPE_EMPTY);
  EXPECT_EQ(map.GetMap().at("null")->GetStringRef(), "");
}

TEST(CTndVariantTest, SetKeySharedStoresTheCallersElement) {
  auto element = std::make_shared<CTndVariant>(1);
  CTndVariant map;
  map.SetKeyShared("a", element);
  element->SetInt32(9);
  EXPECT_EQ(map.GetMap().at("a")->ToInt32(), 9);
}

TEST(CTndVariantTest, GetOrAddReturnsTheStoredElementOrAddsAnEmptyOne) {
  CTndVariant map;
  map.SetKey("a", 1);
  map.GetOrAdd("a")->SetInt32(2);
  EXPECT_EQ(map.GetMap().at("a")->ToInt32(), 2);

  CTndVariant* added = map.GetOrAdd("b");
  EXPECT_EQ(added->GetType(), CTndVariant::TYPE_EMPTY);
  EXPECT_EQ(map.Count(), 2u);

  CTndVariant empty;
  empty.GetOrAdd("x")->SetBool(true);
  EXPECT_TRUE(empty.GetMap().at("x")->ToBool());
}

TEST(CTndVariantTest, PushBackOverloadsAppendTheirTypes) {
  const char* noText = nullptr;
  CTndVariant shared = Vector({CTndVariant(1)});
  CTndVariant movable("m");
  CTndVariant vector;
  vector.PushBack(int32_t{1});
  vector.PushBack(int64_t{-2});
  vector.PushBack(uint64_t{3});
  vector.PushBack(noText);
  vector.PushBack(TTndString<char>("s"));
  vector.PushBack(shared);
  vector.PushBack(std::move(movable));

  const int32_t types[] = {CTndVariant::TYPE_INT32,  CTndVariant::TYPE_INT64,  CTndVariant::TYPE_UINT64,
                           CTndVariant::TYPE_STRING, CTndVariant::TYPE_STRING, CTndVariant::TYPE_VECTOR,
                           CTndVariant::TYPE_STRING};
  ASSERT_EQ(vector.Count(), std::size(types));
  for (size_t i = 0; i < std::size(types); ++i) EXPECT_EQ(vector.GetVector()[i]->GetType(), types[i]) << i;
  EXPECT_EQ(vector.GetVector()[5]->GetVector()[0].get(), shared.GetVector()[0].get());
  EXPECT_EQ(movable.GetType(), CTndVariant::TYPE_EMPTY);
  EXPECT_EQ(vector.GetVector()[6]->GetStringRef(), "m");
}

TEST(CTndVariantTest, CountsOnlyContainers) {
  EXPECT_EQ(CTndVariant("abc").Count(), 0u);
  EXPECT_EQ(Vector({CTndVariant(1), CTndVariant(2)}).Count(), 2u);
  EXPECT_EQ(CTndVariant().SetOpaque(1).Count(), 0u);
}

TEST(CTndVariantTest, ContainerAccessorsOnOtherTypesGiveEmptyOrNull) {
  CTndVariant text("x");
  EXPECT_TRUE(text.GetVector().empty());
  EXPECT_TRUE(text.GetMap().empty());
  EXPECT_EQ(text.GetVectorPtr(), nullptr);
  EXPECT_EQ(text.GetMapPtr(), nullptr);
  EXPECT_EQ(text.GetOpaque(), 0u);
  EXPECT_EQ(CTndVariant(5).GetStringRef(), "");
  EXPECT_EQ(CTndVariant().SetOpaque(0xDEADBEEF).GetOpaque(), 0xDEADBEEFu);
}

TEST(CTndVariantTest, TextToBoolIsFalseOnlyForZeroAndFalse) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},   {"0", false}, {"false", false}, {"False", true},
      {"00", true}, {" 0", true}, {"1", true},      {"no", true},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(CTndVariant(text).ToBool(), expected) << text;
}

TEST(CTndVariantTest, NonTextToBool) {
  EXPECT_TRUE(Char('\x01').ToBool());
  EXPECT_FALSE(Char('\0').ToBool());
  EXPECT_TRUE(Int64(std::numeric_limits<int64_t>::min()).ToBool());
  EXPECT_FALSE(Double(0.0).ToBool());
  EXPECT_TRUE(Double(std::nan("")).ToBool());
  EXPECT_TRUE(Float(std::nanf("")).ToBool());
  EXPECT_FALSE(Vector({CTndVariant(1)}).ToBool());
  EXPECT_FALSE(CTndVariant().SetOpaque(1).ToBool());
}

TEST(CTndVariantTest, TextToIntegersReadTheLeadingDecimalNumber) {
  struct SCase {
    const char* text;
    int32_t int32;
    int16_t int16;
    int64_t int64;
    uint64_t uint64;
  };
  const SCase cases[] = {
      {"42abc", 42, 42, 42, 42},
      {"abc", 0, 0, 0, 0},
      {"", 0, 0, 0, 0},
      {" \t\n-17", -17, -17, -17, static_cast<uint64_t>(-17)},
      {"+8", 8, 8, 8, 8},
      {"- 5", 0, 0, 0, 0},
      {"0x10", 0, 0, 0, 0},
      {"70000", 70000, 4464, 70000, 70000},
      // Past 32 bits the low bits of the 64-bit reading, never undefined.
      {"4294967297", 1, 1, 4294967297, 4294967297},
      {"99999999999999999999", -1, -1, std::numeric_limits<int64_t>::max(), std::numeric_limits<uint64_t>::max()},
      {"-99999999999999999999", 0, 0, std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max()},
  };
  for (const SCase& c : cases) {
    const CTndVariant value(c.text);
    EXPECT_EQ(value.ToInt32(), c.int32) << c.text;
    EXPECT_EQ(value.ToInt16(), c.int16) << c.text;
    EXPECT_EQ(value.ToInt64(), c.int64) << c.text;
    EXPECT_EQ(value.ToUInt64(), c.uint64) << c.text;
  }
}

TEST(CTndVariantTest, TextToUInt32FollowsStoul) {
  EXPECT_EQ(CTndVariant("-1").ToUInt32(), 4294967295u);
  EXPECT_EQ(CTndVariant(" 4294967295x").ToUInt32(), 4294967295u);
  EXPECT_EQ(CTndVariant("12abc").ToUInt32(), 12u);

  for (const char* text : {"abc", "", "-", " +x"}) {
    try {
      (void)CTndVariant(text).ToUInt32();
      ADD_FAILURE() << "no exception for '" << text << "'";
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), "invalid stoul argument");
    }
  }
  for (const char* text : {"4294967296", "-4294967296", "123456789012345678901234"}) {
    try {
      (void)CTndVariant(text).ToUInt32();
      ADD_FAILURE() << "no exception for '" << text << "'";
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), "stoul argument out of range");
    }
  }
}

TEST(CTndVariantTest, TextToFloatingTakesTheLongestNumberPrefix) {
  const std::pair<const char*, double> cases[] = {
      {"abc", 0.0}, {" 2.5x", 2.5}, {"-1e3", -1000.0}, {"", 0.0}, {".5", 0.5}, {"1,5", 1.0},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(CTndVariant(text).ToFloat(), static_cast<float>(expected)) << text;
    EXPECT_EQ(CTndVariant(text).ToDouble(), expected) << text;
  }
}

TEST(CTndVariantTest, NumbersConvertAcrossTypes) {
  EXPECT_EQ(CTndVariant(70000).ToInt16(), 4464);
  EXPECT_EQ(Char(static_cast<char>(200)).ToInt16(), 200);
  EXPECT_EQ(Char(static_cast<char>(200)).ToDouble(), 200.0);
  EXPECT_EQ(CTndVariant(-1).ToUInt32(), 4294967295u);
  EXPECT_EQ(Int64(0x123456789).ToInt32(), 0x23456789);
  EXPECT_EQ(Int64(-5).ToDouble(), -5.0);
  EXPECT_EQ(UInt64(std::numeric_limits<uint64_t>::max()).ToDouble(), 18446744073709551615.0);
  EXPECT_EQ(CTndVariant(true).ToFloat(), 1.0f);
  EXPECT_EQ(CTndVariant(true).ToInt64(), 1);
  EXPECT_EQ(Float(1.5f).ToDouble(), 1.5);
  EXPECT_EQ(Double(0.1).ToFloat(), 0.1f);
  EXPECT_EQ(Vector({CTndVariant(1)}).ToDouble(), 0.0);
  EXPECT_EQ(CTndVariant().SetShared(std::make_shared<CTndVariant>(4)).ToInt32(), 0);
}

TEST(CTndVariantTest, FloatingToIntegerTruncatesClampsAndMapsNanToZero) {
  struct SCase {
    double value;
    int32_t int32;
    int64_t int64;
    uint32_t uint32;
    uint64_t uint64;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const SCase cases[] = {
      {2.9, 2, 2, 2, 2},
      {-2.9, -2, -2, 4294967294u, 0},
      {std::nan(""), 0, 0, 0, 0},
      {1e30, std::numeric_limits<int32_t>::max(), std::numeric_limits<int64_t>::max(), 4294967295u,
       std::numeric_limits<uint64_t>::max()},
      {-inf, std::numeric_limits<int32_t>::min(), std::numeric_limits<int64_t>::min(), 0, 0},
      // Through a 64-bit integer, then its low 32 bits.
      {4294967297.0, std::numeric_limits<int32_t>::max(), 4294967297, 1, 4294967297},
  };
  for (const SCase& c : cases) {
    for (const CTndVariant& value : {Double(c.value), Float(static_cast<float>(c.value))}) {
      if (value.GetType() == CTndVariant::TYPE_FLOAT && c.value == 4294967297.0) continue;
      EXPECT_EQ(value.ToInt32(), c.int32) << c.value;
      EXPECT_EQ(value.ToInt64(), c.int64) << c.value;
      EXPECT_EQ(value.ToUInt32(), c.uint32) << c.value;
      EXPECT_EQ(value.ToUInt64(), c.uint64) << c.value;
    }
  }
}

TEST(CTndVariantTest, ToStringTable) {
  const std::pair<CTndVariant, const char*> cases[] = {
      {CTndVariant(), ""},
      {Char('A'), "A"},
      {Float(1.5f), "1.5000000"},
      {Float(0.1f), "0.1000000"},
      {Double(2.0), "2.0000000000000000"},
      {Double(0.1), "0.1000000000000000"},
      {Double(-1e20), "-100000000000000000000.0000000000000000"},
      {CTndVariant(-7), "-7"},
      {Int16(-32768), "-32768"},
      {UInt16(65535), "65535"},
      {UInt32(4294967295u), "4294967295"},
      {Int64(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {UInt64(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
      {CTndVariant(true), "true"},
      {CTndVariant(false), "false"},
      {CTndVariant("text"), "text"},
      {Vector({CTndVariant(1)}), ""},
      {CTndVariant().SetOpaque(12), ""},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(value.ToString(), expected) << expected;
}

TEST(CTndVariantTest, EqualsTable) {
  TndVariantMap one{{"a", std::make_shared<CTndVariant>(1)}};
  TndVariantMap two{{"a", std::make_shared<CTndVariant>(1)}, {"b", std::make_shared<CTndVariant>(1)}};
  TndVariantMap otherKey{{"b", std::make_shared<CTndVariant>(1)}};
  const CTndVariant shared = CTndVariant().SetShared(std::make_shared<CTndVariant>(1));
  struct SCase {
    CTndVariant a;
    CTndVariant b;
    bool equal;
    const char* what;
  };
  const SCase cases[] = {
      {Float(1.0f), Float(1.0000001f), true, "floats within 2^-23"},
      {Float(1.0f), Float(1.0000003f), false, "floats beyond 2^-23"},
      {Double(1.0), Double(1.0000002), false, "doubles beyond 2^-23"},
      {Double(1e-8), Double(2e-8), true, "absolute tolerance"},
      {Double(std::nan("")), Double(std::nan("")), false, "NaN"},
      {CTndVariant(5), UInt64(5), true, "int32 and uint64"},
      {UInt16(65535), CTndVariant(65535), true, "uint16 and int32"},
      {CTndVariant(-1), UInt32(4294967295u), false, "sign-extended and zero-extended"},
      {Char('A'), CTndVariant(0x141), true, "character compares the lowest byte"},
      {CTndVariant(0x141), Char('A'), false, "integer compares the whole payload"},
      {Float(1.0f), Double(1.0), false, "float and double"},
      {CTndVariant(true), CTndVariant(1), false, "bool and integer"},
      {CTndVariant("ab"), CTndVariant("ab"), true, "same text"},
      {CTndVariant("ab"), CTndVariant("abc"), false, "longer text"},
      {Vector({CTndVariant(1), CTndVariant(2)}), Vector({CTndVariant(1), CTndVariant(2)}), true, "vectors"},
      {Vector({CTndVariant(1), CTndVariant(2)}), Vector({CTndVariant(2), CTndVariant(1)}), false, "order"},
      {Vector({CTndVariant(1)}), Vector({CTndVariant(1), CTndVariant(1)}), false, "vector sizes"},
      {CTndVariant(one), CTndVariant(two), false, "map sizes"},
      {CTndVariant(two), CTndVariant(one), false, "map sizes reversed"},
      {CTndVariant(one), CTndVariant(otherKey), false, "map keys"},
      {CTndVariant(one), CTndVariant(TndVariantMap(one)), true, "maps"},
      {CTndVariant().SetOpaque(3), CTndVariant().SetOpaque(3), true, "opaque"},
      {CTndVariant().SetOpaque(3), CTndVariant().SetOpaque(4), false, "opaque differs"},
      {shared, shared, false, "type 15 and its copy"},
      {CTndVariant(), CTndVariant(0), false, "empty and zero"},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(c.a.Equals(c.b), c.equal) << c.what;
    EXPECT_EQ(TndVariantEquals(c.a, c.b), c.equal) << c.what;
  }
  EXPECT_TRUE(shared.Equals(shared)) << "the same object";
}

TEST(CTndVariantTest, IsNumberForCharacterIntegersAndFloatingOnly) {
  EXPECT_TRUE(Char('1').IsNumber());
  EXPECT_TRUE(UInt64(1).IsNumber());
  EXPECT_TRUE(Double(1).IsNumber());
  EXPECT_FALSE(CTndVariant(true).IsNumber());
  EXPECT_FALSE(CTndVariant("1").IsNumber());
  EXPECT_FALSE(CTndVariant().IsNumber());
  EXPECT_FALSE(CTndVariant().SetOpaque(1).IsNumber());
}

TEST(CTndVariantTest, SharedEmptyObjects) {
  EXPECT_EQ(TndEmptyVariant().GetType(), CTndVariant::TYPE_EMPTY);
  EXPECT_TRUE(TndEmptyVariantVector().empty());
  EXPECT_EQ(&CTndVariant(1).GetVector(), &TndEmptyVariantVector());
}

TEST(FormatIndexedTest, TakesOnlyStringElements) {
  const CTndVariant textAndNumber = Vector({CTndVariant("x"), CTndVariant(5)});
  const CTndVariant single = Vector({CTndVariant("x")});
  struct SCase {
    const char* pattern;
    const CTndVariant& elements;
    const char* expected;
  };
  const SCase cases[] = {
      {"{0} and {1}", textAndNumber, "x and "},
      {"{0} and {1}", single, "x and "},
      {"{1}{0}{1}", textAndNumber, "x"},
      {"{01} {name} {0}", single, "{01} {name} x"},
      {"{}", single, "{}"},
      {"none", single, "none"},
      {"open {0", single, "open "},
      // Every index below the count is a key, so a far index empties the others too.
      {"{0}{2000000000}", single, "x"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(TTndString<char>::FormatIndexed(c.pattern, c.elements.GetVector()), c.expected) << c.pattern;
  EXPECT_EQ(TTndString<char>::FormatIndexed(nullptr, single.GetVector()), "");
}

// A tree far deeper than any stack can recurse through goes away whole, in
// each kind of nesting, and a part still held elsewhere lives on intact.
TEST(CTndVariantTest, ATreeOfAnyDepthIsReleasedWithoutRecursion) {
  constexpr int kDepth = 1000000;
  const TndVariantPtr kept = TndMakeVariant();
  kept->SetType(CTndVariant::TYPE_VECTOR);
  kept->PushBack(7);
  for (int kind = 0; kind < 4; ++kind) {
    TndVariantPtr tree = kept;
    for (int level = 0; level < kDepth; ++level) {
      TndVariantPtr outer = TndMakeVariant();
      const int nesting = kind < 3 ? kind : level % 3;
      if (nesting == 0) {
        outer->SetType(CTndVariant::TYPE_VECTOR);
        outer->GetVectorPtr()->push_back(std::move(tree));
      } else if (nesting == 1) {
        outer->SetType(CTndVariant::TYPE_MAP);
        outer->GetMapPtr()->emplace("child", std::move(tree));
      } else {
        outer->SetShared(std::move(tree));
      }
      tree = std::move(outer);
    }
    tree.reset();
    ASSERT_EQ(kept.use_count(), 1) << kind;
    ASSERT_EQ(kept->GetVector().size(), 1u);
    EXPECT_EQ(kept->GetVector()[0]->ToInt32(), 7);
  }
}

// Shallow levels go by recursion and deeper ones in a loop: parts held
// elsewhere at every level across that change keep their own subtrees.
TEST(CTndVariantTest, PartsHeldElsewhereSurviveAtEveryLevelOfARelease) {
  constexpr int kDepth = 200;
  for (int kind = 0; kind < 3; ++kind) {
    std::vector<TndVariantPtr> held;
    TndVariantPtr tree = TndMakeVariant();
    for (int level = 0; level < kDepth; ++level) {
      TndVariantPtr side = TndMakeVariant();
      side->SetKey("level", level);
      side->GetOrAdd("inner")->PushBack(level);
      held.push_back(side);
      TndVariantPtr outer = TndMakeVariant();
      if (kind == 0) {
        outer->SetType(CTndVariant::TYPE_VECTOR);
        outer->GetVectorPtr()->push_back(std::move(tree));
        outer->GetVectorPtr()->push_back(side);
      } else if (kind == 1) {
        outer->SetKeyShared("child", std::move(tree));
        outer->SetKeyShared("side", side);
      } else {
        outer->SetKeyShared("side", side);
        outer->GetOrAdd("shared")->SetShared(std::move(tree));
      }
      tree = std::move(outer);
    }
    tree.reset();
    for (int level = 0; level < kDepth; ++level) {
      const TndVariantPtr& side = held[static_cast<size_t>(level)];
      ASSERT_EQ(side.use_count(), 1) << kind << " " << level;
      ASSERT_EQ(side->GetMap().at("level")->ToInt32(), level);
      ASSERT_EQ(side->GetMap().at("inner")->GetVector().at(0)->ToInt32(), level);
    }
  }
}

}  // namespace
