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
class CTextField;
class IStage;
}  // namespace libvint

// A small balloon of the game-lab school pages: one message text (plain or
// by language id, the id winning when set) and coloured parts, on its own
// root object found by the page; its definition (named by the creation
// data) gives the "childrenPatterns" "textMessage" and "coloredObjects".
// Made and deleted by its page; used with the page's stage locked.
class CGameLabSuggestionWidget : public tndpokerlib::ITndAppCommonUIView {
 public:
  CGameLabSuggestionWidget();
  ~CGameLabSuggestionWidget() override;

  // False without root or definitions, with creation data that is no
  // text, a root already set, or a definition without "childrenPatterns"
  // "landscape" (or "portrait" off the desktop).
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // False when unchanged or without a stage.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void SetRootObject(const std::shared_ptr<libvint::CDisplayObject>& root) { m_root = root; }
  void SetCreationData(const CTndVariant& data) { m_creationData.DeepCopyFrom(data); }
  // Each does nothing for the value it holds; else keeps it and applies it
  // at once while a set exists.
  void SetColor(uint32_t argb);
  void SetText(const TTndString<char>& text);
  void SetTextLangId(const TTndString<char>& langId);
  void BuildLayout(libvint::IStage* stage, int32_t orientation);
  void ApplyColor();
  void ApplyText();
  void ApplyTextLangId();
  // Moves the root under another parent, under the stage lock; false without a root or parent.
  bool SetParent(const std::shared_ptr<libvint::CDisplayObject>& parent);

  // The view's share's spelling.
  void SetConfiguration(const CTndVariant& data) { SetCreationData(data); }

 private:
  struct SObjectSet {
    libvint::CDisplayObject* root = nullptr;
    libvint::CTextField* message = nullptr;
    std::vector<libvint::CDisplayObject*> colored;
  };

  void ApplyMessage();

  std::shared_ptr<libvint::CDisplayObject> m_root;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  CTndVariant m_creationData;
  CTndVariant m_patterns[2];
  uint32_t m_color = 0;
  TTndString<char> m_text;
  TTndString<char> m_textLangId;
  std::map<libvint::IStage*, std::unique_ptr<SObjectSet>> m_sets;
  SObjectSet* m_current = nullptr;
};
