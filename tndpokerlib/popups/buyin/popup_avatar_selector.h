#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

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

// The identity picker the buy-in popups embed: a plate with the current
// identity (avatar and alias) whose click drops down the player's other
// identities; a click on one sends "setidentity" (or, in offline mode, only
// changes the plate). Locked, it shows the identity the player sits with and
// takes no clicks. A controller bound by child index paths below a root of
// the owner's definition, one object set per stage. Owned by its popup,
// which forwards its messages first, its orientation and resizes; runs on
// the popup's window message thread, except the list tween's end, which
// comes on the render thread.
class CPopupAvatarSelector : public libvint::IWindowMessageCallback,
                             public ITndAppCommonUIView,
                             public std::enable_shared_from_this<CPopupAvatarSelector> {
 public:
  struct SIdentity {
    int32_t avatarId = 0;
    TTndString<char> alias;
  };

  CPopupAvatarSelector();
  ~CPopupAvatarSelector() override;
  // A buy-in popup's selector on its "<popup>AvatarSelector" object, made
  // hidden; null when the popup's layout has none.
  static std::shared_ptr<CPopupAvatarSelector> MakeHidden(libvint::IStage* stage, const TTndString<char>& popupName,
                                                          const CTndVariant& definitions);

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void Refresh();
  virtual void CloseList();
  virtual int32_t GetAvatarId() const;
  virtual bool IsEnabled() const { return m_enabled; }
  virtual void SetEnabled(bool enabled);
  virtual bool IsLocked() const { return m_locked; }
  virtual void SetLocked(bool locked);
  virtual void ShowFixedIdentity(const TTndString<char>& alias, int32_t avatarId);
  virtual bool IsOfflineSelection() const { return m_offlineSelection; }
  virtual void SetOfflineSelection(bool offline) { m_offlineSelection = offline; }
  virtual void AttachToStage(libvint::IStage* stage);
  virtual void ReloadIdentities();
  virtual void UpdateDisplay();
  virtual void UpdateArrow();
  virtual void ToggleList();
  virtual void OnListAnimationComplete(const CTndVariant& open);
  virtual void SelectListItem(size_t index);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The other names the table popups know these by.
  void SetSelectionEnabled(bool enabled) { SetEnabled(enabled); }
  void SetFixedAvatarMode(bool fixed) { SetLocked(fixed); }
  void SetCurrentAvatar(const TTndString<char>& alias, int32_t avatarId) { ShowFixedIdentity(alias, avatarId); }

  bool IsListOpen() const { return m_listOpen; }
  bool IsAnimating() const;
  const std::vector<SIdentity>& GetDisplayedEntries() const { return m_displayed; }
  // The juggler the list runs on; the stage's window's when none is set.
  void SetJuggler(libvint::IJuggler* juggler) { m_jugglerOverride = juggler; }

 private:
  struct SItem {
    libvint::CDisplayObject* object = nullptr;
    CTndPokerAvatar* avatar = nullptr;
    libvint::ITextField* text = nullptr;
  };
  struct SObjects {
    libvint::CDisplayObject* root = nullptr;
    CTndPokerAvatar* avatar = nullptr;
    libvint::ITextField* nickname = nullptr;
    libvint::CDisplayObject* arrow = nullptr;
    libvint::CDisplayObject* plate = nullptr;
    libvint::CDisplayObject* list = nullptr;
    std::vector<SItem> items;
  };

  bool Bind(libvint::IStage* stage, SObjects& objects);
  SObjects* Objects() const { return m_objects.Current(); }
  libvint::IJuggler* Juggler() const;
  void DropTween();
  void ShowFixedOnPlate();
  bool PlateTouchable() const { return !m_locked && m_otherIdentities > 0; }

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  bool m_locked = false;
  bool m_enabled = true;
  bool m_offlineSelection = false;
  int32_t m_avatarId = 0;
  TTndString<char> m_alias;
  int32_t m_fixedAvatarId = 0;
  TTndString<char> m_fixedAlias;
  std::vector<SIdentity> m_identities;
  bool m_listOpen = false;
  bool m_closeAfterSelection = true;
  size_t m_otherIdentities = 0;
  mutable std::recursive_mutex m_tweenMutex;
  std::shared_ptr<libvint::CTween> m_tween;
  TTndStageBindings<SObjects> m_objects;
  std::vector<SIdentity> m_displayed;
  ITndPokerDBPlayerProfileTable* m_profile = nullptr;
  ITndPokerTokenData* m_session = nullptr;
  libvint::IJuggler* m_jugglerOverride = nullptr;
};

}  // namespace tndpokerlib
