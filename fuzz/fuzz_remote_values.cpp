// Remote values as the server may send them: every typed read either gives
// the value or keeps the default, never throws, and logs one line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/sdk/RemoteConfigService.h"
#include "game/ads/RemoteValueSource.h"
#include "game/services/JsonHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::sdk::ConfigValue value(text);
    (void)value.DoubleValue();
    (void)value.BooleanValue();
    (void)game::JsonHelper::FromJson<std::string>(text);

    nlohmann::json values = nlohmann::json::object();
    values["k"] = text;
    // The same text as a JSON value of its own, when it is one.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded()) values["j"] = parsed;
    const game::JsonRemoteValues source(values);
    for (const char* key : {"k", "j", "missing"}) {
        (void)source.FetchBool(key, true);
        (void)source.FetchInt(key, 60);
        (void)source.FetchString(key, "default");
        (void)source.FetchStringList(key, {"a"});
    }
    return 0;
}
