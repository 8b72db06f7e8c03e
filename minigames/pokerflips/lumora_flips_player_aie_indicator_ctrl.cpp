#include "minigames/pokerflips/lumora_flips_player_aie_indicator_ctrl.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/application.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/formats/lumora20_table_player_equity_box_ctrl.h"
#include "tndpokerlib/table/seats/seat_view_support.h"

namespace tandu_pokerflips {

namespace {

CTndVariant Clip(float value) {
  CTndVariant clip;
  clip.SetFloat(value);
  return clip;
}

int32_t FrameRate() {
  libvint::CApp* app = libvint::CApp::GetCurrent();
  return app ? app->GetFrameRate() : 0;
}

}  // namespace

CTndLumoraFlipsPlayerAIEIndicatorCtrl::~CTndLumoraFlipsPlayerAIEIndicatorCtrl() { DropTween(); }

bool CTndLumoraFlipsPlayerAIEIndicatorCtrl::LoadConfiguration(const CTndVariant& configuration) {
  if (!CTndPokerFlipsPlayerEquityBoxCtrl::LoadConfiguration(configuration)) return false;
  // Below one frame's time the bar would never be seen moving.
  m_changeMs = tndpokerlib::CLumora20TablePlayerEquityBoxCtrl::ReadChangeTime(
      TndRecord::MemberPointer(configuration, "timeTweenEquityChange"), FrameRate(), m_changeMs);
  return true;
}

void CTndLumoraFlipsPlayerAIEIndicatorCtrl::BindExtraChildren(SSet& set, const CTndVariant& patterns) {
  auto* bar = dynamic_cast<SBarSet*>(&set);
  if (!bar) return;
  for (auto [key, target] : {std::pair{"progressClipGroup", &bar->clipGroup}, std::pair{"progressFill", &bar->fill}}) {
    const TTndString<char>& path = TndRecord::Text(TndRecord::Member(patterns, key));
    if (!path.empty()) *target = tndpokerlib::TndViewChildAt(bar->root, path);
  }
}

CTndLumoraFlipsPlayerAIEIndicatorCtrl::SBarSet* CTndLumoraFlipsPlayerAIEIndicatorCtrl::Bar() const {
  return dynamic_cast<SBarSet*>(GetCurrentSet());
}

std::shared_ptr<libvint::CDisplayObject> CTndLumoraFlipsPlayerAIEIndicatorCtrl::GetClipGroup() const {
  SBarSet* bar = Bar();
  return bar ? bar->clipGroup : nullptr;
}

std::shared_ptr<libvint::CDisplayObject> CTndLumoraFlipsPlayerAIEIndicatorCtrl::GetFill() const {
  SBarSet* bar = Bar();
  return bar ? bar->fill : nullptr;
}

libvint::IJuggler* CTndLumoraFlipsPlayerAIEIndicatorCtrl::Juggler() const {
  return m_juggler ? m_juggler : tndpokerlib::TndViewJuggler(GetStage());
}

bool CTndLumoraFlipsPlayerAIEIndicatorCtrl::SetEquity(float percent, bool winning) {
  if (percent < 0.0f) {
    Show(false);
    return true;
  }
  if (!GetStage()) return false;
  const tndpokerlib::CTndStageLock lock(GetStage());
  const bool wasShown = IsShown();
  ShowRoot();
  SBarSet* bar = Bar();
  const float last = wasShown ? GetLastEquity() : -1.0f;
  Remember(percent, winning);
  if (!bar || !bar->clipGroup) return true;
  if (m_tween) m_tween->Finish();
  const float target = std::clamp(1.0f - percent / 100.0f, 0.0f, 1.0f);
  const uint32_t color = winning ? GetWinColor() : GetLoseColor();
  libvint::IJuggler* juggler = Juggler();
  if (last < 0.0f || last == percent || !juggler) {
    bar->clipGroup->SetProperty("clipAreaRight", Clip(target));
    if (bar->fill) bar->fill->SetColor(color);
    return true;
  }
  if (m_tween) {
    juggler->Remove(m_tween);
    m_tween->Reset(bar->clipGroup, m_changeMs, "linear");
  } else {
    m_tween = std::make_shared<libvint::CTween>(bar->clipGroup, m_changeMs, "linear");
  }
  m_tween->Animate("clipAreaRight", Clip(target));
  // The end comes on the render thread: only the fill changes, under its
  // stage's lock; the game is never called from there.
  std::weak_ptr<libvint::CDisplayObject> fill = bar->fill;
  m_tween->SetOnComplete(
      [fill, color](const CTndVariant&) {
        const std::shared_ptr<libvint::CDisplayObject> object = fill.lock();
        if (!object) return;
        const tndpokerlib::CTndStageLock lock(object->GetStage());
        object->SetColor(color);
      },
      CTndVariant());
  juggler->Add(m_tween);
  return true;
}

void CTndLumoraFlipsPlayerAIEIndicatorCtrl::SetOrientation(int32_t orientation, int32_t extra) {
  CTndPokerFlipsPlayerEquityBoxCtrl::SetOrientation(orientation, extra);
  if (m_tween) m_tween->Finish();
}

void CTndLumoraFlipsPlayerAIEIndicatorCtrl::OnHidden() {
  DropTween();
  if (SBarSet* bar = Bar(); bar && bar->clipGroup) bar->clipGroup->SetProperty("clipAreaRight", Clip(0.0f));
}

void CTndLumoraFlipsPlayerAIEIndicatorCtrl::DropTween() {
  if (!m_tween) return;
  if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(m_tween);
  m_tween.reset();
}

}  // namespace tandu_pokerflips
