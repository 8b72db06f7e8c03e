#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class IStage;
class ITextField;
}  // namespace libvint

namespace tandu_pokerflips {

// The popup that shows the prize the player has just collected, in one or
// two rows, with the top prize's decoration for the tier's top prize. Its
// close button hides it; its showing and hiding are announced through its
// stage (the hiding lets the game return to its ready state). Owned by the
// flips game and registered with its window; that window's message thread,
// display changes under the stage's lock.
//   popup->Create(layout->FindObjectByNameShared("pokerflipsPrizeWinPopup"), definitions);
//   popup->ShowPrize("Ticket", "50 EUR", true);
class CTndPokerFlipsPrizeWinConfirmationPopup : public libvint::IWindowMessageCallback,
                                                public tndpokerlib::ITndAppCommonUIView {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Nothing while shown.
  virtual void ShowPrize(const TTndString<char>& prize, const TTndString<char>& secondRow, bool isTopPrize);

  // The definitions are not read.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Only hides: ShowPrize shows it.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

 protected:
  virtual void BuildForStage(libvint::IStage* stage);
  virtual void UpdateTexts();

 private:
  struct SDisplayObjects {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CDisplayObject* topPrizeImage = nullptr;
    libvint::CDisplayObject* topPrizeDelimiter = nullptr;
    libvint::CDisplayObject* normalPrizeDelimiter = nullptr;
    libvint::CDisplayObject* singleValueObject = nullptr;
    libvint::ITextField* singleValue = nullptr;
    libvint::CDisplayObject* mainPrizeObject = nullptr;
    libvint::ITextField* mainPrize = nullptr;
    libvint::CDisplayObject* secondRowObject = nullptr;
    libvint::ITextField* secondRow = nullptr;
  };

  void PostThroughStage(uint32_t id);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  TTndString<char> m_prize;
  TTndString<char> m_secondRow;
  bool m_isTopPrize = false;
  std::map<libvint::IStage*, std::unique_ptr<SDisplayObjects>> m_displaySets;
  SDisplayObjects* m_currentSet = nullptr;
};

}  // namespace tandu_pokerflips
