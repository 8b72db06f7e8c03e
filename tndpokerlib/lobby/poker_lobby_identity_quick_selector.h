#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CTween;
class IJuggler;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerAvatar;
class ITndPokerDBPlayerProfileTable;
class ITndPokerTokenData;

// The lobby's identity panel: the current identity (avatar and alias) and,
// on a click, a popup sliding up with the player's other identities, as many
// as the session's "maxidentities" allows besides the current one; a slot
// click switches to it ("setidentity"), its edit button or a free slot asks
// the lobby to open the identity creation view (111255). Objects are named
// by the root's name and a suffix ("…CurrentAvatar", "…IdentityContainer0"
// ...). Owned by the lobby, which forwards its window's messages; runs on the
// lobby window's message thread, except the slide's end, which comes on the
// render thread; display changes under the stage lock.
class CTndPokerLobbyIdentityQuickSelector : public ITndAppCommonUIView,
                                            public libvint::IWindowMessageCallback,
                                            public ITndOneTouchCloseLayerUIItem,
                                            public std::enable_shared_from_this<CTndPokerLobbyIdentityQuickSelector> {
 public:
  CTndPokerLobbyIdentityQuickSelector();
  ~CTndPokerLobbyIdentityQuickSelector() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root.lock(); }
  virtual void SetCurrentAvatarScale(float scale);
  // Applies the current avatar's placement set of that index and keeps it.
  virtual void SetAvatarPlacement(int32_t index);
  virtual void SetShowOnProfileUpdate(int32_t show) { m_showOnProfileUpdate = show; }
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void CloseByOutsideTouch() override { TogglePopup(false); }
  bool ContainsObject(libvint::IDisplayObject* object) override;

  bool IsPopupOpen() const { return m_popupOpen; }
  bool IsSliding() const;
  // The juggler the slide runs on; the stage's window's when none is set.
  void SetJuggler(libvint::IJuggler* juggler) { m_jugglerOverride = juggler; }

 protected:
  struct SSlot {
    libvint::CDisplayObject* container = nullptr;
    CTndPokerAvatar* avatar = nullptr;
    libvint::CDisplayObject* add = nullptr;
    libvint::CDisplayObject* edit = nullptr;
    libvint::ITextField* alias = nullptr;
    bool free = true;
    TTndString<char> shownAlias;
  };
  struct SObjects {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* openedIndicator = nullptr;
    CTndPokerAvatar* currentAvatar = nullptr;
    libvint::CDisplayObject* currentContainer = nullptr;
    libvint::CDisplayObject* extraTouch = nullptr;
    libvint::ITextField* currentAlias = nullptr;
    libvint::CDisplayObject* highlight = nullptr;
    libvint::CDisplayObject* editButton = nullptr;
    libvint::CDisplayObject* popup = nullptr;
    libvint::CDisplayObject* cover = nullptr;
    CTndVariant avatarClosed;
    CTndVariant avatarOpened;
    CTndVariant extraClosed;
    CTndVariant extraOpened;
    CTndVariant placementSets;
    std::vector<SSlot> slots;
  };

  virtual void AttachToStage(libvint::IStage* stage);
  virtual void ShowCurrentIdentity();
  virtual void FillIdentityList();
  virtual void TogglePopup(bool open);
  virtual void OnPopupAnimationComplete(const CTndVariant& open);
  virtual void ApplyOpenState();
  virtual void UpdateTouchability();
  virtual bool ApplyAvatarPlacementSet(int32_t index, bool force);

 private:
  SObjects* Objects() const { return m_bindings.Current(); }
  bool Bind(libvint::IStage* stage, SObjects& objects);
  libvint::IJuggler* Juggler() const;
  void Post(uint32_t id, const CTndVariant& data);
  void RequestEdit(const TTndString<char>& alias);

  TTndStageBindings<SObjects> m_bindings;
  libvint::IStage* m_stage = nullptr;
  std::weak_ptr<libvint::IDisplayObject> m_root;
  bool m_shown = false;
  TTndString<char> m_name;
  bool m_popupOpen = false;
  int32_t m_placementIndex = 0;
  int32_t m_showOnProfileUpdate = 0;
  // Guards the tween against the render thread's completion.
  mutable std::recursive_mutex m_tweenMutex;
  std::shared_ptr<libvint::CTween> m_tween;
  int32_t m_slideTimeMs = 500;
  bool m_creationViewOpen = false;
  ITndPokerDBPlayerProfileTable* m_profile = nullptr;
  ITndPokerTokenData* m_session = nullptr;
  float m_savedAvatarScale = 1.0f;
  libvint::IJuggler* m_jugglerOverride = nullptr;
};

}  // namespace tndpokerlib
