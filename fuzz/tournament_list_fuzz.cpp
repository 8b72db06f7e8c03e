// A tournament list body (a "tourupdates" or monitor list) parsed as the
// monitor's parse thread does and applied to the tournaments table of a data
// store from its last update to its first, as the monitor's messages apply
// it. No crash, leak or undefined behaviour; the packed list read in parts
// is the list of the whole parse, type for type; every plain update of a
// tournament (a map with a "trid" and more) leaves its record. One store
// serves every input; a disconnection empties the table after each.

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tests/tndpokerlib/data/variant_difference.h"
#include "tndpokerlib/services/tournament_list.h"

namespace {

class CSilentPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant&) override { return true; }
  bool PostToMainWindow(uint32_t, const CTndVariant&) override { return true; }
};

tndpokerlib::CTalmirDB& Store() {
  static tndpokerlib::CTalmirDB* store = [] {
    static CSilentPoster poster;
    tndpokerlib::STndDataStoreContext context;
    context.poster = &poster;
    return new tndpokerlib::CTalmirDB(context);
  }();
  return *store;
}

// A plain update the table must keep: an MTT-less map with a usable id.
bool MustBeKept(const CTndVariant& update, uint64_t& id) {
  using namespace TndRecord;
  const CTndVariant& tags = Member(update, "tags");
  const CTndVariant& payLoad = Member(update, "payLoad");
  if (!IsArray(tags) || !Text(Element(tags, 1)).empty() || !IsMap(payLoad) || payLoad.Count() < 2) return false;
  const CTndVariant& trid = Member(payLoad, "trid");
  if (!trid.IsNumber() || trid.ToDouble() < 1 || trid.ToDouble() > 1e15) return false;
  id = trid.ToUInt64();
  return id != 0 && !payLoad.HasKey("removed");
}

// Aborts unless the packed list is the whole parse's.
void CheckPacked(const TTndString<char>& body, bool read, const tndpokerlib::STndTournamentList& whole) {
  tndpokerlib::STndPackedTournamentList packed;
  if (tndpokerlib::TndParsePackedTournamentList(body, packed) != read) std::abort();
  const bool sameTime =
      whole.updateTime == packed.updateTime || (std::isnan(whole.updateTime) && std::isnan(packed.updateTime));
  if (whole.hasUpdateTime != packed.hasUpdateTime || !sameTime || whole.hasUpdates != packed.hasUpdates ||
      whole.updates.size() != packed.updates.size())
    std::abort();
  for (size_t i = 0; i < whole.updates.size(); ++i) {
    const CTndVariant expected = whole.updates[i] ? *whole.updates[i] : CTndVariant();
    if (!tndpokerlib::testing::VariantDifference(expected, packed.updates[i].Unpack()).empty()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tndpokerlib::CTalmirDB& store = Store();
  auto* table = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentsDataTable>(
      &store, tndpokerlib::kTournamentsDataTableGuid);
  if (table == nullptr) std::abort();
  const TTndString<char> body(reinterpret_cast<const char*>(data), size);
  tndpokerlib::STndTournamentList list;
  const bool read = tndpokerlib::TndParseTournamentList(body, list);
  CheckPacked(body, read, list);
  if (read) {
    for (auto it = list.updates.rbegin(); it != list.updates.rend(); ++it) {
      if (!*it) continue;
      tndpokerlib::TndApplyTournamentListUpdate(*table, **it, list.updateTime);
      uint64_t id = 0;
      CTndVariant record;
      if (MustBeKept(**it, id) && !table->GetTournament(id, record)) std::abort();
    }
  }
  store.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  return 0;
}
