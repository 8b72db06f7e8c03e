#include "app/selectors/lobby_mtt_list_sort.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "tndpokerlib/data/internal/payload_reading.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"

namespace {

using tndpokerlib::payload::Elements;
using tndpokerlib::payload::Member;
using tndpokerlib::payload::MemberPointer;
using tndpokerlib::payload::Text;

struct SKeys {
  uint64_t primary = 0;
  int64_t secondary = 0;
  std::string name;
  uint64_t time = 0;
  uint64_t registrationCloses = 0;
  bool hasTime = false;
};

bool HasTag(const CTndVariant& record, const char* tag) {
  for (const TndVariantPtr& element : Elements(Member(record, "tournamentTags")))
    if (element && Text(*element) == tag) return true;
  return false;
}

std::string Folded(const TTndString<char>& text) {
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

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

void ReadKeys(const CTndVariant& record, int32_t column, int64_t now, SKeys& keys) {
  switch (column) {
    case 0:
      keys.primary = CLobbyMttListSort::StartKey(record, now);
      keys.secondary = CLobbyMttListSort::NumberOf(record, "buyIn");
      keys.hasTime = record.HasKey("time");
      keys.time = static_cast<uint64_t>(CLobbyMttListSort::NumberOf(record, "time"));
      keys.registrationCloses = static_cast<uint64_t>(CLobbyMttListSort::NumberOf(record, "registrationCloses"));
      break;
    case 1:
      keys.name = Folded(Text(Member(record, "tname")));
      break;
    case 2:
      keys.secondary = CLobbyMttListSort::NumberOf(record, "buyIn");
      break;
    case 3:
      keys.secondary = record.HasKey("prizePool") ? CLobbyMttListSort::NumberOf(record, "prizePool") +
                                                        CLobbyMttListSort::NumberOf(record, "totalBountyPrizes")
                                                  : 0;
      break;
    case 4:
      keys.secondary = static_cast<int32_t>(CLobbyMttListSort::NumberOf(record, "count"));
      break;
    case 5:
      keys.secondary = static_cast<int32_t>(CLobbyMttListSort::NumberOf(record, "durationEstimateSeconds"));
      break;
    default:
      break;
  }
}

bool IsSentinel(uint64_t key) { return key >= CLobbyMttListSort::kPrivateKey; }

}  // namespace

int64_t CLobbyMttListSort::NumberOf(const CTndVariant& record, const char* key) {
  const CTndVariant* value = MemberPointer(record, key);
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
  if (Text(Member(record, "tournamentStatus")) == "ENDED") return kEndedKey;
  if (tndpokerlib::TndIsTournamentInProgress(record)) {
    const CTndVariant* entryAllowed = MemberPointer(record, "entryAllowed");
    if (now >= NumberOf(record, "registrationCloses") || (entryAllowed != nullptr && !entryAllowed->ToBool()))
      return kClosedInProgressKey;
  }
  if (HasTag(record, "private")) return kPrivateKey;
  return static_cast<uint64_t>(NumberOf(record, "time"));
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
  for (size_t i = 0; i < rows.size(); ++i) {
    // Reading the keys of thousands of records takes as long as sorting them.
    if (i % CLobbyMttListSort::kComparisonsPerCheck == 0 && abort.load(std::memory_order_acquire)) return false;
    ReadKeys(*rows[i], column, now, keys[i]);
    indices[i] = static_cast<uint32_t>(i);
  }
  CIndexSort sort(abort, checkpoint);
  bool done = false;
  switch (column) {
    case 0:
      done = sort.Run(indices, 0, indices.size(), [&](uint32_t a, uint32_t b) {
        if (keys[a].primary != keys[b].primary) return keys[a].primary < keys[b].primary;
        return keys[a].secondary > keys[b].secondary;
      });
      break;
    case 1:
      done = sort.Run(indices, 0, indices.size(), [&](uint32_t a, uint32_t b) { return keys[a].name < keys[b].name; });
      break;
    case 5:
      done = sort.Run(indices, 0, indices.size(), [&](uint32_t a, uint32_t b) {
        const int64_t da = keys[a].secondary;
        const int64_t db = keys[b].secondary;
        if (da == db) return false;
        if (da != 0 && db != 0) return da < db;
        return da != 0 ? ascending : !ascending;
      });
      break;
    default:
      done = sort.Run(indices, 0, indices.size(),
                      [&](uint32_t a, uint32_t b) { return keys[a].secondary < keys[b].secondary; });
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
