#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"

namespace libvint {
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class IPromotionProviderItem;

// One promotion kind's page inside the combined promotions view. The view
// caches one page per item id (shared pointers), shows one at a time in its
// "PagesContainer", offers it every message and drives the header from its
// answers. Runs on the message thread of the view's window; the view calls
// the header slots and SelectItem with the stage locked, the page locks the
// stage itself around its own display changes.
class IPromotionPagesView : public libvint::IWindowMessageCallback {
 public:
  ~IPromotionPagesView() override = default;

  // Once, right after construction: `parent` is the view's pages container,
  // `params` the record the view was created with. False drops the page.
  virtual bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
                      const CTndVariant* params) = 0;
  virtual bool IsShown() = 0;
  // False when the state is already `show` or the page cannot show.
  virtual bool Show(bool show) = 0;
  virtual bool ShowContextPage() { return Show(true); }
  virtual bool ShowSubPage(int32_t) { return Show(true); }
  virtual void SetOrientation(uint32_t orientation) = 0;
  virtual void Resize(uint32_t orientation, libvint::IStage* stage) = 0;
  // The view hid: pages free what they loaded for showing.
  virtual void OnViewHidden() {}
  // Before Show(true) of a selection; one page may serve several items.
  virtual void SelectItem(IPromotionProviderItem*) {}
  virtual bool HasContextPage() { return false; }
  virtual bool IsContextPageShown() { return false; }
  virtual int32_t GetSubPageCount() { return 1; }
  virtual int32_t GetCurrentSubPage() { return -1; }
  virtual bool UsesProgressIndicator() { return false; }
  virtual int32_t GetProgressIndex() { return -1; }
  virtual bool GetProgressLabels(std::vector<TTndString<char>>&) { return false; }
  // The message the header's custom button posts; -1 for no button.
  virtual int32_t GetCustomButtonMessage() { return -1; }
  virtual const CTndVariant& GetCustomButtonData() { return TndEmptyVariant(); }
  virtual const TTndString<char>& GetCustomButtonText() { return EmptyText(); }
  // A list or record of display properties for the custom button.
  virtual const CTndVariant& GetCustomButtonProperties() { return TndEmptyVariant(); }
  // The banner this page asks for (a list per orientation or a banner-page record).
  virtual bool GetBannerTextures(CTndVariant& out) = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // OnViewHidden.
  void ReleaseResources() { OnViewHidden(); }
  // GetCustomButtonMessage.
  int32_t GetHeaderButtonMessageId() { return GetCustomButtonMessage(); }
  // GetCustomButtonText.
  const TTndString<char>& GetHeaderButtonLabel() { return GetCustomButtonText(); }
  // GetCustomButtonData.
  const CTndVariant& GetHeaderButtonMessageData() { return GetCustomButtonData(); }

 private:
  static const TTndString<char>& EmptyText() {
    static const TTndString<char> empty;
    return empty;
  }
};

}  // namespace tndpokerlib
