#pragma once

#include <memory>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"

namespace e2etest {

// The engine's listed modules of the kind, in creation order. Walks the
// manager's own list, so modules behind positions a destroyed window emptied
// are found too.
template <class TModule>
std::vector<std::shared_ptr<TModule>> ListedModulesOf() {
  std::vector<std::shared_ptr<TModule>> found;
  for (const auto& module : libvint::CBoss::GetInstance()->GetGameModulesManager()->GetGameModules()) {
    if (auto typed = std::dynamic_pointer_cast<TModule>(module)) found.push_back(std::move(typed));
  }
  return found;
}

// The first listed module of the kind, or null.
template <class TModule>
std::shared_ptr<TModule> FirstListedModuleOf() {
  std::vector<std::shared_ptr<TModule>> found = ListedModulesOf<TModule>();
  return found.empty() ? nullptr : found.front();
}

}  // namespace e2etest
