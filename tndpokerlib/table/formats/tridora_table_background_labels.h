#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "tndpokerlib/table/formats/itridora_table_background_labels.h"

namespace libvint {
class CDisplayObject;
class CPerspectiveTextField;
}  // namespace libvint

namespace tndpokerlib {

// The prize printed in perspective on a jackpot table's felt: the amount
// (money or ticket), the prizes of the first places and the number of main
// prizes. Only shows what its table computes. Owned (shared) by the table;
// every call comes on the table window's message thread, and every change
// of display objects is made under the stage lock.
class CTridoraTableBackgroundLabels : public ITridoraTableBackgroundLabels {
 public:
  CTridoraTableBackgroundLabels() = default;
  ~CTridoraTableBackgroundLabels() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool on) override;
  void SetOrientation(int32_t, int32_t = 0) override {}
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void SetTextColor(const uint32_t* argb) override;
  void SetTexts(const TTndString<char>& main, const TTndString<char>& sub, const TTndString<char>& count,
                bool ticket) override;
  void Update() override {}
  virtual void BindLayout(libvint::IStage* stage);

 private:
  struct SLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CPerspectiveTextField> main;
    std::shared_ptr<libvint::CPerspectiveTextField> sub;
    std::shared_ptr<libvint::CPerspectiveTextField> mainTicket;
    std::shared_ptr<libvint::CPerspectiveTextField> count;
  };

  void ApplyTexts(const TTndString<char>& main, const TTndString<char>& sub, const TTndString<char>& count,
                  bool ticket);

  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  float m_prizeCountOpacity = -1.0f;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_layout = nullptr;
  uint32_t m_textColor = 0xFF000000u;
  TTndString<char> m_mainText;
  TTndString<char> m_subText;
  TTndString<char> m_countText;
  bool m_isTicket = false;
};

}  // namespace tndpokerlib
