#pragma once
// RemoteValueSource: where the remote switches come from. The local source
// reads the settings ("remoteConfig.<key>"); a completed remote-configuration
// fetch can hand over its own source with the fetched values.
//
// The typed reads (Fetch*) are the only way the switch table reads a value:
// each returns the given default when the key is missing or its value cannot
// be read as the asked type, and each logs exactly one line.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

class RemoteValueSource {
public:
    virtual ~RemoteValueSource() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    // Each is empty when the key is missing or its value does not read as that type.
    virtual std::optional<bool> GetBool(const std::string& key) const = 0;
    virtual std::optional<double> GetNumber(const std::string& key) const = 0;
    // Any present value reads as text (JSON text for arrays and objects).
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    // A JSON array of strings, given as an array or as its text.
    virtual std::optional<std::vector<std::string>> GetStringList(const std::string& key) const = 0;

    bool FetchBool(const std::string& key, bool defaultValue) const;
    // The number truncated toward zero (clamped to the int32 range).
    std::int32_t FetchInt(const std::string& key, std::int32_t defaultValue) const;
    std::string FetchString(const std::string& key, const std::string& defaultValue) const;
    std::vector<std::string> FetchStringList(const std::string& key,
                                             const std::vector<std::string>& defaultValue) const;
};

// Values held in one JSON object, keyed by the exact remote key names.
// Text values convert the way the remote service converts them ("true",
// "75.9", "[\"a\",\"b\"]"); a JSON null counts as missing.
class JsonRemoteValues : public RemoteValueSource {
public:
    explicit JsonRemoteValues(nlohmann::json values = nlohmann::json::object());

    bool HasKey(const std::string& key) const override;
    std::optional<bool> GetBool(const std::string& key) const override;
    std::optional<double> GetNumber(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    std::optional<std::vector<std::string>> GetStringList(const std::string& key) const override;

protected:
    // The object the reads look into; the local source re-reads the settings each time.
    virtual nlohmann::json Values() const { return values_; }

private:
    nlohmann::json values_;
};

// The local remote-configuration values: the settings object "remoteConfig",
// read live, so a changed settings value shows at the next read.
class LocalRemoteValues : public JsonRemoteValues {
protected:
    nlohmann::json Values() const override;
};

}  // namespace game
