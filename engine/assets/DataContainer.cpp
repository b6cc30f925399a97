/*
 * Turns the bytes of a container into a checked table of entries, then serves lookups and payload
 * spans from it. The two Parse overloads go through ParseOwned, which keeps the buffer, while View
 * goes straight to ParseRecords and borrows it. ParseRecords does the checking, so Find and Bytes
 * can work without further checks on the file's numbers.
 */
#include "engine/assets/DataContainer.h"

#include <algorithm>
#include <cstring>

namespace kv {
namespace {

// Does no bounds check: the caller makes sure that four bytes exist at `at`. Each byte is widened
// before its shift, so a high top byte cannot land in the sign bit of an int.
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Returning nullopt lets a parser report and leave in one statement; a null `error` just drops the
// message.
std::nullopt_t Fail(std::string* error, std::string message) {
    if (error != nullptr) *error = "data container: " + std::move(message);
    return std::nullopt;
}

}  // namespace

std::optional<DataContainer> DataContainer::Parse(std::span<const uint8_t> bytes, std::string* error) {
    return ParseOwned(std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.size()), error);
}

std::optional<DataContainer> DataContainer::Parse(std::vector<uint8_t>&& bytes, std::string* error) {
    return ParseOwned(std::move(bytes), error);
}

std::optional<DataContainer> DataContainer::View(std::span<const uint8_t> bytes, std::string* error) {
    return ParseRecords(bytes, error);
}

std::optional<DataContainer> DataContainer::ParseOwned(std::vector<uint8_t> owned, std::string* error) {
    auto container = ParseRecords(owned, error);
    if (!container) return std::nullopt;
    // The vector's heap block does not move with the vector, so the span stays on it.
    container->owned = std::move(owned);
    // ParseRecords left the span on the parameter's buffer. Now that the buffer has moved, the
    // span is taken again from the member that owns it.
    container->bytes = container->owned;
    return container;
}

std::optional<DataContainer> DataContainer::ParseRecords(std::span<const uint8_t> bytes, std::string* error) {
    // 16 signature bytes plus the 4-byte header size make 20, which is also where the first record
    // starts.
    constexpr size_t kFixedSize = kMagic.size() + 4;
    if (bytes.size() < kFixedSize) {
        return Fail(error, "file is " + std::to_string(bytes.size()) + " bytes, shorter than its header");
    }
    if (std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
        return Fail(error, "missing the \"KarvaleData_1.0\" signature");
    }
    const uint32_t headerSize = ReadU32(bytes, kMagic.size());
    // A header size of exactly 20 passes and gives a container with no entries.
    if (headerSize < kFixedSize || headerSize > bytes.size()) {
        return Fail(error, "header size " + std::to_string(headerSize) + " outside the file of " +
                               std::to_string(bytes.size()) + " bytes");
    }

    DataContainer container;
    size_t at = kFixedSize;
    while (at < headerSize) {
        // The loop condition keeps `at` below headerSize, so this subtraction cannot wrap.
        if (headerSize - at < 12) {
            return Fail(error, "record at byte " + std::to_string(at) + " is cut off by the header end");
        }
        DataEntry entry;
        entry.offset = ReadU32(bytes, at);
        entry.size = ReadU32(bytes, at + 4);
        const uint32_t nameLength = ReadU32(bytes, at + 8);
        at += 12;
        // Comparing with the room left avoids adding an unchecked length to `at`. With headerSize
        // 60 and `at` 32, a name of 28 bytes fits and one of 29 is refused.
        if (nameLength > headerSize - at) {
            return Fail(error, "name of the record at byte " + std::to_string(at - 12) + " runs past the header end");
        }
        entry.name.assign(reinterpret_cast<const char*>(bytes.data() + at), nameLength);
        at += nameLength;
        // The sum needs 64 bits: offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32 bits
        // and pass.
        if (static_cast<uint64_t>(entry.offset) + entry.size > bytes.size()) {
            return Fail(error, "\"" + entry.name + "\" (" + std::to_string(entry.size) + " bytes at " +
                                   std::to_string(entry.offset) + ") runs past the end of the file");
        }
        container.entries.push_back(std::move(entry));
    }
    // One name, one record: a second would be hidden behind the first by every lookup.
    std::vector<std::string_view> names;
    // The views point into the entries' own strings, so `entries` must not change while they are
    // in use. Sorting the views puts equal names side by side and leaves the entries in file
    // order.
    names.reserve(container.entries.size());
    for (const DataEntry& entry : container.entries) names.emplace_back(entry.name);
    std::sort(names.begin(), names.end());
    if (auto twice = std::adjacent_find(names.begin(), names.end()); twice != names.end()) {
        return Fail(error, "\"" + std::string(*twice) + "\" is the name of two records");
    }
    container.bytes = bytes;
    return container;
}

const DataEntry* DataContainer::Find(std::string_view name) const {
    for (const DataEntry& entry : entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// The range was checked against this container's bytes during parsing; an entry from another
// container has no such guarantee here.
std::span<const uint8_t> DataContainer::Bytes(const DataEntry& entry) const {
    return bytes.subspan(entry.offset, entry.size);
}

}  // namespace kv
