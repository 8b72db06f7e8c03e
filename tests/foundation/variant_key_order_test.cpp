#include <gtest/gtest.h>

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

}  // namespace
