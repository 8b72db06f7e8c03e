#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

class IBonusShopBundleRowsSource;
struct SBundleRow;

namespace libvint {
class CDisplayObject;
class CLangLocalizer;
class CTextField;
}  // namespace libvint

// What the six bundle list providers of the bonus shop share: list rows of
// a fixed number of bundle tiles (by orientation), made from the page's
// prefixed item definitions, each tile filled through child-index paths
// read from "childrenPatterns" {"portrait", "landscape"} of the prefixed
// "DataProviderConfig". Every tile gets its value as money in "buyInText"
// and its price in bonus points in "priceText"; a class adds its own parts
// in FillTile. The provider keeps no bundles: it reads its page's rows and
// balance under the page's lock. Owned by its page, which detaches it
// before it goes; without a page every answer is empty. GetCount and
// GetView run on whichever thread lays the list out, with the stage locked.
class CBonusShopBundlesListViewDataProviderBase : public libvint::CTndListDataProviderBase {
 public:
  static constexpr int32_t kBundleRowType = 0;
  static constexpr int32_t kBottomRowType = 1;

  ~CBonusShopBundlesListViewDataProviderBase() override;

  // Set by the page right after construction; cleared (DetachPage) by the
  // page's destructor with its stage locked.
  void SetPage(IBonusShopBundleRowsSource* page) { m_page.store(page); }
  void DetachPage() { m_page.store(nullptr); }

  // Reads the prefixed "DataProviderConfig" (required), "ItemLandscape"
  // (required, a non-empty record), "EmptyBottomItemLandscape",
  // "ItemPortrait" (optional on the desktop) and "EmptyBottomItemPortrait"
  // from the definitions, then the class's keys. False for empty
  // definitions, an empty prefix or a missing required key.
  bool Setup(const CTndVariant& definitions, const TTndString<char>& prefix, int32_t orientation = 2);
  // True, notifying the observers, when the orientation changed.
  bool SetOrientation(int32_t orientation);
  int32_t GetOrientation() const { return m_orientation; }
  // Bundles per list row in the stored orientation.
  int32_t GetColumnCount() const;

  int32_t GetCount() override;
  int32_t GetViewTypeCount() override { return 2; }
  int32_t GetItemViewType(int32_t position) override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;

 protected:
  // The pattern keys of the class, its bundles per row in landscape and in portrait.
  CBonusShopBundlesListViewDataProviderBase(std::vector<const char*> patternKeys, int32_t landscapeColumns,
                                            int32_t portraitColumns);

  // The class's own keys of a configuration record.
  virtual void ReadConfiguration(const CTndVariant& /*configuration*/) {}
  // Fills the class's own parts of a tile, after the value and the price,
  // with the page locked. `affordable` is the balance against the price.
  virtual void FillTile(libvint::CDisplayObject& tile, const SBundleRow& row, bool affordable) = 0;

  // The page's default localizer, or null.
  libvint::CLangLocalizer* PageLocalizer() const;
  // The part of the tile at the pattern of `key` in the stored orientation; null when the path finds nothing.
  libvint::CDisplayObject* Part(libvint::CDisplayObject& tile, const char* key) const;
  // The same when the part is a text field.
  libvint::CTextField* TextPart(libvint::CDisplayObject& tile, const char* key) const;
  void SetPartText(libvint::CDisplayObject& tile, const char* key, const TTndString<char>& text) const;
  void SetPartVisible(libvint::CDisplayObject& tile, const char* key, bool visible) const;
  // A string key of the configuration: absent leaves `out`, present but no text empties it.
  static void ReadText(const CTndVariant& configuration, const char* key, TTndString<char>& out);
  static void ReadFloat(const CTndVariant& configuration, const char* key, float& out);

 private:
  const CTndVariant& ItemDefinition(int32_t viewType) const;
  bool HasBottomItem() const;
  int32_t RowCountLocked(IBonusShopBundleRowsSource& page) const;
  void FillRow(libvint::CDisplayObject& rowView, int32_t position, IBonusShopBundleRowsSource& page);
  void ReadPatterns(const CTndVariant& configuration);

  std::atomic<IBonusShopBundleRowsSource*> m_page{nullptr};
  // Landscape item, landscape bottom item, portrait item, portrait bottom item.
  CTndVariant m_items[4];
  int32_t m_orientation = 2;
  const std::vector<const char*> m_patternKeys;
  const int32_t m_landscapeColumns;
  const int32_t m_portraitColumns;
  // Entry 0 portrait, entry 1 landscape: pattern key to child-index path.
  std::map<std::string, TTndString<char>> m_patterns[2];
};
