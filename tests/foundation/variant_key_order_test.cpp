#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/variant.h"

namespace {

// Map keys are ordered byte by byte as unsigned values, a proper prefix first,
// whether the keys differ in their first byte or further on.
TEST(CTndVariantKeyOrderTest, OrdersKeysByUnsignedBytesWithPrefixesFirst) {
  const std::vector<std::string> sorted = {"",    "A", "Ab",   "a",    "a\x01", "ab",
                                           "abc", "b", "\x7f", "\x80", "\x80z", "\xff"};
  CTndVariant map;
  for (auto key = sorted.rbegin(); key != sorted.rend(); ++key) map.SetKey(key->c_str(), 1);
  map.SetKey("\x80z", 2);
  std::vector<std::string> keys;
  for (const auto& [key, element] : map.GetMap()) keys.push_back(key);
  EXPECT_EQ(keys, sorted);
  EXPECT_EQ(map.GetMap().at("\x80z")->ToInt32(), 2);
}

// Keys that share a first byte are compared a word at a time: the order must
// stay the bytes' for every length around the word's and for any position of
// the first difference, in short keys and in long ones held on the heap.
TEST(CTndVariantKeyOrderTest, OrdersKeysWithCommonPrefixesOfEveryLength) {
  std::vector<std::string> keys;
  for (size_t length = 1; length <= 24; ++length) {
    const std::string base = std::string("dialog-of-the-lobby-page").substr(0, length);
    keys.push_back(base);
    for (size_t at = 1; at < length; ++at) {
      for (const char byte : {'\x00', '\x7f', '\x80', '\xff'}) {
        std::string changed = base;
        changed[at] = byte;
        keys.push_back(changed);
      }
    }
  }
  std::vector<std::string> expected = keys;
  std::sort(expected.begin(), expected.end());
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  CTndVariant map;
  map.SetType(CTndVariant::TYPE_MAP);
  for (const std::string& key : keys) map.GetMapPtr()->insert_or_assign(TTndString<char>(key), TndMakeVariant(1));
  std::vector<std::string> stored;
  for (const auto& [key, element] : map.GetMap()) stored.push_back(key);
  EXPECT_EQ(stored, expected);
  const STndKeyLess less;
  for (size_t i = 0; i + 1 < expected.size(); ++i) {
    EXPECT_TRUE(less(TTndString<char>(expected[i]), TTndString<char>(expected[i + 1]))) << i;
    EXPECT_FALSE(less(TTndString<char>(expected[i + 1]), TTndString<char>(expected[i]))) << i;
  }
}

}  // namespace
