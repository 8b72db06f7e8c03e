#pragma once

#include <cstdint>
#include <memory>

#include "app/gamelab/game_lab_achievements_page_base.h"
#include "foundation/variant.h"

class CGameLabAchievementsLevel7ListDataProvider;

namespace libvint {
class CListView;
}

// The seventh achievement page: a list with one row per game type, its best
// value and that value's date ("maximumDays"). The page owns the list's
// provider; the list view holds it only while the page is shown, and none
// between an orientation change and the resize that follows. Threads as the
// section page base.
class CGameLabAchievementsLevel7Page : public CGameLabAchievementsPageBase {
 public:
  using CGameLabAchievementsPageBase::CGameLabAchievementsPageBase;
  ~CGameLabAchievementsLevel7Page() override;

  // The provider and its item templates first: false without the item's
  // landscape definition.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool ReadConfiguration(const CTndVariant& configuration) override;
  void OnLanguageChanged() override;
  bool Show(bool visible) override;
  void SetOrientation(int32_t orientation, int32_t flags = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;

  const TndVariantVector& GetBestValues() const { return m_bestValues; }
  const std::shared_ptr<CGameLabAchievementsLevel7ListDataProvider>& GetProvider() const { return m_provider; }

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override;
  void FillValues(int32_t) override {}
  bool RefreshesOnUnlock() const override { return true; }

 private:
  libvint::CListView* CurrentList() const;
  void AttachProvider(int32_t orientation);

  libvint::CListView* m_lists[2] = {nullptr, nullptr};
  TndVariantVector m_bestValues;
  std::shared_ptr<CGameLabAchievementsLevel7ListDataProvider> m_provider;
};
