#include "tndpokerlib/popups/buyin/combo_box_helper.h"

#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/rect.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;
using TndRecord::Member;
using TndRecord::Text;

constexpr uint32_t kClick = 514;
constexpr uint32_t kListItemClicked = 4098;

CDisplayObject* ChildAt(CDisplayObject* root, const CTndVariant& patterns, const char* key) {
  const TTndString<char>& path = Text(Member(patterns, key));
  if (path.empty()) return nullptr;
  return dynamic_cast<CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path).get());
}

CDisplayObject* Named(libvint::IStage* stage, const CTndVariant& tag, const char* key) {
  const TTndString<char>& name = Text(Member(tag, key));
  return name.empty() ? nullptr : TndFindStageChild(stage, name, "");
}

}  // namespace

CTndComboBoxHelper::~CTndComboBoxHelper() = default;

bool CTndComboBoxHelper::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_name = root->GetName();
  if (auto* object = dynamic_cast<CDisplayObject*>(root.get())) object->SetVisible(false);
  m_shown = false;
  libvint::IStage* stage = root->GetStage();
  CTndStageLock lock(stage);
  BindLayout(stage);
  m_stage = stage;
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndComboBoxHelper::GetRootObject() {
  SParts* parts = Parts();
  return parts != nullptr && parts->root != nullptr ? parts->root->GetSharedPtr() : nullptr;
}

bool CTndComboBoxHelper::Bind(libvint::IStage* stage, SParts& p) {
  p.root = TndFindStageChild(stage, m_name, "");
  if (p.root == nullptr) return false;
  const CTndVariant& tag = p.root->GetTag();
  const CTndVariant& patterns = Member(tag, "objPatterns");
  p.textObject = ChildAt(p.root, patterns, "textObj");
  p.text = dynamic_cast<libvint::ITextField*>(p.textObject);
  p.openImage = ChildAt(p.root, patterns, "openImgObj");
  p.container = Named(stage, tag, "dropDownContainerObjId");
  p.list = dynamic_cast<libvint::CListView*>(Named(stage, tag, "dropDownListViewId"));
  p.closeButton = Named(stage, tag, "dropDownCloseButtonId");
  p.externalOpenButton = Named(stage, tag, "dropDownExternalOpenButton");
  if (p.container != nullptr) p.container->SetVisible(m_listOpen);
  return true;
}

void CTndComboBoxHelper::BindLayout(libvint::IStage* stage) {
  if (stage != nullptr) m_layouts.Bind(stage, [&](SParts& parts) { return Bind(stage, parts); });
}

void CTndComboBoxHelper::AddLayoutListener(const SParts& parts) {
  if (parts.container == nullptr || m_stage == nullptr) return;
  auto* stageObject = dynamic_cast<CDisplayObject*>(&m_stage->GetStageObject());
  if (stageObject == nullptr) return;
  auto listener = libvint::CEventListener::Create("stagelayoutrecalculated",
                                                  [this](libvint::IEvent*) { OnStageLayoutRecalculated(); });
  stageObject->AddEventListener(listener);
  m_layoutListeners[m_stage] = listener;
}

bool CTndComboBoxHelper::Show(bool show) {
  if (m_stage == nullptr || Parts() == nullptr || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) {
    BindLayout(m_stage);
    SParts* parts = Parts();
    PositionDropDown();
    AddLayoutListener(*parts);
    if (parts->root != nullptr) parts->root->SetVisible(true);
  } else {
    CloseList();
    m_layoutListeners.clear();
    if (Parts()->root != nullptr) Parts()->root->SetVisible(false);
  }
  m_shown = show;
  return true;
}

void CTndComboBoxHelper::OpenList() {
  SParts* parts = Parts();
  if (m_listOpen || !m_enabled || parts == nullptr || parts->container == nullptr) return;
  parts->container->SetVisible(true);
  m_listOpen = true;
}

void CTndComboBoxHelper::CloseList() {
  SParts* parts = Parts();
  if (!m_listOpen || parts == nullptr || parts->container == nullptr) return;
  parts->container->SetVisible(false);
  m_listOpen = false;
}

void CTndComboBoxHelper::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  CTndStageLock lock(m_stage);
  if (!enabled) CloseList();
  m_enabled = enabled;
  SParts* parts = Parts();
  if (parts == nullptr) return;
  if (parts->root != nullptr) parts->root->SetTouchable(enabled);
  if (parts->openImage != nullptr) parts->openImage->SetVisible(enabled);
}

void CTndComboBoxHelper::SetText(const TTndString<char>& text) {
  if (text == m_label) return;
  m_label = text;
  SParts* parts = Parts();
  if (parts != nullptr && parts->text != nullptr) parts->text->SetText(text);
}

void CTndComboBoxHelper::SetDataProvider(const std::shared_ptr<libvint::IListDataProvider>& provider) {
  SParts* parts = Parts();
  if (parts != nullptr && parts->list != nullptr) parts->list->SetDataProvider(provider);
}

void CTndComboBoxHelper::OnStageLayoutRecalculated() {
  if (m_shown && Parts() != nullptr) PositionDropDown();
}

void CTndComboBoxHelper::PositionDropDown() {
  SParts* parts = Parts();
  if (parts == nullptr || parts->text == nullptr || parts->container == nullptr || parts->root == nullptr) return;
  libvint::SRect bounds;
  parts->root->GetBounds(parts->container->GetParent(), bounds);
  parts->container->SetY(bounds.top);
}

void CTndComboBoxHelper::SetOrientation(int32_t, int32_t) {
  SParts* parts = Parts();
  if (!m_shown || parts == nullptr) return;
  CTndStageLock lock(m_stage);
  m_savedContainerVisible = parts->container != nullptr && parts->container->IsVisible();
  if (parts->container != nullptr) parts->container->SetVisible(false);
  if (parts->list != nullptr) {
    m_savedListPosition = parts->list->GetSelectedPosition();
    m_savedListProvider = parts->list->GetDataProvider();
    parts->list->SetDataProvider(nullptr);
  }
  m_layoutListeners.erase(m_stage);
  if (parts->root != nullptr) parts->root->SetVisible(false);
}

void CTndComboBoxHelper::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (m_shown && stage != nullptr) {
    CTndStageLock lock(stage);
    BindLayout(stage);
    SParts* parts = Parts();
    if (parts->container != nullptr) parts->container->SetVisible(m_savedContainerVisible);
    if (parts->text != nullptr) parts->text->SetText(m_label);
    if (parts->openImage != nullptr) parts->openImage->SetVisible(m_enabled);
    if (parts->list != nullptr) {
      parts->list->SetDataProvider(m_savedListProvider);
      parts->list->SetSelection(m_savedListPosition);
    }
    PositionDropDown();
    AddLayoutListener(*parts);
    if (parts->root != nullptr) {
      parts->root->SetTouchable(m_enabled);
      parts->root->SetVisible(true);
    }
  }
  m_savedListPosition = -1;
  m_savedListProvider.reset();
}

int32_t CTndComboBoxHelper::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  SParts* parts = Parts();
  if (m_stage == nullptr || parts == nullptr || sender == nullptr || !m_enabled) return -1;
  if (id == kClick) {
    if (sender == parts->root || (parts->externalOpenButton != nullptr && sender == parts->externalOpenButton) ||
        (parts->openImage != nullptr && sender == parts->openImage)) {
      CTndStageLock lock(m_stage);
      OpenList();
      return 0;
    }
    if (parts->closeButton != nullptr && sender == parts->closeButton) {
      CTndStageLock lock(m_stage);
      CloseList();
      return 0;
    }
    return -1;
  }
  if (id == kListItemClicked && parts->list != nullptr &&
      sender == static_cast<libvint::IDisplayObject*>(static_cast<CDisplayObject*>(parts->list))) {
    CloseList();
    if (parts->root != nullptr) parts->root->PostMessage(kListItemClicked, data);
    return 0;
  }
  return -1;
}

}  // namespace tndpokerlib
