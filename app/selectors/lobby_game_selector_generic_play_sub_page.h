#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/selectors/lobby_game_selector_sub_page.h"
#include "app/selectors/lobby_games_selector_games_list_data_provider.h"
#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CListView;
class CWheelView;
class IEvent;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class CTndInfoBubbleCtrl;
class CTndPokerLobbyPromoBannersCarousel;
class ITndCommonDBUserSettingsTable;
}  // namespace tndpokerlib

// The base of the play sub-pages of the cash and sit-and-go selector pages:
// a games list (a wheel or a list) fed by the games list provider the
// derived page makes, a play button, an info button and an info bubble. It
// restores the selected game from a one-shot request or the user settings,
// remembers the player's choice, enables the play button only while another
// table may open, and plays by posting the configured message with the
// game's id. Owned by its selector page; runs on the lobby window's message
// thread with the stage locked around list refreshes, showing and resizing.
class CLobbyGameSelectorGenericPlaySubPage : public ILobbyGameSelectorSubPage {
 public:
  // A second click on the same row within this many 100 ns units plays it.
  static constexpr int64_t kDoubleClickTime = 2500000;

  struct __SDisplayObjectsSet__ {
    virtual ~__SDisplayObjectsSet__() = default;
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CDisplayObject* playButton = nullptr;
    libvint::CListView* listView = nullptr;
    libvint::CWheelView* wheelView = nullptr;
    libvint::CDisplayObject* infoButton = nullptr;
    libvint::CDisplayObject* infoBubbleView = nullptr;
  };

  explicit CLobbyGameSelectorGenericPlaySubPage(STalmirSelectorServices services = TalmirDefaultSelectorServices());
  ~CLobbyGameSelectorGenericPlaySubPage() override;
  CLobbyGameSelectorGenericPlaySubPage(const CLobbyGameSelectorGenericPlaySubPage&) = delete;
  CLobbyGameSelectorGenericPlaySubPage& operator=(const CLobbyGameSelectorGenericPlaySubPage&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  libvint::IDisplayObject* GetPageObject() override;
  TTndString<char> GetPageTitle() override;
  TTndString<char> GetPageThumbnail() override;
  void SetPageData(const CTndVariant& data) override { m_pageData = data; }
  void SetPageShowData(const CTndVariant& data) override { m_showData = data; }
  // Its own carousel is made and created on the layout's banner container.
  bool HasPromoBannersCarousel() override;
  void ShowPromoBannersCarousel(bool show) override;
  virtual void CreateStageLayout(libvint::IStage* stage, int32_t orientation);
  virtual void OnStageLayoutCreated(libvint::IStage* stage, __SDisplayObjectsSet__& set);
  virtual std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() = 0;
  virtual std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider> CreateListDataProvider(
      const CTndVariant& config, const TTndString<char>& name) = 0;
  virtual void PlaySelectedGame();
  virtual void UpdatePlayButton();
  virtual void OnShowing();
  virtual void OnHidden();
  virtual void UpdateSelectedGameInfo() = 0;
  virtual void ApplyLayoutObjectsProperties(int32_t orientation);
  virtual int32_t GetExternalGameIndex();
  virtual int32_t GetStoredGameIndex();
  virtual void StoreSelectedGame(int32_t index);
  virtual bool IsPlayAllowed() { return true; }
  virtual void OnInfoBubbleTextRequest(libvint::IEvent* event);
  // Once, on the current layout's "lobbyPromoBannersCarouselContainer"; none without that container.
  virtual void CreatePromoBannersCarousel();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& config) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  const std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider>& GetListDataProvider() const { return m_provider; }
  __SDisplayObjectsSet__* GetCurrentDisplayObjects() const { return m_currentSet; }
  bool IsSelectionPending() const { return m_selectionPending; }
  int32_t GetPlayMessageId() const { return m_playMessageId; }

 protected:
  const STalmirSelectorServices& Services() const { return m_services; }
  const CTndVariant& GetShowData() const { return m_showData; }
  const CTndVariant& GetPageData() const { return m_pageData; }
  libvint::IStage* GetStage() const { return m_stage; }
  // The selected row of the games list (the list view first, as the details
  // read it), or an empty variant.
  CTndVariant GetSelectedRow();
  // The selection of the wheel when there is one, else of the list; -1.
  int32_t GetSelectedPosition() const;
  void SelectPosition(int32_t position);
  libvint::CListView* GamesList() const;
  libvint::CDisplayObject* FindUnderRoot(const TTndString<char>& suffix) const;
  // "<prefix><suffix>" below the set's root (which the caller has checked).
  libvint::CDisplayObject* FindInSet(libvint::IStage* stage, const __SDisplayObjectsSet__& set,
                                     const TTndString<char>& suffix) const;
  // The themed objects "<prefix>ThemedObj0", 1, ... below the set's root,
  // up to the first missing one.
  std::vector<libvint::CDisplayObject*> FindThemedObjects(libvint::IStage* stage,
                                                          const __SDisplayObjectsSet__& set) const;
  const TTndString<char>& GetDisplayObjectsNamePrefix() const { return m_displayObjectsNamePrefix; }

 private:
  void AttachProvider(int32_t orientation, int32_t position, bool restoreColor);
  void OnGamesListClicked(const CTndVariant& data);
  // The own carousel's answer: 0 when it consumed the message.
  int32_t CarouselMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);

  STalmirSelectorServices m_services;
  TTndString<char> m_containerName;
  TTndString<char> m_displayObjectsNamePrefix;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  CTndVariant m_config;
  CTndVariant m_showData;
  CTndVariant m_pageData;
  TTndString<char> m_pageTitle;
  TTndString<char> m_pageThumbnail;
  TTndString<char> m_pageContainerDefPrefix;
  TTndString<char> m_settingsKey;
  bool m_selectionPending = false;
  int64_t m_lastClickTime = 0;
  int32_t m_lastClickedPosition = -1;
  std::map<libvint::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_displayObjectsSets;
  __SDisplayObjectsSet__* m_currentSet = nullptr;
  std::shared_ptr<tndpokerlib::CTndInfoBubbleCtrl> m_infoBubble;
  std::shared_ptr<tndpokerlib::CTndPokerLobbyPromoBannersCarousel> m_carousel;
  std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider> m_provider;
  std::shared_ptr<libvint::CEventListener> m_infoBubbleListener;
  std::vector<int32_t> m_listenedMessageIds;
  int32_t m_playMessageId = 0;
  CTndVariant m_playMessageParams;
  int32_t m_savedListPosition = -1;
  uint32_t m_savedSelectorColor = 0xFFFFFFFF;
  tndpokerlib::ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
};
