#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_popup.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/tournament/jp_pko_elimination_text.h"
#include "tndpokerlib/table/tournament/jp_pko_values.h"
#include "tndpokerlib/table/tournament/jp_pko_view_root.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kWindowButtonUp = 514;
constexpr uint32_t kWindowTimer = 275;

uint64_t SecondsOf(const CTndVariant& value) {
  const int64_t seconds = TndJpPkoReadInt64(&value);
  return seconds <= 0 ? 0 : static_cast<uint64_t>(seconds);
}

}  // namespace

CMttJpPkoEliminationPopup::CMttJpPkoEliminationPopup() : m_formatter(TndGetCurrencyFormatter()) {}

CMttJpPkoEliminationPopup::~CMttJpPkoEliminationPopup() = default;

bool CMttJpPkoEliminationPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                       const CTndVariant& definitions) {
  if (m_stage != nullptr) return false;
  const std::shared_ptr<libvint::CDisplayObject> container = TndViewObject(root);
  if (!container || definitions.GetType() != CTndVariant::TYPE_MAP) return false;
  libvint::IStage* stage = container->GetStage();
  if (stage == nullptr) return false;
  m_container = container;
  m_shown = false;
  if (const CTndVariant* config = TndRecord::MemberPointer(definitions, kConfigurationId)) {
    if (const CTndVariant* prefix = TndRecord::MemberPointer(*config, "defPrefixPopup");
        prefix != nullptr && prefix->GetType() == CTndVariant::TYPE_STRING && !prefix->GetStringRef().empty()) {
      m_prefix = prefix->ToString();
    }
    if (const CTndVariant* time = TndRecord::MemberPointer(*config, "timeVisibility")) {
      m_visibilitySeconds = std::min(SecondsOf(*time), kMaxVisibilitySeconds);
    }
  }
  m_definitions = definitions;
  m_stage = stage;
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CMttJpPkoEliminationPopup::GetRootObject() {
  return m_layout ? m_layout->root : nullptr;
}

void CMttJpPkoEliminationPopup::SetContainer(const std::shared_ptr<libvint::CDisplayObject>& container) {
  if (container) m_container = container;
}

bool CMttJpPkoEliminationPopup::BindLayout(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return false;
  if (const auto found = m_layouts.find(stage); found != m_layouts.end()) {
    m_layout = found->second.get();
    return true;
  }
  const std::shared_ptr<libvint::CDisplayObject> container = m_container.lock();
  const std::shared_ptr<libvint::CDisplayObject> root =
      TndJpPkoCreateViewRoot(m_definitions, m_prefix, orientation, container);
  if (!root) return false;
  if (m_name.empty()) m_name = root->GetName();
  // The click that closes it lands on the root.
  root->SetTouchable(true);
  auto layout = std::make_unique<SEliminationPopupLayout>();
  layout->root = root;
  layout->text = std::dynamic_pointer_cast<libvint::CTextField>(
      stage->FindObjectByNameUnderShared(m_name + "TextElimination", container.get()));
  m_layout = layout.get();
  m_layouts[stage] = std::move(layout);
  return true;
}

void CMttJpPkoEliminationPopup::FillText() {
  if (m_layout == nullptr || !m_layout->text) return;
  const int64_t amount = TndJpPkoReadInt64(TndRecord::MemberPointer(m_record, "value"));
  const TTndString<char> value = m_formatter ? m_formatter->FormatAmount(amount, 1) : TTndString<char>();
  m_layout->text->SetText(TndJpPkoEliminationText(m_record, value));
}

void CMttJpPkoEliminationPopup::ClearText() {
  if (m_layout != nullptr && m_layout->text) m_layout->text->SetText("");
}

void CMttJpPkoEliminationPopup::Arm(uint64_t seconds) {
  if (m_layout == nullptr) return;
  // No "timer" listener on the root: its expiry comes as 275. 15 ms or less
  // would arm nothing and leave the popup open.
  m_layout->root->SetTimer(std::max<int32_t>(static_cast<int32_t>(seconds * 1000), 16), false);
}

void CMttJpPkoEliminationPopup::Post(uint32_t id) {
  const std::shared_ptr<libvint::CDisplayObject> container = m_container.lock();
  libvint::CDisplayObject* poster = m_layout ? m_layout->root.get() : container.get();
  if (poster != nullptr) poster->PostMessage(id, CTndVariant());
}

bool CMttJpPkoEliminationPopup::Start(const CTndVariant& record) {
  if (!TndJpPkoIsFilled(record) || m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (!BindLayout(m_stage, TndViewDeviceOrientation())) {
    Post(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_POPUP_CLOSED);
    return false;
  }
  m_record = record;
  FillText();
  m_shown = true;
  Arm(m_visibilitySeconds);
  m_layout->root->SetVisible(true);
  m_openedAt = TndGetServerTime();
  Post(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_POPUP_OPENED);
  return true;
}

bool CMttJpPkoEliminationPopup::Show(bool show) {
  if (show || show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  m_shown = false;
  ClearText();
  if (m_layout != nullptr) {
    m_layout->root->SetTimer(0, false);
    m_layout->root->SetVisible(false);
  }
  Post(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_POPUP_CLOSED);
  m_record = CTndVariant();
  return true;
}

int32_t CMttJpPkoEliminationPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if ((id != kWindowButtonUp && id != kWindowTimer) || sender == nullptr) return -1;
  if (!m_shown || m_layout == nullptr || sender != m_layout->root.get()) return -1;
  Show(false);
  return 0;
}

void CMttJpPkoEliminationPopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_layout == nullptr) return;
  const CTndStageLock lock(m_stage);
  ClearText();
  m_layout->root->SetTimer(0, false);
  m_layout->root->SetVisible(false);
}

void CMttJpPkoEliminationPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  if (stage != nullptr) m_stage = stage;
  if (!m_shown) return;
  const CTndStageLock lock(m_stage);
  if (!BindLayout(m_stage, orientation)) return;
  FillText();
  const int64_t elapsed = TndGetServerTime() - m_openedAt;
  if (elapsed >= 0 && static_cast<uint64_t>(elapsed) >= m_visibilitySeconds) {
    Show(false);
    return;
  }
  Arm(m_visibilitySeconds - static_cast<uint64_t>(std::max<int64_t>(elapsed, 0)));
  m_layout->root->SetVisible(true);
}

}  // namespace tndpokerlib
