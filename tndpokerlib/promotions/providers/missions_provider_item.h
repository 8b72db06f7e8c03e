#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"

namespace tndpokerlib {

class CPromotionProviderMissions;
class IPromotionsHelperService;
class ITndPokerDBMissionsTable;
class ITndPokerPromoEligibilityTable;
class ITndPokerTokenData;

// One mission not yet completed, as an item of the missions provider: its
// kind's entry of "items" (by mission type, id range or special-mission name
// prefix) gives icon, table types, read-more link and definition data; its
// mission record gives progress and end, the eligibility rules of its special
// name its window and markets, and new "changes" raise it as activated.
// Owned by the provider; its fields are written and read under the
// provider's items mutex, from the window message thread and view threads.
class CMissionsProviderItem : public IPromotionProviderItem {
 public:
  explicit CMissionsProviderItem(CPromotionProviderMissions* provider);
  ~CMissionsProviderItem() override = default;

  bool QueryInterface(const char* interfaceId, void** out) override;
  // Answers no message.
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool IsAvailable(const SPromotionTableFilter* filter) override;
  bool IsMonetary() override;
  int32_t GetPriority() override;
  int64_t GetEndTime() override;
  bool GetId(TTndString<char>& out) override;
  bool GetServerId(TTndString<char>& out) override;
  bool GetIcon(TTndString<char>& out) override;
  bool GetTitle(TTndString<char>& out) override;
  bool GetSubTitle(TTndString<char>&) override { return false; }
  bool GetReadMoreLinkId(TTndString<char>& out) override;
  SPromotionProgress GetProgress() override;
  const CTndVariant& GetCustomDefData() override;
  bool IsActivated() override { return m_activated.load(); }
  void Deactivate() override { SetActivated(false, true); }
  bool IsOptInAllowed() override;
  bool CanOptIn(const TTndString<char>& category, bool fromBanner) override;
  bool OptIn(const TTndString<char>& category) override;
  bool UsesOptIn() override { return true; }
  bool IsMission() override { return true; }

  // Binds the item to mission `missionId`; false when the mission is
  // unknown, of type 6, or matches no entry while `showUndefined` is off.
  virtual bool Init(uint32_t missionId, const std::vector<TndVariantPtr>& itemsConfig, bool showUndefined);
  virtual bool Refresh();
  virtual void SetActivated(bool activated, bool notify);
  virtual void Update();

 private:
  bool MatchEntry(const std::vector<TndVariantPtr>& itemsConfig, int32_t type, const CTndVariant*& matched);
  void TakeEntry(const CTndVariant& entry);
  void FindSpecialMissionName();
  int32_t StateOf(const TTndString<char>& category) const;
  TTndString<char> CombinedName() const;

  CPromotionProviderMissions* m_provider;
  uint32_t m_missionId = 0;
  TTndString<char> m_icon;
  CTndVariant m_customDefData;
  TTndString<char> m_specialMissionName;
  TTndString<char> m_namePrefix;
  TTndString<char> m_readMoreLinkId;
  int32_t m_priority = 40;
  int32_t m_doneSteps = 0;
  int32_t m_totalSteps = 0;
  int64_t m_startTime = 0;
  int64_t m_endTime = 0;
  bool m_visible = true;
  std::vector<int32_t> m_tableTypes;
  std::atomic<bool> m_activated{false};
  CTndVariant m_lastChanges;
  ITndPokerDBMissionsTable* m_missionsTable = nullptr;
  ITndPokerTokenData* m_session = nullptr;
  ITndPokerPromoEligibilityTable* m_eligibilityTable = nullptr;
  IPromotionsHelperService* m_hub = nullptr;
};

}  // namespace tndpokerlib
