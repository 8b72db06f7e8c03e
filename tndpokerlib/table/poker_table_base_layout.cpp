#include <cmath>

#include "libvint/core/engine_log.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/seats/ipoker_table_player_container.h"

namespace tndpokerlib {

namespace {

void Lock(libvint::IStage* stage) {
  if (stage != nullptr) stage->GetStageObject().Lock();
}

void Unlock(libvint::IStage* stage) {
  if (stage != nullptr) stage->GetStageObject().Unlock();
}

// Gives the stage the size and viewport of `viewport` and asks for a layout.
void FitStage(libvint::IStage* stage, const libvint::SRect& viewport) {
  auto* root = dynamic_cast<libvint::CDisplayObject*>(stage);
  if (root == nullptr) return;
  root->Lock();
  root->SetSize(viewport.right - viewport.left, viewport.bottom - viewport.top);
  stage->SetViewportRect(viewport);
  stage->RequestStageLayout();
  root->Unlock();
}

// The stage lays its tree out in `width` x `height` stage units shown in
// `viewport`; a locked stage keeps its designed size and ratio, so the stage
// units are what follows the window's shape.
void SizeStage(libvint::IStage* stage, int32_t width, int32_t height, const libvint::SRect& viewport) {
  auto* root = dynamic_cast<libvint::CDisplayObject*>(stage);
  if (root == nullptr) return;
  root->Lock();
  root->SetSize(width, height);
  stage->SetViewportRect(viewport);
  stage->RequestStageLayout();
  root->Unlock();
}

void ShowStage(libvint::IStage* stage, bool show) {
  if (stage == nullptr) return;
  Lock(stage);
  stage->SetActive(show);
  Unlock(stage);
}

// A ratio kept in a float, read back at the precision it was written with
// (six digits), so that 4:3 and 20:9 compare equal to the window's ratio.
double RatioOf(float ratio) { return std::round(static_cast<double>(ratio) * 1e6) / 1e6; }

// Truncated, less the noise below a thousandth.
int32_t Whole(double value) { return static_cast<int32_t>(std::floor(value + 1e-3)); }

}  // namespace

bool CTndPokerTableBase::IsValidDesignedViewport(const SDesignedViewport& designed) {
  if (designed.width <= 0 || designed.height <= 0) return false;
  if (designed.extendedWidth < designed.width || designed.extendedHeight < designed.height) return false;
  const float aspect = static_cast<float>(designed.width) / static_cast<float>(designed.height);
  return std::isfinite(designed.minAspectRatio) && std::isfinite(designed.maxAspectRatio) &&
         designed.minAspectRatio > 0.0f && designed.minAspectRatio < aspect && aspect < designed.maxAspectRatio;
}

CTndPokerTableBase::SStageSize CTndPokerTableBase::ComputeLandscapeStageSize(const SDesignedViewport& designed,
                                                                             int32_t viewportWidth,
                                                                             int32_t viewportHeight) {
  const double g = static_cast<double>(viewportWidth) / viewportHeight;
  const double w = designed.width;
  const double designedAspect = w / designed.height;
  const double wMax = designed.extendedWidth;
  const double amin = RatioOf(designed.minAspectRatio);
  const double amax = RatioOf(designed.maxAspectRatio);
  SStageSize size;
  if (g > amax) {
    size = {designed.extendedWidth, designed.height};
  } else if (g < amin) {
    size = {designed.width, designed.extendedHeight};
  } else if (g > designedAspect) {
    const double share = (g - designedAspect) / (amax - designedAspect);
    size = {Whole(wMax - (1.0 - share) * (wMax - w)), designed.height};
  } else {
    size = {designed.width, Whole(w * viewportHeight / viewportWidth)};
  }
  size.scale = static_cast<float>(viewportWidth / wMax);
  return size;
}

CTndPokerTableBase::SStageSize CTndPokerTableBase::ComputePortraitStageSize(const SDesignedViewport& designed,
                                                                            int32_t viewportWidth,
                                                                            int32_t viewportHeight) {
  const double g = static_cast<double>(viewportWidth) / viewportHeight;
  const double h = designed.height;
  const double designedAspect = static_cast<double>(designed.width) / h;
  const double hMax = designed.extendedHeight;
  const double pmin = RatioOf(designed.minAspectRatio);
  const double pmax = RatioOf(designed.maxAspectRatio);
  SStageSize size;
  if (g > pmax) {
    size = {designed.extendedWidth, designed.height};
  } else if (g < pmin) {
    size = {designed.width, designed.extendedHeight};
  } else if (g < designedAspect) {
    const double share = (designedAspect - g) / (designedAspect - pmin);
    size = {designed.width, Whole(hMax - (1.0 - share) * (hMax - h))};
  } else {
    size = {Whole(h * viewportWidth / viewportHeight), designed.height};
  }
  size.scale = static_cast<float>(viewportHeight / hMax);
  return size;
}

CTndAppGameModuleBase::SDesignedViewport CTndPokerTableBase::ViewportOf(int32_t orientation) const {
  return orientation == kOrientationPortrait ? m_portraitViewport : m_landscapeViewport;
}

libvint::IStage* CTndPokerTableBase::GetGameStage() {
  if (GetDeviceOrientation() == kOrientationPortrait && GetPortraitStage() != nullptr) return GetPortraitStage();
  return GetLandscapeStage();
}

libvint::IStage* CTndPokerTableBase::GetUILayoutStage(int32_t orientation) const {
  libvint::IStage* portrait = m_uiStages.portrait.Get();
  if (orientation == kOrientationPortrait && portrait != nullptr) return portrait;
  return m_uiStages.landscape.Get();
}

libvint::IStage* CTndPokerTableBase::GetUILayoutStage() { return GetUILayoutStage(GetDeviceOrientation()); }

libvint::IStage* CTndPokerTableBase::GetModalStage() {
  libvint::IStage* portrait = m_modalStages.portrait.Get();
  if (GetDeviceOrientation() == kOrientationPortrait && portrait != nullptr) return portrait;
  return m_modalStages.landscape.Get();
}

libvint::IStage* CTndPokerTableBase::GetAdditionalStage() {
  libvint::IStage* portrait = m_additionalStages.portrait.Get();
  if (GetDeviceOrientation() == kOrientationPortrait && portrait != nullptr) return portrait;
  return m_additionalStages.landscape.Get();
}

std::shared_ptr<libvint::IStage> CTndPokerTableBase::ShareGameStage() const {
  if (GetDeviceOrientation() == kOrientationPortrait) {
    if (std::shared_ptr<libvint::IStage> portrait = SharePortraitStage()) return portrait;
  }
  return ShareLandscapeStage();
}

std::shared_ptr<libvint::IStage> CTndPokerTableBase::ShareAdditionalStage() const {
  if (GetDeviceOrientation() == kOrientationPortrait) {
    if (std::shared_ptr<libvint::IStage> portrait = m_additionalStages.portrait.Share()) return portrait;
  }
  return m_additionalStages.landscape.Share();
}

bool CTndPokerTableBase::AttachComponent(const std::shared_ptr<ITndAppCommonUIView>& component, int32_t kind) {
  if (!component) return false;
  libvint::IStage* stage = nullptr;
  std::vector<std::shared_ptr<ITndAppCommonUIView>>* list = &m_uiComponents;
  switch (kind) {
    case kComponentGame:
      stage = GetGameStage();
      list = &m_gameComponents;
      break;
    case kComponentAdditional:
      stage = GetAdditionalStage();
      list = &m_additionalComponents;
      break;
    case kComponentModal:
      stage = GetModalStage();
      list = &m_modalComponents;
      break;
    default:
      stage = GetUILayoutStage();
      break;
  }
  Lock(stage);
  list->push_back(component);
  Unlock(stage);
  return true;
}

bool CTndPokerTableBase::LoadDesignedViewport(const CTndVariant& definition) {
  const bool loaded = CTndAppGameModuleBase::LoadDesignedViewport(definition);
  SDesignedViewport landscape = GetDesignedViewport(kOrientationLandscape);
  SDesignedViewport portrait = GetDesignedViewport(kOrientationPortrait);
  CTndVariant* vars = nullptr;
  CTndVariant* ratio = nullptr;
  if (loaded && definition.TryGet("designedViewportVars", &vars) &&
      vars->TryGet("minSupportedAspectRatioTableLandscape", &ratio) && ratio->GetType() == CTndVariant::TYPE_VECTOR &&
      ratio->Count() == 2 && ratio->GetVector()[0] && ratio->GetVector()[1]) {
    const double w = ratio->GetVector()[0]->ToDouble();
    const double h = ratio->GetVector()[1]->ToDouble();
    if (w > 0.0 && h > 0.0) {
      landscape.minAspectRatio = static_cast<float>(w / h);
      portrait.maxAspectRatio = static_cast<float>(h / w);
    }
  }
  if (IsValidDesignedViewport(landscape)) {
    m_landscapeViewport = landscape;
  } else {
    libvint::TndEngineLog("[CTndPokerTableBase::LoadDesignedViewport] Invalid landscape values are ignored");
  }
  if (IsValidDesignedViewport(portrait)) {
    m_portraitViewport = portrait;
  } else {
    libvint::TndEngineLog("[CTndPokerTableBase::LoadDesignedViewport] Invalid portrait values are ignored");
  }
  return loaded;
}

ITndPokerJurisdictionService* CTndPokerTableBase::JurisdictionService() const {
  ITndPokerJurisdictionService* service = nullptr;
  TndQueryPokerService(kJurisdictionServiceGuid, &service);
  return service;
}

// Table windows have their own flag for the bar; a table inside the one
// window follows the application's bar.
bool CTndPokerTableBase::IsJurisdictionBarActive() const {
  ITndPokerJurisdictionService* service = JurisdictionService();
  if (service == nullptr) return false;
  return m_oneWindowManager != nullptr ? service->IsComplianceBarActive() : service->ShowsComplianceBarOnTableWindows();
}

float CTndPokerTableBase::GetJurisdictionBarFraction(int32_t orientation) {
  if (!IsJurisdictionBarActive()) return 0.0f;
  return JurisdictionService()->GetComplianceBarHeightRatio(orientation);
}

void CTndPokerTableBase::ComputeStageViewport(const libvint::SRect& rect, libvint::SRect& out) {
  const SDesignedViewport designed = ViewportOf(GetDeviceOrientation());
  out = FitViewport(rect, designed.minAspectRatio, designed.maxAspectRatio);
  if (out.right < out.left || out.bottom < out.top || m_tilingActive) return;
  if (m_loading && m_oneWindowManager == nullptr) return;
  const float fraction = GetJurisdictionBarFraction(GetDeviceOrientation());
  if (fraction <= 0.0f) return;
  out.top += static_cast<int32_t>(static_cast<float>(rect.bottom - rect.top) * fraction);
}

void CTndPokerTableBase::OnStageResize(libvint::IEvent* event) {
  libvint::IWindow* window = GetWindow();
  if (window == nullptr) return;
  if (event != nullptr && event->GetData() != nullptr) {
    const auto* size = static_cast<const int32_t*>(event->GetData());
    ResizeTo(size[0], size[1]);
    return;
  }
  ResizeTo(window->GetClientWidth(), window->GetClientHeight());
}

void CTndPokerTableBase::ResizeTo(int32_t width, int32_t height) {
  if (m_tilingActive) return;
  libvint::IWindow* window = GetWindow();
  // An empty or minimised window has no shape to follow.
  if (window == nullptr || width <= 0 || height <= 0 || window->IsMinimized()) return;
  libvint::SRect viewport;
  ComputeStageViewport({0, 0, width, height}, viewport);
  if (m_oneWindowManager == nullptr && GetJurisdictionBarFraction(GetDeviceOrientation()) > 0.0f) {
    const SDesignedViewport designed = ViewportOf(GetDeviceOrientation());
    const libvint::SRect whole = FitViewport({0, 0, width, height}, designed.minAspectRatio, designed.maxAspectRatio);
    ApplyStageViewport(viewport, false);
    FitStage(m_modalStages.landscape.Get(), whole);
    return;
  }
  ApplyStageViewport(viewport, true);
}

void CTndPokerTableBase::ApplyStageViewport(const libvint::SRect& viewport, bool all) {
  if (m_loading) {
    FitStage(GetLandscapeStage(), viewport);
    FitStage(GetPortraitStage(), viewport);
  } else {
    ApplyDesignedStageSize(viewport);
  }
  FitStage(m_uiStages.landscape.Get(), viewport);
  FitStage(m_uiStages.portrait.Get(), viewport);
  if (all) {
    FitStage(m_modalStages.landscape.Get(), viewport);
    FitStage(m_modalStages.portrait.Get(), viewport);
  }
  for (libvint::IStage* stage : {m_additionalStages.landscape.Get(), m_additionalStages.portrait.Get()}) {
    if (stage != nullptr && !stage->IsLocked()) FitStage(stage, viewport);
  }
}

void CTndPokerTableBase::ApplyDesignedStageSize(const libvint::SRect& viewport) {
  const int32_t width = viewport.right - viewport.left;
  const int32_t height = viewport.bottom - viewport.top;
  if (width <= 0 || height <= 0) return;
  const bool portrait = GetDeviceOrientation() == kOrientationPortrait;
  if (portrait && GetPortraitStage() == nullptr) {
    SetStageScale(1.0f);
    return;
  }
  const SStageSize size = portrait ? ComputePortraitStageSize(m_portraitViewport, width, height)
                                   : ComputeLandscapeStageSize(m_landscapeViewport, width, height);
  SizeStage(portrait ? GetPortraitStage() : GetLandscapeStage(), size.width, size.height, viewport);
  libvint::IStage* additional = portrait ? m_additionalStages.portrait.Get() : m_additionalStages.landscape.Get();
  const bool additionalSized = additional != nullptr && additional->IsLocked();
  if (additionalSized) SizeStage(additional, size.width, size.height, viewport);
  SetStageScale(size.scale);
  if (additionalSized) SetAdditionalStageScale(size.scale);
}

void CTndPokerTableBase::SetStageScale(float /*scale*/) {}

void CTndPokerTableBase::ShowStagesByDeviceOrientation(int32_t orientation) {
  if (!IsActive()) return;
  if (GetPortraitStage() == nullptr) {
    for (libvint::IStage* stage : {GetLandscapeStage(), m_uiStages.landscape.Get(), m_additionalStages.landscape.Get(),
                                   m_modalStages.landscape.Get()}) {
      if (stage == nullptr) continue;
      Lock(stage);
      stage->SetEnabled(true);
      stage->SetActive(true);
      Unlock(stage);
    }
    return;
  }
  const bool portrait = orientation == kOrientationPortrait;
  SStageSet gameStages;
  gameStages.landscape.Reset(GetLandscapeStage());
  gameStages.portrait.Reset(GetPortraitStage());
  const auto pick = [portrait](const SStageSet& set, bool shown) {
    return shown == portrait ? set.portrait.Get() : set.landscape.Get();
  };
  ShowStage(pick(gameStages, true), true);
  for (const SStageSet* set : {&m_uiStages, &m_additionalStages, &m_modalStages}) ShowStage(pick(*set, true), true);
  for (const SStageSet* set : {&m_modalStages, &m_additionalStages, &m_uiStages}) ShowStage(pick(*set, false), false);
  ShowStage(pick(gameStages, false), false);
}

void CTndPokerTableBase::ComponentsLeave(std::vector<std::shared_ptr<ITndAppCommonUIView>>& list,
                                         libvint::IStage* stage, int32_t orientation) {
  Lock(stage);
  for (const auto& component : list) component->SetOrientation(orientation, 0);
  Unlock(stage);
}

void CTndPokerTableBase::ComponentsEnter(std::vector<std::shared_ptr<ITndAppCommonUIView>>& list,
                                         libvint::IStage* stage, int32_t orientation) {
  for (const auto& component : list) component->Resize(orientation, stage);
}

void CTndPokerTableBase::OnOrientationLeave(int32_t orientation) {
  libvint::IStage* game = GetGameStage();
  Lock(game);
  for (const auto& component : m_gameComponents) component->SetOrientation(orientation, 0);
  LeaveOrientationSeats(orientation);
  LeaveOrientationRabbitHunt();
  Unlock(game);
  LeaveOrientationUIComponents(orientation);
  LeaveOrientationAdditionalComponents(orientation);
  LeaveOrientationModalComponents(orientation);
  if (m_sitInButton) {
    m_savedSitInVisible = m_sitInButton->IsVisible();
    m_sitInButton->SetVisible(false);
  }
}

void CTndPokerTableBase::LeaveOrientationSeats(int32_t orientation) {
  for (const auto& seat : m_seatViews) {
    if (seat) seat->SetOrientation(orientation, 0);
  }
}

void CTndPokerTableBase::LeaveOrientationUIComponents(int32_t orientation) {
  ComponentsLeave(m_uiComponents, GetUILayoutStage(), orientation);
}

void CTndPokerTableBase::LeaveOrientationModalComponents(int32_t orientation) {
  ComponentsLeave(m_modalComponents, GetModalStage(), orientation);
}

void CTndPokerTableBase::LeaveOrientationAdditionalComponents(int32_t orientation) {
  ComponentsLeave(m_additionalComponents, GetAdditionalStage(), orientation);
}

void CTndPokerTableBase::OnOrientationEnter(int32_t orientation) {
  libvint::IStage* game = GetGameStage();
  Lock(game);
  ComponentsEnter(m_gameComponents, game, orientation);
  EnterOrientationGameStage(orientation, game);
  Unlock(game);
  for (auto [stage, enter] : {std::pair{GetUILayoutStage(), &CTndPokerTableBase::UpdateTableButtons},
                              std::pair{GetAdditionalStage(), &CTndPokerTableBase::EnterOrientationAdditionalStage},
                              std::pair{GetModalStage(), &CTndPokerTableBase::EnterOrientationModalStage}}) {
    if (stage == nullptr) continue;
    Lock(stage);
    (this->*enter)(orientation, stage);
    Unlock(stage);
  }
}

void CTndPokerTableBase::EnterOrientationGameStage(int32_t orientation, libvint::IStage* stage) {
  for (const auto& seat : m_seatViews) {
    if (seat) seat->Resize(orientation, stage);
  }
  UpdatePots(nullptr);
  ResumeChatCooldown(stage);
  EnterOrientationRabbitHunt(stage);
  PositionChatButton(nullptr);
  UpdateChatButton();
}

void CTndPokerTableBase::UpdateTableButtons(int32_t orientation, libvint::IStage* stage) {
  ComponentsEnter(m_uiComponents, stage, orientation);
  if (!m_sitInButton) return;
  auto button = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared("sit_in_button"));
  if (button) {
    m_sitInButton = button;
    m_sitInButton->SetVisible(m_savedSitInVisible);
  }
}

void CTndPokerTableBase::EnterOrientationModalStage(int32_t orientation, libvint::IStage* stage) {
  ComponentsEnter(m_modalComponents, stage, orientation);
}

void CTndPokerTableBase::EnterOrientationAdditionalStage(int32_t orientation, libvint::IStage* stage) {
  ComponentsEnter(m_additionalComponents, stage, orientation);
}

}  // namespace tndpokerlib
