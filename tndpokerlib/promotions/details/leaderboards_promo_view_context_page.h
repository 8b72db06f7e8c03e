#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/views/leaderboards_promo_view_sub_pages.h"

namespace libvint {
class CListView;
}  // namespace libvint

namespace tndpokerlib {

class CLeaderboardsPromoViewContextPageListDataProvider;
class IPromotionsHelperService;
class ITndPokerAppDB;

// The list of the player's leaderboards in the promotions view: a click on
// a row asks the leaderboards page for its details (111247), a click on a
// row's opt-in button opts the player in through the hub. One layout per
// stage under the page's container. Owned by the leaderboards page;
// message thread, display changes under the stage lock.
class CLeaderboardsPromoViewContextPage : public ILeaderboardsPromoViewContextPage {
 public:
  struct SLayout {
    libvint::CDisplayObject* root = nullptr;
    libvint::CListView* list = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
  };

  // Null store: the poker container's.
  explicit CLeaderboardsPromoViewContextPage(ITndPokerAppDB* store = nullptr);
  ~CLeaderboardsPromoViewContextPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // `configuration`: the item's custom data with "contextPage"
  // {"containerDefPrefix", "listItemDefPrefix"}.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant* definitions,
              const CTndVariant& configuration) override;
  bool IsShown() override { return m_shown; }
  // Always false; IsShown tells the state.
  bool Show(bool show) override;
  void HideRoot() override;
  void SetOrientation(uint32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::CDisplayObject> GetRootObject() override;
  int32_t GetLeaderboardCount() override;
  bool GetLeaderboard(int32_t index, STndPokerDBLeaderboardRecord& out) override;

  virtual void BuildLayout(libvint::IStage* stage, uint32_t orientation);
  virtual bool CreateListDataProvider(int32_t unused, const CTndVariant* definitions, const CTndVariant* configuration);

  SLayout* GetLayout() const { return m_layout; }
  CLeaderboardsPromoViewContextPageListDataProvider* GetProvider() const { return m_provider.get(); }

 private:
  void OnRowClicked(const CTndVariant& data);

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_pageName;
  TTndString<char> m_rootName;
  const CTndVariant* m_definitions = nullptr;
  CTndVariant m_configuration;
  TTndString<char> m_containerDefPrefix;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_layout = nullptr;
  ITndPokerAppDB* m_store;
  std::shared_ptr<CLeaderboardsPromoViewContextPageListDataProvider> m_provider;
  IPromotionsHelperService* m_hub = nullptr;
  int32_t m_savedSelection = -1;
};

// The opt-in buttons' name in the rows' definitions, as the lists know it.
inline constexpr const char* kLeaderboardOptInButtonName = "leadeboardsPromoViewContextPageLBRecordButtonOptIn";

}  // namespace tndpokerlib
