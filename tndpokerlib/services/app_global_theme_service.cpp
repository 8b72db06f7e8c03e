#include "tndpokerlib/services/app_global_theme_service.h"

#include <algorithm>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/idisplay_object.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"

namespace tndpokerlib {

using namespace TndRecord;
using Text = TTndString<char>;

namespace {

constexpr uint32_t kAssetsLoaded = 4099;
constexpr uint32_t kAssetsCanceled = 4100;

std::vector<Text> Texts(const CTndVariant& list) {
  std::vector<Text> texts;
  for (const TndVariantPtr& element : Elements(list)) texts.push_back(element ? TndRecord::Text(*element) : Text());
  return texts;
}

// An empty text (a value that is no text, or a session without the value)
// excludes nobody.
bool Holds(const std::vector<Text>& list, const Text& text) {
  return !text.empty() && std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

CTndAppGlobalThemeService::CTndAppGlobalThemeService(const STndClientServicesContext& context) : m_context(context) {}

CTndAppGlobalThemeService::~CTndAppGlobalThemeService() {
  m_themeTimer.Stop();
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  m_loader.reset();
}

bool CTndAppGlobalThemeService::Init(const CTndVariant& configuration) {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (!m_themes.empty()) return false;
  ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
  auto* appConfig = FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid);
  CTndVariant themes;
  if (appConfig == nullptr || !appConfig->GetValue(kThemesKey, themes)) return false;
  m_session = FindTable<ITndPokerTokenData>(store, kPokerTokenDataTableGuid);
  const CTndVariant& section = Member(configuration, kSectionKey);
  for (const TndVariantPtr& entry : Elements(themes)) {
    if (entry == nullptr) continue;
    const Text id = TndRecord::Text(Member(*entry, "id"));
    const CTndVariant* start = MemberPointer(*entry, "start");
    const CTndVariant* end = MemberPointer(*entry, "end");
    if (id.empty() || start == nullptr || end == nullptr || !(start->ToUInt64() < end->ToUInt64())) continue;
    STndAppTheme theme;
    theme.id = id;
    theme.start = start->ToUInt64();
    theme.end = end->ToUInt64();
    theme.excludeJurisdictions = Texts(Member(*entry, "excludeJurisdictions"));
    theme.excludeCountries = Texts(Member(*entry, "excludeCountries"));
    theme.customProperties.DeepCopyFrom(Member(*entry, "customProperties"));
    STndAppTheme& stored = m_themes[id] = std::move(theme);
    if (const CTndVariant* definition = MemberPointer(section, id.c_str())) {
      stored.serviceDefinition.DeepCopyFrom(*definition);
      CTndVariant* properties = nullptr;
      if (IsMap(stored.serviceDefinition) && stored.serviceDefinition.TryGet("customProperties", &properties))
        stored.serviceProperties = properties;
    }
  }
  return !m_themes.empty();
}

bool CTndAppGlobalThemeService::Start() {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (m_started || m_themes.empty()) return false;
  m_started = SelectActiveTheme();
  if (!m_loadedGroup.empty() && m_activeId.empty()) {
    UnloadThemeAssets(m_loadedGroup);
    m_loadedGroup.clear();
  }
  return m_started;
}

bool CTndAppGlobalThemeService::Stop() {
  m_themeTimer.Stop();
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  return StopLocked();
}

bool CTndAppGlobalThemeService::StopLocked() {
  if (!m_started) return false;
  ReleaseAssetsLoader();
  m_themeTimer.Stop();
  if (!m_activeId.empty()) m_loadedGroup = m_activeId;
  m_activeId.clear();
  m_started = false;
  return true;
}

void CTndAppGlobalThemeService::Shutdown() {
  Stop();
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  m_themes.clear();
}

bool CTndAppGlobalThemeService::SelectActiveTheme() {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  const int64_t now = Now();
  const uint64_t unsignedNow = now > 0 ? static_cast<uint64_t>(now) : 0;
  uint64_t next = 0;
  for (const auto& [id, theme] : m_themes) {
    const bool current = theme.start <= unsignedNow && unsignedNow <= theme.end;
    if (current && !IsExcluded(theme)) {
      // The window includes its end: the timer fires one second after it.
      next = theme.end + 1;
      m_activeId = id;
      if (m_loadedGroup != id) {
        if (!m_loadedGroup.empty()) {
          UnloadThemeAssets(m_loadedGroup);
          m_loadedGroup.clear();
        }
        if (const CTndVariant* assets = MemberPointer(theme.serviceDefinition, "assets")) LoadThemeAssets(id, *assets);
      }
      break;
    }
    if (theme.start > unsignedNow) next = next == 0 ? theme.start : std::min(next, theme.start);
  }
  if (next == 0) return false;
  libvint::IJuggler* juggler = m_context.juggler ? m_context.juggler() : nullptr;
  const int64_t boundary = next > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(next);
  m_themeTimer.Arm(juggler, CTndGuardedDelayedCall::DelayUntilMs(boundary, now), [this] { OnThemeTimer(); });
  if (!m_activeId.empty()) Post(VRM_TNDPOKERLIB_GLOBAL_THEME_CHANGED, m_activeId);
  return true;
}

bool CTndAppGlobalThemeService::IsExcluded(const STndAppTheme& theme) const {
  if (m_session == nullptr) return false;
  return Holds(theme.excludeJurisdictions, m_session->GetJurisdiction()) ||
         Holds(theme.excludeCountries, m_session->GetCountry());
}

void CTndAppGlobalThemeService::OnThemeTimer() {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (!m_activeId.empty()) {
    const Text ended = m_activeId;
    UnloadThemeAssets(ended);
    m_activeId.clear();
    m_loadedGroup.clear();
    Post(VRM_TNDPOKERLIB_GLOBAL_THEME_ENDED, ended);
  }
  if (!SelectActiveTheme()) StopLocked();
}

void CTndAppGlobalThemeService::LoadThemeAssets(const TTndString<char>& themeId, const CTndVariant& assets) {
  const CTndVariant* textures = MemberPointer(assets, "textures");
  if (textures == nullptr || Elements(*textures).empty()) return;
  // The theme's own copy of its definitions gets the group.
  CTndVariant records;
  records.DeepCopyFrom(*textures);
  for (const TndVariantPtr& record : Elements(records))
    if (record != nullptr && IsMap(*record)) record->SetKey("group", kGroupPrefix + themeId);
  if (m_loader == nullptr) {
    libvint::IWindow* main = m_context.mainWindow ? m_context.mainWindow() : nullptr;
    m_targetStage = main != nullptr ? main->GetFirstStage() : nullptr;
    m_loader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_loader->SetTarget(m_targetStage);
  }
  m_loader->SetTextures(records);
  m_loader->Start();
}

void CTndAppGlobalThemeService::UnloadThemeAssets(const TTndString<char>& themeId) {
  if (libvint::CAssetsManager* assets = libvint::TndFindAssetsManager())
    assets->RemoveGroupResourcesByName(kGroupPrefix + themeId, false);
}

void CTndAppGlobalThemeService::OnThemeAssetsLoaded() {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  ReleaseAssetsLoader();
  if (m_started && !m_activeId.empty()) Post(VRM_TNDPOKERLIB_GLOBAL_THEME_ASSETS_LOADED, m_activeId);
}

void CTndAppGlobalThemeService::ReleaseAssetsLoader() {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  m_loader.reset();
}

int32_t CTndAppGlobalThemeService::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (!m_started || m_loader == nullptr) return -1;
  if (sender != nullptr) {
    if (id != VRM_TNDPOKERLIB_CACHED_ASSETS_READY || sender->GetStage() != m_targetStage) return -1;
    if (Resolved(data).GetOpaque() != reinterpret_cast<std::uintptr_t>(m_loader.get())) return -1;
    OnThemeAssetsLoaded();
    return 0;
  }
  if ((id == kAssetsLoaded || id == kAssetsCanceled) && Resolved(data).ToInt64() == m_loader->GetRequestId())
    OnThemeAssetsLoaded();
  return -1;
}

bool CTndAppGlobalThemeService::GetActiveThemeId(TTndString<char>& out) {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (!m_started || m_activeId.empty()) return false;
  out = m_activeId;
  return true;
}

bool CTndAppGlobalThemeService::GetThemeIdAt(uint64_t time, TTndString<char>& out) {
  for (const auto& [id, theme] : m_themes) {
    if (theme.start > time || time > theme.end) continue;
    out = id;
    return true;
  }
  return false;
}

bool CTndAppGlobalThemeService::PropertyOf(const STndAppTheme& theme, const TTndString<char>& key, CTndVariant** out) {
  CTndVariant* found = nullptr;
  if (IsMap(theme.customProperties) && theme.customProperties.TryGet(key, &found) && found != nullptr) {
    *out = found;
    return true;
  }
  if (theme.serviceProperties != nullptr && IsMap(*theme.serviceProperties) &&
      theme.serviceProperties->TryGet(key, &found) && found != nullptr) {
    *out = found;
    return true;
  }
  return false;
}

bool CTndAppGlobalThemeService::GetThemeProperty(const TTndString<char>& key, CTndVariant** out) {
  Text active;
  if (!GetActiveThemeId(active)) return false;
  return GetThemePropertyById(active, key, out);
}

bool CTndAppGlobalThemeService::GetThemePropertyAt(uint64_t time, const TTndString<char>& key, CTndVariant** out) {
  Text id;
  if (!GetThemeIdAt(time, id)) return false;
  auto theme = m_themes.find(id);
  return theme != m_themes.end() && PropertyOf(theme->second, key, out);
}

bool CTndAppGlobalThemeService::GetThemePropertyById(const TTndString<char>& themeId, const TTndString<char>& key,
                                                     CTndVariant** out) {
  if (!m_started || themeId.empty() || out == nullptr) return false;
  auto theme = m_themes.find(themeId);
  return theme != m_themes.end() && PropertyOf(theme->second, key, out);
}

int64_t CTndAppGlobalThemeService::Now() const {
  return m_context.serverTimeSeconds ? m_context.serverTimeSeconds() : 0;
}

void CTndAppGlobalThemeService::Post(uint32_t id, const TTndString<char>& themeId) {
  if (m_context.poster != nullptr) m_context.poster->PostToAllWindows(id, CTndVariant(themeId));
}

}  // namespace tndpokerlib
