// DataContainer: read-only view of the game's data container, the one file that carries every
// inner data file (scenes, asset bundles, "boot.config", ...) of a build.
//
// Layout, all numbers little-endian:
//   16 bytes   "KarvaleData_1.0" and a zero byte
//   u32        header size: bytes from the start of the file to the end of the last record
//   records    u32 offset, u32 size, u32 name length, then the name (no terminator)
// Offsets count from the start of the file. Every record must lie inside the header and every
// payload inside the file, and no two records may share a name; anything else is rejected by
// Parse with a readable reason. Payloads carry no checksum of their own: the shipped container
// travels inside a gzip stream, whose CRC-32 the web view checks as it inflates.
//
// Ownership: a parsed container owns its bytes: Parse(span) copies them, so the caller's buffer may
// go away right after it; Parse(vector&&) takes the buffer over without a copy (for large files). Entries and
// the spans returned by Bytes stay valid as long as the container lives (moving it keeps them valid: the byte
// buffer moves with it). View(span) owns nothing: the caller keeps the bytes alive for as long as
// the container is used (an inner container read straight out of an outer one, without a copy).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct DataEntry {
    std::string name;
    uint32_t offset = 0;  // from the start of the container, in bytes
    uint32_t size = 0;    // in bytes
};

class DataContainer {
public:
    // Moves keep the spans valid; a copy would leave them on the original's bytes.
    DataContainer(const DataContainer&) = delete;
    DataContainer& operator=(const DataContainer&) = delete;
    DataContainer(DataContainer&&) = default;
    DataContainer& operator=(DataContainer&&) = default;

    static constexpr std::string_view kMagic{"KarvaleData_1.0\0", 16};

    // Returns nothing and fills *error (when given) if the bytes are not a well-formed container.
    static std::optional<DataContainer> Parse(std::span<const uint8_t> bytes, std::string* error);
    static std::optional<DataContainer> Parse(std::vector<uint8_t>&& bytes, std::string* error);
    static std::optional<DataContainer> View(std::span<const uint8_t> bytes, std::string* error);

    // First entry with exactly this name, or nullptr.
    const DataEntry* Find(std::string_view name) const;
    // `entry` must come from this container's Entries() or Find().
    std::span<const uint8_t> Bytes(const DataEntry& entry) const;
    const std::vector<DataEntry>& Entries() const { return entries; }

private:
    DataContainer() = default;
    static std::optional<DataContainer> ParseOwned(std::vector<uint8_t> bytes, std::string* error);
    static std::optional<DataContainer> ParseRecords(std::span<const uint8_t> bytes, std::string* error);

    std::vector<uint8_t> owned;      // empty for a view
    std::span<const uint8_t> bytes;  // the whole file: `owned`, or the viewed bytes
    std::vector<DataEntry> entries;
};

}  // namespace kv
