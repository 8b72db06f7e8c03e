#pragma once

#include <memory>
#include <vector>

#include "app/settings/settings_tabbed_view_page_backgrounds_list_data_provider.h"
#include "app/settings/settings_tabbed_view_page_base.h"

namespace libvint {
class CListView;
}

namespace tndpokerlib {
class CTndPokerTextureServices;
class ITndPokerDBPlayerProfileTable;
}  // namespace tndpokerlib

// The backgrounds page of the settings popup: the table backgrounds the
// player owns (less the locked ones, within the definition's available
// list) as a grid of thumbnails, the one in use framed. A pick is stored
// as "tableBackground" and announced with 110247: in the lobby always
// stored, and told to every window when "apply to all tables" is on, else
// to the main window; at a table only told to that table and the main
// window while "only this table" is on, else stored and told to every
// window. Thumbnails are held until the popup hides. Owned (shared) by the
// settings popup; every call comes on the popup's window message thread,
// with the stage locked around display changes.
class CSettingsTabbedViewPageBackgrounds : public CSettingsTabbedViewPageBase {
 public:
  struct __SBackgroundsPageDisplayObjectsSet__ : __SDisplayObjectsSet__ {
    std::shared_ptr<libvint::CListView> listView;
    std::shared_ptr<libvint::CDisplayObject> checkApplyToAll;
    std::shared_ptr<libvint::CDisplayObject> checkApplyToOnlyThisTable;
  };

  CSettingsTabbedViewPageBackgrounds();
  CSettingsTabbedViewPageBackgrounds(tndpokerlib::ITndCommonDBUserSettingsTable* userSettings,
                                     tndpokerlib::ITndPokerDBPlayerProfileTable* profile,
                                     tndpokerlib::CTndPokerTextureServices* textures);
  ~CSettingsTabbedViewPageBackgrounds() override;

  // False without "defPrefixDataProvider" or when the grid's definitions
  // do not load.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  // False when consumed: the grid's clicks. 111265 releases the thumbnails
  // and is passed on.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;

  virtual void RebuildBackgroundEntries();

  const std::vector<SBackgroundListEntry>& GetEntries() const { return m_entries; }
  CSettingsTabbedViewPageBackgroundsListDataProvider* GetProvider() const { return m_provider.get(); }

 protected:
  void FindDisplayObjects(libvint::IStage* stage, __SDisplayObjectsSet__& set) override;
  std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
  void PrepareShow() override;
  void OnHide() override;

 private:
  __SBackgroundsPageDisplayObjectsSet__* Set();
  void DetachProvider();
  void OnGridClicked(const CTndVariant& data);
  void Announce(int32_t id, bool broadcast);

  std::shared_ptr<CSettingsTabbedViewPageBackgroundsListDataProvider> m_provider;
  std::vector<SBackgroundListEntry> m_entries;
  tndpokerlib::ITndPokerDBPlayerProfileTable* m_profile;
  tndpokerlib::CTndPokerTextureServices* m_textures;
  bool m_savedApplyToAll = false;
  bool m_savedApplyToOnlyThisTable = false;
  bool m_applyToAllDefault = false;
  bool m_applyToOnlyThisTableDefault = true;
};
