#pragma once

#include <cstring>
#include <vector>

#include "tndpokerlib/data/ipoker_db_promotion_table.h"
#include "tndpokerlib/data/ipoker_promo_eligibility_table.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/promotions/providers/promotion_provider_base.h"

namespace tndpokerlib {

// A single-item provider: the provider object is also its only item, of the
// item interface `TItem` (IPromotionProviderItem or a kind interface). It
// gives every item default a kind shares: availability from the active
// flag, the eligibility table and the kind's promotion table, priority and
// end from that table, titles, and the opt-in answers of the hub keyed by
// OptInKey. A kind sets the tables in its Init, implements OnMessage and
// Start, and overrides what its own rules change; KindInterfaceId names the
// second id QueryInterface accepts (null: only the base id).
//   class CPromotionProviderBingo : public TPromotionSingleItemProvider<IBingoPromotionProviderItem> {...};
template <class TItem>
class TPromotionSingleItemProvider : public CPromotionProviderBase, public TItem {
 public:
  using CPromotionProviderBase::CPromotionProviderBase;

  // The provider side: the item itself, when available.
  bool HasItems(const SPromotionTableFilter* filter) override { return this->IsAvailable(filter); }
  bool GetItems(const SPromotionTableFilter* filter, bool optInAllowedOnly,
                std::vector<IPromotionProviderItem*>& out) override {
    if (!this->IsAvailable(filter) || (optInAllowedOnly && !this->IsOptInAllowed())) return false;
    out.push_back(this);
    return true;
  }
  IPromotionProviderItem* FindItem(const TTndString<char>& itemId) override {
    return !Id().empty() && Id() == itemId ? this : nullptr;
  }
  bool GetAllItems(std::vector<IPromotionProviderItem*>& out) override {
    if (!ListsItselfInAll()) return false;
    out.push_back(this);
    return true;
  }
  bool GetId(TTndString<char>& out) override { return CPromotionProviderBase::GetId(out); }
  bool GetIcon(TTndString<char>& out) override { return CPromotionProviderBase::GetIcon(out); }

  // The item side.
  bool QueryInterface(const char* interfaceId, void** out) override {
    if (interfaceId == nullptr || out == nullptr) return false;
    if (std::strcmp(interfaceId, kPromotionItemBaseInterfaceId) == 0) {
      *out = static_cast<IPromotionProviderItem*>(this);
      return true;
    }
    const char* kindId = KindInterfaceId();
    if (kindId == nullptr || std::strcmp(interfaceId, kindId) != 0) return false;
    *out = static_cast<TItem*>(this);
    return true;
  }
  bool IsAvailable(const SPromotionTableFilter* filter) override {
    if (!IsActive() || !IsEligible(filter, EligibilityKey())) return false;
    return m_promotionTable != nullptr && m_promotionTable->IsRunning();
  }
  bool IsMonetary() override { return m_hub == nullptr || m_hub->IsMonetary(TTndString<char>()); }
  int32_t GetPriority() override {
    if (!IsActive() || m_promotionTable == nullptr) return kPromotionNoPriority;
    return m_promotionTable->GetPriority();
  }
  int64_t GetEndTime() override {
    return m_promotionTable != nullptr ? static_cast<int64_t>(m_promotionTable->GetEndTime()) : 0;
  }
  bool GetServerId(TTndString<char>& out) override { return GetId(out); }
  bool GetTitle(TTndString<char>& out) override { return DefaultTitle(out); }
  bool GetSubTitle(TTndString<char>&) override { return false; }
  bool GetReadMoreLinkId(TTndString<char>&) override { return false; }
  SPromotionProgress GetProgress() override { return SPromotionProgress{}; }
  const CTndVariant& GetCustomDefData() override { return CustomDefData(); }
  bool IsActivated() override { return false; }
  void Deactivate() override {}
  bool IsOptInAllowed() override {
    if (!IsActive()) return false;
    if (m_hub == nullptr || !m_hub->AreOptInsKnown()) return true;
    return m_hub->GetOptInState(OptInKey()) < kPromotionOptedOutOfBonuses;
  }
  bool CanOptIn(const TTndString<char>&, bool) override {
    return IsActive() && m_hub != nullptr && m_hub->AreOptInsKnown() &&
           m_hub->GetOptInState(OptInKey()) == kPromotionOptInPossible;
  }
  bool OptIn(const TTndString<char>&) override {
    if (!IsActive() || m_hub == nullptr || !m_hub->AreOptInsKnown()) return false;
    TTndString<char> category;
    if (!m_hub->FindOptInCategory(OptInKey(), category)) return false;
    if (m_hub->GetOptInState(category) != kPromotionOptInPossible) return false;
    return m_hub->SelectOptIn(category, true);
  }
  bool UsesOptIn() override { return true; }
  bool IsMission() override { return false; }

 protected:
  virtual const char* KindInterfaceId() const { return nullptr; }
  // The key of the eligibility entry and of the opt-in category: the
  // provider id unless the kind's table names the promotion otherwise.
  virtual TTndString<char> EligibilityKey() const { return Id(); }
  virtual TTndString<char> OptInKey() const { return Id(); }
  // GetAllItems lists the item; some kinds keep it out.
  virtual bool ListsItselfInAll() const { return true; }

  // A filter of type -1, or none, passes; so does a promotion without an
  // eligibility table.
  bool IsEligible(const SPromotionTableFilter* filter, const TTndString<char>& key) const {
    if (filter == nullptr || filter->gameType == -1 || m_eligibilityTable == nullptr) return true;
    return m_eligibilityTable->IsGameEligible(key, filter->gameType, filter->gameId);
  }
  // The common Start of table-backed kinds: active from now, the running
  // state announced afresh.
  bool StartWithTable() {
    if (IsActive() || Id().empty() || m_promotionTable == nullptr) return IsActive();
    SetLastReportedActive(false);
    SetActive(true);
    return true;
  }

  ITndPokerDBPromotionTable* m_promotionTable = nullptr;
  ITndPokerPromoEligibilityTable* m_eligibilityTable = nullptr;
  IPromotionsHelperService* m_hub = nullptr;
};

}  // namespace tndpokerlib
