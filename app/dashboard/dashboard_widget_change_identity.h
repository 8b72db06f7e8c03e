#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/dashboard/dashboard_view_widget_control_base.h"

namespace tndpokerlib {
class CTndPokerAvatar;
class ITndPokerDBPlayerProfileTable;
class ITndPokerTokenData;
}  // namespace tndpokerlib

// A row of avatars leading to the identity change: the configured avatars,
// or the player's other identities when they outnumber the avatar objects.
// A click posts the definition's message, or its alternative one when the
// player already has as many identities as allowed. Owned by the dashboard
// view; runs on the lobby window's message thread.
class CDashboardWidgetChangeIdentity : public CDashboardViewWidgetControlBase {
 public:
  // Both may be null (not owned).
  CDashboardWidgetChangeIdentity(tndpokerlib::ITndPokerDBPlayerProfileTable* playerProfile,
                                 tndpokerlib::ITndPokerTokenData* tokenData)
      : m_playerProfile(playerProfile), m_tokenData(tokenData) {}

 protected:
  struct SIdentityLayout : SLayout {
    std::vector<tndpokerlib::CTndPokerAvatar*> avatars;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<SIdentityLayout>(); }
  bool LoadDefinition(const CTndVariant& data) override;
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;
  int32_t OnClick() override;
  void OnHidden() override { ReleaseAvatars(nullptr); }
  void OnOrientationChanging(int32_t orientation) override;
  void OnResized(int32_t) override { ReleaseAvatars(&m_previousAvatars); }
  // Releases the textures of the listed avatars, or of the current layout's.
  virtual void ReleaseAvatars(const std::vector<tndpokerlib::CTndPokerAvatar*>* avatars);

 private:
  int32_t m_clickAlternativeMessageId = 0;
  std::vector<uint32_t> m_showAvatars;
  bool m_showPlayerProfileAvatars = false;
  tndpokerlib::ITndPokerDBPlayerProfileTable* m_playerProfile = nullptr;
  tndpokerlib::ITndPokerTokenData* m_tokenData = nullptr;
  std::vector<tndpokerlib::CTndPokerAvatar*> m_previousAvatars;
};
