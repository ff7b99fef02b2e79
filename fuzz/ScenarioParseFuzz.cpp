// Scenario text: every line splits into arguments or is refused, and the
// number readers the commands use take any argument.
#include "app/ScenarioRunner.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest = fuzzsupport::AsText(data, size);
    std::vector<std::string> args;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string line(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!app::TokenizeScenarioLine(line, args)) continue;
        for (const auto& a : args) {
            float f = 0;
            int i = 0;
            if (app::ParseScenarioFloat(a, f) && !std::isfinite(f)) fuzzsupport::Fail("a non-finite float passed");
            app::ParseScenarioInt(a, i);
        }
    }
    return 0;
}
