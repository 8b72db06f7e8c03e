#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/table/poker_table_hand_strength_ctrl.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class IAnimation;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerTable;

// The hero's hand description near the hero's cards (the text the table
// hands over; nothing is evaluated here): "heroPlayerHandStrengthText" on a
// background "heroPlayerHandStrengthBackground" (tag "paddingRight") that
// fits the text, the root's appear animation replayed for each new text,
// visible only with "showHandStrength"; laid out by the text field's tag
// entry "%dp%dc", "%dp" or "%dc"; when "touchable", a click posts 110196.
// Owned by its table (shared); runs on the table window's message thread.
class CTndPokerTableHandStrengthCtrl : public libvint::IWindowMessageCallback, public ITndPokerTableHandStrengthCtrl {
 public:
  explicit CTndPokerTableHandStrengthCtrl(ITndPokerTable* table);
  ~CTndPokerTableHandStrengthCtrl() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void LoadDisplaySet(libvint::IStage* stage, const std::shared_ptr<libvint::CDisplayObject>& root,
                              int32_t orientation);
  void SetLayout(int32_t cardCount, int32_t seatCount) override;
  // Empty hides the label.
  void SetDescription(const TTndString<char>& text) override;
  // "touchable".
  void ApplyConfig(const CTndVariant& config) override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return true; }
  bool Show(bool) override { return false; }
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  libvint::CTextField* GetText() const;
  libvint::CDisplayObject* GetBackground() const;

 private:
  struct SDisplaySet {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::IAnimation* animation = nullptr;
    std::shared_ptr<libvint::CTextField> text;
    std::shared_ptr<libvint::CDisplayObject> background;
    int32_t paddingRight = 0;
  };

  bool ShowsHandStrength() const;
  void FitBackground();

  ITndPokerTable* m_table;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_rootName;
  int32_t m_orientation = 2;
  std::array<SDisplaySet, 2> m_sets;
  SDisplaySet* m_set = nullptr;
  bool m_touchable = false;
  TTndString<char> m_description;
  int32_t m_cardCount = 0;
  int32_t m_seatCount = 0;
};

}  // namespace tndpokerlib
