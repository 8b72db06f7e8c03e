#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"

namespace mtttest {

// The real-shaped tournament records of tests/data/selectors, their times
// in seconds relative to a "now" of 0.
inline std::vector<CTndVariant> Samples() {
  std::ifstream file(std::string(TND_TEST_DATA_DIR) + "/selectors/mtt_tournaments.json");
  std::stringstream text;
  text << file.rdbuf();
  const CTndVariant list = tndpokerlib::testing::ParseJson(text.str());
  std::vector<CTndVariant> samples;
  for (const TndVariantPtr& element : TndRecord::Elements(list))
    if (element) samples.push_back(*element);
  return samples;
}

// A copy of the sample with its times made absolute at `now`, moved by
// `shift` seconds, and the given id.
inline CTndVariant Placed(const CTndVariant& sample, int64_t now, int64_t shift, uint64_t id) {
  CTndVariant record;
  record.DeepCopyFrom(sample);
  for (const char* key : {"time", "registrationOpens", "registrationCloses", "unregistrationCloses", "tournamentEnded"})
    if (const CTndVariant* value = TndRecord::MemberPointer(sample, key))
      record.SetKey(key, static_cast<uint64_t>(now + shift + value->ToInt64()));
  record.SetKey("trid", id);
  return record;
}

// `count` tournaments made from the samples in turn, each round moved a
// little in time and priced a little higher, applied to the real table as
// the "trnupdate" pushes are. Ids from `firstId` on.
inline void LoadTournaments(tndpokerlib::CTndPokerDBTournamentsDataTable& table, int32_t count, int64_t now,
                            uint64_t firstId = 100000) {
  const std::vector<CTndVariant> samples = Samples();
  if (samples.empty()) return;
  for (int32_t i = 0; i < count; ++i) {
    const CTndVariant& sample = samples[static_cast<size_t>(i) % samples.size()];
    const int32_t round = i / static_cast<int32_t>(samples.size());
    CTndVariant record = Placed(sample, now, (round % 97) * 37 - 1800, firstId + static_cast<uint64_t>(i));
    record.SetKey("tname",
                  TTndString<char>::Format("%s #%d", TndRecord::Member(sample, "tname").GetStringRef().c_str(), round));
    const CTndVariant& buyIn = TndRecord::Member(sample, "buyIn");
    const int64_t price = buyIn.ToInt64() + 100 * (round % 5);
    if (buyIn.GetType() == CTndVariant::TYPE_STRING)
      record.SetKey("buyIn", std::to_string(price).c_str());
    else
      record.SetKey("buyIn", static_cast<uint64_t>(price));
    record.SetKey("count", (round * 13 + i) % 2000);
    table.ApplyTournamentsUpdate(record, "");
  }
}

}  // namespace mtttest
