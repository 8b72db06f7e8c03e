// The local settings file as the settings table reads it at start-up, over
// defaults. No crash, leak or undefined behaviour; a file the table refuses
// is kept aside whole as "<name>.bad" and the defaults stand alone; an
// accepted one keeps its place and every key the merge takes is there; the
// values the table then writes at its end read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/memory_stream.h"
#include "foundation/object.h"
#include "foundation/variant.h"
#include "platform/folders.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"

namespace {

constexpr const char* kDefaults = R"({"settingStoreHHLocally": false, "lobbySound": {"volume": 40, "muted": false},
  "tableLayouts": [1, 2]})";

// The table with its values in view.
class CReadableSettings : public tndpokerlib::CTndCommonDBUserLocalSettingsTable {
 public:
  CReadableSettings() : CTndCommonDBUserLocalSettingsTable(tndpokerlib::STndDataStoreContext()) {}
  std::vector<uint8_t> ValuesBinary() {
    std::vector<uint8_t> bytes;
    m_values.WriteBinary(bytes);
    return bytes;
  }
  const CTndVariant& Values() { return m_values; }
};

const CTndVariant& Defaults() {
  static const CTndVariant defaults(CTndObject(kDefaults).GetEntries());
  return defaults;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
}

// Every key of the file the merge takes (longer than four characters) is
// among the values.
void CheckFileKeysTaken(const uint8_t* data, size_t size, const CTndVariant& values) {
  CTndVariant file;
  TndMemoryBuffer::TndIMemoryStream in(data, static_cast<uint32_t>(size));
  file.ReadBinary(in);
  if (file.GetType() != CTndVariant::TYPE_MAP) std::abort();
  for (const auto& [key, value] : file.GetMap()) {
    // Looked up whole: a damaged file's key may hold a zero byte.
    if (key.size() > 4 && value != nullptr && !values.HasKey(key)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = platform::folders::GetTestRoots()->scratch + "/settings";
  static const std::string path = folder + "/local.dat";
  std::filesystem::create_directories(folder);
  std::filesystem::remove(path + ".bad");
  Write(path, data, size);

  std::vector<uint8_t> written;
  {
    CReadableSettings table;
    if (!table.Initialize(Defaults(), path.c_str())) std::abort();
    if (std::filesystem::exists(path + ".bad")) {
      if (std::filesystem::exists(path) ||
          ReadWhole(path + ".bad") != std::string(reinterpret_cast<const char*>(data), size))
        std::abort();
      CTndVariant defaults;
      defaults.CopyFrom(Defaults());
      std::vector<uint8_t> expected;
      defaults.WriteBinary(expected);
      if (table.ValuesBinary() != expected) std::abort();
    } else {
      CheckFileKeysTaken(data, size, table.Values());
      for (const auto& [key, value] : Defaults().GetMap())
        if (!table.Values().HasKey(key.c_str())) std::abort();
    }
    written = table.ValuesBinary();
    std::filesystem::remove(path + ".bad");
  }
  // The table wrote its values as it ended; they read back as they were.
  CReadableSettings again;
  if (!again.Initialize(CTndVariant(), path.c_str()) || std::filesystem::exists(path + ".bad")) std::abort();
  if (again.ValuesBinary() != written) std::abort();
  return 0;
}
