#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/core/iassets_manager.h"
#include "libvint/media/asset_kind.h"
#include "libvint/media/bitmap_loaders.h"
#include "libvint/media/internal/asset_item.h"
#include "libvint/media/internal/work_queue.h"

class CTndMemoryMappedFile;
class CTndVariant;

namespace libvint {

class CBitmap;
class CEventListener;
class CFontFace;
class CSound;
class CTextureAtlas;
class ITexture;
class IVideoDriver;

// Posted to every window without a sender when a loading request has
// finished (VRM_LIBVINT_ASSETS_LOADED) or was cancelled
// (VRM_LIBVINT_ASSETS_CANCELED); the data is the request id (int64).
inline constexpr uint32_t VRM_LIBVINT_ASSETS_LOADED = 4099;
inline constexpr uint32_t VRM_LIBVINT_ASSETS_CANCELED = 4100;

// The owner of the engine's loaded assets: textures (on the shared
// resource-loading video driver), texture atlases and their pictures, sounds,
// fonts, bitmaps and memory files, each found by its id. Assets load in one
// request at a time: open it, queue assets, start it. A read thread takes the
// started request and reads its assets in order; it decodes small ones and
// the last one itself, so that a request of small pictures or of one picture
// crosses one hand-off, and hands atlases and larger assets to a decode
// thread, so that the next read runs beside their decoding. Assets are
// published in the request's order. The
// thread that ends the last asset posts 4099 (or 4100 when cancelled) to
// every window and, on the main thread's next "next_frame", the manager
// raises "complete" (or "canceled") with the request id as event data.
// Lookups are safe from any thread while loading.
// A texture still held by someone when it is released is kept by a collector
// until it is no longer used, then handed to the driver.
//   int64_t request = 0;
//   if (assets->BeginRequest(request) == 0) {
//     assets->QueueTextureFromFile(request, "app:/assets/logo.png", "logo", "lobby", true, false, false);
//     assets->StartLoading();
//   }
// The engine singleton makes one at start-up and destroys it at shutdown; a
// window's teardown empties it while the shared driver is still current.
class CAssetsManager : public CEventDispatcher, public IAssetsManager {
 public:
  static constexpr const char* kDummyTextureId = "___libvintaroDummyEmptyTexture___";
  static constexpr const char* kEventComplete = "complete";
  static constexpr const char* kEventCanceled = "canceled";

  // BeginRequest's answers.
  static constexpr int32_t kRequestOpened = 0;
  static constexpr int32_t kRequestAlreadyOpen = 1;
  static constexpr int32_t kRequestLoading = 2;
  static constexpr int32_t kRequestNotInitialized = 3;

  CAssetsManager();
  // Cancels a running request and joins the loader threads.
  ~CAssetsManager() override;
  CAssetsManager(const CAssetsManager&) = delete;
  CAssetsManager& operator=(const CAssetsManager&) = delete;

  // Takes the video driver (not owned) once, registers the image loaders,
  // makes the dummy texture, listens to the engine singleton's "next_frame"
  // (when there is a singleton) and starts the loader threads. False when a
  // driver was taken already or the driver is null. Main thread.
  bool Initialize(IVideoDriver* driver) override;
  // The driver taken by Initialize; null before. Any thread.
  IVideoDriver* GetVideoDriver() const override { return m_videoDriver.load(); }
  // Unloads every asset but the dummy texture and hands the textures to the
  // driver at once; nothing while a request is loading. Called with the
  // shared driver current, before it is deleted.
  void RemoveAll() override;
  // BeginRequest answers kRequestNotInitialized afterwards.
  void Stop() override;

  // The texture of an id, else the atlas picture of the name; null for an
  // empty or unknown name. A texture queued under a second id for a file
  // already loaded shares the first one's texture (an alias).
  std::shared_ptr<ITexture> GetTexture(const TTndString<char>& name) const;
  // The picture `name` of the atlas `assetId`, else the texture of `assetId`.
  std::shared_ptr<ITexture> GetTexture(const TTndString<char>& assetId, const TTndString<char>& name) const;
  // GetTexture(id) into `texture`; true when there is one.
  bool GetTexture(std::shared_ptr<ITexture>& texture, const TTndString<char>& id) const;
  std::shared_ptr<CTextureAtlas> GetTextureAtlas(const TTndString<char>& id) const;
  std::shared_ptr<CSound> GetSound(const TTndString<char>& id) const;
  std::shared_ptr<CFontFace> GetFont(const TTndString<char>& id) const;
  std::shared_ptr<CBitmap> GetBitmap(const TTndString<char>& id) const;
  // The memory file of an id, else the one loaded from that file name or path.
  std::shared_ptr<CTndMemoryMappedFile> GetMemoryFile(const TTndString<char>& idOrName) const;

  // Removes the texture or atlas of the id. Its texture goes to the driver
  // at once when nothing else holds it or with `force`, else to the
  // collector. False for an unknown id and for the dummy texture, which
  // stays. Any thread.
  bool ReleaseTexture(const TTndString<char>& id, bool force = false);
  // The same as ReleaseTexture.
  bool UnloadTexture(const TTndString<char>& id, bool force);
  bool ReleaseMemoryFile(const TTndString<char>& id);
  // Removes every asset loaded under the group, as ReleaseTexture does with
  // `force`. While a request loads, the removal waits until it ends, so that
  // the request's own assets of the group go too.
  void RemoveGroupResourcesByName(const TTndString<char>& group, bool force);
  // Withdraws the group's removals that wait for the running request to end,
  // for a user of the group that came back meanwhile; true when one waited.
  bool KeepGroupResources(const TTndString<char>& group);
  // Whether any loaded asset of any kind belongs to the group.
  bool HasGroupResources(const TTndString<char>& group) const;

  // Opens the one loading request and gives its id (1, 2, ...): kRequestOpened,
  // else kRequestAlreadyOpen, kRequestLoading or kRequestNotInitialized.
  int32_t BeginRequest(int64_t& requestId);
  // Queue into the open request of the id; false for another id, no open
  // request, or an empty name or file. Ids already loaded are skipped when
  // the request runs.
  bool QueueTextureFromMemory(int64_t requestId, const void* bytes, size_t size, const TTndString<char>& textureName,
                              const TTndString<char>& groupName, bool smoothing, bool mipmaps, bool duplicate);
  bool QueueTextureFromFile(int64_t requestId, const TTndString<char>& path, const TTndString<char>& textureName,
                            const TTndString<char>& groupName, bool smoothing, bool mipmaps, bool duplicate);
  // An asset record {"id", "file", "group", "smoothing", "mipmaps",
  // "duplicate"}; only "id" and "file" are required, the flags matter for
  // textures and atlas pages.
  bool QueueAssetRecord(int64_t requestId, EAssetKind kind, const CTndVariant& record);
  // The records of a module's asset lists: a map with any of "textures",
  // "atlases", "sounds", "fonts", "bitmaps" and "shared_memory_files", each a
  // vector of asset records. False, queueing nothing, for a value that is
  // not a map or a bad record.
  bool QueueAssetLists(int64_t requestId, const CTndVariant& lists);
  // Closes the open request without loading; false when none is open.
  bool EndRequest();
  // Loads the open request on the loader threads; false when none is open.
  bool StartLoading();
  // Stops the running request: what is loaded stays, the rest is dropped, and
  // 4100 and "canceled" follow. False when no request is loading.
  bool CancelLoading();
  // The same, only while the running request is the one of the id: a caller's
  // request may have ended and another's begun before it hears of the end.
  bool CancelLoading(int64_t requestId);
  bool IsLoading() const;

 private:
  struct SAssetRecord {
    TTndString<char> file;
    TTndString<char> group;
    SLoadedAsset asset;
  };
  struct SFrameRecord {
    TTndString<char> atlasId;
    std::shared_ptr<ITexture> texture;
  };
  using TAssetTable = std::map<TTndString<char>, SAssetRecord>;
  enum class ERequestState { kIdle, kOpen, kLoading };
  struct SCompletion {
    int64_t requestId;
    bool canceled;
  };

  bool QueueItem(int64_t requestId, SAssetItem item);
  void StartThreads();
  void StopThreads();
  void ReadThreadProc();
  void DecodeThreadProc();
  // The request's items that are neither loaded nor aliases of loaded files.
  std::vector<SAssetItem> ItemsToLoad(std::vector<SAssetItem> items);
  // Reads one item, then decodes it or hands it to the decode thread.
  void ReadItem(SAssetItem item, bool last);
  // Whether the read thread decodes an item it has read: a small one or the
  // request's last, and only while the decode thread holds none, so that
  // items publish in order.
  bool DecodesOnReadThread(const SAssetItem& item, bool last) const;
  void DecodeAndPublish(SAssetItem& item);
  // Ends one item of the running request; the last one ends the request.
  void ItemDone();
  bool IsCanceled() const;
  void Finish(int64_t requestId, bool canceled);
  void OnNextFrame();

  // With m_assetsMutex held exclusively.
  bool IsLoadedLocked(const SAssetItem& item) const;
  bool AliasLocked(const SAssetItem& item);
  void PublishLocked(const SAssetItem& item, SLoadedAsset asset);
  bool RemoveLocked(EAssetKind kind, const TTndString<char>& id, bool force);
  void RemoveGroupLocked(const TTndString<char>& group, bool force);
  void CollectLocked(std::shared_ptr<ITexture> texture, bool force);
  // With m_assetsMutex held in either mode.
  const SAssetRecord* FindLocked(EAssetKind kind, const TTndString<char>& id) const;
  bool IsTextureReferencedLocked(const ITexture* texture) const;

  std::atomic<IVideoDriver*> m_videoDriver{nullptr};
  CBitmapLoaders m_loaders;
  std::shared_ptr<CEventListener> m_nextFrameListener;

  // Guards the tables, the frames, the collector and the queued group removals.
  mutable std::shared_mutex m_assetsMutex;
  std::array<TAssetTable, kAssetKindCount> m_tables;
  std::map<TTndString<char>, SFrameRecord> m_frames;
  std::vector<std::shared_ptr<ITexture>> m_garbage;
  std::vector<std::pair<TTndString<char>, bool>> m_queuedGroupRemovals;

  // Guards the request state, the open request's items and the running
  // request's count of items not yet ended. Taken before m_assetsMutex.
  mutable std::mutex m_requestMutex;
  std::condition_variable m_requestChanged;
  ERequestState m_state = ERequestState::kIdle;
  // Whether m_state is kLoading, read without the lock: a caller polling
  // IsLoading never holds up the loader threads' use of it.
  std::atomic<bool> m_loading{false};
  int64_t m_lastRequestId = 0;
  int64_t m_requestId = 0;
  std::vector<SAssetItem> m_openItems;
  size_t m_itemsInFlight = 0;
  // StartLoading handed a request to the read thread, which has not taken it yet.
  bool m_startPending = false;
  bool m_cancelRequested = false;
  bool m_stopping = false;

  // Held while a request ends, so that ends are told in the requests' order.
  // Taken before m_requestMutex.
  std::mutex m_finishMutex;
  std::mutex m_completionsMutex;
  std::vector<SCompletion> m_completions;

  TWorkQueue<SAssetItem> m_decodeQueue;
  // Items handed to the decode thread and not yet published.
  std::atomic<size_t> m_decodesPending{0};
  std::thread m_readThread;
  std::thread m_decodeThread;
};

}  // namespace libvint
