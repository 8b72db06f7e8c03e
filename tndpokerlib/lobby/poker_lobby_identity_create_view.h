#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/poker_lobby_identity_create_view_list_view_data_provider.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CListView;
class IEditBox;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerAvatar;
class ITndPokerDBPlayerProfileTable;
class ITndPokerTextureServices;

// Stores the user setting "userIdentityChangedAt" (local UTC seconds plus the
// server clock offset); every identity switch or creation the player makes
// calls it. False without the user settings table.
bool TndStoreIdentityChangedAt();

// Lets the player create an identity (an alias with an avatar), replace an
// identity's alias, or give an identity another avatar: an alias input, an
// avatar grid (or a random pick among the unlocked avatars) and a submit
// that sends "createidentity" or "changeavatar", then waits for the player
// profile table's answer (108695 done, 108704 refused). Its objects are
// named by the root's name and a suffix ("…AliasInput", "…ButtonSubmit" ...).
// Owned by the lobby, which forwards its window's messages; runs on the
// lobby window's message thread and changes display objects under the stage
// lock, taken before the view's own mutex.
//   view->Create(root, definitions); view->SetPresetAlias("ann"); view->Show(true);
class CTndPokerLobbyIdentityCreateView : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  CTndPokerLobbyIdentityCreateView();
  ~CTndPokerLobbyIdentityCreateView() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root.lock(); }
  // Ignored while shown; empty means create mode.
  virtual void SetPresetAlias(const TTndString<char>& alias);
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  int32_t GetSelectedAvatar() const { return m_selectedAvatar; }
  bool IsPending() const { return m_pending; }
  std::shared_ptr<CTndPokerLobbyIdentityCreateViewListViewDataProvider> GetGridProvider() const { return m_provider; }
  // Tests draw a fixed sequence.
  void SeedRandom(uint32_t seed) { m_random.seed(seed); }

 protected:
  struct SSuggestion {
    libvint::CDisplayObject* container = nullptr;
    libvint::CDisplayObject* touch = nullptr;
    libvint::ITextField* text = nullptr;
  };
  struct SObjects {
    libvint::CDisplayObject* root = nullptr;
    CTndPokerAvatar* avatar = nullptr;
    libvint::CDisplayObject* input = nullptr;
    libvint::IEditBox* edit = nullptr;
    libvint::CDisplayObject* clear = nullptr;
    libvint::CDisplayObject* submit = nullptr;
    libvint::CDisplayObject* cancel = nullptr;
    libvint::CDisplayObject* close = nullptr;
    libvint::CDisplayObject* shuffle = nullptr;
    libvint::CDisplayObject* selectedContainer = nullptr;
    libvint::CListView* grid = nullptr;
    libvint::CDisplayObject* info = nullptr;
    libvint::ITextField* infoText = nullptr;
    libvint::CDisplayObject* suggestionArea = nullptr;
    std::vector<SSuggestion> suggestions;
    bool hideLocked = false;
  };

  virtual void AttachToStage(libvint::IStage* stage, int32_t orientation);
  virtual bool ResolveObjects(libvint::IStage* stage, SObjects& objects);
  virtual void RebuildAvatarList();
  virtual void PickRandomAvatar();
  virtual void SelectIdentityAvatar(const TTndString<char>& alias);
  virtual void ShowSelectedAvatar();
  virtual void Submit();
  virtual void DisableControls();
  virtual void EnableControlsAndShowInfo();
  virtual void OnAliasChanged();
  virtual void UpdateSubmitButton();
  virtual void ShowError(const CTndVariant& reply);
  virtual void ShowIdentityLimitNotice();
  // Hides the view here; the lobby's own view asks its container instead.
  virtual void Close(bool done);
  virtual void ApplyPageParameter() {}

  // The part of Create a view that builds its own root shares: the avatar
  // grid's provider and the configuration, on `stage` with `name` as the
  // prefix of the objects (set later with SetName when still unknown).
  bool Init(libvint::IStage* stage, const TTndString<char>& name, const CTndVariant& definitions);
  bool HasProfileTable() const { return m_profile != nullptr; }
  libvint::IStage* GetStage() const { return m_stage; }
  const TTndString<char>& GetName() const { return m_name; }
  void SetName(const TTndString<char>& name) { m_name = name; }
  bool HasObjectsFor(libvint::IStage* stage) const { return m_bindings.Has(stage); }
  void ForgetCurrentObjects() { m_bindings.ForgetCurrent(); }
  libvint::CDisplayObject* CurrentRoot() const { return Objects() != nullptr ? Objects()->root : nullptr; }

  TTndString<char> m_presetAlias;

 private:
  SObjects* Objects() const { return m_bindings.Current(); }
  TTndString<char> InputText() const;
  void SetInputText(const TTndString<char>& text);
  void SetInfoText(const TTndString<char>& text, uint32_t colour);
  void EnableExits();
  void PostToStage(uint32_t id);
  void SelectGridCell(const CTndVariant& data);
  void FillSuggestions(const CTndVariant& reply);

  TTndStageBindings<SObjects> m_bindings;
  libvint::IStage* m_stage = nullptr;
  std::weak_ptr<libvint::IDisplayObject> m_root;
  bool m_shown = false;
  TTndString<char> m_name;
  int32_t m_selectedAvatar = 0;
  int32_t m_startingAvatar = -1;
  bool m_pending = false;
  CTndVariant m_lastError;
  uint32_t m_infoColour = 0xFFFFFFFF;
  uint32_t m_errorColour = 0xFFE33535;
  int32_t m_minAliasLength = 2;
  std::shared_ptr<CTndPokerLobbyIdentityCreateViewListViewDataProvider> m_provider;
  std::mutex m_listMutex;
  std::vector<STndIdentityAvatarEntry> m_avatars;
  TTndString<char> m_savedText;
  bool m_savedFocus = false;
  int32_t m_savedListPosition = -1;
  ITndPokerDBPlayerProfileTable* m_profile = nullptr;
  ITndPokerTextureServices* m_textures = nullptr;
  std::mt19937 m_random;
};

}  // namespace tndpokerlib
