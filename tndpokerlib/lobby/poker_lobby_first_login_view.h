#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class IEditBox;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerAvatar;
class ITndNetMessagePoster;

// The view of a player who still has to register: an alias input, an avatar
// chosen for him among those the login offered, and a submit that posts
// 109002 {"avatarid", "alias"} to every window, on which the login manager
// repeats the login with them. The registration errors of that login come
// back as 109004 and show here ("ALIAS_RESERVED" with alias suggestions,
// "INVALID_ALIAS", "REGISTRATION_TIMEOUT" as a message box that closes the
// view). Its objects have fixed names ("lobbyFirstLoginView…"); without
// "lobbyFirstLoginView" on the stage it builds the tree from the definition
// "defLobbyFirstLoginViewLandscape" (or "…Portrait") under its container.
// Owned by the lobby, which forwards its window's messages; runs on the
// lobby window's message thread and changes display objects under the stage
// lock. It needs no login session: it writes no user settings.
//   view->Create(container, definitions); view->SetRegistrationDetails(reply); view->Show(true);
class CTndPokerLobbyFirstLoginView : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  // `poster` carries 109002 to every window; the engine's when null.
  explicit CTndPokerLobbyFirstLoginView(std::shared_ptr<ITndNetMessagePoster> poster = nullptr);
  ~CTndPokerLobbyFirstLoginView() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_container.lock(); }
  // Chooses the avatar from the 109003 payload's "details"."availableavatars".
  virtual void SetRegistrationDetails(const CTndVariant& payload);
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  int32_t GetSelectedAvatar() const { return m_selectedAvatar; }
  bool IsPending() const { return m_pending; }
  void SeedRandom(uint32_t seed) { m_random.seed(seed); }
  // The creator the view's tree is made with; the engine's when none is set.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }

 protected:
  struct SSuggestion {
    libvint::CDisplayObject* container = nullptr;
    libvint::CDisplayObject* touch = nullptr;
    libvint::ITextField* text = nullptr;
  };
  struct SObjects {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* welcome = nullptr;
    CTndPokerAvatar* avatar = nullptr;
    libvint::CDisplayObject* input = nullptr;
    libvint::IEditBox* edit = nullptr;
    libvint::CDisplayObject* submit = nullptr;
    libvint::CDisplayObject* errorArea = nullptr;
    libvint::ITextField* errorText = nullptr;
    libvint::CDisplayObject* suggestionArea = nullptr;
    std::vector<SSuggestion> suggestions;
  };

  virtual void AttachToStage(libvint::IStage* stage);
  // Posts 111201 from the view's root to its window.
  virtual void RequestClose();
  virtual void ResetError();
  virtual void OnAliasChanged();
  virtual void ShowError(const CTndVariant& payload);
  virtual void Submit();

 private:
  SObjects* Objects() const { return m_bindings.Current(); }
  bool Bind(libvint::IStage* stage, SObjects& objects);
  TTndString<char> InputText() const;
  void ShowAliasError(const CTndVariant& details, bool withSuggestions);

  std::shared_ptr<ITndNetMessagePoster> m_poster;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
  TTndStageBindings<SObjects> m_bindings;
  libvint::IStage* m_stage = nullptr;
  std::weak_ptr<libvint::IDisplayObject> m_container;
  bool m_shown = false;
  TTndString<char> m_containerName;
  CTndVariant m_landscape;
  CTndVariant m_portrait;
  std::vector<int32_t> m_defaultAvatars;
  int32_t m_selectedAvatar = 0;
  bool m_pending = false;
  CTndVariant m_lastError;
  uint32_t m_normalColour = 0xFFFFFFFF;
  uint32_t m_errorColour = 0xFFE33535;
  int32_t m_minLength = 2;
  TTndString<char> m_savedText;
  bool m_savedFocus = false;
  std::mt19937 m_random;
};

}  // namespace tndpokerlib
