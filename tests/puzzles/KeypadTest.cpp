/*
 * Drives a wall keypad from first use to opened door, with timing checked by frame number. The
 * fourth digit triggers the check at once; from then on entry is locked while a word blinks, and a
 * right code opens the door before the panel closes and frees the player. A wrong code unlocks the
 * same panel for another try. The fixture opens the panel in its constructor, so each test starts
 * with the player frozen in front of an empty entry.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/puzzles/KeypadManagerLite.h"
#include "game/world/AutoDoorByKeypad.h"
#include "tests/puzzles/PuzzleFixture.h"

namespace kv::test {
namespace {

constexpr const char* kKeypadPanel = "Canvas/Door Lock UI";

struct Keypad : PuzzleWorld {
    Keypad() : PuzzleWorld("Puzzle Keypad", "keypad.json") {
        Frames(1);
        Use("Keypad");
        Frames(1);  // the panel's Start takes its audio source
    }
    // Works while the panel is closed too, which the tests rely on when they read the state after
    // it has closed.
    game::KeypadManagerLite& Manager() { return *Get<game::KeypadManagerLite>(kKeypadPanel); }
    // Clicks the button named after each digit, so locked buttons swallow the input. Tests that
    // must get past the buttons call AddDigit on the manager instead.
    void Type(const std::string& digits) {
        for (char d : digits) Click(std::string(kKeypadPanel) + "/" + d);
    }
    // A label counts as seen when its object is active and its component draws.
    bool Shown(const std::string& name) {
        std::string path = std::string(kKeypadPanel) + "/" + name;
        return Active(path) && Get<Text>(path)->Enabled();
    }
    bool DoorOpen() { return Get<game::AutoDoorByKeypad>("Keypad Door")->IsOpen(); }
    // Takes two digits, Clear and Back To Room as a sample of the panel; one locked button is
    // enough for false.
    bool ButtonsClickable() {
        for (const char* b : {"1", "0", "Clear", "Back To Room"})
            if (!Get<Button>(std::string(kKeypadPanel) + "/" + b)->Interactable()) return false;
        return true;
    }
};

TEST(Keypad, UsingTheWallKeypadOpensThePanelAndFreezesThePlayer) {
    Keypad k;
    EXPECT_TRUE(k.Active(kKeypadPanel));
    EXPECT_TRUE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::Visible());
    k.Type("685");
    EXPECT_EQ(k.Get<Text>(std::string(kKeypadPanel) + "/Display")->text, "685");
    EXPECT_TRUE(k.Shown("Display"));
    EXPECT_EQ(k.Count("KeypadClick"), 3);
}

struct Sample {
    // The samples sit in the middle of the 0.2 s windows, six frames from either edge, so a shift
    // of one frame does not flip a result.
    double after;  // seconds after the last digit
    bool wordShown;
};

// The word is seen from 0.2 to 0.4, 0.6 to 0.8 and 1.0 to 1.2 seconds after the check.
const std::vector<Sample> kBlink = {{0.1, false}, {0.3, true}, {0.5, false}, {0.7, true},
                                    {0.9, false}, {1.1, true}, {1.3, false}};

TEST(Keypad, RightCodeBlinksOpensTheDoorAtOneSecondAndClosesAtOnePointFour) {
    Keypad k;
    k.Type("6853");
    // Checked at once, in the frame of the fourth digit: beep and success overlap.
    EXPECT_TRUE(k.Manager().IsLocked());
    EXPECT_EQ(k.Manager().CurrentInput(), "");
    EXPECT_FALSE(k.Shown("Display"));
    EXPECT_FALSE(k.ButtonsClickable());
    EXPECT_EQ(k.Count("KeypadClick"), 4);
    EXPECT_EQ(k.Count("Keycard_Granted"), 1);
    EXPECT_EQ(k.sounds.back().frame, k.frame);
    int start = k.frame;
    for (const Sample& s : kBlink) {
        // Counts from start rather than from the previous sample, so no error builds up: for 0.3 s
        // the target is frame 18, which is 12 frames after the sample at 0.1 s.
        k.Frames(start + static_cast<int>(s.after * 60) - k.frame);
        EXPECT_EQ(k.Shown("RADIANT"), s.wordShown) << "at " << s.after << " s";
        EXPECT_FALSE(k.Shown("ERROR"));
        // The door opens during the feedback, while the panel is still up: closed in the 0.9 s
        // sample, open in the one at 1.1 s.
        EXPECT_EQ(k.DoorOpen(), s.after > 1.0) << "at " << s.after << " s";
    }
    k.Frames(start + 83 - k.frame);  // 1.38 s: still on screen, the player still frozen
    EXPECT_TRUE(k.Active(kKeypadPanel));
    EXPECT_TRUE(game::PlayerControlBlocker::IsBlocked);
    // 83 + 3 = 86 frames. Closing at 1.4 s falls on frame 84, between the two checks.
    k.Frames(3);  // 1.43 s
    EXPECT_FALSE(k.Active(kKeypadPanel));
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::Visible());
    EXPECT_FALSE(k.Manager().IsLocked());
    EXPECT_TRUE(k.ButtonsClickable());
    EXPECT_EQ(k.Count("DoorOpen"), 1);
}

TEST(Keypad, WrongCodeBlinksErrorForOnePointTwoSecondsAndStaysOpen) {
    Keypad k;
    k.Type("6854");
    EXPECT_EQ(k.Count("Keycard_Denied"), 1);
    int start = k.frame;
    for (const Sample& s : kBlink) {
        k.Frames(start + static_cast<int>(s.after * 60) - k.frame);
        EXPECT_EQ(k.Shown("ERROR"), s.wordShown) << "at " << s.after << " s";
    }
    // After a wrong code only the lock ends. The panel stays, so the player must remain blocked
    // until leaving by the back button.
    EXPECT_TRUE(k.Active(kKeypadPanel));
    EXPECT_FALSE(k.Manager().IsLocked());
    EXPECT_TRUE(k.ButtonsClickable());
    EXPECT_TRUE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_FALSE(k.DoorOpen());
    // The next digit shows only itself.
    k.Type("6");
    EXPECT_EQ(k.Get<Text>(std::string(kKeypadPanel) + "/Display")->text, "6");
    EXPECT_TRUE(k.Shown("Display"));
}

TEST(Keypad, EveryEntryOperationIsRefusedWhileTheFeedbackRuns) {
    for (const char* code : {"6853", "1111"}) {
        Keypad k;
        k.Type(code);
        // Half a second in, well inside the 1.2 s of blinking for both the right and the wrong
        // code.
        k.Frames(30);
        int beeps = k.Count("KeypadClick");
        // The buttons take no click, and the operations themselves refuse.
        EXPECT_FALSE(k.Get<Button>(std::string(kKeypadPanel) + "/1")->IsInteractable());
        // Direct calls bypass the disabled buttons, so the manager needs its own lock check.
        // BackToMap must refuse too, or the panel could close in the middle of the feedback.
        k.Manager().AddDigit("1");
        k.Manager().ClearInput();
        k.Manager().BackToMap();
        EXPECT_EQ(k.Manager().CurrentInput(), "") << code;
        EXPECT_EQ(k.Count("KeypadClick"), beeps) << code;
        EXPECT_TRUE(k.Active(kKeypadPanel)) << code;
    }
}

TEST(Keypad, ClearBeepsAndEmptiesBackLeavesSilently) {
    Keypad k;
    k.Type("123");
    k.Click(std::string(kKeypadPanel) + "/Clear");
    EXPECT_EQ(k.Manager().CurrentInput(), "");
    EXPECT_EQ(k.Get<Text>(std::string(kKeypadPanel) + "/Display")->text, "");
    EXPECT_FALSE(k.Shown("Display"));
    // Three digits and Clear make four beeps. Two more digits make six, and leaving adds none.
    EXPECT_EQ(k.Count("KeypadClick"), 4);
    k.Type("12");
    k.Click(std::string(kKeypadPanel) + "/Back To Room");
    EXPECT_EQ(k.Count("KeypadClick"), 6);
    EXPECT_FALSE(k.Active(kKeypadPanel));
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    // Opening again starts from an empty entry.
    k.Use("Keypad");
    EXPECT_EQ(k.Manager().CurrentInput(), "");
    EXPECT_FALSE(k.Shown("Display"));
}

TEST(Keypad, RightCodeAgainRepeatsTheFeedbackButOpensTheDoorOnce) {
    Keypad k;
    k.Type("6853");
    // Longer than the 1.4 s until the panel closes, so the keypad can be used again.
    k.Seconds(1.5);
    ASSERT_TRUE(k.DoorOpen());
    k.Use("Keypad");
    EXPECT_TRUE(k.Active(kKeypadPanel));
    k.Frames(1);
    k.Type("6853");
    EXPECT_EQ(k.Count("Keycard_Granted"), 2);
    k.Seconds(1.5);
    EXPECT_FALSE(k.Active(kKeypadPanel));
    // The sound is counted because the door is already open: a second opening would show only as a
    // second DoorOpen.
    EXPECT_EQ(k.Count("DoorOpen"), 1);
}

struct CodeCase {
    const char* password;
    const char* typed;
    bool right;
};

TEST(Keypad, CodesAreComparedAsExactStringsAndAFifthDigitIsNeverTyped) {
    // 0685 would lose its leading zero if read as a number, and 6850 has the same digits in
    // another order; only an exact text comparison gets both right.
    const CodeCase cases[] = {{"6853", "6853", true}, {"6853", "6854", false}, {"6853", "5853", false},
                              {"0685", "0685", true}, {"0685", "6850", false}, {"9462", "9462", true}};
    for (const CodeCase& c : cases) {
        Keypad k;
        k.Manager().correctPassword = c.password;
        for (const char* d = c.typed; *d; ++d) k.Manager().AddDigit(std::string(1, *d));
        k.Manager().AddDigit("7");  // refused: the check locked the keypad
        EXPECT_EQ(k.Count(c.right ? "Keycard_Granted" : "Keycard_Denied"), 1)
            << c.password << " / " << c.typed;
        // Four beeps for five AddDigit calls prove that the fifth was dropped.
        EXPECT_EQ(k.Count("KeypadClick"), 4);
    }
}

TEST(Keypad, WithoutADoorOrClipsTheRightCodeStillClosesThePanel) {
    Keypad k;
    // Cleared after the panel has opened, so the check itself has to cope with null. The door
    // still stands in the scene but is no longer linked, so it must stay shut.
    k.Manager().targetDoor = nullptr;
    k.Manager().beepClip = k.Manager().successClip = nullptr;
    k.Type("6853");
    k.Seconds(1.45);
    EXPECT_FALSE(k.Active(kKeypadPanel));
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_FALSE(k.DoorOpen());
    EXPECT_TRUE(k.sounds.empty());
}

}  // namespace
}  // namespace kv::test
