#include "app/bonusshop/bonus_shop_view_filter_selector_popup.h"

#include <utility>

#include "app/common/app_message_ids.h"
#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

constexpr const char* kBackChildPatternKey = "buttonBackChildPattern";
constexpr const char* kTextChildPatternKey = "buttonTextChildPattern";
constexpr const char* kNormalColorKey = "normalButtonColor";
constexpr const char* kSelectedColorKey = "selectedButtonColor";

TTndString<char> TagText(const CTndVariant& tag, const char* key) {
  CTndVariant* value = nullptr;
  if (!tag.TryGet(key, &value)) return {};
  return value->ToString();
}

// A missing key leaves the colour transparent.
uint32_t TagColor(const CTndVariant& tag, const char* key) {
  CTndVariant* value = nullptr;
  if (!tag.TryGet(key, &value)) return 0;
  return libvint::TndParseColor(*value);
}

std::shared_ptr<libvint::CDisplayObject> ChildAt(const libvint::IDisplayObject* button, const TTndString<char>& path) {
  if (path.empty()) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(libvint::TndGetChildByIndexPath(button, path));
}

}  // namespace

CBonusShopViewFilterSelectorPopup::CBonusShopViewFilterSelectorPopup() = default;

CBonusShopViewFilterSelectorPopup::~CBonusShopViewFilterSelectorPopup() = default;

bool CBonusShopViewFilterSelectorPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& object,
                                               const CTndVariant&) {
  if (!object || object->GetStage() == nullptr) return false;
  libvint::IStage* stage = object->GetStage();
  const tndpokerlib::CTndStageLock lock(stage);
  if (object->GetName().empty()) return false;
  m_stage = stage;
  m_name = object->GetName();
  if (auto* display = dynamic_cast<libvint::CDisplayObject*>(object.get())) display->SetVisible(false);
  m_shown = false;
  return true;
}

bool CBonusShopViewFilterSelectorPopup::IsShown() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  return m_shown;
}

bool CBonusShopViewFilterSelectorPopup::Show(bool show) {
  if (m_stage == nullptr) return false;
  {
    const tndpokerlib::CTndStageLock lock(m_stage);
    if (show == m_shown) return false;
    if (show) {
      m_previousSelectedId = -1;
      BuildButtons(m_stage);
      Refresh();
    }
    if (SFilterSelectorButtons* set = m_buttonSets.Current(); set && set->root) set->root->SetVisible(show);
    m_shown = show;
  }
  PostFromStage(show ? GM_TNDPOKER_BONUS_SHOP_FILTER_POPUP_SHOWN : GM_TNDPOKER_BONUS_SHOP_FILTER_POPUP_HIDDEN,
                CTndVariant());
  return true;
}

void CBonusShopViewFilterSelectorPopup::SetOrientation(int32_t, int32_t) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (!m_shown) return;
  if (SFilterSelectorButtons* set = m_buttonSets.Current(); set && set->root) set->root->SetVisible(false);
}

void CBonusShopViewFilterSelectorPopup::Resize(int32_t, libvint::IStage* stage) {
  const tndpokerlib::CTndStageLock lock(stage);
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  BuildButtons(stage);
  SFilterSelectorButtons* set = m_buttonSets.Current();
  if (!set || !set->root) {
    Show(false);
    return;
  }
  Refresh();
  set->root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CBonusShopViewFilterSelectorPopup::GetRootObject() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  SFilterSelectorButtons* set = m_buttonSets.Current();
  return set ? set->root : nullptr;
}

void CBonusShopViewFilterSelectorPopup::SetParentObject(const std::shared_ptr<libvint::IDisplayObject>& parent) {
  m_parentObject = parent;
}

int64_t CBonusShopViewFilterSelectorPopup::GetSelectedId() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  return m_selectedId;
}

int64_t CBonusShopViewFilterSelectorPopup::GetPreviousSelectedId() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  return m_previousSelectedId;
}

void CBonusShopViewFilterSelectorPopup::SetSelectedId(int64_t id) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (id == m_selectedId) return;
  m_selectedId = id;
  RefreshIfShown();
}

void CBonusShopViewFilterSelectorPopup::TakeItems(std::vector<SFilterSelectorItem>&& items) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_items = std::move(items);
  RefreshIfShown();
}

void CBonusShopViewFilterSelectorPopup::SetItems(const std::vector<SFilterSelectorItem>& items) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_items = items;
  RefreshIfShown();
}

void CBonusShopViewFilterSelectorPopup::SetShowCounts(bool show) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show == m_showCounts) return;
  m_showCounts = show;
  RefreshIfShown();
}

void CBonusShopViewFilterSelectorPopup::SetKeepSelectionOnRetap(bool keep) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_keepSelectionOnRetap = keep;
}

void CBonusShopViewFilterSelectorPopup::SetResultMessageId(int32_t id) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_resultMessageId = id;
}

void CBonusShopViewFilterSelectorPopup::BuildButtons(libvint::IStage* stage) {
  if (stage == nullptr) return;
  const tndpokerlib::CTndStageLock lock(stage);
  m_buttonSets.Bind(stage, [&](SFilterSelectorButtons& set) { return BindButtons(stage, set); });
}

bool CBonusShopViewFilterSelectorPopup::BindButtons(libvint::IStage* stage, SFilterSelectorButtons& set) {
  set.root = std::dynamic_pointer_cast<libvint::CDisplayObject>(
      stage->FindObjectByNameUnderShared(m_name, m_parentObject.get()));
  if (!set.root) return false;
  const CTndVariant& tag = set.root->GetTag();
  const TTndString<char> backPattern = TagText(tag, kBackChildPatternKey);
  const TTndString<char> textPattern = TagText(tag, kTextChildPatternKey);
  m_normalButtonColor = TagColor(tag, kNormalColorKey);
  m_selectedButtonColor = TagColor(tag, kSelectedColorKey);
  for (int32_t index = 0;; ++index) {
    auto button = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameUnderShared(
        TTndString<char>::Format("%sButton%d", m_name.c_str(), index), set.root.get()));
    if (!button) break;
    set.backs.push_back(ChildAt(button.get(), backPattern));
    set.texts.push_back(std::dynamic_pointer_cast<libvint::CTextField>(ChildAt(button.get(), textPattern)));
    set.buttons.push_back(std::move(button));
  }
  return true;
}

TTndString<char> CBonusShopViewFilterSelectorPopup::LabelOf(const SFilterSelectorItem& item) {
  TTndString<char> label = item.text;
  if (!item.langId.empty()) {
    libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
    label = texts ? texts->GetText(item.langId, false) : TTndString<char>();
  }
  if (m_showCounts) label += TTndString<char>::Format(" (%lld)", static_cast<long long>(item.count));
  return label;
}

void CBonusShopViewFilterSelectorPopup::Refresh() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  SFilterSelectorButtons* set = m_buttonSets.Current();
  if (!set) return;
  for (size_t i = 0; i < set->buttons.size(); ++i) {
    libvint::CDisplayObject& button = *set->buttons[i];
    if (i >= m_items.size()) {
      button.SetVisible(false);
      continue;
    }
    const SFilterSelectorItem& item = m_items[i];
    if (set->texts[i]) set->texts[i]->SetText(LabelOf(item));
    libvint::CDisplayObject& colored = set->backs[i] ? *set->backs[i] : button;
    colored.SetColor(item.id == m_selectedId ? m_selectedButtonColor : m_normalButtonColor);
    button.SetVisible(true);
  }
}

size_t CBonusShopViewFilterSelectorPopup::ShownButtonCount() const {
  const SFilterSelectorButtons* set = m_buttonSets.Current();
  if (!set) return 0;
  size_t count = 0;
  while (count < set->buttons.size() && set->buttons[count]->IsVisible()) ++count;
  return count;
}

int32_t CBonusShopViewFilterSelectorPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (id == platform::kMsgLeftButtonUp && sender != nullptr) {
    size_t chosen = 0;
    {
      const tndpokerlib::CTndStageLock lock(m_stage);
      SFilterSelectorButtons* set = m_buttonSets.Current();
      if (!m_shown || !set) return -1;
      const size_t shown = ShownButtonCount();
      while (chosen < shown && set->buttons[chosen].get() != sender) ++chosen;
      if (chosen == shown) return -1;
      Choose(chosen);
    }
    Show(false);
    return 0;
  }
  if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED && sender == nullptr) {
    const tndpokerlib::CTndStageLock lock(m_stage);
    if (m_shown && m_buttonSets.Current()) Refresh();
    return -1;
  }
  return -1;
}

// Runs under the stage lock; a shown button always has an item.
void CBonusShopViewFilterSelectorPopup::Choose(size_t index) {
  m_previousSelectedId = m_selectedId;
  int64_t chosen = m_items[index].id;
  if (chosen == m_selectedId && !m_keepSelectionOnRetap) chosen = -1;
  m_selectedId = chosen;
  CTndVariant payload;
  payload.SetInt64(chosen);
  PostFromStage(m_resultMessageId > 0 ? static_cast<uint32_t>(m_resultMessageId) : GM_TNDPOKER_SDI_VIEW_STEP_210327,
                payload);
}

void CBonusShopViewFilterSelectorPopup::CloseByOutsideTouch() { Show(false); }

bool CBonusShopViewFilterSelectorPopup::ContainsObject(libvint::IDisplayObject* object) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  const SFilterSelectorButtons* set = m_buttonSets.Current();
  if (!set || object == nullptr) return false;
  if (object == set->root.get()) return true;
  const size_t shown = ShownButtonCount();
  for (size_t i = 0; i < shown; ++i) {
    if (object == set->buttons[i].get()) return true;
  }
  return false;
}

void CBonusShopViewFilterSelectorPopup::PostFromStage(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) stage->PostMessage(id, data);
}

void CBonusShopViewFilterSelectorPopup::RefreshIfShown() {
  if (m_shown) Refresh();
}
