#pragma once

#include <memory>
#include <vector>

#include "app/settings/settings_tabbed_view_page_base.h"

namespace libvint {
class CListView;
}

namespace tndpokerlib {
class ITndPokerTextureServices;
}

class CSettingsTabbedViewPageCardsBacksListDataProvider;
class CSettingsTabbedViewPageCardsDecksListDataProvider;

// The cards page of the settings popup: a grid of the card decks of the
// current family (the French variant's family only in the jurisdiction
// "FR", by its toggle), a grid of the current deck's backs, both applied
// through the texture services, which load them and store the ids, and the
// three rabbit-hunt options ("rabbitHuntFeature"). While a deck or back
// loads, the grids and the toggle take no clicks. It passes nothing to the
// base's handling, so no toggle of its definition is written as a setting.
// Owned (shared) by the settings popup; every call comes on the popup's
// window message thread with the stage locked.
class CSettingsTabbedViewPageCards : public CSettingsTabbedViewPageBase {
 public:
  struct __SCardDecksPageDisplayObjectsSet__ : __SDisplayObjectsSet__ {
    std::shared_ptr<libvint::CDisplayObject> decksContainer;
    std::shared_ptr<libvint::CListView> decksList;
    std::shared_ptr<libvint::CDisplayObject> backsContainer;
    std::shared_ptr<libvint::CListView> backsList;
    std::shared_ptr<libvint::CDisplayObject> frenchContainer;
    std::shared_ptr<libvint::CDisplayObject> frenchToggle;
    std::shared_ptr<libvint::CDisplayObject> rabbitHuntContainer;
    std::vector<std::shared_ptr<libvint::CDisplayObject>> rabbitHuntOptions;
    std::vector<std::shared_ptr<libvint::CDisplayObject>> rabbitHuntRadios;
  };

  CSettingsTabbedViewPageCards();
  CSettingsTabbedViewPageCards(tndpokerlib::ITndCommonDBUserSettingsTable* userSettings,
                               tndpokerlib::ITndCommonDBUserSettingsTable* localSettings,
                               tndpokerlib::ITndPokerTextureServices* textures);
  ~CSettingsTabbedViewPageCards() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  // False when consumed: clicks of the rabbit-hunt options, grid clicks and
  // the French toggle; the texture services' 108206, 108195 and 108205 are
  // passed on.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;

  virtual void RefreshCardBacks();
  virtual void RefreshCardDecks();
  virtual void SetDeckLoading(bool loading);
  virtual void SelectRabbitHuntOption(int32_t option);

  int32_t GetRabbitHuntOption() const { return m_rabbitHuntOption; }
  CSettingsTabbedViewPageCardsDecksListDataProvider* GetDecksProvider() const { return m_decks.get(); }
  CSettingsTabbedViewPageCardsBacksListDataProvider* GetBacksProvider() const { return m_backs.get(); }

 protected:
  void FindDisplayObjects(libvint::IStage* stage, __SDisplayObjectsSet__& set) override;
  std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
  void RefreshFromSettings() override;
  void PrepareShow() override;
  void OnHide() override;

 private:
  __SCardDecksPageDisplayObjectsSet__* Set();
  void DetachProviders();
  bool OnClick(libvint::IDisplayObject* sender);
  void OnGridClicked(bool decks, const CTndVariant& data);
  void OnFrenchToggle(const CTndVariant& data);
  void WriteChangedAt();

  std::shared_ptr<CSettingsTabbedViewPageCardsDecksListDataProvider> m_decks;
  std::shared_ptr<CSettingsTabbedViewPageCardsBacksListDataProvider> m_backs;
  tndpokerlib::ITndPokerTextureServices* m_textures;
  int32_t m_rabbitHuntOption = -1;
  bool m_rabbitHuntDisabled = false;
};
