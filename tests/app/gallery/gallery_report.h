#pragma once

#include <string>
#include <vector>

#include "tests/app/gallery/gallery_run.h"

// The gallery's pages in its folder, from the outcomes of its routes:
// index.html shows each screen's PNGs side by side under their names with
// their finding counts; report.md lists the layout check's findings and the
// crawler's silent controls per screen, and the screens not reached;
// findings.tsv holds the same findings one a line. Used on the test's thread.
//   CGalleryReport report(folder);
//   report.Add("lobby", outcome); report.Write();
class CGalleryReport {
 public:
  explicit CGalleryReport(std::string folder) : m_folder(std::move(folder)) {}

  void Add(const std::string& route, const SGalleryOutcome& outcome);
  // False when a file could not be written.
  bool Write() const;

 private:
  bool WriteIndex() const;
  bool WriteReport() const;
  bool WriteTable() const;

  std::string m_folder;
  std::vector<std::pair<std::string, SGalleryOutcome>> m_routes;
};
