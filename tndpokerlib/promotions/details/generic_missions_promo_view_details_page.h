#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/poker_mission_record.h"
#include "tndpokerlib/promotions/details/generic_missions_promo_view_sub_page_base.h"
#include "tndpokerlib/promotions/views/generic_missions_promo_view_sub_pages.h"

namespace tndpokerlib {

// One phase of a mission in the missions view: a row per step with its
// action, its detailed description (one row open at a time, a click toggles
// it), a progress counter and a done mark, the phase's reward and expiry and
// a read-more button. Reads the missions table, sends nothing. Owned by the
// missions view page, which pools two across phases; message thread.
class CGenericMissionsPromoViewDetailsPage : public IGenericMissionsPromoViewDetailsPage,
                                             public CGenericMissionsPromoViewSubPageBase {
 public:
  enum ERole : size_t {
    kRoleContainerProgress,
    kRoleTextProgress,
    kRoleTextAction,
    kRoleTextDetailedDesc,
    kRoleIndicatorExpandDetails,
    kRoleIndicatorCompleted,
  };
  struct SLook {
    uint32_t progressCompleted = 0xFF999999;
    uint32_t progressActive = 0xFFFFFFFF;
    uint32_t descriptionCompleted = 0xFF999999;
    uint32_t descriptionActive = 0xFFFFFFFF;
    float rotationToOpen = 0.0f;
    float rotationToClose = 180.0f;
    TTndString<char> actionPrefix{"srv.mission.step.name."};
    TTndString<char> descriptionPrefix{"srv.mission.step.desc."};
    TTndString<char> rewardPrefix{"srv.mission.phase.prize."};
  };

  explicit CGenericMissionsPromoViewDetailsPage(ITndPokerAppDB* store);
  ~CGenericMissionsPromoViewDetailsPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant* params,
              const CTndVariant& customData) override;
  void SetMission(uint32_t missionId, int32_t phase) override;
  void SetItem(IPromotionProviderItem* item) override { m_item = item; }
  // Always false; IsShown tells whether the page shows.
  bool Show(bool show) override;
  bool IsShown() override { return m_shown; }
  std::shared_ptr<libvint::CDisplayObject> GetRootObject() override { return RootObjectFrame(); }
  void HideRoot() override { HideRootFrame(); }
  void SetOrientation(uint32_t orientation, libvint::IStage* stage) override;

  const SLook& GetLook() const { return m_look; }
  int32_t GetExpandedStep() const { return m_expanded; }

 protected:
  void ReadVariables(const CTndVariant& variables) override;
  void EnsureItems(uint32_t orientation) override;
  void FillItems() override;
  void Refresh() override;

 private:
  void FillStep(const SRow& row, int32_t index, const CTndVariant& step, bool& anyProgress);
  void ResetPhase() { m_phase = CTndPokerMissionRecord::SPhase(); }

  int32_t m_phaseNumber = 0;
  CTndPokerMissionRecord::SPhase m_phase;
  int32_t m_expanded = -1;
  SLook m_look;
};

}  // namespace tndpokerlib
