#pragma once

#include <cstdint>
#include <memory>

#include "app/gamelab/game_lab_ratio_range_reader.h"
#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"

class CTndVariant;

namespace libvint {
class CDisplayObject;
}

// One page of the welcome screen's accordion: its body and bookmark
// objects, the page-change animation steps the accordion drives, and the
// hooks specialised pages replace (configuration, content, refresh, the
// do-not-show label). Pages are made and kept by the welcome screen; they run
// on the lobby window's message thread, the page-change steps on the thread
// that runs the accordion, with the stage locked.
class ITalmirWelcomeScreenPage : public libvint::IWindowMessageCallback {
 public:
  using TRanges = CGameLabRatioRangeReader::TRanges;
  using SRange = CGameLabRatioRangeReader::SRange;

  ~ITalmirWelcomeScreenPage() override = default;

  // The body and bookmark objects of the device orientation.
  virtual std::shared_ptr<libvint::CDisplayObject> GetPageObject() = 0;
  virtual std::shared_ptr<libvint::CDisplayObject> GetBookmarkObject() = 0;
  virtual void SetCreationData(const CTndVariant& record) = 0;
  virtual void OnPageValues(int32_t first, int32_t second, int32_t third) = 0;
  virtual void BeginChangeByBookmark(bool becomesVisible, bool direction) = 0;
  virtual void UpdateChangeByBookmark(bool becomesVisible, bool direction, bool intermediate, float ratio) = 0;
  virtual void EndChangeByBookmark() = 0;
  virtual void BeginChangeBySwipe(bool becomesVisible, bool direction) = 0;
  virtual void UpdateChangeBySwipe(bool becomesVisible, bool direction, float ratio) = 0;
  virtual void EndChangeBySwipe() = 0;
  // The text of the do-not-show check box; false: no check box.
  virtual bool GetDoNotShowLabel(TTndString<char>& out) = 0;
  virtual void AttachLayout(int32_t orientation) = 0;
  virtual int32_t RequestClose() = 0;
  virtual bool CreateContent(const CTndVariant& definition) = 0;
  virtual void OnLayoutAttached(int32_t orientation) = 0;
  virtual void UpdateTitle() = 0;
  virtual void Refresh() = 0;
  virtual void OnLanguageLoaded() = 0;
  virtual bool ReadConfiguration(const CTndVariant& record) = 0;
  virtual bool CreateContentObjects(const CTndVariant& definition) = 0;
  virtual void ReadRatioRanges(const CTndVariant& record, TRanges lists[2]) = 0;
  virtual void ApplyAnimationStep(const SRange& range, bool direction, float value) = 0;
};
