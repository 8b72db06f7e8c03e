#pragma once

#include <cstdint>
#include <memory>

#include "app/lobby/italmir_welcome_screen_page.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class CLangLocalizer;
class CTextField;
class IStage;
}  // namespace libvint

// A page of the welcome screen built from the lobby definition: a body and a
// bookmark (the accordion's tab with the title) per orientation, the body's
// named parts found by child-index patterns, the title in the current
// language, a close button that closes the screen (210291), broadcasts when
// it shows and hides, and the page-change animation driven through ratio
// ranges. Specialised pages replace the hooks. Made and kept by the welcome
// screen; runs on the lobby window's message thread, its page-change steps on
// the accordion's thread, with the stage locked.
class CTalmirWelcomeScreenPageBase : public ITalmirWelcomeScreenPage, public tndpokerlib::ITndAppCommonUIView {
 public:
  // Range lists: bookmark touch (visible, hides, intermediate), swipe (visible, hides).
  enum ERangeList { kBookmarkVisible = 0, kBookmarkHides, kIntermediate, kSwipeVisible, kSwipeHides, kRangeLists };

  CTalmirWelcomeScreenPageBase();
  ~CTalmirWelcomeScreenPageBase() override = default;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  std::shared_ptr<libvint::CDisplayObject> GetPageObject() override;
  std::shared_ptr<libvint::CDisplayObject> GetBookmarkObject() override;
  void SetCreationData(const CTndVariant& record) override { m_creation.DeepCopyFrom(record); }
  void OnPageValues(int32_t, int32_t, int32_t) override {}
  void BeginChangeByBookmark(bool becomesVisible, bool direction) override;
  void UpdateChangeByBookmark(bool becomesVisible, bool direction, bool intermediate, float ratio) override;
  void EndChangeByBookmark() override;
  void BeginChangeBySwipe(bool becomesVisible, bool direction) override;
  void UpdateChangeBySwipe(bool becomesVisible, bool direction, float ratio) override;
  void EndChangeBySwipe() override;
  bool GetDoNotShowLabel(TTndString<char>&) override { return false; }
  void AttachLayout(int32_t orientation) override;
  int32_t RequestClose() override;
  bool CreateContent(const CTndVariant&) override { return true; }
  void OnLayoutAttached(int32_t) override {}
  void UpdateTitle() override;
  void Refresh() override {}
  void OnLanguageLoaded() override { UpdateTitle(); }
  bool ReadConfiguration(const CTndVariant&) override { return true; }
  bool CreateContentObjects(const CTndVariant& definition) override;
  void ReadRatioRanges(const CTndVariant& record, TRanges lists[2]) override;
  void ApplyAnimationStep(const SRange& range, bool direction, float value) override;

  // `context` is the accordion the page lives in, `definition` the lobby's.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& context, const CTndVariant& definition) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t, int32_t = 0) override {}
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // Null means the engine's.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }
  float GetProgress() const { return m_progress; }
  const TRanges& Ranges(ERangeList list, int32_t orientation) const { return m_ranges[list][orientation == 1 ? 0 : 1]; }

 protected:
  struct SDisplayBasePageObjectsSet {
    virtual ~SDisplayBasePageObjectsSet() = default;
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* mainBackground = nullptr;
    libvint::CDisplayObject* fakeBackground = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CDisplayObject* contentContainer = nullptr;
  };
  struct SBookmarkSet {
    libvint::CDisplayObject* bookmark = nullptr;
    libvint::CTextField* title = nullptr;
  };

  // The child of `root` at the pattern `key` of `patterns`; null without one.
  static libvint::CDisplayObject* PatternChild(libvint::CDisplayObject* root, const CTndVariant& patterns,
                                               const char* key);
  const CTndVariant& CreationData() const { return m_creation; }
  libvint::IStage* Stage() const { return m_stage; }
  bool IsPageShown() const { return m_shown; }
  SDisplayBasePageObjectsSet* BodySet() const { return m_body; }
  const CTndVariant& ContentPatterns(int32_t slot) const { return m_contentPatterns[slot]; }
  const std::shared_ptr<libvint::CDisplayObject>& ContentObject(int32_t slot) const { return m_contents[slot]; }
  void PostToStage(uint32_t id) const;
  std::shared_ptr<libvint::CDisplayObject> CreateNamed(const CTndVariant& definition,
                                                       const TTndString<char>& name) const;

 private:
  void Progress(const TRanges& ranges, bool direction, float ratio, bool intermediate);
  void BeginChange();

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  const CTndVariant* m_definition = nullptr;
  CTndVariant m_creation;
  TTndString<char> m_titleLangId;
  int32_t m_showMessageId = 0;
  int32_t m_hideMessageId = 0;
  SDisplayBasePageObjectsSet m_bodySets[2];
  bool m_bodyAttached[2] = {false, false};
  SDisplayBasePageObjectsSet* m_body = nullptr;
  SBookmarkSet m_bookmarkSets[2];
  bool m_bookmarkAttached[2] = {false, false};
  SBookmarkSet* m_bookmark = nullptr;
  std::shared_ptr<libvint::CDisplayObject> m_bodies[2];
  std::shared_ptr<libvint::CDisplayObject> m_bookmarks[2];
  std::shared_ptr<libvint::CDisplayObject> m_contents[2];
  CTndVariant m_bodyPatterns[2];
  CTndVariant m_bookmarkPatterns[2];
  CTndVariant m_contentPatterns[2];
  libvint::CLangLocalizer* m_localizer = nullptr;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
  TRanges m_ranges[kRangeLists][2];
  float m_progress = 0.0f;
  float m_savedAlpha = 1.0f;
};
