#include "minigames/pokerflips/poker_flips_prize_ladder_ctrl.h"

#include <algorithm>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/query_kind.h"
#include "minigames/pokerflips/poker_flips_promo_game_data_storage.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/seats/seat_view_support.h"

namespace tandu_pokerflips {

namespace {

using tndpokerlib::CTndStageLock;

constexpr int32_t kLandscape = 2;

libvint::CDisplayObject* AsObject(const std::shared_ptr<libvint::IDisplayObject>& object) {
  return dynamic_cast<libvint::CDisplayObject*>(object.get());
}

bool IsFilled(const CTndVariant* value) {
  if (!value) return false;
  if (TndRecord::IsMap(*value)) return !value->GetMap().empty();
  return TndRecord::IsArray(*value) && !value->GetVector().empty();
}

// The object at the pattern's child path; the root itself for an empty
// path; null without the key or for a path that does not resolve.
libvint::CDisplayObject* ChildAt(libvint::CDisplayObject* root, const CTndVariant& patterns, const char* key) {
  const CTndVariant* path = TndRecord::MemberPointer(&patterns, key);
  if (!root || !path) return nullptr;
  const TTndString<char> text = TndRecord::Text(*path);
  if (text.empty()) return root;
  return AsObject(libvint::TndGetChildByIndexPath(root, text));
}

libvint::ITextField* TextAt(libvint::CDisplayObject* root, const CTndVariant& patterns, const char* key) {
  libvint::CDisplayObject* object = ChildAt(root, patterns, key);
  return object ? static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField)) : nullptr;
}

CTndVariant ColourByte(uint32_t colour, int32_t shift) {
  return CTndVariant().SetFloat(static_cast<float>((colour >> shift) & 0xFFu));
}

}  // namespace

CTndPokerFlipsPrizeLadderCtrl::CTndPokerFlipsPrizeLadderCtrl() = default;

// The stage may be gone already; the jugglers hold the tweens weakly, so
// they leave with the ladder.
CTndPokerFlipsPrizeLadderCtrl::~CTndPokerFlipsPrizeLadderCtrl() = default;

template <class TStep>
void CTndPokerFlipsPrizeLadderCtrl::OnRenderThread(const std::weak_ptr<CTndPokerFlipsPrizeLadderCtrl>& weak,
                                                   int32_t generation, TStep step) {
  const std::shared_ptr<CTndPokerFlipsPrizeLadderCtrl> ladder = weak.lock();
  if (!ladder) return;
  CTndStageLock lock(ladder->m_stage);
  // A tween that ended while its ladder was being stopped comes too late.
  if (generation != kAnyGeneration && generation != ladder->m_generation) return;
  step(*ladder);
}

bool CTndPokerFlipsPrizeLadderCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& object,
                                           const CTndVariant& definitions) {
  libvint::CDisplayObject* placed = AsObject(object);
  if (!placed || m_stage || !m_storage) return false;
  libvint::IStage* stage = placed->GetStage();
  if (!stage || stage->IsLocked()) return false;
  const TTndString<char> name = placed->GetName();
  if (name.empty()) return false;
  const TTndString<char> configurationId = TndRecord::TextMember(placed->GetTag(), "configurationId");
  const CTndVariant* configuration =
      configurationId.empty() ? nullptr : TndRecord::MemberPointer(&definitions, configurationId.c_str());
  if (!configuration || !TndRecord::IsMap(*configuration)) return false;
  const TTndString<char> prefix = TndRecord::TextMember(*configuration, "itemDefPrefix");
  if (prefix.empty()) return false;
  const CTndVariant* item = TndRecord::MemberPointer(&definitions, (prefix + "Landscape").c_str());
  const CTndVariant* patterns =
      TndRecord::MemberPointer(&TndRecord::RecordMember(*configuration, "itemChildrenPatterns"), "landscape");
  if (!IsFilled(item) || !IsFilled(patterns)) return false;
  // A list holds the ticket's record first.
  m_itemDefinition.DeepCopyFrom(TndRecord::IsArray(*item) ? *item->GetVector().front() : *item);
  m_childrenPatterns.DeepCopyFrom(*patterns);
  m_name = name;
  const CTndVariant& c = *configuration;
  m_topPrizeColour = TndRecord::UInt32Member(c, "colorTicketItemTopPrize", m_topPrizeColour);
  m_normalColour = TndRecord::UInt32Member(c, "colorTicketItemNormal", m_normalColour);
  m_wonColour = TndRecord::UInt32Member(c, "colorTicketItemWon", m_wonColour);
  m_topOverlapRatio = TndRecord::FloatMember(c, "ratioOverlapTopItem", m_topOverlapRatio);
  m_stackOverlapRatio = TndRecord::FloatMember(c, "ratioOverlapItemInStack", m_stackOverlapRatio);
  m_wonGapRatio = TndRecord::FloatMember(c, "ratioYGapWonItemsStack", m_wonGapRatio);
  m_winColourTimeMs = TndRecord::Int64Member(c, "timeTweenChangeColorWinTicket", m_winColourTimeMs);
  m_fallTimeMs = TndRecord::Int64Member(c, "timeTweenFallDownWinTicket", m_fallTimeMs);
  m_moveUpTimeMs = TndRecord::Int64Member(c, "timeTweenMoveUpTicketsStack", m_moveUpTimeMs);
  m_clearColourTimeMs = TndRecord::Int64Member(c, "timeTweenClearProgressColor", m_clearColourTimeMs);
  m_buildStackTimePerItemMs =
      TndRecord::Int64Member(c, "timeTweenClearProgressBuildStackPerItem", m_buildStackTimePerItemMs);
  m_initialStackTimeMs = TndRecord::Int64Member(c, "timeTweenClearProgressSetupInitialStack", m_initialStackTimeMs);
  m_hoverScale = TndRecord::FloatMember(c, "scaleFactorSelectTicketByUserInput", m_hoverScale);
  if (!LoadConfiguration(c, definitions)) return false;
  m_stage = stage;
  return true;
}

bool CTndPokerFlipsPrizeLadderCtrl::LoadConfiguration(const CTndVariant&, const CTndVariant&) { return true; }

std::shared_ptr<libvint::IDisplayObject> CTndPokerFlipsPrizeLadderCtrl::GetRootObject() {
  return m_stage ? m_stage->FindObjectByNameShared(m_name) : nullptr;
}

std::unique_ptr<CTndPokerFlipsPrizeLadderCtrl::SDisplayObjectsSet>
CTndPokerFlipsPrizeLadderCtrl::CreateDisplayObjectsSet() {
  return std::make_unique<SDisplayObjectsSet>();
}

std::unique_ptr<CTndPokerFlipsPrizeLadderCtrl::SItemDisplayObjectsSet>
CTndPokerFlipsPrizeLadderCtrl::CreateItemDisplayObjectsSet() {
  return std::make_unique<SItemDisplayObjectsSet>();
}

void CTndPokerFlipsPrizeLadderCtrl::BuildForStage(libvint::IStage* stage, int32_t orientation) {
  if (!stage) return;
  std::unique_ptr<SDisplayObjectsSet>& slot = m_displaySets[stage];
  if (!slot) slot = CreateDisplayObjectsSet();
  SDisplayObjectsSet& set = *slot;
  if (!set.container) {
    set.container = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name));
    libvint::CDisplayObjectsCreator* creator = m_creator;
    if (!creator) {
      libvint::CBoss* boss = libvint::CBoss::FindInstance();
      creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
    }
    if (set.container && m_storage && creator) {
      int32_t count = 0;
      for (int32_t tier = 0; tier < m_storage->GetTierCount(); ++tier) {
        count = std::max(count, m_storage->GetPrizeCount(tier));
      }
      for (int32_t i = 0; i < count; ++i) {
        std::shared_ptr<libvint::CDisplayObject> item = creator->CreateFromDefinition(m_itemDefinition);
        if (!item) continue;
        std::unique_ptr<SItemDisplayObjectsSet> ticket = CreateItemDisplayObjectsSet();
        ticket->item = item;
        ticket->touchArea = ChildAt(item.get(), m_childrenPatterns, "itemContainerTouchArea");
        // Without its background the ticket itself is coloured and scaled.
        ticket->background = ChildAt(item.get(), m_childrenPatterns, "itemTicketImageBackground");
        if (!ticket->background) ticket->background = item.get();
        ticket->mainText = TextAt(item.get(), m_childrenPatterns, "itemTicketTextPrizeMain");
        ticket->restText = TextAt(item.get(), m_childrenPatterns, "itemTicketTextPrizeRest");
        set.container->AddChild(item);
        item->SetVisible(true);
        set.items.push_back(std::move(ticket));
      }
      if (m_itemTweens.size() < set.items.size()) m_itemTweens.resize(set.items.size());
      WatchStageLayout(stage);
    }
    if (set.container) BuildStageExtras(stage, orientation, set);
  }
  m_currentSet = &set;
}

void CTndPokerFlipsPrizeLadderCtrl::BuildStageExtras(libvint::IStage*, int32_t, SDisplayObjectsSet&) {}

void CTndPokerFlipsPrizeLadderCtrl::WatchStageLayout(libvint::IStage* stage) {
  if (!stage || stage->IsLocked()) return;
  auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
  if (!stageObject) return;
  if (!m_layoutListener) {
    std::weak_ptr<CTndPokerFlipsPrizeLadderCtrl> weak = weak_from_this();
    m_layoutListener = libvint::CEventListener::Create("stagelayoutrecalculated", [weak](libvint::IEvent* event) {
      if (!event) return;
      OnRenderThread(weak, kAnyGeneration,
                     [event](CTndPokerFlipsPrizeLadderCtrl& ladder) { ladder.OnStageLayoutRecalculated(*event); });
    });
  }
  // Adding it again keeps it once.
  stageObject->AddEventListener(m_layoutListener);
}

int32_t CTndPokerFlipsPrizeLadderCtrl::ContentWidth() const { return m_stage ? m_stage->GetContentSize().width : 0; }

CTndPokerFlipsPrizeLadderCtrl::SItemDisplayObjectsSet* CTndPokerFlipsPrizeLadderCtrl::Ticket(int32_t index) const {
  if (!m_currentSet || index < 0 || index >= static_cast<int32_t>(m_currentSet->items.size())) return nullptr;
  return m_currentSet->items[static_cast<size_t>(index)].get();
}

bool CTndPokerFlipsPrizeLadderCtrl::IsTicketVisible(int32_t index) const {
  SItemDisplayObjectsSet* ticket = Ticket(index);
  return ticket && ticket->item->IsVisible();
}

int32_t CTndPokerFlipsPrizeLadderCtrl::GetItemCount() const {
  return m_currentSet ? static_cast<int32_t>(m_currentSet->items.size()) : 0;
}

libvint::CDisplayObject* CTndPokerFlipsPrizeLadderCtrl::GetItem(int32_t index) const {
  SItemDisplayObjectsSet* ticket = Ticket(index);
  return ticket ? ticket->item.get() : nullptr;
}

libvint::CDisplayObject* CTndPokerFlipsPrizeLadderCtrl::GetItemBackground(int32_t index) const {
  SItemDisplayObjectsSet* ticket = Ticket(index);
  return ticket ? ticket->background : nullptr;
}

libvint::CDisplayObject* CTndPokerFlipsPrizeLadderCtrl::GetContainer() const {
  return m_currentSet ? m_currentSet->container : nullptr;
}

bool CTndPokerFlipsPrizeLadderCtrl::IsAnimating() const {
  CTndStageLock lock(m_stage);
  const auto running = [](const std::shared_ptr<libvint::CTween>& tween) { return tween && !tween->IsComplete(); };
  return running(m_winColourTween) || running(m_fallTween) ||
         std::any_of(m_itemTweens.begin(), m_itemTweens.end(), running);
}

float CTndPokerFlipsPrizeLadderCtrl::StackMargin(int32_t index) const {
  return static_cast<float>(index - 1) * m_step + m_topOffset;
}

float CTndPokerFlipsPrizeLadderCtrl::CompressedMargin(int32_t index) const {
  return static_cast<float>(index - 1) * m_compressedStep + m_topOffset;
}

void CTndPokerFlipsPrizeLadderCtrl::SetTopMargin(libvint::CDisplayObject* item, float fraction) {
  if (!item) return;
  libvint::CLayoutParams& params = *item->GetLayoutParams();
  params.m_topMarginUnit = libvint::kMarginUnitViewportWidth;
  params.m_topMarginValue = fraction;
  params.m_topMargin = static_cast<int32_t>(static_cast<float>(ContentWidth()) * fraction + 0.5f);
  params.m_changed = true;
  item->RequestLayout();
}

float CTndPokerFlipsPrizeLadderCtrl::TopMarginOf(const libvint::CDisplayObject* item) const {
  const libvint::CLayoutParams& params = *item->GetLayoutParams();
  if (params.m_topMarginUnit == libvint::kMarginUnitViewportWidth) return params.m_topMarginValue;
  const int32_t width = ContentWidth();
  return width > 0 ? static_cast<float>(params.m_topMargin) / static_cast<float>(width) : 0.0f;
}

void CTndPokerFlipsPrizeLadderCtrl::CopyLevelTexts() {
  m_levels.clear();
  if (!m_storage) return;
  const int32_t tier = m_storage->GetCurrentTier();
  const int32_t count = m_storage->GetPrizeCount(tier);
  for (int32_t level = 0; level < count; ++level) {
    const SPokerFlipsPrizeEntry& entry = m_storage->GetPrize(tier, level);
    m_levels.push_back({entry.text, entry.line1, entry.line2});
  }
}

uint32_t CTndPokerFlipsPrizeLadderCtrl::RestingColour(int32_t index) const {
  if (IsWon(index)) return m_wonColour;
  return index == 0 ? m_topPrizeColour : m_normalColour;
}

void CTndPokerFlipsPrizeLadderCtrl::UpdateItem(int32_t index) {
  SItemDisplayObjectsSet* ticket = Ticket(index);
  const int32_t count = GetLevelCount();
  const int32_t level = count - index - 1;
  if (!ticket || level < 0 || level >= count) return;
  const SLevelTexts& texts = m_levels[static_cast<size_t>(level)];
  if (ticket->restText) {
    ticket->restText->SetText(texts.line2);
    if (ticket->mainText) ticket->mainText->SetText(texts.line1);
  } else if (ticket->mainText) {
    ticket->mainText->SetText(texts.text);
  }
  ticket->background->SetColor(RestingColour(index));
  UpdateItemExtras(index, *ticket, texts);
  ticket->background->SetScale(1.0f);
  ticket->item->SetVisible(true);
  ticket->item->RequestLayout();
}

void CTndPokerFlipsPrizeLadderCtrl::UpdateItemExtras(int32_t, SItemDisplayObjectsSet&, const SLevelTexts&) {}

void CTndPokerFlipsPrizeLadderCtrl::HideItemExtras(int32_t) {}

void CTndPokerFlipsPrizeLadderCtrl::PositionItem(int32_t index) {
  SItemDisplayObjectsSet* ticket = Ticket(index);
  if (!ticket || !ticket->item->IsVisible()) return;
  const int32_t count = GetLevelCount();
  ticket->item->SetZOrder(index);
  float margin = 0.0f;
  if (index > 0) {
    margin = StackMargin(index);
    // The bottom ticket keeps its place; the others close up over the won stack.
    if (m_highestWonLevel >= 0 && index < count - 1) {
      margin = CompressedMargin(index);
      if (IsWon(index)) {
        margin += m_itemHeight - m_compressedStep + m_wonGap;
        ticket->item->SetZOrder(2 * count - index - 2);
      }
    }
  }
  SetTopMargin(ticket->item.get(), margin);
}

void CTndPokerFlipsPrizeLadderCtrl::ComputeGeometry() {
  const int32_t width = ContentWidth();
  SItemDisplayObjectsSet* first = Ticket(0);
  const int32_t height = first ? first->item->GetHeight() : 0;
  // Before the first measured pass there is nothing to divide by: wait for the next.
  if (width <= 0 || height <= 0) return;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  m_itemHeight = h / w;
  m_wonGap = m_itemHeight * m_wonGapRatio;
  m_step = static_cast<float>(static_cast<int32_t>((1.0f - m_stackOverlapRatio) * h + 0.5f)) / w;
  m_topOffset = static_cast<float>(static_cast<int32_t>((1.0f - m_topOverlapRatio) * h + 0.5f)) / w;
  int32_t visited = 0;
  float last = 0.0f;
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    SItemDisplayObjectsSet* ticket = Ticket(i);
    if (!ticket->item->IsVisible()) break;
    ticket->item->SetZOrder(i);
    ++visited;
    if (i == 0) continue;
    last = StackMargin(i);
    SetTopMargin(ticket->item.get(), last);
  }
  m_compressedStep =
      visited >= 4 ? (last - m_wonGap - m_itemHeight - m_topOffset) / static_cast<float>(visited - 3) : 0.0f;
  if (m_currentSet->container) m_currentSet->container->SetAlpha(1.0f);
  m_geometryDirty = false;
}

void CTndPokerFlipsPrizeLadderCtrl::ApplyPendingProgress() {
  const int32_t progress = std::exchange(m_pendingProgress, -1);
  const int32_t count = GetLevelCount();
  if (progress <= 0 || progress > count || count - progress >= GetItemCount()) return;
  m_firstWonItem = count - progress;
  m_highestWonLevel = progress - 1;
  for (int32_t i = 0; i < GetItemCount() && IsTicketVisible(i); ++i) {
    UpdateItem(i);
    PositionItem(i);
  }
}

void CTndPokerFlipsPrizeLadderCtrl::OnStageLayoutRecalculated(const libvint::IEvent& event) {
  auto* stage = static_cast<libvint::IStage*>(event.GetData());
  if (!stage || !m_currentSet) return;
  if (m_geometryDirty) ComputeGeometry();
  // Progress waits for the geometry it is placed with.
  if (m_geometryDirty) return;
  if (m_pendingProgress >= 0 && m_storage) ApplyPendingProgress();
  m_pendingProgress = -1;
  if (stage->IsLocked()) return;
  if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject())) {
    stageObject->RemoveEventListener(m_layoutListener);
  }
}

libvint::IJuggler* CTndPokerFlipsPrizeLadderCtrl::Juggler() const {
  return m_juggler ? m_juggler : tndpokerlib::TndViewJuggler(m_stage);
}

std::shared_ptr<libvint::CTween> CTndPokerFlipsPrizeLadderCtrl::StartTween(
    const std::shared_ptr<libvint::CDisplayObject>& target, int64_t timeMs, const char* transition) {
  return std::make_shared<libvint::CTween>(target, timeMs, transition);
}

std::shared_ptr<libvint::CTween> CTndPokerFlipsPrizeLadderCtrl::MoveTween(int32_t index, float fraction, int64_t timeMs,
                                                                          const char* transition) {
  SItemDisplayObjectsSet* ticket = Ticket(index);
  auto tween = StartTween(ticket->item, timeMs, transition);
  tween->Animate("layout_marginTop",
                 CTndVariant(static_cast<int32_t>(static_cast<float>(ContentWidth()) * fraction + 0.5f)));
  return tween;
}

std::shared_ptr<libvint::CTween> CTndPokerFlipsPrizeLadderCtrl::ColourTween(int32_t index, uint32_t colour,
                                                                            int64_t timeMs) {
  SItemDisplayObjectsSet* ticket = Ticket(index);
  auto tween = StartTween(ticket->background->shared_from_this(), timeMs, "linear");
  tween->Animate("colorRed", ColourByte(colour, 16));
  tween->Animate("colorGreen", ColourByte(colour, 8));
  tween->Animate("colorBlue", ColourByte(colour, 0));
  return tween;
}

void CTndPokerFlipsPrizeLadderCtrl::FinishTween(std::shared_ptr<libvint::CTween>& tween, bool drop) {
  if (!tween) return;
  // Kept while it finishes: its completion may replace the slot.
  const std::shared_ptr<libvint::CTween> finishing = tween;
  finishing->Finish();
  if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(finishing);
  if (drop && tween == finishing) tween.reset();
}

void CTndPokerFlipsPrizeLadderCtrl::FinishItemTween(int32_t index) {
  if (index >= 0 && index < static_cast<int32_t>(m_itemTweens.size())) {
    FinishTween(m_itemTweens[static_cast<size_t>(index)], false);
  }
}

void CTndPokerFlipsPrizeLadderCtrl::StopTweens() {
  m_busy = true;
  FinishTween(m_winColourTween, true);
  FinishTween(m_fallTween, true);
  for (std::shared_ptr<libvint::CTween>& tween : m_itemTweens) FinishTween(tween, true);
  m_busy = false;
  ++m_generation;
}

void CTndPokerFlipsPrizeLadderCtrl::SetInputEnabled(bool enabled) { m_inputEnabled = enabled; }

void CTndPokerFlipsPrizeLadderCtrl::RefreshItems() {
  if (!m_stage || !m_currentSet) return;
  CTndStageLock lock(m_stage);
  CopyLevelTexts();
  const int32_t shown = std::min(GetItemCount(), GetLevelCount());
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    if (i < shown) {
      UpdateItem(i);
      continue;
    }
    Ticket(i)->item->SetVisible(false);
    HideItemExtras(i);
  }
}

void CTndPokerFlipsPrizeLadderCtrl::ResetLadder() {
  if (!m_currentSet || !m_currentSet->container) return;
  CTndStageLock lock(m_stage);
  if (m_highestWonLevel >= 0) {
    ClearProgress();
    return;
  }
  StopTweens();
  RefreshItems();
  m_geometryDirty = true;
  WatchStageLayout(m_stage);
  m_currentSet->container->RequestLayout();
}

void CTndPokerFlipsPrizeLadderCtrl::WinLevel(int32_t progress) {
  if (!m_storage || !m_currentSet) return;
  CTndStageLock lock(m_stage);
  CopyLevelTexts();
  const int32_t k = GetLevelCount() - progress;
  // Beyond the level count the index would be negative; no progress leaves no ticket.
  if (progress <= 0 || k < 0 || k >= GetItemCount()) return;
  m_firstWonItem = k;
  m_highestWonLevel = progress - 1;
  FinishTween(m_winColourTween, false);
  m_winColourTween = ColourTween(k, m_wonColour, m_winColourTimeMs);
  std::weak_ptr<CTndPokerFlipsPrizeLadderCtrl> weak = weak_from_this();
  m_winColourTween->SetOnComplete(
      [weak, generation = m_generation](const CTndVariant& argument) {
        OnRenderThread(weak, generation,
                       [&](CTndPokerFlipsPrizeLadderCtrl& ladder) { ladder.OnWinColourDone(argument.ToInt32()); });
      },
      CTndVariant(k));
  if (libvint::IJuggler* juggler = Juggler()) juggler->Add(m_winColourTween);
}

void CTndPokerFlipsPrizeLadderCtrl::OnWinColourDone(int32_t index) {
  UpdateItem(index);
  if (m_busy) return;
  std::weak_ptr<CTndPokerFlipsPrizeLadderCtrl> weak = weak_from_this();
  libvint::IJuggler* juggler = Juggler();
  if (m_highestWonLevel <= 0) {
    for (int32_t j = 2; j < GetItemCount() && IsTicketVisible(j) && j != m_firstWonItem; ++j) {
      FinishItemTween(j);
      std::shared_ptr<libvint::CTween>& slot = m_itemTweens[static_cast<size_t>(j)];
      slot = MoveTween(j, CompressedMargin(j), m_moveUpTimeMs, "linear");
      slot->SetOnComplete(
          [weak, generation = m_generation](const CTndVariant& argument) {
            OnRenderThread(weak, generation, [&](CTndPokerFlipsPrizeLadderCtrl& ladder) {
              const int32_t at = argument.ToInt32();
              ladder.SetTopMargin(ladder.GetItem(at), ladder.CompressedMargin(at));
            });
          },
          CTndVariant(j));
      if (juggler) juggler->Add(slot);
    }
    UpdateItem(index - 1);
    return;
  }
  FinishTween(m_fallTween, false);
  const int32_t k = m_firstWonItem;
  // The top prize's ticket never falls.
  if (k < 1 || !Ticket(k)) return;
  SItemDisplayObjectsSet* ticket = Ticket(k);
  if (SItemDisplayObjectsSet* below = Ticket(k + 1)) ticket->item->SetZOrder(below->item->GetZOrder() + 1);
  const float to = TopMarginOf(ticket->item.get()) + m_wonGap + (m_itemHeight - m_compressedStep);
  m_fallTween = MoveTween(k, to, m_fallTimeMs, "linear");
  m_fallTween->SetOnComplete(
      [weak, to, generation = m_generation](const CTndVariant& argument) {
        OnRenderThread(weak, generation, [&](CTndPokerFlipsPrizeLadderCtrl& ladder) {
          ladder.SetTopMargin(ladder.GetItem(argument.ToInt32()), to);
          ladder.OnFallDone(argument.ToInt32());
        });
      },
      CTndVariant(k));
  if (juggler) juggler->Add(m_fallTween);
}

void CTndPokerFlipsPrizeLadderCtrl::OnFallDone(int32_t index) { UpdateItem(index - 1); }

void CTndPokerFlipsPrizeLadderCtrl::ClearProgress() {
  if (!m_currentSet) return;
  CTndStageLock lock(m_stage);
  const int32_t firstWon = std::exchange(m_firstWonItem, -1);
  const int32_t highest = std::exchange(m_highestWonLevel, -1);
  if (highest < 0) {
    RefreshItems();
    return;
  }
  std::weak_ptr<CTndPokerFlipsPrizeLadderCtrl> weak = weak_from_this();
  libvint::IJuggler* juggler = Juggler();
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    FinishItemTween(i);
    if (!IsTicketVisible(i)) break;
    if (i < firstWon) continue;
    std::shared_ptr<libvint::CTween>& slot = m_itemTweens[static_cast<size_t>(i)];
    slot = ColourTween(i, i == 0 ? m_topPrizeColour : m_normalColour, m_clearColourTimeMs);
    slot->SetOnComplete(
        [weak, firstWon, generation = m_generation](const CTndVariant& argument) {
          OnRenderThread(weak, generation, [&](CTndPokerFlipsPrizeLadderCtrl& ladder) {
            ladder.OnClearColourDone(argument.ToInt32(), firstWon);
          });
        },
        CTndVariant(i));
    if (juggler) juggler->Add(slot);
  }
}

void CTndPokerFlipsPrizeLadderCtrl::OnClearColourDone(int32_t index, int32_t firstWon) {
  const int32_t count = GetLevelCount();
  if (index == 0) {
    UpdateItem(0);
    return;
  }
  if (index == count - 1) {
    UpdateItem(index);
    UpdateItem(index - 1);
    if (!m_busy && index == firstWon) RestoreInitialStack();
    return;
  }
  UpdateItem(index);
  if (index == firstWon) UpdateItem(index - 1);
  if (m_busy) return;
  std::shared_ptr<libvint::CTween>& slot = m_itemTweens[static_cast<size_t>(index)];
  slot = MoveTween(index, CompressedMargin(index), m_buildStackTimePerItemMs, "easeOut");
  slot->SetDelay(m_buildStackTimePerItemMs / 2 * (index - firstWon));
  std::weak_ptr<CTndPokerFlipsPrizeLadderCtrl> weak = weak_from_this();
  slot->SetOnComplete(
      [weak, generation = m_generation](const CTndVariant& argument) {
        OnRenderThread(weak, generation,
                       [&](CTndPokerFlipsPrizeLadderCtrl& ladder) { ladder.OnBuildStackDone(argument.ToInt32()); });
      },
      CTndVariant(index));
  if (libvint::IJuggler* juggler = Juggler()) juggler->Add(slot);
}

void CTndPokerFlipsPrizeLadderCtrl::OnBuildStackDone(int32_t index) {
  if (m_busy) return;
  SItemDisplayObjectsSet* ticket = Ticket(index);
  if (!ticket) return;
  SetTopMargin(ticket->item.get(), CompressedMargin(index));
  ticket->item->SetZOrder(index);
  m_itemTweens[static_cast<size_t>(index)].reset();
  if (index == GetLevelCount() - 2) RestoreInitialStack();
}

void CTndPokerFlipsPrizeLadderCtrl::RestoreInitialStack() {
  const int32_t count = GetLevelCount();
  if (count < 3) return;
  std::weak_ptr<CTndPokerFlipsPrizeLadderCtrl> weak = weak_from_this();
  libvint::IJuggler* juggler = Juggler();
  for (int32_t i = 1; i <= count - 2 && i < GetItemCount(); ++i) {
    SItemDisplayObjectsSet* ticket = Ticket(i);
    const float to = StackMargin(i);
    if (TopMarginOf(ticket->item.get()) == to) continue;
    std::shared_ptr<libvint::CTween>& slot = m_itemTweens[static_cast<size_t>(i)];
    if (slot && juggler) juggler->Remove(slot);
    slot = MoveTween(i, to, m_initialStackTimeMs, "linear");
    slot->SetOnComplete(
        [weak, to, generation = m_generation](const CTndVariant& argument) {
          OnRenderThread(weak, generation, [&](CTndPokerFlipsPrizeLadderCtrl& ladder) {
            ladder.SetTopMargin(ladder.GetItem(argument.ToInt32()), to);
          });
        },
        CTndVariant(i));
    if (juggler) juggler->Add(slot);
  }
}

void CTndPokerFlipsPrizeLadderCtrl::SetProgress(int32_t progress) {
  if (progress == 0) return;
  CTndStageLock lock(m_stage);
  CopyLevelTexts();
  m_pendingProgress = progress;
  WatchStageLayout(m_stage);
  if (m_currentSet && m_currentSet->container) m_currentSet->container->RequestLayout();
}

bool CTndPokerFlipsPrizeLadderCtrl::Show(bool show) {
  if (!m_stage || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) {
    BuildForStage(m_stage, kLandscape);
    ResetLadder();
    OnAfterShow();
    if (m_currentSet && m_currentSet->container) {
      // Opaque once the geometry is known.
      m_currentSet->container->SetAlpha(0.0f);
      m_currentSet->container->SetVisible(true);
    }
  } else {
    m_pendingProgress = -1;
    m_firstWonItem = -1;
    m_highestWonLevel = -1;
    FinishTween(m_winColourTween, true);
    FinishTween(m_fallTween, true);
    for (std::shared_ptr<libvint::CTween>& tween : m_itemTweens) FinishTween(tween, true);
    // What those completions started stops too.
    StopTweens();
    OnHidden();
    if (m_currentSet && m_currentSet->container) m_currentSet->container->SetVisible(false);
  }
  m_shown = show;
  return true;
}

void CTndPokerFlipsPrizeLadderCtrl::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  CTndStageLock lock(m_stage);
  StopTweens();
  if (m_currentSet && m_currentSet->container) m_currentSet->container->SetVisible(false);
}

void CTndPokerFlipsPrizeLadderCtrl::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || !stage) return;
  CTndStageLock lock(m_stage);
  BuildForStage(stage, orientation);
  m_geometryDirty = true;
  WatchStageLayout(stage);
  RefreshItems();
  SetProgress(m_highestWonLevel + 1);
  if (m_currentSet && m_currentSet->container) {
    m_currentSet->container->SetAlpha(0.0f);
    m_currentSet->container->SetVisible(true);
  }
}

int32_t CTndPokerFlipsPrizeLadderCtrl::HighlightItem(libvint::IDisplayObject* sender) {
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    SItemDisplayObjectsSet* ticket = Ticket(i);
    if (!ticket->touchArea || ticket->touchArea != sender) continue;
    if (IsWon(i)) return 0;
    ticket->touchArea->SetZOrder(GetItemCount());
    ticket->background->SetScale(m_hoverScale);
    return i + 1;
  }
  return -1;
}

int32_t CTndPokerFlipsPrizeLadderCtrl::UnhighlightItem(libvint::IDisplayObject* sender) {
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    SItemDisplayObjectsSet* ticket = Ticket(i);
    if (!ticket->touchArea || ticket->touchArea != sender) continue;
    if (IsWon(i)) return 0;
    ticket->touchArea->SetZOrder(i);
    ticket->background->SetScale(1.0f);
    return i + 1;
  }
  return -1;
}

int32_t CTndPokerFlipsPrizeLadderCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if ((id != kMouseEnter && id != kMouseLeave) || !sender) return -1;
  CTndStageLock lock(m_stage);
  if (!m_shown || !m_currentSet || !m_inputEnabled) return -1;
  const int32_t answer = id == kMouseEnter ? HighlightItem(sender) : UnhighlightItem(sender);
  return answer >= 0 ? 0 : -1;
}

}  // namespace tandu_pokerflips
