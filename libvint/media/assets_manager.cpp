#include "libvint/media/assets_manager.h"

#include <iterator>
#include <utility>

#include "foundation/memory_mapped_file.h"
#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/media/bitmap.h"
#include "libvint/media/font_face.h"
#include "libvint/media/internal/asset_decoder.h"
#include "libvint/media/sound.h"
#include "libvint/media/texture_atlas.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver.h"

namespace libvint {

namespace {

constexpr uint32_t kPixelFormatRgba = 5;

constexpr size_t KindIndex(EAssetKind kind) { return static_cast<size_t>(kind); }

TTndString<char> StringKey(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) ? value->ToString() : TTndString<char>();
}

bool BoolKey(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) && value->ToBool();
}

// An item of a record {"id", "file", "group", "smoothing", "mipmaps", "duplicate"};
// false without an id or a file.
bool ItemFromRecord(EAssetKind kind, const CTndVariant& record, SAssetItem& item) {
  if (record.GetType() != CTndVariant::TYPE_MAP) {
    return false;
  }
  item.kind = kind;
  item.id = StringKey(record, "id");
  item.file = StringKey(record, "file");
  item.group = StringKey(record, "group");
  item.smoothing = BoolKey(record, "smoothing");
  item.mipmaps = BoolKey(record, "mipmaps");
  item.duplicate = BoolKey(record, "duplicate");
  return !item.id.empty() && !item.file.empty();
}

}  // namespace

CAssetsManager::CAssetsManager() = default;

CAssetsManager::~CAssetsManager() { StopThreads(); }

bool CAssetsManager::Initialize(IVideoDriver* driver) {
  if (driver == nullptr) {
    return false;
  }
  IVideoDriver* none = nullptr;
  if (!m_videoDriver.compare_exchange_strong(none, driver)) {
    return false;
  }
  m_loaders.RegisterBuiltInLoaders();
  if (std::shared_ptr<ITexture> dummy = driver->CreateTexture(nullptr, 1, 1, kPixelFormatRgba)) {
    const std::unique_lock<std::shared_mutex> lock(m_assetsMutex);
    m_tables[KindIndex(EAssetKind::kTexture)][kDummyTextureId].asset.texture = std::move(dummy);
  }
  if (CBoss* boss = CBoss::FindInstance()) {
    m_nextFrameListener = CEventListener::Create(CBoss::kEventNextFrame, [this](IEvent*) { OnNextFrame(); });
    boss->AddEventListener(m_nextFrameListener);
  }
  StartThreads();
  return true;
}

void CAssetsManager::RemoveAll() {
  const std::lock_guard<std::mutex> requestLock(m_requestMutex);
  if (m_state == ERequestState::kLoading) {
    return;
  }
  const std::unique_lock<std::shared_mutex> lock(m_assetsMutex);
  for (size_t kind = 0; kind < kAssetKindCount; ++kind) {
    std::vector<TTndString<char>> ids;
    for (const auto& [id, record] : m_tables[kind]) {
      ids.push_back(id);
    }
    for (const TTndString<char>& id : ids) {
      RemoveLocked(static_cast<EAssetKind>(kind), id, true);
    }
  }
  IVideoDriver* driver = GetVideoDriver();
  for (std::shared_ptr<ITexture>& texture : m_garbage) {
    driver->ReleaseTexture(std::move(texture));
  }
  m_garbage.clear();
}

void CAssetsManager::Stop() {
  StopThreads();
  const std::lock_guard<std::mutex> lock(m_requestMutex);
  // The loader threads left a running request without finishing it.
  m_state = ERequestState::kIdle;
  m_loading.store(false, std::memory_order_release);
  m_openItems.clear();
  m_startPending = false;
}

std::shared_ptr<ITexture> CAssetsManager::GetTexture(const TTndString<char>& name) const {
  if (name.empty()) {
    return nullptr;
  }
  const std::shared_lock<std::shared_mutex> lock(m_assetsMutex);
  if (const SAssetRecord* record = FindLocked(EAssetKind::kTexture, name)) {
    return record->asset.texture;
  }
  const auto frame = m_frames.find(name);
  return frame == m_frames.end() ? nullptr : frame->second.texture;
}

std::shared_ptr<ITexture> CAssetsManager::GetTexture(const TTndString<char>& assetId,
                                                     const TTndString<char>& name) const {
  const std::shared_lock<std::shared_mutex> lock(m_assetsMutex);
  if (const SAssetRecord* record = FindLocked(EAssetKind::kAtlas, assetId)) {
    if (std::shared_ptr<ITexture> picture = record->asset.atlas->GetTexture(name)) {
      return picture;
    }
  }
  const SAssetRecord* record = FindLocked(EAssetKind::kTexture, assetId);
  return record == nullptr ? nullptr : record->asset.texture;
}

bool CAssetsManager::GetTexture(std::shared_ptr<ITexture>& texture, const TTndString<char>& id) const {
  texture = GetTexture(id);
  return texture != nullptr;
}

std::shared_ptr<CTextureAtlas> CAssetsManager::GetTextureAtlas(const TTndString<char>& id) const {
  const std::shared_lock<std::shared_mutex> lock(m_assetsMutex);
  const SAssetRecord* record = FindLocked(EAssetKind::kAtlas, id);
  return record == nullptr ? nullptr : record->asset.atlas;
}

std::shared_ptr<CSound> CAssetsManager::GetSound(const TTndString<char>& id) const {
  const std::shared_lock<std::shared_mutex> lock(m_assetsMutex);
  const SAssetRecord* record = FindLocked(EAssetKind::kSound, id);
  return record == nullptr ? nullptr : record->asset.sound;
}

std::shared_ptr<CFontFace> CAssetsManager::GetFont(const TTndString<char>& id) const {
  const std::shared_lock<std::shared_mutex> lock(m_assetsMutex);
  const SAssetRecord* record = FindLocked(EAssetKind::kFont, id);
  return record == nullptr ? nullptr : record->asset.font;
}

std::shared_ptr<CBitmap> CAssetsManager::GetBitmap(const TTndString<char>& id) const {
  const std::shared_lock<std::shared_mutex> lock(m_assetsMutex);
  const SAssetRecord* record = FindLocked(EAssetKind::kBitmap, id);
  return record == nullptr ? nullptr : record->asset.bitmap;
}

std::shared_ptr<CTndMemoryMappedFile> CAssetsManager::GetMemoryFile(const TTndString<char>& idOrName) const {
  if (idOrName.empty()) {
    return nullptr;
  }
  const std::shared_lock<std::shared_mutex> lock(m_assetsMutex);
  if (const SAssetRecord* record = FindLocked(EAssetKind::kMemoryFile, idOrName)) {
    return record->asset.memoryFile;
  }
  for (const auto& [id, record] : m_tables[KindIndex(EAssetKind::kMemoryFile)]) {
    if (record.file == idOrName) {
      return record.asset.memoryFile;
    }
  }
  return nullptr;
}

bool CAssetsManager::ReleaseTexture(const TTndString<char>& id, bool force) {
  const std::unique_lock<std::shared_mutex> lock(m_assetsMutex);
  return RemoveLocked(EAssetKind::kTexture, id, force) || RemoveLocked(EAssetKind::kAtlas, id, force);
}

bool CAssetsManager::UnloadTexture(const TTndString<char>& id, bool force) { return ReleaseTexture(id, force); }

bool CAssetsManager::ReleaseMemoryFile(const TTndString<char>& id) {
  const std::unique_lock<std::shared_mutex> lock(m_assetsMutex);
  return RemoveLocked(EAssetKind::kMemoryFile, id, false);
}

void CAssetsManager::RemoveGroupResourcesByName(const TTndString<char>& group, bool force) {
  if (group.empty()) {
    return;
  }
  const std::lock_guard<std::mutex> requestLock(m_requestMutex);
  const std::unique_lock<std::shared_mutex> lock(m_assetsMutex);
  if (m_state == ERequestState::kLoading) {
    m_queuedGroupRemovals.emplace_back(group, force);
    return;
  }
  RemoveGroupLocked(group, force);
}

bool CAssetsManager::KeepGroupResources(const TTndString<char>& group) {
  const std::lock_guard<std::mutex> requestLock(m_requestMutex);
  const std::unique_lock<std::shared_mutex> lock(m_assetsMutex);
  return std::erase_if(m_queuedGroupRemovals, [&](const auto& removal) { return removal.first == group; }) > 0;
}

bool CAssetsManager::HasGroupResources(const TTndString<char>& group) const {
  if (group.empty()) {
    return false;
  }
  const std::shared_lock<std::shared_mutex> lock(m_assetsMutex);
  for (const TAssetTable& table : m_tables) {
    for (const auto& [id, record] : table) {
      if (record.group == group) {
        return true;
      }
    }
  }
  return false;
}

int32_t CAssetsManager::BeginRequest(int64_t& requestId) {
  const std::lock_guard<std::mutex> lock(m_requestMutex);
  if (GetVideoDriver() == nullptr || m_stopping) {
    return kRequestNotInitialized;
  }
  if (m_state == ERequestState::kOpen) {
    return kRequestAlreadyOpen;
  }
  if (m_state == ERequestState::kLoading) {
    return kRequestLoading;
  }
  m_state = ERequestState::kOpen;
  m_requestId = ++m_lastRequestId;
  m_openItems.clear();
  requestId = m_requestId;
  return kRequestOpened;
}

bool CAssetsManager::QueueTextureFromMemory(int64_t requestId, const void* bytes, size_t size,
                                            const TTndString<char>& textureName, const TTndString<char>& groupName,
                                            bool smoothing, bool mipmaps, bool duplicate) {
  if (bytes == nullptr || size == 0) {
    return false;
  }
  SAssetItem item;
  item.id = textureName;
  item.group = groupName;
  const auto* first = static_cast<const uint8_t*>(bytes);
  item.bytes.assign(first, first + size);
  item.fromMemory = true;
  item.smoothing = smoothing;
  item.mipmaps = mipmaps;
  item.duplicate = duplicate;
  return QueueItem(requestId, std::move(item));
}

bool CAssetsManager::QueueTextureFromFile(int64_t requestId, const TTndString<char>& path,
                                          const TTndString<char>& textureName, const TTndString<char>& groupName,
                                          bool smoothing, bool mipmaps, bool duplicate) {
  SAssetItem item;
  item.id = textureName;
  item.file = path;
  item.group = groupName;
  item.smoothing = smoothing;
  item.mipmaps = mipmaps;
  item.duplicate = duplicate;
  return QueueItem(requestId, std::move(item));
}

bool CAssetsManager::QueueAssetRecord(int64_t requestId, EAssetKind kind, const CTndVariant& record) {
  SAssetItem item;
  return ItemFromRecord(kind, record, item) && QueueItem(requestId, std::move(item));
}

bool CAssetsManager::QueueAssetLists(int64_t requestId, const CTndVariant& lists) {
  if (lists.GetType() != CTndVariant::TYPE_MAP) {
    return false;
  }
  std::vector<SAssetItem> items;
  for (size_t kind = 0; kind < kAssetKindCount; ++kind) {
    CTndVariant* list = nullptr;
    if (!lists.TryGet(TndAssetListName(static_cast<EAssetKind>(kind)), &list)) {
      continue;
    }
    for (const TndVariantPtr& record : list->GetVector()) {
      SAssetItem item;
      if (record == nullptr || !ItemFromRecord(static_cast<EAssetKind>(kind), *record, item)) {
        return false;
      }
      items.push_back(std::move(item));
    }
  }
  const std::lock_guard<std::mutex> lock(m_requestMutex);
  if (m_state != ERequestState::kOpen || requestId != m_requestId) {
    return false;
  }
  for (SAssetItem& item : items) {
    m_openItems.push_back(std::move(item));
  }
  return true;
}

bool CAssetsManager::EndRequest() {
  const std::lock_guard<std::mutex> lock(m_requestMutex);
  if (m_state != ERequestState::kOpen) {
    return false;
  }
  m_state = ERequestState::kIdle;
  m_openItems.clear();
  return true;
}

bool CAssetsManager::StartLoading() {
  {
    const std::lock_guard<std::mutex> lock(m_requestMutex);
    if (m_state != ERequestState::kOpen) {
      return false;
    }
    m_state = ERequestState::kLoading;
    m_loading.store(true, std::memory_order_release);
    m_startPending = true;
  }
  m_requestChanged.notify_all();
  return true;
}

bool CAssetsManager::CancelLoading() {
  {
    const std::lock_guard<std::mutex> lock(m_requestMutex);
    if (m_state != ERequestState::kLoading) {
      return false;
    }
    m_cancelRequested = true;
  }
  m_requestChanged.notify_all();
  return true;
}

bool CAssetsManager::CancelLoading(int64_t requestId) {
  {
    const std::lock_guard<std::mutex> lock(m_requestMutex);
    if (m_state != ERequestState::kLoading || m_requestId != requestId) {
      return false;
    }
    m_cancelRequested = true;
  }
  m_requestChanged.notify_all();
  return true;
}

bool CAssetsManager::IsLoading() const { return m_loading.load(std::memory_order_acquire); }

bool CAssetsManager::QueueItem(int64_t requestId, SAssetItem item) {
  if (item.id.empty() || (item.file.empty() && !item.fromMemory)) {
    return false;
  }
  const std::lock_guard<std::mutex> lock(m_requestMutex);
  if (m_state != ERequestState::kOpen || requestId != m_requestId) {
    return false;
  }
  m_openItems.push_back(std::move(item));
  return true;
}

void CAssetsManager::StartThreads() {
  m_readThread = std::thread([this] { ReadThreadProc(); });
  m_decodeThread = std::thread([this] { DecodeThreadProc(); });
}

void CAssetsManager::StopThreads() {
  {
    const std::lock_guard<std::mutex> lock(m_requestMutex);
    m_stopping = true;
    m_cancelRequested = true;
  }
  m_requestChanged.notify_all();
  m_decodeQueue.Close();
  for (std::thread* thread : {&m_readThread, &m_decodeThread}) {
    if (thread->joinable()) {
      thread->join();
    }
  }
}

void CAssetsManager::ReadThreadProc() {
  for (;;) {
    std::vector<SAssetItem> items;
    int64_t requestId = 0;
    {
      std::unique_lock<std::mutex> lock(m_requestMutex);
      m_requestChanged.wait(lock, [this] { return m_stopping || m_startPending; });
      if (m_stopping) {
        return;
      }
      m_startPending = false;
      items.swap(m_openItems);
      requestId = m_requestId;
    }
    std::vector<SAssetItem> toLoad = ItemsToLoad(std::move(items));
    bool canceled = false;
    {
      const std::lock_guard<std::mutex> lock(m_requestMutex);
      if (m_stopping) {
        return;
      }
      m_itemsInFlight = toLoad.size();
      canceled = m_cancelRequested;
    }
    if (toLoad.empty()) {
      Finish(requestId, canceled);
      continue;
    }
    for (size_t index = 0; index < toLoad.size(); ++index) {
      ReadItem(std::move(toLoad[index]), index + 1 == toLoad.size());
    }
  }
}

std::vector<SAssetItem> CAssetsManager::ItemsToLoad(std::vector<SAssetItem> items) {
  std::vector<SAssetItem> toLoad;
  const std::unique_lock<std::shared_mutex> lock(m_assetsMutex);
  for (SAssetItem& item : items) {
    if (!IsLoadedLocked(item) && !AliasLocked(item)) {
      toLoad.push_back(std::move(item));
    }
  }
  return toLoad;
}

void CAssetsManager::ReadItem(SAssetItem item, bool last) {
  if (IsCanceled()) {
    ItemDone();
    return;
  }
  TTndString<char> error;
  if (!CAssetDecoder::Read(item, error)) {
    TndEngineLog(TTndString<char>::Format("[CAssetsManager::ReadItem] Failed to read %s '%s': %s",
                                          TndAssetListName(item.kind), item.id.c_str(), error.c_str()));
    ItemDone();
    return;
  }
  if (!DecodesOnReadThread(item, last)) {
    m_decodesPending.fetch_add(1, std::memory_order_relaxed);
    m_decodeQueue.Push(std::move(item));
    return;
  }
  // A cancel during the read drops the item, as it does on the decode thread.
  if (!IsCanceled()) {
    DecodeAndPublish(item);
  }
  ItemDone();
}

bool CAssetsManager::DecodesOnReadThread(const SAssetItem& item, bool last) const {
  // A hand-off costs tens of microseconds, about what decoding a picture of
  // this size takes; on a loaded machine a sleeping thread may wake far
  // later. An atlas reads its page while decoding. After the last read no
  // read is left to run beside a decode.
  constexpr size_t kSmallAssetBytes = 64 * 1024;
  if (m_decodesPending.load(std::memory_order_acquire) != 0) {
    return false;
  }
  return last || (item.kind != EAssetKind::kAtlas && item.bytes.size() <= kSmallAssetBytes);
}

void CAssetsManager::DecodeThreadProc() {
  while (std::optional<SAssetItem> item = m_decodeQueue.Pop()) {
    if (!IsCanceled()) {
      DecodeAndPublish(*item);
    }
    m_decodesPending.fetch_sub(1, std::memory_order_release);
    ItemDone();
  }
}

void CAssetsManager::DecodeAndPublish(SAssetItem& item) {
  SLoadedAsset loaded;
  TTndString<char> error;
  if (!CAssetDecoder::Decode(item, *GetVideoDriver(), m_loaders, loaded, error)) {
    TndEngineLog(TTndString<char>::Format("[CAssetsManager::DecodeAndPublish] Failed to load %s '%s': %s",
                                          TndAssetListName(item.kind), item.id.c_str(), error.c_str()));
    return;
  }
  const std::unique_lock<std::shared_mutex> lock(m_assetsMutex);
  PublishLocked(item, std::move(loaded));
}

void CAssetsManager::ItemDone() {
  int64_t requestId = 0;
  bool canceled = false;
  {
    const std::lock_guard<std::mutex> lock(m_requestMutex);
    if (m_itemsInFlight == 0 || --m_itemsInFlight > 0 || m_stopping) {
      return;
    }
    requestId = m_requestId;
    canceled = m_cancelRequested;
  }
  Finish(requestId, canceled);
}

bool CAssetsManager::IsCanceled() const {
  // Only the running request has items in flight, so its flag is the one.
  const std::lock_guard<std::mutex> lock(m_requestMutex);
  return m_cancelRequested || m_stopping;
}

void CAssetsManager::Finish(int64_t requestId, bool canceled) {
  // Either loader thread may end a request, and the next one may start as
  // soon as this one is idle: its end must not be told before this one's.
  const std::lock_guard<std::mutex> finishLock(m_finishMutex);
  {
    const std::lock_guard<std::mutex> requestLock(m_requestMutex);
    m_state = ERequestState::kIdle;
    m_loading.store(false, std::memory_order_release);
    m_cancelRequested = false;
    const std::unique_lock<std::shared_mutex> lock(m_assetsMutex);
    for (const auto& [group, force] : m_queuedGroupRemovals) {
      RemoveGroupLocked(group, force);
    }
    m_queuedGroupRemovals.clear();
  }
  if (CBoss* boss = CBoss::FindInstance()) {
    CTndVariant data;
    data.SetInt64(requestId);
    boss->PostMessage(canceled ? VRM_LIBVINT_ASSETS_CANCELED : VRM_LIBVINT_ASSETS_LOADED, data);
  }
  const std::lock_guard<std::mutex> lock(m_completionsMutex);
  m_completions.push_back({requestId, canceled});
}

void CAssetsManager::OnNextFrame() {
  // The shared driver presents no frames of its own, so what it was handed
  // would wait for the engine's end. A frame after the hand-over, no window
  // draws with it any more.
  if (IVideoDriver* driver = GetVideoDriver()) driver->ReleaseIdleResources();
  std::vector<SCompletion> completions;
  {
    const std::lock_guard<std::mutex> lock(m_completionsMutex);
    completions.swap(m_completions);
  }
  for (SCompletion& completion : completions) {
    DispatchEventWith(completion.canceled ? kEventCanceled : kEventComplete, false, &completion.requestId);
  }
  const std::unique_lock<std::shared_mutex> lock(m_assetsMutex);
  IVideoDriver* driver = GetVideoDriver();
  for (auto texture = m_garbage.begin(); texture != m_garbage.end();) {
    if (texture->use_count() == 1) {
      driver->ReleaseTexture(std::move(*texture));
      texture = m_garbage.erase(texture);
    } else {
      ++texture;
    }
  }
}

bool CAssetsManager::IsLoadedLocked(const SAssetItem& item) const { return FindLocked(item.kind, item.id) != nullptr; }

bool CAssetsManager::AliasLocked(const SAssetItem& item) {
  if (item.duplicate || item.fromMemory) {
    return false;
  }
  TAssetTable& table = m_tables[KindIndex(item.kind)];
  for (const auto& [id, record] : table) {
    if (record.file == item.file) {
      SAssetRecord alias{item.file, item.group, record.asset};
      table[item.id] = std::move(alias);
      return true;
    }
  }
  return false;
}

void CAssetsManager::PublishLocked(const SAssetItem& item, SLoadedAsset asset) {
  RemoveLocked(item.kind, item.id, false);
  // Two ids of one request may name one file: the second becomes an alias,
  // and the pictures stay with the first.
  bool aliased = false;
  if (!item.duplicate && !item.fromMemory) {
    for (const auto& [id, record] : m_tables[KindIndex(item.kind)]) {
      if (record.file == item.file) {
        IVideoDriver* driver = GetVideoDriver();
        driver->ReleaseTexture(std::move(asset.texture));
        if (asset.atlas != nullptr) {
          std::shared_ptr<ITexture> page = asset.atlas->GetPage();
          asset.atlas.reset();
          driver->ReleaseTexture(std::move(page));
        }
        asset = record.asset;
        aliased = true;
        break;
      }
    }
  }
  if (item.kind == EAssetKind::kAtlas && !aliased) {
    for (const auto& [name, picture] : asset.atlas->GetTextures()) {
      m_frames[name] = SFrameRecord{item.id, picture};
    }
  }
  m_tables[KindIndex(item.kind)][item.id] = SAssetRecord{item.file, item.group, std::move(asset)};
}

bool CAssetsManager::RemoveLocked(EAssetKind kind, const TTndString<char>& id, bool force) {
  if (kind == EAssetKind::kTexture && id == kDummyTextureId) {
    return false;
  }
  TAssetTable& table = m_tables[KindIndex(kind)];
  const auto found = table.find(id);
  if (found == table.end()) {
    return false;
  }
  SLoadedAsset asset = std::move(found->second.asset);
  table.erase(found);
  if (kind == EAssetKind::kTexture) {
    CollectLocked(std::move(asset.texture), force);
  } else if (kind == EAssetKind::kAtlas) {
    for (auto frame = m_frames.begin(); frame != m_frames.end();) {
      frame = frame->second.atlasId == id ? m_frames.erase(frame) : std::next(frame);
    }
    bool aliased = false;
    for (const auto& [otherId, record] : table) {
      aliased = aliased || record.asset.atlas == asset.atlas;
    }
    if (!aliased) {
      std::shared_ptr<ITexture> page = asset.atlas->GetPage();
      asset.atlas.reset();
      CollectLocked(std::move(page), force);
    }
  }
  return true;
}

void CAssetsManager::RemoveGroupLocked(const TTndString<char>& group, bool force) {
  for (size_t kind = 0; kind < kAssetKindCount; ++kind) {
    std::vector<TTndString<char>> ids;
    for (const auto& [id, record] : m_tables[kind]) {
      if (record.group == group) {
        ids.push_back(id);
      }
    }
    for (const TTndString<char>& id : ids) {
      RemoveLocked(static_cast<EAssetKind>(kind), id, force);
    }
  }
}

void CAssetsManager::CollectLocked(std::shared_ptr<ITexture> texture, bool force) {
  if (texture == nullptr || IsTextureReferencedLocked(texture.get())) {
    return;
  }
  if (force || texture.use_count() == 1) {
    GetVideoDriver()->ReleaseTexture(std::move(texture));
    return;
  }
  m_garbage.push_back(std::move(texture));
}

const CAssetsManager::SAssetRecord* CAssetsManager::FindLocked(EAssetKind kind, const TTndString<char>& id) const {
  const TAssetTable& table = m_tables[KindIndex(kind)];
  const auto found = table.find(id);
  return found == table.end() ? nullptr : &found->second;
}

bool CAssetsManager::IsTextureReferencedLocked(const ITexture* texture) const {
  for (const auto& [id, record] : m_tables[KindIndex(EAssetKind::kTexture)]) {
    if (record.asset.texture.get() == texture) {
      return true;
    }
  }
  return false;
}

}  // namespace libvint
