#include "app/selectors/lobby_mtt_list_sort.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/record_members.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/server_time.h"

namespace {

using tndpokerlib::STndTournamentListing;
using TndRecord::MemberPointer;

// How far ahead of the row being read its record, then its name, are asked
// for: the name's pointer is in the record, which must have arrived first.
constexpr size_t kListingsAhead = 32;
constexpr size_t kNamesAhead = 16;

struct SKeys {
  uint64_t primary = 0;
  int64_t secondary = 0;
  uint64_t time = 0;
  uint64_t registrationCloses = 0;
  // The folded name's place in the sort's own copy of the names (close
  // together, unlike the records), and its first eight bytes in order,
  // which decide most comparisons alone.
  uint32_t nameAt = 0;
  uint32_t nameLength = 0;
  uint64_t namePrefix = 0;
  bool hasTime = false;
};

// A stable bottom-up merge sort of the indices that gives up, returning
// false, at the first look at a set stop flag.
class CIndexSort {
 public:
  CIndexSort(const std::atomic<bool>& abort, const std::function<void()>& checkpoint)
      : m_abort(abort), m_checkpoint(checkpoint) {}

  template <class TLess>
  bool Run(std::vector<uint32_t>& indices, size_t begin, size_t end, const TLess& less) {
    constexpr size_t kRun = 24;
    for (size_t start = begin; start < end; start += kRun)
      if (!InsertionSort(indices, start, std::min(end, start + kRun), less)) return false;
    std::vector<uint32_t> buffer(indices.size());
    for (size_t width = kRun; width < end - begin; width *= 2) {
      for (size_t left = begin; left < end; left += 2 * width) {
        const size_t middle = std::min(end, left + width);
        const size_t right = std::min(end, left + 2 * width);
        if (!Merge(indices, buffer, left, middle, right, less)) return false;
      }
    }
    return true;
  }

  // A stable radix sort of the indices by `keyOf(index)`, least significant
  // byte first, skipping the bytes all keys share: linear in the rows, so
  // ten thousand cost ten times a thousand.
  template <class TKeyOf>
  bool RadixRun(std::vector<uint32_t>& indices, const TKeyOf& keyOf) {
    const size_t count = indices.size();
    std::vector<uint64_t> values(count);
    for (size_t i = 0; i < count; ++i) values[i] = keyOf(indices[i]);
    std::vector<uint32_t> indexBuffer(count);
    std::vector<uint64_t> valueBuffer(count);
    for (uint32_t shift = 0; shift < 64; shift += 8) {
      std::array<size_t, 257> starts{};
      for (uint64_t value : values) ++starts[((value >> shift) & 0xFF) + 1];
      if (std::find(starts.begin() + 1, starts.end(), count) != starts.end()) continue;
      for (size_t digit = 1; digit < starts.size(); ++digit) starts[digit] += starts[digit - 1];
      for (size_t i = 0; i < count; ++i) {
        if (Stopped()) return false;
        const size_t to = starts[(values[i] >> shift) & 0xFF]++;
        indexBuffer[to] = indices[i];
        valueBuffer[to] = values[i];
      }
      indices.swap(indexBuffer);
      values.swap(valueBuffer);
    }
    return true;
  }

  bool Stopped() {
    if (++m_comparisons % CLobbyMttListSort::kComparisonsPerCheck != 0) return false;
    if (m_checkpoint) m_checkpoint();
    return m_abort.load(std::memory_order_acquire);
  }

 private:
  template <class TLess>
  bool InsertionSort(std::vector<uint32_t>& indices, size_t begin, size_t end, const TLess& less) {
    for (size_t i = begin + 1; i < end; ++i) {
      const uint32_t value = indices[i];
      size_t j = i;
      while (j > begin) {
        if (Stopped()) return false;
        if (!less(value, indices[j - 1])) break;
        indices[j] = indices[j - 1];
        --j;
      }
      indices[j] = value;
    }
    return true;
  }

  template <class TLess>
  bool Merge(std::vector<uint32_t>& indices, std::vector<uint32_t>& buffer, size_t left, size_t middle, size_t right,
             const TLess& less) {
    if (middle >= right) return true;
    size_t a = left;
    size_t b = middle;
    size_t out = left;
    while (a < middle && b < right) {
      if (Stopped()) return false;
      // Equal rows keep their order: the right one goes first only when less.
      buffer[out++] = less(indices[b], indices[a]) ? indices[b++] : indices[a++];
    }
    while (a < middle) buffer[out++] = indices[a++];
    while (b < right) buffer[out++] = indices[b++];
    std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(left), buffer.begin() + static_cast<std::ptrdiff_t>(right),
              indices.begin() + static_cast<std::ptrdiff_t>(left));
    return true;
  }

  const std::atomic<bool>& m_abort;
  const std::function<void()>& m_checkpoint;
  uint64_t m_comparisons = 0;
};

// Orders as std::string's comparison of the first eight bytes does (bytes
// as unsigned, a shorter text first).
uint64_t PrefixKey(const std::string& text) {
  uint64_t key = 0;
  for (size_t i = 0; i < 8; ++i) {
    const uint64_t byte = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    key = (key << 8) | byte;
  }
  return key;
}

void ReadKeys(const STndTournamentListing& listing, int32_t column, int64_t now, int64_t serverNow, SKeys& keys,
              std::string& names) {
  switch (column) {
    case 0:
      keys.primary = CLobbyMttListSort::StartKey(listing, now, serverNow);
      keys.secondary = listing.buyIn;
      keys.hasTime = listing.hasTime;
      keys.time = static_cast<uint64_t>(listing.time);
      keys.registrationCloses = static_cast<uint64_t>(listing.registrationCloses);
      break;
    case 1:
      keys.nameAt = static_cast<uint32_t>(names.size());
      keys.nameLength = static_cast<uint32_t>(listing.foldedName.size());
      keys.namePrefix = PrefixKey(listing.foldedName);
      names += listing.foldedName;
      break;
    case 2:
      keys.secondary = listing.buyIn;
      break;
    case 3:
      keys.secondary = listing.prizePoolWithBounties;
      break;
    case 4:
      keys.secondary = listing.players;
      break;
    case 5:
      keys.secondary = listing.durationSeconds;
      break;
    default:
      break;
  }
}

// A signed number as an unsigned key in the same order.
uint64_t Ordered(int64_t value) { return static_cast<uint64_t>(value) ^ (uint64_t{1} << 63); }

bool IsSentinel(uint64_t key) { return key >= CLobbyMttListSort::kPrivateKey; }

// Sorts the rows sharing the first bytes of their names, run by run, by the
// whole names.
bool SortNameRuns(CIndexSort& sort, std::vector<uint32_t>& indices, const std::vector<SKeys>& keys,
                  const std::string& names) {
  const auto name = [&](uint32_t row) {
    return std::string_view(names).substr(keys[row].nameAt, keys[row].nameLength);
  };
  for (size_t begin = 0; begin < indices.size();) {
    size_t end = begin + 1;
    while (end < indices.size() && keys[indices[end]].namePrefix == keys[indices[begin]].namePrefix) ++end;
    if (end - begin > 1 && !sort.Run(indices, begin, end, [&](uint32_t a, uint32_t b) { return name(a) < name(b); }))
      return false;
    begin = end;
  }
  return true;
}

}  // namespace

int64_t CLobbyMttListSort::NumberOf(const CTndVariant& record, const char* key) {
  return NumberOfValue(MemberPointer(record, key));
}

int64_t CLobbyMttListSort::NumberOfValue(const CTndVariant* value) {
  if (value == nullptr) return 0;
  if (value->GetType() == CTndVariant::TYPE_STRING) {
    const std::string& text = value->GetStringRef();
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    return end == text.c_str() ? 0 : parsed;
  }
  return tndpokerlib::TndLobbyIntegerOf(*value);
}

uint64_t CLobbyMttListSort::StartKey(const CTndVariant& record, int64_t now) {
  return StartKey(tndpokerlib::CTndTournamentRecord::ListingOf(record), now, tndpokerlib::TndGetServerTime());
}

uint64_t CLobbyMttListSort::StartKey(const STndTournamentListing& listing, int64_t now, int64_t serverNow) {
  if (listing.ended) return kEndedKey;
  if (IsInProgress(listing, serverNow) && (now >= listing.registrationCloses || listing.entryClosed))
    return kClosedInProgressKey;
  if (listing.tagPrivate) return kPrivateKey;
  return static_cast<uint64_t>(listing.time);
}

bool CLobbyMttListSort::IsInProgress(const STndTournamentListing& listing, int64_t serverNow) {
  if (!listing.hasRunning) return false;
  if (!listing.running) return listing.onBreak;
  return listing.hasTime && static_cast<uint64_t>(listing.time) < static_cast<uint64_t>(serverNow);
}

bool CLobbyMttListSort::CompareByDuration(const CTndVariant& a, const CTndVariant& b, bool ascending) {
  const int32_t da = static_cast<int32_t>(NumberOf(a, "durationEstimateSeconds"));
  const int32_t db = static_cast<int32_t>(NumberOf(b, "durationEstimateSeconds"));
  if (da == db) return false;
  if (da != 0 && db != 0) return da < db;
  return da != 0 ? ascending : !ascending;
}

bool CLobbyMttListSort::Sort(std::vector<tndpokerlib::TndTournamentRecordPtr>& rows, int32_t column, bool ascending,
                             int64_t now, const std::atomic<bool>& abort, const std::function<void()>& checkpoint) {
  if (column < 0 || column > 5 || rows.size() < 2) return !abort.load();
  std::vector<SKeys> keys(rows.size());
  std::vector<uint32_t> indices(rows.size());
  std::string names;
  // Read once: the clock costs more than the rest of a row's keys.
  const int64_t serverNow = tndpokerlib::TndGetServerTime();
  for (size_t i = 0; i < rows.size(); ++i) {
    // Reading the keys of thousands of records takes as long as sorting them.
    if (i % CLobbyMttListSort::kComparisonsPerCheck == 0 && abort.load(std::memory_order_acquire)) return false;
    // The records lie far apart: the next ones are asked for while this one
    // is read, only the line that holds the column's key.
    if (i + kListingsAhead < rows.size()) {
      const STndTournamentListing& ahead = rows[i + kListingsAhead]->Listing();
      if (column == 1)
        tndpokerlib::TndPrefetchListingName(ahead);
      else
        tndpokerlib::TndPrefetchListingHead(ahead);
    }
    if (column == 1 && i + kNamesAhead < rows.size())
      __builtin_prefetch(rows[i + kNamesAhead]->Listing().foldedName.data());
    ReadKeys(rows[i]->Listing(), column, now, serverNow, keys[i], names);
    indices[i] = static_cast<uint32_t>(i);
  }
  CIndexSort sort(abort, checkpoint);
  bool done = false;
  switch (column) {
    case 0:
      // By start, a higher buy-in first among equal starts.
      done = sort.RadixRun(indices, [&](uint32_t row) { return ~Ordered(keys[row].secondary); }) &&
             sort.RadixRun(indices, [&](uint32_t row) { return keys[row].primary; });
      break;
    case 1:
      done = sort.RadixRun(indices, [&](uint32_t row) { return keys[row].namePrefix; }) &&
             SortNameRuns(sort, indices, keys, names);
      break;
    case 5:
      // Rows without a length go last ascending and first descending, which
      // the list shows mirrored: last both ways.
      done = sort.RadixRun(indices, [&](uint32_t row) {
        const int64_t length = keys[row].secondary;
        if (length == 0) return ascending ? std::numeric_limits<uint64_t>::max() : uint64_t{0};
        return Ordered(length);
      });
      break;
    default:
      done = sort.RadixRun(indices, [&](uint32_t row) { return Ordered(keys[row].secondary); });
      break;
  }
  if (!done) return false;
  if (column == 0) {
    // The started tournaments that still take entries: the real start keys
    // up to now at the head (a row without "time" does not end them). The
    // walk stops at the sentinels, which are never among them.
    size_t prefix = 0;
    while (prefix < indices.size()) {
      if (sort.Stopped()) return false;
      const SKeys& row = keys[indices[prefix]];
      if (IsSentinel(row.primary) || (row.hasTime && row.time > static_cast<uint64_t>(now))) break;
      ++prefix;
    }
    if (prefix > 1 && !sort.Run(indices, 0, prefix, [&](uint32_t a, uint32_t b) {
          return keys[a].registrationCloses < keys[b].registrationCloses;
        }))
      return false;
  }
  std::vector<tndpokerlib::TndTournamentRecordPtr> sorted;
  sorted.reserve(rows.size());
  for (uint32_t index : indices) sorted.push_back(std::move(rows[index]));
  rows.swap(sorted);
  return true;
}
