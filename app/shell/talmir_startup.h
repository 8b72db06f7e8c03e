#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "app/shell/talmir_startup_sequence.h"
#include "foundation/variant.h"
#include "tndpokerlib/shell/app_game_module_base.h"

namespace libvint {
class CEventListener;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {
class CTndFullScreenMsgBox;
class CTndLoadingScreen;
}  // namespace tndpokerlib

// The start-up game module "talmirStartup": it shows the start-up layout and
// the loading screen on its stage and runs the start-up sequence under it,
// its messages in the base's message-box queue, shown one at a time in its
// full-screen message box with a labelled button per answer, until the lobby it created
// reports ready ("GameModulesManager.GAME_READY"); then it destroys itself.
// The game modules manager owns it; the sequence's steps run on the main
// thread at each frame.
//   modules->RegisterGameModule("talmirStartup", [] { return new CTalmirStartup(); });
class CTalmirStartup : public tndpokerlib::CTndAppGameModuleBase {
 public:
  static constexpr const char* kModuleName = "talmirStartup";
  static constexpr const char* kLobbyModuleName = "talmirLobby";
  static constexpr const char* kDefinitionFile = "app:/assets/startup/startup-Desktop.rdf.bin";
  static constexpr const char* kLoadingScreenFile = "app:/assets/shell/loadingScreen.rdf.bin";
  // Replaces the definition's configuration address (tests, demo mode).
  static constexpr const char* kConfigUrlVariable = "TND_CLIENT_CONFIG_URL";

  CTalmirStartup();
  ~CTalmirStartup() override;

  // Reads the definitions, starts loading their assets and the sequence.
  bool Load(const TLoadedCallback& onLoaded, void* argument) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  const CTalmirStartupSequence* GetSequence() const { return m_sequence.get(); }
  // The configuration address: the environment's override, else the definition's.
  static TTndString<char> ConfigUrl(const CTndVariant& definition);
  // The configuration's languages ([label, code] pairs) that the asset set has
  // texts for, in the configuration's order; an empty list when none is.
  static CTndVariant SupportedLanguages(const CTndVariant& configuration,
                                        const std::vector<TTndString<char>>& languages);

 protected:
  void PresentMessageBox(const tndpokerlib::SMessageBoxRequest& request) override;
  int64_t StartAssetsLoading(const CTndVariant& lists) override;

 private:
  STalmirStartupHost MakeHost();
  STalmirStartupSettings MakeSettings() const;
  void PrepareWindow();
  void FitStageToWindow();
  void BuildLayout();
  void CreateMessageBox(libvint::IStage* stage);
  // The labels of the buttons a message shows, from its texts.
  void SetButtonLabels(libvint::IStage* stage, const CTndVariant& labels);
  void RunOnMainThread(std::function<void()> step);
  void RunQueuedSteps();
  bool InitializeContainer(const CTndVariant& configuration, const TTndString<char>& text,
                           const std::vector<TTndString<char>>& languages);
  bool ValidateContent(const TTndString<char>& manifest);
  void PostLanguageFilesMessage();
  bool CreateLobby();
  void OnGameReady(libvint::IEvent* event);
  void ShowProgress(const char* state);

  CTndVariant m_definition;
  CTndVariant m_loadingScreenDefinition;
  bool m_layoutBuilt = false;
  std::shared_ptr<tndpokerlib::CTndLoadingScreen> m_loadingScreen;
  std::shared_ptr<tndpokerlib::CTndFullScreenMsgBox> m_messageBox;
  std::unique_ptr<CTalmirStartupSequence> m_sequence;
  int64_t m_lobbyId = 0;
  libvint::IWindow* m_window = nullptr;
  std::mutex m_stepsMutex;
  std::deque<std::function<void()>> m_steps;
  std::shared_ptr<libvint::CEventListener> m_frameListener;
  std::shared_ptr<libvint::CEventListener> m_readyListener;
  // Holds the module from its destruction request to the end of the frame's steps.
  std::shared_ptr<libvint::IGameModule> m_keepAlive;
};
