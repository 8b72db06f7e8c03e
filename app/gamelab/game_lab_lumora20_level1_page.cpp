#include "app/gamelab/game_lab_lumora20_level1_page.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/record_members.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"

namespace {

constexpr const char* kAvatarPrefix = "avatar_";
// The black-belt and sensei images close the list.
constexpr size_t kTrailingImages = 2;

// The "texture" of the definition node at a child-index path under `node`.
TTndString<char> PictureAt(const CTndVariant& node, const CTndVariant& path) {
  if (path.GetType() != CTndVariant::TYPE_STRING) return TTndString<char>();
  const CTndVariant* at = &node;
  for (const int64_t index : tndpokerlib::TndParseSlashSeparatedIntegers(path.GetStringRef())) {
    const TndVariantVector& children = TndRecord::ListMember(*at, "children");
    if (index < 0 || static_cast<size_t>(index) >= children.size() || !children[static_cast<size_t>(index)])
      return TTndString<char>();
    at = children[static_cast<size_t>(index)].get();
  }
  return TndRecord::TextMember(*at, "texture");
}

void SetCount(libvint::CTextField* field, uint32_t value) {
  if (field != nullptr) field->SetText(TTndString<char>::Format("%u", value));
}

}  // namespace

void CGameLabLumora20Level1Page::BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) {
  SRecord& r = m_records[slot];
  r.containerContent = PatternChild(&root, patterns, "containerContent");
  if (r.containerContent == nullptr) r.containerContent = &root;
  r.avatars = TypedPatternChildren<libvint::CImage>(&root, patterns, "avatarImages");
  const TTndString<char> prefix = TndRecord::TextMember(CreationData(), "prefixPageDefId");
  const CTndVariant* content =
      Definitions() == nullptr
          ? nullptr
          : TndRecord::MemberPointer(*Definitions(), (prefix + (slot == 0 ? "Portrait" : "Landscape")).c_str());
  for (const TndVariantPtr& path : TndRecord::ListMember(patterns, "avatarImages"))
    r.pictures.push_back(content != nullptr && path ? PictureAt(*content, *path) : TTndString<char>());
  r.left = dynamic_cast<libvint::CTextField*>(PatternChild(&root, patterns, "textValueLeftSide"));
  r.right = dynamic_cast<libvint::CTextField*>(PatternChild(&root, patterns, "textValueRightSide"));
}

libvint::CDisplayObject* CGameLabLumora20Level1Page::LockablePart() const {
  return CurrentSlot() < 0 ? nullptr : m_records[CurrentSlot()].containerContent;
}

void CGameLabLumora20Level1Page::ReadData(const CTndVariant& data) {
  m_usedAvatars = TndRecord::UInt32Member(data, "usedAvatars", 0);
  m_blackBelt = TndRecord::UInt32Member(data, "blackBelt", 0);
  m_sensei = TndRecord::UInt32Member(data, "sensei", 0);
}

// With fewer than two images there is no belt nor sensei image: all are avatars.
void CGameLabLumora20Level1Page::FillValues(int32_t slot) {
  const SRecord& r = m_records[slot];
  const size_t n = r.avatars.size();
  const bool trailing = n >= kTrailingImages;
  const size_t avatars = trailing ? n - kTrailingImages : n;
  for (size_t i = 0; i < avatars; ++i) {
    if (r.avatars[i] != nullptr) r.avatars[i]->SetBWState(i >= m_usedAvatars);
  }
  if (trailing) {
    if (libvint::CImage* belt = r.avatars[n - 2]) belt->SetBWState(m_blackBelt == 0);
    if (libvint::CImage* sensei = r.avatars[n - 1]) sensei->SetBWState(m_sensei == 0);
  }
  SetCount(r.left, m_blackBelt);
  SetCount(r.right, m_sensei);
}

bool CGameLabLumora20Level1Page::Show(bool visible) {
  const bool shown = CGameLabAchievementsPageBase::Show(visible);
  if (shown && visible) RequestAvatars();
  return shown;
}

CGameLabLumora20Level1Page::~CGameLabLumora20Level1Page() {
  if (m_textures == nullptr || !m_listener) return;
  for (const int64_t id : m_requested) m_textures->RemoveAvatar(id, m_listener);
}

void CGameLabLumora20Level1Page::RequestAvatars() {
  if (m_textures == nullptr || CurrentSlot() < 0) return;
  if (!m_listener) {
    m_listener = std::make_shared<std::function<void(const tndpokerlib::TTndTextureList&)>>(
        [this](const tndpokerlib::TTndTextureList&) { ApplyLoadedAvatars(); });
  }
  const SRecord& r = m_records[CurrentSlot()];
  const size_t prefix = std::strlen(kAvatarPrefix);
  for (size_t i = 0; i < r.avatars.size() && i < r.pictures.size(); ++i) {
    if (r.avatars[i] == nullptr || r.avatars[i]->GetTexture()) continue;
    const TTndString<char>& name = r.pictures[i];
    if (std::strncmp(name.c_str(), kAvatarPrefix, prefix) != 0) continue;
    const int64_t id = std::atoi(name.c_str() + prefix);
    if (std::find(m_requested.begin(), m_requested.end(), id) == m_requested.end()) m_requested.push_back(id);
    if (m_textures->RequestAvatar(id, m_listener)) r.avatars[i]->SetTextureByName(name);
  }
}

void CGameLabLumora20Level1Page::ApplyLoadedAvatars() {
  tndpokerlib::CTndStageLock lock(Stage());
  if (CurrentSlot() < 0) return;
  const SRecord& r = m_records[CurrentSlot()];
  for (size_t i = 0; i < r.avatars.size() && i < r.pictures.size(); ++i) {
    if (r.avatars[i] != nullptr && !r.avatars[i]->GetTexture() && !r.pictures[i].empty())
      r.avatars[i]->SetTextureByName(r.pictures[i]);
  }
}
