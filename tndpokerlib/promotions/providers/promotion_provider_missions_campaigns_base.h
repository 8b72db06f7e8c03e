#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_missions_campaigns_table.h"
#include "tndpokerlib/promotions/providers/promotion_single_item_provider.h"

namespace libvint {
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class ITndPokerDBMissionsTable;

// A promotion that is one mission campaign of the campaigns table: the
// provider is its own item, announces the campaign when the server's status
// message names it, measures progress as done steps over all steps and
// loads the campaign's textures once on a stage of the main window. Base
// of the days-of-Christmas, team collector and days-of-promo kinds. Owned
// by the hub (Init, Start, Stop, OnMessage under its provider lock, on the
// window message thread); the item is read from view threads. m_mutex
// guards the loader and its stage.
class CPromotionProviderMissionsCampaignsBase : public TPromotionSingleItemProvider<IPromotionProviderItem> {
 public:
  explicit CPromotionProviderMissionsCampaignsBase(const STndClientServicesContext& context);
  ~CPromotionProviderMissionsCampaignsBase() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& entry) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;
  bool HasActivatedItems() override { return false; }

  virtual void LoadAssets();
  virtual void ReleaseAssetsLoader();
  virtual void OnAssetsLoaded();

  bool IsAvailable(const SPromotionTableFilter* filter) override;
  int32_t GetPriority() override;
  int64_t GetEndTime() override;
  SPromotionProgress GetProgress() override;
  bool IsMission() override { return true; }

  bool AreAssetsLoaded() const { return m_assetsLoaded.load(); }

  // Done steps over all steps of the campaign's "missions"; (-1, -1) when
  // the campaign or its "missions" is missing.
  static SPromotionProgress StepProgress(const CTndVariant* campaign);
  // (0, 1) while the campaign's current mission `current` is under way,
  // else the campaign-wide step progress.
  SPromotionProgress CalendarProgress(ITndPokerDBMissionsTable* missions, uint32_t current) const;

 protected:
  bool ListsItselfInAll() const override { return false; }
  // The base's start steps: active from now and, when the campaign is
  // already in the table, its textures start loading.
  bool StartCampaign();
  // The asset completions of the loader; true when `id` was one of them.
  bool HandleAssetsMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data, int32_t& result);
  ITndPokerDBMissionsCampaignsTable* CampaignsTable() const { return m_campaignsTable; }
  ITndPokerPromoEligibilityTable* EligibilityTable() const { return m_eligibilityTable; }
  bool FindCampaign(SMissionCampaign& out) const;
  // With a filter: the eligibility table's answer for the provider's id.
  bool IsEligibleFor(const SPromotionTableFilter* filter) const;

 private:
  ITndPokerDBMissionsCampaignsTable* m_campaignsTable = nullptr;
  // A copy: the configuration may be replaced while a loader reads it.
  CTndVariant m_campaignTextures;
  std::atomic<bool> m_assetsLoaded{false};
  std::recursive_mutex m_mutex;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  libvint::IStage* m_assetsTarget = nullptr;
};

}  // namespace tndpokerlib
