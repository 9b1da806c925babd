// The layers of the source tree: a file includes headers of its own layer
// and the layers below it, never above. From the bottom: base and input;
// sim (the rules); world (level files, level texts, what is read from the
// sprite datafile); video; play; menus; app and the level editor, side by
// side. Inside a layer nothing goes round in a circle: no two folders
// include each other, and no module (a .h/.cpp pair) depends on itself
// through others (A depends on B when A.h or A.cpp includes B.h).
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::map<std::string, int> &layer_of() {
    static const std::map<std::string, int> layers = {
        {"base", 0}, {"input", 0}, {"sim", 1}, {"world", 2}, {"video", 3},
        {"play", 4}, {"menus", 5}, {"app", 6},  {"editor", 6},
    };
    return layers;
}

std::string source_root() { return std::string(TUNDEL_SOURCE_DIR) + "/src"; }

// The sources of a folder and of its subfolders, which belong to its layer.
std::vector<std::string> files_in(const std::string &dir) {
    std::vector<std::string> files;
    DIR *d = opendir(dir.c_str());
    if (d == nullptr) return files;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name[0] == '.') continue;
        if (e->d_type == DT_DIR) {
            std::vector<std::string> inner = files_in(dir + "/" + name);
            files.insert(files.end(), inner.begin(), inner.end());
        } else if (name.size() > 2 && (name.compare(name.size() - 2, 2, ".h") == 0 ||
                                       (name.size() > 4 && name.compare(name.size() - 4, 4, ".cpp") == 0))) {
            files.push_back(dir + "/" + name);
        }
    }
    closedir(d);
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> folders_in(const std::string &root) {
    std::vector<std::string> folders;
    DIR *d = opendir(root.c_str());
    if (d == nullptr) return folders;
    while (dirent *e = readdir(d))
        if (e->d_name[0] != '.') folders.push_back(e->d_name);
    closedir(d);
    std::sort(folders.begin(), folders.end());
    return folders;
}

// One include of the game's own: the file, the line, the folder and the
// module ("sim/map") it names.
struct include_line {
    std::string file;   // "src/sim/map.cpp"
    std::string line;
    std::string folder;
    std::string module;
};

std::string module_of(const std::string &path_in_src) {   // "sim/map.cpp" -> "sim/map"
    return path_in_src.substr(0, path_in_src.find_last_of('.'));
}

std::vector<include_line> includes_of(const std::string &root, const std::string &folder) {
    static const std::regex include_re("^\\s*#\\s*include\\s*\"(([a-z_]+)/[^\"]+)\"");
    std::vector<include_line> found;
    for (const std::string &path : files_in(root + "/" + folder)) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include_re)) continue;
            found.push_back({path.substr(root.size() - 3), line, m[2].str(), module_of(m[1].str())});
        }
    }
    return found;
}

// Every upward include of the files under `root`, as "file: include" lines;
// a folder the table does not know is reported too.
std::vector<std::string> upward_includes(const std::string &root) {
    std::vector<std::string> found;
    std::vector<std::string> folders = folders_in(root);
    if (folders.empty()) return {"cannot open " + root};
    for (const std::string &folder : folders) {
        auto own = layer_of().find(folder);
        if (own == layer_of().end()) {
            found.push_back("src/" + folder + ": folder has no layer");
            continue;
        }
        for (const include_line &inc : includes_of(root, folder)) {
            auto theirs = layer_of().find(inc.folder);
            std::string where = inc.file + ": " + inc.line;
            if (theirs == layer_of().end())
                found.push_back(where + " (unknown folder)");
            else if (theirs->second > own->second)
                found.push_back(where);
        }
    }
    return found;
}

// The groups of nodes that reach each other (strongly connected, more than
// one node), each sorted and joined by " <-> ", in sorted order.
std::vector<std::string> cycles(const std::map<std::string, std::set<std::string>> &graph) {
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> on_stack;
    std::vector<std::string> found;
    int next = 0;
    std::function<void(const std::string &)> visit = [&](const std::string &n) {
        index[n] = low[n] = next++;
        stack.push_back(n);
        on_stack.insert(n);
        auto out = graph.find(n);
        if (out != graph.end())
            for (const std::string &w : out->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[n] = std::min(low[n], low[w]);
                } else if (on_stack.count(w)) {
                    low[n] = std::min(low[n], index[w]);
                }
            }
        if (low[n] != index[n]) return;
        std::vector<std::string> group;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            on_stack.erase(w);
            group.push_back(w);
        } while (w != n);
        if (group.size() < 2) return;
        std::sort(group.begin(), group.end());
        std::string text;
        for (const std::string &g : group) text += (text.empty() ? "" : " <-> ") + g;
        found.push_back(text);
    };
    for (const auto &node : graph)
        if (!index.count(node.first)) visit(node.first);
    std::sort(found.begin(), found.end());
    return found;
}

// Folders that include each other, and modules that depend on themselves
// through others, as "folders: a <-> b" and "modules: a/x <-> a/y" lines.
std::vector<std::string> include_cycles(const std::string &root) {
    std::map<std::string, std::set<std::string>> folders, modules;
    for (const std::string &folder : folders_in(root))
        for (const include_line &inc : includes_of(root, folder)) {
            if (inc.folder != folder) folders[folder].insert(inc.folder);
            std::string self = module_of(inc.file.substr(4));
            bool header = inc.module.size() < inc.line.size() &&
                          inc.line.find(inc.module + ".h\"") != std::string::npos;
            if (header && inc.module != self) modules[self].insert(inc.module);
        }
    std::vector<std::string> found;
    for (const std::string &c : cycles(folders)) found.push_back("folders: " + c);
    for (const std::string &c : cycles(modules)) found.push_back("modules: " + c);
    return found;
}

TEST(Layers, NoFileIncludesAHigherLayer) {
    std::vector<std::string> found = upward_includes(source_root());
    std::string all;
    for (const std::string &f : found) all += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "upward includes:" << all;
}

TEST(Layers, NoFoldersOrModulesIncludeEachOtherInACircle) {
    std::vector<std::string> found = include_cycles(source_root());
    std::string all;
    for (const std::string &c : found) all += "\n  " + c;
    EXPECT_TRUE(found.empty()) << "include cycles:" << all;
}

// The checks themselves: a planted upward include and an unknown folder
// are named, includes of the same or a lower layer are not; two folders
// of one layer that include each other, and modules that go round, are
// named, while a module's own .h/.cpp and a chain without a way back are
// not.
TEST(Layers, CheckNamesThePlantedFault) {
    char tmpl[] = "/tmp/tundel_layers_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string root = std::string(tmpl) + "/src";
    std::string cmd = "mkdir -p " + root + "/world " + root + "/video " + root + "/extra " +
                      root + "/base " + root + "/input";
    ASSERT_EQ(system(cmd.c_str()), 0);
    std::ofstream(root + "/world/map.cpp") << "#include \"world/map.h\"\n"
                                             "#include \"base/log.h\"\n"
                                             "#include \"video/draw.h\"\n";
    std::ofstream(root + "/video/draw.cpp") << "#include \"world/map.h\"\n";
    std::ofstream(root + "/extra/x.h") << "\n";
    // A subfolder's files belong to its folder's layer.
    ASSERT_EQ(system(("mkdir -p " + root + "/world/deep").c_str()), 0);
    std::ofstream(root + "/world/deep/d.cpp") << "#include \"video/draw.h\"\n";
    // base/a -> input/b -> base/c: the folders go round, the modules do not.
    std::ofstream(root + "/base/a.h") << "#include \"input/b.h\"\n";
    std::ofstream(root + "/input/b.cpp") << "#include \"input/b.h\"\n#include \"base/c.h\"\n";
    std::ofstream(root + "/base/c.h") << "\n";
    // video/p.h -> video/q.h, video/q.cpp -> video/r.h, video/r.h -> video/p.h
    std::ofstream(root + "/video/p.h") << "#include \"video/q.h\"\n";
    std::ofstream(root + "/video/q.cpp") << "#include \"video/q.h\"\n#include \"video/r.h\"\n";
    std::ofstream(root + "/video/r.h") << "#include \"video/p.h\"\n";

    std::vector<std::string> found = upward_includes(root);
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], "src/extra: folder has no layer");
    EXPECT_EQ(found[1], "src/world/deep/d.cpp: #include \"video/draw.h\"");
    EXPECT_EQ(found[2], "src/world/map.cpp: #include \"video/draw.h\"");

    std::vector<std::string> circles = include_cycles(root);
    ASSERT_EQ(circles.size(), 4u);
    EXPECT_EQ(circles[0], "folders: base <-> input");
    EXPECT_EQ(circles[1], "folders: video <-> world");
    EXPECT_EQ(circles[2], "modules: video/draw <-> world/map");
    EXPECT_EQ(circles[3], "modules: video/p <-> video/q <-> video/r");
    ASSERT_EQ(system(("rm -rf " + std::string(tmpl)).c_str()), 0);
}

}  // namespace
