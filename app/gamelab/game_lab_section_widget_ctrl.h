#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/gamelab/game_lab_page_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CPackedFrameAnimation;
class CTextField;
class IStage;
}  // namespace libvint

// One section tile of the game-lab view: the section's icon (a packed-frame
// animation plays over it while the mouse is on an open section), its name, a
// row of page indicators of which the last k carry the open colour (f more
// per loyalty level from the level that opens the section, f the number of
// sub-sections), and while the section is locked a cover, the locked icon
// and the level that opens it. A click on an open tile posts 210273 with the
// section type through the tile's stage. Made and driven by the game-lab
// view on its window's message thread: creation data {"sectionItemCreateParams"},
// Create on the tile's object, then a section record as show data and Show.
class CGameLabSectionWidgetCtrl : public libvint::IWindowMessageCallback, public tndpokerlib::ITndAppCommonUIView {
 public:
  static constexpr uint32_t kDefaultLockedIndicatorColor = 0x0EFFFFFF;

  explicit CGameLabSectionWidgetCtrl(const SGameLabPageServices& services = SGameLabPageServices::FromContainer());
  ~CGameLabSectionWidgetCtrl() override;

  // 0 consumed, -1 not: the root's release, press, enter and leave; 108732
  // and 4108 without a sender (always -1, so that every tile sees them).
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  libvint::CDisplayObject* GetRootObjectPtr() const;
  int32_t GetSectionType() const { return m_sectionType; }
  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  void SetCreationData(const CTndVariant& data) { m_creationData.DeepCopyFrom(data); }
  void SetShowData(const CTndVariant& data) { m_showData.DeepCopyFrom(data); }
  // Forgets the parsed section; creation data, patterns, colours and object sets stay.
  void Reset();
  void BuildLayout(libvint::IStage* stage);
  void UpdateTexts();
  void UpdateLockState();
  void UpdateLevelText();
  // False without "type", or with neither "pages" nor a first sub-section's "pages".
  bool ParseSectionRecord(const CTndVariant& record);

  // The view's share's spellings.
  libvint::CDisplayObject* GetDisplayObject() const { return GetRootObjectPtr(); }
  void SetSectionData(const CTndVariant& data) { SetShowData(data); }
  void ClearSectionData() { Reset(); }

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // False without a stage or set, when unchanged, or for a section record that does not parse.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int64_t GetPageCount() const { return m_pageCount; }
  int64_t GetSubSectionCount() const { return m_subSectionCount; }
  int32_t GetLevelToUnlock() const { return m_levelToUnlock; }
  uint32_t GetLockedIndicatorColor() const { return m_lockedColor; }
  uint32_t GetUnlockedIndicatorColor() const { return m_unlockedColor; }

 private:
  struct SObjectSet {
    libvint::CDisplayObject* root = nullptr;
    libvint::CImage* iconImage = nullptr;
    libvint::CPackedFrameAnimation* iconAnimation = nullptr;
    libvint::CTextField* nameText = nullptr;
    libvint::CDisplayObject* unlockNote = nullptr;
    libvint::CTextField* levelText = nullptr;
    std::vector<libvint::CDisplayObject*> pageIndicators;
    libvint::CDisplayObject* cover = nullptr;
  };

  bool IsOpen() const;
  void StopHover(SObjectSet& set) const;
  void StartHover(SObjectSet& set) const;

  SGameLabPageServices m_services;
  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  bool m_enabled = true;
  int32_t m_sectionType = 0;
  int32_t m_levelToUnlock = 1;
  int64_t m_pageCount = 0;
  int64_t m_subSectionCount = 1;
  TTndString<char> m_icon;
  TTndString<char> m_iconAnimationId;
  TTndString<char> m_lockedTexture;
  TTndString<char> m_sectionName;
  TTndString<char> m_sectionNameLangId;
  CTndVariant m_creationData;
  CTndVariant m_showData;
  CTndVariant m_patterns[2];
  uint32_t m_unlockedColor = 0;
  uint32_t m_lockedColor = kDefaultLockedIndicatorColor;
  std::map<libvint::IStage*, std::unique_ptr<SObjectSet>> m_sets;
  SObjectSet* m_current = nullptr;
};
