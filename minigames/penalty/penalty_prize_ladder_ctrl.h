#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class ITextField;
}  // namespace libvint

namespace tandu_penalty {

class CTndPenaltyPromoGameDataStorage;

// The penalty's prize ladder on the layout stage: the items "<root>Item<n>"
// under its root, item n showing the prize of position n + 1 of the current
// tier, with a background image, a level label and a prize text found by the
// child-index paths of its configuration ("<root>Configuration"). The level
// won is drawn in the win colours and the one below it dimmed. Owned by the
// penalty game (and its stage's view list); its window's message thread,
// under the stage's lock.
//   ladder->SetDataStorage(storage);
//   ladder->Create(layout->FindObjectByNameShared("penaltyPrizeLadderView"), definitions);
//   ladder->MarkLevel(storage->GetNewPosition(), true);
class CTndPenaltyPrizeLadderCtrl : public tndpokerlib::ITndAppCommonUIView {
 public:
  // Refused without a root on a stage, a storage, or the configuration with
  // its "itemChildrenPatterns".
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The storage outlives the ladder.
  void SetDataStorage(CTndPenaltyPromoGameDataStorage* storage) { m_storage = storage; }
  // The current tier's prizes into the items, as far as both reach.
  void UpdatePrizeTexts();
  // The level of `position` in the win colours, the one below it dimmed with
  // the win alpha; nothing for a position below 1 or past the items or the
  // tier's prizes. With `animate` the item's own animation plays.
  void MarkLevel(int32_t position, bool animate);
  void ClearMarks();
  // Every level up to `count` marked in turn: the last highlighted, those
  // below it dimmed.
  void MarkLevelsUpTo(int32_t count);
  void BuildForStage(libvint::IStage* stage, int32_t orientation);

  int32_t GetItemCount() const;
  int32_t GetCurrentPosition() const { return m_currentPosition; }

 private:
  struct SItem {
    libvint::CDisplayObject* item = nullptr;
    libvint::CDisplayObject* image = nullptr;
    libvint::ITextField* label = nullptr;
    libvint::ITextField* value = nullptr;
  };
  struct SSet {
    libvint::CDisplayObject* root = nullptr;
    std::vector<SItem> items;
  };

  void Paint(const SItem& item, uint32_t imageColor, float imageAlpha, uint32_t textColor);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_prefix;
  bool m_shown = false;
  CTndPenaltyPromoGameDataStorage* m_storage = nullptr;
  CTndVariant m_itemChildrenPatterns;
  int32_t m_currentPosition = -1;
  uint32_t m_textColorNormal = 0xFF000000u;
  uint32_t m_textColorWin = 0xFFFFFFFFu;
  uint32_t m_imageColorNormal = 0xFFE9E8E6u;
  uint32_t m_imageColorWin = 0xFF3AAA35u;
  float m_imageAlphaNormal = 1.0f;
  float m_imageAlphaWin = 0.6f;
  TTndString<char> m_labelLangIdFormat;
  std::map<libvint::IStage*, SSet> m_sets;
  SSet* m_current = nullptr;
};

}  // namespace tandu_penalty
