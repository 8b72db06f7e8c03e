#include "app/history/history_view_filter_games_popup.h"

#include <iterator>

#include "app/common/app_message_ids.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/shell/escape_key.h"

namespace {

uint32_t TagColor(const CTndVariant& tag, const char* key, uint32_t kept) {
  const CTndVariant* value = TndRecord::MemberPointer(tag, key);
  return value != nullptr ? libvint::TndParseColor(*value) : kept;
}

}  // namespace

CHistoryViewFilterGamesPopup::CHistoryViewFilterGamesPopup() = default;

CHistoryViewFilterGamesPopup::~CHistoryViewFilterGamesPopup() = default;

bool CHistoryViewFilterGamesPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_stage = root->GetStage();
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_name = root->GetName();
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get())) object->SetVisible(false);
  m_shown = false;
  BuildLayout(m_stage);
  return true;
}

bool CHistoryViewFilterGamesPopup::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    BuildLayout(m_stage);
    Fill();
  }
  if (SGamesLayout* layout = m_layouts.Current(); layout != nullptr && layout->root) layout->root->SetVisible(show);
  m_shown = show;
  PostFromStage(show ? GM_TNDPOKER_HISTORY_GAMES_POPUP_SHOWN : GM_TNDPOKER_HISTORY_GAMES_POPUP_HIDDEN, CTndVariant());
  return true;
}

void CHistoryViewFilterGamesPopup::SetOrientation(int32_t, int32_t) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  SGamesLayout* layout = m_layouts.Current();
  if (m_shown && layout != nullptr && layout->root) layout->root->SetVisible(false);
}

void CHistoryViewFilterGamesPopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const tndpokerlib::CTndStageLock lock(stage);
  BuildLayout(stage);
  Fill();
  if (SGamesLayout* layout = m_layouts.Current(); layout != nullptr && layout->root) layout->root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CHistoryViewFilterGamesPopup::GetRootObject() {
  const SGamesLayout* layout = m_layouts.Current();
  return layout != nullptr ? layout->root : nullptr;
}

void CHistoryViewFilterGamesPopup::SetBuyIns(const std::map<TTndString<char>, int32_t>& labels) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_labels = labels;
  if (m_shown) Fill();
}

void CHistoryViewFilterGamesPopup::ResetSelection() {
  m_selectedIndex = 0;
  m_selectedLabel.clear();
}

void CHistoryViewFilterGamesPopup::BuildLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  const tndpokerlib::CTndStageLock lock(stage);
  m_layouts.Bind(stage, [&](SGamesLayout& layout) { return BindLayout(stage, layout); });
}

bool CHistoryViewFilterGamesPopup::BindLayout(libvint::IStage* stage, SGamesLayout& layout) {
  layout.root =
      std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameUnderShared(m_name, m_parent.get()));
  if (!layout.root) return false;
  const CTndVariant& tag = layout.root->GetTag();
  const TTndString<char> textPattern = TndRecord::TextMember(tag, "buttonTextChildPattern");
  m_normalColor = TagColor(tag, "normalButtonColor", m_normalColor);
  m_selectedColor = TagColor(tag, "selectedButtonColor", m_selectedColor);
  for (int32_t index = 0;; ++index) {
    auto button = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameUnderShared(
        TTndString<char>::Format("%sButtonGame%d", m_name.c_str(), index), layout.root.get()));
    if (!button) break;
    layout.texts.push_back(textPattern.empty() ? nullptr
                                               : std::dynamic_pointer_cast<libvint::CTextField>(
                                                     libvint::TndGetChildByIndexPath(button.get(), textPattern)));
    layout.buttons.push_back(std::move(button));
  }
  return true;
}

void CHistoryViewFilterGamesPopup::Fill() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  SGamesLayout* layout = m_layouts.Current();
  if (layout == nullptr || layout->buttons.empty()) return;
  layout->buttons[0]->SetColor(m_selectedIndex == 0 ? m_selectedColor : m_normalColor);
  layout->buttons[0]->SetVisible(true);
  auto label = m_labels.begin();
  for (size_t i = 1; i < layout->buttons.size(); ++i) {
    libvint::CDisplayObject& button = *layout->buttons[i];
    if (label == m_labels.end()) {
      button.SetVisible(false);
      continue;
    }
    if (layout->texts[i]) layout->texts[i]->SetText(label->first);
    button.SetColor(label->second == m_selectedIndex ? m_selectedColor : m_normalColor);
    button.SetVisible(true);
    ++label;
  }
}

size_t CHistoryViewFilterGamesPopup::ShownButtonCount() const {
  const SGamesLayout* layout = m_layouts.Current();
  if (layout == nullptr) return 0;
  size_t count = 0;
  while (count < layout->buttons.size() && layout->buttons[count]->IsVisible()) ++count;
  return count;
}

int32_t CHistoryViewFilterGamesPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  SGamesLayout* layout = m_layouts.Current();
  if (!m_shown || layout == nullptr) return -1;
  const tndpokerlib::CTndStageLock lock(m_stage);
  // The tab owns it on the lobby's own layout, out of the lobby's close
  // layer: a press anywhere else or Esc closes it here, as that layer would.
  if (tndpokerlib::TndIsEscapeKeyDown(sender, id, data) ||
      (id == platform::kMsgLeftButtonDown && sender != nullptr && !ContainsObject(sender))) {
    Show(false);
    return -1;
  }
  if (id != platform::kMsgLeftButtonUp || sender == nullptr) return -1;
  const size_t shown = ShownButtonCount();
  size_t chosen = 0;
  while (chosen < shown && layout->buttons[chosen].get() != sender) ++chosen;
  if (chosen == shown) return -1;
  if (chosen == 0 || chosen > m_labels.size()) {
    ResetSelection();
  } else {
    const auto label = std::next(m_labels.begin(), static_cast<std::ptrdiff_t>(chosen - 1));
    m_selectedIndex = label->second;
    m_selectedLabel = label->first;
  }
  CTndVariant payload;
  payload.SetInt32(m_selectedIndex);
  PostFromStage(GM_TNDPOKER_HISTORY_GAMES_FILTER_SELECTED, payload);
  Show(false);
  return -1;
}

bool CHistoryViewFilterGamesPopup::ContainsObject(libvint::IDisplayObject* object) {
  const SGamesLayout* layout = m_layouts.Current();
  if (layout == nullptr || object == nullptr) return false;
  if (object == layout->root.get()) return true;
  const size_t shown = ShownButtonCount();
  for (size_t i = 0; i < shown; ++i) {
    if (object == layout->buttons[i].get()) return true;
  }
  return false;
}

void CHistoryViewFilterGamesPopup::PostFromStage(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) stage->PostMessage(id, data);
}
