#include "tndpokerlib/media/cached_assets_loading_helper.h"

#include <mutex>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/media/icached_files_service.h"
#include "tndpokerlib/media/internal/media_records.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {
namespace {

using libvint::CAssetsManager;
using libvint::EAssetKind;

libvint::CAssetsManager* EngineAssets() { return libvint::TndFindAssetsManager(); }

void AppendRecords(TndVariantVector& list, const CTndVariant& records) {
  const auto add = [&list](const CTndVariant& record, const TTndString<char>& id) {
    auto copy = std::make_shared<CTndVariant>();
    copy->DeepCopyFrom(record);
    if (!copy->HasKey("id") && !id.empty()) copy->SetKey("id", id);
    list.push_back(std::move(copy));
  };
  if (media::IsArray(records)) {
    for (const TndVariantPtr& record : records.GetVector()) {
      if (record && media::IsMap(*record)) add(*record, {});
    }
    return;
  }
  if (!media::IsMap(records)) return;
  if (records.HasKey("id")) {
    add(records, {});
    return;
  }
  for (const auto& [id, record] : records.GetMap()) {
    if (record && media::IsMap(*record)) add(*record, id);
  }
}

bool IsLoaded(const CAssetsManager& assets, EAssetKind kind, const TTndString<char>& id) {
  switch (kind) {
    case EAssetKind::kTexture:
      return assets.GetTexture(id) != nullptr;
    case EAssetKind::kAtlas:
      return assets.GetTextureAtlas(id) != nullptr;
    case EAssetKind::kSound:
      return assets.GetSound(id) != nullptr;
    case EAssetKind::kMemoryFile:
      return assets.GetMemoryFile(id) != nullptr;
    case EAssetKind::kFont:
      return assets.GetFont(id) != nullptr;
    default:
      return false;
  }
}

}  // namespace

struct CCachedAssetsLoadingHelper::SState {
  enum class EPhase { kIdle, kFetching, kWaitingForManager, kLoading };
  struct SPending {
    EAssetKind kind;
    TndVariantPtr record;
    TTndString<char> path;
  };

  std::mutex mutex;
  CCachedAssetsLoadingHelper* self = nullptr;
  std::weak_ptr<libvint::IDisplayObject> owner;
  bool hasOwner = false;
  libvint::IStage* stage = nullptr;
  TndVariantVector textures;
  TndVariantVector sounds;
  TndVariantVector memoryFiles;
  TndVariantVector fonts;
  int32_t notify = 0;
  uintptr_t userData = 0;
  TCompletionHandler handler;
  ITndCachedFilesService* files = nullptr;
  EPhase phase = EPhase::kIdle;
  // Raised by every Start and Cancel, so that answers of an earlier load are known.
  uint64_t generation = 0;
  std::vector<SPending> pending;
  size_t outstanding = 0;
  int64_t requestId = -1;
};

CCachedAssetsLoadingHelper::CCachedAssetsLoadingHelper() : CCachedAssetsLoadingHelper(nullptr) {}

CCachedAssetsLoadingHelper::CCachedAssetsLoadingHelper(ITndCachedFilesService* files)
    : m_state(std::make_shared<SState>()) {
  m_state->self = this;
  m_state->files = files;
}

CCachedAssetsLoadingHelper::CCachedAssetsLoadingHelper(libvint::IStage* stage, const CTndVariant& textures,
                                                       const CTndVariant& memoryFiles, ITndCachedFilesService* files)
    : CCachedAssetsLoadingHelper(files) {
  SetStage(stage);
  SetTextures(textures);
  SetMemoryFiles(memoryFiles);
}

CCachedAssetsLoadingHelper::~CCachedAssetsLoadingHelper() {
  {
    const std::lock_guard lock(m_state->mutex);
    m_state->handler = nullptr;
    m_state->notify = 0;
  }
  Cancel();
  if (m_listenedManager != nullptr && EngineAssets() == m_listenedManager) {
    m_listenedManager->RemoveEventListener(m_onComplete);
    m_listenedManager->RemoveEventListener(m_onCanceled);
    libvint::CBoss::FindInstance()->RemoveEventListener(m_onFrame);
  }
  const std::lock_guard lock(m_state->mutex);
  m_state->self = nullptr;
}

void CCachedAssetsLoadingHelper::SetOwner(libvint::IDisplayObject* owner, libvint::IStage* stage) {
  const std::lock_guard lock(m_state->mutex);
  if (m_state->phase != SState::EPhase::kIdle) return;
  m_state->owner = owner ? owner->GetSharedPtr() : nullptr;
  m_state->hasOwner = owner != nullptr;
  m_state->stage = stage;
}

void CCachedAssetsLoadingHelper::SetTextures(const CTndVariant& records) {
  const std::lock_guard lock(m_state->mutex);
  if (m_state->phase != SState::EPhase::kIdle) return;
  m_state->textures.clear();
  AppendRecords(m_state->textures, records);
}

void CCachedAssetsLoadingHelper::AddTextures(const CTndVariant& records) {
  const std::lock_guard lock(m_state->mutex);
  if (m_state->phase != SState::EPhase::kIdle) return;
  AppendRecords(m_state->textures, records);
}

void CCachedAssetsLoadingHelper::SetSounds(const CTndVariant& records) {
  const std::lock_guard lock(m_state->mutex);
  if (m_state->phase != SState::EPhase::kIdle) return;
  m_state->sounds.clear();
  AppendRecords(m_state->sounds, records);
}

void CCachedAssetsLoadingHelper::SetMemoryFiles(const CTndVariant& records) {
  const std::lock_guard lock(m_state->mutex);
  if (m_state->phase != SState::EPhase::kIdle) return;
  m_state->memoryFiles.clear();
  AppendRecords(m_state->memoryFiles, records);
}

void CCachedAssetsLoadingHelper::SetFonts(const CTndVariant& records) {
  const std::lock_guard lock(m_state->mutex);
  if (m_state->phase != SState::EPhase::kIdle) return;
  m_state->fonts.clear();
  AppendRecords(m_state->fonts, records);
}

void CCachedAssetsLoadingHelper::SetNotifyOwner(int32_t notify) {
  const std::lock_guard lock(m_state->mutex);
  if (m_state->phase == SState::EPhase::kIdle) m_state->notify = notify;
}

void CCachedAssetsLoadingHelper::SetUserData(uintptr_t value) {
  const std::lock_guard lock(m_state->mutex);
  if (m_state->phase == SState::EPhase::kIdle) m_state->userData = value;
}

uintptr_t CCachedAssetsLoadingHelper::GetUserData() const {
  const std::lock_guard lock(m_state->mutex);
  return m_state->userData;
}

bool CCachedAssetsLoadingHelper::IsBusy() const {
  const std::lock_guard lock(m_state->mutex);
  return m_state->phase != SState::EPhase::kIdle;
}

void CCachedAssetsLoadingHelper::SetCompletionHandler(TCompletionHandler handler) {
  const std::lock_guard lock(m_state->mutex);
  if (m_state->phase == SState::EPhase::kIdle) m_state->handler = std::move(handler);
}

int64_t CCachedAssetsLoadingHelper::GetRequestId() const {
  const std::lock_guard lock(m_state->mutex);
  return m_state->requestId;
}

void CCachedAssetsLoadingHelper::ListenToAssetsManager() {
  CAssetsManager* assets = EngineAssets();
  if (assets == nullptr || assets == m_listenedManager) return;
  const std::weak_ptr<SState> weak = m_state;
  const auto ended = [weak](bool canceled) {
    return [weak, canceled](libvint::IEvent* event) {
      const std::shared_ptr<SState> state = weak.lock();
      const auto* requestId = static_cast<const int64_t*>(event ? event->GetData() : nullptr);
      if (state && requestId) OnRequestEnded(state, *requestId, canceled);
    };
  };
  m_onComplete = libvint::CEventListener::Create(CAssetsManager::kEventComplete, ended(false));
  m_onCanceled = libvint::CEventListener::Create(CAssetsManager::kEventCanceled, ended(true));
  assets->AddEventListener(m_onComplete);
  assets->AddEventListener(m_onCanceled);
  m_listenedManager = assets;
  // A request closed without loading ends without an event: a waiting load
  // tries again on every frame as well.
  m_onFrame = libvint::CEventListener::Create(libvint::CBoss::kEventNextFrame, [weak](libvint::IEvent*) {
    const std::shared_ptr<SState> state = weak.lock();
    if (!state) return;
    bool waiting = false;
    {
      const std::lock_guard lock(state->mutex);
      waiting = state->phase == SState::EPhase::kWaitingForManager;
    }
    if (waiting) BeginRequest(state);
  });
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) boss->AddEventListener(m_onFrame);
}

bool CCachedAssetsLoadingHelper::Start() {
  CAssetsManager* assets = EngineAssets();
  if (assets == nullptr) return false;
  ListenToAssetsManager();
  std::vector<SState::SPending> pending;
  uint64_t generation = 0;
  ITndCachedFilesService* files = nullptr;
  {
    const std::lock_guard lock(m_state->mutex);
    if (m_state->phase != SState::EPhase::kIdle) return false;
    const auto collect = [&](const TndVariantVector& records, EAssetKind kind) {
      for (const TndVariantPtr& record : records) {
        const TTndString<char> id = media::TextMember(*record, "id", "");
        const TTndString<char> file = media::TextMember(*record, "file", "");
        if (id.empty() || file.empty()) continue;
        const EAssetKind actual = kind == EAssetKind::kTexture && file.ends_with(".xml") ? EAssetKind::kAtlas : kind;
        if (!IsLoaded(*assets, actual, id)) pending.push_back({actual, record, {}});
      }
    };
    collect(m_state->textures, EAssetKind::kTexture);
    collect(m_state->sounds, EAssetKind::kSound);
    collect(m_state->memoryFiles, EAssetKind::kMemoryFile);
    collect(m_state->fonts, EAssetKind::kFont);
    if (!pending.empty()) {
      if (m_state->files == nullptr) TndQueryPokerService(kTndCachedFilesServiceGuid, &m_state->files);
      files = m_state->files;
      generation = ++m_state->generation;
      m_state->phase = SState::EPhase::kFetching;
      m_state->pending = pending;
      m_state->outstanding = pending.size();
    }
  }
  if (pending.empty()) {
    Post(m_state, VRM_TNDPOKERLIB_CACHED_ASSETS_READY);
    DispatchEventWith(kEventNoAssetsForEnqueue, false, this);
    TCompletionHandler handler;
    {
      const std::lock_guard lock(m_state->mutex);
      handler = m_state->handler;
    }
    if (handler) handler(this, true);
    return true;
  }
  const std::weak_ptr<SState> weak = m_state;
  for (size_t index = 0; index < pending.size(); ++index) {
    const TTndString<char> file = media::TextMember(*pending[index].record, "file", "");
    const auto arrived = [weak, generation, index](const STndRequestedCachedFileDataResponse& response) {
      if (const std::shared_ptr<SState> state = weak.lock()) {
        FileArrived(state, generation, index, response.localFilePath);
      }
    };
    if (files == nullptr && media::IsLocalPath(file)) {
      // Local files need no web cache.
      FileArrived(m_state, generation, index, file);
      continue;
    }
    if (files == nullptr || !files->RequestFile({file, nullptr}, arrived)) {
      libvint::TndEngineLog(TTndString<char>::Format("[CCachedAssetsLoadingHelper::Start] No file for the asset \"%s\"",
                                                     media::TextMember(*pending[index].record, "id", "").c_str()));
      FileArrived(m_state, generation, index, {});
    }
  }
  return true;
}

void CCachedAssetsLoadingHelper::FileArrived(const std::shared_ptr<SState>& state, uint64_t generation, size_t index,
                                             const TTndString<char>& path) {
  {
    const std::lock_guard lock(state->mutex);
    if (state->generation != generation || state->phase != SState::EPhase::kFetching) return;
    if (index >= state->pending.size() || state->outstanding == 0) return;
    state->pending[index].path = path;
    if (--state->outstanding > 0) return;
  }
  BeginRequest(state);
}

void CCachedAssetsLoadingHelper::BeginRequest(const std::shared_ptr<SState>& state) {
  CAssetsManager* assets = EngineAssets();
  bool failed = false;
  {
    const std::lock_guard lock(state->mutex);
    if (state->phase != SState::EPhase::kFetching && state->phase != SState::EPhase::kWaitingForManager) return;
    int64_t requestId = 0;
    const int32_t answer = assets ? assets->BeginRequest(requestId) : CAssetsManager::kRequestNotInitialized;
    if (answer == CAssetsManager::kRequestAlreadyOpen || answer == CAssetsManager::kRequestLoading) {
      // Another request holds the manager: tried again when it ends.
      state->phase = SState::EPhase::kWaitingForManager;
      return;
    }
    if (answer == CAssetsManager::kRequestOpened) {
      for (const SState::SPending& item : state->pending) {
        if (item.path.empty()) continue;
        CTndVariant record;
        record.DeepCopyFrom(*item.record);
        record.SetKey("file", item.path);
        assets->QueueAssetRecord(requestId, item.kind, record);
      }
      state->requestId = requestId;
      state->phase = SState::EPhase::kLoading;
      failed = !assets->StartLoading();
      if (failed) assets->EndRequest();
    } else {
      failed = true;
    }
    if (failed) state->phase = SState::EPhase::kIdle;
  }
  if (!failed) return;
  libvint::TndEngineLog("[CCachedAssetsLoadingHelper::Start] The assets manager took no request");
  Post(state, VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED);
}

void CCachedAssetsLoadingHelper::OnRequestEnded(const std::shared_ptr<SState>& state, int64_t requestId,
                                                bool canceled) {
  {
    const std::lock_guard lock(state->mutex);
    const bool waiting = state->phase == SState::EPhase::kWaitingForManager;
    if (!waiting && (state->phase != SState::EPhase::kLoading || state->requestId != requestId)) return;
    if (!waiting) state->phase = SState::EPhase::kIdle;
    if (waiting) requestId = 0;
  }
  if (requestId == 0) {
    // Another request ended: the manager is free for ours.
    BeginRequest(state);
    return;
  }
  Post(state, canceled ? VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED : VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE);
}

void CCachedAssetsLoadingHelper::Cancel() {
  bool cancelAtManager = false;
  bool endedHere = false;
  int64_t requestId = -1;
  {
    const std::lock_guard lock(m_state->mutex);
    switch (m_state->phase) {
      case SState::EPhase::kIdle:
        return;
      case SState::EPhase::kLoading:
        cancelAtManager = true;
        requestId = m_state->requestId;
        break;
      case SState::EPhase::kFetching:
      case SState::EPhase::kWaitingForManager:
        m_state->phase = SState::EPhase::kIdle;
        endedHere = true;
        break;
    }
    ++m_state->generation;
    m_state->pending.clear();
    m_state->outstanding = 0;
  }
  if (cancelAtManager) {
    CAssetsManager* assets = EngineAssets();
    // A request that ended meanwhile reports its completion instead, and the
    // next one, another owner's, goes on.
    if (assets != nullptr) assets->CancelLoading(requestId);
    return;
  }
  if (endedHere) Post(m_state, VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED);
}

void CCachedAssetsLoadingHelper::Post(const std::shared_ptr<SState>& state, uint32_t id) {
  std::shared_ptr<libvint::IDisplayObject> owner;
  libvint::IStage* stage = nullptr;
  bool hasOwner = false;
  TCompletionHandler handler;
  CCachedAssetsLoadingHelper* self = nullptr;
  const bool completed = id == VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE;
  {
    const std::lock_guard lock(state->mutex);
    const bool ownMessage = id == VRM_TNDPOKERLIB_CACHED_ASSETS_READY || state->notify != 0;
    if (id != VRM_TNDPOKERLIB_CACHED_ASSETS_READY) handler = state->handler;
    if (!ownMessage || state->self == nullptr) id = 0;
    owner = state->owner.lock();
    hasOwner = state->hasOwner;
    stage = state->stage;
    self = state->self;
  }
  if (id != 0) {
    CTndVariant data;
    data.SetOpaque(reinterpret_cast<uintptr_t>(self));
    libvint::IStage* ownerStage = owner ? owner->GetStage() : nullptr;
    libvint::IStage* via = ownerStage ? ownerStage : stage;
    libvint::IWindow* window = via ? via->GetWindow() : nullptr;
    std::shared_ptr<libvint::IDisplayObject> sender = owner;
    if (!sender && stage != nullptr) {
      if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(stage)) sender = stageObject->GetSharedPtr();
    }
    if (window != nullptr) {
      window->PostMessage(sender, id, data);
    } else if (!hasOwner && stage == nullptr) {
      if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) boss->PostMessage(id, data);
    }
  }
  if (handler && self != nullptr) handler(self, completed);
}

}  // namespace tndpokerlib
