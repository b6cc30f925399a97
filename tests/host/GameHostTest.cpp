// GameHost's content loading: what the window and kvplay both start from.
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "game/host/GameHost.h"
#include "game/player/PlayerControlBlocker.h"
#include "tools/pack/DataContainerWriter.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace kv::game {
namespace {

// Copies the characters without a terminating zero, so JSON text and PNG data can sit in the same
// list of container entries.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A 2 x 2 opaque PNG.
std::vector<uint8_t> Png() {
    // Four RGBA pixels, row by row: red and green, then blue and grey. Each fourth byte is the
    // alpha, 255.
    const uint8_t pixels[16] = {200, 10, 10, 255, 10, 200, 10, 255, 10, 10, 200, 255, 90, 90, 90, 255};
    int size = 0;
    // The 8 is the row stride in bytes: 2 pixels of 4 channels. The buffer returned belongs to the
    // caller, so it is copied into the vector and then released with the library's own macro.
    unsigned char* png = stbi_write_png_to_mem(pixels, 8, 2, 2, 4, &size);
    std::vector<uint8_t> out(png, png + size);
    STBIW_FREE(png);
    return out;
}

// The names are spliced into the JSON unescaped, so neither may hold a quote or a backslash.
std::string SceneUsing(const std::string& scene, const std::string& material) {
    return R"({"name": ")" + scene + R"(", "objects": [{"name": "Block", "components": [
        {"type": "MeshRenderer", "mesh": "Box", "materials": [")" +
           material + R"("]}]}]})";
}

// The result is plain bytes and can itself be an entry of another container, which is how the
// nested case below is built.
std::vector<uint8_t> Container(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
    DataContainerWriter writer;
    for (auto& [name, bytes] : files) EXPECT_TRUE(writer.Add(name, bytes, nullptr)) << name;
    return *writer.Write(nullptr);
}

// Materials name their textures; the packer lists folders in any order, and nested bundles come
// first or last. Whatever the order, a material finds its texture and scene 0 shows it.
TEST(GameHostContent, MaterialsFindTheirTexturesWhateverTheContainerOrder) {
    struct Case {
        const char* name;
        bool materialFirst;
        bool nested;
    };
    for (const Case& c :
         {Case{"material first, in the bundle", true, true}, Case{"texture first, in the bundle", false, true},
          Case{"material first, top level", true, false}}) {
        SCOPED_TRACE(c.name);
        // Each case gets names of its own, so nothing loaded for an earlier case could pass for
        // this one's material or texture.
        const std::string id = std::string("Host ") + c.name;
        std::vector<std::pair<std::string, std::vector<uint8_t>>> content = {
            {"buildlist.json", Bytes("[\"" + id + "\"]")},
            {"scenes/" + id + ".json", Bytes(SceneUsing(id, id + " Material"))}};
        // The material names its texture without folder or extension: "X Texture" has to find the
        // entry "textures/X Texture.png".
        std::pair<std::string, std::vector<uint8_t>> material{
            "materials/" + id + " Material.json",
            Bytes(R"({"color": [1, 1, 1, 1], "texture": ")" + id + R"( Texture"})")};
        std::pair<std::string, std::vector<uint8_t>> texture{"textures/" + id + " Texture.png", Png()};
        if (c.materialFirst) content.insert(content.end(), {material, texture});
        else content.insert(content.end(), {texture, material});
        // In the nested form the outer container holds only an unrelated entry and the bundle, so
        // the loader has to open the bundle to find even the build list.
        std::vector<uint8_t> bytes = c.nested
                                         ? Container({{"boot.config", Bytes("x")}, {"data.bundle", Container(content)}})
                                         : Container(content);

        // Declared before the host, the platform is destroyed after it; the host is given its
        // address.
        HeadlessPlatform platform;
        GameHost host(&platform);
        ContentReport report = host.LoadContainer(bytes);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(report.errors.empty()) << report.errors.front();
        EXPECT_EQ(report.scenes, 1);
        ASSERT_TRUE(host.StartScene(0));
        SceneObject* block = SceneObject::Find("Block");
        ASSERT_NE(block, nullptr);
        Material* shown = block->GetComponent<MeshRenderer>()->SharedMaterial();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->mainTexture, nullptr);
        // Comparing the name shows that the material got its own texture, not just any non-null
        // one.
        EXPECT_EQ(shown->mainTexture->Name(), id + " Texture");
    }
}

// The web start leaves the materials for their first use: a scene that uses one reads them all
// before it is built (and sees its material), or the host reads them when asked; a broken one is
// reported then, once.
TEST(GameHostContent, MaterialsLeftForFirstUseAreReadBeforeASceneNeedsThem) {
    // With false, StartScene has to trigger the reading itself; with true, LoadDeferredContent
    // does it before the scene starts.
    for (bool asked : {false, true}) {
        const std::string id = asked ? "Deferred asked" : "Deferred by scene";
        SCOPED_TRACE(id);
        // The broken material is listed ahead of the good one, which must still load after the
        // failure.
        std::vector<uint8_t> bytes = Container({
            {"buildlist.json", Bytes("[\"" + id + "\"]")},
            {"scenes/" + id + ".json", Bytes(SceneUsing(id, id + " Material"))},
            {"materials/" + id + " Broken.json", Bytes(R"({"texture": "Nowhere"})")},
            {"materials/" + id + " Material.json", Bytes(R"({"texture": ")" + id + R"( Texture"})")},
            {"textures/" + id + " Texture.png", Png()},
        });
        std::vector<std::string> logged;
        // The sink writes to a local by reference, so it has to be removed before this pass of the
        // loop ends.
        int sink = Log::AddSink([&](LogLevel, std::string_view line) { logged.emplace_back(line); });
        {
            // The inner block destroys the host before the sink is removed, so lines logged during
            // its teardown are counted too.
            HeadlessPlatform platform;
            GameHost host(&platform);
            ContentReport report = host.LoadContainer(std::move(bytes), GameHost::MaterialTiming::OnFirstUse);
            EXPECT_TRUE(report.errors.empty());
            EXPECT_EQ(report.assets, 1);  // the texture
            // An empty log here shows that the broken material has not been read yet.
            EXPECT_TRUE(logged.empty());
            if (asked) {
                ContentReport later = host.LoadDeferredContent();
                // Of the two deferred materials, the good one counts as an asset and the broken
                // one becomes the single error.
                EXPECT_EQ(later.assets, 1);
                ASSERT_EQ(later.errors.size(), 1u);
                EXPECT_NE(later.errors[0].find("no texture named \"Nowhere\""), std::string::npos) << later.errors[0];
            }
            ASSERT_TRUE(host.StartScene(0));
            Material* shown = SceneObject::Find("Block")->GetComponent<MeshRenderer>()->SharedMaterial();
            ASSERT_NE(shown, nullptr);
            ASSERT_NE(shown->mainTexture, nullptr);
            EXPECT_EQ(shown->mainTexture->Name(), id + " Texture");
            // In the pass that did not ask, this also shows that StartScene read all the
            // materials, not just the one its scene uses.
            EXPECT_TRUE(host.LoadDeferredContent().errors.empty());  // nothing is left
        }
        Log::RemoveSink(sink);
        EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                                [](const std::string& line) { return line.find("Nowhere") != std::string::npos; }),
                  1);
    }
}

// kvplay and the tests read the source folders: Assets/Materials is part of them.
TEST(GameHostContent, SourceFoldersIncludeTheMaterialsFolder) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("kv-host-" + std::to_string(::getpid()));
    fs::create_directories(root / "Assets/Scenes");
    fs::create_directories(root / "Assets/Materials");
    fs::create_directories(root / "art/textures");
    // The stream is a temporary, closed at the end of the statement, so each file is complete on
    // disk before the host reads it.
    auto write = [](const fs::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(root / "Assets/Scenes/BuildList.json", Bytes(R"(["Folder Scene"])"));
    write(root / "Assets/Scenes/Folder Scene.json", Bytes(SceneUsing("Folder Scene", "Folder Material")));
    write(root / "Assets/Materials/Folder Material.json", Bytes(R"({"texture": "Folder Texture", "tiling": [4, 2]})"));
    write(root / "art/textures/Folder Texture.png", Png());
    // Tab-separated fields: the kind, the name materials refer to, and the path relative to the
    // art folder.
    write(root / "art/manifest.txt", Bytes("texture\tFolder Texture\ttextures/Folder Texture.png\n"));

    HeadlessPlatform platform;
    GameHost host(&platform);
    ContentReport report = host.LoadDirectories((root / "Assets").string(), (root / "art").string());
    // Removed before the first check, so a failed assertion leaves nothing behind. The scene then
    // has to start from what was loaded, as its files are gone.
    fs::remove_all(root);
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    ASSERT_TRUE(host.StartScene(0));
    Material* shown = SceneObject::Find("Block")->GetComponent<MeshRenderer>()->SharedMaterial();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->mainTexture, nullptr);
    EXPECT_EQ(shown->mainTextureScale, (Vec2{4, 2}));
}

// A second run in one process (the test suites, the tools) must not inherit the first one's
// control lock, volume, observers, seed or physics settings: a new host starts them afresh.
TEST(GameHostRun, ANewHostStartsEveryProcessWideFactAfresh) {
    // Takes the first number of the start sequence as the reference for the last check; the seed
    // of 99 further down then moves the generator off that sequence.
    Random::Seed(Random::kStartSeed);
    const float first = Random::Value();
    PlayerControlBlocker::IsBlocked = true;
    AudioListener::SetVolume(0.25f);
    int heard = 0;
    AudioSystem::SetClipStartedListener([&heard](const AudioSource*, const AudioClip&) { ++heard; });
    Physics::queriesHitTriggers = true;
    Physics::gravity = {0, -1, 0};
    Log::SetMinimumLevel(LogLevel::Error);
    Random::Seed(99);

    HeadlessPlatform platform;
    // Constructing the host is all that happens between the altered settings and the checks: no
    // content is loaded and no scene started.
    GameHost host(&platform);
    EXPECT_FALSE(PlayerControlBlocker::IsBlocked);
    EXPECT_EQ(AudioListener::Volume(), 1);
    // A listener that outlived the reset would raise the count to 1.
    AudioSystem::NotifyClipStarted(nullptr, *AudioClip::Silent("Beep", 0.1));
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(Physics::queriesHitTriggers);
    EXPECT_EQ(Physics::gravity, Physics::kStartGravity);
    std::vector<std::string> lines;
    int sink = Log::AddSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    // Under the Error level set earlier this line would be dropped. The comparison below also
    // requires that it arrives unaltered and alone.
    Log::Debug("seen");
    Log::RemoveSink(sink);
    EXPECT_EQ(lines, std::vector<std::string>{"seen"});
    // This has to be the first draw since the host was built: a draw in any check above would
    // shift the sequence and break the equality.
    EXPECT_EQ(Random::Value(), first);
}

}  // namespace
}  // namespace kv::game
