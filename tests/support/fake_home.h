#pragma once

#include <optional>
#include <string>

#include "platform/folders.h"
#include "tests/support/temp_dir.h"

// A user tree of its own for one test: data, documents and scratch folders as
// the known folders, and an "app" folder that is the working directory while
// the object lives. The previous roots and working directory come back after.
class CFakeHome {
 public:
  CFakeHome();
  ~CFakeHome();
  CFakeHome(const CFakeHome&) = delete;
  CFakeHome& operator=(const CFakeHome&) = delete;

  // Each ends with '/'.
  const std::string& Root() const { return m_tree.Path(); }
  std::string DataFolder() const { return Root() + "data/"; }
  std::string DocumentsFolder() const { return Root() + "documents/"; }
  std::string ScratchFolder() const { return Root() + "scratch/"; }
  std::string AppFolder() const { return Root() + "app/"; }

  // Writes `bytes` to Root() + relative, creating the folders on the way.
  std::string WriteFile(const std::string& relative, const std::string& bytes) const {
    return m_tree.WriteFile(relative, bytes);
  }

 private:
  CTempDir m_tree;
  std::string m_previousWorkingDirectory;
  std::optional<platform::folders::STestRoots> m_previousRoots;
};
