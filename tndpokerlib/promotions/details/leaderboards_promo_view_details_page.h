#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/views/leaderboards_promo_view_sub_pages.h"

namespace libvint {
class CListView;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class CLeaderboardsPromoViewDetailsPageListDataProvider;
class IPromotionsHelperService;
class ITndPokerAppDB;

// One leaderboard in the promotions view: its name, the ranking, the
// player's own row and the end date, or an opt-in button in place of the
// ranking while the player can still opt in. While shown it keeps the
// leaderboard's details subscribed in the leaderboards table, which fetches
// and refreshes them. Owned by the leaderboards page's pool; message thread,
// display changes under the stage lock.
class CLeaderboardsPromoViewDetailsPage : public ILeaderboardsPromoViewDetailsPage {
 public:
  struct SLayout {
    libvint::CDisplayObject* root = nullptr;
    libvint::CTextField* name = nullptr;
    libvint::CDisplayObject* optInButton = nullptr;
    libvint::CDisplayObject* userPosition = nullptr;
    libvint::CTextField* userPositionText = nullptr;
    libvint::CTextField* userName = nullptr;
    libvint::CTextField* userPoints = nullptr;
    libvint::CListView* list = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    libvint::CDisplayObject* expiry = nullptr;
    libvint::CTextField* expiryText = nullptr;
  };

  // The subscriber name the page holds its details under.
  static constexpr const char* kSubscriberName = "CLeaderboardsPromoViewDetailsPage";

  // Null store: the poker container's.
  explicit CLeaderboardsPromoViewDetailsPage(ITndPokerAppDB* store = nullptr);
  ~CLeaderboardsPromoViewDetailsPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // `configuration`: the item's custom data with "detailsPage"
  // {"containerDefPrefix", "listItemDefPrefix"}.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant* definitions,
              const CTndVariant& configuration) override;
  bool IsShown() override { return m_shown; }
  // Always false; IsShown tells the state.
  bool Show(bool show) override;
  void HideRoot() override;
  void SetOrientation(uint32_t orientation, libvint::IStage* stage) override;
  // While shown the details subscription moves to the new id.
  void SetLeaderboardId(const TTndString<char>& id) override;
  std::shared_ptr<libvint::CDisplayObject> GetRootObject() override;

  virtual void BuildLayout(libvint::IStage* stage, uint32_t orientation);
  virtual bool CreateListDataProvider(const CTndVariant* definitions, const CTndVariant* configuration);
  virtual void OnStandingsUpdated();
  virtual void UpdateUserPosition();
  virtual void UpdateName();

  SLayout* GetLayout() const { return m_layout; }
  bool IsOptInPossible() const { return m_optInPossible; }
  const TTndString<char>& GetLeaderboardId() const { return m_leaderboardId; }

 private:
  // Whether the player can still opt into the leaderboard's promotion;
  // unchanged while no leaderboard is held.
  void TestOptIn();
  // The opt-in button, and the ranking while no opt-in is pending.
  void ApplyOptInState();
  void OnOptInClicked();

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_pageName;
  TTndString<char> m_rootName;
  const CTndVariant* m_definitions = nullptr;
  TTndString<char> m_containerDefPrefix;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_layout = nullptr;
  TTndString<char> m_leaderboardId;
  bool m_optInPossible = false;
  ITndPokerAppDB* m_store;
  ITndPokerDBLeaderboardsTable* m_table = nullptr;
  IPromotionsHelperService* m_hub = nullptr;
  std::shared_ptr<CLeaderboardsPromoViewDetailsPageListDataProvider> m_provider;
};

}  // namespace tndpokerlib
