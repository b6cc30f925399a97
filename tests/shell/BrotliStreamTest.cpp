// The on-demand Brotli decoder and the GInputStream that WebKit reads a response from.
#include "src/lib/BrotliDecoder.h"
#include "src/lib/BrotliInputStream.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace karvaleescapedesktop_lib {
namespace {

// Each run of 251 bytes holds 200 patterned bytes, which compress well, then 51 random ones, which
// do not. The fixed seed gives every test the same 200000 bytes.
std::vector<uint8_t> SampleInput() {
    std::vector<uint8_t> input(200000);
    std::mt19937 random(3);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<uint8_t>(i % 251 < 200 ? i % 13 : random());
    return input;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& input) {
    // The size starts as the buffer's capacity, and the encoder overwrites it with the number of
    // bytes written. The resize then cuts off the unused tail, so the decoder is handed the stream
    // and nothing after it.
    std::vector<uint8_t> out(BrotliEncoderMaxCompressedSize(input.size()) + 16);
    size_t size = out.size();
    EXPECT_TRUE(
        BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, input.size(), input.data(), &size, out.data()));
    out.resize(size);
    return out;
}

TEST(BrotliDecoder, SmallUnevenReadsRebuildTheFile) {
    const auto input = SampleInput();
    const auto compressed = Compress(input);
    BrotliDecoder decoder(compressed, input.size());
    std::vector<uint8_t> output;
    uint8_t buffer[97];
    // Read sizes run 1, 2, up to 97 and then start at 1 again, because 97 % 97 + 1 is 1. The size
    // never exceeds the buffer and is never zero, so a result of 0 can only mean the end.
    for (size_t step = 1;; step = step % 97 + 1) {
        const int64_t n = decoder.Read(std::span<uint8_t>(buffer, step));
        ASSERT_GE(n, 0) << decoder.Error();
        if (n == 0) break;
        output.insert(output.end(), buffer, buffer + n);
    }
    EXPECT_EQ(output, input);
    EXPECT_EQ(decoder.Read(std::span<uint8_t>(buffer, 5)), 0) << "stays at the end";
}

TEST(BrotliDecoder, BrokenStreamsAndWrongSizesAreErrors) {
    const auto input = SampleInput();
    const auto good = Compress(input);
    // Brotli carries no checksum, so only damage that breaks the stream's structure is detectable;
    // overwriting the tail with 0xFF does.
    auto corrupt = good;
    // The first eight bytes stay intact, so decoding starts as it does on the good stream and
    // meets the damage later.
    std::fill(corrupt.begin() + 8, corrupt.end(), 0xFF);
    const std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        uint64_t expectedSize;
    };
    // The declared size must match exactly: the good stream holds 200000 bytes and is refused at
    // both 199999 and 200001. In the last case input and declared size are both 64, so a decoder
    // that merely copied its input would be caught.
    const Case cases[] = {
        {"corrupt", corrupt, input.size()},
        {"truncated", truncated, input.size()},
        {"longer than the table says", good, input.size() - 1},
        {"shorter than the table says", good, input.size() + 1},
        {"empty stream", {}, input.size()},
        {"not Brotli", std::vector<uint8_t>(64, 0xFF), 64},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> output;
        std::string error;
        EXPECT_FALSE(BrotliDecoder::DecodeAll(c.stream, c.expectedSize, &output, &error)) << c.what;
        EXPECT_NE(error.find("brotli"), std::string::npos) << c.what << ": " << error;
    }
}

TEST(BrotliInputStream, ServesTheFileInWebKitSizedReads) {
    const auto input = SampleInput();
    const auto compressed = Compress(input);
    // The entry takes a raw pointer into the vector, so the vector has to stay alive and unchanged
    // until the stream is released.
    const AssetEntry entry{"/x.bin", compressed.data(), compressed.size(), input.size()};
    GInputStream* stream = NewBrotliInputStream(entry);
    std::vector<uint8_t> output;
    uint8_t buffer[8192];
    for (;;) {
        GError* error = nullptr;
        // A read may return fewer bytes than asked for, so only n bytes are appended. At 8192
        // bytes a read, the input needs at least 25 reads before the one that returns 0.
        const gssize n = g_input_stream_read(stream, buffer, sizeof(buffer), nullptr, &error);
        ASSERT_GE(n, 0) << (error != nullptr ? error->message : "");
        if (n == 0) break;
        output.insert(output.end(), buffer, buffer + n);
    }
    EXPECT_EQ(output, input);
    g_object_unref(stream);
}

// WebKit reads asynchronously: one read after another from the main loop until the end or an error.
struct AsyncReading {
    // The pending read holds the addresses of this object and its buffer, so the object must stay
    // in place until the loop quits. There is no destructor: the test releases the loop and the
    // error itself.
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    uint8_t buffer[8192];
    std::vector<uint8_t> output;
    GError* error = nullptr;
    gssize last = 0;

    void Next(GInputStream* stream) {
        g_input_stream_read_async(stream, buffer, sizeof buffer, G_PRIORITY_DEFAULT, nullptr,
                                  &AsyncReading::Done, this);
    }
    static void Done(GObject* source, GAsyncResult* result, gpointer data) {
        auto* self = static_cast<AsyncReading*>(data);
        self->last = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &self->error);
        // Both the end (0) and a failure (-1) stop the loop, and last keeps which one it was.
        if (self->last <= 0) return g_main_loop_quit(self->loop);
        // The bytes are copied out before the next read is started, since that read reuses the
        // same buffer.
        self->output.insert(self->output.end(), self->buffer, self->buffer + self->last);
        self->Next(G_INPUT_STREAM(source));
    }
};

TEST(BrotliInputStream, AsynchronousReadsServeTheSameBytesAndErrors) {
    const auto input = SampleInput();
    const auto compressed = Compress(input);
    const std::vector<uint8_t> garbage(100, 0xFF);
    struct Case {
        const char* what;
        AssetEntry entry;
        bool good;
    };
    for (const Case& c : {Case{"good", {"/x.bin", compressed.data(), compressed.size(), input.size()}, true},
                          Case{"broken", {"/x.bin", garbage.data(), garbage.size(), 1000}, false}}) {
        AsyncReading reading;
        GInputStream* stream = NewBrotliInputStream(c.entry);
        // The first read is started before the loop runs. Its completion is delivered by the loop,
        // so the quit cannot come too early.
        reading.Next(stream);
        g_main_loop_run(reading.loop);
        if (c.good) {
            EXPECT_EQ(reading.last, 0) << c.what;
            EXPECT_EQ(reading.output, input) << c.what;
        } else {
            EXPECT_EQ(reading.last, -1) << c.what;
            ASSERT_NE(reading.error, nullptr) << c.what;
            EXPECT_TRUE(g_error_matches(reading.error, G_IO_ERROR, G_IO_ERROR_INVALID_DATA)) << c.what;
        }
        // Does nothing when the error is null, as after the good case.
        g_clear_error(&reading.error);
        g_object_unref(stream);
        g_main_loop_unref(reading.loop);
    }
}

TEST(BrotliInputStream, ABrokenEntryFailsTheReadWithInvalidData) {
    const std::vector<uint8_t> garbage(100, 0xFF);
    const AssetEntry entry{"/x.bin", garbage.data(), garbage.size(), 1000};
    GInputStream* stream = NewBrotliInputStream(entry);
    uint8_t buffer[8192];
    GError* error = nullptr;
    gssize n = 0;
    // Bytes decoded before the damage is noticed are allowed and dropped. The loop stops at the
    // first result that is not positive, so the error is still null at each call, as GLib
    // requires.
    while ((n = g_input_stream_read(stream, buffer, sizeof(buffer), nullptr, &error)) > 0) {
    }
    // A result of 0 would mean the broken entry had passed for a complete file.
    EXPECT_EQ(n, -1);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(g_error_matches(error, G_IO_ERROR, G_IO_ERROR_INVALID_DATA));
    g_error_free(error);
    g_object_unref(stream);
}

}  // namespace
}  // namespace karvaleescapedesktop_lib
