#include "minigames/pokerflips/poker_flips_prize_table_ctrl_list_data_provider.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/iprogress_bar.h"
#include "minigames/pokerflips/poker_flips_prize_table_ctrl.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/table/seats/seat_view_support.h"

namespace tandu_pokerflips {

namespace {

constexpr const char* kAnimationStop = "animation_stop";
constexpr int32_t kLandscape = 2;

bool IsFilledMap(const CTndVariant* value) { return value && TndRecord::IsMap(*value) && !value->GetMap().empty(); }

std::vector<int64_t> PathOf(const CTndVariant& paths, const char* key) {
  const CTndVariant* value = TndRecord::MemberPointer(&paths, key);
  if (!value || value->GetType() != CTndVariant::TYPE_STRING) return {};
  return tndpokerlib::TndParseSlashSeparatedIntegers(value->ToString());
}

void ReadPaths(const CTndVariant& paths, SPrizeTableItemPaths& out) {
  out.ticketAnimation = PathOf(paths, "itemAnimation");
  out.ticketProgress = PathOf(paths, "itemProgressCtrl");
  out.mainText = PathOf(paths, "itemTextPrizeNameMain");
  out.restText = PathOf(paths, "itemTextPrizeNameRest");
  out.connectedTicketAnimation = PathOf(paths, "itemConnectedAnimationTicket");
  out.connectedLineAnimation = PathOf(paths, "itemConnectedAnimationLine");
  out.connectedTicketProgress = PathOf(paths, "itemConnectedProgressCtrlTicket");
  out.connectedLineProgress = PathOf(paths, "itemConnectedProgressCtrlLine");
  out.connectedMainText = PathOf(paths, "itemConnectedTextPrizeNameMain");
  out.connectedRestText = PathOf(paths, "itemConnectedTextPrizeNameRest");
}

libvint::CDisplayObject* ChildAt(libvint::CDisplayObject& view, const std::vector<int64_t>& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndices(&view, path).get());
}

void SetText(libvint::CDisplayObject& view, const std::vector<int64_t>& path, const TTndString<char>& text) {
  libvint::CDisplayObject* object = ChildAt(view, path);
  auto* field = object ? static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField)) : nullptr;
  if (field) field->SetText(text);
}

void SetProgress(libvint::CDisplayObject& view, const std::vector<int64_t>& path, float progress) {
  libvint::CDisplayObject* object = ChildAt(view, path);
  auto* bar = object ? static_cast<libvint::IProgressBar*>(object->QueryKind(libvint::kQueryKindProgressBar)) : nullptr;
  if (bar) bar->SetRatio(progress);
}

libvint::IAnimation* AnimationOf(libvint::CDisplayObject* object) {
  return object ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
}

// A single-frame animation has no way through: its ratio is 0.
float FrameRatio(libvint::IAnimation& animation) {
  const int32_t last = animation.GetFrameCount() - 1;
  return last > 0 ? static_cast<float>(animation.GetCurrentFrame()) / static_cast<float>(last) : 0.0f;
}

}  // namespace

CTndPokerFlipsPrizeTableCtrlListDataProvider::CTndPokerFlipsPrizeTableCtrlListDataProvider(
    CTndPokerFlipsPrizeTableCtrl* owner)
    : m_owner(owner) {}

void CTndPokerFlipsPrizeTableCtrlListDataProvider::RegisterDataObserver(
    const std::shared_ptr<libvint::IDataObserver>& observer) {
  CTndListDataProviderBase::RegisterDataObserver(observer);
  if (!observer) return;
  const std::lock_guard lock(m_listsLock);
  m_lists.push_back(observer);
}

void CTndPokerFlipsPrizeTableCtrlListDataProvider::UnregisterDataObserver(
    const std::shared_ptr<libvint::IDataObserver>& observer) {
  CTndListDataProviderBase::UnregisterDataObserver(observer);
  const std::lock_guard lock(m_listsLock);
  std::erase_if(m_lists, [&](const std::weak_ptr<libvint::IDataObserver>& list) {
    return list.expired() || list.lock() == observer;
  });
}

bool CTndPokerFlipsPrizeTableCtrlListDataProvider::HasListAttached() {
  const std::lock_guard lock(m_listsLock);
  return std::any_of(m_lists.begin(), m_lists.end(),
                     [](const std::weak_ptr<libvint::IDataObserver>& list) { return !list.expired(); });
}

void CTndPokerFlipsPrizeTableCtrlListDataProvider::DetachOwner() {
  const std::lock_guard lock(m_ownerLock);
  m_owner = nullptr;
}

int32_t CTndPokerFlipsPrizeTableCtrlListDataProvider::LevelCount() const {
  const std::lock_guard lock(m_ownerLock);
  return m_owner ? m_owner->GetLevelCount() : 0;
}

bool CTndPokerFlipsPrizeTableCtrlListDataProvider::RowEntry(int32_t position, SPokerFlipsPrizeEntry& entry) const {
  const std::lock_guard lock(m_ownerLock);
  if (!m_owner) return false;
  entry = m_owner->GetLevelEntry(m_owner->GetLevelCount() - 2 - position);
  return true;
}

int32_t CTndPokerFlipsPrizeTableCtrlListDataProvider::GetCount() {
  const int32_t rows = LevelCount() - 1;
  return rows > 0 ? rows : 0;
}

int32_t CTndPokerFlipsPrizeTableCtrlListDataProvider::GetItemViewType(int32_t position) {
  return position == LevelCount() - 2 ? kTypeBottom : kTypeConnected;
}

bool CTndPokerFlipsPrizeTableCtrlListDataProvider::LoadConfiguration(const CTndVariant& definitions,
                                                                     const TTndString<char>& prefix) {
  if (!TndRecord::IsMap(definitions) || definitions.GetMap().empty() || prefix.empty()) return false;
  const CTndVariant& configuration = TndRecord::Member(definitions, (prefix + "DataProviderConfig").c_str());
  const CTndVariant* landscape = TndRecord::MemberPointer(&definitions, (prefix + "ItemLandscape").c_str());
  const CTndVariant* connected =
      TndRecord::MemberPointer(&definitions, (prefix + "ItemPrizeConnectedLandscape").c_str());
  if (!IsFilledMap(landscape) || !IsFilledMap(connected)) return false;
  m_landscapePattern.DeepCopyFrom(*landscape);
  m_connectedLandscapePattern.DeepCopyFrom(*connected);
  if (const CTndVariant* portrait = TndRecord::MemberPointer(&definitions, (prefix + "ItemPortrait").c_str())) {
    m_portraitPattern.DeepCopyFrom(*portrait);
  }
  if (const CTndVariant* portrait =
          TndRecord::MemberPointer(&definitions, (prefix + "ItemPrizeConnectedPortrait").c_str())) {
    m_connectedPortraitPattern.DeepCopyFrom(*portrait);
  }
  const CTndVariant& items = TndRecord::Member(configuration, "itemsData");
  m_paths[0] = SPrizeTableItemPaths();
  m_paths[1] = SPrizeTableItemPaths();
  ReadPaths(TndRecord::Member(items, "portrait"), m_paths[0]);
  ReadPaths(TndRecord::Member(items, "landscape"), m_paths[1]);
  m_orientation = tndpokerlib::TndViewDeviceOrientation();
  // Bound weakly: the rows' animations may outlive the provider.
  std::weak_ptr<CTndPokerFlipsPrizeTableCtrlListDataProvider> weak = weak_from_this();
  m_animationStopListener = libvint::CEventListener::Create(kAnimationStop, [weak](libvint::IEvent* event) {
    if (auto provider = weak.lock()) provider->OnAnimationStop(event);
  });
  return true;
}

const CTndVariant& CTndPokerFlipsPrizeTableCtrlListDataProvider::Pattern(int32_t type) const {
  const bool landscape = m_orientation == kLandscape;
  if (type == kTypeBottom) return landscape ? m_landscapePattern : m_portraitPattern;
  return landscape ? m_connectedLandscapePattern : m_connectedPortraitPattern;
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerFlipsPrizeTableCtrlListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  libvint::CDisplayObjectsCreator* creator = m_testCreator ? m_testCreator : GetCreator();
  const int32_t rows = LevelCount() - 1;
  // Copied before the row is made: the table may go away meanwhile.
  SPokerFlipsPrizeEntry entry;
  if (!creator || rows <= 0 || position < 0 || position >= rows || !RowEntry(position, entry)) return nullptr;
  if (static_cast<int32_t>(m_rows.size()) <= position) m_rows.resize(static_cast<size_t>(position) + 1);
  const int32_t type = GetItemViewType(position);
  std::shared_ptr<libvint::CDisplayObject> view = convertView;
  if (!view) view = creator->CreateFromDefinition(Pattern(type));
  if (!view) return nullptr;
  const SPrizeTableItemPaths& paths = GetPaths(m_orientation);
  if (type == kTypeBottom) {
    BindBottomRow(*view, paths, position, entry);
  } else {
    BindConnectedRow(*view, paths, position, entry);
  }
  return view;
}

void CTndPokerFlipsPrizeTableCtrlListDataProvider::BindBottomRow(libvint::CDisplayObject& view,
                                                                 const SPrizeTableItemPaths& paths, int32_t position,
                                                                 const SPokerFlipsPrizeEntry& entry) {
  SPrizeTableRowState& state = m_rows[static_cast<size_t>(position)];
  SetText(view, paths.mainText, entry.line1);
  SetText(view, paths.restText, entry.line2);
  if (!state.ticketRunning) SetProgress(view, paths.ticketProgress, state.ticketProgress);
  AnimationStep(ChildAt(view, paths.ticketAnimation), state.ticketStartRequested, state.ticketRunning,
                state.ticketAnimation, state.ticketFrameRatio, state.ticketProgress);
}

void CTndPokerFlipsPrizeTableCtrlListDataProvider::BindConnectedRow(libvint::CDisplayObject& view,
                                                                    const SPrizeTableItemPaths& paths, int32_t position,
                                                                    const SPokerFlipsPrizeEntry& entry) {
  SPrizeTableRowState& state = m_rows[static_cast<size_t>(position)];
  SetText(view, paths.connectedMainText, entry.line1);
  SetText(view, paths.connectedRestText, entry.line2);
  if (!state.ticketRunning) SetProgress(view, paths.connectedTicketProgress, state.ticketProgress);
  if (!state.lineRunning) SetProgress(view, paths.connectedLineProgress, state.lineProgress);
  AnimationStep(ChildAt(view, paths.connectedTicketAnimation), state.ticketStartRequested, state.ticketRunning,
                state.ticketAnimation, state.ticketFrameRatio, state.ticketProgress);
  AnimationStep(ChildAt(view, paths.connectedLineAnimation), state.lineStartRequested, state.lineRunning,
                state.lineAnimation, state.lineFrameRatio, state.lineProgress);
}

void CTndPokerFlipsPrizeTableCtrlListDataProvider::AnimationStep(libvint::CDisplayObject* element, bool& start,
                                                                 bool& running, libvint::CDisplayObject*& object,
                                                                 float& ratio, float& progress) {
  if (!element || (!start && !running)) return;
  if (libvint::IAnimation* animation = AnimationOf(element)) {
    if (start) {
      const int32_t frame =
          ratio > 0.0f ? static_cast<int32_t>(static_cast<float>(animation->GetFrameCount() - 1) * ratio) : 0;
      if (animation->IsPlaying()) animation->SetPlaying(false);
      if (!element->HasEventListener(kAnimationStop) && m_animationStopListener) {
        element->AddEventListener(m_animationStopListener);
      }
      object = element;
      animation->SetCurrentFrame(frame);
      animation->SetPlaying(true);
      start = false;
      running = true;
      ratio = 0.0f;
    } else if (!animation->IsPlaying()) {
      running = false;
      progress = 1.0f;
      ratio = 1.0f;
      object = nullptr;
    } else {
      ratio = FrameRatio(*animation);
    }
  }
  element->SetVisible(true);
}

void CTndPokerFlipsPrizeTableCtrlListDataProvider::OnAnimationStop(libvint::IEvent* event) {
  auto* target = event ? dynamic_cast<libvint::CDisplayObject*>(event->GetTarget()) : nullptr;
  if (!target) return;
  // Dispatched by the animation's advance on the render thread.
  tndpokerlib::CTndStageLock lock(target->GetStage());
  for (SPrizeTableRowState& state : m_rows) {
    if (state.ticketAnimation == target) {
      state.ticketRunning = false;
      state.ticketProgress = 1.0f;
      state.ticketFrameRatio = 1.0f;
      state.ticketAnimation = nullptr;
      return;
    }
    if (state.lineAnimation == target) {
      state.lineRunning = false;
      state.lineProgress = 1.0f;
      state.lineFrameRatio = 1.0f;
      state.lineAnimation = nullptr;
    }
  }
}

bool CTndPokerFlipsPrizeTableCtrlListDataProvider::SuspendRowAnimations(int32_t orientation) {
  if (orientation != m_orientation) return false;
  if (HasListAttached()) return false;
  for (SPrizeTableRowState& state : m_rows) {
    if (state.ticketRunning) {
      state.ticketStartRequested = true;
      state.ticketRunning = false;
    }
    if (state.lineRunning) {
      state.lineStartRequested = true;
      state.lineRunning = false;
    }
  }
  return true;
}

bool CTndPokerFlipsPrizeTableCtrlListDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}

void CTndPokerFlipsPrizeTableCtrlListDataProvider::ResetRows() {
  for (size_t row = 0; row < m_rows.size(); ++row) {
    m_rows[row].ticketProgress = 0.0f;
    if (GetItemViewType(static_cast<int32_t>(row)) == kTypeConnected) m_rows[row].lineProgress = 0.0f;
  }
  NotifyDataSetChanged();
}

void CTndPokerFlipsPrizeTableCtrlListDataProvider::StartLevelAnimation(int32_t level) {
  const int32_t levels = LevelCount();
  if (levels - 1 <= 0) return;
  const int32_t row = levels - 1 - level;
  if (row < 0 || row >= static_cast<int32_t>(m_rows.size())) return;
  SPrizeTableRowState& state = m_rows[static_cast<size_t>(row)];
  state.ticketStartRequested = true;
  state.ticketRunning = false;
  state.ticketProgress = 0.0f;
  if (GetItemViewType(row) == kTypeConnected) {
    state.lineStartRequested = true;
    state.lineRunning = false;
  }
  NotifyDataSetChanged();
}

void CTndPokerFlipsPrizeTableCtrlListDataProvider::MarkLevelsReached(int32_t count) {
  const int32_t rows = GetCount();
  if (rows <= 0 || count <= 0) return;
  if (static_cast<int32_t>(m_rows.size()) < rows) m_rows.resize(static_cast<size_t>(rows));
  const int32_t levels = LevelCount();
  for (int32_t row = levels - 2; row >= levels - 1 - count && row >= 0; --row) {
    m_rows[static_cast<size_t>(row)].ticketProgress = 1.0f;
    if (GetItemViewType(row) == kTypeConnected) m_rows[static_cast<size_t>(row)].lineProgress = 1.0f;
  }
  NotifyDataSetChanged();
}

}  // namespace tandu_pokerflips
