#include "app/lobby/talmir_lobby_bottom_bar_context_menu_data_provider.h"

#include "app/lobby/talmir_lobby_bottom_bar_context_menu.h"
#include "foundation/record_members.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"

namespace {

using Text = TTndString<char>;

using TndRecord::MemberPointer;
using TndRecord::TextOf;

libvint::CDisplayObject* PartAt(libvint::CDisplayObject* view, const Text& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(view, path).get());
}

}  // namespace

CTalmirLobbyBottomBarContextMenuDataProvider::CTalmirLobbyBottomBarContextMenuDataProvider(
    const CTalmirLobbyBottomBarContextMenu* menu)
    : m_menu(menu) {}

CTalmirLobbyBottomBarContextMenuDataProvider::~CTalmirLobbyBottomBarContextMenuDataProvider() = default;

bool CTalmirLobbyBottomBarContextMenuDataProvider::LoadItems(const CTndVariant& definitions,
                                                             const TTndString<char>& prefix) {
  const std::lock_guard lock(Mutex());
  if (!CTndGenericSlideMenuDataProvider::LoadItems(definitions, prefix)) return false;
  const CTndVariant* items = MemberPointer(definitions, (prefix + "ItemsList").c_str());
  const TndVariantVector& entries = items->GetVector();
  m_attention.assign(entries.size(), SAttentionState());
  m_attentionMessages.clear();
  for (size_t i = 0; i < entries.size(); ++i) {
    const CTndVariant* ids = entries[i] ? MemberPointer(*entries[i], "attentionSignUpdateMessages") : nullptr;
    if (ids == nullptr || ids->GetType() != CTndVariant::TYPE_VECTOR || ids->Count() != 3) continue;
    for (int32_t action = kRaise; action <= kClear; ++action) {
      const TndVariantPtr& id = ids->GetVector()[static_cast<size_t>(action)];
      if (id) m_attentionMessages[id->ToInt32()] = {static_cast<int64_t>(i), action};
    }
  }
  return true;
}

void CTalmirLobbyBottomBarContextMenuDataProvider::Refresh() {
  const std::lock_guard lock(Mutex());
  m_visibleEntries.clear();
  m_evaluated = 0;
  CTndGenericSlideMenuDataProvider::Refresh();
}

bool CTalmirLobbyBottomBarContextMenuDataProvider::IsItemAvailable(const CTndVariant& item) {
  // The generic pass asks for every entry in definition order.
  const size_t index = m_evaluated++;
  bool available = CTndGenericSlideMenuDataProvider::IsItemAvailable(item);
  if (available) {
    const CTndVariant* condition = MemberPointer(item, "showFilterConditionType");
    if (condition != nullptr) {
      const int32_t type = condition->GetType();
      const bool numeric = condition->IsNumber() || type == CTndVariant::TYPE_BOOL || type == CTndVariant::TYPE_STRING;
      if (!numeric || condition->ToInt32() == 0) available = m_menu->HasPromotions();
    }
  }
  if (available) m_visibleEntries.push_back(index);
  return available;
}

bool CTalmirLobbyBottomBarContextMenuDataProvider::HasAttention(int32_t position) {
  const std::lock_guard lock(Mutex());
  if (position < 0 || static_cast<size_t>(position) >= m_visibleEntries.size()) return false;
  const size_t entry = m_visibleEntries[static_cast<size_t>(position)];
  return entry < m_attention.size() && m_attention[entry].raised != 0;
}

int32_t CTalmirLobbyBottomBarContextMenuDataProvider::HandleAttentionMessage(uint32_t id, const CTndVariant&) {
  bool changed = false;
  {
    const std::lock_guard lock(Mutex());
    if (m_resetMessage > 0 && static_cast<uint32_t>(m_resetMessage) == id) {
      for (SAttentionState& state : m_attention) state = SAttentionState();
    }
    const auto found = m_attentionMessages.find(static_cast<int32_t>(id));
    if (found != m_attentionMessages.end() && found->second.entry >= 0 &&
        static_cast<size_t>(found->second.entry) < m_attention.size()) {
      SAttentionState& state = m_attention[static_cast<size_t>(found->second.entry)];
      switch (found->second.action) {
        case kRaise:
          if (state.seen == 0) {
            state.raised = 1;
            changed = true;
          }
          break;
        case kMarkSeen:
          state = {0, 1};
          changed = true;
          break;
        default:
          state = SAttentionState();
          changed = true;
          break;
      }
    }
  }
  if (changed) NotifyDataSetChanged();
  return -1;
}

std::shared_ptr<libvint::CDisplayObject> CTalmirLobbyBottomBarContextMenuDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  const std::lock_guard lock(Mutex());
  std::shared_ptr<libvint::CDisplayObject> view = CTndGenericSlideMenuDataProvider::GetView(position, convertView);
  if (!view) return nullptr;
  const CTndVariant item = GetItem(position);
  if (!m_patternsRead) {
    if (const CTndVariant* patterns = MemberPointer(view->GetTag(), "patterns")) {
      m_patternsRead = true;
      m_iconPath = TextOf(MemberPointer(*patterns, "icon"));
      m_textPath = TextOf(MemberPointer(*patterns, "text"));
      m_attentionPath = TextOf(MemberPointer(*patterns, "attentionIndicator"));
    }
  }
  if (libvint::CDisplayObject* icon = PartAt(view.get(), m_iconPath))
    icon->SetVisible(MemberPointer(item, "icon") != nullptr);
  if (libvint::CDisplayObject* text = PartAt(view.get(), m_textPath)) {
    if (const CTndVariant* colour = MemberPointer(item, "mainTextColor")) text->SetColor(colour->ToUInt32());
  }
  if (libvint::CDisplayObject* indicator = PartAt(view.get(), m_attentionPath)) {
    indicator->SetVisible(HasAttention(position));
  }
  return view;
}
