#include "tndpokerlib/lobby/poker_lobby_identity_create_view_list_view_data_provider.h"

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/controls/poker_avatar.h"

namespace tndpokerlib {

namespace {

using TLock = std::lock_guard<std::recursive_mutex>;

constexpr int32_t kPlaceholderAvatarId = 500;

using TndRecord::MemberPointer;
using TndRecord::TextMember;

libvint::CDisplayObject* Child(libvint::CDisplayObject& root, const TTndString<char>& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(&root, path).get());
}

}  // namespace

bool CTndPokerLobbyIdentityCreateViewListViewDataProvider::Init(const CTndVariant& definitions) {
  const CTndVariant* landscape = MemberPointer(definitions, "defCreateIdentityViewListItemLandscape");
  if (landscape == nullptr || landscape->GetType() != CTndVariant::TYPE_MAP) return false;
  TLock lock(m_mutex);
  ReadItem(*landscape, m_landscape);
  if (const CTndVariant* empty = MemberPointer(definitions, "defCreateIdentityViewListEmptyBottomItemLandscape"))
    m_landscape.emptyBottom = *empty;
  const CTndVariant* portrait = MemberPointer(definitions, "defCreateIdentityViewListItemPortrait");
  m_hasPortrait = portrait != nullptr && portrait->GetType() == CTndVariant::TYPE_MAP;
  if (m_hasPortrait) ReadItem(*portrait, m_portrait);
  if (const CTndVariant* empty = MemberPointer(definitions, "defCreateIdentityViewListEmptyBottomItemPortrait"))
    m_portrait.emptyBottom = *empty;
  m_orientation = libvint::CDevice::GetInstance()->GetOrientation() == 1 ? 1 : 2;
  return true;
}

void CTndPokerLobbyIdentityCreateViewListViewDataProvider::ReadItem(const CTndVariant& item, SItemDefinition& into) {
  into.item = item;
  const CTndVariant* patterns = MemberPointer(item, "itemChildrenPatters");
  if (patterns != nullptr) {
    into.frameNormal = TextMember(*patterns, "avatarFrameNormal");
    into.frameSelected = TextMember(*patterns, "avatarFrameSelected");
    into.avatar = TextMember(*patterns, "avatar");
    into.labelNew = TextMember(*patterns, "labelNew");
    into.labelLocked = TextMember(*patterns, "labelLocked");
  }
  if (!into.frameSelected.empty()) return;
  if (const CTndVariant* colour = MemberPointer(item, "colorAvatarFrameNormal")) into.colorNormal = colour->ToUInt32();
  if (const CTndVariant* colour = MemberPointer(item, "colorAvatarFrameSelected"))
    into.colorSelected = colour->ToUInt32();
}

const CTndPokerLobbyIdentityCreateViewListViewDataProvider::SItemDefinition&
CTndPokerLobbyIdentityCreateViewListViewDataProvider::Current() const {
  return m_orientation == 1 && m_hasPortrait ? m_portrait : m_landscape;
}

int32_t CTndPokerLobbyIdentityCreateViewListViewDataProvider::GetCount() {
  TLock lock(m_mutex);
  if (!m_hasData) return 0;
  const int32_t rows = (static_cast<int32_t>(m_entries.size()) + kColumns - 1) / kColumns;
  return rows + (Current().emptyBottom.GetType() == CTndVariant::TYPE_MAP ? 1 : 0);
}

int32_t CTndPokerLobbyIdentityCreateViewListViewDataProvider::GetItemViewType(int32_t position) {
  TLock lock(m_mutex);
  const bool emptyRow = Current().emptyBottom.GetType() == CTndVariant::TYPE_MAP && position == GetCount() - 1;
  return emptyRow ? 1 : 0;
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerLobbyIdentityCreateViewListViewDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  TLock lock(m_mutex);
  if (position < 0 || position >= GetCount()) return nullptr;
  const SItemDefinition& definition = Current();
  const bool emptyRow = GetItemViewType(position) == 1;
  std::shared_ptr<libvint::CDisplayObject> row = convertView;
  if (!row) {
    libvint::CDisplayObjectsCreator* creator = m_creatorOverride != nullptr ? m_creatorOverride : GetCreator();
    if (creator == nullptr) return nullptr;
    row = creator->CreateFromDefinition(emptyRow ? definition.emptyBottom : definition.item);
    if (!row) return nullptr;
  }
  if (!emptyRow) {
    for (int32_t c = 0; c < kColumns && c < row->GetNumChildren(); ++c)
      FillCell(*row->GetChildObjectAt(c), definition, position * kColumns + c);
  }
  row->SetVisible(m_hasData);
  return row;
}

void CTndPokerLobbyIdentityCreateViewListViewDataProvider::FillCell(libvint::CDisplayObject& cell,
                                                                    const SItemDefinition& definition, int32_t entry) {
  const bool present = entry < static_cast<int32_t>(m_entries.size());
  const STndIdentityAvatarEntry shown = present ? m_entries[static_cast<size_t>(entry)] : STndIdentityAvatarEntry{};
  if (auto* avatar = dynamic_cast<CTndPokerAvatar*>(Child(cell, definition.avatar)))
    avatar->SetAvatarId(static_cast<uint32_t>(present ? shown.avatarId : kPlaceholderAvatarId));
  cell.SetVisible(present);
  if (libvint::CDisplayObject* label = Child(cell, definition.labelNew)) label->SetVisible(shown.isNew);
  if (libvint::CDisplayObject* label = Child(cell, definition.labelLocked)) label->SetVisible(shown.locked);
  const bool selected = present && shown.avatarId == m_selectedAvatar;
  if (libvint::CDisplayObject* frame = Child(cell, definition.frameSelected)) {
    frame->SetVisible(selected);
  } else if (libvint::CDisplayObject* normal = Child(cell, definition.frameNormal)) {
    normal->SetColor(selected ? definition.colorSelected : definition.colorNormal);
  }
}

void CTndPokerLobbyIdentityCreateViewListViewDataProvider::SetSelectedAvatar(int32_t avatarId) {
  {
    TLock lock(m_mutex);
    if (m_selectedAvatar == avatarId) return;
    m_selectedAvatar = avatarId;
  }
  NotifyDataSetChanged();
}

int32_t CTndPokerLobbyIdentityCreateViewListViewDataProvider::GetSelectedAvatar() {
  TLock lock(m_mutex);
  return m_selectedAvatar;
}

void CTndPokerLobbyIdentityCreateViewListViewDataProvider::SetData(std::vector<STndIdentityAvatarEntry> entries) {
  {
    TLock lock(m_mutex);
    m_entries = std::move(entries);
    m_hasData = true;
  }
  NotifyDataSetChanged();
}

void CTndPokerLobbyIdentityCreateViewListViewDataProvider::SetOrientation(int32_t orientation) {
  {
    TLock lock(m_mutex);
    if (m_orientation == orientation) return;
    m_orientation = orientation;
  }
  NotifyDataSetChanged();
}

}  // namespace tndpokerlib
