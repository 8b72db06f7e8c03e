#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "libvint/core/event_listener.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/services/deeplink_service.h"

namespace {

// Takes the posts; traps on a record that is not an object with a positive
// id or a url.
class CCheckingPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant& data) override {
    if (data.GetType() != CTndVariant::TYPE_MAP) __builtin_trap();
    if (!data.HasKey("url") && data.GetMap().at("id")->ToInt64() <= 0) __builtin_trap();
    return true;
  }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override { return PostToAllWindows(id, data); }
};

}  // namespace

// The "data" of a 108996 as JSON text, handed to a started service with
// requests waiting for two views (one of them broadcast), between requests
// made again from inside the response event.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CCheckingPoster poster;
  const std::string json(reinterpret_cast<const char*>(data), size);
  CTndVariant body;
  try {
    tnddefparser::CTndDefinitionParser2 parser(json.c_str(), static_cast<int>(json.size()));
    parser.ParseVariant(body);
  } catch (...) {
    body.Clear();
  }
  tndpokerlib::STndClientServicesContext context;
  context.poster = &poster;
  tndpokerlib::CTndServerMessageRegistry registry;
  context.serverMessages = [&registry] { return &registry; };
  context.sendGetDeeplink = [](const TTndString<char>& view) { return view != "fail"; };
  tndpokerlib::CTndDeeplinkService service(context);
  CTndVariant configuration;
  try {
    const char* text = R"({"deeplinkService": {"messagesBroadcastByDeeplinkId": {"bonus": [210400, "x", 5]}}})";
    tnddefparser::CTndDefinitionParser2 parser(text, 0);
    parser.ParseVariant(configuration);
  } catch (...) {
    __builtin_trap();
  }
  if (!service.Init(configuration) || !service.Start()) __builtin_trap();
  int requestsFromEvents = 0;
  auto listener = libvint::CEventListener::Create(tndpokerlib::kTndDeeplinkServiceResponseEvent, [&](libvint::IEvent*) {
    if (++requestsFromEvents < 4) service.RequestDeeplink("promotions", CTndVariant());
  });
  service.AddEventListener(listener);
  for (const char* view : {"promotions", "promotions", "bonus", "fail"})
    service.RequestDeeplink(view, CTndVariant(TndVariantMap{}));
  CTndVariant record(TndVariantMap{});
  record.SetKey("data", body);
  record.SetKey("tag", "getdeeplink");
  for (int round = 0; round < 3; ++round) registry.Dispatch(record);
  CTndVariant shared;
  shared.SetShared(TndMakeVariant(std::move(record)));
  registry.Dispatch(shared);
  service.Stop();
  return 0;
}
