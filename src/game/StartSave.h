#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class PrefsStore;
}

// A saved game that a headless run starts from (--save FILE, or a session's "save FILE"): preference keys
// and their values, read from a JSON object and written into the run's store before anything reads it.
// Numbers and texts are stored as they stand (whole numbers as integers, others as floats); an object
// is stored as its record text, the form the game's own records take in the store.
class StartSave {
public:
    // Reads the file. Nothing, with the reason in `why`, when it cannot be read, is no JSON object, or
    // holds a value that is no number, text or object.
    static std::optional<StartSave> Read(const std::string& path, std::string& why);

    // Writes every key into the store.
    void WriteTo(engine::PrefsStore& store) const;
    size_t Count() const { return entries_.size(); }

private:
    using Value = std::variant<int64_t, float, std::string>;
    std::vector<std::pair<std::string, Value>> entries_;
};
