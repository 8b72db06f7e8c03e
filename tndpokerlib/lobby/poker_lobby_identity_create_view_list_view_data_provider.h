#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace tndpokerlib {

// One avatar the identity creation view offers.
struct STndIdentityAvatarEntry {
  int32_t avatarId = 0;
  bool isNew = false;
  bool locked = false;
};

// The identity creation view's avatar grid: rows of four cells, each showing
// one avatar of the view's list with its "new" and "locked" labels and a
// frame that marks the selected one, plus an optional empty bottom row.
// Keeps its own copy of the list, swapped under its own mutex, since the
// grid reads it during layout on the render thread while the view rebuilds
// the list on the message thread.
class CTndPokerLobbyIdentityCreateViewListViewDataProvider : public libvint::CTndListDataProviderBase {
 public:
  static constexpr int32_t kColumns = 4;

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;
  int32_t GetViewTypeCount() override { return 2; }
  int32_t GetItemViewType(int32_t position) override;

  // Reads the item definitions ("defCreateIdentityViewListItemLandscape"
  // required, the portrait one and the empty bottom rows optional); false
  // without a definitions map or the landscape item.
  virtual bool Init(const CTndVariant& definitions);
  virtual int32_t GetColumnCount() const { return kColumns; }
  virtual void SetSelectedAvatar(int32_t avatarId);
  virtual void SetData(std::vector<STndIdentityAvatarEntry> entries);
  // 1 portrait, 2 landscape.
  virtual void SetOrientation(int32_t orientation);

  int32_t GetSelectedAvatar();
  // The creator rows are made with; the engine's when none is set.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creatorOverride = creator; }

 private:
  struct SItemDefinition {
    CTndVariant item;
    CTndVariant emptyBottom;
    TTndString<char> frameNormal;
    TTndString<char> frameSelected;
    TTndString<char> avatar;
    TTndString<char> labelNew;
    TTndString<char> labelLocked;
    uint32_t colorNormal = 0xFF464646;
    uint32_t colorSelected = 0xFFE53212;
  };

  static void ReadItem(const CTndVariant& item, SItemDefinition& into);
  const SItemDefinition& Current() const;
  void FillCell(libvint::CDisplayObject& cell, const SItemDefinition& definition, int32_t entry);

  std::recursive_mutex m_mutex;
  SItemDefinition m_landscape;
  SItemDefinition m_portrait;
  bool m_hasPortrait = false;
  int32_t m_orientation = 2;
  int32_t m_selectedAvatar = 0;
  bool m_hasData = false;
  std::vector<STndIdentityAvatarEntry> m_entries;
  libvint::CDisplayObjectsCreator* m_creatorOverride = nullptr;
};

}  // namespace tndpokerlib
