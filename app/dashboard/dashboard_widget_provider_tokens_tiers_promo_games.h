#pragma once

#include <cstdint>
#include <vector>

#include "app/dashboard/dashboard_widget_provider_promotions_base.h"
#include "foundation/string.h"

namespace tndpokerlib {
class IPromotionProvider;
class IPromotionProviderItem;
class ITndPokerDBPromoGamesContainerTable;
}  // namespace tndpokerlib

inline constexpr const char* kDashboardWidgetProviderTokensTiersPromoGamesInterfaceId =
    "0562f02b-c777-4e21-a2a4-e3ee1135773e";

// What the token games' widget reads; every getter is false while the
// widget is not visible.
class IDashboardWidgetProviderTokensTiersPromoGames {
 public:
  virtual ~IDashboardWidgetProviderTokensTiersPromoGames() = default;
  virtual bool GetTierValues(std::vector<int32_t>& out) = 0;
  virtual bool GetItemId(TTndString<char>& out) = 0;
  virtual bool GetTierIcon(TTndString<char>& out) = 0;
  virtual bool GetTierIconsColors(std::vector<uint32_t>& out) = 0;
  virtual bool GetTierIconsTexturesNames(std::vector<TTndString<char>>& out) = 0;
};

// The widget of a promotion mini-game played with tokens in tiers
// ("promotionProviderId"): the game the player joined (else the first), its
// icons and the tokens available per tier, from the promo-games container.
// Owned by the helper service; main window's message thread.
class CDashboardWidgetProviderTokensTiersPromoGames : public CDashboardWidgetProviderPromotionsBase,
                                                      public IDashboardWidgetProviderTokensTiersPromoGames {
 public:
  explicit CDashboardWidgetProviderTokensTiersPromoGames(STndDashboardContext context);

  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool IsReady() override { return IsActive(); }
  bool IsVisible() override { return IsActive() && m_item != nullptr; }
  bool CanOptIn() override;
  bool GetTierValues(std::vector<int32_t>& out) override;
  bool GetItemId(TTndString<char>& out) override;
  bool GetTierIcon(TTndString<char>& out) override;
  bool GetTierIconsColors(std::vector<uint32_t>& out) override;
  bool GetTierIconsTexturesNames(std::vector<TTndString<char>>& out) override;

  void Refresh();

 protected:
  // The game's tier count, whether a tier exists and its tokens.
  struct STiers {
    int32_t count = 0;
    std::vector<int32_t> tokens;
  };

  bool LoadSpecificConfig(const CTndVariant& entry) override;
  bool OnStart() override;
  void OnStop() override;
  virtual bool IsUpdateMessage(uint32_t id) const;
  // False when the item's game data cannot be read.
  virtual bool ReadTiers(tndpokerlib::IPromotionProviderItem& item, STiers& out);

 private:
  bool LoadTierValues();
  void ReadViewData(tndpokerlib::IPromotionProviderItem& item);
  void ClearView();

  TTndString<char> m_promotionProviderId;
  TTndString<char> m_tierIcon;
  std::vector<int32_t> m_tierValues;
  std::vector<uint32_t> m_tierIconsColors;
  std::vector<TTndString<char>> m_tierIconsTexturesNames;
  tndpokerlib::IPromotionProvider* m_promotionProvider = nullptr;
  tndpokerlib::ITndPokerDBPromoGamesContainerTable* m_promoGames = nullptr;
  tndpokerlib::IPromotionProviderItem* m_item = nullptr;
};
