#include "minigames/ragstoriches/rags_to_riches_game_round_result_view.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "minigames/minigames_message_ids.h"
#include "minigames/ragstoriches/rags_to_riches_promo_game_data_storage.h"
#include "minigames/ragstoriches/rags_to_riches_tier_selector.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promogames/poker_promotion_game_base.h"

namespace tandu_ragstoriches {

namespace {

using tndpokerlib::CTndStageLock;

constexpr uint32_t kWmLButtonUp = 514;

libvint::IAnimation* AnimationOf(libvint::CDisplayObject* object) {
  return object ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
}

void SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object) object->SetVisible(visible);
}

void SetText(libvint::CDisplayObject* object, const TTndString<char>& text) {
  auto* field = object ? static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField)) : nullptr;
  if (field) field->SetText(text);
}

// The prize is the server's text: it fills the placeholder, never a format.
TTndString<char> WithPrize(TTndString<char> text, const TTndString<char>& prize) {
  const size_t at = text.find("{0}");
  if (at != TTndString<char>::npos) text.replace(at, 3, prize);
  return text;
}

}  // namespace

CTndRagsToRichesGameRoundResultView::CTndRagsToRichesGameRoundResultView(tndpokerlib::CTndPokerPromotionGameBase* owner)
    : m_owner(owner) {}

CTndRagsToRichesGameRoundResultView::~CTndRagsToRichesGameRoundResultView() = default;

bool CTndRagsToRichesGameRoundResultView::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                                 const CTndVariant& definitions) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get());
  if (m_stage || !m_owner || !object || !object->GetStage() || object->GetName().empty()) return false;
  const CTndVariant* config = TndRecord::MemberPointer(definitions, (object->GetName() + "Configuration").c_str());
  if (!config) return false;
  m_topLayoutTweens.DeepCopyFrom(TndRecord::Member(*config, "topLayoutTweens"));
  m_tierSelectorPartTweens.DeepCopyFrom(TndRecord::Member(*config, "tierSelectorPartTweens"));
  m_stage = object->GetStage();
  m_name = object->GetName();
  CTndStageLock lock(m_stage);
  BindStage(m_stage);
  auto selector = std::make_shared<CTndRagsToRichesTierSelector>();
  if (selector->Create(m_stage->FindObjectByNameShared(m_name + "TierSelector"), definitions)) {
    m_tierSelector = selector;
  }
  return true;
}

bool CTndRagsToRichesGameRoundResultView::Show(bool show) {
  if (show || !m_shown) return false;
  CTndStageLock lock(m_stage);
  if (m_record) SetVisible(m_record->root, false);
  m_shown = false;
  m_storage = nullptr;
  return true;
}

void CTndRagsToRichesGameRoundResultView::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_tierSelector) m_tierSelector->SetOrientation(orientation, extra);
  if (!m_shown || !m_record) return;
  for (libvint::CDisplayObject* object : {m_record->resultPartAni, m_record->tierSelectorAni}) {
    if (libvint::IAnimation* animation = AnimationOf(object)) {
      animation->SetPlaying(false);
      animation->SetCurrentFrame(0);
    }
  }
  SetVisible(m_record->root, false);
}

void CTndRagsToRichesGameRoundResultView::Resize(int32_t orientation, libvint::IStage* stage) {
  if (m_tierSelector) m_tierSelector->Resize(orientation, stage);
  if (!stage) return;
  m_stage = stage;
  if (!m_shown) return;
  {
    CTndStageLock lock(m_stage);
    BindStage(stage);
  }
  ShowResult(nullptr);
}

std::shared_ptr<libvint::IDisplayObject> CTndRagsToRichesGameRoundResultView::GetRootObject() {
  return m_stage ? m_stage->FindObjectByNameShared(m_name) : nullptr;
}

int32_t CTndRagsToRichesGameRoundResultView::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                       const CTndVariant& data) {
  if (!m_shown || !m_record || !m_record->root) return -1;
  if (id == kWmLButtonUp && sender && sender == m_record->exitButton) {
    if (m_entranceFinished) m_record->root->PostMessage(VRM_TNDPOKERLIB_RAGSTORICHES_NEW_ROUND, CTndVariant());
    return 0;
  }
  if (id == libvint::VRM_LIBVINT_ANIMATION_COMPLETE && sender && sender == m_record->tierSelectorAni) {
    EnableButtons(true);
    return 0;
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_TIER_SELECTED) {
    if (!m_tierSelector) return 0;
    CTndVariant choice;
    choice.SetKey("tier", CTndVariant(m_tierSelector->GetSelectedTier()));
    m_record->root->PostMessage(VRM_TNDPOKERLIB_RAGSTORICHES_NEW_ROUND, choice);
    return 0;
  }
  if (!m_entranceFinished || !m_tierSelector) return -1;
  return m_tierSelector->OnMessage(sender, id, data);
}

void CTndRagsToRichesGameRoundResultView::ShowResult(CTndRagsToRichesPromoGameDataStorage* storage) {
  if (m_stage) BindStage(m_stage);
  if (!m_record || !m_record->root || (!storage && !m_storage)) return;
  const bool fresh = storage != nullptr;
  if (fresh) m_storage = storage;
  m_entranceFinished = false;
  int32_t sum = 0;
  for (int32_t tier = 0; tier < m_storage->GetTierCount(); ++tier) sum += std::max(0, m_storage->GetTokens(tier));
  if (fresh) {
    m_reachedPosition = storage->GetReachedPosition();
    m_prizeText = storage->GetAvailablePrize();
    m_hasPrize = !m_prizeText.empty();
    m_roundTier = storage->GetRoundTier();
    m_mainPrize = storage->IsMainPrizeWon();
  }
  CTndStageLock lock(m_stage);
  if (m_tierSelector) {
    m_tierSelector->UpdateTiers(*m_storage);
    m_tierSelector->SetEnabled(true);
    m_tierSelector->Show(true);
  }
  const char* kind = m_mainPrize ? "TokensMainWin" : m_hasPrize ? "TokensConsolidationWin" : "TokensNoWin";
  m_animationKey = TTndString<char>(sum == 0 ? "No" : "") + kind;
  if (m_mainPrize) {
    SetText(m_record->mainPrizeText, WithPrize(m_owner->GetText("ragstoriches.message.mainPrizeWin"), m_prizeText));
  } else if (m_hasPrize) {
    SetText(m_record->consolidationPrize,
            WithPrize(m_owner->GetText("ragstoriches.message.noWinButPrize"), m_prizeText));
  }
  SetVisible(m_record->mainPrizeLayout, m_mainPrize);
  SetVisible(m_record->consolidationPrize, m_hasPrize && !m_mainPrize);
  SetVisible(m_record->noWin, !m_hasPrize);
  SetVisible(m_record->noTokens, sum == 0);
  SetVisible(m_record->noWinTryAgain, sum > 0 && !m_hasPrize);
  SetVisible(m_record->noWinButPrizeTryAgain, sum > 0 && m_hasPrize);
  StartEntrance(m_record->resultPartAni, m_topLayoutTweens, fresh);
  StartEntrance(m_record->tierSelectorAni, m_tierSelectorPartTweens, fresh);
  m_record->root->SetVisible(true);
  m_shown = true;
  // A result shown again on a new stage has had its entrance, and its finish.
  if (!fresh) EnableButtons(false);
}

void CTndRagsToRichesGameRoundResultView::UpdateTokens(CTndRagsToRichesPromoGameDataStorage* storage) {
  if (!storage) return;
  m_storage = storage;
  if (m_tierSelector) m_tierSelector->UpdateTiers(*storage);
}

void CTndRagsToRichesGameRoundResultView::StartEntrance(libvint::CDisplayObject* object, const CTndVariant& tweens,
                                                        bool fresh) {
  if (!object) return;
  auto* tween = static_cast<libvint::ITweenAnimation*>(object->QueryKind(libvint::kQueryKindTweenAnimation));
  libvint::IAnimation* animation = AnimationOf(object);
  if (!tween || !animation) return;
  const CTndVariant* keys =
      TndRecord::IsMap(tweens) ? TndRecord::MemberPointer(tweens, m_animationKey.c_str()) : nullptr;
  if (keys && TndRecord::IsArray(*keys)) tween->SetTweens(TndRecord::Elements(*keys));
  if (fresh) {
    animation->SetCurrentFrame(0);
    animation->SetPlaying(true);
    return;
  }
  animation->SetPlaying(false);
  animation->SetCurrentFrame(animation->GetFrameCount() - 1);
}

void CTndRagsToRichesGameRoundResultView::EnableButtons(bool finish) {
  CTndStageLock lock(m_stage);
  m_entranceFinished = true;
  SetVisible(m_record->exitButton, true);
  if (finish) m_record->root->PostMessage(VRM_TNDPOKERLIB_RAGSTORICHES_FINISH_ROUND, CTndVariant());
}

void CTndRagsToRichesGameRoundResultView::BindStage(libvint::IStage* stage) {
  SRecord& record = m_records[stage];
  m_record = &record;
  if (record.root) return;
  record.root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name));
  if (!record.root) return;
  auto find = [&](const char* suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_name + suffix, record.root));
  };
  record.exitButton = find("ButtonExit");
  record.tierSelectorAni = find("TierSelectorAni");
  record.resultPartAni = find("ResultPartAni");
  record.noWinTryAgain = find("NoWinTryAgainText");
  record.noWinButPrizeTryAgain = find("NoWinButPrizeTryAgainText");
  record.noTokens = find("NoTokensText");
  record.mainPrizeLayout = find("MainPrizeLayout");
  record.mainPrizeText = find("MainPrizeText");
  record.consolidationPrize = find("ConsolidationPrize");
  record.noWin = find("NoWinText");
  for (libvint::CDisplayObject* hidden :
       {record.exitButton, record.noWinTryAgain, record.noWinButPrizeTryAgain, record.noTokens, record.mainPrizeLayout,
        record.consolidationPrize, record.noWin}) {
    SetVisible(hidden, false);
  }
}

}  // namespace tandu_ragstoriches
