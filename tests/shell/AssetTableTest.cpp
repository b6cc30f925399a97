// The embedded table as the executable carries it, and the lookup rules of the app scheme.
#include "engine/assets/DataContainer.h"
#include "src/lib/AssetLookup.h"
#include "src/lib/BrotliDecoder.h"
#include "src/lib/EmbeddedAssets.h"
#include "tests/pack/GzipHeader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace karvaleescapedesktop_lib {
namespace {

// Checks the embedded asset table from two sides. For the content, Served decompresses an entry,
// and the tests compare the result with the source files, the gzip headers, a parsed container and
// strings in the pages. For the lookup, requests go through AssetLookup::Resolve, and the entry
// found and the fallbacks reported are compared with fixed lists. Served records a failed
// decompression without stopping the caller, which goes on with whatever bytes it got.
std::vector<uint8_t> Served(const AssetEntry& entry) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(
        BrotliDecoder::DecodeAll({entry.compressed, entry.compressedSize}, entry.size, &bytes, &error))
        << entry.path << ": " << error;
    return bytes;
}

// An unknown path gives empty text, so a caller searching it for a string gets a failed
// expectation and not a null dereference.
std::string ServedText(std::string_view path) {
    const AssetEntry* entry = AssetLookup(EmbeddedAssetTable()).Find(path);
    if (entry == nullptr) return {};
    auto bytes = Served(*entry);
    return {bytes.begin(), bytes.end()};
}

TEST(AssetTable, HoldsTheTwelveFilesInTableOrder) {
    const std::vector<std::string> expected = {
        "/icon.svg",
        "/karvaleescape/Build/kvpc.loader.js",
        "/karvaleescape/.DS_Store",
        "/assets/index-DGchdOeE.js",
        "/assets/template-logo.svg",
        "/karvaleescape/LOADING.png",
        "/karvaleescape/index.html",
        "/karvaleescape/Build/kvpc.wasm.kvweb",
        "/karvaleescape/Build/kvpc.data.kvweb",
        "/karvaleescape/Build/kvpc.framework.js.kvweb",
        "/index.html",
        "/assets/index-BXphVOwc.css",
    };
    std::vector<std::string> actual;
    for (const AssetEntry& entry : EmbeddedAssetTable()) actual.emplace_back(entry.path);
    // The vectors compare element by element, so two swapped entries fail just as a missing or
    // extra file does.
    EXPECT_EQ(actual, expected);
}

TEST(AssetTable, EveryEntryDecompressesToItsSourceFile) {
    std::ifstream manifest(KV_ASSET_MANIFEST);
    ASSERT_TRUE(manifest) << KV_ASSET_MANIFEST;
    std::map<std::string, std::string> sources;
    // Each manifest line is a table path, a tab and a file name. The first getline stops at the
    // tab and the second at the line end; after the last line the first one fails and ends the
    // loop. A blank line would become part of the next path, because only a tab ends a path.
    for (std::string path, file; std::getline(manifest, path, '\t') && std::getline(manifest, file);) {
        sources[path] = file;
    }
    // The map keeps one entry per path, so a path listed twice in the manifest lowers the count
    // and is caught here.
    ASSERT_EQ(sources.size(), EmbeddedAssetTable().size());
    for (const AssetEntry& entry : EmbeddedAssetTable()) {
        // A table path the manifest lacks makes operator[] insert an empty file name. Nothing
        // opens, the source stays empty, and the comparison fails for an entry that has bytes.
        std::ifstream in(sources[std::string(entry.path)], std::ios::binary);
        const std::vector<uint8_t> source{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
        EXPECT_EQ(Served(entry), source) << entry.path;
        EXPECT_EQ(entry.size, source.size()) << entry.path;
    }
}

// These entries are compressed twice: Brotli in the table around a gzip stream. Served removes
// only the Brotli layer, so what it returns must still begin as gzip.
TEST(AssetTable, BuildFilesAreServedAsTheirGzipStreams) {
    const std::pair<const char*, const char*> files[] = {
        {"/karvaleescape/Build/kvpc.wasm.kvweb", "build.wasm"},
        {"/karvaleescape/Build/kvpc.data.kvweb", "webgl.data"},
        {"/karvaleescape/Build/kvpc.framework.js.kvweb", "build.framework.js"},
    };
    for (const auto& [path, name] : files) {
        const AssetEntry* entry = AssetLookup(EmbeddedAssetTable()).Find(path);
        ASSERT_NE(entry, nullptr) << path;
        const std::vector<uint8_t> served = Served(*entry);
        // Ten bytes is the length of gzip's fixed header. The check also guards the index reads
        // below: two magic bytes, then 8 for deflate.
        ASSERT_GE(served.size(), 10u) << path;
        EXPECT_EQ(served[0], 0x1F) << path;
        EXPECT_EQ(served[1], 0x8B) << path;
        EXPECT_EQ(served[2], 0x08) << path;
        auto gzip = kv::test::InspectGzip(served);
        ASSERT_TRUE(gzip) << path;
        EXPECT_EQ(gzip->name, name);
        EXPECT_EQ(gzip->comment, "KarvaleWeb Compressed Content (gzip)");
        // The type comes from the last extension, so the .wasm or .js before .kvweb has no effect.
        EXPECT_EQ(AssetLookup::ContentTypeFor(path), "application/octet-stream");
    }
}

TEST(AssetTable, DataFileCarriesAReadableContainerWithBootConfig) {
    const AssetEntry* entry = AssetLookup(EmbeddedAssetTable()).Find("/karvaleescape/Build/kvpc.data.kvweb");
    ASSERT_NE(entry, nullptr);
    // Three layers are opened in turn: Brotli by Served, gzip by InspectGzip, then the container,
    // which takes over the unpacked bytes by move. Each step is asserted because the next one
    // dereferences its result.
    auto gzip = kv::test::InspectGzip(Served(*entry));
    ASSERT_TRUE(gzip);
    std::string error;
    auto container = kv::DataContainer::Parse(std::move(gzip->bytes), &error);
    ASSERT_TRUE(container) << error;
    const kv::DataEntry* boot = container->Find("boot.config");
    ASSERT_NE(boot, nullptr);
    auto bytes = container->Bytes(*boot);
    const std::string text(bytes.begin(), bytes.end());
    // The newline belongs to the search text: without it a value of 40 would also match mode=4.
    // For build-guid only the key is looked for, so its value may change freely.
    EXPECT_NE(text.find("gfx-threading-mode=4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("wait-for-native-debugger=0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("hdr-display-enabled=0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("build-guid="), std::string::npos) << text;
}

TEST(AssetTable, PagesReferenceEachOther) {
    const std::string front = ServedText("/index.html");
    // The same bundle names stand in the table order test and in the lookup and content type
    // cases, so a renamed bundle has to be changed in all of them together.
    EXPECT_NE(front.find("/assets/index-DGchdOeE.js"), std::string::npos);
    EXPECT_NE(front.find("/assets/index-BXphVOwc.css"), std::string::npos);
    EXPECT_NE(front.find("<div id=\"root\"></div>"), std::string::npos);
    const std::string script = ServedText("/assets/index-DGchdOeE.js");
    EXPECT_NE(script.find("Loading KARVALE ESCAPE..."), std::string::npos);
    EXPECT_NE(script.find("\"autoplay; fullscreen\""), std::string::npos);
    const std::string game = ServedText("/karvaleescape/index.html");
    EXPECT_NE(game.find("id=\"game-canvas\""), std::string::npos);
    // This reference has no leading slash, so a browser resolves it against the page's own
    // directory, which gives the table path /karvaleescape/Build/kvpc.data.kvweb.
    EXPECT_NE(game.find("\"Build/kvpc.data.kvweb\""), std::string::npos);
    EXPECT_NE(ServedText("/karvaleescape/Build/kvpc.loader.js").find("createKarvaleInstance"),
              std::string::npos);
}

TEST(AssetLookup, ResolvesByTheRulesInOrder) {
    const AssetLookup lookup(EmbeddedAssetTable());
    // Query and fragment are cut first, then the exact path is tried, then the path with .html,
    // then with /index.html, and last the front page. So /karvaleescape/index is found at the
    // second step, while /icon.svg/ is not the key /icon.svg and falls through to the front page.
    // Keys are case-sensitive, as /ICON.SVG shows.
    const std::pair<const char*, const char*> cases[] = {
        {"/index.html", "/index.html"},
        {"/", "/index.html"},
        {"", "/index.html"},
        {"/karvaleescape/", "/karvaleescape/index.html"},
        {"/karvaleescape", "/karvaleescape/index.html"},
        {"/karvaleescape/index", "/karvaleescape/index.html"},
        {"/karvaleescape/Build/kvpc.loader.js", "/karvaleescape/Build/kvpc.loader.js"},
        {"/karvaleescape/Build/kvpc.loader.js?v=2#top", "/karvaleescape/Build/kvpc.loader.js"},
        {"/assets/index-BXphVOwc.css#x", "/assets/index-BXphVOwc.css"},
        {"/index.html?/karvaleescape/index.html", "/index.html"},
        {"/karvaleescape/StreamingAssets/x.bin", "/index.html"},
        {"/../../etc/passwd", "/index.html"},
        {"/ICON.SVG", "/index.html"},
        {"/icon.svg/", "/index.html"},
    };
    for (const auto& [request, expected] : cases) {
        const AssetEntry* entry = lookup.Resolve(request);
        ASSERT_NE(entry, nullptr) << request;
        EXPECT_EQ(entry->path, expected) << request;
    }
}

TEST(AssetLookup, LogsEachFallbackWithTheRequestAndTheNextPath) {
    const AssetLookup lookup(EmbeddedAssetTable());
    std::vector<std::pair<std::string, std::string>> log;
    // The callback gets the path that missed and the one to be tried next, so a hit itself is not
    // reported.
    auto record = [&log](std::string_view requested, std::string_view next) {
        log.emplace_back(requested, next);
    };

    lookup.Resolve("/karvaleescape/?lang=en", record);
    // The request is logged without its query but with its trailing slash, while the slash is
    // dropped before .html is appended. The second fallback hits, so there is no third record for
    // the front page.
    EXPECT_EQ(log, (std::vector<std::pair<std::string, std::string>>{
                       {"/karvaleescape/", "/karvaleescape.html"},
                       {"/karvaleescape/", "/karvaleescape/index.html"}}));
    log.clear();
    lookup.Resolve("/missing", record);
    EXPECT_EQ(log, (std::vector<std::pair<std::string, std::string>>{{"/missing", "/missing.html"},
                                                                     {"/missing", "/missing/index.html"},
                                                                     {"/missing", "/index.html"}}));
    log.clear();
    lookup.Resolve("/icon.svg", record);
    EXPECT_TRUE(log.empty());
}

TEST(AssetLookup, ContentTypesFollowTheExtension) {
    // The function judges the path text alone, so paths outside the table, such as /x.html.kvweb,
    // work here too. An unknown or absent extension gives application/octet-stream.
    const std::pair<const char*, const char*> cases[] = {
        {"/index.html", "text/html"},
        {"/assets/index-DGchdOeE.js", "text/javascript"},
        {"/assets/index-BXphVOwc.css", "text/css"},
        {"/icon.svg", "image/svg+xml"},
        {"/karvaleescape/LOADING.png", "image/png"},
        {"/karvaleescape/.DS_Store", "application/octet-stream"},
        {"/karvaleescape/Build/kvpc.wasm.kvweb", "application/octet-stream"},
        {"/x.html.kvweb", "application/octet-stream"},
        {"/noextension", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases) EXPECT_EQ(AssetLookup::ContentTypeFor(path), type) << path;
}

TEST(AssetLookup, TableWithoutAFrontPageResolvesUnknownPathsToNothing) {
    const uint8_t empty[] = {0x06};
    // One compressed byte and a size of 0 are enough, since this test never decodes the entry.
    const AssetEntry only[] = {{"/a.js", empty, 1, 0}};
    const AssetLookup lookup(only);
    // Comparing addresses shows that the result points into the array given to the lookup and is
    // no copy, so that array must outlive the results.
    EXPECT_EQ(lookup.Resolve("/a.js"), &only[0]);
    // The last fallback, /index.html, is absent from this table too, so Resolve gives null and
    // callers have to allow for it.
    EXPECT_EQ(lookup.Resolve("/b.js"), nullptr);
}

}  // namespace
}  // namespace karvaleescapedesktop_lib
