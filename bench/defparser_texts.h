#pragma once

// The texts the definition-parser benchmarks read, written by both: lobby
// table lists as the lobby receives them and language files of nested groups
// of texts, in JSON so that cJSON reads the same bytes.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace benchtexts {

// One table of the lobby list. `json` quotes the keys and separates members
// with commas; otherwise it writes the looser definition-text form.
inline std::string Table(int index, bool json) {
  const char* format =
      json ? "{\"id\": %d, \"name\": \"Table %d - Night Owls\", \"game\": \"holdem\", \"limit\": \"nl\", "
             "\"sb\": 0.25, \"bb\": 0.5, \"seats\": 9, \"players\": %d, \"waiting\": %d, "
             "\"avgpot\": %d.75, \"flags\": {\"fast\": true, \"private\": false, \"jackpot\": null}, "
             "\"currency\": \"EUR\", \"occupied\": [1, 2, 5, 6, 8, 9]}"
           : "{id: %d name: \"Table %d - Night Owls\" game: holdem limit: nl "
             "sb: 0.25 bb: 0.5 seats: 9 players: %d waiting: %d "
             "avgpot: %d.75 flags: {fast: true private: false jackpot: null} "
             "currency: EUR occupied: [1, 2, 5, 6, 8, 9]}";
  char buffer[512];
  std::snprintf(buffer, sizeof(buffer), format, 100000 + index, index, index % 10, index % 4, index % 97);
  return buffer;
}

// Tables are added until the text has `minBytes` or holds `maxTables` tables.
inline std::string LobbyList(bool json, size_t minBytes, int maxTables = 1 << 30) {
  std::string text = json ? "{\"type\": \"lobby_tables\", \"ts\": 1700000000, \"tables\": ["
                          : "{type: lobby_tables ts: 1700000000 tables: [";
  for (int i = 0; text.size() < minBytes && i < maxTables; ++i) {
    text += (i == 0 ? "" : ", ") + Table(i, json);
  }
  return text + "]}";
}

// One dialog of a language file: a group of texts, one with a placeholder.
inline std::string LanguageDialog(int group, int dialog) {
  char buffer[512];
  std::snprintf(buffer, sizeof(buffer),
                "\"dialog%d\": {\"title\": \"Table %d.%d\", "
                "\"text\": \"The connection to the server was lost. Reconnecting in {0} seconds.\", "
                "\"ok\": \"OK\", \"cancel\": \"Cancel\", \"retry\": \"Try again\", "
                "\"tooltip\": \"Opens the cashier to buy chips for this table\"}",
                dialog, group, dialog);
  return buffer;
}

// Groups of dialogs of texts, in JSON so that cJSON reads the same bytes.
inline std::string LanguageFile(size_t minBytes) {
  std::string text = "{";
  for (int group = 0; text.size() < minBytes; ++group) {
    text += (group == 0 ? "\"" : ", \"") + std::string("group") + std::to_string(group) + "\": {";
    for (int dialog = 0; dialog < 8; ++dialog) {
      text += (dialog == 0 ? "" : ", ") + LanguageDialog(group, dialog);
    }
    text += "}";
  }
  return text + "}";
}

// A table "act" message, as a table receives many of them per second.
inline const std::string kAct =
    "{\"cmd\": \"act\", \"tid\": 4711, \"hid\": 987654321, \"seat\": 3, \"action\": \"raise\", "
    "\"amount\": 12.5, \"stack\": 187.25, \"pot\": 43.0, \"next\": 4, \"timeout\": 15000}";

// The server bodies the tests replay: every JSON file under `dataDir` and
// every line of its JSON-lines files, in path order. Spine skeletons are
// assets, not bodies, and stay out.
inline std::vector<std::string> ServerBodies(const std::string& dataDir) {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
    const auto extension = entry.path().extension();
    const bool json = extension == ".json" || extension == ".jsonl";
    if (json && entry.path().string().find("/spine/") == std::string::npos) paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> bodies;
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    if (path.extension() == ".json") {
      bodies.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      continue;
    }
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) bodies.push_back(line);
    }
  }
  return bodies;
}

}  // namespace benchtexts
