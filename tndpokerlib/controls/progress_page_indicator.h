#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/ivintaro_page_control.h"
#include "libvint/widgets/linear_layout.h"

namespace tndpokerlib {

// The pages of a multi-step sequence as a row or column of items made from
// one definition record ("itemDef"). Each item shows whether its page is
// the current one, completed (at or below the progress page) or not yet
// reached, in the colours of "itemColors" on the parts that "itemPatterns"
// names; its connector shows whether the step to the next page is done. A
// tap, or with "swipeSelection" a drag released over an item, picks a page,
// announced as 4105 (int32 page) and "progresspageindicator_page_changed"
// (data: an int). Made by definitions as "progresspageindicator"; every
// operation takes the stage lock itself, touches come on the render thread.
class CProgressPageIndicator : public libvint::CLinearLayout, public libvint::IVintaroPageControl {
 public:
  CProgressPageIndicator();

  static std::shared_ptr<libvint::CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  // Kinds 1 and 2 the object, 9 its ILinearLayout, 17 its page control.
  void* QueryKind(int32_t kind) override;

  int32_t GetPageCount() const { return m_pageCount; }
  // Makes the missing items (it needs a stage and "itemDef"), hides the
  // ones past the count and keeps them for later.
  void SetPageCount(int32_t count);
  int32_t GetCurrentPage() const { return m_currentPage; }
  // Announces nothing.
  void SetCurrentPage(int32_t page);
  int32_t GetCount() override { return GetPageCount(); }
  void SetCount(int32_t count) override { SetPageCount(count); }
  int32_t GetSelected() override { return GetCurrentPage(); }
  void SetSelected(int32_t page) override { SetCurrentPage(page); }

  virtual int32_t GetProgress() const { return m_progress; }
  // Negative: nothing completed; the page count or more is ignored.
  virtual void SetProgress(int32_t progress);
  virtual void SetItemText(int32_t page, const TTndString<char>& text);
  virtual void SetItemTexts(const std::vector<TTndString<char>>& texts);
  virtual void NotifyPageChanged();
  virtual void UpdateItem(int32_t page);

  // The linear layout's keys, then "swipeSelection", "itemDef",
  // "itemPatterns" and "itemColors" (texts without digits log and read 0).
  void LoadDefinition(const CTndVariant& record) override;
  bool OnTouchBegin(const CTndVariant& record) override;
  bool OnTouchMove(const CTndVariant& record) override;
  bool OnTouchEnd(const CTndVariant& record) override;
  bool OnMouseLeave(const CTndVariant& record) override;

 private:
  enum EColor : int32_t {
    kItemNormal = 0,
    kProgressNormal,
    kTextNormal,
    kItemSelected,
    kTextSelected,
    kItemCompleted,
    kProgressCompleted,
    kTextCompleted,
    kColorCount
  };

  bool IsLive() const;
  // The page of the first visible item under the touch, -1 for none.
  int32_t ItemAt(const CTndVariant& record) const;
  void UpdateItems();

  int32_t m_pageCount = 0;
  int32_t m_currentPage = -1;
  int32_t m_progress = -1;
  bool m_swipeSelection = false;
  bool m_pressed = false;
  CTndVariant m_itemDefinition;
  TTndString<char> m_indicatorPath;
  TTndString<char> m_textPath;
  TTndString<char> m_progressPath;
  uint32_t m_colors[kColorCount] = {};
};

}  // namespace tndpokerlib
