#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/services/client_services_context.h"
#include "tndpokerlib/services/guarded_delayed_call.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"

namespace libvint {
class IStage;
}

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class ITndPokerTokenData;

// The seasonal themes of the client configuration ("appGlobalThemes"): the
// one whose window holds the server time, unless the player's jurisdiction
// or country is excluded, is active; its textures load into the asset group
// "appThemeGroup-<id>" and stay there across a logout within its window. One
// timer runs to the next boundary. The service container owns it; handlers
// run on the main window's message thread, the timer on its render thread,
// both under the service's mutex; lookups read the theme map, which changes
// only at Init and Shutdown.
class CTndAppGlobalThemeService : public ITndAppGlobalThemeService {
 public:
  static constexpr const char* kSectionKey = "appGlobalThemeService";
  static constexpr const char* kThemesKey = "appGlobalThemes";
  static constexpr const char* kGroupPrefix = "appThemeGroup-";

  struct STndAppTheme {
    TTndString<char> id;
    uint64_t start = 0;
    // Inclusive.
    uint64_t end = 0;
    std::vector<TTndString<char>> excludeJurisdictions;
    std::vector<TTndString<char>> excludeCountries;
    CTndVariant customProperties;
    CTndVariant serviceDefinition;
    // Inside serviceDefinition, or null.
    CTndVariant* serviceProperties = nullptr;
  };

  explicit CTndAppGlobalThemeService(const STndClientServicesContext& context);
  ~CTndAppGlobalThemeService() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;

  bool GetActiveThemeId(TTndString<char>& out) override;
  bool GetThemeIdAt(uint64_t time, TTndString<char>& out) override;
  bool GetThemeProperty(const TTndString<char>& key, CTndVariant** out) override;
  bool GetThemePropertyAt(uint64_t time, const TTndString<char>& key, CTndVariant** out) override;
  bool GetThemePropertyById(const TTndString<char>& themeId, const TTndString<char>& key, CTndVariant** out) override;

  // Picks the active theme and arms the timer for the next boundary; false
  // when no theme is active or to come.
  bool SelectActiveTheme();
  void OnThemeTimer();
  void LoadThemeAssets(const TTndString<char>& themeId, const CTndVariant& assets);
  void UnloadThemeAssets(const TTndString<char>& themeId);
  void OnThemeAssetsLoaded();
  void ReleaseAssetsLoader();
  // The stage the loader reports through: the main window's first stage,
  // so that a loader whose assets are all present still reports to the
  // main window, whose messages this service receives.
  libvint::IStage* TargetStage() const { return m_targetStage; }

 private:
  bool StopLocked();
  bool IsExcluded(const STndAppTheme& theme) const;
  static bool PropertyOf(const STndAppTheme& theme, const TTndString<char>& key, CTndVariant** out);
  int64_t Now() const;
  void Post(uint32_t id, const TTndString<char>& themeId);

  STndClientServicesContext m_context;
  std::shared_ptr<std::recursive_mutex> m_mutex = std::make_shared<std::recursive_mutex>();
  bool m_started = false;
  ITndPokerTokenData* m_session = nullptr;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  libvint::IStage* m_targetStage = nullptr;
  TTndString<char> m_activeId;
  TTndString<char> m_loadedGroup;
  std::map<TTndString<char>, STndAppTheme> m_themes;
  CTndGuardedDelayedCall m_themeTimer{m_mutex};
};

}  // namespace tndpokerlib
