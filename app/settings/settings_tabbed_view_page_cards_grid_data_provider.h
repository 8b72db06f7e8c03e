#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace libvint {
class CAssetsManager;
}

// The common part of the cards page's two grids: items (an id and the
// texture name of its thumbnail) laid out several to a row, each cell a
// radio button (selected for the selected id) and an image. The rows come
// from the definitions named by a prefix and "Landscape" / "Portrait"; the
// row's tag gives the cell's child paths ("patternRadio", "patternImage").
// Owned (shared) by the cards page; its setters run on the page's window
// message thread, its getters while the list lays out, under its mutex.
class CSettingsTabbedViewPageCardsGridDataProvider : public libvint::CTndListDataProviderBase {
 public:
  struct SItem {
    TTndString<char> id;
    TTndString<char> thumbnail;
  };

  explicit CSettingsTabbedViewPageCardsGridDataProvider(int32_t columns);
  ~CSettingsTabbedViewPageCardsGridDataProvider() override;

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override;

  // False when the landscape record is missing.
  virtual bool LoadRowDefinitions(const CTndVariant& definitions, const TTndString<char>& prefix);
  virtual void SetSelectedId(const TTndString<char>& id);
  virtual void SetItems(std::vector<SItem> items);
  // The id of the item at the flat index; false beyond the end.
  virtual bool GetItemIdAt(int32_t index, TTndString<char>& id);
  // False when unchanged.
  virtual bool SetOrientation(int32_t orientation);
  virtual int32_t GetColumnCount() const { return m_columns; }

  TTndString<char> GetSelectedId();

 protected:
  // The texture name of an item's thumbnail; the row's tag is at hand.
  virtual TTndString<char> ThumbnailOf(const SItem& item, const CTndVariant& rowTag);

 private:
  void FillCell(libvint::CDisplayObject& cell, const SItem* item, const std::vector<int64_t>& radio,
                const std::vector<int64_t>& image, const CTndVariant& rowTag);

  std::recursive_mutex m_mutex;
  const int32_t m_columns;
  std::vector<SItem> m_items;
  TTndString<char> m_selectedId;
  CTndVariant m_rowLandscape;
  CTndVariant m_rowPortrait;
  // Per orientation (0 portrait, 1 landscape): the radio's and the image's path.
  std::vector<int64_t> m_radioPath[2];
  std::vector<int64_t> m_imagePath[2];
  int32_t m_orientation = 2;
  libvint::CAssetsManager* m_assets = nullptr;
};
