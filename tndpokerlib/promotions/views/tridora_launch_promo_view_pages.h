#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/data/ipoker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CScrollLayout;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class CDigitalDigitCell;
class CTndPokerCurrencyFormatter;
class IPromotionProviderItemTridoraPromo;
class ITndAppGlobalThemeService;
class ITndPokerAppDB;
class ITndPokerDBSNGQueuesTable;

// The combined promotions view's page of "tridorapromo", the jackpot
// sit-and-go format's launch: the jackpot Hold'em games by buy-in (running,
// waiting or all hit, a click opens the game), or the mystery list, or the
// countdown to the current phase's start or end, or the boosted box where
// promotions are not monetary. Owned by the view's page cache; message
// thread, display changes under the stage lock.
class CTridoraLaunchPromoViewPages : public CPromotionPageBase {
 public:
  struct SRow {
    libvint::CDisplayObject* object = nullptr;
    libvint::CDisplayObject* touch = nullptr;
    libvint::CDisplayObject* widget = nullptr;
    libvint::CTextField* desc = nullptr;
    libvint::CTextField* value = nullptr;
    libvint::CDisplayObject* indicator = nullptr;
  };
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* mystery = nullptr;
    libvint::CTextField* mysteryText = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    libvint::CScrollLayout* scroll = nullptr;
    std::vector<SRow> rows;
    libvint::CDisplayObject* timeBased = nullptr;
    libvint::CDisplayObject* phaseInfo = nullptr;
    libvint::CTextField* timerText = nullptr;
    libvint::CDisplayObject* hourDigits = nullptr;
    std::vector<CDigitalDigitCell*> digits;
    libvint::CDisplayObject* nonMonetary = nullptr;
    libvint::CDisplayObject* nonMonetaryActive = nullptr;
    libvint::CTextField* boostedPrizePool = nullptr;
    libvint::CTextField* boostedStake = nullptr;
    libvint::CTextField* gameType = nullptr;
    libvint::CDisplayObject* nonMonetaryNotActive = nullptr;
  };
  struct SColours {
    uint32_t itemNormal = 0xFF333333;
    uint32_t itemHover = 0xFF222222;
    uint32_t textNormal = 0xFFFFFFFF;
    uint32_t textActive = 0xFFF6D63F;
    uint32_t textCompleted = 0xFF999999;
    std::map<int64_t, uint32_t> widgets;
  };

  // Null store, formatter and theme: the poker container's.
  explicit CTridoraLaunchPromoViewPages(ITndPokerAppDB* store = nullptr,
                                        CTndPokerCurrencyFormatter* formatter = nullptr,
                                        ITndAppGlobalThemeService* theme = nullptr);
  ~CTridoraLaunchPromoViewPages() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  void SelectItem(IPromotionProviderItem* item) override;
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BindStage(libvint::IStage* stage, uint32_t orientation);
  virtual void Refresh();
  virtual void UpdateMysteryView();
  virtual void UpdateTimeBasedView(bool force);
  virtual void UpdateNonMonetaryView(bool timeBased);
  virtual void ApplyThemeProperties(uint32_t orientation);

  SParts* GetParts() const { return m_parts.Current(); }
  const std::vector<int32_t>& GetRowGameIds() const { return m_rowGames; }
  const SColours& GetColours() const { return m_colours; }

  // Rounds the game has left: maximum rounds less those played, never below 0.
  static int64_t GamesLeft(const STridoraLaunchPromoJackpotHitData& record);
  static int64_t JackpotsLeft(const STridoraLaunchPromoJackpotHitData& record);

  // A jackpot game's queue: buy-in in cents, top multiplier, variant text.
  struct SGame;

 private:
  bool BindParts(libvint::IStage* stage, SParts& parts, uint32_t orientation);
  bool Game(int32_t sngId, SGame& out) const;
  void FillActiveRow(SRow& row, const STridoraLaunchPromoJackpotHitData& record, const SGame& game);
  void FillWaitingRow(SRow& row, const STridoraLaunchPromoJackpotHitData& record, const SGame& game);
  void ScrollIntoView(SParts& parts, const SRow& row);
  void SetWidget(SRow& row, int64_t buyIn);
  TTndString<char> Money(int64_t cents) const;
  void StopTimer();
  void ResetTouchItems();

  TTndString<char> m_rootName;
  SColours m_colours;
  TTndString<char> m_mysteryActiveId;
  TTndString<char> m_mysteryWaitingId;
  TTndStageBindings<SParts> m_parts;
  std::vector<int32_t> m_rowGames;
  IPromotionProviderItemTridoraPromo* m_launch = nullptr;
  ITndPokerAppDB* m_store = nullptr;
  ITndPokerDBSNGQueuesTable* m_queues = nullptr;
  CTndPokerCurrencyFormatter* m_formatter = nullptr;
  ITndAppGlobalThemeService* m_theme = nullptr;
  TTndString<char> m_appliedThemes[2];
  int64_t m_lastRemaining = 0;
};

}  // namespace tndpokerlib
