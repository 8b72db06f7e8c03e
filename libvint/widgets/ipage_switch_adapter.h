#pragma once

#include <cstdint>
#include <memory>

namespace libvint {

class CDisplayObject;

// The source of a page switch's pages, implemented by the application: the
// pages are its views, children of the page switch, which it shows when
// asked for one and hides when told one left the view.
class IPageSwitchAdapter {
 public:
  virtual ~IPageSwitchAdapter() = default;

  virtual int32_t GetPageCount() = 0;
  // Empty when there is no page at the index.
  virtual std::shared_ptr<CDisplayObject> GetPage(int32_t index) = 0;
  // The page stopped being shown.
  virtual void OnPageHidden(int32_t index, const std::shared_ptr<CDisplayObject>& page) = 0;
};

}  // namespace libvint
