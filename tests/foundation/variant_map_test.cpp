#include "foundation/variant/variant_map.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/variant.h"

namespace {

using TReferenceMap = std::map<TTndString<char>, TndVariantPtr, STndKeyLess>;

// Keys short enough for the string's own buffer and long ones on the heap,
// sharing prefixes so that the word-wise comparison is exercised.
std::vector<TTndString<char>> KeyPool() {
  std::vector<TTndString<char>> keys = {"", "a", "ab", "b", "\x80", "\xff", "dialog1", "dialog2"};
  for (int i = 0; i < 40; ++i) {
    keys.push_back(TTndString<char>::Format("k%d", i));
    keys.push_back(TTndString<char>::Format("lobby.table.column.%02d", i));
  }
  return keys;
}

void ExpectSame(const CTndVariantMap& map, const TReferenceMap& reference, const std::string& step) {
  ASSERT_EQ(map.size(), reference.size()) << step;
  ASSERT_EQ(map.empty(), reference.empty()) << step;
  auto expected = reference.begin();
  for (const auto& [key, element] : map) {
    ASSERT_EQ(key, expected->first) << step;
    // The element itself, not a copy: holders share it.
    ASSERT_EQ(element, expected->second) << step;
    ++expected;
  }
}

// Every operation of the map against std::map with the same comparison, in
// random sequences: after each the contents (order, keys and element pointers)
// and the operation's result must be std::map's.
TEST(CTndVariantMapTest, RandomOperationsMatchStdMap) {
  const std::vector<TTndString<char>> keys = KeyPool();
  for (const unsigned seed : {1u, 2u, 3u, 4u}) {
    std::mt19937 random(seed);
    auto anyKey = [&] { return keys[random() % keys.size()]; };
    CTndVariantMap map;
    TReferenceMap reference;
    for (int step = 0; step < 3000; ++step) {
      const TTndString<char> key = anyKey();
      const TndVariantPtr element = TndMakeVariant(step);
      const int operation = static_cast<int>(random() % 16);
      const std::string name = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " operation " +
                               std::to_string(operation) + " key " + key;
      switch (operation) {
        case 0:
          map[key] = element;
          reference[key] = element;
          break;
        case 1: {
          const auto [place, inserted] = map.insert({key, element});
          const auto [expected, expectedInserted] = reference.insert({key, element});
          ASSERT_EQ(inserted, expectedInserted) << name;
          ASSERT_EQ(place->second, expected->second) << name;
          break;
        }
        case 2: {
          const auto [place, inserted] = map.insert_or_assign(key, element);
          const auto [expected, expectedInserted] = reference.insert_or_assign(key, element);
          ASSERT_EQ(inserted, expectedInserted) << name;
          ASSERT_EQ(place->first, expected->first) << name;
          break;
        }
        case 3: {
          const auto [place, inserted] = map.emplace(key, element);
          ASSERT_EQ(inserted, reference.emplace(key, element).second) << name;
          ASSERT_EQ(place->first, key) << name;
          break;
        }
        case 4:
          ASSERT_EQ(map.try_emplace(key, element).second, reference.try_emplace(key, element).second) << name;
          break;
        case 5: {
          // Hints at the end (the in-order append) and anywhere else.
          const bool atEnd = random() % 2 == 0;
          const auto place = map.emplace_hint(atEnd ? map.end() : map.lower_bound(key), key, element);
          reference.emplace_hint(atEnd ? reference.end() : reference.lower_bound(key), key, element);
          ASSERT_EQ(place->first, key) << name;
          break;
        }
        case 6:
          ASSERT_EQ(map.erase(key), reference.erase(key)) << name;
          break;
        case 7: {
          // The erase-while-iterating form callers use.
          const size_t remainder = random() % 3;
          size_t index = 0;
          for (auto it = map.begin(); it != map.end(); ++index) {
            it = index % 3 == remainder ? map.erase(it) : std::next(it);
          }
          index = 0;
          for (auto it = reference.begin(); it != reference.end(); ++index) {
            it = index % 3 == remainder ? reference.erase(it) : std::next(it);
          }
          break;
        }
        case 8: {
          TTndString<char> last = anyKey();
          const TTndString<char> from = STndKeyLess()(last, key) ? last : key;
          if (from == last) last = key;
          const auto next = map.erase(map.lower_bound(from), map.lower_bound(last));
          const auto expected = reference.erase(reference.lower_bound(from), reference.lower_bound(last));
          ASSERT_EQ(next - map.begin(), std::distance(reference.begin(), expected)) << name;
          break;
        }
        case 9: {
          const auto found = map.find(key);
          const auto expected = reference.find(key);
          ASSERT_EQ(found == map.end(), expected == reference.end()) << name;
          if (found != map.end()) {
            ASSERT_EQ(found->second, expected->second) << name;
          }
          ASSERT_EQ(map.count(key), reference.count(key)) << name;
          ASSERT_EQ(map.contains(key), reference.contains(key)) << name;
          break;
        }
        case 10: {
          const auto lower = map.lower_bound(key);
          const auto upper = map.upper_bound(key);
          ASSERT_EQ(lower - map.begin(), std::distance(reference.begin(), reference.lower_bound(key))) << name;
          ASSERT_EQ(upper - map.begin(), std::distance(reference.begin(), reference.upper_bound(key))) << name;
          const auto range = map.equal_range(key);
          ASSERT_EQ(range.first, lower) << name;
          ASSERT_EQ(range.second, upper) << name;
          break;
        }
        case 11:
          if (reference.count(key) != 0) {
            ASSERT_EQ(map.at(key), reference.at(key)) << name;
          } else {
            ASSERT_THROW(map.at(key), std::out_of_range) << name;
          }
          break;
        case 12: {
          // Copies hold the same elements; a moved-from map is empty.
          CTndVariantMap copy(map);
          ExpectSame(copy, reference, name + " copy");
          CTndVariantMap moved(std::move(copy));
          EXPECT_TRUE(copy.empty()) << name;
          ExpectSame(moved, reference, name + " moved");
          EXPECT_TRUE(moved == map) << name;
          map = moved;
          break;
        }
        case 13: {
          CTndVariantMap other{{key, element}};
          TReferenceMap otherReference{{key, element}};
          map.swap(other);
          reference.swap(otherReference);
          ExpectSame(other, otherReference, name + " swapped");
          map.swap(other);
          reference.swap(otherReference);
          break;
        }
        case 14:
          if (random() % 20 == 0) {
            map.clear();
            reference.clear();
          }
          break;
        case 15: {
          // Reverse iteration sees the keys from the last.
          auto expected = reference.rbegin();
          for (auto it = map.rbegin(); it != map.rend(); ++it, ++expected) ASSERT_EQ(it->first, expected->first);
          break;
        }
      }
      ExpectSame(map, reference, name);
    }
  }
}

// A map built from ordered entries or copied holds an array of exactly its
// size; one filled in order through the end hint grows geometrically.
TEST(CTndVariantMapTest, AdoptedAndCopiedMapsHoldExactArrays) {
  // Kept in reverse, with an order that names them from the last.
  std::vector<std::pair<TTndString<char>, TndVariantPtr>> reversed;
  std::vector<uint32_t> order;
  for (int i = 6; i >= 0; --i) {
    order.insert(order.begin(), static_cast<uint32_t>(reversed.size()));
    reversed.emplace_back(TTndString<char>::Format("key%d", i), TndMakeVariant(i));
  }
  const TndVariantPtr first = reversed.back().second;
  CTndVariantMap map;
  map.emplace("old", TndMakeVariant(0));
  map.AdoptOrdered(reversed.data(), order.data(), order.size());
  EXPECT_EQ(map.size(), 7u);
  EXPECT_EQ(map.capacity(), 7u);
  EXPECT_FALSE(map.contains("old"));
  EXPECT_EQ(map.at("key0"), first);
  EXPECT_EQ(map.begin()->first, "key0");
  EXPECT_EQ(map.rbegin()->first, "key6");

  map.emplace("key3a", TndMakeVariant(9));
  EXPECT_EQ((map.begin() + 4)->first, "key3a");
  const CTndVariantMap copy(map);
  EXPECT_EQ(copy.capacity(), copy.size());
  EXPECT_TRUE(copy == map);

  CTndVariantMap appended;
  for (int i = 0; i < 1000; ++i) {
    appended.emplace_hint(appended.end(), TTndString<char>::Format("%04d", i), TndMakeVariant(i));
  }
  EXPECT_EQ(appended.size(), 1000u);
  EXPECT_LT(appended.capacity(), 1500u);
  EXPECT_EQ(appended.at("0999")->ToInt32(), 999);
}

}  // namespace
