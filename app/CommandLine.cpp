/*
 * Turns the argument list into an Options value or an error text. ParseCommandLine walks the
 * arguments once, left to right; an option with a value takes the argument after it, and numbers
 * go through ParseNumber. Shorthands such as --country end up in the same key and value list as
 * --sdk. Rules that involve two options wait until the walk is over, so the order on the command
 * line does not matter to them. Callers must look at the error first, since on failure the options
 * may be only partly filled.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>

namespace app {
namespace {

// The whole text must be one plain decimal number of the type's range: no
// blanks, no sign but '-', no hex, no inf or nan.
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    T value{};
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    else
        r = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer is checked too: "12px" yields 12 with the pointer at "p" and is refused. A value too
    // large for the type fails through ec, and so does a leading '-' for an unsigned type.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // The general format accepts the words "inf" and "nan", and nan would slip past range
        // tests because it compares false with both bounds.
        if (!std::isfinite(value)) return false;
    }
    // Written only on success, so a failed parse leaves the caller's variable as it was.
    out = value;
    return true;
}

}  // namespace

// Defaults and ranges are typed out by hand here, so they have to change together with Options,
// kMinFrameDt, kMaxFrameDt and the checks in ParseCommandLine.
std::string HelpText() {
    return "usage: skymonkey [options]\n"
           "\n"
           "  --help              show this help and exit\n"
           "  --version           print the version and exit\n"
           "  --headless          no window and no rendering; virtual clock\n"
           "  --offscreen         render without a display (screenshots in CI)\n"
           "  --window WxH        window size in pixels (default 1280x720)\n"
           "  --fullscreen        start in full screen (F11 toggles)\n"
           "  --gles              render through an OpenGL ES 3.0 context (as on a phone)\n"
           "  --touch             play with the on-screen touch controls; the mouse is one finger\n"
           "  --safe-area L,T,R,B pixels a notch or rounded corners take off each edge\n"
           "                      (left, top, right, bottom); the interface stays inside\n"
           "  --frame-dt S        virtual frame step in seconds, 0.0001 to 1 (default 1/60)\n"
           "  --data-dir DIR      where saved progress and pictures live\n"
           "                      (default $XDG_DATA_HOME/skymonkey or ~/.local/share/skymonkey)\n"
           "  --settings FILE     settings file (default: settings.json in the data dir)\n"
           "  --seconds S         stop after S seconds of game time (headless and offscreen:\n"
           "                      at most S / frame step frames, so a paused game ends too)\n"
           "  --frames N          stop after N frames\n"
           "  --seed N            seed the random generator\n"
           "  --scenario FILE     run a scenario file on the virtual clock, then exit\n"
           "                      (0 when it passes, 1 when a command fails)\n"
           "  --autoplay          a bot plays the whole game through the player's controls\n"
           "                      (in a window: any key or click takes over)\n"
           "  --sdk KEY=VALUE     set a simulation control (repeatable)\n"
           "  --remote-config F   remote-configuration values the simulated service serves (JSON object)\n"
           "  --country CC        country the simulated ad SDKs report (same as --sdk sdk.ads.country=CC)\n"
           "  --ad-fill F         fill rate 0..1 of every simulated ad unit\n";
}

// The walk ends at the first bad argument. A repeated option overwrites its earlier value, while
// the sdk list keeps its entries in order, and RunGame applies them in that order.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop index past the value, so the walk does not read it as an option. The
        // reference a was bound before that and still names the option in the error text. The next
        // argument is taken whatever it looks like, even if it starts with dashes.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                r.error = fmt::format("option {} needs a value", a);
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--gles") {
            o.gles = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--safe-area") {
            if (!value(v)) return r;
            std::array<int, 4> px{};
            size_t start = 0;
            bool ok = true;
            for (int k = 0; k < 4 && ok; ++k) {
                const size_t comma = v.find(',', start);
                const bool last = k == 3;
                // The first three numbers must end at a comma and the fourth must not, which
                // forces exactly four parts: in "120,0,0" the third finds no comma, and in
                // "1,2,3,4,5" the fourth still finds one.
                if (last != (comma == std::string::npos)) ok = false;
                const std::string part = v.substr(start, last ? std::string::npos : comma - start);
                ok = ok && ParseNumber(part, px[size_t(k)]) && px[size_t(k)] >= 0 && px[size_t(k)] <= 4096;
                start = comma + 1;
            }
            if (!ok) {
                r.error = fmt::format("option --safe-area: '{}' is not four pixel insets like 120,0,0,40", v);
                return r;
            }
            o.safeArea = px;
        } else if (a == "--window") {
            if (!value(v)) return r;
            const auto x = v.find('x');
            int w = 0, h = 0;
            // Split at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves
            // "720x2" as the height and is refused.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                r.error = fmt::format("option --window: '{}' is not a size like 1280x720", v);
                return r;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--frame-dt") {
            if (!value(v)) return r;
            float dt = 0;
            // Both bounds are allowed. A fraction such as 1/60 is refused, because parsing stops
            // at the slash; it has to be written as 0.0166667.
            if (!ParseNumber(v, dt) || dt < kMinFrameDt || dt > kMaxFrameDt) {
                r.error = fmt::format("option --frame-dt: '{}' is not a step between {} and {} second", v,
                                      kMinFrameDt, kMaxFrameDt);
                return r;
            }
            o.frameDt = dt;
        } else if (a == "--data-dir") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "option --data-dir: the folder name is empty";
                return r;
            }
            o.dataDir = v;
        } else if (a == "--settings") {
            if (!value(v)) return r;
            o.settingsFile = v;
        } else if (a == "--seconds") {
            if (!value(v)) return r;
            float s = 0;
            if (!ParseNumber(v, s) || s < 0.f) {
                r.error = fmt::format("option --seconds: '{}' is not a number of seconds", v);
                return r;
            }
            o.seconds = s;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            int n = 0;
            if (!ParseNumber(v, n) || n < 0) {
                r.error = fmt::format("option --frames: '{}' is not a frame count", v);
                return r;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            unsigned s = 0;
            // Parsed as unsigned, so "-1" is refused. 0 is a seed like the others, since RunGame
            // tests whether the option is set and not its value.
            if (!ParseNumber(v, s)) {
                r.error = fmt::format("option --seed: '{}' is not a whole number", v);
                return r;
            }
            o.seed = s;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--scenario") {
            if (!value(v)) return r;
            o.scenario = v;
        } else if (a == "--sdk") {
            if (!value(v)) return r;
            const auto eq = v.find('=');
            // The first '=' is the cut, so "a=b=c" sets a to "b=c" and "a=" sets it to empty text;
            // with '=' in front there is no key.
            if (eq == std::string::npos || eq == 0) {
                r.error = fmt::format("option --sdk: '{}' is not KEY=VALUE", v);
                return r;
            }
            o.sdk.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--remote-config") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "option --remote-config: the file name is empty";
                return r;
            }
            o.sdk.emplace_back("sdk.firebase.remoteConfigFile", v);
        } else if (a == "--country") {
            if (!value(v)) return r;
            // The casts matter: isalpha is undefined for a negative char, which a byte of
            // non-ASCII text can be. The letters are passed on in the case they were typed.
            if (v.size() != 2 || !std::isalpha((unsigned char)v[0]) || !std::isalpha((unsigned char)v[1])) {
                r.error = fmt::format("option --country: '{}' is not a two-letter country code", v);
                return r;
            }
            o.sdk.emplace_back("sdk.ads.country", v);
        } else if (a == "--ad-fill") {
            if (!value(v)) return r;
            float f = 0;
            if (!ParseNumber(v, f) || f < 0.f || f > 1.f) {
                r.error = fmt::format("option --ad-fill: '{}' is not a fill rate from 0 to 1", v);
                return r;
            }
            // The parsed number serves only the range test; the text as typed goes to both keys.
            o.sdk.emplace_back("sdk.ads.fill", v);
            o.sdk.emplace_back("sdk.admob.fill", v);
        } else {
            r.error = fmt::format("unknown option '{}' (see --help)", a);
            return r;
        }
    }
    // From here on a later check overwrites an earlier message, so of several conflicts the last
    // one is reported.
    if (o.headless && o.offscreen) r.error = "options --headless and --offscreen exclude each other";
    if (o.autoplay && o.scenario) r.error = "options --autoplay and --scenario exclude each other";
    if (o.safeArea) {
        const auto& s = *o.safeArea;
        // Headless screens are 1920x1080; a window is the size asked for.
        const int w = o.headless ? 1920 : o.windowWidth, h = o.headless ? 1080 : o.windowHeight;
        // Opposite insets share an axis, so they are added. In the default 1280x720 window, left
        // 120 and right 0 make 120, within 1280 - 64 = 1216; top and bottom together may take 656.
        if (s[0] + s[2] > w - 64 || s[1] + s[3] > h - 64)
            r.error = fmt::format("option --safe-area: the insets leave less than 64 pixels of a {}x{} screen", w, h);
    }
    if (o.headless && o.gles) r.error = "option --gles needs rendering (--offscreen or a window), not --headless";
    return r;
}

}  // namespace app
