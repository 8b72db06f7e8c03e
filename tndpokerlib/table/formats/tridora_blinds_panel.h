#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/table/formats/itridora_blinds_panel.h"

namespace libvint {
class CDisplayObject;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

class CDigitalDigitCell;
class ITndPokerTable;

// The jackpot table's blinds panel: the current and next blinds, a
// seven-segment countdown to the next level with blinking dots coloured by
// the time left, and the extra-feature indicator. Owned (shared) by its
// table; every call comes on the table window's message thread, and every
// change of display objects is made under the stage lock.
class CTridoraBlindsPanel : public ITridoraBlindsPanel {
 public:
  // The countdown cells show at most 99:59.
  static constexpr int64_t kMaxCountdownSeconds = 99 * 60 + 59;

  explicit CTridoraBlindsPanel(ITndPokerTable& table);
  ~CTridoraBlindsPanel() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool on) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  void Update(const CTndVariant& record) override;
  void SetPanelVisible(bool visible) override;
  void SetExtraFeatureIndicator(bool on) override;
  virtual void BindLayout(libvint::IStage* stage);
  virtual void UpdateTimer(bool blink);
  virtual void StopTimer();

  // The four countdown digits for a number of seconds left ("0000" at 0 and
  // below; 99:59 from 6000 s on).
  static TTndString<char> CountdownText(int64_t remaining);
  bool IsExpired() const { return m_expired; }
  bool AreDotsOn() const { return m_dotsOn; }
  uint32_t GetCountdownColor() const { return m_lastColor; }

 private:
  struct SLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CDisplayObject> timerLayout;
    std::shared_ptr<libvint::CDisplayObject> smallBlind;
    std::shared_ptr<libvint::CDisplayObject> bigBlind;
    std::shared_ptr<libvint::CDisplayObject> nextBlinds;
    std::vector<std::shared_ptr<CDigitalDigitCell>> digits;
    std::shared_ptr<libvint::CDisplayObject> dots;
    std::shared_ptr<libvint::CDisplayObject> indicator;
  };

  void ReadColorSettings(const CTndVariant& tag);
  void FillLayout(SLayout& layout, libvint::IStage* stage);
  void BlankDigits(bool force);
  void PaintDots(uint32_t color, float alpha);
  bool TakeBlind(const CTndVariant& record, const char* key, bool small, int64_t& stored);
  static libvint::ITextField* TextOf(const std::shared_ptr<libvint::CDisplayObject>& object);
  static void SetText(const std::shared_ptr<libvint::CDisplayObject>& object, const TTndString<char>& text);
  static void SetVisible(const std::shared_ptr<libvint::CDisplayObject>& object, bool visible);

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  ITndPokerTable* m_table;
  TTndString<char> m_name;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_layout = nullptr;
  float m_alphaOff = 0.5f;
  float m_alphaOn = 1.0f;
  uint32_t m_colorOff = 0;
  uint32_t m_lastColor = 0;
  std::vector<std::pair<int32_t, uint32_t>> m_colorsOn;
  uint64_t m_nextLevelTime = 0;
  bool m_timerRunning = false;
  bool m_dotsOn = false;
  bool m_expired = false;
  int64_t m_smallBlind = 0;
  int64_t m_bigBlind = 0;
  TTndString<char> m_savedTexts[3];
  bool m_indicatorOn = false;
  bool m_savedVisible = true;
};

}  // namespace tndpokerlib
