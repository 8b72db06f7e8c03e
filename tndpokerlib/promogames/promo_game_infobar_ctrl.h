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
class CTextField;
class IAnimation;
class IStage;
class ITweenAnimation;
}  // namespace libvint

namespace tndpokerlib {

// The info bar of a promotion game: one text ("<name>TextMessage") shown for
// a while or until replaced, in a one-shot or the bar's colour, with the
// bar's text and background animations and the configured key frames
// ("<name>Configuration"."infoPanelTweens": "back<key>", "text<key>").
// Made shared and held by its game module, which registers it as a view and
// a window-message callback (the text's timer hides it); runs on the
// window's message thread and changes display objects under the stage lock.
class CTndPromoGameInfobarCtrl : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  static constexpr uint32_t kDefaultColor = 0xFFFFFF;

  CTndPromoGameInfobarCtrl();
  ~CTndPromoGameInfobarCtrl() override;

  // The text's timer (275 from the text field) hides the text.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // False when created already, or without a root, its stage or its name.
  // `definitions` may hold "<name>Configuration".
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_visible; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  // Shows the same text again on the new stage, the tweens at their end.
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // A time-out below 1 ms keeps the text until it is replaced or hidden.
  void ShowText(const TTndString<char>& text, int32_t timeoutMs, bool animate);
  // The text field translates the id ("[alias]:id" names the localizer).
  void ShowLangIdText(const TTndString<char>& languageId, int32_t timeoutMs, bool animate);
  void HideText();
  // For the next ShowText or ShowLangIdText only.
  void SetNextTextColor(uint32_t color);
  void SetTextColor(uint32_t color);
  void PlayInfoTweens(const TTndString<char>& tweenKey, const TTndString<char>& text);
  void BindToStage(libvint::IStage* stage);

  TTndString<char> GetCurrentText() const { return m_currentText; }
  TTndString<char> GetCurrentLangId() const { return m_currentLangId; }

 private:
  struct SRecord {
    std::weak_ptr<libvint::IDisplayObject> container;
    libvint::CDisplayObject* background = nullptr;
    libvint::IAnimation* backgroundAnimation = nullptr;
    libvint::ITweenAnimation* backgroundTween = nullptr;
    libvint::IAnimation* textAnimation = nullptr;
    libvint::ITweenAnimation* textTween = nullptr;
    libvint::CTextField* text = nullptr;
  };

  void Show(const TTndString<char>& text, const TTndString<char>& languageId, int32_t timeoutMs, bool animate);
  libvint::CDisplayObject* Container() const;

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_visible = false;
  TTndString<char> m_currentText;
  TTndString<char> m_currentLangId;
  uint32_t m_textColor = kDefaultColor;
  uint32_t m_nextTextColor = kDefaultColor;
  bool m_nextColorArmed = false;
  bool m_colorTaken = false;
  CTndVariant m_tweens;
  TTndString<char> m_tweenKey;
  std::map<libvint::IStage*, std::unique_ptr<SRecord>> m_records;
  SRecord* m_current = nullptr;
  bool m_relayout = false;
  uint32_t m_savedTextColor = kDefaultColor;
};

}  // namespace tndpokerlib
