#pragma once

#include <memory>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"

namespace tndpokerlib::testing {

// A daily-specials item that has nothing: tests override what they use.
class CDailySpecialsItemStub : public IDailySpecialsPromotionProviderItem {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool QueryInterface(const char*, void**) override { return false; }
  bool IsAvailable(const SPromotionTableFilter*) override { return false; }
  bool IsMonetary() override { return true; }
  int32_t GetPriority() override { return kPromotionNoPriority; }
  int64_t GetEndTime() override { return 0; }
  bool GetId(TTndString<char>&) override { return false; }
  bool GetServerId(TTndString<char>&) override { return false; }
  bool GetIcon(TTndString<char>&) override { return false; }
  bool GetTitle(TTndString<char>&) override { return false; }
  bool GetSubTitle(TTndString<char>&) override { return false; }
  bool GetReadMoreLinkId(TTndString<char>&) override { return false; }
  SPromotionProgress GetProgress() override { return {}; }
  const CTndVariant& GetCustomDefData() override { return TndEmptyVariant(); }
  bool IsActivated() override { return false; }
  void Deactivate() override {}
  bool IsOptInAllowed() override { return false; }
  bool CanOptIn(const TTndString<char>&, bool) override { return false; }
  bool OptIn(const TTndString<char>&) override { return false; }
  bool UsesOptIn() override { return true; }
  bool IsMission() override { return false; }
  int32_t GetTodayEventId() override { return 0; }
  bool AreCommonAssetsLoaded() override { return false; }
  bool GetTodayEvent(SEvent&) override { return false; }
  bool GetTomorrowEvent(SEvent&) override { return false; }
  const std::shared_ptr<SEvent>& GetCurrentEvent() override { return m_noEvent; }
  bool GetCurrentWeekEvents(std::vector<SEvent>&) override { return false; }
  const TTndString<char>& GetEventReadMoreLinkId() override { return m_noText; }
  const TTndString<char>& GetDayReadMoreLinkId(int32_t) override { return m_noText; }
  int32_t GetCashGameBackground(int32_t) override { return 0; }
  int32_t GetTournamentBackground(const std::vector<TTndString<char>>&, int32_t) override { return 0; }
  bool GetEventLeader(int32_t, TTndString<char>&, uint64_t&) override { return false; }
  bool GetTodayLeader(TTndString<char>&, uint64_t&) override { return false; }
  bool GetTodayLeaderboard(TTndString<char>&, TTndString<char>&) override { return false; }
  int32_t AddLeaderboardWatcher(const TTndString<char>&, int32_t) override { return 0; }
  bool RemoveLeaderboardWatcher(const TTndString<char>&) override { return false; }
  bool LoadWeekTextures(int32_t) override { return false; }
  bool IsTodayGame(int32_t, int32_t) override { return false; }
  bool MatchesTodayCashGame(const CTndVariant&) override { return false; }
  bool MatchesTodayCashGameKind(const TTndString<char>&, const TTndString<char>&, const TTndString<char>&) override {
    return false;
  }
  bool HasTodayGameTags(const std::vector<TTndString<char>>&, int32_t) override { return false; }

 private:
  std::shared_ptr<SEvent> m_noEvent;
  TTndString<char> m_noText;
};

}  // namespace tndpokerlib::testing
