#include "tests/support/fake_home.h"

#include <filesystem>
#include <stdexcept>

CFakeHome::CFakeHome()
    : m_previousWorkingDirectory(platform::folders::WorkingDirectory()),
      m_previousRoots(platform::folders::GetTestRoots()) {
  for (const std::string& folder : {DataFolder(), DocumentsFolder(), ScratchFolder(), AppFolder()}) {
    std::filesystem::create_directories(folder);
  }
  platform::folders::UseTestRoots({Root() + "data", Root() + "documents", Root() + "scratch"});
  if (!platform::folders::ChangeWorkingDirectory(AppFolder())) throw std::runtime_error("chdir failed");
}

CFakeHome::~CFakeHome() {
  platform::folders::ChangeWorkingDirectory(m_previousWorkingDirectory);
  if (m_previousRoots) {
    platform::folders::UseTestRoots(*m_previousRoots);
  } else {
    platform::folders::UseSystemRoots();
  }
}
