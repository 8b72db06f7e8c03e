#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class IAnimation;
class ITextField;
}  // namespace libvint

namespace tandu_ragstoriches {

class CTndRagsToRichesPromoGameDataStorage;

// The ladder of levels beside the playing field, on the layout stage: per
// level "<root>ItemLevel<n>" with its back image, level text, prize text and
// the progress animation that climbs to the next level; each level drawn
// normal, passed or active in the colours of its tag, else of the ladder's
// configuration ("<root>Configuration"). Owned by the game module and
// registered as its layout stage's view and window callback; its window's
// message thread, display changes under the stage's lock.
//   ladder->SetDataStorage(storage);
//   ladder->Create(layout->FindObjectByNameShared("levelProgressLadder"), definitions);
//   ladder->SetActiveLevel(2, true);
class CTndRagsToRichesPrizeLadderCtrl : public tndpokerlib::ITndAppCommonUIView,
                                        public libvint::IWindowMessageCallback {
 public:
  // Refused without a storage, a named root on a stage or its configuration.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  // A progress animation's end makes the level above it active.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // The storage outlives the ladder.
  void SetDataStorage(CTndRagsToRichesPromoGameDataStorage* storage) { m_storage = storage; }
  // The tier's prizes by position on levels 1 up, as far as both the levels
  // and the prizes reach; a negative tier is the storage's current one.
  void SetPrizeTexts(int32_t tier);
  // Levels below `level` passed and `level` active; with `animate` the level
  // below climbs first and `level` turns active at its end.
  void SetActiveLevel(int32_t level, bool animate);
  void MarkPassedUpTo(int32_t level);
  void ResetLevels();

  int32_t GetLevelCount() const;
  int32_t GetRecordedLevel() const { return m_recordedLevel; }

 private:
  struct SLevel {
    libvint::CDisplayObject* item = nullptr;
    libvint::CDisplayObject* back = nullptr;
    libvint::CDisplayObject* progress = nullptr;
    libvint::IAnimation* progressAnimation = nullptr;
    libvint::CDisplayObject* text = nullptr;
    libvint::CDisplayObject* prizeObject = nullptr;
    libvint::ITextField* prizeText = nullptr;
  };
  struct SRecord {
    libvint::CDisplayObject* root = nullptr;
    std::vector<SLevel> levels;
  };
  enum class EMark { kNormal, kPassed, kActive };

  void BindStage(libvint::IStage* stage);
  void Mark(int32_t level, EMark mark);
  void ApplySpecialColors(libvint::CDisplayObject* item, const char* key);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  CTndRagsToRichesPromoGameDataStorage* m_storage = nullptr;
  int32_t m_recordedLevel = -1;
  uint32_t m_imageNormal = 0;
  uint32_t m_imageActive = 0;
  uint32_t m_imagePassed = 0;
  uint32_t m_textNormal = 0;
  uint32_t m_textActive = 0;
  uint32_t m_textPassed = 0;
  std::map<libvint::IStage*, SRecord> m_records;
  SRecord* m_record = nullptr;
};

}  // namespace tandu_ragstoriches
