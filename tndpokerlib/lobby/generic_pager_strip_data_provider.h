#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
}  // namespace libvint

namespace tndpokerlib {

// Feeds the strip of page tabs above a paged lobby view: one tab view per
// item, with a text, an image, a full image and a highlight found by child
// index paths, coloured by whether the tab is selected. Items, colours and
// the tab layouts come from the definitions under a prefix ("…DataProvider
// Config", "…DataProviderItemLandscape", "…DataProviderItemPortrait"); the
// per-item hooks answer false here and are what derived pagers supply. An
// item "image" hides the text and the full image. Owned by its strip's list;
// called with the stage that shows the strip locked.
class CTndGenericPagerStripDataProvider : public libvint::CTndListDataProviderBase {
 public:
  static constexpr uint32_t kDefaultNormalColor = 0xFF999999;
  static constexpr uint32_t kDefaultSelectedColor = 0xFFFFFFFF;

  CTndGenericPagerStripDataProvider();
  ~CTndGenericPagerStripDataProvider() override;

  int32_t GetCount() override;
  CTndVariant GetItem(int32_t position) override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;

  // Only the first successful load counts; false for a missing
  // configuration or landscape tab definition.
  virtual bool LoadItems(const CTndVariant& definitions, const TTndString<char>& prefix);
  // Notifies the observers of a change; false when unchanged.
  virtual bool SetOrientation(int32_t orientation);
  virtual bool GetItemText(int32_t index, TTndString<char>& out);
  virtual bool GetItemFullImage(int32_t index, TTndString<char>& out);
  virtual bool GetHighlightColor(int32_t index, uint32_t& out);
  virtual bool GetItemImage(int32_t index, TTndString<char>& out);
  // {"portrait": {...}, "landscape": {...}} with "text", "image",
  // "imageFull", "highlight" paths.
  virtual void SetChildrenPatterns(const CTndVariant& patterns);
  virtual bool IsItemSelected(int32_t index, libvint::CDisplayObject* view);

  // The creator of the tab views; null (the default) means the engine's.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creatorOverride = creator; }
  uint32_t GetTextNormalColor() const { return m_textNormal; }
  uint32_t GetTextSelectedColor() const { return m_textSelected; }
  uint32_t GetImageNormalColor() const { return m_imageNormal; }
  uint32_t GetImageSelectedColor() const { return m_imageSelected; }

 protected:
  // The item record at the index, null outside the items; providers whose
  // items live elsewhere answer their own.
  virtual const CTndVariant* Item(int32_t index) const;

 private:
  struct SPatterns {
    bool set = false;
    std::vector<int64_t> text;
    std::vector<int64_t> image;
    std::vector<int64_t> imageFull;
    std::vector<int64_t> highlight;
  };

  static void ReadPatterns(const CTndVariant& record, SPatterns& out);
  libvint::CDisplayObjectsCreator* Creator() const;

  std::vector<TndVariantPtr> m_items;
  bool m_loaded = false;
  CTndVariant m_landscapeItem;
  CTndVariant m_portraitItem;
  int32_t m_orientation = 2;
  uint32_t m_textNormal = kDefaultNormalColor;
  uint32_t m_textSelected = kDefaultSelectedColor;
  uint32_t m_imageNormal = kDefaultNormalColor;
  uint32_t m_imageSelected = kDefaultSelectedColor;
  SPatterns m_patterns[2];
  libvint::CDisplayObjectsCreator* m_creatorOverride = nullptr;
};

}  // namespace tndpokerlib
