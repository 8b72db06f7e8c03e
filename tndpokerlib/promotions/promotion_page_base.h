#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/views/ipromotion_pages_view.h"

namespace libvint {
class CDisplayObject;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// What every promotion page keeps: its stage, its shown flag, the name of
// the parent it builds under and the item it shows (borrowed from its
// provider). Pages derive from it and override what their kind needs. Owned
// by the combined promotions view's page cache; message thread.
class CPromotionPageBase : public IPromotionPagesView {
 public:
  ~CPromotionPageBase() override = default;

  bool IsShown() override { return m_shown; }
  // The lifecycle of a page with one layout per stage, built from the hooks
  // below: Show (true) binds the device orientation's layout on first use,
  // refreshes it and shows its root (false while no layout binds); Show
  // (false) hides it. SetOrientation hides a shown root, Resize takes the
  // new stage and, while shown, binds, refreshes and shows again. Pages
  // with another lifecycle override these.
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  libvint::IStage* GetStage() const { return m_stage; }
  const TTndString<char>& GetParentName() const { return m_parentName; }
  IPromotionProviderItem* GetItem() const { return m_item; }

 protected:
  // Finds or builds the page's layout on `stage` and makes it current.
  virtual void BindStage(libvint::IStage*, uint32_t) {}
  // Fills the current layout; the stage is locked.
  virtual void Refresh() {}
  // The current layout's root; null while none is bound.
  virtual libvint::CDisplayObject* CurrentRoot() const { return nullptr; }
  // Before an orientation change, with the stage as the caller holds it.
  virtual void OnOrientationLeave() {}

  // The common checks of Create: a parent with a name and a stage, an item,
  // params, and no earlier Create. On success the three are kept.
  bool TakeParent(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
                  const CTndVariant* params);

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_parentName;
  IPromotionProviderItem* m_item = nullptr;
  const CTndVariant* m_params = nullptr;
};

// The page tree of `definitions`' record prefix + "Landscape" (orientation
// 2) or + "Portrait", made hidden under the stage's object `parentName`;
// null when the parent, the record or the build is missing. Stage locked.
std::shared_ptr<libvint::CDisplayObject> TndBuildPageRoot(libvint::IStage* stage, const TTndString<char>& parentName,
                                                          const CTndVariant& definitions,
                                                          const TTndString<char>& prefix, uint32_t orientation);
// The distance of a sub-page slide in pixels: the root's extent over the
// stage's viewport plus a small gap, in the viewport unit of `marginUnit`;
// one viewport for other units, and one pixel while the viewport has no
// size yet. Stage locked.
int32_t TndSlideDistance(libvint::IStage* stage, libvint::CDisplayObject& root, int32_t marginUnit, bool horizontal);

// The role paths of one orientation from a "…ChildrenPatterns" value: a
// record's "landscape" (orientation 2) or "portrait" entry, or a list's
// entry orientation - 1 (its last entry when the list is shorter); null
// for anything else.
const CTndVariant* TndSelectOrientationPatterns(const CTndVariant* patterns, uint32_t orientation);
// The child of `root` at the "/"-separated index path that `patterns` holds
// under `role`; null without root, entry or child.
libvint::CDisplayObject* TndResolveRoleObject(libvint::CDisplayObject* root, const CTndVariant* patterns,
                                              const char* role);
// The same child, kept only when it is a T (an image, a text field ...).
template <class T>
T* TndResolveRole(libvint::CDisplayObject* root, const CTndVariant* patterns, const char* role) {
  return dynamic_cast<T*>(TndResolveRoleObject(root, patterns, role));
}

// A read-more container: a touch opens the link of its tag's "linkId",
// which becomes `linkId` when that is not empty.
void TndAttachReadMore(libvint::CDisplayObject* object, const TTndString<char>& linkId);
// A page's banner query: the value under `key` of the item's custom
// definition data copied into `out` (true); false, `out` untouched, without
// an item, a record or the key.
bool TndCopyItemBannerTextures(IPromotionProviderItem* item, const char* key, CTndVariant& out);
// The element under `key` of a record; null for another type or no such key.
const CTndVariant* TndFindKey(const CTndVariant& record, const char* key);
// A colour of definition data, a whole number or decimal text within 32
// bits; `fallback` for a negative, fractional or malformed value. Never throws.
uint32_t TndReadColour(const CTndVariant& value, uint32_t fallback);
// An id of definition data; `fallback` for a value that does not convert
// (a malformed text throws in the conversion).
uint32_t TndReadUInt32(const CTndVariant& value, uint32_t fallback);
// A promotion's end as the player reads it: server seconds in the user's
// zone, "%Y-%m-%d  %H:%M", a no-break space and the zone's abbreviation.
// Local times before 1970 read as 1970, past year 9999 as its last second.
TTndString<char> TndFormatPromotionEndTime(int64_t serverSeconds);
// The same clamp and format for any strftime format.
TTndString<char> TndFormatPromotionTime(int64_t serverSeconds, const char* format);
// Queues the message on the stage's window with the stage as sender.
void TndPostPromotionThroughStage(libvint::IStage* stage, uint32_t id, const CTndVariant& data);
// Queues the message on every window of the engine, without a sender.
void TndPostPromotionToEveryWindow(uint32_t id, const CTndVariant& data);
// Queues the message on the engine's main window, without a sender, or
// hands it to the post set for tests (an empty one restores the window).
void TndPostPromotionToMainWindow(uint32_t id, const CTndVariant& data);
void TndSetPromotionMainWindowPostForTests(std::function<void(uint32_t id, const CTndVariant& data)> post);
// An int64 count for a "%d": kept inside the int32 range.
int32_t TndClampToInt32(int64_t value);

// A countdown as hours, minutes and seconds. Below `hoursFrom` minutes the
// hours stay 0 and the minutes run up to hoursFrom - 1; from there on the
// minutes are those of the hour. Negative seconds count as 0.
struct STndCountdown {
  int64_t hours = 0;
  int64_t minutes = 0;
  int64_t seconds = 0;
};
STndCountdown TndSplitCountdown(int64_t seconds, int64_t hoursFrom);

}  // namespace tndpokerlib
