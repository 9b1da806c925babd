// The kinds' table against everything that reads it: names and letters that
// tell every kind apart, every kind through the level text and the map file
// and back (and one past the table refused), a place in the editor's
// palette, and sprite sources of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "baddies_world.h"
#include "base/list.h"
#include "editor/edit_level.h"
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"
#include "sim/map.h"
#include "world/level_text.h"
#include "world/map_file.h"

namespace {

namespace fs = std::filesystem;

uint32_t kinds() { return baddie_kind_count(); }

// (kind, status) of every baddie at (row, col), by "row,col".
std::map<std::string, std::pair<uint32_t, uint32_t>> baddies_of(const map *m) {
    std::map<std::string, std::pair<uint32_t, uint32_t>> out;
    for (list_node *n = get_iterator(m->baddies); n != nullptr; n = next_iterator(n)) {
        const baddie *b = static_cast<const baddie *>(n->data);
        out[std::to_string(b->entity->row) + "," + std::to_string(b->entity->col)] = {b->kind, b->status};
    }
    return out;
}

std::string scratch_file(const char *name) {
    char dir[] = "/tmp/tundel_kinds_XXXXXX";
    if (mkdtemp(dir) == nullptr) return "";
    return std::string(dir) + "/" + name;
}

}  // namespace

TEST(BaddieKinds, NamesAndLettersTellEveryKindApart) {
    ASSERT_GE(kinds(), 5u);
    std::set<std::string> names, labels;
    std::set<char> letters;
    for (uint32_t k = 0; k < kinds(); k++) {
        const baddie_kind_row &row = baddie_kind_of(k);
        SCOPED_TRACE(row.name);
        // One word of the level text: small letters and hyphens.
        ASSERT_NE(row.name[0], '\0');
        for (const char *c = row.name; *c; c++) EXPECT_TRUE(std::islower(static_cast<unsigned char>(*c)) || *c == '-');
        // A small letter of its own, whose capital shows it frozen.
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(row.letter)));
        EXPECT_TRUE(names.insert(row.name).second) << "name used twice";
        EXPECT_TRUE(labels.insert(row.label).second) << "label used twice";
        EXPECT_TRUE(letters.insert(row.letter).second) << "letter used twice";
        ASSERT_NE(row.moves, nullptr);
        EXPECT_TRUE(row.moves->stopped != nullptr && row.moves->moving != nullptr);
        EXPECT_NE(row.help[0], '\0');
    }
    // Map files and sprite datafiles store the numbers: the kinds the rules
    // name keep theirs.
    const struct {
        uint32_t kind;
        const char *name;
    } fixed[] = {{BADDIE_CUBE, "cube"},
                 {BADDIE_PUSHER, "pusher"},
                 {BADDIE_WANDERER, "wanderer"},
                 {BADDIE_CHASER, "chaser"},
                 {BADDIE_SHORE_WALKER, "shore-walker"}};
    for (const auto &f : fixed) EXPECT_STREQ(baddie_kind_of(f.kind).name, f.name);
    // A number past the table still has a row, one that never moves.
    EXPECT_NE(baddie_kind_of(kinds()).moves, nullptr);
}

// Every kind, standing in row 0 and frozen in row 1, written as text and as
// a map file and read back; the text's view and legend show its letter.
TEST(BaddieKinds, EveryKindGoesThroughLevelTextAndMapFileAndBack) {
    baddies_world w({std::string(kinds(), '.'), std::string(kinds(), '.')});
    for (uint32_t k = 0; k < kinds(); k++) {
        w.add(k, 0, static_cast<uint8_t>(k), BADDIE_STANDING);
        w.add(k, 1, static_cast<uint8_t>(k), BADDIE_FROZEN);
    }
    const auto placed = baddies_of(w.m);
    ASSERT_EQ(placed.size(), 2 * kinds());

    std::string text = level_text(w.m), error;
    std::string view_live, view_frozen, legend = text.substr(0, text.find("\n\n"));
    for (uint32_t k = 0; k < kinds(); k++) {
        const baddie_kind_row &row = baddie_kind_of(k);
        view_live += row.letter;
        view_frozen += static_cast<char>(std::toupper(row.letter));
        std::string words = row.name;
        for (char &c : words)
            if (c == '-') c = ' ';
        EXPECT_NE(legend.find(std::string(1, row.letter) + " " + words), std::string::npos) << legend;
    }
    EXPECT_NE(text.find("view\n" + view_live + "\n" + view_frozen + "\n"), std::string::npos) << text;

    map *parsed = parse_level_text(text, error);
    ASSERT_NE(parsed, nullptr) << error;
    EXPECT_EQ(baddies_of(parsed), placed);
    destruct_map(parsed);

    const std::string file = scratch_file("kinds.map");
    ASSERT_EQ(write_map_to_file(w.m, file.c_str(), 0), 0);
    map *read = construct_map_from_file(file.c_str(), 0);
    ASSERT_NE(read, nullptr) << map_file_error();
    EXPECT_EQ(baddies_of(read), placed);
    destruct_map(read);

    // One past the table: refused by both.
    w.add(kinds(), 0, 0, BADDIE_STANDING);
    ASSERT_EQ(write_map_to_file(w.m, file.c_str(), 0), 0);
    EXPECT_EQ(construct_map_from_file(file.c_str(), 0), nullptr);
    EXPECT_NE(map_file_error().find("unknown kind " + std::to_string(kinds())), std::string::npos)
        << map_file_error();
    std::string past = level_text(w.m);
    EXPECT_EQ(parse_level_text(past, error), nullptr);
    EXPECT_NE(error.find("unknown baddie kind \"" + std::to_string(kinds()) + "\""), std::string::npos) << error;
    std::remove(file.c_str());
    rmdir(fs::path(file).parent_path().c_str());
}

// The editor offers every kind frozen, and live unless its frozen form is a
// cube (a level's cubes are placed frozen); no two items share a label.
TEST(BaddieKinds, EditorPaletteOffersEveryKind) {
    std::set<std::string> labels;
    std::map<uint32_t, std::set<uint32_t>> offered;
    for (const palette_item &it : palette_items()) {
        EXPECT_TRUE(labels.insert(it.label).second) << it.label;
        if (it.tool == TOOL_ACTOR && it.cls == ACTOR_BADDIE) offered[it.kind].insert(it.status);
    }
    EXPECT_EQ(offered.size(), kinds());
    for (uint32_t k = 0; k < kinds(); k++) {
        SCOPED_TRACE(baddie_kind_of(k).name);
        std::set<uint32_t> want = {BADDIE_FROZEN};
        if (!baddie_kind_slides(k)) want.insert(BADDIE_STANDING);
        EXPECT_EQ(offered[k], want);
    }
}

// Each kind's sprite sources: data/sprites/kinds/<name>.txt gives its
// number and its own body pictures, which exist; no file speaks for a kind
// the table lacks.
TEST(BaddieKinds, EveryKindHasItsSpriteSources) {
    const fs::path sprites = fs::path(TUNDEL_SOURCE_DIR) / "data" / "sprites";
    std::set<std::string> anims;
    for (const auto &e : fs::recursive_directory_iterator(sprites))
        if (e.path().extension() == ".anim") anims.insert(e.path().stem().string());

    std::set<std::string> files;
    for (const auto &e : fs::directory_iterator(sprites / "kinds"))
        if (e.path().extension() == ".txt") files.insert(e.path().stem().string());
    std::set<std::string> names;
    for (uint32_t k = 0; k < kinds(); k++) names.insert(baddie_kind_of(k).name);
    EXPECT_EQ(files, names) << "one sprite file a kind, named after it";

    for (uint32_t k = 0; k < kinds(); k++) {
        const std::string name = baddie_kind_of(k).name;
        SCOPED_TRACE(name);
        std::ifstream in(sprites / "kinds" / (name + ".txt"));
        ASSERT_TRUE(in.good());
        std::string line, number, body;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::string w;
            while (words >> w) {
                if (w == "kind") words >> number;
                if (w.rfind("body=", 0) == 0) body = w.substr(5);
            }
        }
        EXPECT_EQ(number, std::to_string(k));
        EXPECT_TRUE(anims.count(body)) << "body pictures \"" << body << "\" not found";
    }
}
