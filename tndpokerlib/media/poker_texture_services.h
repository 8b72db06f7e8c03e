#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/poker_lib_service.h"

namespace libvint {
class CAssetsManager;
}

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class ITndCachedFilesService;
class ITndCommonDBUserSettingsTable;

// The poker texture services: card decks and backs, table backgrounds,
// avatars and user textures, loaded through cached-asset loaders into the
// engine's assets manager. Decks, backgrounds and the default avatar come
// from the "textures" record of the media definition ("pokerMedia.rdf"),
// whose keys the configuration section "pokerTextureServices" overrides (and
// which gives the avatar location "avatarBaseUrl"). The container owns it;
// lookups from any thread, loads end on the main thread.
class CTndPokerTextureServices : public ITndPokerLibService, public ITndPokerTextureServices {
 public:
  static constexpr const char* kConfigSection = "pokerTextureServices";
  static constexpr const char* kDefaultMediaDefinition = "app:/assets/media/pokerMedia.rdf.bin";
  static constexpr const char* kDeckSetting = "userCardDeckId";
  static constexpr const char* kBackSetting = "userCardBack";
  static constexpr const char* kBackgroundSetting = "tableBackground";

  // The cached-files service is looked up in the container when null.
  explicit CTndPokerTextureServices(ITndCachedFilesService* files = nullptr);
  ~CTndPokerTextureServices() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Reads the media definition (section "mediaDefinition" names another
  // file), then loads the default avatar and the user's deck. False without
  // a readable definition.
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override { return true; }
  // Where "userCardDeckId", "userCardBack" and "tableBackground" are read and
  // stored, in place of the user settings of the container's data store. Not owned.
  void SetUserSettings(ITndCommonDBUserSettingsTable* settings);

  const TTndString<char>& GetCardDeckId() const override { return m_deckId; }
  const TTndString<char>& GetCardDeckPath() const { return GetCardDeckId(); }
  const TTndString<char>& GetCardDeckTextureName() const { return GetCardDeckId(); }
  const TTndString<char>& GetCurrentCardDeck() const { return GetCardDeckId(); }
  const TTndString<char>& GetCardDeckName() const { return GetCardDeckId(); }
  bool IsCardDeckLoading() const override;
  int32_t SelectCardDeck(const TTndString<char>& deckId) override;
  void GetCardDecks(const TTndString<char>& family, std::vector<TTndString<char>>& ids) const override;
  const TTndString<char>& GetCardBackId() const override { return m_backId; }
  const TTndString<char>& GetCardBackName() const { return GetCardBackId(); }
  int32_t SelectCardBack(const TTndString<char>& backId) override;
  bool GetCardBacks(std::vector<STndCardBack>& backs) const override;

  // "tableBackground" as last read; the default background before.
  int32_t GetSelectedBackgroundId() const override;
  int32_t GetDefaultBackgroundId() const override;
  std::vector<int32_t> GetBackgroundPartIds(int32_t backgroundId) const;
  // The six textures (landscape "<part>-0", "-1", "-2", portrait "-0p",
  // "-1p", "-2p") when all are loaded; else empty, and the listener gets
  // them in that order once loaded. Each call holds the background once.
  TTndTextureList RequestBackgroundTextures(int32_t backgroundId, const TTndTexturesListener& listener);
  // Lets one hold go; releases the textures when none is left. Never for ids
  // of 0 or less, the default or the selected background. True when released.
  bool ReleaseBackgroundTextures(int32_t backgroundId);

  int64_t GetDefaultAvatarId() const override;
  std::shared_ptr<libvint::ITexture> GetDefaultAvatarTexture() const override;
  // The texture "avatar_<id>" when loaded; else null, and the download of
  // "<avatarBaseUrl><id>.png" is started or joined and the listener called.
  // An id that is not a positive decimal number is refused (null, no call).
  std::shared_ptr<libvint::ITexture> RequestAvatar(const TTndString<char>& avatarId,
                                                   const TTndTexturesListener& listener);
  std::shared_ptr<libvint::ITexture> RequestAvatar(int64_t avatarId, const TTndTexturesListener& listener) override;
  std::shared_ptr<libvint::ITexture> RequestAvatarTexture(int64_t avatarId) { return RequestAvatar(avatarId, {}); }
  // Withdraws the listener and, when nobody holds the avatar any more and
  // textures are not kept, drops it; never the default avatar or id 0.
  void RemoveAvatar(int64_t avatarId, const TTndTexturesListener& listener) override;
  void SetKeepAvatarTextures(bool keep) override;
  void SetHoldTextures(bool hold) { SetKeepAvatarTextures(hold); }
  bool IsHoldingTextures() const { return m_keepTextures.load(); }

  // A new requester id (1, 2, ...).
  int64_t NewRequestId();
  int64_t NewUserTextureRequesterId() { return NewRequestId(); }
  // The texture when loaded (the requester then holds it); else null, and
  // the entry's "file" is loaded under the texture id (a second request only
  // adds its requester) and the listener called. A zero id gets a new one.
  bool RequestUserTexture(std::shared_ptr<libvint::ITexture>& texture, const TTndString<char>& textureId,
                          const CTndVariant& entry, const TTndTexturesListener& listener, uint64_t& requestId);
  std::shared_ptr<libvint::ITexture> RequestUserTexture(const TTndString<char>& textureId, const CTndVariant& entry,
                                                        const TTndTexturesListener& listener, int64_t requesterId);
  // Removes the requester from every pending and loaded user texture (no
  // call comes for it); a texture nobody holds any more, or with `force`
  // every texture it held, leaves the assets manager. False for ids of 0 or
  // less and for a requester that held nothing.
  bool CancelRequests(int64_t requestId, bool force);
  bool CancelRequest(uint64_t requestKey, bool force) {
    return CancelRequests(static_cast<int64_t>(requestKey), force);
  }
  bool ReleaseUserTextureRequest(int64_t requestId, bool force) { return CancelRequests(requestId, force); }
  bool ReleaseUserTextures(int64_t requesterId, bool forced) { return CancelRequests(requesterId, forced); }

 private:
  struct SDeck {
    TTndString<char> id;
    TTndString<char> atlas;
    std::vector<TTndString<char>> backs;
  };
  struct SWaiting {
    std::vector<std::weak_ptr<TTndTexturesListener::element_type>> listeners;
    std::unique_ptr<CCachedAssetsLoadingHelper> loader;
  };
  struct SUserTexture {
    std::map<int64_t, std::weak_ptr<TTndTexturesListener::element_type>> pending;
    std::set<int64_t> holders;
    std::unique_ptr<CCachedAssetsLoadingHelper> loader;
  };

  static libvint::CAssetsManager* Assets();
  const SDeck* FindDeck(const TTndString<char>& deckId) const;
  TTndString<char> AssetFile(const TTndString<char>& relative) const;
  TTndString<char> BackFile(const TTndString<char>& deckId, const TTndString<char>& backId) const;
  std::unique_ptr<CCachedAssetsLoadingHelper> NewLoader(const CTndVariant& textures);
  // The table given by SetUserSettings, else the container's data store's.
  ITndCommonDBUserSettingsTable* Settings() const;
  CTndVariant ReadSetting(const char* key) const;
  void StoreSetting(const char* key, const CTndVariant& value);
  TTndString<char> BackSettingKey(const TTndString<char>& deckId) const;
  // `store`: the deck is the user's new choice, kept in "userCardDeckId".
  int32_t SelectDeck(const TTndString<char>& deckId, bool store);
  void OnDeckLoaded(const TTndString<char>& deckId, const TTndString<char>& backId, bool store, bool completed);
  bool LoadBack(const TTndString<char>& deckId, const TTndString<char>& backId);
  std::vector<TTndString<char>> BackgroundTextureIds(int32_t backgroundId) const;
  TTndTextureList LoadedTextures(const std::vector<TTndString<char>>& ids, bool& complete) const;
  void OnWaitingLoaded(std::map<std::string, SWaiting>& table, const std::string& key,
                       const std::vector<TTndString<char>>& ids);
  void OnUserTextureLoaded(const TTndString<char>& textureId);
  void DropUnheldAvatars();
  void Call(const std::vector<std::weak_ptr<TTndTexturesListener::element_type>>& listeners,
            const TTndTextureList& textures);

  ITndCachedFilesService* m_files;
  ITndCommonDBUserSettingsTable* m_settings = nullptr;
  // Read in Init, then only read.
  CTndVariant m_definition;
  TTndString<char> m_assetPath;
  std::vector<SDeck> m_decks;
  bool m_deckFamilies = false;
  bool m_backPerDeck = false;
  TTndString<char> m_defaultDeckId;
  TTndString<char> m_avatarBaseUrl;
  int32_t m_defaultBackgroundId = 0;
  int64_t m_defaultAvatarId = 0;

  // Guards everything below; never held while a loader or a listener runs.
  mutable std::mutex m_mutex;
  // Read without the lock by the getters that hand out references: written
  // on the main thread only, where the deck switches.
  TTndString<char> m_deckId;
  TTndString<char> m_backId;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_deckLoader;
  TTndString<char> m_loadingDeckId;
  // Asked for by Start while another deck loaded; selected once that one is active.
  TTndString<char> m_followingDeckId;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_backLoader;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_defaultAvatarLoader;
  int32_t m_selectedBackgroundId = 0;
  std::map<int32_t, int32_t> m_backgroundHolds;
  std::map<std::string, SWaiting> m_backgroundLoads;
  std::map<std::string, SWaiting> m_avatarLoads;
  std::map<int64_t, int32_t> m_avatarHolds;
  // Avatars nobody holds, left loaded while textures are kept.
  std::set<int64_t> m_keptAvatars;
  std::map<std::string, SUserTexture> m_userTextures;
  int64_t m_lastRequestId = 0;
  std::atomic<bool> m_keepTextures{false};
  // Loaders whose load ended, destroyed outside their own completion.
  std::vector<std::unique_ptr<CCachedAssetsLoadingHelper>> m_finished;
};

}  // namespace tndpokerlib
