// Remote-configuration values as a fetch could deliver them (any JSON, any
// text inside): reading the whole switch table from them must work, as must
// every typed read of every key.
#include <nlohmann/json.hpp>

#include "engine/core/Settings.h"
#include "fuzz/FuzzSupport.h"
#include "game/ads/RemoteValueSource.h"
#include "game/ads/ZuRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ScratchDir();  // quiets the log
    auto values = nlohmann::json::parse(fuzzsupport::AsText(data, size), nullptr, false);
    if (values.is_discarded()) return 0;

    game::ZuRemoteConfig::ResetForTests();
    game::ZuRemoteConfig::SetValueSource(std::make_unique<game::JsonRemoteValues>(values));
    game::ZuRemoteConfig::FetchRemoteVariables();

    // The same values as the local source sees them, through the settings.
    engine::Settings::Clear();
    engine::Settings::SetJson("remoteConfig", values);
    game::LocalRemoteValues local;
    const game::JsonRemoteValues remote(values);
    for (const game::RemoteValueSource* source : {static_cast<const game::RemoteValueSource*>(&remote),
                                                  static_cast<const game::RemoteValueSource*>(&local)}) {
        if (!values.is_object()) break;
        for (const auto& item : values.items()) {
            source->FetchBool(item.key(), false);
            source->FetchInt(item.key(), 0);
            source->FetchString(item.key(), "");
            source->FetchStringList(item.key(), {});
        }
    }
    game::ZuRemoteConfig::ResetForTests();
    engine::Log::SetFilter(engine::LogFilter::All);
    return 0;
}
