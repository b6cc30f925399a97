// BrotliInputStream: a GInputStream over one embedded table entry that decodes on demand.
// WebKit pulls a scheme response in small reads; decoding only what each read asks for keeps a
// large build file out of memory and keeps the window responsive while it streams. A corrupt
// entry turns into a G_IO_ERROR on the read, which WebKit reports as a failed load.
#pragma once

#include "src/lib/EmbeddedAssets.h"

#include <gio/gio.h>

namespace karvaleescapedesktop_lib {

// A new stream (full reference) over `entry`, which must outlive it (table entries live for the
// whole process).
GInputStream* NewBrotliInputStream(const AssetEntry& entry);

}  // namespace karvaleescapedesktop_lib
