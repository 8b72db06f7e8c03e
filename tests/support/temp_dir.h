#pragma once

#include <string>

// A fresh folder under the system's temporary directory, removed with its
// contents when the object goes away. Path() ends with '/'.
class CTempDir {
 public:
  CTempDir();
  ~CTempDir();
  CTempDir(const CTempDir&) = delete;
  CTempDir& operator=(const CTempDir&) = delete;

  const std::string& Path() const { return m_path; }
  // Writes `bytes` to Path() + relative, creating the folders on the way.
  std::string WriteFile(const std::string& relative, const std::string& bytes) const;

 private:
  std::string m_path;
};
