#include "tndpokerlib/table/formats/lumora20_table_players_waiting_screen.h"

#include "libvint/animation/ianimation.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

libvint::IAnimation* AnimationOf(libvint::CDisplayObject* object) {
  return object != nullptr ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation))
                           : nullptr;
}

void Rewind(libvint::IAnimation* animation) {
  animation->SetPlaying(false);
  animation->SetCurrentFrame(0);
}

}  // namespace

CLumora20TablePlayersWaitingScreen::CLumora20TablePlayersWaitingScreen() = default;

CLumora20TablePlayersWaitingScreen::~CLumora20TablePlayersWaitingScreen() = default;

CLumora20TablePlayersWaitingScreen::SLoopParts* CLumora20TablePlayersWaitingScreen::Loop() const {
  return dynamic_cast<SLoopParts*>(CurrentParts());
}

libvint::CDisplayObject* CLumora20TablePlayersWaitingScreen::GetMainLoopObject() const {
  SLoopParts* parts = Loop();
  return parts != nullptr ? parts->mainLoop : nullptr;
}

libvint::IAnimation* CLumora20TablePlayersWaitingScreen::GetMainLoopAnimation() const {
  SLoopParts* parts = Loop();
  return parts != nullptr ? parts->mainLoopAnimation : nullptr;
}

size_t CLumora20TablePlayersWaitingScreen::GetSlaveCount() const {
  SLoopParts* parts = Loop();
  return parts != nullptr ? parts->slaves.size() : 0;
}

void CLumora20TablePlayersWaitingScreen::OnLayoutBuilt(libvint::IStage* stage, SParts& record) {
  auto* parts = dynamic_cast<SLoopParts*>(&record);
  if (parts == nullptr) return;
  const TTndString<char>& name = GetScreenName();
  libvint::CDisplayObject* main = TndViewFindOnStage(stage, name + "AnimationMainLoop");
  libvint::IAnimation* animation = AnimationOf(main);
  if (animation == nullptr) return;
  parts->mainLoop = main;
  parts->mainLoopAnimation = animation;
  // Definitions cannot hide objects: the loop shows only while the screen does.
  main->SetVisible(false);
  for (int32_t i = 0;; ++i) {
    libvint::CDisplayObject* slave =
        TndViewFindOnStage(stage, TTndString<char>::Format("%sAnimationSlave%d", name.c_str(), i));
    libvint::IAnimation* slaveAnimation = AnimationOf(slave);
    if (slaveAnimation == nullptr) break;
    parts->slaves.emplace_back(slave, slaveAnimation);
  }
}

void CLumora20TablePlayersWaitingScreen::OnRefreshed() {
  SLoopParts* parts = Loop();
  if (parts == nullptr || parts->mainLoop == nullptr) return;
  if (!parts->mainLoopAnimation->IsPlaying()) {
    parts->mainLoopAnimation->SetCurrentFrame(0);
    parts->mainLoopAnimation->SetPlaying(true);
  }
  parts->mainLoop->SetVisible(true);
}

void CLumora20TablePlayersWaitingScreen::StopAnimations() {
  SLoopParts* parts = Loop();
  if (parts == nullptr || parts->mainLoop == nullptr) return;
  Rewind(parts->mainLoopAnimation);
  for (const auto& [object, animation] : parts->slaves) {
    Rewind(animation);
    object->SetVisible(false);
  }
  parts->mainLoop->SetVisible(false);
}

bool CLumora20TablePlayersWaitingScreen::Show(bool show) {
  const bool changed = CTndPokerTablePlayersWaitingScreen::Show(show);
  if (!changed || show) return changed;
  const CTndStageLock lock(GetScreenStage());
  StopAnimations();
  return changed;
}

void CLumora20TablePlayersWaitingScreen::SetOrientation(int32_t orientation, int32_t extra) {
  if (!IsShown()) return;
  const CTndStageLock lock(GetScreenStage());
  CTndPokerTablePlayersWaitingScreen::SetOrientation(orientation, extra);
  StopAnimations();
}

}  // namespace tndpokerlib
