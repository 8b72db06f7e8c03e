#include "app/casino/cip_game_icon_loader.h"

#include <algorithm>
#include <utility>

#include "foundation/variant.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/ijuggler.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/tree_lock.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/media/icached_files_service.h"

namespace {

constexpr size_t kMaxIconNameLength = 64;

bool IsIconCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

void ForgetImage(std::vector<std::weak_ptr<libvint::CImage>>& waiting, const libvint::CImage* image) {
  const auto found = std::find_if(waiting.begin(), waiting.end(), [image](const std::weak_ptr<libvint::CImage>& held) {
    const auto live = held.lock();
    return live.get() == image;
  });
  if (found != waiting.end()) waiting.erase(found);
}

}  // namespace

std::shared_ptr<CCIPGameIconLoader> CCIPGameIconLoader::Create(SContext context, const TTndString<char>& locationPath) {
  if (context.files == nullptr || context.assets == nullptr) return nullptr;
  return std::shared_ptr<CCIPGameIconLoader>(new CCIPGameIconLoader(std::move(context), locationPath));
}

CCIPGameIconLoader::CCIPGameIconLoader(SContext context, TTndString<char> locationPath)
    : m_context(std::move(context)), m_locationPath(std::move(locationPath)) {}

CCIPGameIconLoader::~CCIPGameIconLoader() {
  for (const auto& listener : {m_completeListener, m_canceledListener}) {
    if (listener) m_context.assets->RemoveEventListener(listener);
  }
}

bool CCIPGameIconLoader::IsIconName(const TTndString<char>& name) {
  return !name.empty() && name.size() <= kMaxIconNameLength && std::all_of(name.begin(), name.end(), IsIconCharacter);
}

TTndString<char> CCIPGameIconLoader::TextureName(const TTndString<char>& name, bool category) {
  return TTndString<char>("iconCipLobby") + (category ? "Category-" : "Home-") + name;
}

TTndString<char> CCIPGameIconLoader::FileLocation(const TTndString<char>& name, bool category) const {
  return m_locationPath + "cip_gameicon_lobby_" + (category ? "category_" : "home_") + name + ".png";
}

void CCIPGameIconLoader::LoadGameIcon(const TTndString<char>& name, bool category,
                                      const std::shared_ptr<libvint::CImage>& image) {
  if (!image) return;
  DetachImage(image.get());
  // A name that cannot be a file name shows no icon rather than a stale one.
  if (!IsIconName(name)) {
    image->SetTexture(nullptr);
    return;
  }
  const TTndString<char> textureName = TextureName(name, category);
  if (const std::shared_ptr<libvint::ITexture> texture = m_context.assets->GetTexture(textureName)) {
    image->SetTexture(texture);
    image->SetIgnoreLayoutRequests(false);
    return;
  }
  // Until its texture comes the cell keeps its size.
  image->SetIgnoreLayoutRequests(true);
  image->SetTexture(nullptr);
  {
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_pending.find(textureName); found != m_pending.end()) {
      found->second->waiting.push_back(image);
      return;
    }
    for (const auto& request : m_inFlight) {
      if (request->textureName != textureName) continue;
      request->waiting.push_back(image);
      return;
    }
    auto request = std::make_unique<SRequest>();
    request->textureName = textureName;
    request->waiting.push_back(image);
    m_pending[textureName] = std::move(request);
    ++m_requestedFiles;
  }
  Request(textureName, FileLocation(name, category));
}

void CCIPGameIconLoader::Request(const TTndString<char>& textureName, const TTndString<char>& location) {
  tndpokerlib::STndRequestedCachedFile file;
  file.file = location;
  const std::weak_ptr<CCIPGameIconLoader> self = weak_from_this();
  // The service may answer within the call, on this thread.
  const bool asked = m_context.files->RequestFile(
      file, [self, textureName](const tndpokerlib::STndRequestedCachedFileDataResponse& response) {
        if (const auto loader = self.lock()) loader->OnFileResponse(textureName, response);
      });
  if (asked) return;
  // Nothing will answer: the request completes empty and shows no texture.
  tndpokerlib::STndRequestedCachedFileDataResponse failed;
  OnFileResponse(textureName, failed);
}

void CCIPGameIconLoader::OnFileResponse(const TTndString<char>& textureName,
                                        const tndpokerlib::STndRequestedCachedFileDataResponse& response) {
  {
    const std::lock_guard lock(m_mutex);
    const auto found = m_pending.find(textureName);
    if (found == m_pending.end()) return;
    SRequest& request = *found->second;
    if (response.localFilePath.empty()) {
      if (response.data != nullptr) request.bytes.assign(response.data, response.data + response.size);
    } else {
      request.localFile = response.localFilePath;
    }
    request.completed = true;
  }
  ProcessDownloadedIcons();
}

void CCIPGameIconLoader::ProcessDownloadedIcons() {
  // Listening before the load starts: its end is told at the main thread's
  // next frame, which may come before this thread goes on.
  Listen();
  bool started = false;
  bool waiting = false;
  {
    const std::lock_guard lock(m_mutex);
    // One batch at a time; what finished meanwhile waits for the next one.
    if (m_assetRequestId >= 0) return;
    const bool anyCompleted =
        std::any_of(m_pending.begin(), m_pending.end(), [](const auto& entry) { return entry.second->completed; });
    if (!anyCompleted) return;
    int64_t id = 0;
    if (m_context.assets->BeginRequest(id) == libvint::CAssetsManager::kRequestOpened) {
      bool queued = false;
      for (auto entry = m_pending.begin(); entry != m_pending.end();) {
        if (!entry->second->completed) {
          ++entry;
          continue;
        }
        SRequest& request = *entry->second;
        if (!request.localFile.empty()) {
          queued |= m_context.assets->QueueTextureFromFile(id, request.localFile, request.textureName, kAssetGroup,
                                                           true, true, true);
        } else if (!request.bytes.empty()) {
          queued |= m_context.assets->QueueTextureFromMemory(id, request.bytes.data(), request.bytes.size(),
                                                             request.textureName, kAssetGroup, true, true, true);
        }
        m_inFlight.push_back(std::move(entry->second));
        entry = m_pending.erase(entry);
      }
      if (queued && m_context.assets->StartLoading()) {
        m_assetRequestId = id;
        started = true;
      } else {
        m_context.assets->EndRequest();
      }
    }
    waiting =
        std::any_of(m_pending.begin(), m_pending.end(), [](const auto& entry) { return entry.second->completed; });
  }
  if (started) return;
  // Nothing loads: the failed downloads end now, a busy manager is asked again.
  ApplyLoadedIcons();
  if (waiting) RetryLater();
}

void CCIPGameIconLoader::Listen() {
  const std::lock_guard lock(m_mutex);
  if (m_completeListener) return;
  const std::weak_ptr<CCIPGameIconLoader> self = weak_from_this();
  m_completeListener =
      libvint::CEventListener::Create(libvint::CAssetsManager::kEventComplete, [self](libvint::IEvent* e) {
        if (const auto loader = self.lock()) loader->OnTexturesEnded(e, true);
      });
  m_canceledListener =
      libvint::CEventListener::Create(libvint::CAssetsManager::kEventCanceled, [self](libvint::IEvent* e) {
        if (const auto loader = self.lock()) loader->OnTexturesEnded(e, false);
      });
  m_context.assets->AddEventListener(m_completeListener);
  m_context.assets->AddEventListener(m_canceledListener);
}

void CCIPGameIconLoader::OnTexturesEnded(libvint::IEvent* event, bool completed) {
  if (event == nullptr || event->GetData() == nullptr) return;
  const int64_t id = *static_cast<const int64_t*>(event->GetData());
  {
    const std::lock_guard lock(m_mutex);
    if (m_assetRequestId < 0 || id != m_assetRequestId) return;
    if (!completed) {
      // The in-flight icons stay and go with the next batch.
      m_assetRequestId = -1;
      for (auto& request : m_inFlight) {
        request->completed = true;
        TTndString<char> name = request->textureName;
        m_pending[name] = std::move(request);
      }
      m_inFlight.clear();
    }
  }
  if (completed) {
    ApplyLoadedIcons();
    ProcessDownloadedIcons();
    return;
  }
  RetryLater();
}

void CCIPGameIconLoader::ApplyLoadedIcons() {
  std::vector<std::unique_ptr<SRequest>> done;
  {
    const std::lock_guard lock(m_mutex);
    done.swap(m_inFlight);
    m_assetRequestId = -1;
  }
  if (done.empty()) return;
  const std::shared_ptr<libvint::CDisplayObject> stage = m_context.stage ? m_context.stage() : nullptr;
  if (!stage) return;
  const libvint::CTreeLock lock(*stage);
  for (const auto& request : done) {
    const std::shared_ptr<libvint::ITexture> texture = m_context.assets->GetTexture(request->textureName);
    if (!texture) continue;
    for (const auto& held : request->waiting) {
      const std::shared_ptr<libvint::CImage> image = held.lock();
      if (!image) continue;
      image->SetTexture(texture);
      image->SetIgnoreLayoutRequests(false);
    }
  }
}

void CCIPGameIconLoader::RetryLater() {
  libvint::IJuggler* juggler = m_context.juggler ? m_context.juggler() : nullptr;
  if (juggler == nullptr) return;
  const std::weak_ptr<CCIPGameIconLoader> self = weak_from_this();
  auto retry = juggler->DelayCall(
      [self](const CTndVariant&) {
        if (const auto loader = self.lock()) loader->ProcessDownloadedIcons();
      },
      kRetryMs, CTndVariant());
  const std::lock_guard lock(m_mutex);
  m_retry = std::move(retry);
}

void CCIPGameIconLoader::DetachImage(const libvint::CImage* image) {
  const std::lock_guard lock(m_mutex);
  for (auto& [name, request] : m_pending) ForgetImage(request->waiting, image);
  for (auto& request : m_inFlight) ForgetImage(request->waiting, image);
}

void CCIPGameIconLoader::ReleaseIconRequests() {
  std::shared_ptr<libvint::CEventListener> complete;
  std::shared_ptr<libvint::CEventListener> canceled;
  {
    const std::lock_guard lock(m_mutex);
    complete = std::move(m_completeListener);
    canceled = std::move(m_canceledListener);
    m_assetRequestId = -1;
    m_retry.reset();
    // Nothing awaits the running load's end any more: an icon asked again
    // is fetched anew rather than waiting on a request nobody applies.
    m_inFlight.clear();
    for (auto entry = m_pending.begin(); entry != m_pending.end();) {
      auto& waiting = entry->second->waiting;
      waiting.erase(std::remove_if(waiting.begin(), waiting.end(), [](const auto& held) { return held.expired(); }),
                    waiting.end());
      entry = waiting.empty() ? m_pending.erase(entry) : std::next(entry);
    }
  }
  for (const auto& listener : {complete, canceled}) {
    if (listener) m_context.assets->RemoveEventListener(listener);
  }
}

size_t CCIPGameIconLoader::GetPendingCount() {
  const std::lock_guard lock(m_mutex);
  return m_pending.size();
}

size_t CCIPGameIconLoader::GetInFlightCount() {
  const std::lock_guard lock(m_mutex);
  return m_inFlight.size();
}

size_t CCIPGameIconLoader::GetRequestedFileCount() {
  const std::lock_guard lock(m_mutex);
  return m_requestedFiles;
}
