#include "app/selectors/lobby_games_selector_tri_dora_play_sub_page.h"

#include <utility>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/poker_lobby_promo_banners_carousel.h"

namespace {

using TndRecord::IsMap;
using TndRecord::MemberPointer;

// The lobby's messages (the jackpot page's header has its own 111286, so
// the lobby's list of messages cannot be included here).

}  // namespace

CLobbyGamesSelectorTriDoraPlaySubPage::CLobbyGamesSelectorTriDoraPlaySubPage(STalmirSelectorServices services)
    : m_services(std::move(services)) {}

void CLobbyGamesSelectorTriDoraPlaySubPage::StartAmbientSound() {
  if (m_services.sounds == nullptr) return;
  // -1 while the jackpot sounds are off: a later switch or lobby showing tries again.
  m_ambientSound = m_services.sounds->PlayTriDoraSound(kAmbientSound, GetStage(), true, -1, 1.0f, false);
}

void CLobbyGamesSelectorTriDoraPlaySubPage::StopAmbientSound() {
  if (m_services.sounds == nullptr) return;
  m_services.sounds->StopSound(m_ambientSound);
  m_ambientSound = -1;
}

void CLobbyGamesSelectorTriDoraPlaySubPage::SelectGame(const CTndVariant& data) {
  const CTndVariant* wanted = IsMap(data) ? MemberPointer(data, "selectGameId") : nullptr;
  bool listed = false;
  uint32_t gameId = 0;
  if (wanted != nullptr) {
    // Server and caller data: a text that is no number reads as no game.
    gameId = TndRecord::UInt32(*wanted);
    for (const tndpokerlib::STriDoraPlayPageEntry& entry : GetEntries()) listed = listed || entry.gameId == gameId;
    if (!listed) return;
  }
  if (m_services.sounds != nullptr && m_ambientSound < 0) StartAmbientSound();
  if (listed) MoveSliderToGame(gameId);
}

int32_t CLobbyGamesSelectorTriDoraPlaySubPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                         const CTndVariant& data) {
  if (IsShown() && sender == nullptr) {
    if (GetStage() != nullptr && GetPageObject() != nullptr) {
      if (id == tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_SHOWN) {
        StopAmbientSound();
      } else if (id == tndpokerlib::VRM_TNDPOKERLIB_LOBBY_SHOWN && m_ambientSound < 0) {
        StartAmbientSound();
      } else if (id == tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_SOUNDS_CHANGED && m_services.sounds != nullptr) {
        const bool on = data.ToBool();
        if (on && m_ambientSound < 0) StartAmbientSound();
        if (!on && m_ambientSound > 0) StopAmbientSound();
      }
    }
    if (id == tndpokerlib::VRM_TNDPOKERLIB_SELECT_GAME) SelectGame(data);
  }
  if (IsShown() && m_carousel && m_carousel->OnMessage(sender, id, data) == 0) return 0;
  return Page::OnMessage(sender, id, data);
}

void CLobbyGamesSelectorTriDoraPlaySubPage::CreatePromoBannersCarousel() {
  auto* root = dynamic_cast<libvint::CDisplayObject*>(GetPageObject());
  if (m_carousel || !m_services.makeCarousel || root == nullptr || GetStage() == nullptr) return;
  const std::shared_ptr<libvint::IDisplayObject> container =
      GetStage()->FindObjectByNameUnderShared("lobbyPromoBannersCarouselContainer", root);
  if (!container) return;
  std::shared_ptr<tndpokerlib::CTndPokerLobbyPromoBannersCarousel> carousel = m_services.makeCarousel();
  if (!carousel) return;
  carousel->SetParentObject(root);
  if (carousel->Create(container, m_definitions)) m_carousel = std::move(carousel);
}

bool CLobbyGamesSelectorTriDoraPlaySubPage::HasPromoBannersCarousel() { return m_carousel && m_carousel->IsCreated(); }

void CLobbyGamesSelectorTriDoraPlaySubPage::ShowPromoBannersCarousel(bool show) {
  if (!m_carousel) return;
  m_carousel->SetParentObject(GetPageObject());
  m_carousel->Show(show);
}

TTndString<char> CLobbyGamesSelectorTriDoraPlaySubPage::GetPageThumbnail() {
  if (!m_pageThumbnail.empty()) return m_pageThumbnail;
  auto* root = dynamic_cast<libvint::CDisplayObject*>(GetPageObject());
  if (root == nullptr) return m_pageThumbnail;
  if (const CTndVariant* thumbnail = MemberPointer(root->GetTag(), "pageThumbnail"))
    m_pageThumbnail = TndRecord::Text(*thumbnail);
  return m_pageThumbnail;
}

bool CLobbyGamesSelectorTriDoraPlaySubPage::Show(bool show) {
  const tndpokerlib::CTndStageLock lock(GetStage());
  if (!Page::Show(show)) return false;
  ShowPromoBannersCarousel(show);
  return true;
}

void CLobbyGamesSelectorTriDoraPlaySubPage::Resize(int32_t orientation, libvint::IStage* stage) {
  Page::Resize(orientation, stage);
  if (!IsShown()) {
    if (m_carousel) m_carousel->Resize(orientation, stage);
    return;
  }
  if (m_carousel) {
    m_carousel->SetParentObject(GetPageObject());
    m_carousel->Resize(orientation, stage);
    m_carousel->Show(true);
  }
  if (m_services.sounds != nullptr && m_ambientSound > 0) m_services.sounds->SetSoundStage(m_ambientSound, stage);
}
