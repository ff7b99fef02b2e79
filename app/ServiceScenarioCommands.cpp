/*
 * Registers commands that check what analytics has recorded in this session. Each call reads the
 * session's records afresh, so a check covers everything recorded up to that line and steps no
 * frames to wait for more. Two commands look up events by name, and a third compares a sequence of
 * labels with the records.
 */
#include "app/ServiceScenarioCommands.h"

#include <fmt/format.h>

#include "engine/sdk/AnalyticsEventLog.h"

namespace app {
namespace {

using Args = std::vector<std::string>;
using nlohmann::json;

// A parameter's value as the scenario writes it: texts bare, numbers and booleans as JSON.
std::string Text(const json& v) {
    // Dumping a string as JSON would put quotes around it, and hello in a scenario would then
    // never match.
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// "service/kind" with "/name" when the record has one.
std::string Label(const json& r) {
    std::string s = r.value("service", "") + "/" + r.value("kind", "");
    if (auto n = r.find("name"); n != r.end() && n->is_string()) s += "/" + n->get<std::string>();
    return s;
}

std::vector<json> EventsNamed(const std::string& name) {
    std::vector<json> out;
    for (auto& r : engine::sdk::AnalyticsEventLog::ReadSession())
        if (r.value("kind", "") == "event" && r.value("name", "") == name) out.push_back(r);
    return out;
}

}  // namespace

void RegisterServiceCommands(ScenarioRunner& runner) {
    // An analytics event of this run, optionally with one parameter's value.
    runner.Register("expect-event", [](const Args& a) -> std::string {
        if (a.size() != 1 && a.size() != 3) return "usage: expect-event NAME [PARAM VALUE]";
        const auto events = EventsNamed(a[0]);
        if (events.empty()) return fmt::format("no analytics event \"{}\" was sent", a[0]);
        if (a.size() == 1) return {};
        std::vector<std::string> seen;
        // One event with the wanted value is enough, even if others of that name differ. Events
        // without the parameter are passed over; the values that did not match are kept so that
        // the failure can show the first of them.
        for (auto& e : events) {
            const json params = e.value("params", json::object());
            auto it = params.find(a[1]);
            if (it == params.end()) continue;
            if (Text(*it) == a[2]) return {};
            seen.push_back(Text(*it));
        }
        if (seen.empty()) return fmt::format("event \"{}\" has no parameter \"{}\"", a[0], a[1]);
        return fmt::format("event \"{}\": parameter \"{}\" is \"{}\", not \"{}\"", a[0], a[1], seen.front(), a[2]);
    });
    runner.Register("expect-no-event", [](const Args& a) -> std::string {
        if (a.size() != 1) return "usage: expect-no-event NAME";
        if (!EventsNamed(a[0]).empty()) return fmt::format("analytics event \"{}\" was sent", a[0]);
        return {};
    });
    // The service's records of this run contain these, in this order (others may come between).
    runner.Register("expect-records", [](const Args& a) -> std::string {
        if (a.empty()) return "usage: expect-records SERVICE/KIND[/NAME] ...";
        size_t next = 0;
        std::vector<std::string> labels;
        for (auto& r : engine::sdk::AnalyticsEventLog::ReadSession()) {
            labels.push_back(Label(r));
            // Each record can satisfy at most one argument. Wanting A B from the records A C B
            // moves the position 0, 1, 1, 2, which equals the number of arguments and passes.
            if (next < a.size() && labels.back() == a[next]) ++next;
        }
        if (next == a.size()) return {};
        std::string all;
        for (auto& l : labels) all += (all.empty() ? "" : " ") + l;
        return fmt::format("record \"{}\" missing or out of order; this run has: {}", a[next], all.empty() ? "(none)" : all);
    });
}

}  // namespace app
