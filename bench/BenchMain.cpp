// Runs the benchmarks, then prints a short table of the figures that matter
// (allocations per frame, per-body cost growth, the render ratio, start-up
// and load times) and adds them to the JSON file under "summary".
#include <benchmark/benchmark.h>

#include "bench/ColdStart.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Keeps every run's time (ms) and counters by benchmark name while the
// console reporter prints as usual.
class Collector : public benchmark::ConsoleReporter {
public:
    // One benchmark's time per iteration, always in milliseconds whatever unit it registered, and
    // its counters by name. A counter that was not reported is absent rather than zero, so main
    // tests for it before reading.
    struct Result {
        double ms = 0;
        std::map<std::string, double> counters;
    };
    // Kept in name order, which decides the match when several names fit a lookup in main.
    std::map<std::string, Result> results;
    // Errored runs are left out, so main finds no entry for them and drops their rows. Aggregates
    // (mean, median and so on) are skipped too. With repetitions, each run of the same name
    // overwrites the one before, so the last one stands.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            Result& out = results[r.benchmark_name()];
            // The adjusted time is per iteration in the run's own unit, and the multipliers are
            // units per second: 250 us becomes 250 * 1e3 / 1e6 = 0.25 ms.
            out.ms = r.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                     benchmark::GetTimeUnitMultiplier(r.time_unit);
            for (const auto& [k, c] : r.counters) out.counters[k] = c.value;
        }
    }
};

// One line of the printed table, already formatted. The target is text for the reader: nothing
// compares the value with it, and a missed target leaves the exit status at 0.
struct Row {
    std::string what, value, target;
};

// The format must hold exactly one conversion for a double. Results longer than 63 characters are
// cut.
std::string Fmt(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    // Child mode for one cold measurement. It comes before the library is initialised, so nothing
    // else has warmed up the process, and it prints the bare number alone. Any ending other than
    // "=offscreen" means headless.
    if (argc == 2 && (std::string(argv[1]).rfind("--cold-start=", 0) == 0 ||
                      std::string(argv[1]).rfind("--cold-load=", 0) == 0)) {
        const std::string arg = argv[1];
        const bool start = arg.rfind("--cold-start=", 0) == 0;
        const double ms = bench::ColdMs(start ? bench::Cold::Start : bench::Cold::GameSceneLoad,
                                        arg.ends_with("=offscreen"));
        std::printf("%.3f\n", ms);
        // A negative time means the measurement failed, and the exit status says so as well.
        return ms < 0 ? 1 : 0;
    }
    std::string out;
    // Read before Initialize, which removes the flags it knows from argv. The prefix is 16
    // characters long, so "--benchmark_out=r.json" gives "r.json"; the last such flag wins.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_out=", 0) == 0) out = argv[i] + 16;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector display;
    benchmark::RunSpecifiedBenchmarks(&display);
    benchmark::Shutdown();

    const auto& r = display.results;
    // Accepts the exact name, or the name followed by "/" and a letter.
    // "BM_GameSceneAllocations/0" thus finds ".../0/iterations:5", and "BM_LoadGameScene" does not
    // pick up "BM_LoadGameSceneOffscreen". Named arguments start with a letter too, so a bare
    // "BM_InterfaceMenuFrame" would match its "change:0" run: give the argument where it matters.
    // The pointer stays valid because the map no longer changes.
    auto find = [&](const std::string& name) -> const Collector::Result* {
        // Run options show up in the name ("/iterations:5", "/min_time:1.000/manual_time").
        for (const auto& [k, v] : r)
            if (k == name || (k.rfind(name + "/", 0) == 0 && k.size() > name.size() + 1 &&
                              std::isalpha(static_cast<unsigned char>(k[name.size() + 1]))))
                return &v;
        // Not run, filtered out or failed: callers then leave out both the row and the summary
        // key.
        return nullptr;
    };
    nlohmann::json summary;
    std::vector<Row> rows;
    // Steady frames that allocate; frames that only build and write an
    // analytics event (the game reporting something) are shown beside them.
    auto framesRow = [&](const Collector::Result& a, const std::string& of, const char* mode) {
        // Throws when the counter is missing, so callers check for it first. With 2 allocating
        // frames and 1 event frame the value reads "2 (+1 event)".
        const double f = a.counters.at("frames allocating");
        const double events = a.counters.count("event frames") ? a.counters.at("event frames") : 0;
        summary["frames_allocating_of_" + of + "_" + mode] = f;
        summary["event_frames_of_" + of + "_" + mode] = events;
        rows.push_back({"  frames of " + of + " that allocate, " + mode,
                        Fmt("%.0f", f) + (events > 0 ? Fmt(" (+%.0f event)", events) : ""), "0"});
    };
    for (const char* mode : {"idle", "walking"}) {
        const std::string arg = std::string(mode) == "idle" ? "0" : "1";
        if (auto* a = find("BM_GameSceneAllocations/" + arg)) {
            // -1 marks a run that came without this counter, as distinct from a true zero.
            const double n = a->counters.count("allocs/frame") ? a->counters.at("allocs/frame") : -1;
            summary[std::string("allocations_per_frame_") + mode] = n;
            rows.push_back({std::string("heap allocations per GameScene frame, ") + mode, Fmt("%.2f", n), "0"});
            if (a->counters.count("frames allocating")) framesRow(*a, "600", mode);
        }
        if (auto* a = find("BM_GameSceneAllocationsLong/" + arg); a && a->counters.count("frames allocating"))
            framesRow(*a, "3000", mode);
    }
    // Paired 50/800 rounds in one benchmark: steadier than two separate runs.
    if (auto* g = find("BM_PileGrowth"); g && g->counters.count("ratio 800/50")) {
        summary["pile_us_per_body_50"] = g->counters.at("us/body 50");
        summary["pile_us_per_body_800"] = g->counters.at("us/body 800");
        // This is the median of paired ratios, so it need not equal the quotient of the two
        // medians above. Pairs 1 and 1.2, 2 and 1.8, 3 and 4.5 give ratios 1.2, 0.9 and 1.5,
        // median 1.2, while the medians give 1.8 / 2 = 0.9.
        summary["pile_per_body_ratio_800_to_50"] = g->counters.at("ratio 800/50");
        rows.push_back({"pile: cost per awake body 800 vs 50", Fmt("%.2fx", g->counters.at("ratio 800/50")),
                        "<= 1.5x"});
    }
    // Argument 1 syncs transforms before every query, 0 does not. Both runs are needed, and the
    // time test keeps the division from dividing by zero.
    if (auto* with = find("BM_Raycast100/1"), *without = find("BM_Raycast100/0");
        with && without && without->ms > 0) {
        summary["raycast100_sync_ratio"] = with->ms / without->ms;
        rows.push_back({"100 rays, with sync / without", Fmt("%.2fx", with->ms / without->ms), ""});
    }
    // Only "ratio" is tested. The other two are read with at(), which throws, so whatever reports
    // a ratio here must report them as well, as ReportAgainstBare does.
    if (auto* f = find("BM_RenderFrameVsBare"); f && f->counters.count("ratio")) {
        summary["render_ratio_to_bare"] = f->counters.at("ratio");
        summary["render_frame_ms"] = f->counters.at("frame ms");
        summary["render_bare_ms"] = f->counters.at("bare ms");
        rows.push_back({"offscreen frame / bare draw path", Fmt("%.2fx", f->counters.at("ratio")), "<= 3x"});
        rows.push_back({"  fixture frame / bare path, ms",
                        Fmt("%.2f", f->counters.at("frame ms")) + " / " + Fmt("%.2f", f->counters.at("bare ms")), ""});
        // The raster threads' CPU a frame: the work, which the machine's load moves far less.
        if (f->counters.count("raster ms")) {
            // ReportRasterThreads sets both raster counters together or neither, so one test
            // covers the pair.
            summary["render_raster_cpu_ms"] = f->counters.at("raster ms");
            summary["render_bare_raster_cpu_ms"] = f->counters.at("bare raster ms");
            rows.push_back({"  raster threads' CPU, fixture / bare, ms",
                            Fmt("%.1f", f->counters.at("raster ms")) + " / " +
                                Fmt("%.1f", f->counters.at("bare raster ms")),
                            ""});
        }
    }
    // Part 0 is the meshes alone, part 1 everything else. Each tuple deduces to three const char*,
    // which lets literals of different lengths share one list.
    for (const auto& [part, what, key] : {std::tuple{"0", "  its meshes alone / bare path", "render_meshes_only_ratio"},
                                          std::tuple{"1", "  all but its meshes / bare path", "render_without_meshes_ratio"}})
        if (auto* f = find(std::string("BM_RenderFixturePartsVsBare/part:") + part); f && f->counters.count("ratio")) {
            summary[key] = f->counters.at("ratio");
            rows.push_back({what, Fmt("%.2fx", f->counters.at("ratio")), ""});
        }
    if (auto* f = find("BM_GameSceneFrameVsBare"); f && f->counters.count("ratio")) {
        summary["gamescene_render_ratio_to_bare"] = f->counters.at("ratio");
        summary["gamescene_render_frame_ms"] = f->counters.at("frame ms");
        rows.push_back({"GameScene offscreen frame, ms (x bare path)",
                        Fmt("%.2f", f->counters.at("frame ms")) + Fmt(" (%.1fx)", f->counters.at("ratio")), ""});
    }
    // For benchmarks whose own time is the figure, rather than a counter.
    auto timeRow = [&](const char* bench, const char* key, const char* what, const char* target) {
        if (auto* f = find(bench)) {
            summary[key] = f->ms;
            rows.push_back({what, Fmt("%.1f ms", f->ms), target});
        }
    };
    timeRow("BM_StartUpToFirstFrame/offscreen:0", "start_headless_ms", "start to first frame, headless",
            "<= 40 ms");
    timeRow("BM_StartUpToFirstFrame/offscreen:1", "start_offscreen_ms", "start to first frame, offscreen",
            "<= 150 ms");
    timeRow("BM_LoadGameSceneOffscreen", "gamescene_load_offscreen_ms", "GameScene load, offscreen",
            "<= 25 ms");
    timeRow("BM_LoadGameScene", "gamescene_load_headless_ms", "GameScene load, headless", "");
    // The loads above repeat in one process (a retry); the first one builds everything.
    timeRow("BM_FirstLoadGameScene/offscreen:1", "gamescene_first_load_offscreen_ms",
            "GameScene first load, offscreen", "");
    timeRow("BM_FirstLoadGameScene/offscreen:0", "gamescene_first_load_headless_ms",
            "GameScene first load, headless", "");
    // Compares the steady frame with the one whose heading changes height. The stored milliseconds
    // are turned back into microseconds, 0.25 ms giving 250 us.
    if (auto* steady = find("BM_InterfaceMenuFrame/change:0"), *moved = find("BM_InterfaceMenuFrame/change:2");
        steady && moved) {
        summary["interface_menu_frame_us_steady"] = steady->ms * 1000.0;
        summary["interface_menu_frame_us_relaid"] = moved->ms * 1000.0;
        rows.push_back({"interface frame, steady / a text moves 40 rows",
                        Fmt("%.1f", steady->ms * 1000.0) + Fmt(" / %.1f us", moved->ms * 1000.0), ""});
    }
    if (auto* f = find("BM_GameSceneFrame")) {
        summary["gamescene_frame_us"] = f->ms * 1000.0;
        rows.push_back({"GameScene frame, headless", Fmt("%.1f us", f->ms * 1000.0), ""});
    }

    std::printf("\n%-44s %12s  %s\n", "figure", "value", "target");
    for (const Row& row : rows) std::printf("%-44s %12s  %s\n", row.what.c_str(), row.value.c_str(), row.target.c_str());

    if (!out.empty()) {
        // The library has written the runs; add the summary next to them.
        nlohmann::json doc;
        {
            // The inner block closes the input before the same path is opened for writing below.
            std::ifstream in(out);
            // With exceptions off, bad JSON yields a discarded value instead of throwing.
            if (in) doc = nlohmann::json::parse(in, nullptr, false);
        }
        // A file that is missing or holds no JSON object is replaced by one with the summary
        // alone.
        if (doc.is_discarded() || !doc.is_object()) doc = nlohmann::json::object();
        doc["summary"] = summary;
        // The temporary stream truncates the file, and closes it at the end of this statement,
        // before the path is announced.
        std::ofstream(out) << doc.dump(2) << "\n";
        std::printf("\nresults: %s\n", out.c_str());
    }
    return 0;
}
