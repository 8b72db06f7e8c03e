#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CLangLocalizer;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerCurrencyFormatter;
class CTndPokerLoyaltyWidgetCtrl;
class ITndPokerDBBalanceTable;
class ITndPokerDBLoyaltyFrTable;
class ITndPokerDBPlaythroughBonusTable;

// The loyalty brief over a table: the player's level and the next one (two
// loyalty badges), the points and the bar towards the next level, the
// current step's prizes, the bonus points and the active playthrough
// bonus's progress, with buttons to the loyalty profile and the game lab.
// Made by the table on its first 110274 over its "loyaltyBriefInfoPopup"
// (or the 2026 one) and owned by it; runs on the table window's message
// thread, display changes under the stage lock. Works on its own copy of
// the loyalty record.
class CTndPokerLoyaltyBriefInfoPopup : public ITndAppCommonUIView,
                                       public libvint::IWindowMessageCallback,
                                       public ITndOneTouchCloseLayerUIItem {
 public:
  CTndPokerLoyaltyBriefInfoPopup();
  ~CTndPokerLoyaltyBriefInfoPopup() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void CloseByOutsideTouch() override { Show(false); }
  bool ContainsObject(libvint::IDisplayObject* object) override;

  virtual void SelectDisplayObjects(libvint::IStage* stage);
  virtual void LoadLoyaltyData();
  virtual void RefreshLoyalty();
  virtual void RefreshBonusPoints();
  virtual void UpdatePlaythroughBonus();

  // Test seam: the record the popup shows, in place of the table's.
  void SetLoyaltyData(const CTndVariant& data) { m_loyaltyData = data; }
  bool IsMonetaryMarket() const { return m_monetaryMarket; }

 private:
  struct SDisplayObjects {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* progressBar = nullptr;
    libvint::CTextField* textCurrentLevelPoints = nullptr;
    libvint::CTextField* textNextLevelPoints = nullptr;
    libvint::CTextField* textCurrentPoints = nullptr;
    libvint::CDisplayObject* pointsIndicator = nullptr;
    libvint::CDisplayObject* stepPrizesContainer = nullptr;
    std::vector<libvint::CDisplayObject*> stepPrizeContainers;
    std::vector<libvint::CDisplayObject*> stepCompletedMarkers;
    libvint::CTextField* textPointsToNext = nullptr;
    libvint::CTextField* textStepPrizes = nullptr;
    libvint::CDisplayObject* monetaryContainer = nullptr;
    libvint::CDisplayObject* buttonOpenLoyalty = nullptr;
    libvint::CTextField* textBonusPoints = nullptr;
    libvint::CDisplayObject* activeBonusContainer = nullptr;
    libvint::CTextField* textNoActiveBonus = nullptr;
    libvint::CTextField* textNextPayout = nullptr;
    libvint::CDisplayObject* bonusProgressBar = nullptr;
    libvint::CDisplayObject* nonMonetaryContainer = nullptr;
    libvint::CDisplayObject* buttonOpenGameLab = nullptr;
  };
  // The level's numbers, read from the loyalty record.
  struct SLevel {
    int32_t level = 0;
    int32_t levelCount = 1;
    int64_t previous = 0;
    int64_t next = 0;
    int32_t stepCount = 0;
    TTndString<char> prizeText;
    double multiplier = 1.0;
  };
  void FindObjects(SDisplayObjects& set, libvint::IStage* stage);
  void MakeWidgets(libvint::IStage* stage);
  SLevel ReadLevel() const;
  void RefreshBars(const SLevel& level, int64_t points);
  void PlacePointsText(float progress);
  void RefreshInfoLine(const SLevel& level);
  void RefreshSteps(const SLevel& level);
  void RefreshWidgets(const SLevel& level);
  TTndString<char> Text(const char* id) const;
  TTndString<char> Points(int64_t amount, int32_t kind) const;

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  CTndVariant m_definitions;
  bool m_requestDataWhenVisible = false;
  bool m_monetaryMarket = true;
  CTndVariant m_loyaltyData;
  bool m_useLoyalty2026 = false;
  std::map<libvint::IStage*, SDisplayObjects> m_displayObjects;
  SDisplayObjects* m_current = nullptr;
  std::shared_ptr<CTndPokerLoyaltyWidgetCtrl> m_currentLevelWidget;
  std::shared_ptr<CTndPokerLoyaltyWidgetCtrl> m_nextLevelWidget;
  ITndPokerDBLoyaltyFrTable* m_loyaltyTable = nullptr;
  ITndPokerDBBalanceTable* m_balanceTable = nullptr;
  ITndPokerDBPlaythroughBonusTable* m_playthroughBonusTable = nullptr;
  libvint::CLangLocalizer* m_localizer = nullptr;
  CTndPokerCurrencyFormatter* m_currencyFormatter = nullptr;
};

}  // namespace tndpokerlib
