#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"
#include "tndpokerlib/poker_message_ids.h"

namespace libvint {
class CAssetsManager;
class CEventListener;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class ITndCachedFilesService;

// A queued loader of cached assets for one owner: its texture (and atlas:
// a "file" ending in ".xml"), sound, memory-file and font records {"id", "file",
// "smoothing", "mipmaps", "duplicate", "group"} are fetched through the
// cached-files service and loaded into the engine's assets manager under
// their ids as one request, which waits while another request holds the
// manager. The assets manager reports the end with 4099 / 4100 and the
// request id. Setters are ignored while it is busy. Created and deleted by
// its user (deleting it cancels what is pending; file answers that come
// later reach nobody). Setters and Start on the owner's thread; file answers
// on the download thread; the end on the main thread's "next_frame".
//   m_loader.SetOwner(root, stage);
//   m_loader.SetTextures(assetLists);
//   m_loader.Start();  // then 108193 (data: &m_loader), or 4099 with m_loader.GetRequestId()
class CCachedAssetsLoadingHelper : public libvint::CEventDispatcher {
 public:
  static constexpr const char* kEventNoAssetsForEnqueue = "eventNoAssetsForEnqueue";
  // For the media services that load through a loader: called on the main
  // thread (or within Start when nothing had to be loaded) with whether the
  // load completed rather than being cancelled.
  using TCompletionHandler = std::function<void(CCachedAssetsLoadingHelper* loader, bool completed)>;

  // The cached-files service is looked up in the service container at Start.
  CCachedAssetsLoadingHelper();
  // With the service to use (not owned; outlives the loader).
  explicit CCachedAssetsLoadingHelper(ITndCachedFilesService* files);
  // With its stage, its texture list and its shared-memory file list.
  CCachedAssetsLoadingHelper(libvint::IStage* stage, const CTndVariant& textures, const CTndVariant& memoryFiles,
                             ITndCachedFilesService* files = nullptr);
  ~CCachedAssetsLoadingHelper() override;
  CCachedAssetsLoadingHelper(const CCachedAssetsLoadingHelper&) = delete;
  CCachedAssetsLoadingHelper& operator=(const CCachedAssetsLoadingHelper&) = delete;

  // The object (held weakly) and stage through which its messages go.
  void SetOwner(libvint::IDisplayObject* owner, libvint::IStage* stage = nullptr);
  void SetMessageTarget(libvint::IDisplayObject* owner) { SetOwner(owner); }
  void SetOwnerObject(libvint::IDisplayObject* owner) { SetOwner(owner); }
  void SetTarget(libvint::IStage* stage) { SetOwner(nullptr, stage); }
  void SetStage(libvint::IStage* stage) { SetOwner(nullptr, stage); }

  // A vector of records, one record, or a record of records by id; copied.
  void SetTextures(const CTndVariant& records);
  void SetAssets(const CTndVariant& records) { SetTextures(records); }
  void SetAssetDefinitions(const CTndVariant& records) { SetTextures(records); }
  // Appends to the texture list.
  void AddTextures(const CTndVariant& records);
  void AddAssets(const CTndVariant& records) { AddTextures(records); }
  void SetSounds(const CTndVariant& records);
  void SetMemoryFiles(const CTndVariant& records);
  void SetFonts(const CTndVariant& records);

  // Non-zero: 108207 / 108208 are posted too.
  void SetNotifyOwner(int32_t notify);
  void SetNotifyOnCompletion(bool notify) { SetNotifyOwner(notify ? 1 : 0); }
  void SetUserData(uintptr_t value);
  uintptr_t GetUserData() const;
  bool IsBusy() const;
  void SetCompletionHandler(TCompletionHandler handler);

  // True when the load was started or everything was present (108193 and
  // "eventNoAssetsForEnqueue"); false while busy or without an assets manager.
  bool Start();
  bool StartLoading() { return Start(); }
  // Stops a load in progress: pending file answers are dropped and a running
  // assets-manager request is cancelled (4100, then 108208 with notification).
  void Cancel();
  // The assets-manager request of the current or last load; -1 before one.
  int64_t GetRequestId() const;

 private:
  struct SState;

  static void FileArrived(const std::shared_ptr<SState>& state, uint64_t generation, size_t index,
                          const TTndString<char>& path);
  static void BeginRequest(const std::shared_ptr<SState>& state);
  static void OnRequestEnded(const std::shared_ptr<SState>& state, int64_t requestId, bool canceled);
  static void Post(const std::shared_ptr<SState>& state, uint32_t id);
  void ListenToAssetsManager();

  std::shared_ptr<SState> m_state;
  libvint::CAssetsManager* m_listenedManager = nullptr;
  std::shared_ptr<libvint::CEventListener> m_onComplete;
  std::shared_ptr<libvint::CEventListener> m_onCanceled;
  std::shared_ptr<libvint::CEventListener> m_onFrame;
};

}  // namespace tndpokerlib
