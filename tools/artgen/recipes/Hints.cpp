// Hint papers and the broken CD pieces. Each one carries the information a player needs:
// - "Paper room 1": the clear safe is the right one;
// - "Character Hint <name>": that subject's padlock code;
// - the CD pieces ("FINAL HINT 1" to "4"): one digit of the keypad code 6853 each, with its place;
// - "Paper Lever": the lever order 4, 2, 3, 1;
// - the maze, twin and map papers: the maze's layout (Assets/Art/maze.txt), the way to both exit
//   doors and where the seven access cards lie.
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "game/level/MazeLayout.h"
#include "tools/artgen/ArtContext.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/Noise.h"

namespace kv::artgen {
namespace {

using namespace palette;

const char* kNames[] = {"Tavo", "Mirel", "Kest", "Oren", "Dalvi", "Pell", "Brisa"};
// Padlock codes by subject, in character order (wheels A to D).
const char* kPadlockCodes[] = {"0974", "7863", "0958", "0836", "0839", "0869", "0963"};
const char* kKeypadCode = "6853";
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
    img.Line(0, static_cast<float>(h) * 0.5f, static_cast<float>(w), static_cast<float>(h) * 0.5f - 3, 2, Color::Rgb(0.4f, 0.35f, 0.25f, 0.3f));
    Posterize(img, 28);
    return img;
}

void Type(Image& img, const Font& font, const std::vector<std::string>& lines, float x, float y, float size, Color color = kTypeInk) {
    for (const std::string& line : lines) {
        font.Draw(img, line, x, y, size, color);
        y += size * 1.35f;
    }
}

Image SafesPaper(const ArtFonts& f) {
    Image img = PaperSheet(600, 800, 1);
    f.typewriter.Draw(img, "NOTE - ROOM 1", 300, 80, 34, kTypeInk, Align::Center);
    Type(img, f.typewriter, {"Four safes wait by the wall.", "Three wear a coat of paint", "to hide what they are.", "",
                             "Only the one with nothing", "to hide will open:"}, 60, 150, 26);
    f.display.Draw(img, "THE CLEAR ONE.", 300, 400, 64, kInkBlue, Align::Center, 4);
    const Color safes[] = {Color::Rgb(0.75f, 0.77f, 0.78f), Color::Rgb(0.15f, 0.25f, 0.55f), Color::Rgb(0.55f, 0.1f, 0.08f),
                           Color::Rgb(0.75f, 0.6f, 0.12f)};
    const char* labels[] = {"CLEAR", "BLUE", "RED", "YELLOW"};
    for (int i = 0; i < 4; ++i) {
        float x = 50 + static_cast<float>(i) * 130, y = 470;
        img.FillRect(x, y, 110, 110, safes[i], 6);
        img.StrokeRect(x, y, 110, 110, 3, kTypeInk, 6);
        img.StrokeCircle(x + 55, y + 55, 18, 4, kTypeInk);
        f.typewriter.Draw(img, labels[i], x + 55, y + 140, 20, kTypeInk, Align::Center);
        if (i == 0) {
            img.StrokeCircle(x + 55, y + 55, 72, 5, kPencilRed);
        } else {
            img.Line(x + 10, y + 10, x + 100, y + 100, 6, kPencilRed);
            img.Line(x + 100, y + 10, x + 10, y + 100, 6, kPencilRed);
        }
    }
    return img;
}

Image CharacterPaper(const ArtFonts& f, int index) {
    Image img = PaperSheet(600, 800, 10 + static_cast<std::uint32_t>(index));
    std::string name = kNames[index];
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    f.typewriter.Draw(img, "SUBJECT FILE: " + upper, 300, 80, 32, kTypeInk, Align::Center);
    img.FillRect(60, 100, 480, 3, kTypeInk);
    Type(img, f.typewriter, {"The trunk in this room is", "locked with four wheels.", "It was set for you alone.", "",
                             "Your combination, left to", "right, wheel A to wheel D:"}, 60, 160, 26);
    std::string code = kPadlockCodes[index];
    for (int i = 0; i < 4; ++i) {
        float x = 90 + static_cast<float>(i) * 110, y = 420;
        img.FillRect(x, y, 86, 130, Color::Rgb(0.7f, 0.55f, 0.25f), 10);
        img.StrokeRect(x, y, 86, 130, 3, kTypeInk, 10);
        f.display.Draw(img, std::string(1, code[static_cast<std::size_t>(i)]), x + 43, y + 100, 96, kTypeInk, Align::Center);
        f.typewriter.Draw(img, std::string(1, static_cast<char>('A' + i)), x + 43, y + 170, 24, kTypeInk, Align::Center);
    }
    f.display.Draw(img, code.substr(0, 1) + " " + code.substr(1, 1) + " " + code.substr(2, 1) + " " + code.substr(3, 1), 420, 720, 56,
                   kPencilRed, Align::Center, 6);
    img.Line(310, 732, 530, 728, 4, kPencilRed);
    return img;
}

// One broken quarter of the album CD with one digit of the keypad code and its place, written on it
// in marker. `owner` (may be empty) is the subject whose copy this piece is.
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
        shape.push_back({cx + std::cos(a1) * r * (1 - t) + (n.Hash(i, 1) - 0.5f) * 40, cy + std::sin(a1) * r * (1 - t) + (n.Hash(i, 2) - 0.5f) * 40});
    }
    Image disc(512, 512);
    disc.FillPolygon(shape, Color::Rgb(0.75f, 0.77f, 0.82f));
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            Color& c = disc.At(x, y);
            if (c.a <= 0) continue;
            float a = std::atan2(static_cast<float>(y) - cy, static_cast<float>(x) - cx);
            float h = std::fmod(a / 6.2832f * 2 + 2, 1.0f);
            Color rainbow = Color::Rgb(0.5f + 0.5f * std::cos(6.2832f * h), 0.5f + 0.5f * std::cos(6.2832f * (h - 0.33f)), 0.5f + 0.5f * std::cos(6.2832f * (h - 0.67f)));
            c = Lerp(c, rainbow.WithAlpha(c.a), 0.3f);
        }
    Posterize(disc, 32);
    img.Draw(disc, 6, 8, 1, Color::Rgb(0, 0, 0, 0.5f));
    img.Draw(disc, 0, 0);
    std::string slots;
    for (int i = 0; i < 4; ++i) {
        slots += i == piece - 1 ? std::string(1, kKeypadCode[i]) : std::string("_");
        if (i < 3) slots += " ";
    }
    // Marker writing: the code line with the known digit in its place, and the place spelled out.
    float mx = 256, my = 250;
    img.FillRect(mx - 150, my - (owner.empty() ? 48.0f : 84.0f), 300, owner.empty() ? 124.0f : 160.0f, Color::Rgb(0.95f, 0.94f, 0.9f, 0.88f), 8);
    f.display.Draw(img, slots, mx, my + 16, 64, Color::Rgb(0.05f, 0.05f, 0.05f), Align::Center, 6);
    const char* places[] = {"1ST", "2ND", "3RD", "4TH"};
    f.display.Draw(img, std::string(places[piece - 1]) + " DIGIT OF THE DOOR CODE", mx, my + 58, 26, kBlood, Align::Center, 1);
    if (!owner.empty()) f.typewriter.Draw(img, "property of " + owner, mx, my - 58, 22, Color::Rgb(0.1f, 0.1f, 0.3f), Align::Center);
    f.uiBold.Draw(img, "PIECE " + std::to_string(piece) + " / 4", 20, 496, 24, kWhite);
    return img;
}

Image LeverPaper(const ArtFonts& f) {
    Image img = PaperSheet(800, 600, 40);
    f.typewriter.Draw(img, "SHUTTER - MANUAL RELEASE", 400, 70, 32, kTypeInk, Align::Center);
    f.typewriter.Draw(img, "Wrong order trips the alarm. Pull in this order:", 400, 115, 22, kTypeInk, Align::Center);
    const int orderOfLever[] = {4, 2, 3, 1};  // lever 1 is pulled 4th, lever 2 2nd, lever 3 3rd, lever 4 1st
    for (int i = 0; i < 4; ++i) {
        float x = 130 + static_cast<float>(i) * 180, y = 330;
        img.FillRect(x - 40, y, 80, 120, Color::Rgb(0.35f, 0.36f, 0.34f), 6);
        img.StrokeRect(x - 40, y, 80, 120, 3, kTypeInk, 6);
        img.Line(x, y + 60, x + 30, y - 20, 10, kTypeInk);
        img.FillCircle(x + 30, y - 20, 14, kBlood);
        f.typewriter.Draw(img, "LEVER " + std::to_string(i + 1), x, y + 160, 22, kTypeInk, Align::Center);
        const char* ordinals[] = {"", "1ST", "2ND", "3RD", "4TH"};
        img.StrokeCircle(x, y - 100, 40, 4, kPencilRed);
        f.display.Draw(img, ordinals[orderOfLever[i]], x, y - 84, 44, kPencilRed, Align::Center);
    }
    f.display.Draw(img, "LEVER  4  >  2  >  3  >  1", 400, 570, 56, kInkBlue, Align::Center, 6);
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
            if (y < 0 || x < 0 || y >= h || x >= w || m.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#') continue;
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
Image MazePaper(const ArtFonts& f, const Maze& m, const std::string& title, int col0, int col1, const std::string& cards,
                const std::string& routeTo, const std::vector<std::string>& notes, std::uint32_t seed) {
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
    auto centre = [&](int y, int x) { return Vec2{ox + (static_cast<float>(x - col0) + 0.5f) * cell, oy + (static_cast<float>(y) + 0.5f) * cell}; };
    for (char target : routeTo) {
        std::vector<std::pair<int, int>> way = WayTo(m, target);
        for (std::size_t i = 1; i < way.size(); ++i) {
            if (way[i].second < col0 || way[i].second >= col1 || way[i - 1].second < col0 || way[i - 1].second >= col1) continue;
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
                img.FillRect(p.x - cell * 0.45f, p.y - cell * 0.45f, cell * 0.9f, cell * 0.9f, c == 'A' ? kInkBlue : kBlood, 3);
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

void Spr(std::vector<Recipe>& r, const std::string& name, std::function<Image(ArtContext&)> make) {
    r.push_back({"hint " + name, [name, make](ArtContext& ctx) { ctx.out.Sprite(name, make(ctx)); }});
}

}  // namespace

void AddHintRecipes(std::vector<Recipe>& r) {
    Spr(r, "Paper room 1", [](ArtContext& ctx) { return SafesPaper(ctx.fonts); });
    for (int i = 0; i < 7; ++i)
        Spr(r, std::string("Character Hint ") + kNames[i], [i](ArtContext& ctx) { return CharacterPaper(ctx.fonts, i); });
    Spr(r, "CD Piece 1", [](ArtContext& ctx) { return CdPiece(ctx.fonts, 1, ""); });
    Spr(r, "CD Piece 3", [](ArtContext& ctx) { return CdPiece(ctx.fonts, 3, ""); });
    for (int i = 0; i < 7; ++i) {
        std::string name = kNames[i];
        Spr(r, "CD Piece 2 " + name, [name](ArtContext& ctx) { return CdPiece(ctx.fonts, 2, name); });
        Spr(r, "CD Piece 4 " + name, [name](ArtContext& ctx) { return CdPiece(ctx.fonts, 4, name); });
    }
    Spr(r, "Paper Lever", [](ArtContext& ctx) { return LeverPaper(ctx.fonts); });
    Spr(r, "TWIN PAPER 01", [](ArtContext& ctx) {
        Maze m = LoadMaze(ctx);
        int half = m.Valid() ? static_cast<int>(m.rows[0].size()) / 2 + 1 : 1;
        return MazePaper(ctx.fonts, m, "MAZE - WEST HALF", 0, half, "", "", {"Beyond the double door. The east half is on the other sheet."}, 50);
    });
    Spr(r, "TWIN PAPER 02", [](ArtContext& ctx) {
        Maze m = LoadMaze(ctx);
        int w = m.Valid() ? static_cast<int>(m.rows[0].size()) : 2;
        return MazePaper(ctx.fonts, m, "MAZE - EAST HALF", w / 2, w, "", "", {"Two doors at the far end: A and B."}, 51);
    });
    Spr(r, "Maze 01", [](ArtContext& ctx) {
        Maze m = LoadMaze(ctx);
        int w = m.Valid() ? static_cast<int>(m.rows[0].size()) : 1;
        return MazePaper(ctx.fonts, m, "THE WAY THROUGH", 0, w, "", "AB", {"Follow the red line from IN to the two doors."}, 52);
    });
    Spr(r, "Maze 02", [](ArtContext& ctx) {
        Maze m = LoadMaze(ctx);
        int w = m.Valid() ? static_cast<int>(m.rows[0].size()) : 1;
        return MazePaper(ctx.fonts, m, "TWO DOORS", 0, w, "", "",
                         {"A: opens for whoever carries VELVET (the CD).", "B: opens with all seven access cards."}, 53);
    });
    Spr(r, "MAP KEY CARD 01", [](ArtContext& ctx) {
        Maze m = LoadMaze(ctx);
        int w = m.Valid() ? static_cast<int>(m.rows[0].size()) : 1;
        return MazePaper(ctx.fonts, m, "ACCESS CARDS 01 04 05 07", 0, w, "abcd", "", {"Circled: where the cards were dropped."}, 54);
    });
    Spr(r, "MAP KEY CARD 02", [](ArtContext& ctx) {
        Maze m = LoadMaze(ctx);
        int w = m.Valid() ? static_cast<int>(m.rows[0].size()) : 1;
        return MazePaper(ctx.fonts, m, "ACCESS CARDS 10 23 99", 0, w, "efg", "", {"Circled: where the cards were dropped."}, 55);
    });
}

}  // namespace kv::artgen
