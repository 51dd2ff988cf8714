/*
 * Turns preference changes into checksummed byte records and back. AppendRecord lays out a body,
 * then frames it with its length and Checksum; Read walks the frames from the front and passes
 * each body whose checksum matches to DecodeBody. Both directions share the type tags and
 * little-endian helpers, so a change to a field's order or width must be made on both sides. No
 * state is kept between calls.
 */
#include "engine/prefs/PrefsJournal.h"

#include <array>
#include <bit>

namespace engine {

namespace {

constexpr size_t kHeaderBytes = 8;
// seq, op, type, key length.
constexpr size_t kBodyFixedBytes = 8 + 1 + 1 + 4;
// Far above any preference; a length beyond it is damage, not a record.
constexpr uint32_t kMaxBodyBytes = 1u << 30;

constexpr uint8_t kNoValue = 0;
constexpr uint8_t kInteger = 1;
constexpr uint8_t kFloat = 2;
constexpr uint8_t kString = 3;

// Entry i is the CRC register after byte i has gone through eight shifts of the reflected
// polynomial, so Checksum needs one lookup per byte.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

void PutNumber(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Callers check first that `at + count` lies within `bytes`. The cast to unsigned char keeps a
// byte such as 0xFF from sign-extending over the higher bytes.
uint64_t GetNumber(std::string_view bytes, size_t at, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= uint64_t{static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)])} << (8 * i);
    return value;
}

// Decodes one body; false when its fields do not add up (a record of another version or damage that
// the checksum missed).
bool DecodeBody(std::string_view body, PrefsChange& change) {
    // Eight zero bytes frame an empty body whose checksum, 0, matches; this test is what rejects
    // them.
    if (body.size() < kBodyFixedBytes) return false;
    change.seq = GetNumber(body, 0, 8);
    const auto op = static_cast<uint8_t>(body[8]);
    const auto type = static_cast<uint8_t>(body[9]);
    const uint64_t keyBytes = GetNumber(body, 10, 4);
    // Compared by subtraction, which cannot wrap after the size test: a 20-byte body leaves 6
    // bytes for key and value.
    if (keyBytes > body.size() - kBodyFixedBytes) return false;
    change.key.assign(body.substr(kBodyFixedBytes, keyBytes));
    const std::string_view value = body.substr(kBodyFixedBytes + keyBytes);
    switch (op) {
        case static_cast<uint8_t>(PrefsOp::Set):
            change.op = PrefsOp::Set;
            if (type == kInteger && value.size() == 8) {
                change.value = static_cast<int64_t>(GetNumber(value, 0, 8));
            } else if (type == kFloat && value.size() == 4) {
                change.value = std::bit_cast<float>(static_cast<uint32_t>(GetNumber(value, 0, 4)));
            } else if (type == kString) {
                change.value = std::string(value);
            } else {
                return false;
            }
            return true;
        case static_cast<uint8_t>(PrefsOp::Delete):
            change.op = PrefsOp::Delete;
            return type == kNoValue && value.empty();
        case static_cast<uint8_t>(PrefsOp::DeleteAll):
            change.op = PrefsOp::DeleteAll;
            return type == kNoValue && value.empty() && keyBytes == 0;
        default:
            return false;
    }
}

}  // namespace

uint32_t PrefsJournal::Checksum(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = kCrcTable[(c ^ static_cast<unsigned char>(b)) & 0xffu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PrefsJournal::AppendRecord(std::string& out, uint64_t seq, PrefsOp op, std::string_view key,
                                const PrefsValue* value) {
    const size_t start = out.size();
    // Reserves the header, since length and checksum are known only once the body is written.
    out.append(kHeaderBytes, '\0');
    PutNumber(out, seq, 8);
    out.push_back(static_cast<char>(op));
    uint8_t type = kNoValue;
    // The tag is the variant index plus one, so reordering the alternatives of PrefsValue would
    // change the meaning of stored records.
    if (op == PrefsOp::Set && value != nullptr) type = static_cast<uint8_t>(value->index() + 1);
    out.push_back(static_cast<char>(type));
    PutNumber(out, key.size(), 4);
    out.append(key);
    if (type == kInteger) {
        PutNumber(out, static_cast<uint64_t>(std::get<int64_t>(*value)), 8);
    } else if (type == kFloat) {
        PutNumber(out, std::bit_cast<uint32_t>(std::get<float>(*value)), 4);
    } else if (type == kString) {
        out.append(std::get<std::string>(*value));
    }
    // The view points into `out`, so nothing may be appended while it is in use.
    const std::string_view body = std::string_view(out).substr(start + kHeaderBytes);
    const uint32_t crc = Checksum(body);
    std::string header;
    PutNumber(header, body.size(), 4);
    PutNumber(header, crc, 4);
    out.replace(start, kHeaderBytes, header);
}

PrefsJournal::Scan PrefsJournal::Read(std::string_view bytes) {
    Scan scan;
    size_t at = 0;
    while (bytes.size() - at >= kHeaderBytes) {
        const uint64_t bodyBytes = GetNumber(bytes, at, 4);
        const auto crc = static_cast<uint32_t>(GetNumber(bytes, at + 4, 4));
        // Checked before the body is cut out, so a damaged length ends the scan instead of
        // yielding a shortened body.
        if (bodyBytes > kMaxBodyBytes || bodyBytes > bytes.size() - at - kHeaderBytes) break;
        const std::string_view body = bytes.substr(at + kHeaderBytes, bodyBytes);
        PrefsChange change;
        // Leaves `at` at the start of the bad record. If a 32-byte record is followed by a damaged
        // one, goodBytes is 32 and torn is true.
        if (Checksum(body) != crc || !DecodeBody(body, change)) break;
        scan.changes.push_back(std::move(change));
        at += kHeaderBytes + bodyBytes;
    }
    scan.goodBytes = at;
    scan.torn = at != bytes.size();
    return scan;
}

}  // namespace engine
