#include "app/selectors/lobby_games_selector_tri_dora_play_sub_page.h"

#include <utility>

#include "tndpokerlib/data/internal/payload_reading.h"

namespace {

constexpr uint32_t kSelectGame = 110208;

}  // namespace

CLobbyGamesSelectorTriDoraPlaySubPage::CLobbyGamesSelectorTriDoraPlaySubPage(STalmirSelectorServices services)
    : m_services(std::move(services)) {}

int32_t CLobbyGamesSelectorTriDoraPlaySubPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                         const CTndVariant& data) {
  if (id == kSelectGame && IsShown()) {
    const int64_t game = tndpokerlib::payload::Member(data, "selectGameId").ToInt64();
    if (game > 0 && game <= static_cast<int64_t>(UINT32_MAX) && MoveSliderToGame(static_cast<uint32_t>(game))) return 0;
  }
  return Page::OnMessage(sender, id, data);
}
