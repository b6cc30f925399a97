/*
 * Exposes BrotliDecoder as a GObject input stream, so GIO callers can pull decoded bytes.
 * Synchronous and asynchronous reads share one Read function, and the decoder lives from
 * NewBrotliInputStream until the object is finalized.
 */
#include "src/lib/BrotliInputStream.h"

#include "src/lib/BrotliDecoder.h"

namespace karvaleescapedesktop_lib {
namespace {

// The parent must stay the first member, because GObject casts between the two pointers. GObject
// allocates the instance without running C++ constructors, hence the raw decoder pointer.
struct KvBrotliInputStream {
    GInputStream parent;
    BrotliDecoder* decoder;
};

struct KvBrotliInputStreamClass {
    GInputStreamClass parentClass;
};

// The macro generates the type function and the parent class pointer, and expects class_init and
// init functions with this exact prefix.
G_DEFINE_TYPE(KvBrotliInputStream, kv_brotli_input_stream, G_TYPE_INPUT_STREAM)

KvBrotliInputStream* Self(gpointer object) {
    return reinterpret_cast<KvBrotliInputStream*>(object);
}

gssize Read(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable, GError** error) {
    // Cancellation is checked before decoding, so a cancelled read consumes no input.
    if (g_cancellable_set_error_if_cancelled(cancellable, error)) return -1;
    BrotliDecoder* decoder = Self(stream)->decoder;
    const int64_t n = decoder->Read(std::span<uint8_t>(static_cast<uint8_t*>(buffer), count));
    if (n < 0) {
        // The "%s" keeps a percent sign in the decoder's message from being read as a format.
        g_set_error(error, G_IO_ERROR, G_IO_ERROR_INVALID_DATA, "%s", decoder->Error().c_str());
        return -1;
    }
    return static_cast<gssize>(n);
}

// WebKit reads a scheme response asynchronously, in small reads. GIO's default would send each
// one to a worker thread and back; decoding a read's worth takes microseconds, so it is done
// right here and only the completion goes through the main loop.
void ReadAsync(GInputStream* stream, void* buffer, gsize count, int, GCancellable* cancellable,
               GAsyncReadyCallback callback, gpointer data) {
    GTask* task = g_task_new(stream, cancellable, callback, data);
    GError* error = nullptr;
    const gssize n = Read(stream, buffer, count, cancellable, &error);
    if (n < 0)
        g_task_return_error(task, error);
    else
        g_task_return_int(task, n);
    // Drops only this function's reference; the task keeps itself alive until its callback has
    // run.
    g_object_unref(task);
}

gssize ReadFinish(GInputStream*, GAsyncResult* result, GError** error) {
    // Hands over the byte count, or moves the stored error to the caller and returns -1.
    return g_task_propagate_int(G_TASK(result), error);
}

gboolean Close(GInputStream*, GCancellable*, GError**) {
    // There is no file or socket to close; the decoder's memory is released in Finalize.
    return TRUE;
}

void Finalize(GObject* object) {
    delete Self(object)->decoder;
    // Chaining up comes last, after this type's own member is gone.
    G_OBJECT_CLASS(kv_brotli_input_stream_parent_class)->finalize(object);
}

void kv_brotli_input_stream_class_init(KvBrotliInputStreamClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    G_INPUT_STREAM_CLASS(klass)->read_fn = Read;
    G_INPUT_STREAM_CLASS(klass)->read_async = ReadAsync;
    G_INPUT_STREAM_CLASS(klass)->read_finish = ReadFinish;
    G_INPUT_STREAM_CLASS(klass)->close_fn = Close;
}

void kv_brotli_input_stream_init(KvBrotliInputStream* self) {
    // A null decoder lets Finalize run even if none was attached, since deleting null does
    // nothing.
    self->decoder = nullptr;
}

}  // namespace

GInputStream* NewBrotliInputStream(const AssetEntry& entry) {
    auto* stream = Self(g_object_new(kv_brotli_input_stream_get_type(), nullptr));
    stream->decoder =
        new BrotliDecoder(std::span<const uint8_t>(entry.compressed, entry.compressedSize), entry.size);
    return G_INPUT_STREAM(stream);
}

}  // namespace karvaleescapedesktop_lib
