#include "minigames/pokerflips/poker_flips_main_prize_win_ani_ctrl.h"

#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "minigames/minigames_message_ids.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tandu_pokerflips {

namespace {

using tndpokerlib::CTndStageLock;

constexpr const char* kPartSuffixes[] = {"QuadAni", "AnimationTitleText", "AnimationMessageText", "AnimationTicket"};

libvint::ITextField* TextOf(libvint::CDisplayObject* object) {
  return object ? static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField)) : nullptr;
}

void ShowText(libvint::CDisplayObject* object, libvint::ITextField* field, const TTndString<char>& text, bool visible) {
  if (field) field->SetText(text);
  if (object) object->SetVisible(visible);
}

}  // namespace

bool CTndPokerFlipsMainPrizeWinAniCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& object,
                                               const CTndVariant&) {
  auto* placed = dynamic_cast<libvint::CDisplayObject*>(object.get());
  if (!placed || m_stage || !placed->GetStage() || placed->GetName().empty()) return false;
  m_name = placed->GetName();
  m_stage = placed->GetStage();
  BuildForStage(m_stage);
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerFlipsMainPrizeWinAniCtrl::GetRootObject() {
  return m_currentSet && m_currentSet->root ? m_currentSet->root->GetSharedPtr() : nullptr;
}

void CTndPokerFlipsMainPrizeWinAniCtrl::BuildForStage(libvint::IStage* stage) {
  if (!stage) return;
  std::unique_ptr<SAnimationSet>& slot = m_displaySets[stage];
  if (!slot) slot = std::make_unique<SAnimationSet>();
  SAnimationSet& set = *slot;
  if (!set.root) {
    const auto named = [&](const char* suffix) {
      return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name + suffix));
    };
    set.root = named("");
    if (set.root) {
      set.touchQuad = named("TouchQuad");
      for (size_t i = 0; i < kParts; ++i) {
        SPart& part = set.parts[i];
        part.object = named(kPartSuffixes[i]);
        part.animation = part.object
                             ? static_cast<libvint::IAnimation*>(part.object->QueryKind(libvint::kQueryKindAnimation))
                             : nullptr;
      }
      set.message = TextOf(named("TextMessage"));
      set.singleValueObject = named("TextTicketSingleValue");
      set.singleValue = TextOf(set.singleValueObject);
      set.mainPrizeObject = named("TextTicketMainPrize");
      set.mainPrize = TextOf(set.mainPrizeObject);
      set.secondRowObject = named("TextTicketPrizeSecondRow");
      set.secondRow = TextOf(set.secondRowObject);
    }
  }
  m_currentSet = &set;
}

bool CTndPokerFlipsMainPrizeWinAniCtrl::IsTouchQuadTouchable() const {
  return m_currentSet && m_currentSet->touchQuad && m_currentSet->touchQuad->IsTouchable();
}

void CTndPokerFlipsMainPrizeWinAniCtrl::SetMessage(const TTndString<char>& text) {
  if (!m_currentSet) return;
  CTndStageLock lock(m_stage);
  m_message = text;
  if (m_currentSet->message) m_currentSet->message->SetText(text);
}

void CTndPokerFlipsMainPrizeWinAniCtrl::SetPrize(const TTndString<char>& mainPrize, const TTndString<char>& remainder) {
  if (!m_currentSet) return;
  CTndStageLock lock(m_stage);
  m_mainPrize = mainPrize;
  m_remainder = remainder;
  SAnimationSet& set = *m_currentSet;
  const bool oneRow = remainder.empty();
  ShowText(set.singleValueObject, set.singleValue, oneRow ? mainPrize : TTndString<char>(), oneRow);
  ShowText(set.mainPrizeObject, set.mainPrize, oneRow ? TTndString<char>() : mainPrize, !oneRow);
  ShowText(set.secondRowObject, set.secondRow, oneRow ? TTndString<char>() : remainder, !oneRow);
}

void CTndPokerFlipsMainPrizeWinAniCtrl::Play() {
  if (!m_shown) Show(true);
  if (!m_currentSet) return;
  CTndStageLock lock(m_stage);
  for (SPart& part : m_currentSet->parts) {
    if (!part.object) continue;
    if (part.animation) {
      part.animation->SetCurrentFrame(0);
      part.animation->SetPlaying(true);
    }
    part.object->SetVisible(true);
  }
}

void CTndPokerFlipsMainPrizeWinAniCtrl::ResetAnimations() {
  if (!m_currentSet) return;
  for (SPart& part : m_currentSet->parts) {
    if (!part.object) continue;
    if (part.animation) {
      part.animation->SetPlaying(false);
      part.animation->SetCurrentFrame(0);
    }
    part.object->SetVisible(false);
  }
  if (m_currentSet->message) m_currentSet->message->SetText("");
  // Dismissed only once the next ticket animation has ended.
  if (m_currentSet->touchQuad) m_currentSet->touchQuad->SetTouchable(false);
}

bool CTndPokerFlipsMainPrizeWinAniCtrl::Show(bool show) {
  if (!m_stage || !m_currentSet || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) BuildForStage(m_stage);
  if (m_currentSet->root) m_currentSet->root->SetVisible(show);
  if (!show) ResetAnimations();
  m_shown = show;
  return true;
}

void CTndPokerFlipsMainPrizeWinAniCtrl::PostThroughStage(uint32_t id) {
  if (auto* stage = m_stage ? dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()) : nullptr) {
    stage->PostMessage(id, CTndVariant());
  }
}

int32_t CTndPokerFlipsMainPrizeWinAniCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || !m_currentSet || !sender) return -1;
  if (id == platform::kMsgLeftButtonUp && sender == m_currentSet->touchQuad) {
    // A touch quad that is not touchable yet takes no click.
    if (!m_currentSet->touchQuad->IsTouchable()) return 0;
    PostThroughStage(VRM_TNDPOKERLIB_POKERFLIPS_MAIN_PRIZE_DISMISSED);
    return 0;
  }
  if (id == libvint::VRM_LIBVINT_ANIMATION_COMPLETE && sender == m_currentSet->parts[kTicket].object) {
    if (m_currentSet->touchQuad) {
      CTndStageLock lock(m_stage);
      m_currentSet->touchQuad->SetTouchable(true);
    }
    PostThroughStage(VRM_TNDPOKERLIB_POKERFLIPS_MAIN_PRIZE_ANIMATION_DONE);
    return 0;
  }
  return -1;
}

void CTndPokerFlipsMainPrizeWinAniCtrl::SetOrientation(int32_t, int32_t) {
  if (!m_shown || !m_currentSet) return;
  CTndStageLock lock(m_stage);
  m_savedTouchable = IsTouchQuadTouchable();
  for (size_t i = 0; i < kParts; ++i) {
    const SPart& part = m_currentSet->parts[i];
    SSavedPart& saved = m_savedParts[i];
    saved = {};
    if (!part.object) continue;
    saved.visible = part.object->IsVisible();
    if (!part.animation) continue;
    saved.playing = part.animation->IsPlaying();
    if (saved.playing) part.animation->SetPlaying(false);
    const int32_t frames = part.animation->GetFrameCount();
    saved.progress =
        frames > 0 ? static_cast<float>(part.animation->GetCurrentFrame()) / static_cast<float>(frames) : 0.0f;
  }
  if (m_currentSet->root) m_currentSet->root->SetVisible(false);
  ResetAnimations();
}

void CTndPokerFlipsMainPrizeWinAniCtrl::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || !m_stage) return;
  CTndStageLock lock(m_stage);
  BuildForStage(m_stage);
  SetMessage(m_message);
  SetPrize(m_mainPrize, m_remainder);
  if (m_currentSet->touchQuad) m_currentSet->touchQuad->SetTouchable(m_savedTouchable);
  for (size_t i = 0; i < kParts; ++i) {
    const SPart& part = m_currentSet->parts[i];
    const SSavedPart& saved = m_savedParts[i];
    if (!part.object) continue;
    if (part.animation) {
      part.animation->SetCurrentFrame(
          static_cast<int32_t>(static_cast<float>(part.animation->GetFrameCount()) * saved.progress));
      part.animation->SetPlaying(saved.playing);
    }
    part.object->SetVisible(saved.visible);
  }
  if (m_currentSet->root) m_currentSet->root->SetVisible(true);
}

}  // namespace tandu_pokerflips
