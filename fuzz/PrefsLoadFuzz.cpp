// The preference file as found on disk: whatever it holds, opening it must
// end in a usable store (its entries, or empty with the file set aside), and
// what loads must save and load again unchanged.
#include <bit>
#include <fstream>

#include "engine/prefs/Prefs.h"
#include "fuzz/FuzzSupport.h"

using engine::Prefs;
using engine::PrefType;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzzsupport::ScratchDir() / "prefs.json";
    fuzzsupport::ClearScratch();
    std::ofstream(file, std::ios::binary) << fuzzsupport::AsText(data, size);

    Prefs::Open(file);
    const auto keys = Prefs::Keys();
    std::vector<std::string> values;
    for (const auto& k : keys) {
        switch (*Prefs::TypeOf(k)) {
            case PrefType::Int: values.push_back(std::to_string(Prefs::GetInt(k))); break;
            case PrefType::Float: {
                const float f = Prefs::GetFloat(k);
                values.push_back(std::to_string(std::bit_cast<uint32_t>(f)));
                break;
            }
            case PrefType::String: values.push_back(Prefs::GetString(k)); break;
        }
    }
    // Force a write of exactly what was loaded.
    Prefs::SetInt("\x01fuzz", 1);
    Prefs::DeleteKey("\x01fuzz");
    if (!Prefs::Save()) fuzzsupport::Fail("saving a loaded store failed");

    Prefs::Open(file);
    if (Prefs::Keys() != keys) fuzzsupport::Fail("keys changed across save and load");
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string again;
        switch (*Prefs::TypeOf(keys[i])) {
            case PrefType::Int: again = std::to_string(Prefs::GetInt(keys[i])); break;
            case PrefType::Float: again = std::to_string(std::bit_cast<uint32_t>(Prefs::GetFloat(keys[i]))); break;
            case PrefType::String: again = Prefs::GetString(keys[i]); break;
        }
        if (again != values[i]) fuzzsupport::Fail("a value changed across save and load");
    }
    Prefs::Close();
    return 0;
}
