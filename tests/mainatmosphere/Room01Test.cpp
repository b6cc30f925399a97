// The first room's dressing as shipped: the demon's opening in "Room 01" run to its end on the real
// scene (its two lines typed and dropped as letters, the green flare, the exit sound, the body gone,
// its heading), the falling letters kept out of the way, the twin room's broken glass and album
// sound played by input (scripts/room01_*.kvplay), and the background music.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/TextLayout.h"
#include "engine/text/WorldText.h"
#include "game/player/InventoryManager.h"
#include "game/presentation/DemonIntroController.h"
#include "game/presentation/FallingTextTyper.h"
#include "tests/mainatmosphere/MainAtmosphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kv::test {
namespace {

constexpr double kFrame = tools::ScriptRunner::kFrameSeconds;

// The falling letters: top-level objects with a rigid body and a world text below them.
std::vector<SceneObject*> Letters(SceneGame& game) {
    std::vector<SceneObject*> out;
    for (const auto& root : game.host->GetRuntime().ActiveScene()->Roots())
        if (root->GetComponent<Rigidbody>() && root->GetComponentInChildren<WorldText>(true)) out.push_back(root.get());
    return out;
}

int VisibleCharacters(const std::string& line) {
    int n = 0;
    for (uint32_t c : DecodeUtf8(line)) n += c != ' ';
    return n;
}

float Heading(const SceneObject& o) { return o.GetTransform().EulerAngles().y; }

float HeadingTowards(const Vec3& from, const Vec3& to) { return std::atan2(to.x - from.x, to.z - from.z) * kRad2Deg; }

Material* MaterialOf(SceneGame& game, const std::string& path) {
    SceneObject* o = game.Find(path);
    auto* renderer = o ? o->GetComponent<MeshRenderer>() : nullptr;
    return renderer ? renderer->SharedMaterial() : nullptr;
}

// ---------------------------------------------------------------------------------- the demon

// What the opening did and when, in seconds since the scene started.
struct Opening {
    std::vector<std::pair<double, std::string>> lines;  // each line as the typer took it
    std::vector<int> lettersPerLine;                    // the most letters alive during each line
    double flare = -1;                                  // the eyes' glow was green at full strength
    double exitSound = -1;                              // "devil disappear" started
    double gone = -1;                                   // the body went inactive
    float headingBeforeExit = 0;                        // the body's heading just before the exit
};

TEST(MainRoom01Demon, SpeaksTwoLinesAsFallingLettersThenFlaresGreenAndIsGone) {
    for (unsigned seed : {1u, 4u}) {
        SCOPED_TRACE(seed);
        SceneGame game(kMain, seed);
        SceneObject* devil = game.Find("Room 01/Devil/devil");
        SceneObject* text = game.Find("Room 01/Devil/FALLING TMP");
        ASSERT_NE(devil, nullptr);
        ASSERT_NE(text, nullptr);
        auto* typer = text->GetComponent<game::FallingTextTyper>();
        Material* eye = MaterialOf(game, "Room 01/Devil/devil/Head/Left Eye");
        ASSERT_NE(eye, nullptr);
        const Vec3 start = game.Find("Player")->GetTransform().Position();
        EXPECT_TRUE(devil->ActiveInHierarchy());
        EXPECT_FALSE(text->ActiveSelf());  // empty and hidden until the first line

        // In front of the player's start, 2.2 m along its view, at eye height, already facing it.
        Vec3 body = devil->GetTransform().Position();
        EXPECT_NEAR(std::hypot(body.x - start.x, body.z - start.z), 2.2, 0.1);
        EXPECT_NEAR(body.y, start.y + 0.6, 0.1);
        EXPECT_NEAR(DeltaAngle(Heading(*devil), HeadingTowards(body, start) - 10), 0, 15);

        Opening o;
        std::string last = typer->fullText;
        const Color flare = Color{0, 1, 0.133333f, 1} * 3.5f;
        for (double t = kFrame; t < 11; t += kFrame) {
            game.Play(kFrame);
            if (typer->fullText != last) {
                o.lines.emplace_back(t, last = typer->fullText);
                o.lettersPerLine.push_back(0);
            }
            if (!o.lettersPerLine.empty())
                o.lettersPerLine.back() = std::max(o.lettersPerLine.back(), static_cast<int>(Letters(game).size()));
            Color glow = eye->Emission();
            if (o.flare < 0 && std::abs(glow.g - flare.g) < 0.01f && glow.r < 0.01f) o.flare = t;
            if (o.exitSound < 0 && game.Count("devil disappear") > 0) o.exitSound = t;
            if (o.gone < 0 && !devil->ActiveSelf()) o.gone = t;
            if (o.exitSound < 0) o.headingBeforeExit = Heading(*devil);
        }

        // Two lines of one speech, at 1 s and 5 s, each dropped as one letter per visible character.
        ASSERT_EQ(o.lines.size(), 2u);
        auto& speeches = game.Find("Room 01/Devil")->GetComponent<game::DemonIntroController>()->dialogueBundles;
        ASSERT_EQ(speeches.size(), 6u);
        bool known = false;
        for (const auto& speech : speeches)
            known = known || (speech.lines.size() == 2 && speech.lines[0] == o.lines[0].second &&
                              speech.lines[1] == o.lines[1].second);
        EXPECT_TRUE(known) << o.lines[0].second << " / " << o.lines[1].second;
        EXPECT_NEAR(o.lines[0].first, 1, 2 * kFrame);
        EXPECT_NEAR(o.lines[1].first, 5, 2 * kFrame);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(o.lettersPerLine[i], VisibleCharacters(o.lines[i].second)) << o.lines[i].second;
        EXPECT_GE(game.Count("devil talk"), 10);

        // The exit at 9 s: sound and green flare together, the body gone at about 9.7 s.
        EXPECT_NEAR(o.exitSound, 9, 3 * kFrame);
        EXPECT_GT(o.flare, 9.4);
        EXPECT_LT(o.flare, 9.7);
        EXPECT_NEAR(o.gone, 9.7, 3 * kFrame);
        EXPECT_EQ(game.Count("devil disappear"), 1);
        EXPECT_FALSE(game.Find("Room 01/Devil/devil/Heat Distortion")->ActiveSelf());
        EXPECT_EQ(eye->Emission(), (Color{0, 0, 0, 1}));
        EXPECT_TRUE(Letters(game).empty());
        EXPECT_FALSE(text->ActiveSelf());

        // It had settled 10 degrees short of the heading towards the player, who never moved.
        EXPECT_NEAR(DeltaAngle(o.headingBeforeExit, HeadingTowards(body, start) - 10), 0, 0.5);
    }
}

// On a slow machine the lines keep their pace: at eight frames a second each line is still typed
// whole within its two seconds, never mixed with the other, and falls apart as its own letters.
TEST(MainRoom01Demon, AtEightFramesASecondEachLineIsTypedWholeAndFallsApartOnItsOwn) {
    SceneGame game(kMain, 2);
    constexpr float kSlowFrame = 0.125f;
    SceneObject* text = game.Find("Room 01/Devil/FALLING TMP");
    auto* typer = text->GetComponent<game::FallingTextTyper>();
    auto* label = text->GetComponent<WorldText>();
    std::vector<std::string> lines;
    std::vector<int> letters;
    for (double t = 0; t < 10; t += kSlowFrame) {
        game.host->GetRuntime().Tick(kSlowFrame);
        if (lines.empty() || typer->fullText != lines.back()) {
            lines.push_back(typer->fullText);
            letters.push_back(0);
        }
        if (text->ActiveSelf()) {
            const std::string& typed = label->Text();
            EXPECT_EQ(typer->fullText.compare(0, typed.size(), typed), 0) << "at " << t << ": " << typed;
            bool typing = (t > 1.05 && t < 2.4) || (t > 5.05 && t < 6.4);
            bool typedOut = (t > 3.05 && t < 4) || (t > 7.05 && t < 8);
            if (typing) {
                EXPECT_LT(typed.size(), typer->fullText.size()) << "at " << t;
            }
            if (typedOut) {
                EXPECT_EQ(typed, typer->fullText) << "at " << t;
            }
        }
        letters.back() = std::max(letters.back(), static_cast<int>(Letters(game).size()));
    }
    ASSERT_EQ(lines.size(), 3u);  // the empty text at the start, then the two lines
    EXPECT_EQ(letters[1], VisibleCharacters(lines[1]));
    EXPECT_EQ(letters[2], VisibleCharacters(lines[2]));
    EXPECT_FALSE(game.Find("Room 01/Devil/devil")->ActiveSelf());
}

// The letters fall apart where they were typed, readable from the start and small: nothing they
// leave on the floor can hold up a walk from the start to the key door during the fall.
TEST(MainRoom01Demon, LettersAreSmallFallFromAboveTheDemonAndNeverHoldUpTheWalkToTheKeyDoor) {
    SceneGame game(kMain);
    std::vector<SceneObject*> letters;
    for (double t = 0; t < 4.5 && letters.empty(); t += kFrame) {  // the first line falls apart at 4 s
        game.Play(kFrame);
        letters = Letters(game);
    }
    ASSERT_FALSE(letters.empty());
    const Vec3 body = game.Find("Room 01/Devil/devil")->GetTransform().Position();
    for (SceneObject* letter : letters) {
        Vec3 at = letter->GetTransform().Position();
        EXPECT_GT(at.y, body.y + 0.3f);  // above the demon's head
        EXPECT_LT(at.y, 8.2f);           // below the ceiling
        EXPECT_NEAR(at.x, body.x, 0.3f);
        auto* box = letter->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        Vec3 size = box->size * letter->GetTransform().LossyScale();
        EXPECT_LT(std::max(size.x, size.y), 0.35f);
        EXPECT_LT(size.z, 0.03f);
        auto* glyph = letter->GetComponentInChildren<WorldText>(true);
        Vec3 facing = glyph->GetTransform().Forward();  // read along its forward: towards -x
        EXPECT_LT(facing.x, -0.95f);
    }
    ASSERT_TRUE(game.Run(Script("room01_walk_to_door")));
    EXPECT_LT(game.Find("Player")->GetTransform().Position().x, 2.5f);
}

// ------------------------------------------------------------------ the twin room's glass case

TEST(MainRoom01TwinGlass, BreakScaresOnceGoesAfter10SecondsAndTheAlbumPlaysOnlyWhenThePackageIsTaken) {
    SceneGame game(kMain);
    game.Play(0.5);
    ASSERT_NE(game::InventoryManager::Instance.Get(), nullptr);
    game::InventoryManager::Instance->AddItem(game::ItemType::CrowBar);
    game.PutPlayer(4.5f, -34.4f, 180);
    game.sounds.clear();

    ASSERT_TRUE(game.Run(Script("room01_break_glass")));  // shown at the click
    EXPECT_EQ(game.Count("Scary Back 06"), 1);
    EXPECT_EQ(game.Count("Scary Back 03"), 1);
    EXPECT_EQ(game.Count("Velvet RADIANT"), 0);
    game.Play(8.8);  // the script waited 0.5 s after the click
    ASSERT_NE(game.Find("Room 01 / Twin/Interact Props/Glass 1"), nullptr);
    game.Play(1);
    EXPECT_EQ(game.Find("Room 01 / Twin/Interact Props/Glass 1"), nullptr);
    EXPECT_EQ(game.Count("Velvet RADIANT"), 0);
    EXPECT_EQ(game.Count("Scary Back 06"), 1);

    ASSERT_TRUE(game.Run(Script("room01_take_cd")));
    game.Play(3);
    EXPECT_EQ(game.Find("Room 01 / Twin/Interact Props/CD PACKAGE"), nullptr);
    EXPECT_EQ(game.Count("Velvet RADIANT"), 1);
    game.Play(2);
    EXPECT_EQ(game.Count("Velvet RADIANT"), 1);
    for (const auto& s : game.sounds)
        if (s.clip == "Velvet RADIANT") {
            EXPECT_EQ(s.path, "Room 01 / Twin/Interact Props/CD Sound");
        }
}

// ----------------------------------------------------------------------------------- the music

TEST(MainRoom01Music, LoopsFromTheStartAtFourFifthsVolumeEverywhere) {
    SceneGame game(kMain);
    game.Play(kFrame);
    SceneObject* music = game.Find("background music");
    ASSERT_NE(music, nullptr);
    auto* source = music->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->Name(), "BGM");
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(game.Count("BGM"), 1);
    EXPECT_FLOAT_EQ(source->volume, 0.8f);
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->spatialBlend, 0);
    // Past the clip's end it goes on.
    source->SetTime(static_cast<float>(source->clip->Length()) - 0.05f);
    game.Play(0.3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(source->Time(), 0.5f);
}

}  // namespace
}  // namespace kv::test
