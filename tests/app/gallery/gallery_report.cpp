#include "tests/app/gallery/gallery_report.h"

#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '"') {
      out += "&quot;";
    } else {
      out += c;
    }
  }
  return out;
}

std::string SizeText(const platform::SSize& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The findings counted by rule: "3 text-size, 1 contrast".
std::string Counts(const std::vector<SLayoutFinding>& findings) {
  std::map<std::string, int> byRule;
  for (const SLayoutFinding& finding : findings) ++byRule[finding.rule];
  std::string text;
  for (const auto& [rule, count] : byRule) text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + rule;
  return text.empty() ? "clean" : text;
}

}  // namespace

void CGalleryReport::Add(const std::string& route, const SGalleryOutcome& outcome) {
  m_routes.emplace_back(route, outcome);
}

bool CGalleryReport::Write() const { return WriteIndex() && WriteReport() && WriteTable(); }

bool CGalleryReport::WriteIndex() const {
  std::ofstream out(m_folder + "/index.html");
  out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Screen gallery</title><style>"
         "body{font-family:sans-serif;background:#222;color:#eee}figure{display:inline-block;margin:8px;"
         "vertical-align:top}img{max-width:640px;border:1px solid #555}h2{margin-top:32px}"
         "figcaption{font-size:14px}</style></head><body>\n<h1>Screen gallery</h1>\n"
         "<p>Each screen at its reference sizes; the layout check's findings are in "
         "<a href=\"report.md\">report.md</a>.</p>\n";
  for (const auto& [route, outcome] : m_routes) {
    std::string screen;
    for (const SGalleryShot& shot : outcome.shots) {
      if (shot.screen != screen) {
        if (!screen.empty()) out << "</div>\n";
        screen = shot.screen;
        out << "<h2>" << Escaped(screen) << " <small>(" << Escaped(route) << ")</small></h2>\n<div>\n";
      }
      out << "<figure><a href=\"" << Escaped(shot.png) << "\"><img src=\"" << Escaped(shot.png) << "\" alt=\""
          << Escaped(shot.screen) << "\"></a><figcaption>" << Escaped(shot.screen) << " at " << SizeText(shot.asked);
      if (shot.shown.width != shot.asked.width || shot.shown.height != shot.asked.height) {
        out << " (shown " << SizeText(shot.shown) << ")";
      }
      out << ": " << Escaped(Counts(shot.findings)) << "</figcaption></figure>\n";
    }
    if (!screen.empty()) out << "</div>\n";
    for (const std::string& unreached : outcome.unreached) out << "<p>Not reached: " << Escaped(unreached) << "</p>\n";
  }
  out << "</body></html>\n";
  return static_cast<bool>(out);
}

bool CGalleryReport::WriteReport() const {
  std::ofstream out(m_folder + "/report.md");
  out << "# Screen gallery: layout check and click crawl\n\n";
  for (const auto& [route, outcome] : m_routes) {
    out << "## Route " << route << " (" << static_cast<int>(outcome.seconds) << " s)\n\n";
    for (const std::string& unreached : outcome.unreached) out << "- not reached: " << unreached << "\n";
    for (const SGalleryShot& shot : outcome.shots) {
      out << "\n### " << shot.screen << " at " << SizeText(shot.asked) << ": " << Counts(shot.findings) << "\n\n";
      for (const SLayoutFinding& finding : shot.findings) {
        out << "- " << finding.rule << " `" << finding.path << "`: " << finding.figure << "\n";
      }
    }
    if (!outcome.closes.empty()) out << "\n### Closes\n\n";
    for (const SLayoutFinding& finding : outcome.closes) {
      out << "- " << finding.screen << " " << finding.rule << " `" << finding.path << "`: " << finding.figure << "\n";
    }
    std::string screen;
    for (const SCrawlFinding& finding : outcome.crawl) {
      if (finding.screen != screen) {
        screen = finding.screen;
        out << "\n### Clicks on " << screen << "\n\n";
      }
      out << "- " << (finding.silent ? "**silent** " : "") << "`" << finding.path << "`: " << finding.answer << "\n";
    }
    out << "\n";
  }
  return static_cast<bool>(out);
}

bool CGalleryReport::WriteTable() const {
  std::ofstream out(m_folder + "/findings.tsv");
  out << "screen\tpath\trule\tfigure\n";
  for (const auto& [route, outcome] : m_routes) {
    for (const SGalleryShot& shot : outcome.shots) {
      for (const SLayoutFinding& finding : shot.findings) {
        out << finding.screen << "\t" << finding.path << "\t" << finding.rule << "\t" << finding.figure << "\n";
      }
    }
    for (const SLayoutFinding& finding : outcome.closes) {
      out << finding.screen << "\t" << finding.path << "\t" << finding.rule << "\t" << finding.figure << "\n";
    }
    for (const SCrawlFinding& finding : outcome.crawl) {
      out << finding.screen << "\t" << finding.path << "\t" << (finding.silent ? "silent-click" : "click") << "\t"
          << finding.answer << "\n";
    }
  }
  return static_cast<bool>(out);
}
