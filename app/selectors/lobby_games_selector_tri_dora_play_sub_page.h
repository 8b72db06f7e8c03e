#pragma once

#include <cstdint>
#include <memory>

#include "app/selectors/lobby_game_selector_sub_page.h"
#include "app/selectors/lobby_selector_services.h"
#include "tndpokerlib/lobby/poker_play_tri_dora_view_page.h"

// The play page of the lobby's jackpot sit-and-go selector page: the jackpot
// play page itself, given the page record's creation data before Create and
// its show data before each show, with the lobby's ambient loop while it is
// shown (stopped while a game module is in front, and while the jackpot
// sounds are off) and a game selection request (110208, "selectGameId")
// moving its buy-in slider to the requested queue. Owned by the jackpot
// selector page; on the lobby window's message thread.
class CLobbyGamesSelectorTriDoraPlaySubPage : public ILobbyGameSelectorSubPage,
                                              public tndpokerlib::CTndPokerPlayTriDoraViewPage {
 public:
  using Page = tndpokerlib::CTndPokerPlayTriDoraViewPage;
  static constexpr const char* kAmbientSound = "tridora_lobby_ambient";

  explicit CLobbyGamesSelectorTriDoraPlaySubPage(STalmirSelectorServices services = TalmirDefaultSelectorServices());

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  libvint::IDisplayObject* GetPageObject() override { return Page::GetPageObject(); }
  TTndString<char> GetPageTitle() override { return Page::GetPageTitle(); }
  // The layout root's tag "pageThumbnail", read until found once.
  TTndString<char> GetPageThumbnail() override;
  void SetPageData(const CTndVariant& creationData) override { Page::SetPageData(creationData); }
  void SetPageShowData(const CTndVariant& showData) override { Page::SetPageShowData(showData); }
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override {
    m_definitions = definitions;
    return Page::Create(parent, definitions);
  }
  bool IsShown() override { return Page::IsShown(); }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override { Page::SetOrientation(orientation, extra); }
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return Page::GetRootObject(); }
  // Its own carousel, made once on the first layout's "lobbyPromoBannersCarouselContainer".
  bool HasPromoBannersCarousel() override;
  void ShowPromoBannersCarousel(bool show) override;
  virtual void CreatePromoBannersCarousel();

  int64_t GetAmbientSoundHandle() const { return m_ambientSound; }

 protected:
  void OnLayoutActivated() override { CreatePromoBannersCarousel(); }
  void OnShown() override { StartAmbientSound(); }
  void OnHidden() override { StopAmbientSound(); }

 private:
  void StartAmbientSound();
  void StopAmbientSound();
  void SelectGame(const CTndVariant& data);

  STalmirSelectorServices m_services;
  CTndVariant m_definitions;
  std::shared_ptr<tndpokerlib::CTndPokerLobbyPromoBannersCarousel> m_carousel;
  TTndString<char> m_pageThumbnail;
  int64_t m_ambientSound = -1;
};
