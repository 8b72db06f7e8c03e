#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
}  // namespace libvint

namespace tndpokerlib {

// The entries of a slide menu: the item records under a prefix
// ("…ItemsList"), their views from "…ItemObjectLandscape" (and
// "…ItemObjectPortrait"), only the items whose "availabilityFilter" passes.
// Derived menus add conditions through IsItemAvailable and the properties.
// Its lists are guarded by its own recursive mutex; views are made with the
// stage that shows the menu locked.
class CTndGenericSlideMenuDataProvider : public libvint::CTndListDataProviderBase {
 public:
  CTndGenericSlideMenuDataProvider();
  ~CTndGenericSlideMenuDataProvider() override;

  int32_t GetCount() override;
  CTndVariant GetItem(int32_t position) override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;

  virtual bool LoadItems(const CTndVariant& definitions, const TTndString<char>& prefix);
  // Lists the available items again and tells the observers; nothing for an
  // empty item list.
  virtual void Refresh();
  virtual bool IsItemAvailable(const CTndVariant& item);
  // "actionId", "broadcastAction" and "linkId" of the visible item; outs
  // whose key is absent are left as given.
  virtual bool GetItemAction(int32_t index, int32_t& actionId, bool& broadcast, TTndString<char>& linkId);
  virtual void SetProperties(const CTndVariant& values, bool refresh);
  virtual void ClearProperties();
  virtual bool SetOrientation(int32_t orientation);

  // The creator of the item views; null (the default) means the engine's.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creatorOverride = creator; }

 protected:
  std::recursive_mutex& Mutex() { return m_mutex; }
  const CTndVariant& Properties() const { return m_properties; }

 private:
  const CTndVariant* VisibleItem(int32_t index) const;

  std::recursive_mutex m_mutex;
  CTndVariant m_items;
  CTndVariant m_landscapeItem;
  CTndVariant m_portraitItem;
  std::vector<size_t> m_visible;
  int32_t m_orientation = 2;
  CTndVariant m_properties{TndVariantMap{}};
  TTndString<char> m_iconPath;
  TTndString<char> m_iconAuxPath;
  TTndString<char> m_textPath;
  libvint::CDisplayObjectsCreator* m_creatorOverride = nullptr;
};

}  // namespace tndpokerlib
