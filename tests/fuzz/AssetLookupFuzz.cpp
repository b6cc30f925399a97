// libFuzzer target: any request path resolves to an entry of the table, one of the candidates
// the lookup rules allow, with a content type; nothing crashes or reads out of bounds.
#include "src/lib/AssetLookup.h"

#include <cstdlib>
#include <string>

using karvaleescapedesktop_lib::AssetEntry;
using karvaleescapedesktop_lib::AssetLookup;

namespace {

const uint8_t kNoBytes[1] = {};
const AssetEntry kTable[] = {
    {"/icon.svg", kNoBytes, 0, 0},
    {"/karvaleescape/Build/kvpc.loader.js", kNoBytes, 0, 0},
    {"/karvaleescape/.DS_Store", kNoBytes, 0, 0},
    {"/assets/index-DGchdOeE.js", kNoBytes, 0, 0},
    {"/karvaleescape/LOADING.png", kNoBytes, 0, 0},
    {"/karvaleescape/index.html", kNoBytes, 0, 0},
    {"/karvaleescape/Build/kvpc.data.kvweb", kNoBytes, 0, 0},
    {"/index.html", kNoBytes, 0, 0},
    {"/assets/index-BXphVOwc.css", kNoBytes, 0, 0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string request(reinterpret_cast<const char*>(data), size);
    const AssetLookup lookup(kTable);
    size_t fallbacks = 0;
    const AssetEntry* entry = lookup.Resolve(request, [&](std::string_view requested, std::string_view next) {
        if (requested != AssetLookup::StripQuery(request) || next.empty()) std::abort();
        ++fallbacks;
    });
    if (entry == nullptr || fallbacks > 3) std::abort();
    if (fallbacks == 3 && entry->path != AssetLookup::kFrontPage) std::abort();
    if (AssetLookup::ContentTypeFor(request).empty()) std::abort();
    return 0;
}
