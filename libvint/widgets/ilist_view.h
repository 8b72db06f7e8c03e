#pragma once

#include <cstdint>
#include <memory>

namespace libvint {

class CDisplayObject;
class IListDataProvider;
class IScrollBar;

// The application's handle on a list view (kind 12 of QueryKind). Positions
// are 0 .. count - 1, -1 for none; item ids 0x80000000 for none. Call it
// with the stage locked.
class IListView {
 public:
  virtual ~IListView() = default;
  // 1 vertical, 0 horizontal.
  virtual int32_t GetOrientation() const = 0;
  virtual void SetOrientation(int32_t orientation) = 0;
  virtual std::shared_ptr<IListDataProvider> GetDataProvider() const = 0;
  virtual void SetDataProvider(const std::shared_ptr<IListDataProvider>& provider) = 0;
  virtual int32_t GetCount() const = 0;
  // The selection the next layout pass applies.
  virtual int32_t GetSelectedPosition() const = 0;
  virtual int32_t GetSelectedItemId() const = 0;
  // Clamped to the items; brings the item into view.
  virtual void SetSelection(int32_t position) = 0;
  // Puts the position at the offset from the top (left) padding at the next pass.
  virtual void ShowPositionAtTop(int32_t position, int32_t offset) = 0;
  virtual void ShowPositionAtLeft(int32_t position, int32_t offset) = 0;
  virtual std::shared_ptr<CDisplayObject> GetDivider() const = 0;
  virtual void SetDivider(const std::shared_ptr<CDisplayObject>& divider) = 0;
  // The own scroll bar's interface, else the external one's; null without.
  virtual IScrollBar* GetScrollBar() const = 0;
  // -1 without a scroll bar.
  virtual int32_t GetScrollBarPosition() const = 0;
  virtual void SetScrollBarPosition(int32_t position) = 0;
};

}  // namespace libvint
