#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/numeric_cast.h"
#include "foundation/variant.h"

namespace libvint {

// The time-order rules shared by the tracks of both key-frame animations,
// for any key type with `time`, `continuous` and `transition` members.
namespace keyframetrack {

// Inserts after every key whose time is at most the new key's.
template <class TKey>
void InsertInOrder(std::vector<TKey>& keys, const TKey& key) {
  const auto after =
      std::upper_bound(keys.begin(), keys.end(), key.time, [](int32_t time, const TKey& k) { return time < k.time; });
  keys.insert(after, key);
}

// Going forward, the last key at or before c (c is inside the track).
template <class TKey>
int32_t FindForward(const std::vector<TKey>& keys, int32_t hint, int32_t c) {
  const int32_t n = static_cast<int32_t>(keys.size());
  int32_t d = hint >= 0 && hint + 1 < n && keys[static_cast<size_t>(hint)].time <= c ? hint : 0;
  while (d + 1 < n && keys[static_cast<size_t>(d + 1)].time <= c) ++d;
  return d;
}

// Going backward, the first key from 1 whose predecessor lies before c.
template <class TKey>
int32_t FindBackward(const std::vector<TKey>& keys, int32_t hint, int32_t c) {
  const int32_t n = static_cast<int32_t>(keys.size());
  int32_t d = hint >= 2 && hint < n && keys[static_cast<size_t>(hint)].time >= c ? hint : n - 1;
  while (d > 1 && keys[static_cast<size_t>(d - 1)].time >= c) --d;
  return d;
}

// The key in effect at the start e of a pass; -1 when none is (a single key
// never is).
template <class TKey>
int32_t FindInEffect(const std::vector<TKey>& keys, int32_t e) {
  const size_t n = keys.size();
  if (n >= 2 && keys.back().time == e) return static_cast<int32_t>(n - 1);
  for (size_t j = 0; j + 1 < n; ++j) {
    if (keys[j].time <= e && e < keys[j + 1].time) return static_cast<int32_t>(j);
  }
  return -1;
}

inline bool IsIntegerType(int32_t type) { return type >= CTndVariant::TYPE_CHAR && type <= CTndVariant::TYPE_UINT64; }

// Writes x in the type the target's current value holds.
inline void StoreByType(double x, CTndVariant& value) {
  const int32_t type = value.GetType();
  if (IsIntegerType(type)) {
    value.SetInt64(TndClampToInteger<int64_t>(x + 0.5));
  } else if (type == CTndVariant::TYPE_BOOL) {
    value.SetBool(TndClampToInteger<int32_t>(x + 0.5) != 0);
  } else {
    value.SetDouble(x);
  }
}

// The value between key d and its neighbour at time c, into value; resolve
// (key, out) gives a key's value.
template <class TKey, class TResolve>
void Interpolate(std::vector<TKey>& keys, int32_t d, int32_t c, bool backward, CTndVariant& value, TResolve&& resolve) {
  TKey& k = keys[static_cast<size_t>(d)];
  TKey& neighbour = keys[static_cast<size_t>(backward ? d - 1 : d + 1)];
  const int64_t travelled = backward ? int64_t{k.time} - c : int64_t{c} - k.time;
  const int64_t span = std::llabs(int64_t{neighbour.time} - k.time);
  const double progress = static_cast<float>(travelled) / static_cast<float>(span);
  CTndVariant resolved;
  resolve(neighbour, resolved);
  const double a = resolved.ToDouble();
  resolved.Clear();
  resolve(k, resolved);
  const double b = resolved.ToDouble();
  StoreByType(k.transition ? k.transition(progress) * (a - b) + b : b, value);
}

}  // namespace keyframetrack

}  // namespace libvint
