#include "app/gamelab/game_lab_lumora20_level1_page.h"

#include <cstdlib>
#include <cstring>

#include "foundation/record_members.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/media/ipoker_texture_services.h"

namespace {

constexpr const char* kAvatarPrefix = "avatar_";
// The black-belt and sensei images close the list.
constexpr size_t kTrailingImages = 2;

void SetCount(libvint::CTextField* field, uint32_t value) {
  if (field != nullptr) field->SetText(TTndString<char>::Format("%u", value));
}

}  // namespace

void CGameLabLumora20Level1Page::BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) {
  SRecord& r = m_records[slot];
  r.containerContent = PatternChild(&root, patterns, "containerContent");
  if (r.containerContent == nullptr) r.containerContent = &root;
  r.avatars = TypedPatternChildren<libvint::CImage>(&root, patterns, "avatarImages");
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

void CGameLabLumora20Level1Page::RequestAvatars() const {
  if (m_textures == nullptr || CurrentSlot() < 0) return;
  const size_t prefix = std::strlen(kAvatarPrefix);
  for (libvint::CImage* image : m_records[CurrentSlot()].avatars) {
    if (image == nullptr || image->GetTexture()) continue;
    const TTndString<char>& name = image->GetTextureName();
    if (std::strncmp(name.c_str(), kAvatarPrefix, prefix) != 0) continue;
    m_textures->RequestAvatar(std::atoi(name.c_str() + prefix), {});
  }
}
