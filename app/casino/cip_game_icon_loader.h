#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"

namespace libvint {
class CAssetsManager;
class CDisplayObject;
class CEventListener;
class CImage;
class IAnimateable;
class IEvent;
class IJuggler;
}  // namespace libvint

namespace tndpokerlib {
class ITndCachedFilesService;
struct STndRequestedCachedFileDataResponse;
}  // namespace tndpokerlib

// The icons of the casino lobby's games grid: each icon file is fetched once
// through the cached-files service, turned into a texture of the asset group
// "casinolobby" in batches (one assets-manager request for every download
// finished meanwhile) and put on every image waiting for it. A recycled cell
// leaves its earlier request, so a late texture never reaches it. Owned by
// the grid's provider through a shared pointer: downloads, assets events and
// delayed calls hold it weakly and find their request by its texture name,
// so a release while a download runs leaves nothing to touch. Its mutex
// guards the requests; images are changed under the owning stage's lock.
class CCIPGameIconLoader : public std::enable_shared_from_this<CCIPGameIconLoader> {
 public:
  static constexpr const char* kAssetGroup = "casinolobby";
  static constexpr const char* kNewLabelName = "new";
  // A busy assets manager, or a cancelled load, is tried again after this.
  static constexpr int64_t kRetryMs = 300;

  struct SContext {
    tndpokerlib::ITndCachedFilesService* files = nullptr;
    libvint::CAssetsManager* assets = nullptr;
    // Where retries wait; null: no retry.
    std::function<libvint::IJuggler*()> juggler;
    // The stage of the images, locked while their textures change.
    std::function<std::shared_ptr<libvint::CDisplayObject>()> stage;
  };

  // Null without a cached-files service or an assets manager.
  static std::shared_ptr<CCIPGameIconLoader> Create(SContext context, const TTndString<char>& locationPath);
  ~CCIPGameIconLoader();

  // Ids become file and texture names: letters, digits, "_" and "-", 1 to 64.
  static bool IsIconName(const TTndString<char>& name);
  // "iconCipLobby" + "Category-" or "Home-" + name.
  static TTndString<char> TextureName(const TTndString<char>& name, bool category);
  // The location path + "cip_gameicon_lobby_" + "category_" or "home_" + name + ".png".
  TTndString<char> FileLocation(const TTndString<char>& name, bool category) const;

  // The texture at once when the assets manager has it; else the image
  // waits for the request of that texture, made when there is none.
  void LoadGameIcon(const TTndString<char>& name, bool category, const std::shared_ptr<libvint::CImage>& image);
  // The image leaves every request it waits for.
  void DetachImage(const libvint::CImage* image);
  // The page hides: the running batch's end is no longer awaited and its
  // requests go, and pending requests keep only the images that still live
  // (a request left without one goes; its answer then finds nothing).
  void ReleaseIconRequests();

  size_t GetPendingCount();
  size_t GetInFlightCount();
  // How many files were asked of the cached-files service.
  size_t GetRequestedFileCount();

 private:
  struct SRequest {
    TTndString<char> textureName;
    bool completed = false;
    std::vector<uint8_t> bytes;
    TTndString<char> localFile;
    std::vector<std::weak_ptr<libvint::CImage>> waiting;
  };

  CCIPGameIconLoader(SContext context, TTndString<char> locationPath);
  void Request(const TTndString<char>& textureName, const TTndString<char>& location);
  void OnFileResponse(const TTndString<char>& textureName,
                      const tndpokerlib::STndRequestedCachedFileDataResponse& response);
  void ProcessDownloadedIcons();
  void Listen();
  void OnTexturesEnded(libvint::IEvent* event, bool completed);
  void ApplyLoadedIcons();
  void RetryLater();

  SContext m_context;
  TTndString<char> m_locationPath;
  std::mutex m_mutex;
  std::map<TTndString<char>, std::unique_ptr<SRequest>> m_pending;
  std::vector<std::unique_ptr<SRequest>> m_inFlight;
  int64_t m_assetRequestId = -1;
  size_t m_requestedFiles = 0;
  std::shared_ptr<libvint::CEventListener> m_completeListener;
  std::shared_ptr<libvint::CEventListener> m_canceledListener;
  std::shared_ptr<libvint::IAnimateable> m_retry;
};
