// Hint papers and the broken CD pieces. Each one carries the information a player needs, as small
// pictures and riddles that take one step of thought; none writes an answer out:
// - "Paper room 1": the clear safe is the right one;
// - "Character Hint <name>": that subject's padlock code;
// - the CD pieces ("FINAL HINT 1" to "4"): one digit of the keypad code 6853 each, with its place;
// - "Paper Lever": the rule of the lever order (the scratch counts are on the levers themselves);
// - the maze, twin and map papers: the maze's layout (Assets/Art/maze.txt), the way to both exit
//   doors and where the seven access cards lie.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "game/level/MazeLayout.h"
#include "game/puzzles/PuzzleAnswers.h"
#include "tools/artgen/ArtContext.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/Noise.h"
#include "tools/artgen/recipes/HintRiddles.h"

namespace kv::artgen {
namespace {

using namespace palette;

const char* kNames[] = {"Tavo", "Mirel", "Kest", "Oren", "Dalvi", "Pell", "Brisa"};
const Color kInkBlue = Color::Rgb(0.10f, 0.12f, 0.30f);
const Color kPencilRed = Color::Rgb(0.62f, 0.08f, 0.06f);
const Color kTypeInk = Color::Rgb(0.12f, 0.11f, 0.10f);

Image PaperSheet(int w, int h, std::uint32_t seed) {
    Image img(w, h);
    Noise n(seed);
    img.Shade([&](float x, float y) {
        float b = n.Fbm(x / 160, y / 160, 3);
        Color c = Lerp(kPaper, Color::Rgb(0.64f, 0.54f, 0.34f), SmoothStep(0.55f, 0.85f, b) * 0.6f);
        float edge = std::min(std::min(x, y), std::min(static_cast<float>(w) - x, static_cast<float>(h) - y));
        return c.Scaled(0.78f + 0.22f * SmoothStep(0, 30, edge));
    });
    img.Line(0, static_cast<float>(h) * 0.5f, static_cast<float>(w), static_cast<float>(h) * 0.5f - 3, 2,
             Color::Rgb(0.4f, 0.35f, 0.25f, 0.3f));
    Posterize(img, 28);
    return img;
}

void Type(Image& img, const Font& font, const std::vector<std::string>& lines, float x, float y, float size,
          Color color = kTypeInk) {
    for (const std::string& line : lines) {
        font.Draw(img, line, x, y, size, color);
        y += size * 1.35f;
    }
}

// Small pictures that each stand for one digit and take one step of thought to read (HintRiddles.h).
// None writes the digit out.

constexpr float kPi = 3.14159265f;

// `n` tally strokes in groups of five (four strokes and a bar across), one group per row, centred
// on (cx, cy); `h` is the stroke length.
void Tally(Image& img, int n, float cx, float cy, float h, Color ink) {
    float gap = h * 0.3f, rowStep = h + 12;
    int rows = (n + 4) / 5;
    float y0 = cy - (static_cast<float>(rows) * rowStep - 12) / 2, x0 = cx - gap * 1.5f;
    for (int g = 0; g < rows; ++g) {
        int inGroup = std::min(5, n - g * 5);
        float y = y0 + static_cast<float>(g) * rowStep;
        for (int k = 0; k < std::min(4, inGroup); ++k) {
            float x = x0 + static_cast<float>(k) * gap;
            img.Line(x, y, x + 2, y + h, 4, ink);
        }
        if (inGroup == 5) img.Line(x0 - gap * 0.6f, y + h * 0.8f, x0 + gap * 3.6f, y + h * 0.2f, 4, ink);
    }
}

// A die of side `s` with its top-left at (x, y) showing `v` (1 to 6) pips.
void Die(Image& img, int v, float x, float y, float s) {
    img.FillRect(x, y, s, s, Color::Rgb(0.93f, 0.91f, 0.85f), s * 0.16f);
    img.StrokeRect(x, y, s, s, 3, kTypeInk, s * 0.16f);
    auto pip = [&](float u, float w) { img.FillCircle(x + u * s, y + w * s, s * 0.09f, kTypeInk); };
    const float a = 0.27f, b = 0.5f, c = 0.73f;
    if (v % 2 == 1) pip(b, b);
    if (v >= 2) {
        pip(a, a);
        pip(c, c);
    }
    if (v >= 4) {
        pip(c, a);
        pip(a, c);
    }
    if (v == 6) {
        pip(a, b);
        pip(c, b);
    }
}

// A clock face with the long hand on twelve and the short hand on `hour` (1 to 11).
void ClockFace(Image& img, const ArtFonts& f, int hour, float cx, float cy, float r) {
    img.FillCircle(cx, cy, r, Color::Rgb(0.95f, 0.93f, 0.86f));
    img.StrokeCircle(cx, cy, r, 3, kTypeInk);
    for (int k = 0; k < 12; ++k) {
        float a = static_cast<float>(k) * kPi / 6 - kPi / 2;
        float r0 = k % 3 == 0 ? r * 0.68f : r * 0.8f;
        img.Line(cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a) * r * 0.92f,
                 cy + std::sin(a) * r * 0.92f, k % 3 == 0 ? 3.5f : 2, kTypeInk);
    }
    f.typewriter.Draw(img, "12", cx, cy - r * 0.3f, r * 0.3f, kTypeInk, Align::Center);
    img.Line(cx, cy, cx, cy - r * 0.82f, 2.5f, kTypeInk);
    float a = static_cast<float>(hour) * kPi / 6 - kPi / 2;
    img.Line(cx, cy, cx + std::cos(a) * r * 0.5f, cy + std::sin(a) * r * 0.5f, 7, kTypeInk);
    img.FillCircle(cx, cy, 5, kTypeInk);
}

// Which picture stands for `digit`; `variant` spreads the kinds over a paper. Kinds that cannot
// show the digit well (no dice pair makes 0 or 1, no hour reads 0, six o'clock is one straight line,
// nothing to count for 0) fall back.
Riddle PickRiddle(int digit, int variant) {
    const Riddle kinds[] = {Riddle::Tally, Riddle::Dice, Riddle::Clock, Riddle::Sum, Riddle::Dots};
    Riddle kind = kinds[variant % 5];
    if (digit == 0) return Riddle::Sum;
    if (kind == Riddle::Dice && digit < 2) return Riddle::Tally;
    if (kind == Riddle::Clock && digit == 6) return Riddle::Dots;  // both hands in one line reads badly
    return kind;
}

// The picture for `digit`, with its numbers chosen by `variant`.
RiddleFigures PlanRiddle(int digit, int variant) {
    RiddleFigures r{PickRiddle(digit, variant), digit};
    if (r.kind == Riddle::Dice) {
        int lo = std::max(1, digit - 6), hi = std::min(6, digit - 1);
        r.a = lo + variant % (hi - lo + 1);
        r.b = digit - r.a;
    } else if (r.kind == Riddle::Sum && digit >= 2) {
        r.a = 1 + variant % (digit - 1);
        r.b = digit - r.a;
    } else if (r.kind == Riddle::Sum) {
        r.a = 2 + variant % 7;
        r.b = r.a - digit;
        r.minus = true;
    }
    return r;
}

// Draws the picture centred on (cx, cy) within about 120 x 130 pixels, with a one-word
// instruction under it at `captionY`.
void DigitRiddle(Image& img, const ArtFonts& f, const RiddleFigures& r, float cx, float cy, float captionY) {
    const char* caption = "";
    switch (r.kind) {
        case Riddle::Tally:
            Tally(img, r.a, cx, cy, 44, kTypeInk);
            caption = "COUNT";
            break;
        case Riddle::Dice:
            Die(img, r.a, cx - 54, cy - 24, 48);
            Die(img, r.b, cx + 6, cy - 24, 48);
            caption = "ADD";
            break;
        case Riddle::Clock:
            ClockFace(img, f, r.a, cx, cy, 48);
            caption = "HOUR";
            break;
        case Riddle::Sum: {
            std::string sum = std::to_string(r.a) + (r.minus ? " - " : " + ") + std::to_string(r.b);
            f.display.Draw(img, sum, cx, cy + 4, 44, kTypeInk, Align::Center, 2);
            f.display.Draw(img, "= ?", cx, cy + 46, 30, kTypeInk, Align::Center, 2);
            break;
        }
        case Riddle::Dots:
            for (int k = 0; k < r.a; ++k) {
                int rows = (r.a + 2) / 3;
                float x = cx + (static_cast<float>(k % 3) - 1) * 30;
                float y = cy + (static_cast<float>(k / 3) - static_cast<float>(rows - 1) / 2) * 30;
                img.FillCircle(x, y, 10, kInkBlue);
            }
            caption = "COUNT";
            break;
    }
    f.typewriter.Draw(img, caption, cx, captionY, 18, kTypeInk, Align::Center);
}

// The four safes as they stand in Room 01, left to right: three painted, one bare steel. Nothing
// marks the right one: the note's riddle points at the one with no paint.
Image SafesPaper(const ArtFonts& f) {
    Image img = PaperSheet(600, 800, 1);
    f.typewriter.Draw(img, "NOTE - ROOM 1", 300, 80, 34, kTypeInk, Align::Center);
    Type(img, f.typewriter,
         {"Four safes wait by the wall.", "", "Three wear a coat of paint", "to hide what they are.", "",
          "Only the one with nothing", "to hide holds the key."},
         60, 160, 26);
    const Color paint[] = {Color::Rgb(0.15f, 0.25f, 0.55f), Color::Rgb(0.55f, 0.1f, 0.08f), Color(),
                           Color::Rgb(0.75f, 0.6f, 0.12f)};
    const Color steel = Color::Rgb(0.62f, 0.64f, 0.65f);
    for (int i = 0; i < 4; ++i) {
        float x = 42 + static_cast<float>(i) * 132, y = 500;
        bool painted = i != 2;
        img.FillRect(x, y, 118, 130, painted ? paint[i] : steel, 6);
        if (painted) {
            // Runs of paint down from the top edge.
            for (int d = 0; d < 3; ++d) {
                float dx = x + 20 + static_cast<float>(d) * 36 + static_cast<float>((i * 7 + d * 5) % 11),
                      len = 18 + static_cast<float>((i * 13 + d * 9) % 22);
                img.Line(dx, y + 2, dx, y + len, 7, paint[i]);
                img.FillCircle(dx, y + len, 5, paint[i]);
            }
            img.FillRect(x, y - 6, 118, 10, paint[i], 4);
        } else {
            // Bare metal: brushed lines and rivets.
            for (int l = 0; l < 8; ++l)
                img.Line(x + 8, y + 12 + static_cast<float>(l) * 15, x + 110, y + 12 + static_cast<float>(l) * 15, 1,
                         Color::Rgb(0.8f, 0.82f, 0.83f, 0.6f));
            for (float rx : {x + 10, x + 108})
                for (float ry : {y + 10, y + 120}) img.FillCircle(rx, ry, 3.5f, Color::Rgb(0.35f, 0.36f, 0.37f));
        }
        img.StrokeRect(x, y, 118, 130, 3, kTypeInk, 6);
        img.StrokeCircle(x + 59, y + 65, 20, 4, kTypeInk);
        img.Line(x + 59, y + 65, x + 59, y + 49, 3, kTypeInk);
        img.FillRect(x + 98, y + 55, 8, 22, kTypeInk, 2);
    }
    img.FillRect(30, 634, 540, 10, Color::Rgb(0.32f, 0.22f, 0.12f), 2);  // the bench
    return img;
}

// The subject's padlock code as four small pictures, one per wheel, each standing for one digit.
// The kinds vary with the subject so that no two papers read alike.
Image CharacterPaper(const ArtFonts& f, int index) {
    Image img = PaperSheet(600, 800, 10 + static_cast<std::uint32_t>(index));
    std::string name = kNames[index];
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    f.typewriter.Draw(img, "SUBJECT FILE: " + upper, 300, 80, 32, kTypeInk, Align::Center);
    img.FillRect(60, 100, 480, 3, kTypeInk);
    Type(img, f.typewriter,
         {"The trunk in this room is", "locked with four wheels.", "It was set for you alone.", "",
          "Each box hides one wheel's", "number, wheel A to wheel D."},
         60, 160, 26);
    const std::array<RiddleFigures, 4> riddles = CharacterPaperRiddles(index);
    for (int i = 0; i < 4; ++i) {
        float x = 42 + static_cast<float>(i) * 132, y = 420;
        img.StrokeRect(x, y, 120, 170, 3, kTypeInk, 10);
        DigitRiddle(img, f, riddles[static_cast<std::size_t>(i)], x + 60, y + 72, y + 158);
        f.typewriter.Draw(img, std::string(1, static_cast<char>('A' + i)), x + 60, y + 215, 30, kTypeInk,
                          Align::Center);
    }
    return img;
}

// One broken quarter of the album CD with one digit of the keypad code and its place, drawn on it
// in marker: four boxes for the code with this piece's box marked "?", and a picture that stands
// for the digit. `owner` (may be empty) is the subject whose copy this piece is.
Image CdPiece(const ArtFonts& f, int piece, const std::string& owner) {
    Image img(512, 512);
    Noise n(static_cast<std::uint32_t>(piece * 31 + owner.size()));
    float a0 = -2.6f + static_cast<float>(piece) * 0.25f, a1 = a0 + 2.5f;
    // The disc's centre sits off the picture so that the shard itself is centred.
    float mid = (a0 + a1) / 2, r = 230;
    float cx = 256 - std::cos(mid) * 110, cy = 256 - std::sin(mid) * 110;
    std::vector<Vec2> shape;
    shape.push_back({cx + 20, cy + 20});
    for (int i = 0; i <= 24; ++i) {
        float a = a0 + (a1 - a0) * static_cast<float>(i) / 24;
        shape.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    // Jagged break back to the centre.
    for (int i = 1; i < 6; ++i) {
        float t = static_cast<float>(i) / 6;
        shape.push_back({cx + std::cos(a1) * r * (1 - t) + (n.Hash(i, 1) - 0.5f) * 40,
                         cy + std::sin(a1) * r * (1 - t) + (n.Hash(i, 2) - 0.5f) * 40});
    }
    Image disc(512, 512);
    disc.FillPolygon(shape, Color::Rgb(0.75f, 0.77f, 0.82f));
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            Color& c = disc.At(x, y);
            if (c.a <= 0) continue;
            float a = std::atan2(static_cast<float>(y) - cy, static_cast<float>(x) - cx);
            float h = std::fmod(a / 6.2832f * 2 + 2, 1.0f);
            Color rainbow =
                Color::Rgb(0.5f + 0.5f * std::cos(6.2832f * h), 0.5f + 0.5f * std::cos(6.2832f * (h - 0.33f)),
                           0.5f + 0.5f * std::cos(6.2832f * (h - 0.67f)));
            c = Lerp(c, rainbow.WithAlpha(c.a), 0.3f);
        }
    Posterize(disc, 32);
    img.Draw(disc, 6, 8, 1, Color::Rgb(0, 0, 0, 0.5f));
    img.Draw(disc, 0, 0);
    // A label stuck on the shard: the owner, the code's four boxes, and "? =" with the picture.
    const Color marker = Color::Rgb(0.05f, 0.05f, 0.05f);
    float top = owner.empty() ? 150.0f : 130.0f;
    img.FillRect(116, top, 280, owner.empty() ? 218.0f : 248.0f, Color::Rgb(0.95f, 0.94f, 0.9f, 0.9f), 8);
    float y = top + 14;
    if (!owner.empty()) {
        f.typewriter.Draw(img, "property of " + owner, 256, y + 18, 22, Color::Rgb(0.1f, 0.1f, 0.3f), Align::Center);
        y += 30;
    }
    f.display.Draw(img, "DOOR CODE", 256, y + 24, 24, kBlood, Align::Center, 2);
    for (int i = 0; i < 4; ++i) {
        float bx = 256 - 106 + static_cast<float>(i) * 56, by = y + 34;
        img.StrokeRect(bx, by, 44, 50, 3, marker, 4);
        if (i == piece - 1) f.display.Draw(img, "?", bx + 22, by + 42, 42, kBlood, Align::Center);
    }
    float py = y + 142;
    f.display.Draw(img, "? =", 186, py + 14, 40, kBlood, Align::Center, 2);
    const RiddleFigures clue = CdPieceRiddle(piece);
    float px = 290;
    switch (piece) {
        case 1: Die(img, clue.a, px - 30, py - 30, 60); break;
        case 2: Tally(img, clue.a, px, py, 40, marker); break;
        case 3:  // with a plus between them, so the pair reads as a sum and not as "23"
            Die(img, clue.a, px - 66, py - 24, 48);
            f.display.Draw(img, "+", px + 3, py + 14, 36, kBlood, Align::Center);
            Die(img, clue.b, px + 24, py - 24, 48);
            break;
        default: ClockFace(img, f, clue.a, px, py, 44); break;
    }
    f.uiBold.Draw(img, "PIECE " + std::to_string(piece) + " / 4", 20, 496, 24, kWhite);
    return img;
}

// The levers as they stand, each with scratches above it: the fewest scratches go first. The order
// 4, 2, 3, 1 is its own inverse, so reading "scratches = place in the order" gives the same answer.
Image LeverPaper(const ArtFonts& f) {
    Image img = PaperSheet(800, 600, 40);
    f.typewriter.Draw(img, "SHUTTER - MANUAL RELEASE", 400, 70, 32, kTypeInk, Align::Center);
    f.typewriter.Draw(img, "Wrong order trips the alarm.", 400, 115, 22, kTypeInk, Align::Center);
    f.typewriter.Draw(img, "Pull the fewest scratches first, the most last.", 400, 145, 22, kTypeInk, Align::Center);
    // The rule only: the plates are drawn bare, the scratches are on the levers in the hallway.
    for (int i = 0; i < 4; ++i) {
        float x = 130 + static_cast<float>(i) * 180, y = 340;
        img.FillRect(x - 40, y, 80, 120, Color::Rgb(0.35f, 0.36f, 0.34f), 6);
        img.StrokeRect(x - 40, y, 80, 120, 3, kTypeInk, 6);
        img.Line(x, y + 60, x + 30, y - 20, 10, kTypeInk);
        img.FillCircle(x + 30, y - 20, 14, kBlood);
        f.typewriter.Draw(img, "LEVER " + std::to_string(i + 1), x, y + 160, 22, kTypeInk, Align::Center);
        img.FillRect(x - 50, y - 130, 100, 70, Color::Rgb(0.55f, 0.56f, 0.53f), 5);
        img.StrokeRect(x - 50, y - 130, 100, 70, 3, kTypeInk, 5);
        f.typewriter.Draw(img, "?", x, y - 78, 40, kPencilRed, Align::Center);
    }
    return img;
}

struct Maze {
    std::vector<std::string> rows;
    bool Valid() const { return !rows.empty(); }
};

// The same reader as the maze in the world, so a paper and the maze cannot disagree.
Maze LoadMaze(ArtContext& ctx) {
    Maze maze;
    std::ifstream in(ctx.assetsDir + "/maze.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error = in.is_open() ? "" : "cannot read it";
    std::optional<game::MazeLayout> layout;
    if (error.empty()) layout = game::MazeLayout::Parse(text, &error);
    if (!layout) {
        ctx.out.Fail("maze.txt in " + ctx.assetsDir + ": " + error);
        return maze;
    }
    for (int r = 0; r < layout->Rows(); ++r) {
        std::string row;
        for (int c = 0; c < layout->Columns(); ++c) row += layout->At(r, c);
        maze.rows.push_back(row);
    }
    return maze;
}

// Shortest way from the entrance to a cell holding `target`, as cell centres (row, column).
std::vector<std::pair<int, int>> WayTo(const Maze& m, char target) {
    int h = static_cast<int>(m.rows.size()), w = static_cast<int>(m.rows[0].size());
    std::vector<int> from(static_cast<std::size_t>(w * h), -2);
    std::vector<int> queue;
    for (int i = 0; i < w * h; ++i)
        if (m.rows[static_cast<std::size_t>(i / w)][static_cast<std::size_t>(i % w)] == 'S') {
            queue.push_back(i);
            from[static_cast<std::size_t>(i)] = -1;
        }
    for (std::size_t q = 0; q < queue.size(); ++q) {
        int c = queue[q];
        if (m.rows[static_cast<std::size_t>(c / w)][static_cast<std::size_t>(c % w)] == target) {
            std::vector<std::pair<int, int>> way;
            for (int k = c; k >= 0; k = from[static_cast<std::size_t>(k)]) way.insert(way.begin(), {k / w, k % w});
            return way;
        }
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& dd : d) {
            int y = c / w + dd[0], x = c % w + dd[1];
            if (y < 0 || x < 0 || y >= h || x >= w ||
                m.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                continue;
            int n = y * w + x;
            if (from[static_cast<std::size_t>(n)] != -2) continue;
            from[static_cast<std::size_t>(n)] = c;
            queue.push_back(n);
        }
    }
    return {};
}

const char* CardNumber(char c) {
    static const char* numbers[] = {"01", "04", "05", "07", "10", "23", "99"};
    return (c >= 'a' && c <= 'g') ? numbers[c - 'a'] : "";
}

// Draws columns [col0, col1) of the maze; `cards` lists which card letters to mark.
Image MazePaper(const ArtFonts& f, const Maze& m, const std::string& title, int col0, int col1,
                const std::string& cards, const std::string& routeTo, const std::vector<std::string>& notes,
                std::uint32_t seed) {
    Image img = PaperSheet(800, 600, seed);
    f.typewriter.Draw(img, title, 400, 56, 30, kTypeInk, Align::Center);
    if (!m.Valid()) return img;
    int rows = static_cast<int>(m.rows.size());
    int cols = col1 - col0;
    float cell = std::min(700.0f / static_cast<float>(cols), 400.0f / static_cast<float>(rows));
    float ox = 400 - cell * static_cast<float>(cols) / 2, oy = 90;
    for (int y = 0; y < rows; ++y)
        for (int x = col0; x < col1; ++x) {
            char c = m.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            float px = ox + static_cast<float>(x - col0) * cell, py = oy + static_cast<float>(y) * cell;
            if (c == '#') img.FillRect(px, py, cell + 0.5f, cell + 0.5f, Color::Rgb(0.16f, 0.15f, 0.13f, 0.9f));
        }
    auto centre = [&](int y, int x) {
        return Vec2{ox + (static_cast<float>(x - col0) + 0.5f) * cell, oy + (static_cast<float>(y) + 0.5f) * cell};
    };
    for (char target : routeTo) {
        std::vector<std::pair<int, int>> way = WayTo(m, target);
        for (std::size_t i = 1; i < way.size(); ++i) {
            if (way[i].second < col0 || way[i].second >= col1 || way[i - 1].second < col0 || way[i - 1].second >= col1)
                continue;
            Vec2 a = centre(way[i - 1].first, way[i - 1].second), b = centre(way[i].first, way[i].second);
            img.Line(a.x, a.y, b.x, b.y, 4, kPencilRed.WithAlpha(0.85f));
        }
    }
    for (int y = 0; y < rows; ++y)
        for (int x = col0; x < col1; ++x) {
            char c = m.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            Vec2 p = centre(y, x);
            if (c == 'S') f.display.Draw(img, "IN", p.x, p.y + cell * 0.3f, cell * 0.9f, kInkBlue, Align::Center);
            if (c == 'A' || c == 'B') {
                img.FillRect(p.x - cell * 0.45f, p.y - cell * 0.45f, cell * 0.9f, cell * 0.9f,
                             c == 'A' ? kInkBlue : kBlood, 3);
                f.display.Draw(img, std::string(1, c), p.x, p.y + cell * 0.3f, cell * 0.85f, kWhite, Align::Center);
            }
            if (c >= 'a' && c <= 'g' && cards.find(c) != std::string::npos) {
                img.StrokeCircle(p.x, p.y, cell * 0.75f, 3, kPencilRed);
                f.display.Draw(img, CardNumber(c), p.x, p.y + cell * 0.28f, cell * 0.8f, kPencilRed, Align::Center);
            }
        }
    Type(img, f.typewriter, notes, 60, 90 + static_cast<float>(rows) * cell + 40, 21);
    return img;
}

void HintSprite(std::vector<Recipe>& r, const std::string& name, std::function<Image(ArtContext&)> make) {
    r.push_back({"hint " + name, [name, make](ArtContext& ctx) { ctx.out.Sprite(name, make(ctx)); }});
}

}  // namespace

std::array<RiddleFigures, 4> CharacterPaperRiddles(int index) {
    std::string_view code = game::PuzzleAnswers::kPadlockCodes[static_cast<std::size_t>(index)];
    std::array<RiddleFigures, 4> riddles;
    for (int i = 0; i < 4; ++i)
        riddles[static_cast<std::size_t>(i)] = PlanRiddle(code[static_cast<std::size_t>(i)] - '0', index * 2 + i);
    return riddles;
}

// Piece 1: one die; 2: tally strokes; 3: two dice to add, the first showing 2; 4: a clock.
RiddleFigures CdPieceRiddle(int piece) {
    int digit = game::PuzzleAnswers::kKeypadCode[static_cast<std::size_t>(piece - 1)] - '0';
    switch (piece) {
        case 1: return {Riddle::Dice, digit, 0};
        case 2: return {Riddle::Tally, digit};
        case 3: return {Riddle::Dice, 2, digit - 2};
        default: return {Riddle::Clock, digit};
    }
}

void AddHintRecipes(std::vector<Recipe>& r) {
    HintSprite(r, "Paper room 1", [](ArtContext& ctx) { return SafesPaper(ctx.fonts); });
    for (int i = 0; i < 7; ++i)
        HintSprite(r, std::string("Character Hint ") + kNames[i],
                   [i](ArtContext& ctx) { return CharacterPaper(ctx.fonts, i); });
    HintSprite(r, "CD Piece 1", [](ArtContext& ctx) { return CdPiece(ctx.fonts, 1, ""); });
    HintSprite(r, "CD Piece 3", [](ArtContext& ctx) { return CdPiece(ctx.fonts, 3, ""); });
    for (int i = 0; i < 7; ++i) {
        std::string name = kNames[i];
        HintSprite(r, "CD Piece 2 " + name, [name](ArtContext& ctx) { return CdPiece(ctx.fonts, 2, name); });
        HintSprite(r, "CD Piece 4 " + name, [name](ArtContext& ctx) { return CdPiece(ctx.fonts, 4, name); });
    }
    HintSprite(r, "Paper Lever", [](ArtContext& ctx) { return LeverPaper(ctx.fonts); });
    HintSprite(r, "TWIN PAPER 01", [](ArtContext& ctx) {
        Maze m = LoadMaze(ctx);
        int half = m.Valid() ? static_cast<int>(m.rows[0].size()) / 2 + 1 : 1;
        return MazePaper(ctx.fonts, m, "MAZE - WEST HALF", 0, half, "", "",
                         {"Beyond the double door. The east half is on the other sheet."}, 50);
    });
    HintSprite(r, "TWIN PAPER 02", [](ArtContext& ctx) {
        Maze m = LoadMaze(ctx);
        int w = m.Valid() ? static_cast<int>(m.rows[0].size()) : 2;
        return MazePaper(ctx.fonts, m, "MAZE - EAST HALF", w / 2, w, "", "", {"Two doors at the far end: A and B."},
                         51);
    });
    HintSprite(r, "Maze 01", [](ArtContext& ctx) {
        Maze m = LoadMaze(ctx);
        int w = m.Valid() ? static_cast<int>(m.rows[0].size()) : 1;
        return MazePaper(ctx.fonts, m, "THE WAY THROUGH", 0, w, "", "AB",
                         {"Follow the red line from IN to the two doors."}, 52);
    });
    HintSprite(r, "Maze 02", [](ArtContext& ctx) {
        Maze m = LoadMaze(ctx);
        int w = m.Valid() ? static_cast<int>(m.rows[0].size()) : 1;
        return MazePaper(ctx.fonts, m, "TWO DOORS", 0, w, "", "",
                         {"A: opens for whoever carries VELVET (the CD).", "B: opens with all seven access cards."},
                         53);
    });
    HintSprite(r, "MAP KEY CARD 01", [](ArtContext& ctx) {
        Maze m = LoadMaze(ctx);
        int w = m.Valid() ? static_cast<int>(m.rows[0].size()) : 1;
        return MazePaper(ctx.fonts, m, "ACCESS CARDS 01 04 05 07", 0, w, "abcd", "",
                         {"Circled: where the cards were dropped."}, 54);
    });
    HintSprite(r, "MAP KEY CARD 02", [](ArtContext& ctx) {
        Maze m = LoadMaze(ctx);
        int w = m.Valid() ? static_cast<int>(m.rows[0].size()) : 1;
        return MazePaper(ctx.fonts, m, "ACCESS CARDS 10 23 99", 0, w, "efg", "",
                         {"Circled: where the cards were dropped."}, 55);
    });
}

}  // namespace kv::artgen
