/*
 * Wraps byte buffers with GzipWrap, then parses and inflates the result with InspectGzip, so
 * header fields and payload are both checked against what went in.
 */
#include "tools/pack/GzipWrapper.h"
#include "tests/pack/GzipHeader.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(GzipWrapper, HeaderCarriesNameAndCommentAndInflatesBack) {
    std::vector<uint8_t> input(300000);
    // The fixed seed gives the same bytes on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (auto& byte : input) byte = static_cast<uint8_t>(random() % 7);  // compressible but not trivial

    std::string error;
    auto wrapped = kv::GzipWrap(input, "build.wasm", &error);
    ASSERT_TRUE(wrapped) << error;
    // Ten bytes is the fixed part of a gzip header; stopping here keeps the indexing below in
    // range.
    ASSERT_GE(wrapped->size(), 10u);
    EXPECT_EQ((*wrapped)[0], 0x1F);
    EXPECT_EQ((*wrapped)[1], 0x8B);
    EXPECT_EQ((*wrapped)[2], 0x08);
    // FNAME is 0x08 and FCOMMENT 0x10; masking with 0x18 leaves other flags unchecked.
    EXPECT_EQ((*wrapped)[3] & 0x18, 0x18) << "FNAME and FCOMMENT flags";

    auto contents = kv::test::InspectGzip(*wrapped);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->name, "build.wasm");
    EXPECT_EQ(contents->comment, "KarvaleWeb Compressed Content (gzip)");
    EXPECT_EQ(contents->bytes, input);
}

TEST(GzipWrapper, IncompressibleAndEmptyInputsRoundTrip) {
    std::vector<uint8_t> noise(1 << 20);
    std::mt19937 random(11);
    for (auto& byte : noise) byte = static_cast<uint8_t>(random());
    // Empty input must still give a stream that inflates to zero bytes, not a failure.
    for (const auto& input : {noise, std::vector<uint8_t>{}}) {
        std::string error;
        auto wrapped = kv::GzipWrap(input, "webgl.data", &error);
        ASSERT_TRUE(wrapped) << error;
        auto contents = kv::test::InspectGzip(*wrapped);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->bytes, input);
    }
}

}  // namespace
