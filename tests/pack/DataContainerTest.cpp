/*
 * Builds small containers in memory with the writer, reads them back and checks that names, order
 * and payload bytes survive. The damage tests cut or overwrite those bytes and pass them through
 * both readers, which must return nothing and give a reason. Parse yields a container that owns
 * its bytes, while View points into the caller's buffer, so that buffer has to outlive the view
 * and stay unchanged. Each test builds its own bytes; the only thing shared is the constant table
 * of readers.
 */
#include "engine/assets/DataContainer.h"
#include "tools/pack/DataContainerWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// Three records with payloads of 22, 3 and 0 bytes. The zero-byte one goes last because the
// truncation test counts on it, and the corruption test patches this layout at fixed byte
// positions.
std::vector<uint8_t> SampleContainer() {
    kv::DataContainerWriter writer;
    std::string error;
    EXPECT_TRUE(writer.Add("boot.config", Text("gfx-enable-gfx-jobs=1\n"), &error));
    EXPECT_TRUE(writer.Add("Resources/default resources", Text("abc"), &error));
    EXPECT_TRUE(writer.Add("empty", {}, &error));
    return *writer.Write(&error);
}

TEST(DataContainer, RoundTripKeepsNamesOrderAndBytes) {
    const std::vector<uint8_t> file = SampleContainer();
    // The explicit length of 16 keeps the terminating zero in the comparison: 15 visible
    // characters plus one NUL. Built from the literal alone, the string would stop at 15.
    ASSERT_EQ(std::string(file.begin(), file.begin() + 16), std::string("KarvaleData_1.0\0", 16));

    std::string error;
    auto container = kv::DataContainer::Parse(std::span<const uint8_t>(file), &error);
    ASSERT_TRUE(container) << error;
    ASSERT_EQ(container->Entries().size(), 3u);
    EXPECT_EQ(container->Entries()[0].name, "boot.config");
    EXPECT_EQ(container->Entries()[1].name, "Resources/default resources");
    const kv::DataEntry* boot = container->Find("boot.config");
    ASSERT_NE(boot, nullptr);
    auto bytes = container->Bytes(*boot);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "gfx-enable-gfx-jobs=1\n");
    // A record with no payload is still found and gives an empty range, whereas an unknown name
    // gives a null pointer.
    EXPECT_TRUE(container->Bytes(*container->Find("empty")).empty());
    EXPECT_EQ(container->Find("missing"), nullptr);
}

TEST(DataContainer, OwnsItsBytesWhetherCopiedOrMovedIn) {
    std::vector<uint8_t> file = SampleContainer();
    std::string error;
    auto copied = kv::DataContainer::Parse(std::span<const uint8_t>(file), &error);
    // This has to come after the copying call, since the move leaves nothing dependable in the
    // vector.
    auto moved = kv::DataContainer::Parse(std::move(file), &error);
    file.assign(file.size(), 0xEE);  // whatever is left of the caller's buffer no longer matters
    // Pointers, because a braced list of the optionals themselves would have to copy them.
    for (auto* container : {&copied, &moved}) {
        ASSERT_TRUE(*container);
        auto bytes = (*container)->Bytes(*(*container)->Find("Resources/default resources"));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
    }
}

// A moved container keeps reading the same bytes; a view reads the caller's bytes in place.
TEST(DataContainer, MovedContainersAndViewsReadTheirBytesInPlace) {
    std::vector<uint8_t> file = SampleContainer();
    std::string error;
    auto view = kv::DataContainer::View(file, &error);
    ASSERT_TRUE(view) << error;
    auto bytes = view->Bytes(*view->Find("Resources/default resources"));
    // An address inside the vector's storage shows that the view made no copy.
    EXPECT_GE(bytes.data(), file.data());
    EXPECT_LT(bytes.data(), file.data() + file.size());

    auto owned = kv::DataContainer::Parse(std::span<const uint8_t>(file), &error);
    ASSERT_TRUE(owned);
    kv::DataContainer moved = std::move(*owned);
    // Destroying the source proves that the moved container does not lean on the object it came
    // from.
    owned.reset();
    // Same size, so the vector is overwritten in place: a container still pointing at the caller's
    // bytes would now read 0xEE instead of "abc". The earlier view does point there, so its
    // contents are gone from here on.
    file.assign(file.size(), 0xEE);
    bytes = moved.Bytes(*moved.Find("Resources/default resources"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
}

using Reader = std::optional<kv::DataContainer> (*)(std::span<const uint8_t>, std::string*);
// The Reader type selects the Parse that takes a span, so both entries can be called alike and are
// held to the same refusals.
const std::pair<const char*, Reader> kReaders[] = {{"Parse", &kv::DataContainer::Parse},
                                                   {"View", &kv::DataContainer::View}};

TEST(DataContainer, EveryTruncationIsRejectedWithAReason) {
    const std::vector<uint8_t> file = SampleContainer();
    // Cutting anywhere inside the header or the last payload must fail; the last payload ("empty")
    // is zero bytes, so the cut points end one byte before the real end.
    for (auto [name, read] : kReaders) {
        // Starts at 0, so an empty input must be refused too.
        for (size_t length = 0; length < file.size(); ++length) {
            // Fresh for each cut, so a reason left from the previous one cannot satisfy the check
            // below.
            std::string error;
            auto container = read(std::span<const uint8_t>(file.data(), length), &error);
            EXPECT_FALSE(container) << name << " accepted a file cut to " << length << " bytes";
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(DataContainer, CorruptFieldsAreRejectedWithAReason) {
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        const char* reasonPart;
    };
    // Positions are absolute: the signature fills bytes 0 to 15, the header size sits at 16, and
    // the first record's offset, size and name length follow at 20, 24 and 28. A change to the
    // format's layout has to be carried over here.
    const Case cases[] = {
        {"signature", 3, 0x58, "signature"},
        {"header size too small", 16, 4, "header size"},
        {"header size past the end", 16, 0xFFFFFFF0u, "header size"},
        {"offset past the end", 20, 0xFFFFFF00u, "past the end"},
        {"size past the end", 24, 0x7FFFFFFFu, "past the end"},
        {"name length past the header", 28, 0x10000u, "header end"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = SampleContainer();
        // Stores the value in four bytes, lowest first: 0x10000 becomes 00 00 01 00, a name length
        // of 65536. The signature case therefore replaces bytes 3 to 6 with 'X' and three zeros.
        for (int i = 0; i < 4; ++i) file[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
        for (auto [name, read] : kReaders) {
            std::string error;
            EXPECT_FALSE(read(std::span<const uint8_t>(file), &error)) << name << ": " << c.what;
            EXPECT_NE(error.find(c.reasonPart), std::string::npos) << name << ": " << c.what << ": " << error;
        }
    }
}

// Two records of one name (written by hand: the writer refuses them) are refused as a whole: a
// lookup would only ever see the first.
TEST(DataContainer, ADuplicatedRecordNameIsRejected) {
    kv::DataContainerWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Add("scenes/A.json", Text("{}"), &error));
    ASSERT_TRUE(writer.Add("scenes/B.json", Text("[]"), &error));
    std::vector<uint8_t> file = *writer.Write(&error);
    const std::string bytes(file.begin(), file.end());
    const size_t second = bytes.find("scenes/B.json");
    ASSERT_NE(second, std::string::npos);
    // "scenes/" is seven characters, so this turns the B into an A. The name keeps its length,
    // which leaves every stored size and offset valid and the duplicate as the only defect.
    file[second + 7] = 'A';
    for (auto [name, read] : kReaders) {
        EXPECT_FALSE(read(std::span<const uint8_t>(file), &error)) << name;
        EXPECT_EQ(error, "data container: \"scenes/A.json\" is the name of two records") << name;
    }
}

TEST(DataContainerWriter, RefusesEmptyAndDuplicateNames) {
    kv::DataContainerWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Add("", Text("x"), &error));
    EXPECT_TRUE(writer.Add("a", Text("x"), &error));
    // The payload differs from the first "a", so the refusal rests on the name alone.
    EXPECT_FALSE(writer.Add("a", Text("y"), &error));
    EXPECT_NE(error.find("twice"), std::string::npos);
}

}  // namespace
