#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/data/ipoker_db_cash_games_tickets_table.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class ITndAppGlobalThemeService;

// The lobby's full-screen scene for a cash-game ticket just given: a Spine
// animation opens a gift and loops until the player taps, then reveals the
// ticket card (name, value, expiry, flops left, and how many tickets came);
// a further tap closes it. Its missing textures and memory files load first
// through a cached-assets loader. Owned (shared) by the lobby, which makes
// it on "lobbyNewTicketGiftScene" and registers it as a window-message
// callback; every call and message on the lobby window's message thread.
class CTndPokerLobbyNewTicketGiftScene : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  CTndPokerLobbyNewTicketGiftScene();
  ~CTndPokerLobbyNewTicketGiftScene() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // The award's {"ticketId", "newTicketsCount"}: copies the ticket.
  virtual void SetData(const CTndVariant& data);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Always false (the scene may show later, once its assets are there).
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // 0 opening, 1 waiting for the tap, 2 revealing.
  int32_t GetAnimationState() const { return m_animationState; }
  bool IsLoadingAssets() const { return m_loader != nullptr; }

 private:
  struct SSettings {
    bool unloadOnHide = true;
    int32_t openMessageId = 0;
    int32_t closeMessageId = 0;
    TTndString<char> headerLangId;
    TTndString<char> header;
    uint32_t headerColor = 0;
    TTndString<char> subHeaderLangId;
    TTndString<char> subHeader;
    uint32_t subHeaderColor = 0;
  };
  struct SObjects {
    std::weak_ptr<libvint::CDisplayObject> root;
    std::weak_ptr<libvint::CDisplayObject> touchCover;
    std::weak_ptr<libvint::CDisplayObject> mainAnimation;
    std::weak_ptr<libvint::CDisplayObject> loopAnimation;
    std::weak_ptr<libvint::CDisplayObject> header;
    std::weak_ptr<libvint::CDisplayObject> subHeader;
    std::weak_ptr<libvint::CDisplayObject> reveal;
    std::weak_ptr<libvint::CDisplayObject> ticketValue;
    std::weak_ptr<libvint::CDisplayObject> ticketExpiry;
    std::weak_ptr<libvint::CDisplayObject> ticketName;
    std::weak_ptr<libvint::CDisplayObject> ticketFlopsLeft;
    std::weak_ptr<libvint::CDisplayObject> counter;
    std::weak_ptr<libvint::CDisplayObject> counterText;
  };
  // What an orientation change keeps.
  struct SSavedState {
    bool touchCoverVisible = false;
    int32_t mainFrame = 0;
    bool revealVisible = false;
    bool revealPlaying = false;
    int32_t revealFrame = 0;
  };

  static void ReadSettings(const CTndVariant* from, SSettings& settings);
  void AttachToStage(libvint::IStage* stage, int32_t orientation);
  void ApplyTheme();
  void UpdateTexts();
  bool PlayMainAnimation(int32_t index, int32_t startFrame);
  bool LoadAssets();
  void UnloadAssets();
  void OnAssetsReady();
  void ApplyObjectProperties();
  void OnMainAnimationComplete();
  void ReleaseSpine(const std::weak_ptr<libvint::CDisplayObject>& object);
  void PostSetting(int32_t id);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  CTndVariant m_definitions;
  CTndVariant m_configuration;
  TTndString<char> m_layoutPrefix;
  TTndString<char> m_animationNames[3];
  SSettings m_configured;
  SSettings m_effective;
  int32_t m_newTicketsCount = 1;
  __SCashGamesTicketDBTableRecord__ m_ticket;
  int32_t m_animationState = 0;
  std::map<libvint::IStage*, SObjects> m_sets;
  SObjects* m_current = nullptr;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  libvint::IStage* m_loaderStage = nullptr;
  SSavedState m_saved;
  ITndAppGlobalThemeService* m_theme = nullptr;
};

}  // namespace tndpokerlib
