#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup.h"

namespace libvint {
class CImage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;

// The buy-in and rebuy dialog of the fast cash tables: the cash buy-in
// popup with a choice between resuming (the maximum) and resetting (the
// minimum) on a first buy-in, decorations per operation, a rebuy title that
// tells whether the server's low-stack request opened it, a rebuy
// background fetched on demand, and objects restyled per stake. Made by the
// fast cash table on the same stage object as the cash popup and driven the
// same way; same thread and ownership.
class CLumora20CashGameBuyInPopup : public CTndPokerCashGameBuyInPopup {
 public:
  explicit CLumora20CashGameBuyInPopup(ITndPokerTable* table);
  ~CLumora20CashGameBuyInPopup() override;

  bool Show(bool show) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void SelectResumeOrReset(int32_t choice);

  int32_t GetResumeResetChoice() const { return m_resumeResetChoice; }
  bool IsLoadingBackground() const { return m_backgroundLoader != nullptr; }
  int64_t GetChosenAmountForTest() { return GetChosenAmount(); }

 protected:
  struct SLumoraChildren : SChildren {
    std::vector<libvint::CDisplayObject*> buyInDecorations;
    std::vector<libvint::CDisplayObject*> rebuyDecorations;
    libvint::CImage* rebuyBackground = nullptr;
    libvint::CTextField* rebuyTitle = nullptr;
    libvint::CDisplayObject* resumeResetContainer = nullptr;
    libvint::CDisplayObject* resumeButton = nullptr;
    libvint::CDisplayObject* resetButton = nullptr;
    libvint::CDisplayObject* resumeIndicator = nullptr;
    libvint::CDisplayObject* resetIndicator = nullptr;
    libvint::CTextField* buyInValueLabel = nullptr;
  };

  bool LoadConfiguration(const CTndVariant& record, const CTndVariant& definitions) override;
  std::unique_ptr<SChildren> NewChildrenRecord() override { return std::make_unique<SLumoraChildren>(); }
  void BindExtraChildren(libvint::IStage* stage, SChildren* children) override;
  void UpdateGameTexts() override;
  void UpdatePaymentSection() override;
  int64_t GetChosenAmount() override;

 private:
  SLumoraChildren* Extra() const { return static_cast<SLumoraChildren*>(Children()); }
  void ApplyStakeTheme();

  std::map<int64_t, CTndVariant> m_stakesThemedData;
  uint32_t m_resumeResetNormalColor = 0xFFFFFFFF;
  uint32_t m_resumeResetSelectedColor = 0xFFFED640;
  CTndVariant m_rebuyByLowStackTitle;
  CTndVariant m_rebuyByUserTitle;
  int32_t m_resumeResetChoice = -1;
  CTndVariant m_rebuyBackgroundAssets;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_backgroundLoader;
};

}  // namespace tndpokerlib
