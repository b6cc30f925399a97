/*
 * Collects named byte blocks in memory and serialises them into one container: magic, header size,
 * an entry for each block, then the payloads. Add keeps names unique and non-empty; Write changes
 * nothing in the writer, computes all sizes first and then emits the bytes in one pass.
 */
#include "tools/pack/DataContainerWriter.h"

#include "engine/assets/DataContainer.h"

#include <limits>

namespace kv {
namespace {

// Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

bool DataContainerWriter::Add(std::string name, std::vector<uint8_t> bytes, std::string* error) {
    if (name.empty()) {
        if (error != nullptr) *error = "data container: an inner file needs a name";
        return false;
    }
    for (const Item& item : items) {
        if (item.name == name) {
            if (error != nullptr) *error = "data container: \"" + name + "\" is added twice";
            return false;
        }
    }
    items.push_back({std::move(name), std::move(bytes)});
    return true;
}

std::optional<std::vector<uint8_t>> DataContainerWriter::Write(std::string* error) const {
    uint64_t headerSize = DataContainer::kMagic.size() + 4;
    uint64_t total = 0;
    for (const Item& item : items) {
        // An entry is three 32-bit numbers plus the name without a terminator, so a five-letter
        // name takes 17 bytes.
        headerSize += 12 + item.name.size();
        total += item.bytes.size();
    }
    total += headerSize;
    // The sums are 64-bit so that they cannot wrap before this test; the narrowing casts below
    // depend on it.
    if (total > std::numeric_limits<uint32_t>::max()) {
        if (error != nullptr) *error = "data container: " + std::to_string(total) + " bytes exceed 4 GiB";
        return std::nullopt;
    }

    std::vector<uint8_t> out;
    out.reserve(total);
    out.insert(out.end(), DataContainer::kMagic.begin(), DataContainer::kMagic.end());
    AppendU32(out, static_cast<uint32_t>(headerSize));
    // Offsets count from the start of the container, so the first payload begins at headerSize.
    // The payload loop must keep the same item order as this one.
    uint64_t offset = headerSize;
    for (const Item& item : items) {
        AppendU32(out, static_cast<uint32_t>(offset));
        AppendU32(out, static_cast<uint32_t>(item.bytes.size()));
        AppendU32(out, static_cast<uint32_t>(item.name.size()));
        out.insert(out.end(), item.name.begin(), item.name.end());
        offset += item.bytes.size();
    }
    for (const Item& item : items) out.insert(out.end(), item.bytes.begin(), item.bytes.end());
    return out;
}

}  // namespace kv
