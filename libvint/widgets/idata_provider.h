#pragma once

#include <cstdint>
#include <memory>

#include "foundation/variant.h"

namespace libvint {

class CDisplayObject;
class IDataObserver;

// The item source of a list: how many items there are, their ids and data,
// and the display object that shows each. Positions run from 0 to the count
// less one; an item id is never 0x80000000, which lists use for "none".
class IDataProvider {
 public:
  // The view type of an item whose view is never recycled.
  static constexpr int32_t kItemTypeNotRecycled = -1;
  // The view type of a fixed item, kept out of recycling and skipping.
  static constexpr int32_t kItemTypeFixed = -2;

  virtual ~IDataProvider() = default;
  // Registers an observer at most once; empty pointers are ignored.
  virtual void RegisterDataObserver(const std::shared_ptr<IDataObserver>& observer) = 0;
  virtual void UnregisterDataObserver(const std::shared_ptr<IDataObserver>& observer) = 0;
  // Changes only together with a notification.
  virtual int32_t GetCount() = 0;
  virtual CTndVariant GetItem(int32_t position) = 0;
  virtual int32_t GetItemId(int32_t position) = 0;
  // The position of the item with that id when the provider keeps an index
  // of its ids (-1 for none): a list then finds its selected item after a
  // change without visiting the rows. kPositionUnknown makes the list search.
  static constexpr int32_t kPositionUnknown = -2;
  virtual int32_t FindItemIdPosition(int32_t) { return kPositionUnknown; }
  virtual bool HasStableIds() = 0;
  // The view of the item. convertView is empty or a view of the item's type
  // that the list no longer needs; returning it reuses it. Empty for a
  // position outside the items.
  virtual std::shared_ptr<CDisplayObject> GetView(int32_t position,
                                                  const std::shared_ptr<CDisplayObject>& convertView) = 0;
  // Asked once, when the provider is given to a list: one scrap heap per type.
  virtual int32_t GetViewTypeCount() = 0;
  // 0 .. GetViewTypeCount() - 1, kItemTypeNotRecycled or kItemTypeFixed.
  virtual int32_t GetItemViewType(int32_t position) = 0;
};

}  // namespace libvint
