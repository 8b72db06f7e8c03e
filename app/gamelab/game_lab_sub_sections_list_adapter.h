#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

class IGameLabSubSectionsOwner;

namespace libvint {
class CDisplayObjectsCreator;
class CLangLocalizer;
}  // namespace libvint

// The list provider of the open section's sub-sections in the game-lab
// view: one item per sub-section, built from prefix + "ItemLandscape" (or
// "ItemPortrait"), its name text from the sub-section's "nameLangId", and the
// name and the coloured parts in the selected colours for the open
// sub-section (prefix + "DataProviderConfig": "colorTextNormal",
// "colorTextSelected", "colorItemsNormal", "colorItemsSelected",
// "childrenPatterns" with "textName" and "coloredItems"). Made and kept by
// the view, which must outlive it; used on the window's message thread with
// the stage locked.
class CGameLabSubSectionsListAdapter : public libvint::CTndListDataProviderBase {
 public:
  // Null creator and localizer: the engine's.
  explicit CGameLabSubSectionsListAdapter(IGameLabSubSectionsOwner* view,
                                          libvint::CDisplayObjectsCreator* creator = nullptr,
                                          libvint::CLangLocalizer* localizer = nullptr);

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reusable) override;
  // False without definitions, prefix, configuration or landscape item (or
  // portrait item off the desktop).
  bool Init(const CTndVariant& definitions, const TTndString<char>& prefix);
  // False when unchanged; else the list is told its data changed.
  bool SetOrientation(int32_t orientation);

  // The view's share's spelling.
  bool Setup(const CTndVariant& definitions, const TTndString<char>& prefix) { return Init(definitions, prefix); }

  // The view is going: from now on the adapter answers nothing.
  void Detach() { m_view = nullptr; }

 private:
  struct SPattern {
    TTndString<char> textPath;
    std::vector<TTndString<char>> coloredPaths;
  };

  IGameLabSubSectionsOwner* m_view;
  libvint::CDisplayObjectsCreator* m_creator;
  libvint::CLangLocalizer* m_localizer;
  CTndVariant m_itemLandscape;
  CTndVariant m_itemPortrait;
  int32_t m_orientation = 2;
  uint32_t m_colorItemsNormal = 0;
  uint32_t m_colorItemsSelected = 0;
  uint32_t m_colorTextNormal = 0;
  uint32_t m_colorTextSelected = 0;
  std::vector<SPattern> m_patterns;
};
