#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/details/generic_missions_promo_view_sub_page_base.h"
#include "tndpokerlib/promotions/views/generic_missions_promo_view_sub_pages.h"

namespace tndpokerlib {

// A mission's overview in the missions view: a row per phase with its
// number, its progress in steps, the next action (or a completed text), its
// reward and a select or done mark, the current phase's expiry and a
// read-more button. A click on a row asks the owner, by a message posted
// through the stage, to show that phase. Owned by the missions view page,
// one per view; message thread.
class CGenericMissionsPromoViewContextPage : public IGenericMissionsPromoViewContextPage,
                                             public CGenericMissionsPromoViewSubPageBase {
 public:
  enum ERole : size_t {
    kRoleTextProgress,
    kRoleTextPhaseNo,
    kRoleTextPhaseDesc,
    kRoleTextRewardDesc,
    kRoleTextRewardTitle,
    kRoleSelectIndicator,
    kRoleCompleteIndicator,
  };
  // Each pair: the colour of a row that is not the current phase, then of
  // the current one.
  struct SLook {
    uint32_t progress[2] = {0xFF999999, 0xFFFFFFFF};
    uint32_t action[2] = {0xFF999999, 0xFFFFFFFF};
    uint32_t phaseTitle[2] = {0xFF999999, 0xFFFFFFFF};
    uint32_t rewardTitle[2] = {0xFF999999, 0xFFFFFFFF};
    uint32_t rewardDescription[2] = {0xFF999999, 0xFFFFFFFF};
    TTndString<char> actionPrefix{"srv.mission.step.name."};
    TTndString<char> phaseTitleId{"promotionsView.text.phaseWithNo"};
    TTndString<char> completedId{"promotionsView.text.missionPhaseCompleted"};
    TTndString<char> rewardPrefix{"srv.mission.phase.prize."};
  };

  explicit CGenericMissionsPromoViewContextPage(ITndPokerAppDB* store);
  ~CGenericMissionsPromoViewContextPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant* params,
              const CTndVariant& customData) override;
  void SetMission(uint32_t missionId) override;
  void SetItem(IPromotionProviderItem* item) override { m_item = item; }
  // Always false; IsShown tells whether the page shows.
  bool Show(bool show) override;
  bool IsShown() override { return m_shown; }
  std::shared_ptr<libvint::CDisplayObject> GetRootObject() override { return RootObjectFrame(); }
  void HideRoot() override { HideRootFrame(); }
  void SetOrientation(uint32_t orientation, libvint::IStage* stage) override {
    SetOrientationFrame(orientation, stage);
  }

  const SLook& GetLook() const { return m_look; }

 protected:
  void ReadVariables(const CTndVariant& variables) override;
  void EnsureItems(uint32_t orientation) override;
  void FillItems() override;
  void Refresh() override;

 private:
  SLook m_look;
};

}  // namespace tndpokerlib
