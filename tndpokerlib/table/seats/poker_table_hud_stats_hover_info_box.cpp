#include "tndpokerlib/table/seats/poker_table_hud_stats_hover_info_box.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "foundation/numeric_cast.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/table/seats/hud_support.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr const char* kConfigName = "defTableHUDElementsConfiguration";
constexpr const char* kLayoutEvent = "stagelayoutrecalculated";

// A statistic index as the payload gives it: numbers, bools and texts by
// their leading digits count; anything else is 0.
int32_t ReadIndex(const CTndVariant* value) {
  if (value == nullptr) return 0;
  if (value->GetType() == CTndVariant::TYPE_STRING) return std::atoi(value->GetStringRef().c_str());
  if (value->IsNumber() || value->GetType() == CTndVariant::TYPE_BOOL) return value->ToInt32();
  return 0;
}

}  // namespace

CTndPokerTableHUDStatsHoverInfoBox::CTndPokerTableHUDStatsHoverInfoBox() = default;

CTndPokerTableHUDStatsHoverInfoBox::~CTndPokerTableHUDStatsHoverInfoBox() { StopListening(); }

bool CTndPokerTableHUDStatsHoverInfoBox::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                                const CTndVariant& definitions) {
  if (!TndHudIsDesktop()) return false;
  auto* placeholder = dynamic_cast<libvint::CDisplayObject*>(parent.get());
  if (placeholder == nullptr || placeholder->GetName().empty() || placeholder->GetStage() == nullptr) return false;
  const CTndVariant* config = TndRecord::MemberPointer(definitions, kConfigName);
  if (config == nullptr) return false;
  m_definitions = definitions;
  config = TndRecord::MemberPointer(m_definitions, kConfigName);
  m_name = placeholder->GetName();
  m_stage = placeholder->GetStage();
  const char* colorKeys[3] = {"colorVpip", "colorPfr", "color3bet"};
  const char* textKeys[3] = {"langIdDescriptionVpip", "langIdDescriptionPfr", "langIdDescription3bet"};
  for (int32_t i = 0; i < 3; ++i) {
    TndViewReadColor(TndRecord::MemberPointer(*config, colorKeys[i]), m_colors[i]);
    const CTndVariant* text = TndRecord::MemberPointer(*config, textKeys[i]);
    if (text != nullptr && text->GetType() == CTndVariant::TYPE_STRING) m_descriptions[i] = text->GetStringRef();
  }
  m_offsetX = TndViewReadFloat(TndRecord::MemberPointer(*config, "hoverInfoBoxOffsetX"), 0.0f) / 100.0f;
  m_offsetY = TndViewReadFloat(TndRecord::MemberPointer(*config, "hoverInfoBoxOffsetY"), 0.0f) / 100.0f;
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableHUDStatsHoverInfoBox::GetRootObject() {
  return m_current ? m_current->box : nullptr;
}

void CTndPokerTableHUDStatsHoverInfoBox::BuildForStage(libvint::IStage* stage, int32_t orientation) {
  const auto found = m_partsByStage.find(stage);
  if (found != m_partsByStage.end()) {
    m_current = found->second.get();
    return;
  }
  libvint::CDisplayObject* placeholder = TndViewFindOnStage(stage, m_name);
  if (placeholder == nullptr) return;
  m_current = nullptr;
  const TTndString<char> key =
      TTndString<char>("defTableHudElementsStatHoverInfoBox") + (orientation == 2 ? "Landscape" : "Portrait");
  const CTndVariant* definition = TndRecord::MemberPointer(m_definitions, key.c_str());
  if (definition == nullptr || definition->GetType() != CTndVariant::TYPE_MAP || definition->GetMap().empty()) return;
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  std::shared_ptr<libvint::CDisplayObject> box = creator ? creator->CreateFromDefinition(*definition) : nullptr;
  if (!box) return;
  if (m_boxName.empty()) m_boxName = box->GetName();
  box->SetVisible(false);
  placeholder->AddChild(box);
  auto parts = std::make_unique<SHUDHoverInfoBoxParts>();
  parts->box = box;
  parts->image = TndViewFindOnStageShared(stage, m_boxName + "Image");
  parts->valueText =
      std::dynamic_pointer_cast<libvint::CTextField>(TndViewFindOnStageShared(stage, m_boxName + "ValueText"));
  parts->descriptionText =
      std::dynamic_pointer_cast<libvint::CTextField>(TndViewFindOnStageShared(stage, m_boxName + "DescriptionText"));
  m_current = parts.get();
  m_partsByStage[stage] = std::move(parts);
}

bool CTndPokerTableHUDStatsHoverInfoBox::Show(bool show) {
  if (m_stage == nullptr) return false;
  CTndStageLock lock(m_stage);
  if (!show) {
    StopListening();
    if (m_current != nullptr) {
      m_shown = false;
      m_current->box->SetVisible(false);
    }
    return true;
  }
  BuildForStage(m_stage, TndViewDeviceOrientation());
  // Without parts on this stage the box stays hidden and is not shown.
  if (m_current == nullptr) return true;
  SHUDHoverInfoBoxParts& parts = *m_current;
  const CTndVariant* value = TndRecord::MemberPointer(m_data, "value");
  if (parts.valueText) {
    parts.valueText->SetText(value && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef()
                                                                                   : TTndString<char>());
  }
  const int32_t index = ReadIndex(TndRecord::MemberPointer(m_data, "statIdx"));
  if (index >= 0 && index < 3) {
    if (parts.image) parts.image->SetColor(m_colors[index]);
    if (parts.descriptionText) parts.descriptionText->SetLangIdText(m_descriptions[index]);
  }
  if (const CTndVariant* seat = TndRecord::MemberPointer(m_data, "clientSeatIdx"))
    m_seat = TndViewReadInt(seat, m_seat);
  StopListening();
  std::weak_ptr<CTndPokerTableHUDStatsHoverInfoBox> weak = weak_from_this();
  m_layoutListener = libvint::CEventListener::Create(kLayoutEvent, [weak](libvint::IEvent*) {
    if (const auto self = weak.lock()) self->OnLayoutPass();
  });
  libvint::CLayoutParams& params = *parts.box->GetLayoutParams();
  params.m_leftMargin = 0;
  params.m_leftMarginValue = 0;
  params.m_rightMargin = 0;
  params.m_rightMarginValue = 0;
  params.m_changed = true;
  parts.box->SetAlpha(0.0f);
  parts.box->RequestLayout();
  m_placementPending = true;
  if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) {
    stageObject->AddEventListener(m_layoutListener);
  }
  m_shown = true;
  parts.box->SetVisible(true);
  return true;
}

void CTndPokerTableHUDStatsHoverInfoBox::StopListening() {
  // The stage holds its listeners weakly: letting go ends the listening.
  m_layoutListener.reset();
}

void CTndPokerTableHUDStatsHoverInfoBox::OnLayoutPass() {
  CTndStageLock lock(m_stage);
  if (!m_layoutListener || m_current == nullptr) return;
  libvint::CDisplayObject& box = *m_current->box;
  if (!m_placementPending) {
    box.SetAlpha(1.0f);
    StopListening();
    return;
  }
  m_placementPending = false;
  const auto size = m_stage->GetStageSize();
  libvint::CLayoutParams& params = *box.GetLayoutParams();
  const CTndVariant* nx = TndRecord::MemberPointer(m_data, "normalizedX");
  const CTndVariant* ny = TndRecord::MemberPointer(m_data, "normalizedY");
  if (nx != nullptr && nx->IsNumber()) {
    const int32_t x = TndClampToInteger<int32_t>((static_cast<double>(nx->ToFloat()) + m_offsetX) * size.width);
    // A box wider than the stage still starts at its left edge.
    const int32_t left = std::max(0, std::min(x, size.width - box.GetWidth()));
    params.m_leftMarginUnit = libvint::kMarginUnitPixels;
    params.m_leftMargin = left;
    params.m_leftMarginValue = static_cast<float>(left);
    params.m_rightMargin = 0;
    params.m_rightMarginValue = 0;
  }
  if (ny != nullptr && ny->IsNumber()) {
    const int32_t y = TndClampToInteger<int32_t>((static_cast<double>(ny->ToFloat()) + m_offsetY) * size.height);
    params.m_topMarginUnit = libvint::kMarginUnitPixels;
    params.m_topMargin = 0;
    params.m_topMarginValue = 0;
    params.m_bottomMarginUnit = libvint::kMarginUnitPixels;
    params.m_bottomMargin = size.height - y;
    params.m_bottomMarginValue = static_cast<float>(size.height - y);
  }
  params.m_changed = true;
  box.RequestLayout();
}

int32_t CTndPokerTableHUDStatsHoverInfoBox::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  if (id != VRM_TNDPOKERLIB_TABLE_SEAT_EMPTY_HOVER || !m_shown || m_current == nullptr) return -1;
  if (TndViewReadInt(&data, -2) == m_seat) Show(false);
  return -1;
}

}  // namespace tndpokerlib
