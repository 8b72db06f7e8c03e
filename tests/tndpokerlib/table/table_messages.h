#pragma once

#include <map>
#include <string>
#include <vector>

namespace tndpokerlib::testing {

// The "c" text of a table with `seats` seats named s0, s1, ... (stacks 1000,
// no bets, dealer 0, street 0, blinds 50/100), with the positions in
// `changes` replaced by their JSON text; a change to "-" drops that position
// and every later one.
inline std::string Compact(int seats, const std::map<int, std::string>& changes = {}) {
  const auto perSeat = [seats](const std::string& value) {
    std::string list = "[";
    for (int i = 0; i < seats; ++i) list += (i > 0 ? "," : "") + value;
    return list + "]";
  };
  std::string names;
  for (int i = 0; i < seats; ++i) names += (i > 0 ? "|s" : "s") + std::to_string(i);
  std::vector<std::string> c = {"\"" + names + "\"",
                                perSeat("1"),
                                perSeat("1000"),
                                perSeat("0"),
                                "[]",
                                "\"\"",
                                "\"\"",
                                "\"\"",
                                "0",
                                "1",
                                "0",
                                "0",
                                "0",
                                "0",
                                perSeat("7"),
                                "100",
                                perSeat("0"),
                                "50"};
  for (const auto& [position, value] : changes) {
    if (value == "-") {
      c.resize(static_cast<size_t>(position));
      break;
    }
    if (static_cast<size_t>(position) >= c.size()) c.resize(static_cast<size_t>(position) + 1, "null");
    c[static_cast<size_t>(position)] = value;
  }
  std::string text = "[";
  for (size_t i = 0; i < c.size(); ++i) text += (i > 0 ? "," : "") + c[i];
  return text + "]";
}

// A hand message body: {"tags": [tag], "payLoad": {members}}.
inline std::string Body(const std::string& tag, const std::string& members) {
  return "{\"tags\":[\"" + tag + "\"],\"payLoad\":{" + members + "}}";
}

// A game-state body with hand 77 at table 5, hero at `heroSeat`.
inline std::string GameState(const std::string& tag, const std::string& compact, const std::string& extra = "",
                             int heroSeat = 0) {
  std::string members = "\"hid\":77,\"tid\":5,\"p\":[\"inst\"," + std::to_string(heroSeat) + ",0],\"c\":" + compact;
  if (!extra.empty()) members += "," + extra;
  return Body(tag, members);
}

}  // namespace tndpokerlib::testing
