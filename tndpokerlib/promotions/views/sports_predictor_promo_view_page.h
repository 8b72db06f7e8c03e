#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CLangLocalizer;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class CDigitalDigitCell;
class ISportsPredictorPromotionProviderItem;
class ISportsPredictorPromoPredictionsView;

// The combined promotions view's page of "sportspredictor": one expandable
// prize item per leg of the visible campaign, the mission box (its leg,
// action, progress, completed mark and time left in digits or days and
// hours), the correct predictions per leg and the campaign's end. The header
// button opens the predictions view, which gets every message the page does
// not consume. Owned by the view's page cache; message thread, display
// changes under the stage lock.
class CSportsPredictorPromoViewPage : public CPromotionPageBase {
 public:
  struct SLegPrizesItem {
    libvint::CDisplayObject* item = nullptr;
    libvint::CTextField* title = nullptr;
    libvint::CImage* expand = nullptr;
    libvint::CTextField* prizes = nullptr;
  };
  struct SDisplayObjectsSet {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* legsPrizes = nullptr;
    std::vector<SLegPrizesItem> legItems;
    libvint::CDisplayObject* mission = nullptr;
    libvint::CTextField* missionDeadlines = nullptr;
    libvint::CTextField* missionProgress = nullptr;
    libvint::CTextField* missionLegNo = nullptr;
    libvint::CTextField* missionAction = nullptr;
    libvint::CTextField* missionDescription = nullptr;
    libvint::CDisplayObject* missionCompleted = nullptr;
    libvint::CTextField* timeLeft = nullptr;
    libvint::CTextField* timeLeftTimer = nullptr;
    libvint::CDisplayObject* timeLeftDigits = nullptr;
    std::vector<CDigitalDigitCell*> digits;
    std::vector<libvint::CDisplayObject*> separators;
    libvint::CTextField* correctPredictions = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    libvint::CTextField* expiry = nullptr;
  };

  CSportsPredictorPromoViewPage();
  ~CSportsPredictorPromoViewPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  void SelectItem(IPromotionProviderItem* item) override;
  int32_t GetCustomButtonMessage() override { return VRM_TNDPOKERLIB_PROMO_PAGE_STEP_110354; }
  const TTndString<char>& GetCustomButtonText() override;
  const CTndVariant& GetCustomButtonProperties() override;
  bool GetBannerTextures(CTndVariant& out) override;

  SDisplayObjectsSet* GetSet() const { return m_sets.Current(); }
  const std::shared_ptr<ISportsPredictorPromoPredictionsView>& GetPredictionsView() const { return m_predictions; }

 protected:
  virtual void BindStage(libvint::IStage* stage, uint32_t orientation);
  virtual void UpdateAll();
  virtual void UpdateLegPrizes();
  virtual void UpdateLegPrizesText(size_t leg);
  virtual void SetLegExpanded(libvint::CImage* image, bool expanded);
  virtual void UpdateCorrectPredictions();
  virtual void UpdateMission();
  virtual void UpdateMissionTimeLeft();
  virtual void SetMissionDigits(const TTndString<char>& text, uint32_t colour);
  virtual void CreateLegPrizeItems(int32_t count);
  virtual void ClearTexts();

 private:
  int32_t OnSenderMessage(SDisplayObjectsSet& set, libvint::IDisplayObject* sender, uint32_t id);
  void OpenPredictions();
  void StopMissionTimer();
  TTndString<char> CampaignText(const char* key);
  TTndString<char> Localized(const TTndString<char>& id, const char* fallback);

  TTndString<char> m_namePrefix;
  const CTndVariant* m_configuration = nullptr;
  const CTndVariant* m_buttonLabelId = nullptr;
  const CTndVariant* m_buttonProperties[2] = {nullptr, nullptr};
  TTndString<char> m_prizeItemPrefix;
  const CTndVariant* m_prizeItemPatterns[2] = {nullptr, nullptr};
  uint32_t m_colourExpired = 0;
  uint32_t m_colourActive = 0;
  TTndStageBindings<SDisplayObjectsSet> m_sets;
  std::shared_ptr<ISportsPredictorPromoPredictionsView> m_predictions;
  libvint::CLangLocalizer* m_localizer = nullptr;
  ISportsPredictorPromotionProviderItem* m_sports = nullptr;
  std::vector<bool> m_expandedStates;
  TTndString<char> m_buttonText;
};

}  // namespace tndpokerlib
