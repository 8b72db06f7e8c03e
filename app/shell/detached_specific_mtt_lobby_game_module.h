#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/shell/app_game_module_base.h"

class CLobbyMttSpecificLegendView;
class CTalmirLobbyMttSpecific;

namespace libvint {
class CDisplayObjectsCreator;
class CEventListener;
class CGameModulesManager;
class IEvent;
}  // namespace libvint
namespace tndpokerlib {
class CTndPokerMttBuyInPopup;
}  // namespace tndpokerlib

// What the detached tournament lobby takes from the client; empty members
// fall back to the running client's (the container's services, the lobby's
// view factories, the engine's creator and modules manager).
struct SDetachedMttLobbyModuleContext {
  std::function<std::shared_ptr<CTalmirLobbyMttSpecific>()> makeView;
  // The lobby's popups by class name ("CTndPokerMttBuyInPopup", ...).
  std::function<std::shared_ptr<tndpokerlib::ITndAppCommonUIView>(const std::string& className)> makePopup;
  std::function<libvint::CGameModulesManager*()> modules;
  libvint::CDisplayObjectsCreator* creator = nullptr;
  // Empty: kDefinitionPath.
  TTndString<char> definitionPath;
};

// Initialize's parameters: the module's id and the tournament it shows.
struct SDetachedMttLobbyParams {
  int64_t moduleId = 0;
  uint64_t tournamentId = 0;
};

// The game module "mttSpecific": the lobby of one tournament in a native
// window of its own, with its own buy-in popup, icon legend and priority
// errors box, built from its definition. The window closes when the lobby
// hides (its close button, the connection lost). Made by the detached lobby
// service through the game modules manager, which owns it; Initialize and
// Load run on the caller's thread, OnMessage on the window's message
// thread; the module mutex guards its state, the stage lock its display
// objects.
class CDetachedSpecificMttLobbyGameModule : public tndpokerlib::CTndAppGameModuleBase {
 public:
  static constexpr const char* kModuleName = "mttSpecific";
  static constexpr const char* kDefinitionPath = "app:/assets/lobby/mttSpecificLobby-Desktop.rdf.bin";
  static constexpr const char* kViewObject = "mttSpecificLobbyView";
  static constexpr const char* kLegendObject = "mttSpecificLobbyViewLegendPopup";
  static constexpr const char* kBuyInObject = "mttBuyInPopup";
  static constexpr const char* kPriorityErrorsObject = "priorityErrorsFrMsgBox";

  explicit CDetachedSpecificMttLobbyGameModule(SDetachedMttLobbyModuleContext context);
  ~CDetachedSpecificMttLobbyGameModule() override;

  // `params` points at SDetachedMttLobbyParams. False without a tournament
  // or a readable definition.
  bool Initialize(libvint::IStage* stage, void* params) override;
  // Sizes the window and builds the lobby once its assets are in; false
  // when the layout or the view cannot be made.
  bool Load(const TLoadedCallback& onLoaded, void* argument) override;
  // Its own messages first (legend, buy-in, priority errors, the lobby
  // hidden), then the base's chain: the view, the buy-in popup, the legend
  // and the errors box.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  uint64_t GetTournamentId() const { return m_tournamentId; }
  bool IsBuilt() const { return m_built; }
  std::shared_ptr<CTalmirLobbyMttSpecific> GetLobbyView() const { return m_view; }

 private:
  bool ReadDefinition();
  // Builds once the assets are in; false when the building failed.
  bool BuildWhenLoaded();
  bool Build();
  bool BuildView(libvint::IStage& stage);
  // 0 when the module took the message itself.
  int32_t OnOwnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> MakePopup(const std::string& className, const char* objectName);
  void ShowLegend(const CTndVariant& data);
  void ShowBuyIn(const CTndVariant& data);
  void ShowPriorityError(const CTndVariant& data);
  void Close();
  void OnWindowResize(libvint::IEvent* event);
  libvint::CGameModulesManager* Modules() const;

  SDetachedMttLobbyModuleContext m_context;
  TTndString<char> m_definitionPath;
  CTndVariant m_definition;
  uint64_t m_tournamentId = 0;
  bool m_loadAsked = false;
  bool m_built = false;
  bool m_closing = false;
  std::shared_ptr<CTalmirLobbyMttSpecific> m_view;
  std::shared_ptr<tndpokerlib::CTndPokerMttBuyInPopup> m_buyIn;
  std::shared_ptr<CLobbyMttSpecificLegendView> m_legend;
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> m_priorityErrors;
  std::shared_ptr<libvint::CEventListener> m_resizeListener;
};
