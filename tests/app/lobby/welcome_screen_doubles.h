#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "tests/app/lobby/promo_package_doubles.h"
#include "tests/tndpokerlib/data/daily_specials_item_stub.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"

namespace lobbytest {

// The daily-specials promotion with today's event the test sets.
class CDailySpecialsItemDouble : public tndpokerlib::testing::CDailySpecialsItemStub {
 public:
  bool IsAvailable(const tndpokerlib::SPromotionTableFilter*) override { return true; }
  int32_t GetPriority() override { return 0; }
  bool UsesOptIn() override { return false; }
  int32_t GetTodayEventId() override { return event ? event->id : 0; }
  bool AreCommonAssetsLoaded() override { return true; }
  bool GetTodayEvent(SEvent& out) override {
    if (event) out = *event;
    return event != nullptr;
  }
  const std::shared_ptr<SEvent>& GetCurrentEvent() override { return event; }
  const TTndString<char>& GetEventReadMoreLinkId() override { return readMore; }
  const TTndString<char>& GetDayReadMoreLinkId(int32_t) override { return readMore; }

  std::shared_ptr<SEvent> event;
  TTndString<char> readMore = "dailySpecialsRules";
};

// The hub that answers the daily-specials item.
class CDailySpecialsHubDouble : public CHubDouble {
 public:
  bool QueryItemInterface(const char* id, bool, void** out) override {
    if (std::string(id) != tndpokerlib::kDailySpecialsPromotionProviderItemId) return false;
    *out = static_cast<tndpokerlib::IDailySpecialsPromotionProviderItem*>(&daily);
    return true;
  }
  CDailySpecialsItemDouble daily;
};

// The tournaments the test lists, whatever the filter; the filter is kept.
class CTournamentsDouble : public tndpokerlib::ITndPokerDBTournamentsDataTable {
 public:
  bool GetTournament(uint64_t, CTndVariant&) override { return false; }
  uint32_t GetTournaments(const CTndVariant& filter, std::vector<CTndVariant>* out) override {
    lastFilter.DeepCopyFrom(filter);
    if (out != nullptr) out->insert(out->end(), tournaments.begin(), tournaments.end());
    return static_cast<uint32_t>(tournaments.size());
  }
  void GetTournamentLists(const CTndVariant&, std::vector<tndpokerlib::TndTournamentRecordPtr>&,
                          std::vector<tndpokerlib::TndTournamentRecordPtr>&) override {}
  uint32_t CountTournaments(const CTndVariant&) override { return 0; }
  void AddTournamentListener(uint64_t, const std::shared_ptr<libvint::CEventListener>&) override {}
  void WatchTournament(uint64_t) override {}
  void UnwatchTournament(uint64_t) override {}
  void ApplyTournamentsUpdate(const CTndVariant&, const TTndString<char>&, const CTndVariant*) override {}
  void SetHeroEyeMode(uint64_t, bool) override {}
  void SetDefaultHeroEyeMode(bool) override {}
  bool IsMysteryProgressive(const uint64_t&) override { return false; }

  std::vector<CTndVariant> tournaments;
  CTndVariant lastFilter;
};

// A store whose tournaments are the test's; every other table is the real one's.
class CStoreWithTournaments : public tndpokerlib::ITndPokerAppDB {
 public:
  explicit CStoreWithTournaments(tndpokerlib::ITndPokerAppDB* real) : m_real(real) {}
  bool QueryTable(const char* guid, void** out) override {
    if (std::string(guid) == tndpokerlib::kTournamentsDataTableGuid) {
      *out = static_cast<tndpokerlib::ITndPokerDBTournamentsDataTable*>(&tournaments);
      return true;
    }
    return m_real->QueryTable(guid, out);
  }
  TTndString<char> NewLocalInstanceId(bool sitAndGo) override { return m_real->NewLocalInstanceId(sitAndGo); }
  int64_t GetSessionStartTime() override { return m_real->GetSessionStartTime(); }
  int64_t NextFlashNotificationId() override { return m_real->NextFlashNotificationId(); }

  CTournamentsDouble tournaments;

 private:
  tndpokerlib::ITndPokerAppDB* m_real;
};

}  // namespace lobbytest
