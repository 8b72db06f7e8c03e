#include "tndpokerlib/shell/app_game_module_base.h"

#include <algorithm>
#include <cmath>
#include <shared_mutex>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/window.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/media/asset_kind.h"
#include "tndpokerlib/shell/escape_key.h"

namespace tndpokerlib {

namespace {

std::shared_mutex& FilterLock() {
  static std::shared_mutex lock;
  return lock;
}

CTndAppGameModuleBase::TAvailabilityFilter& Filter() {
  static CTndAppGameModuleBase::TAvailabilityFilter filter;
  return filter;
}

bool PassesAvailability(const CTndVariant& filter) {
  const std::shared_lock lock(FilterLock());
  return !Filter() || Filter()(filter);
}

float PositiveFloat(const CTndVariant& record, const char* key, bool& ok) {
  CTndVariant* value = nullptr;
  if (!record.TryGet(key, &value)) return 0.0f;
  const float number = value->ToFloat();
  if (!(number > 0.0f) || !std::isfinite(number)) ok = false;
  return number;
}

}  // namespace

CTndAppGameModuleBase::SDesignedViewport CTndAppGameModuleBase::DefaultLandscapeViewport() {
  return {2048, 1152, 2560, 1536, 4.0f / 3.0f, 20.0f / 9.0f};
}

CTndAppGameModuleBase::SDesignedViewport CTndAppGameModuleBase::DefaultPortraitViewport() {
  return {1152, 2048, 1536, 2560, 0.45f, 0.75f};
}

void CTndAppGameModuleBase::SetAvailabilityFilter(TAvailabilityFilter filter) {
  const std::unique_lock lock(FilterLock());
  Filter() = std::move(filter);
}

CTndAppGameModuleBase::CTndAppGameModuleBase() = default;

CTndAppGameModuleBase::~CTndAppGameModuleBase() {
  RemovePortraitStage();
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return;
  for (const auto& listener : {m_pauseListener, m_resumeListener, m_orientationListener}) {
    if (listener) boss->RemoveEventListener(listener);
  }
}

bool CTndAppGameModuleBase::Initialize(libvint::IStage* stage, void*) {
  if (stage == nullptr) return false;
  m_stage.Reset(stage);
  ListenOnce();
  if (libvint::CDevice::GetInstance()->GetDeviceClass() == 0) return false;
  libvint::IWindow* window = stage->GetWindow();
  if (window != nullptr && m_portraitStage.Address() == nullptr) {
    libvint::IStage* portrait = window->CreateStage();
    if (portrait != nullptr) {
      portrait->SetInUse(true);
      portrait->SetActive(false);
    }
    m_portraitStage.Reset(portrait);
  }
  ApplyDesignedSizes();
  return true;
}

void CTndAppGameModuleBase::RemovePortraitStage() {
  const std::shared_ptr<libvint::IStage> stage = m_portraitStage.Share();
  m_portraitStage.Reset();
  if (stage != nullptr && stage->GetWindow() != nullptr) stage->GetWindow()->RemoveStage(stage.get());
}

bool CTndAppGameModuleBase::Start(libvint::IStage* stage, const int64_t* moduleId) {
  if (stage == nullptr) return false;
  {
    const std::lock_guard lock(m_moduleMutex);
    if (m_stage.Address() == nullptr) m_stage.Reset(stage);
    if (moduleId != nullptr) m_moduleId = *moduleId;
  }
  for (const auto& own : {m_stage.Share(), m_portraitStage.Share()}) {
    if (own) own->SetInUse(true);
  }
  ListenOnce();
  return true;
}

void CTndAppGameModuleBase::ListenOnce() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return;
  const std::lock_guard lock(m_moduleMutex);
  if (m_pauseListener) return;
  m_pauseListener =
      libvint::CEventListener::Create(libvint::CBoss::kEventAppPause, [this](libvint::IEvent*) { OnAppPause(); });
  m_resumeListener =
      libvint::CEventListener::Create(libvint::CBoss::kEventAppResume, [this](libvint::IEvent*) { OnAppResume(); });
  boss->AddEventListener(m_pauseListener);
  boss->AddEventListener(m_resumeListener);
}

void CTndAppGameModuleBase::RegisterOrientationListener() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return;
  const std::lock_guard lock(m_moduleMutex);
  if (m_orientationListener) return;
  m_orientationListener = libvint::CEventListener::Create(
      kEventDeviceOrientationChanged, [this](libvint::IEvent* event) { OnDeviceOrientationChanged(event); });
  boss->AddEventListener(m_orientationListener);
}

void CTndAppGameModuleBase::ApplyDesignedSizes() {
  const std::lock_guard lock(m_moduleMutex);
  if (const auto stage = m_stage.Share()) stage->SetDesignSize(m_landscapeViewport.width, m_landscapeViewport.height);
  if (const auto portrait = m_portraitStage.Share()) {
    portrait->SetDesignSize(m_portraitViewport.width, m_portraitViewport.height);
  }
}

void CTndAppGameModuleBase::ShowGameModuleStages(bool show) {
  int32_t orientation = 0;
  {
    const std::lock_guard lock(m_moduleMutex);
    m_shown = show;
    orientation = m_orientation;
    if (!show) {
      for (const auto& own : {m_stage.Share(), m_portraitStage.Share()}) {
        if (own) own->SetActive(false);
      }
      return;
    }
  }
  ShowStagesByDeviceOrientation(orientation);
}

void CTndAppGameModuleBase::ShowStagesByDeviceOrientation(int32_t orientation) {
  const std::lock_guard lock(m_moduleMutex);
  const std::shared_ptr<libvint::IStage> landscape = m_stage.Share();
  const std::shared_ptr<libvint::IStage> portraitStage = m_portraitStage.Share();
  const bool portrait = orientation == kOrientationPortrait && portraitStage != nullptr;
  if (landscape != nullptr) landscape->SetActive(!portrait);
  if (portraitStage != nullptr) portraitStage->SetActive(portrait);
}

void CTndAppGameModuleBase::GetStages(std::vector<libvint::IStage*>& stages) {
  const std::lock_guard lock(m_moduleMutex);
  for (libvint::IStage* own : {m_stage.Get(), m_portraitStage.Get()}) {
    if (own != nullptr) stages.push_back(own);
  }
}

libvint::IStage* CTndAppGameModuleBase::GetActiveStage() {
  libvint::IStage* portrait = m_portraitStage.Get();
  if (m_orientation == kOrientationPortrait && portrait != nullptr) return portrait;
  return m_stage.Get();
}

bool CTndAppGameModuleBase::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId == nullptr || out == nullptr) return false;
  if (std::string_view(interfaceId) != libvint::ILibVintaroUnknown::kInterfaceId) return false;
  *out = static_cast<libvint::ILibVintaroUnknown*>(this);
  return true;
}

void CTndAppGameModuleBase::SetActive(bool active) {
  {
    const std::lock_guard lock(m_moduleMutex);
    m_active = active;
  }
  ShowGameModuleStages(active);
}

bool CTndAppGameModuleBase::IsActive() const {
  const std::lock_guard lock(m_moduleMutex);
  return m_active;
}

int32_t CTndAppGameModuleBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender != nullptr) m_popupLayer.OnTouchMessage(sender, id, data);
  if (TndIsEscapeKeyDown(sender, id, data) && m_popupLayer.CloseActiveItem()) return 0;
  if (id == VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX) {
    QueueMessageBox(SMessageBoxRequest::FromRecord(data));
    return 0;
  }
  OnAssetsMessage(id, data);
  std::vector<std::weak_ptr<libvint::IWindowMessageCallback>> callbacks;
  {
    const std::lock_guard lock(m_moduleMutex);
    std::erase_if(m_callbacks, [](const auto& held) { return held.expired(); });
    callbacks = m_callbacks;
  }
  for (const auto& held : callbacks) {
    const std::shared_ptr<libvint::IWindowMessageCallback> callback = held.lock();
    if (callback && callback->OnMessage(sender, id, data) == 0) return 0;
  }
  return 1;
}

bool CTndAppGameModuleBase::AddMessageCallback(const std::shared_ptr<libvint::IWindowMessageCallback>& callback) {
  if (!callback) return false;
  const std::lock_guard lock(m_moduleMutex);
  m_callbacks.push_back(callback);
  return true;
}

bool CTndAppGameModuleBase::AddModuleComponent(const std::shared_ptr<ITndAppCommonUIView>& component) {
  if (!component) return false;
  const std::lock_guard lock(m_moduleMutex);
  m_components.push_back(component);
  return true;
}

std::vector<std::shared_ptr<ITndAppCommonUIView>> CTndAppGameModuleBase::Components() {
  const std::lock_guard lock(m_moduleMutex);
  return m_components;
}

void CTndAppGameModuleBase::QueueMessageBox(const SMessageBoxRequest& request) {
  bool first = false;
  {
    const std::lock_guard lock(m_moduleMutex);
    m_messageBoxes.push_back(request);
    first = m_messageBoxes.size() == 1;
  }
  if (first) ShowFrontMessageBox();
}

void CTndAppGameModuleBase::QueueMessageBox(const TTndString<char>& text, const TTndString<char>& footerText,
                                            uint32_t buttonCount, const SMessageBoxRequest::TResultFunction& result,
                                            const CTndVariant& userValue) {
  SMessageBoxRequest request;
  request.text = text;
  request.footerText = footerText;
  request.buttonCount = buttonCount == 0 ? 1 : buttonCount;
  request.resultFunction = result;
  request.userValue = userValue;
  QueueMessageBox(request);
}

void CTndAppGameModuleBase::ShowFrontMessageBox() {
  SMessageBoxRequest front;
  {
    const std::lock_guard lock(m_moduleMutex);
    if (m_messageBoxes.empty()) return;
    front = m_messageBoxes.front();
  }
  PresentMessageBox(front);
}

void CTndAppGameModuleBase::PresentMessageBox(const SMessageBoxRequest&) {}

void CTndAppGameModuleBase::OnMessageBoxResult(int32_t button) {
  SMessageBoxRequest answered;
  {
    const std::lock_guard lock(m_moduleMutex);
    if (m_messageBoxes.empty()) return;
    answered = std::move(m_messageBoxes.front());
    m_messageBoxes.pop_front();
  }
  if (answered.resultFunction) answered.resultFunction(button, answered.userValue);
  if (libvint::IWindow* window = GetWindow()) {
    window->PostMessage(nullptr, VRM_TNDPOKERLIB_MESSAGE_BOX_CLOSED, CTndVariant(button));
  }
  ShowFrontMessageBox();
}

size_t CTndAppGameModuleBase::GetQueuedMessageBoxCount() const {
  const std::lock_guard lock(m_moduleMutex);
  return m_messageBoxes.size();
}

bool CTndAppGameModuleBase::LoadDesignedViewport(const CTndVariant& definition) {
  CTndVariant* vars = nullptr;
  if (!definition.TryGet("designedViewportVars", &vars) || vars->GetType() != CTndVariant::TYPE_MAP) return false;
  bool ok = true;
  SDesignedViewport viewport = DefaultLandscapeViewport();
  CTndVariant* value = nullptr;
  if (vars->TryGet("stageDesignedWidth", &value)) viewport.width = value->ToInt32();
  if (vars->TryGet("stageDesignedHeight", &value)) viewport.height = value->ToInt32();
  if (vars->HasKey("minSupportedApectRatio"))
    viewport.minAspectRatio = PositiveFloat(*vars, "minSupportedApectRatio", ok);
  if (vars->HasKey("maxSupportedApectRatio"))
    viewport.maxAspectRatio = PositiveFloat(*vars, "maxSupportedApectRatio", ok);
  if (!ok || viewport.width <= 0 || viewport.height <= 0 || viewport.minAspectRatio > viewport.maxAspectRatio) {
    return false;
  }
  {
    const std::lock_guard lock(m_moduleMutex);
    m_landscapeViewport = viewport;
  }
  ApplyDesignedSizes();
  return true;
}

CTndAppGameModuleBase::SDesignedViewport CTndAppGameModuleBase::GetDesignedViewport(int32_t orientation) const {
  const std::lock_guard lock(m_moduleMutex);
  return orientation == kOrientationPortrait ? m_portraitViewport : m_landscapeViewport;
}

void CTndAppGameModuleBase::ComputeStageViewport(const libvint::SRect& window, libvint::SRect& out) const {
  const SDesignedViewport viewport = GetDesignedViewport(GetDeviceOrientation());
  out = FitViewport(window, viewport.minAspectRatio, viewport.maxAspectRatio);
}

libvint::SRect CTndAppGameModuleBase::FitViewport(const libvint::SRect& window, float minAspectRatio,
                                                  float maxAspectRatio) {
  const int32_t width = window.right - window.left;
  const int32_t height = window.bottom - window.top;
  if (width <= 0 || height <= 0) return window;
  const double aspect = static_cast<double>(width) / height;
  libvint::SRect fitted = window;
  if (maxAspectRatio > 0.0f && aspect > maxAspectRatio) {
    const int32_t fittedWidth = static_cast<int32_t>(std::lround(height * static_cast<double>(maxAspectRatio)));
    fitted.left = window.left + (width - fittedWidth) / 2;
    fitted.right = fitted.left + fittedWidth;
  } else if (minAspectRatio > 0.0f && aspect < minAspectRatio) {
    const int32_t fittedHeight = static_cast<int32_t>(std::lround(width / static_cast<double>(minAspectRatio)));
    fitted.top = window.top + (height - fittedHeight) / 2;
    fitted.bottom = fitted.top + fittedHeight;
  }
  return fitted;
}

void CTndAppGameModuleBase::SetDeviceOrientation(int32_t orientation) {
  if (orientation != kOrientationPortrait && orientation != kOrientationLandscape) return;
  {
    const std::lock_guard lock(m_moduleMutex);
    m_pendingOrientations.push_back(orientation);
    if (m_changingOrientation) return;
    m_changingOrientation = true;
  }
  RunOrientationQueue();
}

void CTndAppGameModuleBase::DiscardPendingOrientations() {
  const std::lock_guard lock(m_moduleMutex);
  m_pendingOrientations.clear();
}

void CTndAppGameModuleBase::RunOrientationQueue() {
  for (;;) {
    int32_t next = 0;
    int32_t previous = 0;
    {
      const std::lock_guard lock(m_moduleMutex);
      if (m_pendingOrientations.empty()) {
        m_changingOrientation = false;
        return;
      }
      next = m_pendingOrientations.front();
      m_pendingOrientations.pop_front();
      previous = m_orientation;
      if (next == previous) continue;
    }
    OnOrientationLeave(previous);
    {
      const std::lock_guard lock(m_moduleMutex);
      m_orientation = next;
    }
    OnOrientationEnter(next);
    bool shown = false;
    {
      const std::lock_guard lock(m_moduleMutex);
      shown = m_shown;
    }
    if (shown) ShowStagesByDeviceOrientation(next);
  }
}

int32_t CTndAppGameModuleBase::GetDeviceOrientation() const { return m_orientation.load(); }

void CTndAppGameModuleBase::OnDeviceOrientationChanged(libvint::IEvent* event) {
  if (event == nullptr || event->GetData() == nullptr) return;
  SetDeviceOrientation(*static_cast<const int32_t*>(event->GetData()));
}

void CTndAppGameModuleBase::OnOrientationLeave(int32_t orientation) {
  for (const auto& component : Components()) component->SetOrientation(orientation, 0);
}

void CTndAppGameModuleBase::OnOrientationEnter(int32_t orientation) {
  libvint::IStage* portrait = m_portraitStage.Get();
  libvint::IStage* stage = orientation == kOrientationPortrait && portrait != nullptr ? portrait : m_stage.Get();
  for (const auto& component : Components()) component->Resize(orientation, stage);
}

void CTndAppGameModuleBase::SetAssetLists(const CTndVariant& lists) {
  const std::lock_guard lock(m_moduleMutex);
  m_assetLists = lists;
  m_assetsState = EAssetsState::kIdle;
  m_assetsRequestId = -1;
}

bool CTndAppGameModuleBase::PollAssetsLoading() {
  CTndVariant filtered;
  {
    const std::lock_guard lock(m_moduleMutex);
    if (m_assetsState == EAssetsState::kLoaded) return true;
    if (m_assetsState == EAssetsState::kStarting || m_assetsState == EAssetsState::kLoading) return false;
    m_assetsState = EAssetsState::kStarting;
    m_assetsRequestId = -1;
    m_endedWhileStarting.clear();
    for (const auto& [kind, list] : m_assetLists.GetMap()) {
      CTndVariant kept;
      if (list && FilterByAvailability(*list, kept) && kept.Count() > 0) filtered.SetKey(kind.c_str(), kept);
    }
  }
  const int64_t request = filtered.Count() == 0 ? -1 : StartAssetsLoading(filtered);
  const std::lock_guard lock(m_moduleMutex);
  // The loader's messages may have ended the load already.
  if (m_assetsState != EAssetsState::kStarting) return m_assetsState == EAssetsState::kLoaded;
  m_assetsRequestId = request;
  m_assetsState = request < 0 ? EAssetsState::kLoaded : EAssetsState::kLoading;
  for (const SEndedRequest& ended : m_endedWhileStarting) {
    if (request != kAssetsLoaderRequest && ended.requestId == request) {
      m_assetsState = ended.loaded ? EAssetsState::kLoaded : EAssetsState::kFailed;
    }
  }
  m_endedWhileStarting.clear();
  return m_assetsState == EAssetsState::kLoaded;
}

bool CTndAppGameModuleBase::HasAssetsLoadFailed() const {
  const std::lock_guard lock(m_moduleMutex);
  return m_assetsState == EAssetsState::kFailed;
}

int64_t CTndAppGameModuleBase::StartAssetsLoading(const CTndVariant& lists) {
  auto loader = std::make_unique<CCachedAssetsLoadingHelper>();
  loader->SetStage(GetLandscapeStage());
  for (const auto& [kind, list] : lists.GetMap()) {
    if (!list) continue;
    if (kind == libvint::TndAssetListName(libvint::EAssetKind::kTexture)) {
      loader->SetTextures(*list);
    } else if (kind == libvint::TndAssetListName(libvint::EAssetKind::kSound)) {
      loader->SetSounds(*list);
    } else if (kind == libvint::TndAssetListName(libvint::EAssetKind::kMemoryFile)) {
      loader->SetMemoryFiles(*list);
    } else if (kind == libvint::TndAssetListName(libvint::EAssetKind::kFont)) {
      loader->SetFonts(*list);
    } else {
      libvint::TndEngineLog(TTndString<char>::Format(
          "[CTndAppGameModuleBase::StartAssetsLoading] The list \"%s\" is left out", kind.c_str()));
    }
  }
  CCachedAssetsLoadingHelper* started = loader.get();
  std::unique_ptr<CCachedAssetsLoadingHelper> previous;
  {
    // The new loader exists before the last one goes, so that the last one's
    // late messages cannot carry the new one's address.
    const std::lock_guard lock(m_moduleMutex);
    previous = std::move(m_assetsLoader);
    m_assetsLoader = std::move(loader);
  }
  previous.reset();
  if (!started->Start()) {
    const std::lock_guard lock(m_moduleMutex);
    m_assetsState = EAssetsState::kFailed;
    libvint::TndEngineLog("[CTndAppGameModuleBase::StartAssetsLoading] The assets loader did not start");
  }
  return kAssetsLoaderRequest;
}

void CTndAppGameModuleBase::OnAssetsMessage(uint32_t id, const CTndVariant& data) {
  const bool ready = id == VRM_TNDPOKERLIB_CACHED_ASSETS_READY;
  if (!ready && id != kAssetsLoadedMessage && id != kAssetsCanceledMessage) return;
  const std::lock_guard lock(m_moduleMutex);
  if (m_assetsState != EAssetsState::kStarting && m_assetsState != EAssetsState::kLoading) return;
  const bool loaded = id != kAssetsCanceledMessage;
  if (ready) {
    if (!m_assetsLoader || data.GetOpaque() != reinterpret_cast<uintptr_t>(m_assetsLoader.get())) return;
  } else if (m_assetsLoader) {
    // The loader's request id exists only once its files are in.
    if (data.ToInt64() < 0 || data.ToInt64() != m_assetsLoader->GetRequestId()) return;
  } else if (m_assetsState == EAssetsState::kStarting) {
    m_endedWhileStarting.push_back({data.ToInt64(), loaded});
    return;
  } else if (data.ToInt64() != m_assetsRequestId) {
    return;
  }
  m_assetsState = loaded ? EAssetsState::kLoaded : EAssetsState::kFailed;
  if (!loaded) {
    libvint::TndEngineLog("[CTndAppGameModuleBase::OnMessage] The module's assets were not loaded");
  }
}

bool CTndAppGameModuleBase::FilterByAvailability(const CTndVariant& list, CTndVariant& out) {
  if (list.GetType() != CTndVariant::TYPE_VECTOR) return false;
  out.SetType(CTndVariant::TYPE_VECTOR, true);
  for (const TndVariantPtr& entry : list.GetVector()) {
    if (!entry) continue;
    CTndVariant* filter = nullptr;
    if (entry->TryGet("availabilityFilter", &filter) && !PassesAvailability(*filter)) continue;
    out.PushBack(*entry);
  }
  return true;
}

void CTndAppGameModuleBase::SetCurrentPopup(const std::shared_ptr<ITndOneTouchCloseLayerUIItem>& popup) {
  m_popupLayer.SetActiveItem(popup);
}

bool CTndAppGameModuleBase::RegisterOneTouchCloseItem(const std::shared_ptr<ITndOneTouchCloseLayerUIItem>& item) {
  return m_popupLayer.AddItem(item);
}

void CTndAppGameModuleBase::RemoveOneTouchCloseItem(const ITndOneTouchCloseLayerUIItem* item) {
  m_popupLayer.RemoveItem(item);
}

void CTndAppGameModuleBase::ClearOneTouchCloseItems() { m_popupLayer.Clear(); }

void CTndAppGameModuleBase::ClearCurrentPopup() {
  const std::shared_ptr<ITndOneTouchCloseLayerUIItem> current = m_popupLayer.GetActiveItem();
  m_popupLayer.SetActiveItem(nullptr, current.get());
}

int64_t CTndAppGameModuleBase::GetModuleId() const {
  const std::lock_guard lock(m_moduleMutex);
  return m_moduleId;
}

libvint::IWindow* CTndAppGameModuleBase::GetWindow() const {
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  return stage == nullptr ? nullptr : stage->GetWindow();
}

}  // namespace tndpokerlib
