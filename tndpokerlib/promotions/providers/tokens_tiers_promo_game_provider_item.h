#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"

namespace tndpokerlib {

class CPromotionProviderTokensTiersPromoGames;
class IPromotionsHelperService;
class ITndPokerPromoEligibilityTable;
class ITndPokerTokenData;
class ITndTokensTiersPromoGameTable;

// One token-and-tier promo game as a promotion: its table's running state,
// priority, visible end and token total, and an activation flag raised once
// per run (unless the player dismissed that run) and whenever the token
// total grows; a dismissal is kept in the user settings. Made, initialised
// and refreshed by the promo-games provider under its items lock, which owns
// it; views read it from their threads, so its fields sit under m_mutex.
class CTokensTiersPromoGameProviderItem : public IPromotionProviderItem {
 public:
  explicit CTokensTiersPromoGameProviderItem(CPromotionProviderTokensTiersPromoGames* owner);
  ~CTokensTiersPromoGameProviderItem() override;

  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool IsAvailable(const SPromotionTableFilter* filter) override;
  bool IsMonetary() override;
  int32_t GetPriority() override;
  int64_t GetEndTime() override;
  bool GetId(TTndString<char>& out) override;
  bool GetServerId(TTndString<char>& out) override { return GetId(out); }
  bool GetIcon(TTndString<char>& out) override;
  bool GetTitle(TTndString<char>& out) override;
  bool GetSubTitle(TTndString<char>&) override { return false; }
  bool GetReadMoreLinkId(TTndString<char>& out) override;
  SPromotionProgress GetProgress() override;
  const CTndVariant& GetCustomDefData() override;
  bool IsActivated() override;
  void Deactivate() override { SetActivated(false, true); }
  bool IsOptInAllowed() override;
  bool CanOptIn(const TTndString<char>& category, bool fromBanner) override;
  bool OptIn(const TTndString<char>& category) override;
  bool UsesOptIn() override { return true; }
  bool IsMission() override { return false; }

  virtual bool Init(const TTndString<char>& promoGameId, const std::vector<TndVariantPtr>& itemsConfig);
  virtual bool Refresh();
  virtual void SetActivated(bool activated, bool notify);
  virtual void UpdateActivation();

 protected:
  ITndTokensTiersPromoGameTable* Table() const { return m_table.load(); }
  CPromotionProviderTokensTiersPromoGames* Owner() const { return m_owner; }
  IPromotionsHelperService* Hub() const { return m_hub; }
  // The promo game id once initialised, else empty.
  TTndString<char> ItemId() const;

 private:
  void ReadCustomData(const CTndVariant& entry);
  bool IsDismissed(uint64_t endTime);

  CPromotionProviderTokensTiersPromoGames* m_owner;
  mutable std::recursive_mutex m_mutex;
  TTndString<char> m_icon;
  TTndString<char> m_langIdPromoTitle;
  CTndVariant m_customDefData;
  TTndString<char> m_id;
  TTndString<char> m_readMoreLinkId;
  int32_t m_priority = 0;
  SPromotionProgress m_progress{0, 0};
  int64_t m_endTime = 0;
  std::vector<int32_t> m_tableTypes;
  bool m_activated = false;
  bool m_firstEvaluation = false;
  bool m_activeOnAnyTableType = false;
  ITndPokerTokenData* m_session = nullptr;
  ITndPokerPromoEligibilityTable* m_eligibility = nullptr;
  std::atomic<ITndTokensTiersPromoGameTable*> m_table{nullptr};
  IPromotionsHelperService* m_hub = nullptr;
};

}  // namespace tndpokerlib
