#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/record_members.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"

// The layouts of one history view, one per stage (window), each built once
// from the definition "<prefix>Landscape" or "<prefix>Portrait" and kept with
// the objects the view found in it (TLayout, which holds `root`). The name
// of the first layout's root is the prefix of every object the view looks
// up, on every stage. Owned by the view; used on the lobby window's message
// thread with the stage locked.
//   if (!m_layouts.Select(stage)) {
//     if (SLayout* layout = m_layouts.Build(stage, definitions, "historyPage", orientation, parent, creator))
//       layout->list = ...;
//   }
template <class TLayout>
class THistoryStageLayouts {
 public:
  // The stage's layout made current; false (no current layout) when it has
  // none yet.
  bool Select(libvint::IStage* stage) {
    const auto found = m_layouts.find(stage);
    m_current = found != m_layouts.end() ? found->second.get() : nullptr;
    return m_current != nullptr;
  }

  // A new layout of the stage, its root hidden under `parent`, made current;
  // null (and no current layout) when the definition is missing or empty,
  // there is no parent or creator, or the definition makes no root.
  TLayout* Build(libvint::IStage* stage, const CTndVariant& definitions, const TTndString<char>& definitionPrefix,
                 int32_t orientation, const std::shared_ptr<libvint::CDisplayObject>& parent,
                 libvint::CDisplayObjectsCreator* creator) {
    m_current = nullptr;
    const CTndVariant& definition =
        TndRecord::Member(definitions, (definitionPrefix + (orientation == 2 ? "Landscape" : "Portrait")).c_str());
    if (stage == nullptr || !TndRecord::IsMap(definition) || definition.Count() == 0 || !parent || creator == nullptr)
      return nullptr;
    std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(definition);
    if (!root) return nullptr;
    if (m_prefix.empty()) m_prefix = root->GetName();
    root->SetVisible(false);
    parent->AddChild(root, true);
    auto layout = std::make_unique<TLayout>();
    layout->root = root;
    m_current = layout.get();
    m_layouts[stage] = std::move(layout);
    return m_current;
  }

  TLayout* Current() const { return m_current; }
  const TTndString<char>& Prefix() const { return m_prefix; }

 private:
  std::map<libvint::IStage*, std::unique_ptr<TLayout>> m_layouts;
  TLayout* m_current = nullptr;
  TTndString<char> m_prefix;
};
