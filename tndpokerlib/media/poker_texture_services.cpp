#include "tndpokerlib/media/poker_texture_services.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "foundation/memory_mapped_file.h"
#include "foundation/object.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/render/texture.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/media/internal/media_records.h"
#include "tndpokerlib/media/internal/user_settings_lookup.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using TListeners = std::vector<std::weak_ptr<TTndTexturesListener::element_type>>;

void Log(const TTndString<char>& line) { libvint::TndEngineLog(line); }

void PostToEveryWindow(uint32_t id, const CTndVariant& data) {
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) boss->PostMessage(id, data);
}

CTndVariant TextureRecord(const TTndString<char>& id, const TTndString<char>& file, bool smoothing) {
  CTndVariant record;
  record.SetKey("id", id);
  record.SetKey("file", file);
  record.SetKey("smoothing", smoothing);
  return record;
}

bool ReadDefinition(const TTndString<char>& path, CTndVariant& definition) {
  auto file = CTndMemoryMappedFile::Create();
  if (!file || !file->Open(path)) return false;
  CTndObject object;
  if (!object.LoadBinaryDefinition(file->GetData(), static_cast<int32_t>(file->GetSize()))) return false;
  definition = CTndVariant(object.GetEntries());
  return true;
}

// A positive decimal number without sign or spaces; 0 for anything else.
int64_t PositiveId(const TTndString<char>& text) {
  int64_t value = 0;
  if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), ::isdigit)) return 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

bool EqualsIgnoringCase(const TTndString<char>& a, const TTndString<char>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

TTndString<char> AvatarTextureId(int64_t id) {
  return TTndString<char>::Format("avatar_%lld", static_cast<long long>(id));
}

}  // namespace

CTndPokerTextureServices::CTndPokerTextureServices(ITndCachedFilesService* files) : m_files(files) {}

CTndPokerTextureServices::~CTndPokerTextureServices() { Shutdown(); }

libvint::CAssetsManager* CTndPokerTextureServices::Assets() { return libvint::TndFindAssetsManager(); }

int32_t CTndPokerTextureServices::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  // 108694: the user settings changed; its data holds the changed keys.
  if (sender != nullptr || id != VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED || !data.HasKey(kBackgroundSetting))
    return 0;
  const int64_t background = media::Int64Member(data, kBackgroundSetting, 0);
  const std::lock_guard lock(m_mutex);
  if (background > 0) m_selectedBackgroundId = static_cast<int32_t>(background);
  return 0;
}

bool CTndPokerTextureServices::Init(const CTndVariant& configuration) {
  const CTndVariant& section = media::Member(configuration, kConfigSection);
  const TTndString<char> path = media::TextMember(section, "mediaDefinition", kDefaultMediaDefinition);
  CTndVariant definition;
  if (!ReadDefinition(path, definition)) {
    Log(TTndString<char>::Format("[CTndPokerTextureServices::Init] Cannot read the media definition %s", path.c_str()));
    return false;
  }
  m_definition = media::Overridden(media::Member(definition, "textures"), section);
  m_assetPath = media::TextMember(section, "assetPath", media::TextMember(definition, "assetPath", ""));
  for (const TndVariantPtr& deck : media::Elements(media::Member(m_definition, "cardDecks"))) {
    if (!deck) continue;
    SDeck entry{media::TextMember(*deck, "id", ""), media::TextMember(*deck, "atlas", ""), {}};
    for (const TndVariantPtr& back : media::Elements(media::Member(*deck, "backs"))) {
      if (back && back->GetType() == CTndVariant::TYPE_STRING) entry.backs.push_back(back->GetStringRef());
    }
    if (!entry.id.empty() && !entry.atlas.empty()) m_decks.push_back(std::move(entry));
  }
  m_deckFamilies = media::BoolMember(m_definition, "deckFamilies", false);
  m_backPerDeck = media::BoolMember(m_definition, "backPerDeck", false);
  m_defaultDeckId = media::TextMember(m_definition, "defaultCardDeckId", m_decks.empty() ? "" : m_decks[0].id);
  m_avatarBaseUrl = media::TextMember(m_definition, "avatarBaseUrl", "");
  m_defaultBackgroundId = static_cast<int32_t>(media::Int64Member(m_definition, "defaultBackgroundId", 0));
  m_defaultAvatarId = media::Int64Member(m_definition, "defaultAvatarId", 0);
  {
    const std::lock_guard lock(m_mutex);
    m_selectedBackgroundId = m_defaultBackgroundId;
  }
  const TTndString<char> avatarFile = media::TextMember(m_definition, "defaultAvatarFile", "");
  if (!avatarFile.empty()) {
    auto loader = NewLoader(TextureRecord(AvatarTextureId(m_defaultAvatarId), AssetFile(avatarFile), true));
    loader->Start();
    const std::lock_guard lock(m_mutex);
    m_defaultAvatarLoader = std::move(loader);
  }
  Start();
  return true;
}

void CTndPokerTextureServices::Shutdown() {
  std::vector<std::unique_ptr<CCachedAssetsLoadingHelper>> loaders;
  {
    const std::lock_guard lock(m_mutex);
    loaders.push_back(std::move(m_deckLoader));
    loaders.push_back(std::move(m_backLoader));
    loaders.push_back(std::move(m_defaultAvatarLoader));
    for (auto* table : {&m_backgroundLoads, &m_avatarLoads}) {
      for (auto& [key, waiting] : *table) loaders.push_back(std::move(waiting.loader));
      table->clear();
    }
    for (auto& [key, texture] : m_userTextures) loaders.push_back(std::move(texture.loader));
    m_userTextures.clear();
    for (auto& loader : m_finished) loaders.push_back(std::move(loader));
    m_finished.clear();
  }
  // Destroyed without the lock: each cancels its load, and its answers reach nobody.
  loaders.clear();
}

bool CTndPokerTextureServices::Start() {
  CTndVariant background = ReadSetting(kBackgroundSetting);
  if (background.IsNumber() && background.ToInt64() > 0) {
    const std::lock_guard lock(m_mutex);
    m_selectedBackgroundId = static_cast<int32_t>(background.ToInt64());
  }
  const CTndVariant deck = ReadSetting(kDeckSetting);
  TTndString<char> wanted = deck.GetType() == CTndVariant::TYPE_STRING ? deck.GetStringRef() : TTndString<char>();
  if (FindDeck(wanted) == nullptr) wanted = m_defaultDeckId;
  if (SelectDeck(wanted, false) == 2) {
    // A deck is loading (the one Init chose before the user's settings came): the user's follows it.
    const std::lock_guard lock(m_mutex);
    m_followingDeckId = wanted;
  }
  return true;
}

void CTndPokerTextureServices::SetUserSettings(ITndCommonDBUserSettingsTable* settings) {
  const std::lock_guard lock(m_mutex);
  m_settings = settings;
}

ITndCommonDBUserSettingsTable* CTndPokerTextureServices::Settings() const {
  {
    const std::lock_guard lock(m_mutex);
    if (m_settings != nullptr) return m_settings;
  }
  return media::FindUserSettings();
}

CTndVariant CTndPokerTextureServices::ReadSetting(const char* key) const {
  ITndCommonDBUserSettingsTable* settings = Settings();
  CTndVariant value;
  if (settings != nullptr) settings->GetValue(key, value);
  return value;
}

void CTndPokerTextureServices::StoreSetting(const char* key, const CTndVariant& value) {
  ITndCommonDBUserSettingsTable* settings = Settings();
  if (settings != nullptr) settings->SetValue(key, value);
}

TTndString<char> CTndPokerTextureServices::AssetFile(const TTndString<char>& relative) const {
  return m_assetPath + relative;
}

TTndString<char> CTndPokerTextureServices::BackFile(const TTndString<char>& deckId,
                                                    const TTndString<char>& backId) const {
  const TTndString<char> pattern = media::TextMember(m_definition, "backFile", "");
  if (pattern.empty()) return {};
  return AssetFile(TTndString<char>::Format(pattern.c_str(), deckId.c_str(), backId.c_str()));
}

std::unique_ptr<CCachedAssetsLoadingHelper> CTndPokerTextureServices::NewLoader(const CTndVariant& textures) {
  auto loader = std::make_unique<CCachedAssetsLoadingHelper>(m_files);
  loader->SetTextures(textures);
  return loader;
}

const CTndPokerTextureServices::SDeck* CTndPokerTextureServices::FindDeck(const TTndString<char>& deckId) const {
  const auto found = std::find_if(m_decks.begin(), m_decks.end(), [&](const SDeck& deck) { return deck.id == deckId; });
  return found == m_decks.end() ? nullptr : &*found;
}

bool CTndPokerTextureServices::IsCardDeckLoading() const {
  const std::lock_guard lock(m_mutex);
  return m_deckLoader != nullptr;
}

TTndString<char> CTndPokerTextureServices::BackSettingKey(const TTndString<char>& deckId) const {
  return m_backPerDeck ? TTndString<char>(kBackSetting) + "-" + deckId : TTndString<char>(kBackSetting);
}

int32_t CTndPokerTextureServices::SelectCardDeck(const TTndString<char>& deckId) { return SelectDeck(deckId, true); }

int32_t CTndPokerTextureServices::SelectDeck(const TTndString<char>& deckId, bool store) {
  const SDeck* deck = FindDeck(deckId);
  const CTndVariant setting = ReadSetting(BackSettingKey(deckId).c_str());
  CCachedAssetsLoadingHelper* loader = nullptr;
  {
    const std::lock_guard lock(m_mutex);
    if (m_deckLoader) return 2;
    if (!m_deckId.empty() && deckId == m_deckId) return 1;
    if (deck == nullptr) return -1;
    TTndString<char> backId = setting.GetType() == CTndVariant::TYPE_STRING ? setting.GetStringRef() : "";
    if (std::find(deck->backs.begin(), deck->backs.end(), backId) == deck->backs.end()) backId.clear();
    const TTndString<char> shownBack = backId.empty() && !deck->backs.empty() ? deck->backs.front() : backId;
    CTndVariant textures;
    textures.PushBack(TextureRecord(deckId, AssetFile(deck->atlas), true));
    m_deckLoader = NewLoader(textures);
    if (!shownBack.empty()) {
      // The back every card shows is its own texture, so that a back switch swaps one picture.
      if (libvint::CAssetsManager* assets = Assets()) assets->ReleaseTexture(deckId + "/card-back");
      m_deckLoader->AddTextures(TextureRecord(deckId + "/card-back", BackFile(deckId, shownBack), true));
    }
    m_loadingDeckId = deckId;
    m_deckLoader->SetCompletionHandler([this, deckId, backId, store](CCachedAssetsLoadingHelper*, bool completed) {
      OnDeckLoaded(deckId, backId, store, completed);
    });
    loader = m_deckLoader.get();
  }
  if (!loader->Start()) {
    const std::lock_guard lock(m_mutex);
    m_finished.push_back(std::move(m_deckLoader));
    return -1;
  }
  PostToEveryWindow(VRM_TNDPOKERLIB_TABLE_THEME_TEXTURES_RELOADED, CTndVariant(deckId));
  return 0;
}

void CTndPokerTextureServices::OnDeckLoaded(const TTndString<char>& deckId, const TTndString<char>& backId, bool store,
                                            bool completed) {
  TTndString<char> previous;
  {
    const std::lock_guard lock(m_mutex);
    if (m_loadingDeckId != deckId || !m_deckLoader) return;
    m_finished.push_back(std::move(m_deckLoader));
    m_loadingDeckId.clear();
    libvint::CAssetsManager* assets = Assets();
    if (!completed || assets == nullptr || assets->GetTextureAtlas(deckId) == nullptr) {
      Log(TTndString<char>::Format("[CTndPokerTextureServices::SelectCardDeck] The deck %s did not load",
                                   deckId.c_str()));
      m_followingDeckId.clear();
      return;
    }
    previous = m_deckId;
    m_deckId = deckId;
    m_backId = backId;
  }
  if (!previous.empty() && !m_keepTextures.load()) {
    if (libvint::CAssetsManager* assets = Assets()) {
      assets->ReleaseTexture(previous);
      assets->ReleaseTexture(previous + "/card-back");
    }
  }
  // A deck applied from the settings is not written back over them.
  if (store) StoreSetting(kDeckSetting, CTndVariant(deckId));
  PostToEveryWindow(VRM_TNDPOKERLIB_CARD_DECK_CHANGED, CTndVariant(deckId));
  TTndString<char> following;
  {
    const std::lock_guard lock(m_mutex);
    following.swap(m_followingDeckId);
  }
  if (!following.empty()) SelectDeck(following, false);
}

void CTndPokerTextureServices::GetCardDecks(const TTndString<char>& family, std::vector<TTndString<char>>& ids) const {
  ids.clear();
  for (const SDeck& deck : m_decks) {
    const size_t hyphen = deck.id.rfind('-');
    if (!m_deckFamilies) {
      ids.push_back(deck.id);
    } else if (family.empty()
                   ? hyphen == TTndString<char>::npos
                   : hyphen != TTndString<char>::npos && EqualsIgnoringCase(deck.id.substr(hyphen + 1), family)) {
      ids.push_back(deck.id);
    }
  }
}

int32_t CTndPokerTextureServices::SelectCardBack(const TTndString<char>& backId) {
  libvint::CAssetsManager* assets = Assets();
  TTndString<char> deckId;
  {
    const std::lock_guard lock(m_mutex);
    deckId = m_deckId;
  }
  const SDeck* deck = FindDeck(deckId);
  if (backId.empty() || deck == nullptr || assets == nullptr || assets->GetTextureAtlas(deckId) == nullptr) return -1;
  const bool held = assets->GetTexture(deckId, deckId + "/card-back-" + backId) != nullptr;
  const TTndString<char> chosen = held ? backId : (deck->backs.empty() ? TTndString<char>() : deck->backs.front());
  if (!LoadBack(deckId, chosen)) return -1;
  {
    const std::lock_guard lock(m_mutex);
    m_backId = held ? backId : TTndString<char>();
  }
  StoreSetting(BackSettingKey(deckId).c_str(), CTndVariant(held ? backId : TTndString<char>()));
  PostToEveryWindow(VRM_TNDPOKERLIB_CARD_BACK_CHANGED, CTndVariant(held ? backId : chosen));
  return held ? 0 : 1;
}

bool CTndPokerTextureServices::LoadBack(const TTndString<char>& deckId, const TTndString<char>& backId) {
  const TTndString<char> file = BackFile(deckId, backId);
  libvint::CAssetsManager* assets = Assets();
  if (file.empty() || assets == nullptr) return false;
  assets->ReleaseTexture(deckId + "/card-back");
  auto loader = NewLoader(TextureRecord(deckId + "/card-back", file, true));
  if (!loader->Start()) return false;
  const std::lock_guard lock(m_mutex);
  if (m_backLoader) m_finished.push_back(std::move(m_backLoader));
  m_backLoader = std::move(loader);
  return true;
}

bool CTndPokerTextureServices::GetCardBacks(std::vector<STndCardBack>& backs) const {
  backs.clear();
  libvint::CAssetsManager* assets = Assets();
  const SDeck* deck = FindDeck(m_deckId);
  if (deck == nullptr || assets == nullptr || assets->GetTextureAtlas(deck->id) == nullptr) return false;
  for (const TTndString<char>& back : deck->backs) {
    const TTndString<char> thumbnail = deck->id + "/card-back-" + back + "-thumb";
    if (assets->GetTexture(deck->id, thumbnail) != nullptr) backs.push_back({back, thumbnail});
  }
  return !backs.empty();
}

int32_t CTndPokerTextureServices::GetSelectedBackgroundId() const {
  const std::lock_guard lock(m_mutex);
  return m_selectedBackgroundId;
}

int32_t CTndPokerTextureServices::GetDefaultBackgroundId() const { return m_defaultBackgroundId; }

std::vector<int32_t> CTndPokerTextureServices::GetBackgroundPartIds(int32_t backgroundId) const {
  std::vector<int32_t> parts(6, backgroundId);
  const CTndVariant& mapped =
      media::Member(media::Member(m_definition, "backgroundPartIds"), std::to_string(backgroundId).c_str());
  const TndVariantVector& ids = media::Elements(mapped);
  if (ids.size() != parts.size()) return parts;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!ids[i] || !ids[i]->IsNumber()) return std::vector<int32_t>(6, backgroundId);
    parts[i] = ids[i]->ToInt32();
  }
  return parts;
}

std::vector<TTndString<char>> CTndPokerTextureServices::BackgroundTextureIds(int32_t backgroundId) const {
  static constexpr const char* kSuffixes[] = {"-0", "-1", "-2", "-0p", "-1p", "-2p"};
  const std::vector<int32_t> parts = GetBackgroundPartIds(backgroundId);
  std::vector<TTndString<char>> ids;
  for (size_t i = 0; i < parts.size(); ++i) ids.push_back(std::to_string(parts[i]) + kSuffixes[i]);
  return ids;
}

TTndTextureList CTndPokerTextureServices::LoadedTextures(const std::vector<TTndString<char>>& ids,
                                                         bool& complete) const {
  TTndTextureList textures;
  complete = true;
  libvint::CAssetsManager* assets = Assets();
  for (const TTndString<char>& id : ids) {
    std::shared_ptr<libvint::ITexture> texture = assets ? assets->GetTexture(id) : nullptr;
    complete = complete && texture != nullptr;
    textures.push_back(std::move(texture));
  }
  return textures;
}

TTndTextureList CTndPokerTextureServices::RequestBackgroundTextures(int32_t backgroundId,
                                                                    const TTndTexturesListener& listener) {
  if (backgroundId <= 0) return {};
  const std::vector<TTndString<char>> ids = BackgroundTextureIds(backgroundId);
  bool complete = false;
  TTndTextureList textures = LoadedTextures(ids, complete);
  const std::string key = std::to_string(backgroundId);
  CCachedAssetsLoadingHelper* loader = nullptr;
  {
    const std::lock_guard lock(m_mutex);
    ++m_backgroundHolds[backgroundId];
    if (complete) return textures;
    SWaiting& waiting = m_backgroundLoads[key];
    if (listener) waiting.listeners.push_back(listener);
    if (waiting.loader) return {};
    const TTndString<char> pattern = media::TextMember(m_definition, "backgroundFile", "");
    CTndVariant records;
    for (const TTndString<char>& id : ids) {
      records.PushBack(TextureRecord(id, AssetFile(TTndString<char>::Format(pattern.c_str(), id.c_str())), true));
    }
    waiting.loader = NewLoader(records);
    waiting.loader->SetCompletionHandler(
        [this, key, ids](CCachedAssetsLoadingHelper*, bool) { OnWaitingLoaded(m_backgroundLoads, key, ids); });
    loader = waiting.loader.get();
  }
  if (!loader->Start()) OnWaitingLoaded(m_backgroundLoads, key, ids);
  return {};
}

void CTndPokerTextureServices::OnWaitingLoaded(std::map<std::string, SWaiting>& table, const std::string& key,
                                               const std::vector<TTndString<char>>& ids) {
  TListeners listeners;
  {
    const std::lock_guard lock(m_mutex);
    const auto found = table.find(key);
    if (found == table.end()) return;
    listeners = std::move(found->second.listeners);
    if (found->second.loader) m_finished.push_back(std::move(found->second.loader));
    table.erase(found);
  }
  bool complete = false;
  TTndTextureList textures = LoadedTextures(ids, complete);
  if (!complete) textures.clear();
  Call(listeners, textures);
}

bool CTndPokerTextureServices::ReleaseBackgroundTextures(int32_t backgroundId) {
  std::vector<int32_t> kept;
  {
    const std::lock_guard lock(m_mutex);
    if (backgroundId <= 0 || backgroundId == m_defaultBackgroundId || backgroundId == m_selectedBackgroundId) {
      return false;
    }
    const auto held = m_backgroundHolds.find(backgroundId);
    if (held != m_backgroundHolds.end() && --held->second > 0) return false;
    if (held != m_backgroundHolds.end()) m_backgroundHolds.erase(held);
    kept = {m_defaultBackgroundId, m_selectedBackgroundId};
    for (const auto& [id, holds] : m_backgroundHolds) kept.push_back(id);
  }
  // Backgrounds may share parts: a part another kept background shows stays.
  std::set<TTndString<char>> shared;
  for (const int32_t id : kept) {
    for (TTndString<char>& part : BackgroundTextureIds(id)) shared.insert(std::move(part));
  }
  libvint::CAssetsManager* assets = Assets();
  bool released = false;
  for (const TTndString<char>& id : BackgroundTextureIds(backgroundId)) {
    if (shared.contains(id)) continue;
    released = (assets != nullptr && assets->ReleaseTexture(id)) || released;
  }
  return released;
}

int64_t CTndPokerTextureServices::GetDefaultAvatarId() const { return m_defaultAvatarId; }

std::shared_ptr<libvint::ITexture> CTndPokerTextureServices::GetDefaultAvatarTexture() const {
  libvint::CAssetsManager* assets = Assets();
  return assets ? assets->GetTexture(AvatarTextureId(m_defaultAvatarId)) : nullptr;
}

std::shared_ptr<libvint::ITexture> CTndPokerTextureServices::RequestAvatar(const TTndString<char>& avatarId,
                                                                           const TTndTexturesListener& listener) {
  const int64_t id = PositiveId(avatarId);
  if (id <= 0) {
    Log("[CTndPokerTextureServices::RequestAvatar] An avatar id that is not a positive number is refused");
    return nullptr;
  }
  return RequestAvatar(id, listener);
}

std::shared_ptr<libvint::ITexture> CTndPokerTextureServices::RequestAvatar(int64_t avatarId,
                                                                           const TTndTexturesListener& listener) {
  if (avatarId == m_defaultAvatarId) return GetDefaultAvatarTexture();
  if (avatarId <= 0) return nullptr;
  const TTndString<char> textureId = AvatarTextureId(avatarId);
  libvint::CAssetsManager* assets = Assets();
  std::shared_ptr<libvint::ITexture> texture = assets ? assets->GetTexture(textureId) : nullptr;
  const std::string key = std::to_string(avatarId);
  CCachedAssetsLoadingHelper* loader = nullptr;
  {
    const std::lock_guard lock(m_mutex);
    ++m_avatarHolds[avatarId];
    if (texture) return texture;
    if (m_avatarBaseUrl.empty()) {
      --m_avatarHolds[avatarId];
      return nullptr;
    }
    SWaiting& waiting = m_avatarLoads[key];
    if (listener) waiting.listeners.push_back(listener);
    if (waiting.loader) return nullptr;
    const TTndString<char> url = TTndString<char>::Format("%s%s.png", m_avatarBaseUrl.c_str(), key.c_str());
    waiting.loader = NewLoader(TextureRecord(textureId, url, true));
    waiting.loader->SetCompletionHandler([this, key, textureId](CCachedAssetsLoadingHelper*, bool) {
      OnWaitingLoaded(m_avatarLoads, key, {textureId});
    });
    loader = waiting.loader.get();
  }
  if (!loader->Start()) OnWaitingLoaded(m_avatarLoads, key, {textureId});
  return nullptr;
}

void CTndPokerTextureServices::RemoveAvatar(int64_t avatarId, const TTndTexturesListener& listener) {
  if (avatarId <= 0 || avatarId == m_defaultAvatarId) return;
  {
    const std::lock_guard lock(m_mutex);
    const auto waiting = m_avatarLoads.find(std::to_string(avatarId));
    if (waiting != m_avatarLoads.end()) {
      std::erase_if(waiting->second.listeners, [&](const auto& weak) {
        const auto held = weak.lock();
        return !held || held == listener;
      });
    }
    const auto held = m_avatarHolds.find(avatarId);
    if (held != m_avatarHolds.end() && --held->second > 0) return;
    if (held != m_avatarHolds.end()) m_avatarHolds.erase(held);
    if (m_keepTextures.load()) {
      m_keptAvatars.insert(avatarId);
      return;
    }
  }
  if (libvint::CAssetsManager* assets = Assets()) assets->ReleaseTexture(AvatarTextureId(avatarId));
}

void CTndPokerTextureServices::SetKeepAvatarTextures(bool keep) {
  const bool was = m_keepTextures.exchange(keep);
  if (was && !keep) DropUnheldAvatars();
}

void CTndPokerTextureServices::DropUnheldAvatars() {
  libvint::CAssetsManager* assets = Assets();
  if (assets == nullptr) return;
  std::vector<TTndString<char>> drop;
  {
    const std::lock_guard lock(m_mutex);
    for (const SDeck& deck : m_decks) {
      if (deck.id != m_deckId && deck.id != m_loadingDeckId) {
        drop.push_back(deck.id);
        drop.push_back(deck.id + "/card-back");
      }
    }
    // Avatars kept only for the flag: nobody holds them any more.
    for (const int64_t id : m_keptAvatars) {
      if (!m_avatarHolds.contains(id)) drop.push_back(AvatarTextureId(id));
    }
    m_keptAvatars.clear();
  }
  for (const TTndString<char>& id : drop) assets->ReleaseTexture(id);
}

int64_t CTndPokerTextureServices::NewRequestId() {
  const std::lock_guard lock(m_mutex);
  return ++m_lastRequestId;
}

bool CTndPokerTextureServices::RequestUserTexture(std::shared_ptr<libvint::ITexture>& texture,
                                                  const TTndString<char>& textureId, const CTndVariant& entry,
                                                  const TTndTexturesListener& listener, uint64_t& requestId) {
  texture.reset();
  if (textureId.empty()) return false;
  if (requestId == 0) requestId = static_cast<uint64_t>(NewRequestId());
  const int64_t requester = static_cast<int64_t>(requestId);
  libvint::CAssetsManager* assets = Assets();
  std::shared_ptr<libvint::ITexture> loaded = assets ? assets->GetTexture(textureId) : nullptr;
  CCachedAssetsLoadingHelper* loader = nullptr;
  {
    const std::lock_guard lock(m_mutex);
    SUserTexture& user = m_userTextures[textureId];
    if (loaded && !user.loader) {
      user.holders.insert(requester);
      texture = loaded;
      return true;
    }
    const TTndString<char> file = media::TextMember(entry, "file", "");
    if (!user.loader && file.empty()) {
      if (user.holders.empty() && user.pending.empty()) m_userTextures.erase(textureId);
      return false;
    }
    user.pending[requester] = listener;
    if (user.loader) return false;
    user.loader = NewLoader(TextureRecord(textureId, file, media::BoolMember(entry, "smoothing", true)));
    user.loader->SetCompletionHandler(
        [this, textureId](CCachedAssetsLoadingHelper*, bool) { OnUserTextureLoaded(textureId); });
    loader = user.loader.get();
  }
  if (!loader->Start()) OnUserTextureLoaded(textureId);
  return false;
}

std::shared_ptr<libvint::ITexture> CTndPokerTextureServices::RequestUserTexture(const TTndString<char>& textureId,
                                                                                const CTndVariant& entry,
                                                                                const TTndTexturesListener& listener,
                                                                                int64_t requesterId) {
  std::shared_ptr<libvint::ITexture> texture;
  uint64_t requestId = requesterId > 0 ? static_cast<uint64_t>(requesterId) : 0;
  RequestUserTexture(texture, textureId, entry, listener, requestId);
  return texture;
}

void CTndPokerTextureServices::OnUserTextureLoaded(const TTndString<char>& textureId) {
  libvint::CAssetsManager* assets = Assets();
  std::shared_ptr<libvint::ITexture> texture = assets ? assets->GetTexture(textureId) : nullptr;
  TListeners listeners;
  bool unheld = false;
  {
    const std::lock_guard lock(m_mutex);
    const auto found = m_userTextures.find(textureId);
    if (found == m_userTextures.end()) return;
    SUserTexture& user = found->second;
    if (user.loader) m_finished.push_back(std::move(user.loader));
    for (auto& [requester, listener] : user.pending) {
      if (texture) user.holders.insert(requester);
      listeners.push_back(listener);
    }
    user.pending.clear();
    unheld = user.holders.empty();
    if (unheld) m_userTextures.erase(found);
  }
  // Every requester withdrew while it loaded: nobody is left to hold it.
  if (unheld && texture && assets != nullptr) assets->ReleaseTexture(textureId);
  Call(listeners, texture ? TTndTextureList{texture} : TTndTextureList{});
}

bool CTndPokerTextureServices::CancelRequests(int64_t requestId, bool force) {
  if (requestId <= 0) return false;
  std::vector<TTndString<char>> drop;
  bool found = false;
  {
    const std::lock_guard lock(m_mutex);
    for (auto entry = m_userTextures.begin(); entry != m_userTextures.end();) {
      SUserTexture& user = entry->second;
      const bool pending = user.pending.erase(requestId) > 0;
      const bool held = user.holders.erase(requestId) > 0;
      found = found || pending || held;
      if (held && (force || user.holders.empty())) {
        drop.push_back(entry->first);
        if (!user.loader) {
          entry = m_userTextures.erase(entry);
          continue;
        }
      }
      ++entry;
    }
  }
  libvint::CAssetsManager* assets = Assets();
  for (const TTndString<char>& id : drop) {
    if (assets != nullptr) assets->ReleaseTexture(id, force);
  }
  return found;
}

void CTndPokerTextureServices::Call(const TListeners& listeners, const TTndTextureList& textures) {
  for (const auto& weak : listeners) {
    if (const auto listener = weak.lock()) (*listener)(textures);
  }
}

}  // namespace tndpokerlib
