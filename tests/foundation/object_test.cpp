#include "foundation/object.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

int32_t IntAt(const CTndObject& record, const char* key) {
  int32_t value = -999;
  EXPECT_TRUE(record.GetInt(key, value)) << key;
  return value;
}

TEST(CTndObjectTest, InsertKeepsAndSetReplaces) {
  CTndObject record;
  EXPECT_TRUE(record.Insert("a", CTndVariant(1)));
  EXPECT_FALSE(record.Insert("a", CTndVariant(2)));
  EXPECT_EQ(IntAt(record, "a"), 1);
  EXPECT_TRUE(record.Set("a", CTndVariant(2)));
  EXPECT_EQ(IntAt(record, "a"), 2);
  EXPECT_FALSE(record.InsertString("a", "text"));
  EXPECT_EQ(IntAt(record, "a"), 2);
}

TEST(CTndObjectTest, EveryWriterButInsertAllRefusesTheEmptyKey) {
  const CTndObject other;
  const std::pair<const char*, std::function<bool(CTndObject&)>> writers[] = {
      {"Insert", [](CTndObject& r) { return r.Insert("", CTndVariant(1)); }},
      {"InsertMove", [](CTndObject& r) { return r.InsertMove("", CTndVariant(1)); }},
      {"InsertString", [](CTndObject& r) { return r.InsertString("", "x"); }},
      {"InsertObject", [&](CTndObject& r) { return r.InsertObject("", other); }},
      {"Set", [](CTndObject& r) { return r.Set("", CTndVariant(1)); }},
      {"SetString", [](CTndObject& r) { return r.SetString("", TTndString<char>("x")); }},
      {"SetString(char*)", [](CTndObject& r) { return r.SetString("", "x"); }},
      {"SetInt", [](CTndObject& r) { return r.SetInt("", 1); }},
      {"SetUInt64", [](CTndObject& r) { return r.SetUInt64("", 1); }},
  };
  for (const auto& [name, write] : writers) {
    CTndObject record;
    EXPECT_FALSE(write(record)) << name;
    EXPECT_TRUE(record.GetEntries().empty()) << name;
  }

  TndVariantMap withEmptyKey{{"", std::make_shared<CTndVariant>(1)}};
  CTndObject record;
  EXPECT_EQ(record.InsertAll(withEmptyKey), 1u);
  EXPECT_EQ(IntAt(record, ""), 1);
}

TEST(CTndObjectTest, InsertMoveEmptiesTheArgumentEvenWhenTheKeyIsPresent) {
  CTndObject record;
  record.SetInt("a", 1);
  CTndVariant value("moved");
  EXPECT_FALSE(record.InsertMove("a", std::move(value)));
  EXPECT_EQ(value.GetType(), CTndVariant::TYPE_EMPTY);
  EXPECT_EQ(IntAt(record, "a"), 1);

  CTndVariant refused("kept");
  EXPECT_FALSE(record.InsertMove("", std::move(refused)));
  EXPECT_EQ(refused.GetStringRef(), "kept");

  CTndVariant fresh("new");
  EXPECT_TRUE(record.InsertMove("b", std::move(fresh)));
  EXPECT_EQ(fresh.GetType(), CTndVariant::TYPE_EMPTY);
}

TEST(CTndObjectTest, InsertCopiesSoContainersShareTheirElements) {
  CTndVariant list;
  list.PushBack(1);
  CTndObject record;
  record.Insert("list", list);
  CTndVariant* stored = nullptr;
  ASSERT_TRUE(record.GetPtr("list", &stored));
  EXPECT_NE(stored, &list);
  EXPECT_EQ(stored->GetVector()[0].get(), list.GetVector()[0].get());
}

TEST(CTndObjectTest, TypedSettersStoreTheirTypes) {
  const char* noText = nullptr;
  CTndObject record;
  record.SetString("s", TTndString<char>("x"));
  record.SetString("null", noText);
  record.SetInt("i", -4);
  record.SetUInt64("u", std::numeric_limits<uint64_t>::max());
  const std::pair<const char*, int32_t> expected[] = {
      {"s", CTndVariant::TYPE_STRING},
      {"null", CTndVariant::TYPE_STRING},
      {"i", CTndVariant::TYPE_INT32},
      {"u", CTndVariant::TYPE_UINT64},
  };
  for (const auto& [key, type] : expected) {
    CTndVariant value;
    ASSERT_TRUE(record.Get(key, value)) << key;
    EXPECT_EQ(value.GetType(), type) << key;
  }
  TTndString<char> text = "untouched";
  EXPECT_TRUE(record.GetString("null", text));
  EXPECT_EQ(text, "");
}

TEST(CTndObjectTest, ReadersOfAMissingKeyLeaveTheirOutputs) {
  const CTndObject record;
  CTndVariant value("kept");
  CTndVariant* pointer = &value;
  TTndString<char> text = "kept";
  int32_t number = 7;
  bool flag = true;
  EXPECT_FALSE(record.Get("x", value));
  EXPECT_FALSE(record.GetPtr("x", &pointer));
  EXPECT_FALSE(record.GetString("x", text));
  EXPECT_FALSE(record.GetInt("x", number));
  EXPECT_FALSE(record.GetBool("x", flag));
  EXPECT_EQ(value.GetStringRef(), "kept");
  EXPECT_EQ(pointer, &value);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(number, 7);
  EXPECT_TRUE(flag);
}

TEST(CTndObjectTest, TypedReadersConvert) {
  CTndObject record;
  record.SetInt("five", 5);
  record.SetString("text", "12abc");
  record.Set("double", CTndVariant().SetDouble(2.9));
  record.Set("true", CTndVariant(true));
  record.SetString("false", "false");

  TTndString<char> text = "old";
  EXPECT_TRUE(record.GetString("five", text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(IntAt(record, "text"), 12);
  EXPECT_EQ(IntAt(record, "double"), 2);
  EXPECT_EQ(IntAt(record, "true"), 1);

  bool flag = true;
  EXPECT_TRUE(record.GetBool("false", flag));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(record.GetBool("five", flag));
  EXPECT_TRUE(flag);
}

TEST(CTndObjectTest, InsertAllSharesReplacesAndAddsAndReturnsTheGivenSize) {
  CTndObject record;
  record.SetInt("a", 1);
  record.SetInt("b", 2);
  record.SetInt("keep", 3);
  TndVariantMap given{
      {"a", std::make_shared<CTndVariant>(10)},
      {"b", std::make_shared<CTndVariant>(20)},
      {"c", std::make_shared<CTndVariant>(30)},
  };
  EXPECT_EQ(record.InsertAll(given), 3u);
  EXPECT_EQ(record.GetEntries().size(), 4u);
  EXPECT_EQ(IntAt(record, "a"), 10);
  EXPECT_EQ(IntAt(record, "keep"), 3);
  EXPECT_EQ(record.GetEntries().at("c").get(), given.at("c").get());
}

TEST(CTndObjectTest, SetLeavesTheOldElementToItsOtherHolders) {
  CTndObject record;
  record.SetInt("a", 1);
  CTndVariant* old = nullptr;
  ASSERT_TRUE(record.GetPtr("a", &old));
  const TndVariantPtr holder = record.GetEntries().at("a");

  record.SetInt("a", 2);

  EXPECT_EQ(old->ToInt32(), 1);
  EXPECT_EQ(IntAt(record, "a"), 2);
}

// The pointer GetPtr gave out outlives a Set of its key that nobody else
// shares (the sanitizer sees a freed one), also a Set from inside the value.
TEST(CTndObjectTest, APointerFromGetPtrStaysValidAcrossASetOfItsKey) {
  CTndObject record;
  record.SetString("a", "first");
  CTndVariant* stored = nullptr;
  ASSERT_TRUE(record.GetPtr("a", &stored));
  record.SetString("a", "second");
  EXPECT_EQ(stored->GetStringRef(), "second");

  {
    CTndVariant list;
    list.PushBack(7);
    record.Set("a", list);
  }
  // The list's element now lives only inside the stored value.
  record.Set("a", *stored->GetVector()[0]);
  EXPECT_EQ(stored->ToInt32(), 7);
}

TEST(CTndObjectTest, InsertObjectStoresAMapSharingTheOtherRecordsElements) {
  CTndObject inner;
  inner.SetString("name", "Ann");
  CTndObject outer;
  ASSERT_TRUE(outer.InsertObject("player", inner));
  CTndVariant value;
  ASSERT_TRUE(outer.Get("player", value));
  ASSERT_EQ(value.GetType(), CTndVariant::TYPE_MAP);
  EXPECT_EQ(value.GetMap().at("name").get(), inner.GetEntries().at("name").get());
}

TEST(CTndObjectTest, ConstructionFromAMapAndByMoving) {
  TndVariantMap entries{{"a", std::make_shared<CTndVariant>(1)}, {"", std::make_shared<CTndVariant>(2)}};
  CTndObject record(&entries);
  EXPECT_EQ(record.GetEntries().size(), 2u);
  EXPECT_EQ(record.GetEntries().at("a").get(), entries.at("a").get());

  CTndObject moved(std::move(record));
  EXPECT_EQ(moved.GetEntries().size(), 2u);
  EXPECT_TRUE(record.GetEntries().empty());

  const CTndVariant asVariant(moved.GetEntries());
  EXPECT_EQ(asVariant.GetMap().at("a").get(), entries.at("a").get());
}

}  // namespace
