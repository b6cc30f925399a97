/*
 * Checks the code each character index gives, then plays the padlock fixture through uses, clicks
 * and counted frames. A use starts a one-second camera glide, after which the slot buttons appear
 * and each click moves the wheel of the same letter on by one digit. When the wheels have rested
 * on the code for 0.3 s the lock is solved: the shackle drops, the camera glides back, the lid
 * opens and the CD piece appears. Timed steps are checked shortly before and after they are due,
 * at 60 frames a second, so a changed duration shows up as a failed check.
 */
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "game/player/LookAtText.h"
#include "game/puzzles/DigitSlot.h"
#include "game/puzzles/PadlockPuzzle.h"
#include "game/puzzles/PuzzleAnswers.h"
#include "game/world/CDCollectorManager.h"
#include "tests/puzzles/PuzzleFixture.h"

namespace kv::test {
namespace {

constexpr const char* kGroup = "Canvas/Padlock UI";
constexpr const char* kPadlock = "Chest/Padlock";

TEST(PadlockCodes, EachCharacterHasItsCodeAndOthersGetTheDefault) {
    struct Case {
        int index;
        std::vector<int> code;
    };
    const Case cases[] = {{0, {0, 9, 7, 4}}, {1, {7, 8, 6, 3}},  {2, {0, 9, 5, 8}},
                          {3, {0, 8, 3, 6}}, {4, {0, 8, 3, 9}},  {5, {0, 8, 6, 9}},
                          {6, {0, 9, 6, 3}}, {-1, {9, 4, 6, 2}}, {7, {9, 4, 6, 2}}};
    std::vector<std::string> warnings;
    // The sink writes to a local vector through a reference, so it has to be removed before the
    // test returns.
    int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    for (const Case& c : cases) {
        warnings.clear();
        EXPECT_EQ(game::PadlockPuzzle::GetCodeForCharacter(c.index), c.code) << "index " << c.index;
        // The indices -1 and 7 lie just outside the known range of 0 to 6. Both must give the
        // fallback code and exactly one warning, while a known index must leave the list empty.
        bool known = c.index >= 0 && c.index <= 6;
        EXPECT_EQ(warnings, known ? std::vector<std::string>{}
                                  : std::vector<std::string>{"잘못된 캐릭터 인덱스! 기본값 사용"});
    }
    Log::RemoveSink(sink);
}

// A fresh scene for each test, one frame in. A wheel and its button share a letter but live apart:
// Wheel('B') is the object under the padlock, while Turn('B', n) clicks Slot B on the canvas.
struct Padlock : PuzzleWorld {
    Padlock() : PuzzleWorld("Puzzle Padlock", "padlock.json") { Frames(1); }
    game::PadlockPuzzle& Lock() { return *Get<game::PadlockPuzzle>(kPadlock); }
    game::DigitSlot& Wheel(char c) { return *Get<game::DigitSlot>(std::string(kPadlock) + "/Wheel " + c); }
    Transform& Cam() { return Camera::Main()->GetTransform(); }
    // Uses the padlock and waits for the close-up (one more frame so the buttons have started).
    void Enter() {
        Use(kPadlock);
        Seconds(1.0);
        Frames(1);
    }
    // The clicks do not wait for the wheel to stop, so the digits add up while it is still
    // turning: seven clicks from 0 give 7, and ten come round to 0.
    void Turn(char wheel, int clicks) {
        for (int i = 0; i < clicks; ++i) Click(std::string(kGroup) + "/Slot " + wheel);
    }
    // Gives up after 600 frames, ten seconds, so a wheel that never settles lets the test go on to
    // its checks instead of hanging. With all wheels at rest no frame is run.
    void WaitForWheels() {
        for (int i = 0; i < 600 && !Lock().AreAllSlotsStable(); ++i) Frames(1);
    }
};

TEST(Padlock, StartTakesTheSelectedCharactersCode) {
    Padlock p;
    // Entry 2 is the code 0 9 5 8, which the tests below dial in.
    EXPECT_EQ(p.Lock().correctCode,
              game::PuzzleAnswers::Digits(game::PuzzleAnswers::kPadlockCodes[2]));  // Kest
}

TEST(Padlock, TheCameraGlidesInForOneSecondBeforeTheButtonsShow) {
    Padlock p;
    // Copied before the use, because Cam() returns the live transform that the glide moves.
    Vec3 eye = p.Cam().Position();
    p.Use(kPadlock);
    EXPECT_TRUE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_FALSE(p.Get<CharacterController>("Player")->Enabled());
    EXPECT_FALSE(p.Active("Canvas/aim"));
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    // The glide's first step runs in the frame of the use, so 30 frames later it is 31/60 along.
    p.Frames(30);
    EXPECT_FALSE(p.Active(kGroup));
    Vec3 point = p.Find("Chest/Camera Point")->GetTransform().Position();
    EXPECT_NEAR(Distance(p.Cam().Position(), Lerp(eye, point, 31.0f / 60)), 0, 1e-4f);
    p.Frames(28);  // 0.97 s
    EXPECT_FALSE(p.Active(kGroup));
    p.Frames(4);  // 1.03 s
    EXPECT_TRUE(p.Active(kGroup));
    EXPECT_NEAR(Distance(p.Cam().Position(), point), 0, 1e-4f);
}

TEST(Padlock, TheLockOpensPointThreeAfterTheLastWheelStopsThenGlidesBackAndOpensTheChest) {
    Padlock p;
    Vec3 eye = p.Cam().Position();
    p.Enter();
    // Kest: 0 9 5 8. Wheel A needs no click.
    p.Turn('B', 9);
    p.Turn('C', 5);
    p.WaitForWheels();
    // D is turned only once B and C are at rest, so its stop is what starts the hold. Eight digits
    // are 72 degrees the shorter way, 0.6 s at 120 degrees a second, so it is still turning a
    // frame later.
    p.Turn('D', 8);
    p.Frames(1);
    ASSERT_TRUE(p.Wheel('D').IsRotating());
    p.WaitForWheels();
    int stopped = p.frame;
    EXPECT_EQ(p.Wheel('B').GetDigit(), 9);
    // A digit d rests at 195 - 36 * d degrees about x, which puts 9 at -129.
    EXPECT_LT(Angle(p.Find(std::string(kPadlock) + "/Wheel B")->GetTransform().LocalRotation(),
                    Euler(195 - 36 * 9, 0, 0)),
              0.01f);
    // The checks 16 and 19 frames after the stop lie on either side of the 18 frames that 0.3 s
    // takes. Counting from the saved frame number keeps later offsets exact, whatever ran in
    // between.
    p.Frames(stopped + 16 - p.frame);  // 0.27 s at rest
    EXPECT_FALSE(p.Lock().IsSolved());
    p.Frames(3);  // 0.32 s
    ASSERT_TRUE(p.Lock().IsSolved());
    EXPECT_FALSE(p.Active(kGroup));
    EXPECT_EQ(p.Count("Switch"), 1);
    EXPECT_TRUE(p.Get<game::LookAtText>(kPadlock)->isDisabled);
    int opened = p.frame;
    p.Frames(opened + 31 - p.frame);  // the shackle is down after 0.5 s
    EXPECT_NEAR(p.Find(std::string(kPadlock) + "/Shackle")->GetTransform().LocalPosition().y, -0.015f, 1e-6f);
    EXPECT_TRUE(game::PlayerControlBlocker::IsBlocked);
    // Half a second for the shackle and one second for the glide back make 90 frames, so both are
    // over at frame 93.
    p.Frames(opened + 93 - p.frame);  // 1.55 s: the camera is back, the player free
    EXPECT_NEAR(Distance(p.Cam().Position(), eye), 0, 1e-4f);
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_TRUE(p.Get<CharacterController>("Player")->Enabled());
    EXPECT_TRUE(p.Active("Canvas/aim"));
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    EXPECT_EQ(p.Count("Safe Box Open"), 1);
    // The reward comes with the CD count, once the lid is fully open.
    EXPECT_FALSE(p.Active("Chest/CD Piece 1"));
    EXPECT_EQ(p.Get<game::CDCollectorManager>("CD Collector")->CollectedCount(), 0);
    p.Seconds(1.05);
    EXPECT_LT(Angle(p.Find("Chest/Lid")->GetTransform().LocalRotation(), Euler(90, 0, 0)), 0.01f);
    EXPECT_TRUE(p.Active("Chest/CD Piece 1"));
    EXPECT_EQ(p.Get<game::CDCollectorManager>("CD Collector")->CollectedCount(), 1);
    // Solved for good: the wheels are locked and the padlock ignores a use.
    p.Wheel('A').RotateDigit();
    EXPECT_EQ(p.Wheel('A').GetDigit(), 0);
    p.Use(kPadlock);
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
}

TEST(Padlock, AWheelPassingThroughItsDigitOrLeavingItRestartsTheCount) {
    Padlock p;
    p.Enter();
    p.Turn('B', 9);
    p.Turn('C', 5);
    p.Turn('D', 8);
    p.WaitForWheels();
    p.Frames(10);    // 0.17 s of the hold
    p.Turn('A', 1);  // A leaves its 0
    EXPECT_FLOAT_EQ(p.Get<game::PadlockPuzzle>(kPadlock)->requiredHoldTime, 0.3f);
    p.Seconds(1);
    EXPECT_FALSE(p.Lock().IsSolved());
    p.Turn('A', 9);  // ten clicks later it is back on 0
    p.WaitForWheels();
    // Were the 10 frames held earlier still counted, these 16 would make 26, or 0.43 s, and the
    // lock would already be open.
    p.Frames(16);
    EXPECT_FALSE(p.Lock().IsSolved());
    p.Frames(3);
    EXPECT_TRUE(p.Lock().IsSolved());
}

TEST(Padlock, LeavingIsRefusedWhileAWheelTurnsAndResetsTheWheels) {
    Padlock p;
    Vec3 eye = p.Cam().Position();
    p.Enter();
    // Three digits are 108 degrees, 0.9 s of turning, so the click on Back To Room comes while the
    // wheel still moves.
    p.Turn('B', 3);
    p.Click(std::string(kGroup) + "/Back To Room");
    EXPECT_TRUE(p.Logged("슬롯 회전 중이므로 나갈 수 없습니다."));
    EXPECT_TRUE(p.Active(kGroup));
    EXPECT_TRUE(p.Lock().IsPuzzleActive());
    p.WaitForWheels();
    p.Click(std::string(kGroup) + "/Back To Room");
    EXPECT_FALSE(p.Active(kGroup));
    EXPECT_TRUE(p.Active("Canvas/aim"));
    EXPECT_EQ(p.Wheel('B').GetDigit(), 0);
    // Control comes back only with the camera, a second later.
    p.Frames(55);
    EXPECT_TRUE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_FALSE(p.Get<CharacterController>("Player")->Enabled());
    p.Frames(7);
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_TRUE(p.Get<CharacterController>("Player")->Enabled());
    EXPECT_NEAR(Distance(p.Cam().Position(), eye), 0, 1e-4f);
    // Coming back shows every wheel at 0.
    p.Enter();
    for (char w : {'A', 'B', 'C', 'D'}) EXPECT_EQ(p.Wheel(w).GetDigit(), 0);
}

TEST(Padlock, QuickClicksTurnTheShorterWayAndEachClickPlaysItsSound) {
    Padlock p;
    p.Enter();
    Transform& wheel = p.Find(std::string(kPadlock) + "/Wheel B")->GetTransform();
    p.Turn('B', 7);  // seven digits ahead: 252 degrees one way, 108 the other
    p.Frames(1);
    // One frame at 120 degrees a second turns 2 degrees, backwards towards digit 7.
    EXPECT_NEAR(Angle(wheel.LocalRotation(), Euler(195 - 36 * 7, 0, 0)), 106, 0.1f);
    p.WaitForWheels();
    EXPECT_EQ(p.Wheel('B').GetDigit(), 7);
    EXPECT_EQ(p.Count("PadlockUnlock"), 7);
    EXPECT_TRUE(p.Logged("Slot B 버튼 눌림 → Wheel B 호출"));
    EXPECT_TRUE(p.Logged("Slot B 버튼이 Wheel B 슬롯과 연결됨"));
}

}  // namespace
}  // namespace kv::test
