/*
 * Runs the typewriter, falling-letter and glitch-bar components in scenes assembled from JSON
 * strings and checks their visible results against the game clock. Each test builds its own world,
 * loads a scene, then steps frames and reads labels, transforms, colours and sound counts back
 * through object paths. The scene builders and the lookups share those paths, so renaming an
 * object means changing both. Timing checks allow about one frame of slack because effects can
 * only change on a frame. The falling-letter test needs a real font for its layout and skips
 * itself when that font cannot be loaded.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/FallingTextTyper.h"
#include "game/presentation/GlitchEffectController.h"
#include "game/presentation/TypewriterEffect.h"
#include "tests/presentation/PresentationFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace kv::test {
namespace {

// Sizes both the generated scene and the expected results, so the two cannot drift apart.
constexpr int kBars = 34;
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// 47 characters long; the typewriter test compares against that length and derives its
// per-character delay from it.
constexpr const char* kEndingA = "The nightmare is over. He steps into the light.";

// ------------------------------------------------------------------------------ typewriter

// The ending screen's typewriter on a label of the given kind ("Text" on the canvas or
// "WorldText"), holding `line`; the component on "TypewriterEffect" with `tuning` (JSON members).
std::string TypewriterScene(const std::string& labelType, const std::string& line, const std::string& tuning) {
    // The line is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
    std::string label = R"({"type": ")" + labelType + R"(", "text": ")" + line + R"("})";
    // Both branches produce the path "Canvas/Ending A Text", which lets the same targetText and
    // LabelText() serve either kind. For the world label, "Canvas" is just a plain parent object.
    std::string holder =
        labelType == "Text"
            ? Canvas(Element("Ending A Text", {0, 0}, {900, 100}, label))
            : R"({"name": "Canvas", "children": [{"name": "Ending A Text", "components": [)" + label + "]}]}";
    // The tuning follows a comma, so it must hold at least one JSON member and no trailing comma.
    return "[" + holder + R"(, {"name": "TypewriterEffect", "components": [{"type": "TypewriterEffect",
             "targetText": "Canvas/Ending A Text", )" +
           tuning + "}]}]";
}

// The label's text, whichever kind of label it is.
std::string LabelText(PresentationWorld& w) {
    // Goes through the label interface rather than a concrete type, which is what lets one test
    // body cover both kinds.
    for (auto& c : w.Find("Canvas/Ending A Text")->Components())
        if (auto* label = dynamic_cast<ITextLabel*>(c.get())) return label->GetText();
    // A readable marker makes a comparison fail with a clear message when the object carries no
    // label.
    return "<no label>";
}

TEST(Typewriter, EndingLineStartsAtTenEndsNearSixteenPointFourAndItsSoundStopsAtSixteenPointFive) {
    for (const char* labelType : {"Text", "WorldText"}) {
        SCOPED_TRACE(labelType);
        PresentationWorld w;
        // Shorter than the 6.5 s of typing, so the sound can only last if it repeats.
        w.Clip("TypeWriter Sound Effect_[cut_4sec]", 3.98);
        w.Load(TypewriterScene(labelType, kEndingA,
                               R"("totalDuration": 6.5, "delayBeforeStart": 10,
                                  "typingSound": "TypeWriter Sound Effect_[cut_4sec]", "volume": 0.7)"));
        auto* source = w.Get<AudioSource>("TypewriterEffect");
        ASSERT_NE(source, nullptr);
        // The label is already blank straight after loading, before any frame, so the full line
        // never flashes up during the 10 s delay.
        EXPECT_EQ(LabelText(w), "");
        // -1 means not seen yet; each moment is recorded once, on the first frame that shows it.
        double first = -1, last = -1, stopped = -1;
        bool loopedPastClipEnd = false;
        while (Time::GameTime() < 18) {
            w.Frames(1);
            double now = Time::GameTime();
            size_t shown = LabelText(w).size();
            if (first < 0 && shown >= 1) first = now;
            if (last < 0 && shown == 47) last = now;
            // Silence counts only after the first character, because the source is also silent
            // during the start delay.
            if (first >= 0 && stopped < 0 && !source->IsPlaying()) stopped = now;
            // Started at 10 s, a single pass of the clip would end at 13.98 s, so sound after 14.5
            // s proves that it repeats.
            if (now > 14.5 && now < 16 && source->IsPlaying()) loopedPastClipEnd = true;
        }
        EXPECT_EQ(LabelText(w), kEndingA);
        EXPECT_NEAR(first, 10.0, kFrame);
        // Each character takes 6.5 / 47 s and the first needs no wait, so the last appears after
        // 46 delays: 10 + 6.36 = 16.36 s.
        EXPECT_NEAR(last, 10 + 46 * 6.5 / 47, kFrame);
        // The sound outlasts the last character by one more delay, which brings it to the full 6.5
        // s.
        EXPECT_NEAR(stopped, 16.5, kFrame);
        EXPECT_TRUE(loopedPastClipEnd);  // the 3.98 s clip loops for the whole 6.5 s
        EXPECT_FLOAT_EQ(source->volume, 0.7f);
        // Looping must be switched off again once typing ends, and the repeats must still count as
        // a single play.
        EXPECT_FALSE(source->loop);
        EXPECT_EQ(w.Count("TypeWriter Sound Effect_[cut_4sec]"), 1);
    }
}

TEST(Typewriter, ShortLinesUseTheWholeDurationAsTheirDelay) {
    struct Case {
        const char* line;
        double soundStopsAt;  // the divisor is at least 1
    };
    // One character gets the whole 2 / 1 = 2 s as its delay, so the sound runs for 2 s. An empty
    // line has no delays to wait for and ends at 0.
    for (const Case& c : {Case{"X", 2.0}, Case{"", 0.0}}) {
        SCOPED_TRACE(c.line);
        PresentationWorld w;
        w.Clip("Type", 10);
        w.Load(TypewriterScene("Text", c.line, R"("totalDuration": 2, "typingSound": "Type")"));
        auto* source = w.Get<AudioSource>("TypewriterEffect");
        EXPECT_EQ(LabelText(w), c.line);  // shown at once, right after the (zero) start delay
        // A source that is already silent after loading counts as stopped at 0. If it never stops,
        // the 3 s limit leaves -1 and the check below fails.
        double stopped = source->IsPlaying() ? -1 : 0;
        while (stopped < 0 && Time::GameTime() < 3) {
            w.Frames(1);
            if (!source->IsPlaying()) stopped = Time::GameTime();
        }
        EXPECT_NEAR(stopped, c.soundStopsAt, kFrame);
    }
}

TEST(Typewriter, RetypesOnStartTypingPausesWithTheGameAndReEnablingCapturesTheTypedPart) {
    PresentationWorld w;
    w.Load(TypewriterScene("Text", "ABCDEFGHIJ", R"("totalDuration": 1)"));
    auto* typer = w.Get<game::TypewriterEffect>("TypewriterEffect");
    // Ten letters at 0.1 s each are finished within 1 s; the rest is margin.
    w.RunFor(1.2);
    EXPECT_EQ(LabelText(w), "ABCDEFGHIJ");
    typer->StartTyping();
    // The first letter is typed inside the StartTyping() call itself, with no frame in between.
    EXPECT_EQ(LabelText(w), "A");
    // Letters appear at 0, 0.1, 0.2, 0.3 and 0.4 s. Stopping midway to the sixth keeps frame
    // rounding from changing the result.
    w.RunFor(0.45);
    EXPECT_EQ(LabelText(w), "ABCDE");
    w.runtime.SetTimeScale(0);
    // Steps by frame count because RunFor() waits on the game clock, which stands still at scale
    // 0, and would never return.
    w.Frames(30);
    EXPECT_EQ(LabelText(w), "ABCDE");
    w.runtime.SetTimeScale(1);
    typer->SetEnabled(false);
    typer->SetEnabled(true);  // captures "ABCDE" and types that
    w.RunFor(1.2);
    // Had the original line been kept, all ten letters would be back by now.
    EXPECT_EQ(LabelText(w), "ABCDE");
}

// ------------------------------------------------------------------------------ falling letters

struct FallingWorld : PresentationWorld {
    FallingWorld() {
        std::ifstream in(kFontPath, std::ios::binary);
        // A file that cannot be opened yields an empty vector, which the check below turns into
        // hasFont = false.
        std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        auto font = std::make_unique<Font>();
        // The prefab and the test scene refer to the font by this name.
        font->SetName("DejaVuSans");
        hasFont = !bytes.empty() && font->Load(bytes, nullptr);
        catalog.Add(std::move(font));
        // The clip's length sets the rhythm of the blips, so the expected count below depends on
        // it.
        Clip("devil talk", 0.11);
        provider.AddPrefab("Falling Letter",
                           R"({"name": "Falling Letter", "components": [{"type": "WorldText", "font": "DejaVuSans"}]})",
                           "Falling Letter.json");
    }
    // The letters: every top-level object with a rigid body.
    std::vector<SceneObject*> Letters() const {
        std::vector<SceneObject*> out;
        // Destroyed objects may still be listed among the roots, so they are filtered out here.
        for (auto& root : runtime.ActiveScene()->Roots())
            if (!root->IsDestroyed() && root->GetComponent<Rigidbody>()) out.push_back(root.get());
        return out;
    }
    // False when the font file is absent or does not parse; tests that need glyph layout must
    // check it first.
    bool hasFont = false;
};

TEST(FallingLetters, AbSpaceCGivesThreeLettersThatFallSpinAndAreRemoved) {
    FallingWorld w;
    if (!w.hasFont) GTEST_SKIP() << "font " << kFontPath << " is not installed";
    w.Load(R"([{"name": "Devil", "position": [1, 2, 3], "children": [
                 {"name": "FALLING TMP", "components": [
                   {"type": "WorldText", "font": "DejaVuSans", "fontSize": 10, "text": ""},
                   {"type": "FallingTextTyper", "textMesh": "Devil/FALLING TMP", "letterPrefab": "Falling Letter",
                    "typeDuration": 2, "delayBeforeFall": 1, "destroyDelay": 1, "torqueAmount": 5,
                    "fullText": "AB C", "typewriterSound": "devil talk"}]}]}])");
    w.Frames(1);
    SceneObject* typerObject = w.Find("Devil/FALLING TMP");
    auto* text = typerObject->GetComponent<WorldText>();
    typerObject->GetComponent<game::FallingTextTyper>()->StartTyping();
    EXPECT_EQ(text->Text(), "A");
    // Just short of the 2 s typing time, with every character out and the fall delay not yet
    // started.
    w.RunFor(1.99);
    EXPECT_EQ(text->Text(), "AB C");
    // The blip repeats every 0.11 s while typing, and stops with it.
    int blips = w.Count("devil talk");
    // 2 / 0.11 is about 18.2 blips; the slack covers rounding to whole frames at both ends.
    EXPECT_NEAR(blips, 2 / 0.11, 1.5);
    // Where the letters must appear: the laid-out centres of the visible characters, in the world.
    std::vector<Vec3> centres;
    // The space is not visible, so four characters give three centres. They are taken now, while
    // the label is still active and laid out.
    for (const LaidOutChar& c : text->Layout().characters)
        if (c.isVisible) centres.push_back(typerObject->GetTransform().TransformPoint(Vec3(c.Center(), 0)));
    ASSERT_EQ(centres.size(), 3u);
    // 2.89 s after the start, just before the fall at 2 + 1 = 3 s; the next step of 0.12 s crosses
    // it.
    w.RunFor(0.9);
    EXPECT_TRUE(w.Letters().empty());
    EXPECT_TRUE(typerObject->ActiveSelf());
    w.RunFor(0.12);
    EXPECT_FALSE(typerObject->ActiveSelf());
    EXPECT_EQ(w.Count("devil talk"), blips);
    auto letters = w.Letters();
    ASSERT_EQ(letters.size(), 3u);
    const char* glyphs[] = {"A", "B", "C"};
    // Letters are matched to glyphs and centres by index, so they must be created in reading
    // order.
    for (size_t i = 0; i < letters.size(); ++i) {
        SCOPED_TRACE(glyphs[i]);
        auto* letter = letters[i]->GetComponent<WorldText>();
        EXPECT_EQ(letter->Text(), glyphs[i]);
        EXPECT_EQ(letter->font, text->font);
        EXPECT_EQ(letter->fontSize, 10.0f);
        EXPECT_EQ(letters[i]->Parent(), nullptr);
        EXPECT_NEAR(letters[i]->GetTransform().Position().x, centres[i].x, 1e-4f);
        // Looser than x because gravity may already have pulled the letter down for a frame.
        EXPECT_NEAR(letters[i]->GetTransform().Position().y, centres[i].y, 0.01f);
        auto* box = letters[i]->GetComponent<BoxCollider>();
        EXPECT_EQ(box->size, Vec3(3, 3, 0.2f));
        auto* body = letters[i]->GetComponent<Rigidbody>();
        EXPECT_TRUE(body->useGravity);
        EXPECT_EQ(body->collisionDetectionMode, CollisionDetectionMode::Continuous);
        EXPECT_GT(glm::length(body->angularVelocity), 0.0f);
    }
    // Ends about 3.5 s in, before the removal at 4 s, so the letter pointers are still valid in
    // the loop below.
    w.RunFor(0.5);
    for (size_t i = 0; i < letters.size(); ++i) {
        EXPECT_LT(letters[i]->GetTransform().Position().y, centres[i].y - 0.5f);        // falling
        EXPECT_GT(std::abs(glm::angle(letters[i]->GetTransform().Rotation())), 0.01f);  // spinning
    }
    // Now past the 1 s destroy delay: the old pointers must not be used any more, only a new
    // query.
    w.RunFor(0.55);
    EXPECT_TRUE(w.Letters().empty());
}

// The intro's glitch: 34 green bars at alpha 0 and the controller with the intro's tuning.
std::string GlitchScene(float clusterChance) {
    std::string bars;
    for (int i = 0; i < kBars; ++i)
        bars += (i ? ", " : "") + Element("Line " + std::to_string(i), {0, 0}, {10, 10},
                                          R"({"type": "Image", "color": [0, 0.902, 0, 0]})");
    std::string list;
    // Listed in the same order as the bars are built, so index i of the controller's base
    // positions belongs to "Line i".
    for (int i = 0; i < kBars; ++i)
        list += std::string(i ? ", " : "") + "\"Canvas/GLITCH GROUP/Line " + std::to_string(i) + "\"";
    return "[" + Canvas(Element("GLITCH GROUP", {0, 0}, {1920, 1080}, "", bars)) +
           R"(, {"name": "GlitchController", "components": [{"type": "GlitchEffectController", "glitchLines": [)" +
           list +
           R"(], "areaWidth": 3000, "areaHeight": 2000, "updateInterval": 0.03, "moveRange": 300, "alphaMin": 0.7,
              "alphaMax": 1, "widthMin": 200, "widthMax": 1000, "clusterChance": )" +
           std::to_string(clusterChance) + "}]}]";
}

TEST(GlitchBars, HomesAreIndependentWithClusterChanceZeroAndChainedWithOne) {
    for (float chance : {0.0f, 1.0f}) {
        SCOPED_TRACE(chance);
        PresentationWorld w;
        w.Load(GlitchScene(chance));
        w.Frames(1);
        const auto& homes = w.Get<game::GlitchEffectController>("GlitchController")->BasePositions();
        // Stops here on a wrong size, since the code below indexes all the homes.
        ASSERT_EQ(homes.size(), size_t(kBars));
        // Half of the 3000 x 2000 area. The first bar has no predecessor to chain to, so this
        // holds for both chances.
        EXPECT_LE(std::abs(homes[0].x), 1500.0f);
        EXPECT_LE(std::abs(homes[0].y), 1000.0f);
        int near = 0;
        float minX = homes[0].x, maxX = homes[0].x;
        for (int i = 1; i < kBars; ++i) {
            Vec2 d = homes[i] - homes[i - 1];
            // Counts neighbours within 100 units on both axes, the reach of one chained step.
            if (std::abs(d.x) <= 100 && std::abs(d.y) <= 100) ++near;
            minX = std::min(minX, homes[i].x);
            maxX = std::max(maxX, homes[i].x);
            // Chained homes are left out: 33 steps of up to 100 units could add up to more than
            // half the area's width.
            if (chance == 0) {
                EXPECT_LE(std::abs(homes[i].x), 1500.0f);
                EXPECT_LE(std::abs(homes[i].y), 1000.0f);
            }
        }
        if (chance == 1) {
            // 34 bars form 33 neighbouring pairs, and each must be close.
            EXPECT_EQ(near, kBars - 1);
        } else {
            // Independent draws over 3000 x 2000 units: neighbours are rarely that close.
            EXPECT_LE(near, 2);
            // Independent homes should also spread over more than half the width, not gather in
            // one spot. The world's fixed seed keeps the draws repeatable.
            EXPECT_GT(maxX - minX, 1500.0f);
        }
    }
}

TEST(GlitchBars, JitterStaysAroundTheHomesAndStopsWhilePaused) {
    PresentationWorld w;
    w.Load(GlitchScene(0.01f));
    w.Frames(1);
    auto* controller = w.Get<game::GlitchEffectController>("GlitchController");
    auto bar = [&](int i) { return w.Get<RectTransform>("Canvas/GLITCH GROUP/Line " + std::to_string(i)); };
    auto image = [&](int i) { return w.Get<Image>("Canvas/GLITCH GROUP/Line " + std::to_string(i)); };
    int updates = 0;
    Vec2 last = bar(0)->anchoredPosition;
    for (int frame = 0; frame < 60; ++frame) {
        w.Frames(1);
        // A changed position of the first bar stands for one update of the whole group.
        if (bar(0)->anchoredPosition != last) ++updates;
        last = bar(0)->anchoredPosition;
        for (int i = 0; i < kBars; ++i) {
            Vec2 offset = bar(i)->anchoredPosition - controller->BasePositions()[i];
            // The bounds are twice the moveRange of 300 sideways and half of it vertically,
            // measured from the home and not from the previous position, so jitter cannot
            // accumulate.
            ASSERT_LE(std::abs(offset.x), 600.0f);
            ASSERT_LE(std::abs(offset.y), 150.0f);
            ASSERT_GE(bar(i)->Width(), 200.0f);
            ASSERT_LE(bar(i)->Width(), 1000.0f);
            // The bars were built 10 high, so the controller itself must set this height.
            ASSERT_EQ(bar(i)->Height(), 5.0f);
            ASSERT_GE(image(i)->color.a, 0.7f);
            ASSERT_LE(image(i)->color.a, 1.0f);
            // Only alpha is animated; the bar keeps the green it was given.
            ASSERT_EQ(image(i)->color.g, 0.902f);
        }
    }
    // One update per 0.03 s of game time: 30 to 34 in one second of 60 frames.
    EXPECT_GE(updates, 29);
    // Waiting for whole frames gives one update per two frames, 30 in all; carrying the remainder
    // over gives 1 / 0.03, about 33.
    EXPECT_LE(updates, 34);
    w.runtime.SetTimeScale(0);
    // Lets the pause take hold before the position is sampled.
    w.Frames(2);
    Vec2 frozen = bar(0)->anchoredPosition;
    w.Frames(30);
    EXPECT_EQ(bar(0)->anchoredPosition, frozen);
    w.runtime.SetTimeScale(1);
    // Three frames are 0.05 s, longer than one 0.03 s interval, so at least one update is due.
    w.Frames(3);
    EXPECT_NE(bar(0)->anchoredPosition, frozen);
}

}  // namespace
}  // namespace kv::test
