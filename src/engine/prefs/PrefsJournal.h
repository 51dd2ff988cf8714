#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A stored preference: an integer (SetInt and SetLong share it), a float or a string.
using PrefsValue = std::variant<int64_t, float, std::string>;

// What one change of the preferences does. The numbers are on players' disks: never renumber.
enum class PrefsOp : uint8_t { Set = 1, Delete = 2, DeleteAll = 3 };

// One change as the journal keeps it. `seq` numbers the changes of a database from 1 on, in the order
// they were made; `key` is empty for DeleteAll and `value` matters for Set only.
struct PrefsChange {
    uint64_t seq = 0;
    PrefsOp op = PrefsOp::Set;
    std::string key;
    PrefsValue value;
};

// The preferences journal: an append-only file of framed records, one per change, written before the
// change reaches the database. A record is
//     u32 body length | u32 CRC-32 of the body | body
// with the body
//     u64 seq | u8 op | u8 type (0 none, 1 integer, 2 float, 3 string) | u32 key length | key | value
// where the value is 8 bytes of integer, 4 bytes of float bits, the rest of the body for a string, or
// nothing; every number little-endian.
class PrefsJournal {
public:
    // Appends the record of one change to `out`; `value` is read for PrefsOp::Set only.
    static void AppendRecord(std::string& out, uint64_t seq, PrefsOp op, std::string_view key,
                             const PrefsValue* value);

    struct Scan {
        std::vector<PrefsChange> changes;
        // The bytes up to the end of the last whole record: where the next record goes.
        size_t goodBytes = 0;
        // True when bytes follow the last whole record (a record cut short or damaged).
        bool torn = false;
    };
    // Reads records from the start until the end or the first record that is cut short or fails its
    // checksum; nothing after that is trusted.
    static Scan Read(std::string_view bytes);

    static uint32_t Checksum(std::string_view bytes);
};

}  // namespace engine
