#include "tndpokerlib/table/tournament/player_bounty_badge.h"

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {
namespace {

std::shared_ptr<libvint::CDisplayObject> ChildAt(const libvint::CDisplayObject& container, int32_t index) {
  if (index >= container.GetNumChildren()) return nullptr;
  return TndViewObject(container.GetChildAt(index));
}

// The text's bounds in the field; measured directly while the field waits
// for its first layout pass (a badge shown this moment has none yet).
libvint::SRect TextBounds(libvint::CTextField& field, const TTndString<char>& text) {
  if (field.GetWidth() > 0) return field.GetTextBounds();
  libvint::STextMeasureRequest request;
  const libvint::CLayoutParams* params = field.GetLayoutParams();
  request.width = params != nullptr && params->m_layoutWidth > 0 ? params->m_layoutWidth : 4096;
  request.height = params != nullptr && params->m_layoutHeight > 0 ? params->m_layoutHeight : 256;
  if (!field.MeasureText(text, request)) return {};
  return request.bounds;
}

// The object's width; its layout width while it waits for its first
// layout pass (a container hidden from the start has had none).
int32_t WidthOf(const libvint::CDisplayObject& object) {
  if (object.GetWidth() > 0) return object.GetWidth();
  const libvint::CLayoutParams* params = object.GetLayoutParams();
  return params != nullptr && params->m_layoutWidth > 0 ? params->m_layoutWidth : 0;
}

// The width, kept through the parent's next layout pass.
void SetKeptWidth(libvint::CDisplayObject& object, int32_t width) {
  if (libvint::CLayoutParams* params = object.GetLayoutParams(); params != nullptr && params->m_layoutWidth != width) {
    params->m_layoutWidth = width;
    params->m_changed = true;
    object.RequestLayout();
  }
  object.SetWidth(width);
}

}  // namespace

CPlayerBountyBadge::CPlayerBountyBadge() = default;

CPlayerBountyBadge::~CPlayerBountyBadge() = default;

bool CPlayerBountyBadge::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) {
  if (!parent) return false;
  libvint::IStage* stage = parent->GetStage();
  if (stage == nullptr) return false;
  const CTndStageLock lock(stage);
  if (!BindLayout(stage)) return false;
  m_stage = stage;
  return true;
}

void CPlayerBountyBadge::SetContainer(const std::shared_ptr<libvint::IDisplayObject>& container) {
  m_container = TndViewObject(container);
}

bool CPlayerBountyBadge::BindLayout(libvint::IStage* stage) {
  if (stage == nullptr) return false;
  if (auto found = m_layouts.find(stage); found != m_layouts.end()) {
    m_layout = found->second.get();
    return true;
  }
  if (!m_container) return false;
  auto record = std::make_unique<SBountyBadgeLayout>();
  record->container = m_container;
  record->background = ChildAt(*m_container, 0);
  record->icon = ChildAt(*m_container, 1);
  record->extraIcon = ChildAt(*m_container, 2);
  record->text = std::dynamic_pointer_cast<libvint::CTextField>(ChildAt(*m_container, 3));
  record->x = m_container->GetX();
  record->y = m_container->GetPosition().y;
  m_layout = record.get();
  m_layouts[stage] = std::move(record);
  return true;
}

void CPlayerBountyBadge::Update(const TTndString<char>& text, bool notReal) {
  if (text.empty()) {
    Show(false);
    return;
  }
  const CTndStageLock lock(m_stage);
  Show(true);
  m_text = text;
  m_notReal = notReal;
  if (m_layout == nullptr || !m_layout->text) return;
  int32_t x = m_layout->icon ? WidthOf(*m_layout->icon) : 0;
  if (m_layout->extraIcon) {
    m_layout->extraIcon->SetVisible(notReal);
    if (notReal) x += WidthOf(*m_layout->extraIcon);
  }
  TndViewMoveTo(*m_layout->text, x, m_layout->text->GetPosition().y);
  // Emptied first so that the same text measures again.
  m_layout->text->SetText("");
  m_layout->text->SetText(text);
  int32_t width = 0;
  if (m_layout->background) {
    const libvint::SRect bounds = TextBounds(*m_layout->text, text);
    width = x + m_layout->background->GetPaddingRight() + (bounds.right - bounds.left);
    SetKeptWidth(*m_layout->background, width);
  }
  if (m_layout->container) SetKeptWidth(*m_layout->container, width);
}

bool CPlayerBountyBadge::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) BindLayout(m_stage);
  if (m_layout != nullptr && m_layout->container) m_layout->container->SetVisible(show);
  m_shown = show;
  if (!show) {
    m_text.clear();
    m_notReal = false;
  }
  return true;
}

void CPlayerBountyBadge::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_layout == nullptr || !m_layout->container) return;
  const CTndStageLock lock(m_stage);
  m_layout->container->SetVisible(false);
}

void CPlayerBountyBadge::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  const CTndStageLock lock(m_stage);
  BindLayout(stage);
  const TTndString<char> text = m_text;
  Update(text, m_notReal);
  if (m_layout != nullptr && m_layout->container) m_layout->container->SetVisible(true);
}

void CPlayerBountyBadge::SetOffset(int32_t dx, int32_t dy) {
  if (m_layout == nullptr || !m_layout->container) return;
  const CTndStageLock lock(m_stage);
  TndViewMoveTo(*m_layout->container, m_layout->x + dx, m_layout->y + dy);
}

std::shared_ptr<libvint::IDisplayObject> CPlayerBountyBadge::GetRootObject() { return m_container; }

}  // namespace tndpokerlib
