#include "tndpokerlib/table/tournament/poker_mtt_break_simple_popup.h"

#include <algorithm>
#include <climits>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kClick = 514;
constexpr uint32_t kTimerMessage = 275;
constexpr int32_t kTickMs = 500;

}  // namespace

CTndPokerMttBreakSimplePopup::CTndPokerMttBreakSimplePopup()
    : m_tournaments(FindTable<ITndPokerDBTournamentsDataTable>(TndGetPokerDataStore(), kTournamentsDataTableGuid)),
      m_localizer(libvint::TndFindLocalizer()) {}

CTndPokerMttBreakSimplePopup::~CTndPokerMttBreakSimplePopup() = default;

bool CTndPokerMttBreakSimplePopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  m_stage = object->GetStage();
  m_shown = false;
  const CTndStageLock lock(m_stage);
  BindLayout(m_stage);
  LoadTexts();
  return true;
}

void CTndPokerMttBreakSimplePopup::BindLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SBreakNoticeLayout>& record = m_layouts[stage];
  if (!record) record = std::make_unique<SBreakNoticeLayout>();
  if (!record->root) {
    record->root = TndViewFindOnStageShared(stage, m_name);
    record->remainingText =
        std::dynamic_pointer_cast<libvint::CTextField>(TndViewFindOnStageShared(stage, m_name + "TextRemaining"));
    if (record->root) record->alpha = record->root->GetAlpha();
  }
  m_layout = record.get();
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerMttBreakSimplePopup::GetRootObject() {
  return m_layout != nullptr ? m_layout->root : nullptr;
}

void CTndPokerMttBreakSimplePopup::SetTournamentId(uint64_t tournamentId) { m_tournamentId = tournamentId; }

bool CTndPokerMttBreakSimplePopup::SetBreakEnd(int64_t serverSeconds) {
  if (m_layout == nullptr || !m_layout->root) return true;
  if (serverSeconds != 0 && serverSeconds > TndGetServerTime()) {
    m_breakEnd = serverSeconds;
    return true;
  }
  Show(false);
  return false;
}

void CTndPokerMttBreakSimplePopup::SetDuringHand(bool duringHand) {
  m_duringHand = duringHand;
  if (!duringHand) SetTransparent(false);
}

void CTndPokerMttBreakSimplePopup::SetTransparent(bool transparent) {
  if (transparent == m_transparent) return;
  const CTndStageLock lock(m_stage);
  m_transparent = transparent;
  ApplyAlpha();
}

libvint::SRect CTndPokerMttBreakSimplePopup::GetBounds() {
  libvint::SRect bounds{};
  GetBounds(bounds);
  return bounds;
}

bool CTndPokerMttBreakSimplePopup::GetBounds(libvint::SRect& bounds) {
  if (m_layout == nullptr || !m_layout->root || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  m_layout->root->GetBounds(&m_stage->GetStageObject(), bounds);
  return true;
}

void CTndPokerMttBreakSimplePopup::ApplyAlpha() {
  if (!m_shown || m_layout == nullptr || !m_layout->root) return;
  m_layout->root->SetAlpha(m_transparent ? 0.0f : m_layout->alpha);
}

void CTndPokerMttBreakSimplePopup::LoadBreakEnd() {
  if (m_tournaments == nullptr || m_breakEnd != 0) return;
  CTndVariant record;
  if (!m_tournaments->GetTournament(m_tournamentId, record) || record.GetType() != CTndVariant::TYPE_MAP) return;
  if (const CTndVariant* ends = TndRecord::MemberPointer(record, "breakEnds")) {
    m_breakEnd = static_cast<int64_t>(std::min<uint64_t>(ends->ToUInt64(), INT64_MAX));
  }
}

void CTndPokerMttBreakSimplePopup::LoadTexts() {
  if (m_localizer != nullptr) m_breakText = m_localizer->GetText("table.tournament.notify.break", false);
}

bool CTndPokerMttBreakSimplePopup::StartCountdown() {
  if (!SetBreakEnd(m_breakEnd) || !UpdateCountdown()) return false;
  // No "timer" listener on the root: each tick arrives as 275 from it.
  m_layout->root->SetTimer(kTickMs, true);
  return true;
}

bool CTndPokerMttBreakSimplePopup::UpdateCountdown() {
  const int64_t now = TndGetServerTime();
  if (now >= m_breakEnd) {
    SetBreakEnd(0);
    return false;
  }
  if (m_layout != nullptr && m_layout->remainingText) {
    const TTndString<char> left = TndFormatDuration(static_cast<uint64_t>(m_breakEnd - now), false, true);
    m_layout->remainingText->SetText(TTndString<char>::FormatIndexedArgs(m_breakText.c_str(), left.c_str()));
  }
  return true;
}

bool CTndPokerMttBreakSimplePopup::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  m_shown = show;
  if (show) {
    BindLayout(m_stage);
    ApplyAlpha();
    LoadBreakEnd();
    LoadTexts();
    if (!StartCountdown()) {
      // Closed by itself, or nothing to show without a root.
      m_shown = false;
      return false;
    }
  } else {
    m_breakEnd = 0;
    if (m_layout != nullptr && m_layout->root) m_layout->root->SetTimer(0, false);
    m_transparent = false;
    m_duringHand = false;
  }
  if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(show);
  return true;
}

void CTndPokerMttBreakSimplePopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_layout == nullptr || !m_layout->root) return;
  const CTndStageLock lock(m_stage);
  m_layout->root->SetTimer(0, false);
  m_layout->root->SetVisible(false);
  m_layout->root->SetAlpha(m_layout->alpha);
}

void CTndPokerMttBreakSimplePopup::Resize(int32_t, libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_stage = stage;
  if (!m_shown) return;
  // Under the stage's lock like every other change of the notice.
  const CTndStageLock lock(stage);
  BindLayout(stage);
  ApplyAlpha();
  if (StartCountdown() && m_layout->root) m_layout->root->SetVisible(true);
}

int32_t CTndPokerMttBreakSimplePopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || m_layout == nullptr) return -1;
  const bool fromRoot = sender != nullptr && sender == m_layout->root.get();
  if (id == kClick && fromRoot) {
    if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(m_stage)) {
      stage->PostMessage(VRM_TNDPOKERLIB_MTT_BREAK_NOTICE_CLICKED, CTndVariant());
    }
    return 0;
  }
  if (id == kTimerMessage && fromRoot) {
    const CTndStageLock lock(m_stage);
    UpdateCountdown();
    return 0;
  }
  if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED && sender == nullptr) {
    const CTndStageLock lock(m_stage);
    LoadTexts();
    StartCountdown();
  }
  return -1;
}

}  // namespace tndpokerlib
