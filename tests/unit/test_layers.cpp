// The layers of the source tree: a file includes headers of its own layer
// and the layers below it, never above. From the bottom: base and input;
// world and entities (the game logic); video; play; menus; app and the level
// editor, side by side.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::map<std::string, int> &layer_of() {
    static const std::map<std::string, int> layers = {
        {"base", 0}, {"input", 0}, {"sim", 1}, {"world", 1},
        {"video", 2}, {"play", 3},  {"menus", 4}, {"app", 5}, {"editor", 5},
    };
    return layers;
}

std::string source_root() { return std::string(TUNDEL_SOURCE_DIR) + "/src"; }

std::vector<std::string> files_in(const std::string &dir) {
    std::vector<std::string> files;
    DIR *d = opendir(dir.c_str());
    if (d == nullptr) return files;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() > 2 && (name.compare(name.size() - 2, 2, ".h") == 0 ||
                                (name.size() > 4 && name.compare(name.size() - 4, 4, ".cpp") == 0)))
            files.push_back(dir + "/" + name);
    }
    closedir(d);
    return files;
}

// Every upward include of the files under `root`, as "file: include" lines;
// a folder the table does not know is reported too.
std::vector<std::string> upward_includes(const std::string &root) {
    std::vector<std::string> found;
    const std::regex include_line("^\\s*#\\s*include\\s*\"([a-z_]+)/[^\"]+\"");
    DIR *d = opendir(root.c_str());
    if (d == nullptr) return {"cannot open " + root};
    std::vector<std::string> folders;
    while (dirent *e = readdir(d))
        if (e->d_name[0] != '.') folders.push_back(e->d_name);
    closedir(d);
    for (const std::string &folder : folders) {
        auto own = layer_of().find(folder);
        if (own == layer_of().end()) {
            found.push_back("src/" + folder + ": folder has no layer");
            continue;
        }
        for (const std::string &path : files_in(root + "/" + folder)) {
            std::ifstream in(path);
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, include_line)) continue;
                auto theirs = layer_of().find(m[1].str());
                std::string where = path.substr(root.size() - 3) + ": " + line;
                if (theirs == layer_of().end())
                    found.push_back(where + " (unknown folder)");
                else if (theirs->second > own->second)
                    found.push_back(where);
            }
        }
    }
    return found;
}

TEST(Layers, NoFileIncludesAHigherLayer) {
    std::vector<std::string> found = upward_includes(source_root());
    std::string all;
    for (const std::string &f : found) all += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "upward includes:" << all;
}

// The check itself: a planted upward include and an unknown folder are
// named; includes of the same or a lower layer are not.
TEST(Layers, CheckNamesThePlantedFault) {
    char tmpl[] = "/tmp/tundel_layers_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string root = std::string(tmpl) + "/src";
    std::string cmd = "mkdir -p " + root + "/world " + root + "/video " + root + "/extra";
    ASSERT_EQ(system(cmd.c_str()), 0);
    std::ofstream(root + "/world/map.cpp") << "#include \"world/map.h\"\n"
                                             "#include \"base/log.h\"\n"
                                             "#include \"video/draw.h\"\n";
    std::ofstream(root + "/video/draw.cpp") << "#include \"world/map.h\"\n";
    std::ofstream(root + "/extra/x.h") << "\n";

    std::vector<std::string> found = upward_includes(root);
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], "src/extra: folder has no layer");
    EXPECT_EQ(found[1], "src/world/map.cpp: #include \"video/draw.h\"");
    ASSERT_EQ(system(("rm -rf " + std::string(tmpl)).c_str()), 0);
}

}  // namespace
