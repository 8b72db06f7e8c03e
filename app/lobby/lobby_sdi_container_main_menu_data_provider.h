#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

class CLobbySDIContainer;

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class CLangLocalizer;
}  // namespace libvint

// Feeds the main menu strip of the lobby's container: one item per view in
// the container's main menu, built from the item definition of the
// orientation, showing the view's localized title in the normal or the
// selected colour and, where the item has one, an extra touch area shown
// only while the current view has its banner. Owned by its container; the
// menu's list view also holds it and may lay it out on the render thread
// after the container is gone, so the container detaches itself first.
// Called with the stage locked.
class CLobbySDIContainerMainMenuDataProvider : public libvint::CTndListDataProviderBase {
 public:
  static constexpr uint32_t kDefaultNormalColor = 0xFF999999;
  static constexpr uint32_t kDefaultSelectedColor = 0xFFFFFFFF;

  CLobbySDIContainerMainMenuDataProvider(const CLobbySDIContainer* container, libvint::CLangLocalizer* texts,
                                         libvint::CDisplayObjectsCreator* creator);

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;

  // Reads prefix + "DataProviderConfig" ("colors", "childrenPatterns") and
  // the item definitions; false without the landscape item, or without the
  // portrait one off the desktop.
  bool Setup(const CTndVariant& configuration, const TTndString<char>& prefix);
  // The container goes: the menu counts no items from now on.
  void DetachContainer();
  // False when unchanged; else notifies.
  bool SetOrientation(int32_t orientation);
  int32_t GetSelectedViewType() const { return m_selectedViewType; }
  // The container notifies afterwards.
  void SetSelectedViewType(int32_t viewType) { m_selectedViewType = viewType; }
  // False when unchanged; no notification.
  bool SetExtraTouchAreaVisible(bool visible);
  // False when the item's view has no menu title id.
  bool GetItemTitle(int32_t position, TTndString<char>& out) const;
  bool IsItemSelected(int32_t position) const;
  uint32_t GetNormalColor() const { return m_normalColor; }
  uint32_t GetSelectedColor() const { return m_selectedColor; }

 private:
  struct SPattern {
    bool defined = false;
    std::vector<int64_t> text;
    std::vector<int64_t> extraTouchArea;
  };

  void ParseChildrenPatterns(const CTndVariant& record);

  mutable std::mutex m_containerMutex;
  const CLobbySDIContainer* m_container;
  int32_t m_selectedViewType = -1;
  bool m_extraTouchAreaVisible = false;
  CTndVariant m_portraitItem;
  CTndVariant m_landscapeItem;
  int32_t m_orientation = 2;
  uint32_t m_normalColor = kDefaultNormalColor;
  uint32_t m_selectedColor = kDefaultSelectedColor;
  SPattern m_patterns[2];
  libvint::CLangLocalizer* m_texts;
  libvint::CDisplayObjectsCreator* m_creatorOverride;
};
