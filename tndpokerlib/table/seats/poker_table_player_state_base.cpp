#include "tndpokerlib/table/seats/poker_table_player_state_base.h"

#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

CTndVariant None() { return CTndVariant(); }

CTndVariant Float(float value) { return CTndVariant().SetFloat(value); }

TTndString<char> Text(libvint::CLangLocalizer* localizer, const char* id) {
  return localizer == nullptr ? TTndString<char>() : localizer->GetText(id, false);
}

}  // namespace

std::shared_ptr<libvint::IDisplayObject> CTndPokerTablePlayerStateBase::GetSeatRoot(
    CTndPokerTablePlayerContainer* seat) {
  return seat == nullptr ? nullptr : seat->GetRootObject();
}

void CTndPokerTablePlayerStateBase::AnimateSeat(CTndPokerTablePlayerContainer* seat, const char* property,
                                                const CTndVariant& value, int64_t durationMs, bool restart,
                                                const CTndVariant& endRecord, bool onPlate) {
  if (seat != nullptr) seat->AnimateSeat(property, value, durationMs, restart, endRecord, onPlate);
}

void CTndPokerTablePlayerStateBase::SetAvatarEffect(CTndPokerTablePlayerContainer* seat, const char* property,
                                                    const CTndVariant& value, int64_t durationMs, bool restart) {
  if (seat != nullptr) seat->SetAvatarEffect(property, value, durationMs, restart);
}

void CTndPokerTablePlayerStateBase::ShowSitOutIndicator(CTndPokerTablePlayerContainer* seat, bool show) {
  const SPlayerContainerParams* parts = seat ? seat->GetParts() : nullptr;
  if (parts != nullptr && parts->sitOutImage) parts->sitOutImage->SetVisible(show);
}

void CTndPokerTablePlayerStateBase::HideStatusIndicators(CTndPokerTablePlayerContainer* seat) {
  const SPlayerContainerParams* parts = seat ? seat->GetParts() : nullptr;
  if (parts == nullptr) return;
  for (const auto& indicator : parts->statusIndicatorList) {
    if (indicator) indicator->SetVisible(false);
  }
}

void CTndPokerTablePlayerStateBase::SetStatusText(CTndPokerTablePlayerContainer* seat, const TTndString<char>& text) {
  if (seat != nullptr) seat->SetCustomActionText(text);
}

void CTndPokerTablePlayerStateBase::HideHUDElements(CTndPokerTablePlayerContainer* seat) {
  ITndSeatHUDElements* hud = seat ? seat->GetHUDElements() : nullptr;
  if (hud != nullptr) hud->Show(false);
}

void CTndPokerTablePlayerStateBase::Dim(CTndPokerTablePlayerContainer* seat) {
  AnimateSeat(seat, "alpha", Float(0.7f), 200, true, None(), true);
  SetAvatarEffect(seat, "blur", Float(15.0f), 200, true);
  // Joins the avatar tween the blur started.
  SetAvatarEffect(seat, "alpha", Float(0.5f), 200, false);
}

void CTndPokerTablePlayerStateBase::Undim(CTndPokerTablePlayerContainer* seat) {
  AnimateSeat(seat, "alpha", Float(1.0f), 200, true, None(), true);
  SetAvatarEffect(seat, "blur", Float(0.0f), 200, true);
  SetAvatarEffect(seat, "alpha", Float(1.0f), 200, false);
}

void CTndPokerTablePlayerStateNoPlayer::Enter(CTndPokerTablePlayerContainer* seat) {
  CTndVariant hidden;
  hidden.SetKey("visible", false);
  AnimateSeat(seat, "alpha", Float(0.0f), 500, true, hidden, false);
  HideStatusIndicators(seat);
  HideHUDElements(seat);
  const std::shared_ptr<libvint::IDisplayObject> root = GetSeatRoot(seat);
  auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get());
  // Closes an open statistics hover box of this seat.
  if (object != nullptr) object->PostMessage(VRM_TNDPOKERLIB_TABLE_SEAT_EMPTY_HOVER, CTndVariant(seat->GetSeatIndex()));
}

void CTndPokerTablePlayerStateNoPlayer::Leave(CTndPokerTablePlayerContainer* seat) {
  const std::shared_ptr<libvint::IDisplayObject> root = GetSeatRoot(seat);
  auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get());
  if (object == nullptr) return;
  object->SetAlpha(0.0f);
  AnimateSeat(seat, "alpha", Float(1.0f), 500, true, None(), false);
  object->SetVisible(true);
  seat->Show(true);
}

void CTndPokerTablePlayerStateSittingOut::Enter(CTndPokerTablePlayerContainer* seat) {
  Dim(seat);
  ShowSitOutIndicator(seat, true);
}

void CTndPokerTablePlayerStateSittingIn::Enter(CTndPokerTablePlayerContainer* seat) {
  SetStatusText(seat, Text(m_localizer, "table.player.sittingIn"));
  Dim(seat);
  ShowSitOutIndicator(seat, false);
}

void CTndPokerTablePlayerStateSittingIn::Leave(CTndPokerTablePlayerContainer* seat) {
  SetStatusText(seat, "");
  Undim(seat);
}

void CTndPokerTablePlayerStateWaitingForBB::Enter(CTndPokerTablePlayerContainer* seat) {
  SetStatusText(seat, Text(m_localizer, "table.player.waitingForBB"));
  Dim(seat);
}

void CTndPokerTablePlayerStateWaitingForBB::Leave(CTndPokerTablePlayerContainer* seat) {
  SetStatusText(seat, "");
  Undim(seat);
}

void CTndPokerTablePlayerStateDealOut::Enter(CTndPokerTablePlayerContainer* seat) {
  SetStatusText(seat, "");
  Dim(seat);
}

void CTndPokerTablePlayerStateDealOut::Leave(CTndPokerTablePlayerContainer* seat) {
  SetStatusText(seat, "");
  Undim(seat);
}

}  // namespace tndpokerlib
