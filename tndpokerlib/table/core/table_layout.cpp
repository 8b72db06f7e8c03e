#include "tndpokerlib/table/core/table_layout.h"

#include <cmath>
#include <vector>

#include "libvint/core/engine_log.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/table/poker_table_background_ctrl.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/poker_table_chip_stack_pot.h"
#include "tndpokerlib/table/poker_table_seat_view.h"
#include "tndpokerlib/table/seats/ipoker_table_player_container.h"

namespace tndpokerlib {

namespace {

void Lock(libvint::IStage* stage) {
  if (stage != nullptr) stage->GetStageObject().Lock();
}

void Unlock(libvint::IStage* stage) {
  if (stage != nullptr) stage->GetStageObject().Unlock();
}

// A stage fitted to a designed ratio lays its tree out in the largest part
// of its size with that ratio: its ratio becomes the shape it is given, so
// that the table's tree fills the window the viewport computation allowed
// instead of leaving the rest of it undrawn. The designed size stays.
void FollowShape(libvint::IStage* stage, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || stage->GetScaleFactor() <= 0.0f) return;
  const bool locked = stage->IsLocked();
  stage->SetLocked(false);
  stage->SetScaleFactor(static_cast<float>(width) / static_cast<float>(height));
  stage->SetLocked(locked);
}

// The stage lays its tree out in `width` x `height` stage units shown in
// `viewport`.
void SizeStage(libvint::IStage* stage, int32_t width, int32_t height, const libvint::SRect& viewport) {
  auto* root = dynamic_cast<libvint::CDisplayObject*>(stage);
  if (root == nullptr) return;
  root->Lock();
  root->SetSize(width, height);
  FollowShape(stage, width, height);
  stage->SetViewportRect(viewport);
  stage->RequestStageLayout();
  root->Unlock();
}

// Gives the stage the size and viewport of `viewport` and asks for a layout.
void FitStage(libvint::IStage* stage, const libvint::SRect& viewport) {
  SizeStage(stage, viewport.right - viewport.left, viewport.bottom - viewport.top, viewport);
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

CTndTableLayout::CTndTableLayout(CTndPokerTableBase& table) : m_table(table) {}

bool CTndTableLayout::IsValidDesignedViewport(const SDesignedViewport& designed) {
  if (designed.width <= 0 || designed.height <= 0) return false;
  if (designed.extendedWidth < designed.width || designed.extendedHeight < designed.height) return false;
  const float aspect = static_cast<float>(designed.width) / static_cast<float>(designed.height);
  return std::isfinite(designed.minAspectRatio) && std::isfinite(designed.maxAspectRatio) &&
         designed.minAspectRatio > 0.0f && designed.minAspectRatio < aspect && aspect < designed.maxAspectRatio;
}

CTndPokerTableBase::SStageSize CTndTableLayout::ComputeLandscapeStageSize(const SDesignedViewport& designed,
                                                                          int32_t viewportWidth,
                                                                          int32_t viewportHeight) {
  const double g = static_cast<double>(viewportWidth) / viewportHeight;
  const double w = designed.width;
  const double designedAspect = w / designed.height;
  const double wMax = designed.extendedWidth;
  const double amin = RatioOf(designed.minAspectRatio);
  const double amax = RatioOf(designed.maxAspectRatio);
  CTndPokerTableBase::SStageSize size;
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

CTndPokerTableBase::SStageSize CTndTableLayout::ComputePortraitStageSize(const SDesignedViewport& designed,
                                                                         int32_t viewportWidth,
                                                                         int32_t viewportHeight) {
  const double g = static_cast<double>(viewportWidth) / viewportHeight;
  const double h = designed.height;
  const double designedAspect = static_cast<double>(designed.width) / h;
  const double hMax = designed.extendedHeight;
  const double pmin = RatioOf(designed.minAspectRatio);
  const double pmax = RatioOf(designed.maxAspectRatio);
  CTndPokerTableBase::SStageSize size;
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

CTndAppGameModuleBase::SDesignedViewport CTndTableLayout::ViewportOf(int32_t orientation) const {
  return orientation == CTndPokerTableBase::kOrientationPortrait ? m_portraitViewport : m_landscapeViewport;
}

libvint::IStage* CTndTableLayout::GetGameStage() {
  if (m_table.GetDeviceOrientation() == CTndPokerTableBase::kOrientationPortrait &&
      m_table.GetPortraitStage() != nullptr)
    return m_table.GetPortraitStage();
  return m_table.GetLandscapeStage();
}

libvint::IStage* CTndTableLayout::GetUILayoutStage(int32_t orientation) const {
  libvint::IStage* portrait = m_table.m_uiStages.portrait.Get();
  if (orientation == CTndPokerTableBase::kOrientationPortrait && portrait != nullptr) return portrait;
  return m_table.m_uiStages.landscape.Get();
}

libvint::IStage* CTndTableLayout::GetUILayoutStage() {
  return m_table.GetUILayoutStage(m_table.GetDeviceOrientation());
}

libvint::IStage* CTndTableLayout::GetModalStage() {
  libvint::IStage* portrait = m_table.m_modalStages.portrait.Get();
  if (m_table.GetDeviceOrientation() == CTndPokerTableBase::kOrientationPortrait && portrait != nullptr)
    return portrait;
  return m_table.m_modalStages.landscape.Get();
}

libvint::IStage* CTndTableLayout::GetAdditionalStage() {
  libvint::IStage* portrait = m_table.m_additionalStages.portrait.Get();
  if (m_table.GetDeviceOrientation() == CTndPokerTableBase::kOrientationPortrait && portrait != nullptr)
    return portrait;
  return m_table.m_additionalStages.landscape.Get();
}

std::shared_ptr<libvint::IStage> CTndTableLayout::ShareGameStage() const {
  if (m_table.GetDeviceOrientation() == CTndPokerTableBase::kOrientationPortrait) {
    if (std::shared_ptr<libvint::IStage> portrait = m_table.SharePortraitStage()) return portrait;
  }
  return m_table.ShareLandscapeStage();
}

std::shared_ptr<libvint::IStage> CTndTableLayout::ShareAdditionalStage() const {
  if (m_table.GetDeviceOrientation() == CTndPokerTableBase::kOrientationPortrait) {
    if (std::shared_ptr<libvint::IStage> portrait = m_table.m_additionalStages.portrait.Share()) return portrait;
  }
  return m_table.m_additionalStages.landscape.Share();
}

std::vector<std::shared_ptr<ITndAppCommonUIView>>& CTndTableLayout::ComponentList(int32_t kind,
                                                                                  libvint::IStage*& stage) {
  switch (kind) {
    case CTndPokerTableBase::kComponentGame:
      stage = m_table.GetGameStage();
      return m_table.m_gameComponents;
    case CTndPokerTableBase::kComponentAdditional:
      stage = m_table.GetAdditionalStage();
      return m_table.m_additionalComponents;
    case CTndPokerTableBase::kComponentModal:
      stage = m_table.GetModalStage();
      return m_table.m_modalComponents;
    default:
      stage = m_table.GetUILayoutStage();
      return m_table.m_uiComponents;
  }
}

bool CTndTableLayout::AttachComponent(const std::shared_ptr<ITndAppCommonUIView>& component, int32_t kind) {
  if (!component) return false;
  libvint::IStage* stage = nullptr;
  std::vector<std::shared_ptr<ITndAppCommonUIView>>& list = ComponentList(kind, stage);
  Lock(stage);
  list.push_back(component);
  Unlock(stage);
  return true;
}

bool CTndTableLayout::DetachComponent(const std::shared_ptr<ITndAppCommonUIView>& component, int32_t kind) {
  if (!component) return false;
  libvint::IStage* stage = nullptr;
  std::vector<std::shared_ptr<ITndAppCommonUIView>>& list = ComponentList(kind, stage);
  Lock(stage);
  const size_t erased = std::erase(list, component);
  Unlock(stage);
  return erased > 0;
}

bool CTndTableLayout::LoadDesignedViewport(const CTndVariant& definition) {
  const bool loaded = m_table.CTndAppGameModuleBase::LoadDesignedViewport(definition);
  SDesignedViewport landscape = m_table.GetDesignedViewport(CTndPokerTableBase::kOrientationLandscape);
  SDesignedViewport portrait = m_table.GetDesignedViewport(CTndPokerTableBase::kOrientationPortrait);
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

ITndPokerJurisdictionService* CTndTableLayout::JurisdictionService() const {
  ITndPokerJurisdictionService* service = nullptr;
  TndQueryPokerService(kJurisdictionServiceGuid, &service);
  return service;
}

// Table windows have their own flag for the bar; a table inside the one
// window follows the application's bar.
bool CTndTableLayout::IsJurisdictionBarActive() const {
  ITndPokerJurisdictionService* service = m_table.JurisdictionService();
  if (service == nullptr) return false;
  return m_table.m_oneWindowManager != nullptr ? service->IsComplianceBarActive()
                                               : service->ShowsComplianceBarOnTableWindows();
}

float CTndTableLayout::GetJurisdictionBarFraction(int32_t orientation) {
  if (!m_table.IsJurisdictionBarActive()) return 0.0f;
  return m_table.JurisdictionService()->GetComplianceBarHeightRatio(orientation);
}

void CTndTableLayout::ComputeStageViewport(const libvint::SRect& rect, libvint::SRect& out) {
  const SDesignedViewport designed = m_table.ViewportOf(m_table.GetDeviceOrientation());
  out = m_table.FitViewport(rect, designed.minAspectRatio, designed.maxAspectRatio);
  if (out.right < out.left || out.bottom < out.top || m_table.m_tilingActive) return;
  if (m_table.m_loading && m_table.m_oneWindowManager == nullptr) return;
  const float fraction = m_table.GetJurisdictionBarFraction(m_table.GetDeviceOrientation());
  if (fraction <= 0.0f) return;
  out.top += static_cast<int32_t>(static_cast<float>(rect.bottom - rect.top) * fraction);
}

void CTndTableLayout::OnStageResize(libvint::IEvent* event) {
  libvint::IWindow* window = m_table.GetWindow();
  if (window == nullptr) return;
  if (event != nullptr && event->GetData() != nullptr) {
    const auto* size = static_cast<const int32_t*>(event->GetData());
    ResizeTo(size[0], size[1]);
    return;
  }
  ResizeTo(window->GetClientWidth(), window->GetClientHeight());
}

void CTndTableLayout::ResizeTo(int32_t width, int32_t height) {
  if (m_table.m_tilingActive) return;
  libvint::IWindow* window = m_table.GetWindow();
  // An empty or minimised window has no shape to follow.
  if (window == nullptr || width <= 0 || height <= 0 || window->IsMinimized()) return;
  libvint::SRect viewport;
  m_table.ComputeStageViewport({0, 0, width, height}, viewport);
  if (m_table.m_oneWindowManager == nullptr &&
      m_table.GetJurisdictionBarFraction(m_table.GetDeviceOrientation()) > 0.0f) {
    const SDesignedViewport designed = m_table.ViewportOf(m_table.GetDeviceOrientation());
    const libvint::SRect whole =
        m_table.FitViewport({0, 0, width, height}, designed.minAspectRatio, designed.maxAspectRatio);
    m_table.ApplyStageViewport(viewport, false);
    FitStage(m_table.m_modalStages.landscape.Get(), whole);
    return;
  }
  m_table.ApplyStageViewport(viewport, true);
}

void CTndTableLayout::ApplyStageViewport(const libvint::SRect& viewport, bool all) {
  if (m_table.m_loading) {
    FitStage(m_table.GetLandscapeStage(), viewport);
    FitStage(m_table.GetPortraitStage(), viewport);
  } else {
    m_table.ApplyDesignedStageSize(viewport);
  }
  FitStage(m_table.m_uiStages.landscape.Get(), viewport);
  FitStage(m_table.m_uiStages.portrait.Get(), viewport);
  if (all) {
    FitStage(m_table.m_modalStages.landscape.Get(), viewport);
    FitStage(m_table.m_modalStages.portrait.Get(), viewport);
  }
  for (libvint::IStage* stage :
       {m_table.m_additionalStages.landscape.Get(), m_table.m_additionalStages.portrait.Get()}) {
    if (stage != nullptr && !stage->IsLocked()) FitStage(stage, viewport);
  }
}

void CTndTableLayout::ApplyDesignedStageSize(const libvint::SRect& viewport) {
  const int32_t width = viewport.right - viewport.left;
  const int32_t height = viewport.bottom - viewport.top;
  if (width <= 0 || height <= 0) return;
  const bool portrait = m_table.GetDeviceOrientation() == CTndPokerTableBase::kOrientationPortrait;
  if (portrait && m_table.GetPortraitStage() == nullptr) {
    m_table.SetStageScale(1.0f);
    return;
  }
  const CTndPokerTableBase::SStageSize size = portrait ? ComputePortraitStageSize(m_portraitViewport, width, height)
                                                       : ComputeLandscapeStageSize(m_landscapeViewport, width, height);
  SizeStage(portrait ? m_table.GetPortraitStage() : m_table.GetLandscapeStage(), size.width, size.height, viewport);
  libvint::IStage* additional =
      portrait ? m_table.m_additionalStages.portrait.Get() : m_table.m_additionalStages.landscape.Get();
  const bool additionalSized = additional != nullptr && additional->IsLocked();
  if (additionalSized) SizeStage(additional, size.width, size.height, viewport);
  m_table.SetStageScale(size.scale);
  if (additionalSized) m_table.SetAdditionalStageScale(size.scale);
}

void CTndTableLayout::SetStageScale(float scale) {
  libvint::IStage* stage = m_table.GetGameStage();
  Lock(stage);
  for (const std::shared_ptr<ITndPokerTablePlayerContainer>& view : m_table.m_seatViews) {
    if (auto seat = std::dynamic_pointer_cast<ITndPokerTableSeatView>(view)) seat->SetScaleFactor(scale);
  }
  for (const std::shared_ptr<ITndPokerTableChipStackPot>& pot : m_table.m_potViews) {
    if (pot) pot->SetScaleFactor(scale);
  }
  if (m_table.m_background) m_table.m_background->ReapplyBackground();
  Unlock(stage);
}

void CTndTableLayout::ShowStagesByDeviceOrientation(int32_t orientation) {
  if (!m_table.IsActive()) return;
  if (m_table.GetPortraitStage() == nullptr) {
    for (libvint::IStage* stage : {m_table.GetLandscapeStage(), m_table.m_uiStages.landscape.Get(),
                                   m_table.m_additionalStages.landscape.Get(), m_table.m_modalStages.landscape.Get()}) {
      if (stage == nullptr) continue;
      Lock(stage);
      stage->SetEnabled(true);
      stage->SetActive(true);
      Unlock(stage);
    }
    return;
  }
  const bool portrait = orientation == CTndPokerTableBase::kOrientationPortrait;
  CTndPokerTableBase::SStageSet gameStages;
  gameStages.landscape.Reset(m_table.GetLandscapeStage());
  gameStages.portrait.Reset(m_table.GetPortraitStage());
  const auto pick = [portrait](const CTndPokerTableBase::SStageSet& set, bool shown) {
    return shown == portrait ? set.portrait.Get() : set.landscape.Get();
  };
  ShowStage(pick(gameStages, true), true);
  for (const CTndPokerTableBase::SStageSet* set :
       {&m_table.m_uiStages, &m_table.m_additionalStages, &m_table.m_modalStages})
    ShowStage(pick(*set, true), true);
  for (const CTndPokerTableBase::SStageSet* set :
       {&m_table.m_modalStages, &m_table.m_additionalStages, &m_table.m_uiStages})
    ShowStage(pick(*set, false), false);
  ShowStage(pick(gameStages, false), false);
}

void CTndTableLayout::ComponentsLeave(std::vector<std::shared_ptr<ITndAppCommonUIView>>& list, libvint::IStage* stage,
                                      int32_t orientation) {
  Lock(stage);
  for (const auto& component : list) component->SetOrientation(orientation, 0);
  Unlock(stage);
}

void CTndTableLayout::ComponentsEnter(std::vector<std::shared_ptr<ITndAppCommonUIView>>& list, libvint::IStage* stage,
                                      int32_t orientation) {
  for (const auto& component : list) component->Resize(orientation, stage);
}

void CTndTableLayout::OnOrientationLeave(int32_t orientation) {
  libvint::IStage* game = m_table.GetGameStage();
  Lock(game);
  for (const auto& component : m_table.m_gameComponents) component->SetOrientation(orientation, 0);
  m_table.LeaveOrientationSeats(orientation);
  m_table.LeaveOrientationRabbitHunt();
  Unlock(game);
  m_table.LeaveOrientationUIComponents(orientation);
  m_table.LeaveOrientationAdditionalComponents(orientation);
  m_table.LeaveOrientationModalComponents(orientation);
  if (m_table.m_sitInButton) {
    m_savedSitInVisible = m_table.m_sitInButton->IsVisible();
    m_table.m_sitInButton->SetVisible(false);
  }
}

void CTndTableLayout::LeaveOrientationSeats(int32_t orientation) {
  for (const auto& seat : m_table.m_seatViews) {
    if (seat) seat->SetOrientation(orientation, 0);
  }
}

void CTndTableLayout::LeaveOrientationUIComponents(int32_t orientation) {
  ComponentsLeave(m_table.m_uiComponents, m_table.GetUILayoutStage(), orientation);
}

void CTndTableLayout::LeaveOrientationModalComponents(int32_t orientation) {
  ComponentsLeave(m_table.m_modalComponents, m_table.GetModalStage(), orientation);
}

void CTndTableLayout::LeaveOrientationAdditionalComponents(int32_t orientation) {
  ComponentsLeave(m_table.m_additionalComponents, m_table.GetAdditionalStage(), orientation);
}

void CTndTableLayout::OnOrientationEnter(int32_t orientation) {
  libvint::IStage* game = m_table.GetGameStage();
  Lock(game);
  ComponentsEnter(m_table.m_gameComponents, game, orientation);
  m_table.EnterOrientationGameStage(orientation, game);
  Unlock(game);
  for (auto [stage, enter] :
       {std::pair{m_table.GetUILayoutStage(), &CTndPokerTableBase::UpdateTableButtons},
        std::pair{m_table.GetAdditionalStage(), &CTndPokerTableBase::EnterOrientationAdditionalStage},
        std::pair{m_table.GetModalStage(), &CTndPokerTableBase::EnterOrientationModalStage}}) {
    if (stage == nullptr) continue;
    Lock(stage);
    (m_table.*enter)(orientation, stage);
    Unlock(stage);
  }
}

void CTndTableLayout::EnterOrientationGameStage(int32_t orientation, libvint::IStage* stage) {
  for (const auto& seat : m_table.m_seatViews) {
    if (seat) seat->Resize(orientation, stage);
  }
  m_table.UpdatePots(nullptr);
  m_table.ResumeChatCooldown(stage);
  m_table.EnterOrientationRabbitHunt(stage);
  m_table.PositionChatButton(nullptr);
  m_table.UpdateChatButton();
}

void CTndTableLayout::UpdateTableButtons(int32_t orientation, libvint::IStage* stage) {
  ComponentsEnter(m_table.m_uiComponents, stage, orientation);
  if (!m_table.m_sitInButton) return;
  auto button = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared("sit_in_button"));
  if (button) {
    m_table.m_sitInButton = button;
    m_table.m_sitInButton->SetVisible(m_savedSitInVisible);
  }
}

void CTndTableLayout::EnterOrientationModalStage(int32_t orientation, libvint::IStage* stage) {
  ComponentsEnter(m_table.m_modalComponents, stage, orientation);
}

void CTndTableLayout::EnterOrientationAdditionalStage(int32_t orientation, libvint::IStage* stage) {
  ComponentsEnter(m_table.m_additionalComponents, stage, orientation);
}

}  // namespace tndpokerlib
