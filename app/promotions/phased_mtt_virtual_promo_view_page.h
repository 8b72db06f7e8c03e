#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {
class CDigitalDigitCell;
class ITndPokerDBTournamentsDataTable;
class IVirtualPromoPromotionProviderItem;
}  // namespace tndpokerlib

// The promotions view's page of the two-phase tournament promotion: the
// qualifiers of phase 1 that can still be entered, the phase 1 period, the
// start of the phase 2 tournament and its prize pool on digit cells, and one
// button to the qualifier schedule or, once none is left, to the phase 2
// tournament's lobby. Owned by the view's page cache; message thread,
// display changes under the stage lock.
class CPhasedMTTVirtualPromoViewPage : public tndpokerlib::CPromotionPageBase {
 public:
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    libvint::CDisplayObject* openButton = nullptr;
    libvint::ITextField* openButtonLabel = nullptr;
    libvint::CTextField* promoInfo = nullptr;
    libvint::CTextField* phase1Period = nullptr;
    libvint::CTextField* phase2Start = nullptr;
    libvint::CDisplayObject* rows = nullptr;
    std::vector<libvint::CTextField*> rowTexts;
    // Cell 0 holds the units.
    std::vector<tndpokerlib::CDigitalDigitCell*> prizeDigits;
  };

  CPhasedMTTVirtualPromoViewPage();
  ~CPhasedMTTVirtualPromoViewPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(tndpokerlib::IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BindStage(libvint::IStage* stage, uint32_t orientation);
  virtual void Refresh();

  SParts* GetParts() const { return m_parts.Current(); }
  uint64_t GetTargetTournamentId() const { return m_targetTournamentId; }
  bool AreQualifiersListed() const { return m_qualifiersListed; }

  // The prize pool in cents as whole units on `cellCount` cells, units
  // first; a pool with more digits than cells reads all nines, a negative
  // one as 0.
  static std::string PrizeDigits(int64_t cents, size_t cellCount);

 private:
  void FindParts(SParts& parts);
  void ApplyPromoInfo(SParts& parts);
  void FillPeriodTexts(SParts& parts, int64_t start, int64_t end, uint64_t phase2Time, bool upcoming);
  void FillOpenButton(SParts& parts);
  bool IsBound() const { return m_shown && m_parts.Current() != nullptr; }

  TTndString<char> m_prefix;
  TTndString<char> m_pageId;
  TTndString<char> m_langIdPromoInfoText;
  TTndString<char> m_promoInfoText;
  TTndString<char> m_langIdPromoInfoTextNonMonetary;
  TTndString<char> m_promoInfoTextNonMonetary;
  TTndString<char> m_langIdPhase1Period;
  TTndString<char> m_langIdPhase2Start;
  TTndString<char> m_langIdPhase1OpenButtonLabel;
  TTndString<char> m_langIdPhase2OpenButtonLabel;
  tndpokerlib::TTndStageBindings<SParts> m_parts;
  tndpokerlib::IVirtualPromoPromotionProviderItem* m_virtual = nullptr;
  tndpokerlib::ITndPokerDBTournamentsDataTable* m_tournaments = nullptr;
  const CTndVariant* m_tags = nullptr;
  uint64_t m_targetTournamentId = 0;
  bool m_qualifiersListed = false;
  bool m_monetary = true;
};
