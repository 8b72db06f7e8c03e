#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class IAnimation;
class IStage;
class ITextField;
}  // namespace libvint

namespace tandu_pokerflips {

// The celebration of the ladder's top prize: four animated parts (a quad, a
// title, a message and the prize's ticket) and a touch quad that takes a
// click only once the ticket's animation has ended. Announces that end and
// the click through its stage; the game then hides it. Owned by the flips
// game and registered with its window; that window's message thread,
// display changes under the stage's lock.
//   win->SetMessage(text); win->SetPrize("Ticket", "50 EUR"); win->Play();
class CTndPokerFlipsMainPrizeWinAniCtrl : public libvint::IWindowMessageCallback,
                                          public tndpokerlib::ITndAppCommonUIView {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void SetMessage(const TTndString<char>& text);
  // An empty remainder shows the main prize alone, in one row.
  virtual void SetPrize(const TTndString<char>& mainPrize, const TTndString<char>& remainder);
  // Shows the celebration when hidden, then plays every part from its start.
  virtual void Play();

  // The definitions are not read.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Hiding stops, rewinds and hides every part.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  bool IsTouchQuadTouchable() const;

 protected:
  virtual void BuildForStage(libvint::IStage* stage);
  virtual void ResetAnimations();

 private:
  struct SPart {
    libvint::CDisplayObject* object = nullptr;
    libvint::IAnimation* animation = nullptr;
  };
  // The quad, title, message and ticket parts.
  static constexpr size_t kParts = 4;
  static constexpr size_t kTicket = 3;
  struct SAnimationSet {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* touchQuad = nullptr;
    std::array<SPart, kParts> parts;
    libvint::ITextField* message = nullptr;
    libvint::CDisplayObject* singleValueObject = nullptr;
    libvint::ITextField* singleValue = nullptr;
    libvint::CDisplayObject* mainPrizeObject = nullptr;
    libvint::ITextField* mainPrize = nullptr;
    libvint::CDisplayObject* secondRowObject = nullptr;
    libvint::ITextField* secondRow = nullptr;
  };
  struct SSavedPart {
    bool visible = false;
    bool playing = false;
    float progress = 0.0f;
  };

  void PostThroughStage(uint32_t id);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  TTndString<char> m_message;
  TTndString<char> m_mainPrize;
  TTndString<char> m_remainder;
  std::map<libvint::IStage*, std::unique_ptr<SAnimationSet>> m_displaySets;
  SAnimationSet* m_currentSet = nullptr;
  bool m_savedTouchable = false;
  std::array<SSavedPart, kParts> m_savedParts;
};

}  // namespace tandu_pokerflips
