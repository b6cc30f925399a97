// DataContainerWriter: builds the data container that engine/assets/DataContainer reads.
// Payloads follow the header in the order they were added, without padding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv {

class DataContainerWriter {
public:
    // Refuses (false + *error) an empty or duplicate name.
    bool Add(std::string name, std::vector<uint8_t> bytes, std::string* error);
    // Fails when the container would pass the 4 GiB that its 32-bit offsets can address.
    std::optional<std::vector<uint8_t>> Write(std::string* error) const;

private:
    struct Item {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Item> items;
};

}  // namespace kv
