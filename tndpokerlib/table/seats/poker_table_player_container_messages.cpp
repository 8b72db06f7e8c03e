#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/tween.h"
#include "libvint/core/boss.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"
#include "tndpokerlib/table/seats/internal/player_container_shared.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_player.h"
#include "tndpokerlib/table/seats/poker_table_player_card.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/seats/poker_table_player_equity_box.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/shared_stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr uint32_t kTimer = 275;
constexpr int32_t kConsumed = 0;
constexpr int32_t kPassed = -1;

// A pending amount: an integer, or a decimal text; anything else reads 0.
int64_t PendingAmountOf(const CTndVariant& data) {
  if (data.GetType() == CTndVariant::TYPE_STRING) return seatshared::ReadDefinitionInt(&data);
  if (data.IsNumber() && data.GetType() != CTndVariant::TYPE_FLOAT && data.GetType() != CTndVariant::TYPE_DOUBLE) {
    return data.ToInt64();
  }
  return 0;
}

bool IsRecord(const CTndVariant& value) {
  return (value.GetType() == CTndVariant::TYPE_MAP || value.GetType() == CTndVariant::TYPE_VECTOR) && value.Count() > 0;
}

}  // namespace

int32_t CTndPokerTablePlayerContainer::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                 const CTndVariant& data) {
  if (m_stage.Get() == nullptr || m_parts == nullptr) return kPassed;
  if (m_hud && m_hud->OnMessage(sender, id, data) == kConsumed) return kConsumed;
  SPlayerContainerParams& parts = *m_parts;
  if (sender != nullptr) {
    if (sender->GetStage() == m_stage.Get()) {
      if (id == kClick && HandleClick(sender)) return kConsumed;
      if (id == kTimer && parts.timeBankText && sender == parts.timeBankText.get()) {
        OnTimeBankTick();
        return kConsumed;
      }
      if (id == libvint::VRM_LIBVINT_ANIMATION_COMPLETE && m_hero && !parts.holeCards.empty() &&
          sender == parts.holeCards.back().get()) {
        m_holeCardsDealt = true;
        PostOnStage(VRM_TNDPOKERLIB_TABLE_HERO_CARDS_DEALT, CTndVariant(m_table ? m_table->GetInstanceId() : ""));
        if (parts.revealHint && m_table != nullptr && m_table->GetHeroFaceDownSetting() > 0 && m_autoRevealCall) {
          parts.revealHint->SetVisible(true);
        }
        return kConsumed;
      }
      if (id == VRM_TNDPOKERLIB_TABLE_AMOUNT_DISPLAY_CHANGED && m_hero && parts.bbToggleArea && m_table) {
        CTndPokerDataTableState* model = m_table->GetDataTableState();
        if (model != nullptr && model->GetTableType() != 0) {
          parts.bbToggleArea->SetVisible(m_table->IsAmountInBigBlinds(true));
        } else {
          LayoutTouchAreas();
        }
      }
    }
    if (m_hero) {
      switch (id) {
        case VRM_TNDPOKERLIB_TABLE_MTT_REBUY_AVAILABLE:
        case VRM_TNDPOKERLIB_TABLE_MTT_ADDON_AVAILABLE:
          UpdateRebuyIndicator();
          UpdateActionText();
          break;
        case VRM_TNDPOKERLIB_CASH_TOPUP_SENT:
          m_pendingAmount = PendingAmountOf(data);
          UpdateBalance();
          break;
        case VRM_TNDPOKERLIB_CASH_BUYIN_ACCEPTED:
        case VRM_TNDPOKERLIB_CASH_BUYIN_REFUSED:
          m_pendingAmount = 0;
          UpdateBalance();
          break;
        case VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED:
          // The hero's turn ended: the face-down card turns up.
          if (m_table != nullptr && m_table->GetHeroFaceDownSetting() > 0 && !m_faceDownRevealed) {
            RevealFaceDownCards();
          }
          break;
        default:
          break;
      }
    }
    if (id == VRM_TNDPOKERLIB_TABLE_ID_CHANGED) {
      if (m_emotionWidget) m_emotionWidget->Show(false);
      if (m_equityBox) m_equityBox->Show(false);
    }
  } else {
    switch (id) {
      case VRM_TNDPOKERLIB_CARD_DECK_CHANGED: {
        CTndStageLock lock(m_stage.Get());
        LayoutHoleCards();
        const TTndString<char> deck =
            m_textures && !m_textures->GetCardDeckId().empty() ? m_textures->GetCardDeckId() : "normal";
        for (const auto& image : parts.cardImages) {
          const TTndString<char>& name = image->GetTextureName();
          const size_t at = name.find("/card-");
          if (at != TTndString<char>::npos) image->SetTextureByName(deck + name.substr(at).c_str());
        }
        break;
      }
      case VRM_TNDPOKERLIB_CARD_BACK_CHANGED: {
        CTndStageLock lock(m_stage.Get());
        LayoutHoleCards();
        break;
      }
      case VRM_TNDPOKERLIB_HUD_STATS_UPDATED: {
        CTndVariant* tid = nullptr;
        const auto parameters = m_table ? m_table->GetTableParameters() : nullptr;
        // Table ids are 64-bit: a narrower read would miss ids above 2^32.
        if (m_hudStatsPending && parameters && data.GetType() == CTndVariant::TYPE_MAP && data.TryGet("tid", &tid) &&
            tid->ToUInt64() == parameters->tableId) {
          m_hudStatsPending = false;
          CTndStageLock lock(m_stage.Get());
          ApplyOrientationLayout(m_orientation - 1);
        }
        break;
      }
      case VRM_TNDPOKERLIB_HUD_MODE_CHANGED: {
        CTndStageLock lock(m_stage.Get());
        ApplyOrientationLayout(m_orientation - 1);
        break;
      }
      case VRM_TNDPOKERLIB_TABLE_HAND_FINISHED: {
        CTndVariant* instance = nullptr;
        if (parts.revealHint && m_table && data.GetType() == CTndVariant::TYPE_MAP &&
            data.TryGet("instance", &instance) && instance->GetType() == CTndVariant::TYPE_STRING &&
            instance->GetStringRef() == m_table->GetInstanceId()) {
          parts.revealHint->SetVisible(false);
          m_faceDownRevealed = true;
        }
        break;
      }
      default:
        break;
    }
  }
  if (id == VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED && parts.root) {
    CTndStageLock lock(m_stage.Get());
    if (parts.root->IsVisible()) UpdateBalance();
    if (parts.avatar && m_table != nullptr) {
      UpdateAvatarVisibility();
      if (libvint::IJuggler* juggler = Juggler(); juggler && m_avatarTween) juggler->Remove(m_avatarTween);
      m_avatarTween.reset();
      const bool blur = m_table->GetSettingsCache().GetBlurFoldedAvatars();
      parts.avatar->SetBlurEnabled(blur);
      parts.avatar->SetBlur(blur ? m_avatarBlur : 0.0f);
      parts.avatar->SetAlpha(blur ? parts.avatarAlpha : m_avatarAlpha);
    }
    if (m_chipStack) m_chipStack->SetActionColor(m_lastAction);
    if (m_hero) {
      LayoutTouchAreas();
    } else {
      LayoutHoleCards();
    }
    if (m_equityBox) {
      const bool show = m_equityBox->ShouldShow();
      m_equityBox->Show(show);
      if (show) m_equityBox->Refresh();
    }
    UpdateBountyBadgePosition();
  }
  if (m_emotionWidget && m_emotionWidget->OnMessage(sender, id, data) == kConsumed) return kConsumed;
  if (m_equityBox && m_equityBox->OnMessage(sender, id, data) == kConsumed) return kConsumed;
  return kPassed;
}

bool CTndPokerTablePlayerContainer::HandleClick(libvint::IDisplayObject* sender) {
  SPlayerContainerParams& parts = *m_parts;
  if (parts.plateImage && sender == parts.plateImage.get()) {
    // The hero's own plate does nothing.
    if (!m_hero) PostOnStage(VRM_TNDPOKERLIB_TABLE_PLAYER_PLATE_CLICKED, CTndVariant(m_seatIndex));
    return true;
  }
  if (parts.avatar && sender == parts.avatar.get()) {
    const bool watched = m_table != nullptr && (m_table->IsReplayer() || m_table->IsObserving());
    const bool popup = m_hudService != nullptr && !(watched && m_hero);
    if (!popup) {
      if (!m_hero) PostOnStage(VRM_TNDPOKERLIB_TABLE_PLAYER_PLATE_CLICKED, CTndVariant(m_seatIndex));
      return true;
    }
    CTndVariant payload;
    payload.SetKey("idxPlayer", m_seatIndex);
    payload.SetKey("showNotes", watched);
    PostOnStage(VRM_TNDPOKERLIB_TABLE_SHOW_HUD_STATS_POPUP, payload);
    return true;
  }
  if (parts.rebuyArea && sender == parts.rebuyArea.get()) {
    PostOnStage(VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED, CTndVariant());
    return true;
  }
  if (parts.bbToggleArea && sender == parts.bbToggleArea.get()) {
    if (m_hero) PostOnStage(VRM_TNDPOKERLIB_TABLE_BB_TOGGLE_CLICKED, CTndVariant(m_seatIndex));
    return true;
  }
  if (m_hero && parts.holeCards.size() == 2) {
    for (const auto& card : parts.holeCards) {
      if (sender == card.get()) {
        RevealByClick();
        break;
      }
    }
  }
  return false;
}

void CTndPokerTablePlayerContainer::RevealByClick() {
  CTndStageLock lock(m_stage.Get());
  CancelCall(m_autoRevealCall);
  m_faceDownRevealed = true;
  SPlayerContainerParams& parts = *m_parts;
  for (const auto& card : parts.holeCards) card->SetTouchable(false);
  const CTndPokerTableDataPlayerState* state = StateFromTable();
  const TTndString<char> code = state ? state->GetHoleCard(1) : parts.holeCards[1]->GetFaceId();
  parts.holeCards[1]->SetCard(code, m_table ? m_table->GetDealFromPoint() : libvint::SPoint{}, false, false, true);
  if (parts.revealHint) parts.revealHint->SetVisible(false);
}

bool CTndPokerTablePlayerContainer::ShowEmotion(const CTndVariant& record) {
  if (!m_emotionWidget) {
    const STndSeatChildFactories factories = TndGetSeatChildFactories();
    if (!factories.emotionWidget || m_table == nullptr || m_parts == nullptr) return false;
    m_emotionWidget = factories.emotionWidget(*m_table);
    if (!m_emotionWidget || !m_emotionWidget->Create(m_parts->emotionsContainer, m_definitions)) {
      m_emotionWidget.reset();
      return false;
    }
    m_emotionWidget->SetMirrored(m_layout != nullptr && !m_layout->avatarOnLeft);
  }
  const int32_t assetId = seatshared::ReadDefinitionInt(TndRecord::MemberPointer(record, "assetid"));
  const int32_t showTime = seatshared::ReadDefinitionInt(TndRecord::MemberPointer(record, "showtime"));
  const bool started = m_emotionWidget->PlayEmotion(assetId, showTime);
  if (started && m_hero && libvint::CBoss::GetInstance() != nullptr) {
    libvint::CBoss::GetInstance()->PostMessage(VRM_TNDPOKERLIB_TABLE_HERO_EMOTION_STARTED, CTndVariant());
  }
  return started;
}

void CTndPokerTablePlayerContainer::PostTurnAlert() {
  m_turnAlertCall.reset();
  PostOnStage(VRM_TNDPOKERLIB_TABLE_TURN_TO_ACT_ALERT, CTndVariant(m_table ? m_table->GetInstanceId() : ""));
  PlayTurnAlertSound();
}

void CTndPokerTablePlayerContainer::PlayTurnAlertSound() {
  if (m_sounds != nullptr) m_sounds->PlayTurnAlert();
}

void CTndPokerTablePlayerContainer::ResetTween(std::shared_ptr<libvint::CTween>& tween,
                                               const std::shared_ptr<libvint::CDisplayObject>& target,
                                               int64_t durationMs, bool restart) {
  libvint::IJuggler* juggler = Juggler();
  if (!tween) {
    tween = std::make_shared<libvint::CTween>(target, durationMs, "linear");
  } else if (restart) {
    if (juggler != nullptr) juggler->Remove(tween);
    tween->Reset(target, durationMs, "linear");
  }
}

void CTndPokerTablePlayerContainer::AnimateSeat(const char* property, const CTndVariant& value, int64_t durationMs,
                                                bool restart, const CTndVariant& endRecord, bool onPlate) {
  if (m_stage.Get() == nullptr || m_parts == nullptr) return;
  std::shared_ptr<libvint::CDisplayObject> target =
      onPlate ? std::static_pointer_cast<libvint::CDisplayObject>(m_parts->plateImage) : m_parts->root;
  if (!target) return;
  libvint::IJuggler* juggler = Juggler();
  if (m_orientationSwitching || juggler == nullptr) {
    target->SetProperty(property, value);
    if (IsRecord(endRecord)) OnSeatTweenComplete(endRecord);
    return;
  }
  std::shared_ptr<libvint::CTween>& tween = onPlate ? m_plateTween : m_rootTween;
  ResetTween(tween, target, durationMs, restart);
  if (endRecord.GetType() == CTndVariant::TYPE_MAP) {
    std::weak_ptr<CTndPokerTablePlayerContainer> weak = weak_from_this();
    tween->SetOnComplete(
        [weak](const CTndVariant& record) {
          const std::shared_ptr<CTndPokerTablePlayerContainer> self = weak.lock();
          if (!self) return;
          const CTndSharedStageLock lock(self->m_stage);
          if (lock.Gone()) return;
          self->OnSeatTweenComplete(record);
        },
        endRecord);
  } else {
    tween->SetOnComplete(nullptr, CTndVariant());
  }
  tween->Animate(property, value);
  juggler->Add(tween);
}

void CTndPokerTablePlayerContainer::OnSeatTweenComplete(const CTndVariant& record) {
  if (m_parts == nullptr || !m_parts->root || record.GetType() != CTndVariant::TYPE_MAP) return;
  TndViewApplyRecord(*m_parts->root, record);
  m_shown = m_parts->root->IsVisible();
  // An emptied seat shows no bet plate either.
  if (!m_shown && m_chipStack) m_chipStack->Show(false);
}

void CTndPokerTablePlayerContainer::SetAvatarEffect(const char* property, const CTndVariant& value, int64_t durationMs,
                                                    bool restart) {
  if (m_stage.Get() == nullptr || m_parts == nullptr || !m_parts->avatar) return;
  CTndPokerAvatar& avatar = *m_parts->avatar;
  const bool blurSetting = m_table != nullptr && m_table->GetSettingsCache().GetBlurFoldedAvatars();
  const TTndString<char> name = property;
  libvint::IJuggler* juggler = Juggler();
  if (name == "blur") {
    m_avatarBlur = value.ToFloat();
    if (!blurSetting) {
      if (m_avatarBlur == 0.0f) {
        avatar.SetBlurEnabled(false);
        avatar.SetBlur(0.0f);
      }
      if (restart && m_avatarTween) ResetTween(m_avatarTween, m_parts->avatar, durationMs, true);
      return;
    }
    avatar.SetBlurEnabled(true);
  } else if (name == "alpha") {
    m_avatarAlpha = value.ToFloat();
    if (blurSetting) {
      avatar.SetAlpha(m_parts->avatarAlpha);
      if (restart && m_avatarTween) ResetTween(m_avatarTween, m_parts->avatar, durationMs, true);
      return;
    }
  }
  if (m_orientationSwitching || juggler == nullptr) {
    avatar.SetProperty(property, value);
    return;
  }
  ResetTween(m_avatarTween, m_parts->avatar, durationMs, restart);
  m_avatarTween->Animate(property, value);
  juggler->Add(m_avatarTween);
}

std::shared_ptr<libvint::IAnimateable> CTndPokerTablePlayerContainer::DelayOnStage(
    void (CTndPokerTablePlayerContainer::*target)(), int64_t delayMs) {
  libvint::IJuggler* juggler = Juggler();
  if (juggler == nullptr) return nullptr;
  // The juggler runs on the render thread and may outlive this view.
  std::weak_ptr<CTndPokerTablePlayerContainer> weak = weak_from_this();
  return juggler->DelayCall(
      [weak, target](const CTndVariant&) {
        const std::shared_ptr<CTndPokerTablePlayerContainer> self = weak.lock();
        if (!self) return;
        const CTndSharedStageLock lock(self->m_stage);
        if (lock.Gone()) return;
        (self.get()->*target)();
      },
      std::max<int64_t>(delayMs, 0), CTndVariant());
}

void CTndPokerTablePlayerContainer::CancelCall(std::shared_ptr<libvint::IAnimateable>& call) {
  if (!call) return;
  if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(call);
  call.reset();
}

void CTndPokerTablePlayerContainer::PostOnStage(uint32_t id, const CTndVariant& data) {
  if (m_parts == nullptr || !m_parts->root) return;
  m_parts->root->PostMessage(id, data);
}

}  // namespace tndpokerlib
