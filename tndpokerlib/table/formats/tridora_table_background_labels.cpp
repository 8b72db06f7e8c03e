#include "tndpokerlib/table/formats/tridora_table_background_labels.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/perspective_text_field.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

// The text shows and is visible only when there is something to show.
void ShowText(libvint::CPerspectiveTextField* field, const TTndString<char>& text) {
  if (field == nullptr) return;
  field->SetText(text);
  field->SetVisible(!text.empty());
}

void Hide(libvint::CPerspectiveTextField* field) {
  if (field != nullptr) field->SetVisible(false);
}

}  // namespace

CTridoraTableBackgroundLabels::~CTridoraTableBackgroundLabels() = default;

bool CTridoraTableBackgroundLabels::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                           const CTndVariant& definitions) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  const CTndVariant* variables = TndRecord::MemberPointer(definitions, "variables");
  if (const CTndVariant* opacity =
          variables ? TndRecord::MemberPointer(*variables, "backgroundPrizeCountOpacity") : nullptr) {
    m_prizeCountOpacity = TndViewReadFloat(opacity, -1.0f);
  }
  m_stage = object->GetStage();
  const CTndStageLock lock(m_stage);
  object->SetVisible(false);
  m_shown = false;
  BindLayout(m_stage);
  return true;
}

void CTridoraTableBackgroundLabels::BindLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SLayout>& layout = m_layouts[stage];
  if (!layout) layout = std::make_unique<SLayout>();
  if (!layout->root) {
    layout->root = TndViewFindOnStageShared(stage, m_name);
    auto find = [&](const char* name) {
      return std::dynamic_pointer_cast<libvint::CPerspectiveTextField>(
          layout->root ? stage->FindObjectByNameUnderShared(name, layout->root.get()) : nullptr);
    };
    layout->main = find("table_background_main_text");
    layout->sub = find("table_background_sub_text");
    layout->mainTicket = find("table_background_main_ticket_text");
    layout->count = find("table_background_prizescount_text");
  }
  m_layout = layout.get();
}

std::shared_ptr<libvint::IDisplayObject> CTridoraTableBackgroundLabels::GetRootObject() {
  return m_layout ? m_layout->root : nullptr;
}

bool CTridoraTableBackgroundLabels::Show(bool on) {
  if (on == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (on) {
    BindLayout(m_stage);
    Update();
  }
  if (m_layout && m_layout->root) m_layout->root->SetVisible(on);
  m_shown = on;
  return true;
}

void CTridoraTableBackgroundLabels::SetTextColor(const uint32_t* argb) {
  if (argb == nullptr) return;
  const CTndStageLock lock(m_stage);
  if (m_layout) {
    for (libvint::CPerspectiveTextField* field :
         {m_layout->main.get(), m_layout->sub.get(), m_layout->mainTicket.get(), m_layout->count.get()}) {
      if (field != nullptr) field->SetTextColor(*argb);
    }
    if (m_prizeCountOpacity >= 0.0f && m_layout->count) m_layout->count->SetAlpha(m_prizeCountOpacity);
  }
  m_textColor = *argb;
}

void CTridoraTableBackgroundLabels::ApplyTexts(const TTndString<char>& main, const TTndString<char>& sub,
                                               const TTndString<char>& count, bool ticket) {
  if (m_layout == nullptr) return;
  if (ticket) {
    Hide(m_layout->main.get());
    ShowText(m_layout->mainTicket.get(), main);
  } else {
    ShowText(m_layout->main.get(), main);
    Hide(m_layout->mainTicket.get());
  }
  ShowText(m_layout->sub.get(), sub);
  ShowText(m_layout->count.get(), count);
}

void CTridoraTableBackgroundLabels::SetTexts(const TTndString<char>& main, const TTndString<char>& sub,
                                             const TTndString<char>& count, bool ticket) {
  const CTndStageLock lock(m_stage);
  ApplyTexts(main, sub, count, ticket);
  if (m_layout && m_layout->main) m_mainText = main;
  m_subText = sub;
  m_countText = count;
  m_isTicket = ticket;
}

void CTridoraTableBackgroundLabels::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (stage == nullptr || !m_shown) return;
  const CTndStageLock lock(m_stage);
  BindLayout(stage);
  const uint32_t color = m_textColor;
  SetTextColor(&color);
  SetTexts(m_mainText, m_subText, m_countText, m_isTicket);
  Update();
  if (m_layout->root) m_layout->root->SetVisible(m_shown);
}

}  // namespace tndpokerlib
