#include "tndpokerlib/lobby/poker_lobby_bottom_bar_button.h"

#include <exception>

#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kMouseEnter = 2304;
constexpr uint32_t kMouseLeave = 675;

// Colours are definition data; one that holds no number keeps the default.
bool ReadColor(const CTndVariant& tag, const char* key, uint32_t& out) {
  CTndVariant* value = nullptr;
  if (!tag.TryGet(key, &value)) return false;
  try {
    out = value->ToUInt32();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::shared_ptr<CTndPokerLobbyBottomBarButton> CTndPokerLobbyBottomBarButton::MakeShared() {
  return std::make_shared<CTndPokerLobbyBottomBarButton>();
}

CTndPokerLobbyBottomBarButton::CTndPokerLobbyBottomBarButton() = default;
CTndPokerLobbyBottomBarButton::~CTndPokerLobbyBottomBarButton() = default;

bool CTndPokerLobbyBottomBarButton::Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant&) {
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  m_stage = object->GetStage();
  CTndStageLock lock(m_stage);
  PrepareForStage(m_stage);
  if (Current() != nullptr && Current()->container != nullptr) {
    m_shown = Current()->container->IsVisible();
    m_enabled = Current()->container->IsEnabled();
    if (m_shown) UpdateColors();
  }
  return true;
}

void CTndPokerLobbyBottomBarButton::PrepareForStage(libvint::IStage* stage) {
  m_layouts.Bind(stage, [&](SLayout& layout) {
    layout.container = TndFindStageChild(stage, m_name, "");
    if (layout.container != nullptr) {
      layout.containerIsButton = layout.container->QueryKind(libvint::kQueryKindButton) != nullptr;
      ReadColors(*layout.container);
    }
    layout.image = TndFindStageChild(stage, m_name, "Image");
    layout.attentionIndicator = TndFindStageChild(stage, m_name, "AttentionIndicator");
    return layout.container != nullptr;
  });
}

void CTndPokerLobbyBottomBarButton::ReadColors(const libvint::CDisplayObject& container) {
  const CTndVariant& tag = container.GetTag();
  if (ReadColor(tag, "colorNormalState", m_colorNormal)) m_colorHoverNormal = m_colorNormal;
  ReadColor(tag, "colorHoverNormalState", m_colorHoverNormal);
  if (ReadColor(tag, "colorSelectedState", m_colorSelected)) m_colorHoverSelected = m_colorSelected;
  ReadColor(tag, "colorHoverSelectedState", m_colorHoverSelected);
}

bool CTndPokerLobbyBottomBarButton::IsShown() { return m_shown; }

bool CTndPokerLobbyBottomBarButton::Show(bool show) {
  if (m_stage == nullptr || Current() == nullptr || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) {
    PrepareForStage(m_stage);
    UpdateColors();
    if (Current()->container != nullptr) Current()->container->SetEnabled(m_enabled);
  } else {
    m_hover = false;
  }
  if (Current()->container != nullptr) Current()->container->SetVisible(show);
  m_shown = show;
  return true;
}

void CTndPokerLobbyBottomBarButton::SetOrientation(int32_t, int32_t) {
  if (!m_shown || Current() == nullptr) return;
  CTndStageLock lock(m_stage);
  m_hover = false;
  if (Current()->attentionIndicator != nullptr) m_savedIndicatorVisible = Current()->attentionIndicator->IsVisible();
  if (Current()->container != nullptr) Current()->container->SetVisible(false);
}

void CTndPokerLobbyBottomBarButton::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  CTndStageLock lock(stage);
  PrepareForStage(stage);
  UpdateColors();
  SLayout* layout = Current();
  if (layout->container != nullptr) layout->container->SetEnabled(m_enabled);
  if (layout->attentionIndicator != nullptr) layout->attentionIndicator->SetVisible(m_savedIndicatorVisible);
  if (layout->container != nullptr) layout->container->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerLobbyBottomBarButton::GetRootObject() {
  return Current() != nullptr && Current()->container != nullptr ? Current()->container->GetSharedPtr() : nullptr;
}

bool CTndPokerLobbyBottomBarButton::IsEnabled() { return m_enabled; }

void CTndPokerLobbyBottomBarButton::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  if (Current() == nullptr || Current()->container == nullptr) return;
  CTndStageLock lock(m_stage);
  Current()->container->SetEnabled(enabled);
}

bool CTndPokerLobbyBottomBarButton::IsSelected() { return m_selected; }

void CTndPokerLobbyBottomBarButton::SetSelected(bool selected) {
  if (selected == m_selected) return;
  m_selected = selected;
  UpdateColors();
}

void CTndPokerLobbyBottomBarButton::SetDeselectMessageId(int32_t id) { m_deselectId = id; }
void CTndPokerLobbyBottomBarButton::SetSelectMessageId(int32_t id) { m_selectId = id; }

void CTndPokerLobbyBottomBarButton::SetClickAction(int32_t messageId, bool broadcast) {
  m_clickId = messageId;
  m_broadcast = broadcast;
}

bool CTndPokerLobbyBottomBarButton::AddAttentionTrigger(uint32_t setId, uint32_t clearId, uint32_t resetId) {
  for (uint32_t id : {setId, clearId, resetId}) {
    if (id == 0 || m_triggers.count(id) != 0) return false;
  }
  if (setId == clearId || setId == resetId || clearId == resetId) return false;
  const size_t state = m_attention.size();
  m_attention.push_back({});
  m_triggers[setId] = {state, 0};
  m_triggers[clearId] = {state, 1};
  m_triggers[resetId] = {state, 2};
  return true;
}

void CTndPokerLobbyBottomBarButton::ClearAttention() {
  CTndStageLock lock(m_stage);
  for (SAttention& attention : m_attention) attention = {};
  UpdateAttentionIndicator();
}

void CTndPokerLobbyBottomBarButton::UpdateColors() {
  SLayout* layout = Current();
  if (layout == nullptr) return;
  CTndStageLock lock(m_stage);
  if (layout->image != nullptr) {
    const uint32_t color = m_selected ? (m_hover ? m_colorHoverSelected : m_colorSelected)
                                      : (m_hover ? m_colorHoverNormal : m_colorNormal);
    layout->image->SetColor(color);
  } else if (layout->container != nullptr) {
    layout->container->SetSelected(m_selected);
  }
}

void CTndPokerLobbyBottomBarButton::UpdateAttentionIndicator() {
  SLayout* layout = Current();
  if (layout == nullptr || layout->attentionIndicator == nullptr) return;
  bool on = false;
  for (const SAttention& attention : m_attention) on = on || attention.on;
  CTndStageLock lock(m_stage);
  layout->attentionIndicator->SetVisible(on);
}

int32_t CTndPokerLobbyBottomBarButton::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  SLayout* layout = Current();
  if (layout == nullptr) return -1;
  if (sender != nullptr && m_shown && layout->container != nullptr && sender == layout->container) {
    if (id == kLeftButtonUp) {
      if (m_clickId > 0) {
        if (m_broadcast) {
          libvint::CBoss::GetInstance()->PostMessage(static_cast<uint32_t>(m_clickId), CTndVariant());
        } else {
          layout->container->PostMessage(static_cast<uint32_t>(m_clickId), CTndVariant());
        }
      }
      return 0;
    }
    if ((id == kMouseEnter || id == kMouseLeave) && !layout->containerIsButton) {
      CTndStageLock lock(m_stage);
      m_hover = id == kMouseEnter;
      UpdateColors();
      return 0;
    }
  }
  if (m_deselectId > 0 && id == static_cast<uint32_t>(m_deselectId)) SetSelected(false);
  if (m_selectId > 0 && id == static_cast<uint32_t>(m_selectId)) SetSelected(true);
  const auto trigger = m_triggers.find(id);
  if (trigger == m_triggers.end()) return -1;
  SAttention& attention = m_attention[trigger->second.state];
  if (trigger->second.kind == 0) {
    attention.on = attention.on || !attention.suppressed;
  } else {
    attention.on = false;
    attention.suppressed = trigger->second.kind == 1;
  }
  UpdateAttentionIndicator();
  return -1;
}

}  // namespace tndpokerlib
