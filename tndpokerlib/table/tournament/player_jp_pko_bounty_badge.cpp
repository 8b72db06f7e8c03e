#include "tndpokerlib/table/tournament/player_jp_pko_bounty_badge.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/tournament/jp_pko_bounty_record.h"

namespace tndpokerlib {
namespace {

constexpr const char* kConfigKey = "defMttJpPkoBountyBadgeConfig";
constexpr uint32_t kClick = 514;

bool IsFilledObject(const CTndVariant& value) { return value.GetType() == CTndVariant::TYPE_MAP && value.Count() > 0; }

// The "default" list of a level-colour record, or an empty value.
CTndVariant DefaultList(const CTndVariant& config, const char* key) {
  const CTndVariant* levels = TndRecord::MemberPointer(config, key);
  const CTndVariant* list = levels != nullptr && levels->GetType() == CTndVariant::TYPE_MAP
                                ? TndRecord::MemberPointer(*levels, "default")
                                : nullptr;
  return list != nullptr && list->GetType() == CTndVariant::TYPE_VECTOR ? *list : CTndVariant();
}

// Entry `level` - 1 of a colour list, when the list is that long.
bool LevelColor(const CTndVariant& list, int32_t level, uint32_t& color) {
  if (level < 1 || list.GetType() != CTndVariant::TYPE_VECTOR || list.Count() < static_cast<size_t>(level)) {
    return false;
  }
  const auto& entry = list.GetVector()[static_cast<size_t>(level - 1)];
  color = entry ? TndJpPkoColorOf(*entry) : 0;
  return true;
}

std::shared_ptr<libvint::CDisplayObject> ChildByPath(const std::shared_ptr<libvint::CDisplayObject>& container,
                                                     const CTndVariant& pattern, const char* key) {
  const CTndVariant* path = TndRecord::MemberPointer(pattern, key);
  if (path == nullptr || path->GetType() != CTndVariant::TYPE_STRING || path->GetStringRef().empty()) return nullptr;
  return TndViewChildAt(container, path->GetStringRef());
}

}  // namespace

CPlayerJPPKOBountyBadge::CPlayerJPPKOBountyBadge(int32_t seatIndex) : m_seatIndex(seatIndex) {}

CPlayerJPPKOBountyBadge::~CPlayerJPPKOBountyBadge() = default;

bool CPlayerJPPKOBountyBadge::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                     const CTndVariant& definitions) {
  if (!parent || m_seatIndex < 0 || definitions.GetType() != CTndVariant::TYPE_MAP) return false;
  if (const CTndVariant* config = TndRecord::MemberPointer(definitions, kConfigKey)) {
    const CTndVariant* patterns =
        config->GetType() == CTndVariant::TYPE_MAP ? TndRecord::MemberPointer(*config, "childrenPatterns") : nullptr;
    if (patterns == nullptr) return false;
    m_childrenPatterns = *patterns;
    m_backgroundColors = DefaultList(*config, "colorBackgroundLevels");
    m_elementColors = DefaultList(*config, "colorElementsLevels");
  }
  m_stage = parent->GetStage();
  return m_stage != nullptr;
}

void CPlayerJPPKOBountyBadge::SetContainer(const std::shared_ptr<libvint::CDisplayObject>& container) {
  if (container != m_container) m_container = container;
}

bool CPlayerJPPKOBountyBadge::BindLayout(libvint::IStage* stage, int32_t layout) {
  if (stage == nullptr) return false;
  if (auto found = m_layouts.find(stage); found != m_layouts.end()) {
    m_layout = found->second.get();
    return true;
  }
  if (!m_container || m_childrenPatterns.GetType() != CTndVariant::TYPE_VECTOR || m_childrenPatterns.Count() == 0) {
    return false;
  }
  const TndVariantVector& patterns = m_childrenPatterns.GetVector();
  const size_t index = layout >= 1 && static_cast<size_t>(layout) <= patterns.size() ? layout - 1 : 0;
  const CTndVariant pattern = patterns[index] ? *patterns[index] : CTndVariant();
  auto record = std::make_unique<SJpPkoBadgeLayout>();
  record->container = m_container;
  record->background = ChildByPath(m_container, pattern, "imgBackground");
  if (!record->background) record->background = m_container;
  record->bountyIcon = ChildByPath(m_container, pattern, "imgBountyIcon");
  record->bountyText = ChildByPath(m_container, pattern, "imgBountyText");
  // Definitions cannot make objects touchable: the container takes the clicks.
  m_container->SetTouchable(true);
  record->x = m_container->GetX();
  record->y = m_container->GetPosition().y;
  m_layout = record.get();
  m_layouts[stage] = std::move(record);
  return true;
}

void CPlayerJPPKOBountyBadge::Update(const CTndVariant& record) {
  if (!IsFilledObject(record)) {
    Show(false);
    return;
  }
  m_data = record;
  const CTndStageLock lock(m_stage);
  Show(true);
  Refresh();
}

void CPlayerJPPKOBountyBadge::Refresh() {
  if (m_layout == nullptr || m_data.GetType() != CTndVariant::TYPE_MAP || m_data.Count() == 0) return;
  CTndVariant* levelValue = nullptr;
  int32_t level = 0;
  if (!m_data.TryGet("level", &levelValue) || levelValue == nullptr || !TndJpPkoReadInt(*levelValue, level)) return;
  if (level < 1) return;
  const CTndStageLock lock(m_stage);
  uint32_t color = 0;
  if (LevelColor(m_backgroundColors, level, color) && m_layout->background) m_layout->background->SetColor(color);
  if (LevelColor(m_elementColors, level, color)) {
    if (m_layout->bountyIcon) m_layout->bountyIcon->SetColor(color);
    if (m_layout->bountyText) m_layout->bountyText->SetColor(color);
  }
}

void CPlayerJPPKOBountyBadge::SetContainerVisible(bool visible) {
  if (m_layout != nullptr && m_layout->container) m_layout->container->SetVisible(visible);
}

bool CPlayerJPPKOBountyBadge::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  if (show && !m_allowed) return false;
  const CTndStageLock lock(m_stage);
  if (show && !BindLayout(m_stage, TndViewDeviceOrientation())) return false;
  SetContainerVisible(show);
  m_shown = show;
  if (!show) m_data = CTndVariant();
  return true;
}

void CPlayerJPPKOBountyBadge::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  const CTndStageLock lock(m_stage);
  SetContainerVisible(false);
}

void CPlayerJPPKOBountyBadge::Resize(int32_t layout, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  const CTndStageLock lock(m_stage);
  if (!BindLayout(stage, layout)) return;
  const CTndVariant data = m_data;
  Update(data);
  SetContainerVisible(m_allowed);
}

void CPlayerJPPKOBountyBadge::SetOffset(int32_t dx, int32_t dy) {
  if (m_layout == nullptr || !m_layout->container) return;
  const CTndStageLock lock(m_stage);
  TndViewMoveTo(*m_layout->container, m_layout->x + dx, m_layout->y + dy);
}

std::shared_ptr<libvint::IDisplayObject> CPlayerJPPKOBountyBadge::GetRootObject() { return m_container; }

std::shared_ptr<libvint::CDisplayObject> CPlayerJPPKOBountyBadge::GetBoundContainer() const {
  return m_layout != nullptr ? m_layout->container : nullptr;
}

int32_t CPlayerJPPKOBountyBadge::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_layout == nullptr || sender == nullptr) return -1;
  if (id == kClick) {
    if (!m_layout->container || sender != m_layout->container.get()) return -1;
    CTndVariant payload;
    payload.SetType(CTndVariant::TYPE_MAP);
    payload.SetKey("idxPlayer", m_seatIndex);
    payload.SetKey("bountyData", m_data);
    // From the stage: the table takes its rows only from its own stages.
    if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) {
      stage->PostMessage(VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_BOUNTY_INFO, payload);
    }
    return 0;
  }
  if (id != VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_OPENED && id != VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_CLOSED) {
    return -1;
  }
  int32_t seat = -1;
  if (!TndJpPkoReadInt(data, seat) || seat != m_seatIndex) return -1;
  const bool opened = id == VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_OPENED;
  const CTndStageLock lock(m_stage);
  SetContainerVisible(!opened);
  m_allowed = !opened;
  return -1;
}

}  // namespace tndpokerlib
