#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_scenario.h"

#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/tournament/jp_pko_values.h"
#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_animation_scene.h"
#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_popup.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kWindowButtonUp = 514;

// True when the candidate is further along than the stored record: a higher
// level, or the same level with a higher average bounty.
bool IsMoreAdvanced(const CTndVariant& stored, const CTndVariant& candidate) {
  const CTndVariant* storedBounty = TndRecord::MemberPointer(stored, "mpko");
  const CTndVariant* newBounty = TndRecord::MemberPointer(candidate, "mpko");
  if (storedBounty == nullptr || newBounty == nullptr) return false;
  const CTndVariant* storedLevel = TndRecord::MemberPointer(*storedBounty, "level");
  const CTndVariant* newLevel = TndRecord::MemberPointer(*newBounty, "level");
  if (storedLevel == nullptr || newLevel == nullptr) return false;
  const int32_t from = TndJpPkoReadInt32(storedLevel);
  const int32_t to = TndJpPkoReadInt32(newLevel);
  if (from != to) return from < to;
  const CTndVariant* storedAverage = TndRecord::MemberPointer(*storedBounty, "avg");
  const CTndVariant* newAverage = TndRecord::MemberPointer(*newBounty, "avg");
  return storedAverage != nullptr && newAverage != nullptr &&
         TndJpPkoReadInt64(storedAverage) < TndJpPkoReadInt64(newAverage);
}

}  // namespace

CMttJpPkoEliminationScenario::CMttJpPkoEliminationScenario(ITndPokerTable* table) : m_table(table) {}

CMttJpPkoEliminationScenario::~CMttJpPkoEliminationScenario() {
  // The table may have dropped its stages first: then there is nothing left to close.
  if (m_layout == nullptr || !m_layout->root || m_layout->root->GetStage() != m_stage) return;
  if (m_popup) m_popup->Show(false);
  if (m_scene) m_scene->Show(false);
}

bool CMttJpPkoEliminationScenario::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                          const CTndVariant& definitions) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || definitions.GetType() != CTndVariant::TYPE_MAP) return false;
  libvint::IStage* stage = object->GetStage();
  if (stage == nullptr || object->GetName().empty()) return false;
  m_stage = stage;
  m_name = object->GetName();
  // Kept for the scene and the popup, made on first use; the copy shares
  // the records with the table.
  m_definitions = definitions;
  return true;
}

bool CMttJpPkoEliminationScenario::Show(bool) { return false; }

std::shared_ptr<libvint::IDisplayObject> CMttJpPkoEliminationScenario::GetRootObject() {
  return m_layout ? m_layout->root : nullptr;
}

void CMttJpPkoEliminationScenario::BindLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SLayout>& layout = m_layouts[stage];
  if (!layout) {
    layout = std::make_unique<SLayout>();
    layout->root = TndViewFindOnStageShared(stage, m_name);
    // Clicks anywhere on the scene land here: they skip or close.
    if (layout->root) layout->root->SetTouchable(true);
  }
  m_layout = layout.get();
}

void CMttJpPkoEliminationScenario::CollectWinners(const CTndVariant& record) {
  const CTndVariant* winners = TndRecord::MemberPointer(record, "winners");
  if (winners == nullptr || winners->GetType() != CTndVariant::TYPE_VECTOR) return;
  for (const TndVariantPtr& winner : winners->GetVector()) {
    if (!winner || winner->GetType() != CTndVariant::TYPE_MAP || TndRecord::MemberPointer(*winner, "alias") == nullptr)
      continue;
    const TTndString<char> alias = TndJpPkoAlias(winner.get());
    const auto stored = m_winners.find(alias);
    if (stored == m_winners.end()) {
      m_winners.emplace(alias, *winner);
    } else if (IsMoreAdvanced(stored->second, *winner)) {
      stored->second = *winner;
    }
  }
}

bool CMttJpPkoEliminationScenario::Start(const CTndVariant& eliminations) {
  if (eliminations.GetType() != CTndVariant::TYPE_VECTOR || eliminations.Count() == 0) return false;
  const CTndStageLock lock(m_stage);
  for (const TndVariantPtr& element : eliminations.GetVector()) {
    const auto record = std::make_shared<const CTndVariant>(element ? *element : CTndVariant());
    m_queue.push_back(record);
    if (m_queue.size() > kMaxQueued) {
      // The front one may be on screen; the oldest of those waiting goes.
      m_queue.erase(m_queue.begin() + (m_running ? 1 : 0));
      libvint::TndEngineLog(TTndString<char>::Format(
          "[CMttJpPkoEliminationScenario::Start] more than %zu eliminations queued: the oldest waiting one dropped",
          kMaxQueued));
    }
    CollectWinners(*record);
  }
  if (!m_running) {
    BindLayout(m_stage);
    m_running = true;
    Step(VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION);
    if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(true);
    m_shown = true;
  }
  return true;
}

void CMttJpPkoEliminationScenario::PostFront() {
  if (m_queue.empty() || m_layout == nullptr || !m_layout->root) return;
  m_layout->root->PostMessage(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SHOW_NEXT, *m_queue.front());
}

void CMttJpPkoEliminationScenario::Step(uint32_t id) {
  if (!m_running) return;
  const CTndStageLock lock(m_stage);
  if (id == VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION) {
    PostFront();
    return;
  }
  if (id != VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_CLOSED && id != VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_POPUP_CLOSED) {
    return;
  }
  if (!m_queue.empty()) m_queue.pop_front();
  if (m_queue.empty()) {
    Finish();
  } else {
    PostFront();
  }
}

bool CMttJpPkoEliminationScenario::Finish() {
  if (!m_running) return false;
  const CTndStageLock lock(m_stage);
  m_queue.clear();
  m_winners.clear();
  m_running = false;
  if (m_popup) m_popup->Show(false);
  if (m_scene) m_scene->Show(false);
  if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(false);
  m_shown = false;
  return true;
}

void CMttJpPkoEliminationScenario::PostWinners() {
  CTndVariant winners;
  winners.SetType(CTndVariant::TYPE_VECTOR);
  for (const auto& [alias, record] : m_winners) winners.PushBack(record);
  m_winners.clear();
  if (winners.Count() > 0 && m_layout != nullptr && m_layout->root) {
    m_layout->root->PostMessage(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE, winners);
  }
}

void CMttJpPkoEliminationScenario::ShowFront(const CTndVariant& record) {
  if (!m_scene) {
    auto scene = std::make_shared<CMttJpPkoEliminationAnimationScene>(m_table);
    if (scene->Create(m_layout->root, m_definitions)) m_scene = scene;
  }
  bool started = false;
  if (m_scene) {
    m_scene->SetContainer(m_layout->root);
    started = m_scene->Start(record);
  }
  if (started) return;
  // Without a scene no level-change moment comes: the seats still get the
  // winners when the last elimination passes.
  if (m_queue.size() == 1) PostWinners();
  // A scene that could not bind reported 110365 itself.
  if (!m_scene || !TndJpPkoIsFilled(record)) Step(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_CLOSED);
}

void CMttJpPkoEliminationScenario::OpenPopup(const CTndVariant& record) {
  if (!m_popup) {
    auto popup = std::make_shared<CMttJpPkoEliminationPopup>();
    if (popup->Create(m_layout->root, m_definitions)) m_popup = popup;
  }
  if (!m_popup) return;
  m_popup->SetContainer(m_layout->root);
  m_popup->Start(record);
}

int32_t CMttJpPkoEliminationScenario::ForwardToChildren(libvint::IDisplayObject* sender, uint32_t id,
                                                        const CTndVariant& data) {
  const bool popup = m_popup && m_popup->OnMessage(sender, id, data) == 0;
  const bool scene = m_scene && m_scene->OnMessage(sender, id, data) == 0;
  return popup || scene ? 0 : -1;
}

int32_t CMttJpPkoEliminationScenario::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  // The table hands its 109429 over without a sender.
  if (sender == nullptr && id == VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION) {
    Start(data);
    return 0;
  }
  if (!m_shown || m_layout == nullptr || !m_layout->root) return -1;
  if (sender == nullptr) return ForwardToChildren(sender, id, data);
  switch (id) {
    case kWindowButtonUp:
      if (sender != m_layout->root.get()) return ForwardToChildren(sender, id, data);
      if (m_popup && m_popup->IsShown()) {
        m_popup->Show(false);
      } else if (m_scene && m_scene->IsShown()) {
        m_scene->Skip();
      }
      return 0;
    case VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_LEVELS_CHANGE: {
      const CTndStageLock lock(m_stage);
      // The level changes wait for the last elimination of the sequence.
      if (m_queue.size() == 1) PostWinners();
      return 0;
    }
    case VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_CLOSED:
    case VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_POPUP_CLOSED:
      if (m_running) Step(id);
      return ForwardToChildren(sender, id, data);
    case VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SHOW_NEXT: {
      const CTndStageLock lock(m_stage);
      ShowFront(data);
      return 0;
    }
    case VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SHOW_POPUP: {
      const CTndStageLock lock(m_stage);
      OpenPopup(data);
      return 0;
    }
    default:
      return ForwardToChildren(sender, id, data);
  }
}

void CMttJpPkoEliminationScenario::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_popup) m_popup->SetOrientation(orientation, extra);
  if (m_scene) m_scene->SetOrientation(orientation, extra);
  if (!m_shown || m_layout == nullptr || !m_layout->root) return;
  const CTndStageLock lock(m_stage);
  m_layout->root->SetVisible(false);
}

void CMttJpPkoEliminationScenario::Resize(int32_t orientation, libvint::IStage* stage) {
  if (stage != nullptr) m_stage = stage;
  if (m_shown) {
    const CTndStageLock lock(m_stage);
    BindLayout(m_stage);
    if (m_layout != nullptr && m_layout->root) {
      m_layout->root->SetVisible(true);
      if (m_scene) m_scene->SetContainer(m_layout->root);
      if (m_popup) m_popup->SetContainer(m_layout->root);
    }
  }
  if (m_popup) m_popup->Resize(orientation, stage);
  if (m_scene) m_scene->Resize(orientation, stage);
}

}  // namespace tndpokerlib
