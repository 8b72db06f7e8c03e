// A tournament list body (a "tourupdates" or monitor list) parsed as the
// monitor's parse thread does and applied to the tournaments table of a data
// store from its last update to its first, as the monitor's messages apply
// it. No crash, leak or undefined behaviour; every plain update of a
// tournament (a map with a "trid" and more) leaves its record. One store
// serves every input; a disconnection empties the table after each.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tndpokerlib::CTalmirDB& store = Store();
  auto* table = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentsDataTable>(
      &store, tndpokerlib::kTournamentsDataTableGuid);
  if (table == nullptr) std::abort();
  tndpokerlib::STndTournamentList list;
  if (tndpokerlib::TndParseTournamentList(TTndString<char>(reinterpret_cast<const char*>(data), size), list)) {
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
