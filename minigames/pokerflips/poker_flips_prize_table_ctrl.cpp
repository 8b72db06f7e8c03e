#include "minigames/pokerflips/poker_flips_prize_table_ctrl.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/iprogress_bar.h"
#include "libvint/widgets/list_view.h"
#include "minigames/pokerflips/poker_flips_prize_table_ctrl_list_data_provider.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/seats/seat_view_support.h"

namespace tandu_pokerflips {

namespace {

using tndpokerlib::CTndStageLock;

template <class T>
T* KindOf(libvint::CDisplayObject* object, int32_t kind) {
  return object ? static_cast<T*>(object->QueryKind(kind)) : nullptr;
}

void SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object) object->SetVisible(visible);
}

void SetProgress(libvint::IProgressBar* bar, float progress) {
  if (bar) bar->SetRatio(progress);
}

void PlayFromStart(libvint::CDisplayObject* object, libvint::IAnimation* animation) {
  if (!object) return;
  if (animation) {
    if (animation->IsPlaying()) animation->SetPlaying(false);
    animation->SetCurrentFrame(0);
    animation->SetPlaying(true);
  }
  object->SetVisible(true);
}

const SPokerFlipsPrizeEntry& NoEntry() {
  static const SPokerFlipsPrizeEntry kNone;
  return kNone;
}

}  // namespace

CTndPokerFlipsPrizeTableCtrl::CTndPokerFlipsPrizeTableCtrl() = default;

// The list may still hold the provider: it answers no rows from now on.
// The display sets go; their objects stay with the display tree.
CTndPokerFlipsPrizeTableCtrl::~CTndPokerFlipsPrizeTableCtrl() {
  if (m_provider) m_provider->DetachOwner();
}

const SPokerFlipsPrizeEntry& CTndPokerFlipsPrizeTableCtrl::GetLevelEntry(int32_t index) const {
  if (index < 0 || index >= GetLevelCount()) return NoEntry();
  return m_levels[static_cast<size_t>(index)];
}

bool CTndPokerFlipsPrizeTableCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& object,
                                          const CTndVariant& definitions) {
  auto* placed = dynamic_cast<libvint::CDisplayObject*>(object.get());
  if (!placed || m_stage || !m_storage || !placed->GetStage()) return false;
  const TTndString<char> name = placed->GetName();
  if (name.empty()) return false;
  const CTndVariant* prefixValue = TndRecord::MemberPointer(&placed->GetTag(), "prizeTableListDataProviderPrefix");
  if (!TndRecord::IsMap(placed->GetTag()) || !prefixValue) return false;
  const TTndString<char> prefix =
      prefixValue->GetType() == CTndVariant::TYPE_STRING ? prefixValue->ToString() : TTndString<char>();
  auto provider = std::make_shared<CTndPokerFlipsPrizeTableCtrlListDataProvider>(this);
  provider->SetDisplayObjectsCreator(m_creator);
  if (!provider->LoadConfiguration(definitions, prefix)) {
    provider->DetachOwner();
    return false;
  }
  m_name = name;
  m_provider = provider;
  m_stage = placed->GetStage();
  BuildForStage(m_stage);
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerFlipsPrizeTableCtrl::GetRootObject() {
  return m_currentSet && m_currentSet->root ? m_currentSet->root->GetSharedPtr() : nullptr;
}

void CTndPokerFlipsPrizeTableCtrl::BuildForStage(libvint::IStage* stage) {
  if (!stage) return;
  std::unique_ptr<SPrizeTableDisplayObjects>& slot = m_displaySets[stage];
  if (!slot) slot = std::make_unique<SPrizeTableDisplayObjects>();
  SPrizeTableDisplayObjects& set = *slot;
  m_currentSet = &set;
  if (set.root) return;
  const auto named = [&](const char* suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name + suffix));
  };
  set.root = named("");
  if (!set.root) return;
  set.mainPrizeContainer = named("MainPrizeContainer");
  set.mainPrizeTicketObject = named("AnimationMainPrizeTicket");
  set.mainPrizeTicket = KindOf<libvint::IAnimation>(set.mainPrizeTicketObject, libvint::kQueryKindAnimation);
  set.mainPrizeTicketProgressObject = named("ProgressMainPrizeTicket");
  set.mainPrizeTicketProgress =
      KindOf<libvint::IProgressBar>(set.mainPrizeTicketProgressObject, libvint::kQueryKindProgressBar);
  set.separatorsObject = named("AnimationMainPrizeSeparators");
  set.separators = KindOf<libvint::IAnimation>(set.separatorsObject, libvint::kQueryKindAnimation);
  set.separatorsProgressObject = named("ProgressMainPrizeSeparators");
  set.separatorsProgress = KindOf<libvint::IProgressBar>(set.separatorsProgressObject, libvint::kQueryKindProgressBar);
  set.staticSeparators = named("MainPrizeStaticSeparators");
  set.mainPrizeText = KindOf<libvint::ITextField>(named("TextMainPrize"), libvint::kQueryKindTextField);
  set.scrollHintObject = named("ScrollInfoAnimation");
  set.scrollHint = KindOf<libvint::IAnimation>(set.scrollHintObject, libvint::kQueryKindAnimation);
  set.prizesList = dynamic_cast<libvint::CListView*>(named("PrizesList"));
}

bool CTndPokerFlipsPrizeTableCtrl::Show(bool show) {
  if (!m_stage || !m_currentSet || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) {
    BuildForStage(m_stage);
    if (m_provider) {
      m_provider->SetOrientation(tndpokerlib::TndViewDeviceOrientation());
      if (m_currentSet->prizesList) m_currentSet->prizesList->SetDataProvider(m_provider);
    }
  }
  SetVisible(m_currentSet->root, show);
  if (!show && m_currentSet->prizesList) m_currentSet->prizesList->SetDataProvider(nullptr);
  m_shown = show;
  return true;
}

void CTndPokerFlipsPrizeTableCtrl::SaveAnimation(libvint::IAnimation* animation, bool& playing, float& ratio) {
  playing = animation && animation->IsPlaying();
  if (!playing) return;
  animation->SetPlaying(false);
  const int32_t frames = animation->GetFrameCount();
  ratio = frames > 0 ? static_cast<float>(animation->GetCurrentFrame()) / static_cast<float>(frames) : 0.0f;
}

void CTndPokerFlipsPrizeTableCtrl::RestoreAnimation(libvint::IAnimation* animation, bool playing, float ratio) {
  if (!animation) return;
  if (playing) {
    animation->SetCurrentFrame(static_cast<int32_t>(static_cast<float>(animation->GetFrameCount()) * ratio));
    animation->SetPlaying(true);
  } else {
    animation->SetPlaying(false);
    animation->SetCurrentFrame(0);
  }
}

void CTndPokerFlipsPrizeTableCtrl::SetOrientation(int32_t orientation, int32_t) {
  if (!m_shown || !m_currentSet) return;
  // The list must not lose its rows in the middle of the render thread's layout pass.
  CTndStageLock lock(m_stage);
  SPrizeTableDisplayObjects& set = *m_currentSet;
  if (set.prizesList) set.prizesList->SetDataProvider(nullptr);
  if (m_provider) m_provider->SuspendRowAnimations(orientation);
  if (set.staticSeparators) m_savedStaticSeparatorsVisible = set.staticSeparators->IsVisible();
  SaveAnimation(set.mainPrizeTicket, m_savedTicketPlaying, m_savedTicketFrameRatio);
  m_savedTicketProgress = set.mainPrizeTicketProgress ? set.mainPrizeTicketProgress->GetRatio() : 0.0f;
  SaveAnimation(set.separators, m_savedSeparatorsPlaying, m_savedSeparatorsFrameRatio);
  m_savedSeparatorsProgress = set.separatorsProgress ? set.separatorsProgress->GetRatio() : 0.0f;
  SetVisible(set.root, false);
}

void CTndPokerFlipsPrizeTableCtrl::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || !m_stage) return;
  CTndStageLock lock(m_stage);
  BuildForStage(m_stage);
  SPrizeTableDisplayObjects& set = *m_currentSet;
  if (m_provider) {
    m_provider->SetOrientation(orientation);
    if (set.prizesList) {
      set.prizesList->SetDataProvider(m_provider);
      set.prizesList->SetEnabled(m_inputEnabled);
    }
  }
  RefreshItems();
  ScrollToLevel(m_storage->GetReachedPosition() + 1);
  SetVisible(set.staticSeparators, m_savedStaticSeparatorsVisible);
  SetProgress(set.separatorsProgress, m_savedSeparatorsProgress);
  SetProgress(set.mainPrizeTicketProgress, m_savedTicketProgress);
  SetVisible(set.separatorsObject, !m_savedStaticSeparatorsVisible);
  if (!m_savedStaticSeparatorsVisible) {
    RestoreAnimation(set.separators, m_savedSeparatorsPlaying, m_savedSeparatorsFrameRatio);
  }
  RestoreAnimation(set.mainPrizeTicket, m_savedTicketPlaying, m_savedTicketFrameRatio);
  SetVisible(set.root, true);
}

void CTndPokerFlipsPrizeTableCtrl::SetInputEnabled(bool enabled) {
  if (enabled == m_inputEnabled) return;
  if (m_currentSet && m_currentSet->prizesList) {
    CTndStageLock lock(m_stage);
    m_currentSet->prizesList->SetEnabled(enabled);
  }
  m_inputEnabled = enabled;
}

void CTndPokerFlipsPrizeTableCtrl::CopyLevels() {
  m_levels.clear();
  const int32_t tier = m_storage->GetCurrentTier();
  const int32_t count = m_storage->GetPrizeCount(tier);
  for (int32_t index = 0; index < count; ++index) m_levels.push_back(m_storage->GetPrize(tier, index));
}

void CTndPokerFlipsPrizeTableCtrl::RefreshItems() {
  if (!m_currentSet || !m_storage) return;
  CTndStageLock lock(m_stage);
  CopyLevels();
  const int32_t levels = GetLevelCount();
  if (m_currentSet->mainPrizeText && levels > 0) m_currentSet->mainPrizeText->SetText(m_levels.back().text);
  if (m_currentSet->prizesList && m_provider) {
    m_provider->NotifyDataSetChanged();
    m_currentSet->prizesList->SetSelection(levels - 2);
  }
}

void CTndPokerFlipsPrizeTableCtrl::AnimateLevelReached(int32_t level) {
  if (!m_currentSet) return;
  const int32_t levels = GetLevelCount();
  if (level == levels) {
    SPrizeTableDisplayObjects& set = *m_currentSet;
    if (!set.mainPrizeContainer) return;
    CTndStageLock lock(m_stage);
    PlayFromStart(set.mainPrizeTicketObject, set.mainPrizeTicket);
    PlayFromStart(set.separatorsObject, set.separators);
    SetVisible(set.staticSeparators, false);
    return;
  }
  if (!m_provider) return;
  CTndStageLock lock(m_stage);
  m_provider->StartLevelAnimation(level);
}

void CTndPokerFlipsPrizeTableCtrl::ResetProgress() {
  if (!m_currentSet) return;
  CTndStageLock lock(m_stage);
  ResetMainPrize();
  if (m_currentSet->prizesList) m_currentSet->prizesList->SetSelection(GetLevelCount() - 2);
}

void CTndPokerFlipsPrizeTableCtrl::ScrollToLevel(int32_t level) {
  const int32_t levels = GetLevelCount();
  if (!m_currentSet || level <= 0 || level > levels) return;
  CTndStageLock lock(m_stage);
  if (level == levels) {
    SetVisible(m_currentSet->separatorsObject, true);
    SetVisible(m_currentSet->staticSeparators, false);
    level = levels - 1;
  }
  if (m_currentSet->prizesList) m_currentSet->prizesList->ShowPositionAtTop(std::max(0, levels - 1 - level), 0);
}

void CTndPokerFlipsPrizeTableCtrl::ResetMainPrize() {
  if (!m_currentSet) return;
  CTndStageLock lock(m_stage);
  if (m_provider) m_provider->ResetRows();
  SPrizeTableDisplayObjects& set = *m_currentSet;
  SetProgress(set.mainPrizeTicketProgress, 0.0f);
  SetVisible(set.staticSeparators, true);
  SetProgress(set.separatorsProgress, 0.0f);
  SetVisible(set.separatorsObject, false);
}

void CTndPokerFlipsPrizeTableCtrl::MarkLevelsReached(int32_t count) {
  if (!m_provider || count <= 0 || count >= GetLevelCount()) return;
  CTndStageLock lock(m_stage);
  m_provider->MarkLevelsReached(count);
}

void CTndPokerFlipsPrizeTableCtrl::ShowScrollHint(bool show) {
  if (!m_currentSet || !m_currentSet->scrollHintObject) return;
  CTndStageLock lock(m_stage);
  if (libvint::IAnimation* hint = m_currentSet->scrollHint) {
    if (show) {
      if (hint->IsPlaying()) hint->SetPlaying(false);
      hint->SetCurrentFrame(0);
    }
    hint->SetPlaying(show);
  }
  m_currentSet->scrollHintObject->SetVisible(show);
}

int32_t CTndPokerFlipsPrizeTableCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || !m_currentSet || !sender) return -1;
  if (id != platform::kMsgLeftButtonDown && id != platform::kMsgMouseWheel) return -1;
  if (sender != static_cast<libvint::IDisplayObject*>(m_currentSet->prizesList)) return -1;
  ShowScrollHint(false);
  return 0;
}

}  // namespace tandu_pokerflips
