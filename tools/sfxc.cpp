// sfxc: builds the sound datafile sounds.dat from the text sources in
// data/sounds, with a small synthesizer of its own.
//
//   sfxc <source dir> <output .dat> <work dir> <path of Allegro's dat tool>
//
// Every sound is rendered to a 16-bit mono WAV file at 22050 Hz in the work
// folder, then `dat` grabs them all as SAMP objects, each named after its
// source file without the extension ("breath.sfx" gives the object "breath").
//
// Sources ('#' starts a comment):
//   *.sfx    one effect each, made of layers that sound together:
//              gain <g>                   scales the whole effect (default 1)
//              layer key=value ...        one voice; keys below
//   *.score  one tune each, played looped by the game:
//              gain <g>                   scales the whole tune (default 1)
//              tempo <beats per minute>   a beat is a quarter note
//              instrument <name> key=value ...
//              track <instrument> <notes...>
//            Tracks play together from the start; several "track" lines with
//            the same instrument continue one track. Notes: a letter a-g, an
//            optional # or b, an octave 0-8, then an optional /N length (N=4
//            is a quarter, 8 an eighth; the last length is kept) and "." to
//            make it half as long again. "r" is a rest, "|" a bar line (ignored),
//            "[" ... "]N" repeats what is between N times. The tune lasts as
//            long as its longest track; tails ringing past the end wrap round to
//            the start, so the loop joins without a click.
//
// Voice keys (layers and instruments):
//   wave=sine|square|triangle|saw|noise   noise is a random level held for one
//                                         period: freq sets how grainy it is
//   freq=<Hz>        starting pitch (layers; notes give their own)
//   at=<s> len=<s>   when the layer starts and how long it sounds, release
//                    included (layers only)
//   vol=<0..1>       loudness
//   attack=<s> decay=<s> sustain=<0..1> release=<s>
//                    envelope: rise, fall toward the sustain level (decay is
//                    the time constant), fade at the end
//   slide=<semitones>  pitch glide over the whole layer or note
//   vib=<Hz>,<semitones>  vibrato
//   arp=<semitones,...>@<s>  steps through the offsets every <s> seconds
//   duty=<0..1>      square wave's high part (default 0.5)
//   legato=<0..1>    share of a note's length that it is held (instruments)

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dat_tool.h"

namespace {

constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

std::string where;   // "file:line" of the source line being read

[[noreturn]] void fail(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::fprintf(stderr, "sfxc: ");
    if (!where.empty()) std::fprintf(stderr, "%s: ", where.c_str());
    std::vfprintf(stderr, fmt, ap);
    std::fprintf(stderr, "\n");
    va_end(ap);
    std::exit(1);
}

std::vector<std::string> split(const std::string &s, char sep = 0) {
    std::vector<std::string> out;
    if (sep) {
        std::string cur;
        for (char c : s) {
            if (c == sep) {
                out.push_back(cur);
                cur.clear();
            } else {
                cur += c;
            }
        }
        out.push_back(cur);
        return out;
    }
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

double number(const std::string &s) {
    char *end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end || !std::isfinite(v)) fail("\"%s\" is not a number", s.c_str());
    return v;
}

// ---------------------------------------------------------------- voices

enum class wave { sine, square, triangle, saw, noise };

struct voice {
    wave w = wave::sine;
    double freq = 440, at = 0, len = 0.1, vol = 0.5;
    double attack = 0.004, decay = 0, sustain = 1, release = 0.03;
    double slide = 0, vib_rate = 0, vib_depth = 0, duty = 0.5, legato = 0.9;
    std::vector<double> arp;
    double arp_step = 0;
};

void set_key(voice &v, const std::string &kv) {
    size_t eq = kv.find('=');
    if (eq == std::string::npos) fail("\"%s\" is not key=value", kv.c_str());
    std::string k = kv.substr(0, eq), val = kv.substr(eq + 1);
    if (k == "wave") {
        static const std::map<std::string, wave> names = {{"sine", wave::sine},
            {"square", wave::square}, {"triangle", wave::triangle}, {"saw", wave::saw},
            {"noise", wave::noise}};
        auto it = names.find(val);
        if (it == names.end()) fail("unknown wave \"%s\"", val.c_str());
        v.w = it->second;
    } else if (k == "freq") v.freq = number(val);
    else if (k == "at") v.at = number(val);
    else if (k == "len") v.len = number(val);
    else if (k == "vol") v.vol = number(val);
    else if (k == "attack") v.attack = number(val);
    else if (k == "decay") v.decay = number(val);
    else if (k == "sustain") v.sustain = number(val);
    else if (k == "release") v.release = number(val);
    else if (k == "slide") v.slide = number(val);
    else if (k == "duty") v.duty = number(val);
    else if (k == "legato") v.legato = number(val);
    else if (k == "vib") {
        auto p = split(val, ',');
        if (p.size() != 2) fail("vib wants <Hz>,<semitones>");
        v.vib_rate = number(p[0]);
        v.vib_depth = number(p[1]);
    } else if (k == "arp") {
        size_t at = val.find('@');
        if (at == std::string::npos) fail("arp wants <semitones,...>@<seconds>");
        v.arp.clear();
        for (const auto &s : split(val.substr(0, at), ',')) v.arp.push_back(number(s));
        v.arp_step = number(val.substr(at + 1));
        if (v.arp_step <= 0) fail("arp step must be above 0");
    } else {
        fail("unknown key \"%s\"", k.c_str());
    }
    if (v.freq <= 0 || v.len <= 0 || v.at < 0 || v.vol < 0 || v.attack < 0 || v.decay < 0 ||
        v.release < 0 || v.sustain < 0 || v.sustain > 1 || v.duty <= 0 || v.duty >= 1 ||
        v.legato <= 0 || v.legato > 1)
        fail("value of %s out of range", k.c_str());
}

// Adds one voice to out: it is held for `gate` seconds, then fades over its
// release, starting at sample `start`. Samples past the end wrap round to
// the start when `wrap` is set, else the buffer grows.
void render(const voice &v, double freq, double gate, size_t start, std::vector<double> &out,
            bool wrap, uint32_t seed) {
    double total = gate + v.release;
    size_t n = static_cast<size_t>(total * RATE);
    if (!wrap && out.size() < start + n) out.resize(start + n, 0.0);
    double phase = 0, held = 0;
    uint32_t rng = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < n; i++) {
        double t = static_cast<double>(i) / RATE;
        double env = v.attack > 0 && t < v.attack ? t / v.attack : 1;
        if (v.decay > 0 && t >= v.attack)
            env *= v.sustain + (1 - v.sustain) * std::exp(-(t - v.attack) / v.decay);
        if (t > gate) env *= v.release > 0 ? std::max(0.0, 1 - (t - gate) / v.release) : 0;
        double semis = v.slide * t / total;
        if (v.vib_depth != 0) semis += v.vib_depth * std::sin(2 * PI * v.vib_rate * t);
        if (!v.arp.empty()) semis += v.arp[static_cast<size_t>(t / v.arp_step) % v.arp.size()];
        double f = freq * std::pow(2.0, semis / 12);
        double s = 0;
        switch (v.w) {
        case wave::sine: s = std::sin(2 * PI * phase); break;
        case wave::square: s = phase < v.duty ? 1 : -1; break;
        case wave::triangle: s = 4 * std::fabs(phase - 0.5) - 1; break;
        case wave::saw: s = 2 * phase - 1; break;
        case wave::noise: s = held; break;
        }
        phase += f / RATE;
        if (phase >= 1) {
            phase -= std::floor(phase);
            rng = rng * 1664525u + 1013904223u;
            held = static_cast<double>(rng >> 8) / (1u << 23) - 1;
        }
        size_t j = start + i;
        if (wrap) j %= out.size();
        out[j] += s * env * v.vol;
    }
}

void open_source(const std::string &path, std::vector<std::pair<int, std::vector<std::string>>> &lines) {
    std::ifstream in(path);
    if (!in) fail("cannot read %s", path.c_str());
    std::string line;
    for (int no = 1; std::getline(in, line); no++) {
        // A comment's '#' stands first or after a blank; in "c#4" it is a sharp.
        size_t hash = line.find('#');
        while (hash != std::string::npos && hash > 0 && !std::isspace(static_cast<unsigned char>(line[hash - 1])))
            hash = line.find('#', hash + 1);
        if (hash != std::string::npos) line.erase(hash);
        auto words = split(line);
        if (!words.empty()) lines.push_back({no, words});
    }
}

// ---------------------------------------------------------------- effects

std::vector<double> build_effect(const std::string &path) {
    std::vector<std::pair<int, std::vector<std::string>>> lines;
    open_source(path, lines);
    std::vector<double> out;
    double gain = 1;
    uint32_t seed = 1;
    for (const auto &l : lines) {
        where = path + ":" + std::to_string(l.first);
        const auto &w = l.second;
        if (w[0] == "gain" && w.size() == 2) {
            gain = number(w[1]);
        } else if (w[0] == "layer") {
            voice v;
            for (size_t i = 1; i < w.size(); i++) set_key(v, w[i]);
            double gate = std::max(0.0, v.len - v.release);
            render(v, v.freq, gate, static_cast<size_t>(v.at * RATE), out, false, seed++);
        } else {
            fail("expected \"gain <g>\" or \"layer key=value...\"");
        }
    }
    where = path;
    if (out.empty()) fail("no layers");
    for (double &s : out) s *= gain;
    return out;
}

// ---------------------------------------------------------------- music

// Pitch of a note name such as "c#4", in Hz, or -1 for a rest.
bool parse_note(const std::string &tok, double &freq, double &beats, double &last_len) {
    size_t i = 0;
    freq = -1;
    if (tok[0] == 'r') {
        i = 1;
    } else {
        static const int base[] = {9, 11, 0, 2, 4, 5, 7};   // a b c d e f g
        if (tok[0] < 'a' || tok[0] > 'g') return false;
        int semi = base[tok[0] - 'a'];
        i = 1;
        if (i < tok.size() && tok[i] == '#') semi++, i++;
        else if (i < tok.size() && tok[i] == 'b') semi--, i++;
        if (i >= tok.size() || !std::isdigit(static_cast<unsigned char>(tok[i]))) return false;
        int octave = tok[i++] - '0';
        int midi = 12 * (octave + 1) + semi;
        freq = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    }
    double len = last_len;
    if (i < tok.size() && tok[i] == '/') {
        size_t j = ++i;
        while (i < tok.size() && std::isdigit(static_cast<unsigned char>(tok[i]))) i++;
        if (i == j) return false;
        len = 4.0 / std::atoi(tok.substr(j, i - j).c_str());
        if (!std::isfinite(len) || len <= 0) return false;
        last_len = len;
    }
    if (i < tok.size() && tok[i] == '.') len *= 1.5, i++;
    beats = len;
    return i == tok.size();
}

struct note {
    double freq, start, beats;   // start and length in beats
};

// Reads one track's tokens, expanding repeats.
void read_notes(const std::vector<std::string> &toks, size_t &i, std::vector<note> &notes,
                double &pos, double &last_len, bool nested) {
    while (i < toks.size()) {
        const std::string &t = toks[i++];
        if (t == "|") continue;
        if (t == "[") {
            std::vector<note> body;
            double body_pos = 0;
            read_notes(toks, i, body, body_pos, last_len, true);
            const std::string &close = toks[i - 1];
            int times = close.size() > 1 ? std::atoi(close.c_str() + 1) : 2;
            if (times < 1) fail("bad repeat count \"%s\"", close.c_str());
            for (int r = 0; r < times; r++) {
                for (note n : body) {
                    n.start += pos;
                    notes.push_back(n);
                }
                pos += body_pos;
            }
            continue;
        }
        if (t[0] == ']') {
            if (!nested) fail("\"]\" without \"[\"");
            return;
        }
        double freq, beats;
        if (!parse_note(t, freq, beats, last_len)) fail("bad note \"%s\"", t.c_str());
        if (freq > 0) notes.push_back({freq, pos, beats});
        pos += beats;
    }
    if (nested) fail("\"[\" without \"]\"");
}

std::vector<double> build_score(const std::string &path) {
    std::vector<std::pair<int, std::vector<std::string>>> lines;
    open_source(path, lines);
    double tempo = 0, gain = 1;
    std::map<std::string, voice> instruments;
    std::vector<std::string> order;                         // tracks in first-seen order
    std::map<std::string, std::vector<std::string>> tokens; // per instrument
    for (const auto &l : lines) {
        where = path + ":" + std::to_string(l.first);
        const auto &w = l.second;
        if (w[0] == "gain" && w.size() == 2) {
            gain = number(w[1]);
        } else if (w[0] == "tempo" && w.size() == 2) {
            tempo = number(w[1]);
            if (tempo <= 0) fail("tempo must be above 0");
        } else if (w[0] == "instrument" && w.size() >= 2) {
            voice v;
            for (size_t i = 2; i < w.size(); i++) set_key(v, w[i]);
            instruments[w[1]] = v;
        } else if (w[0] == "track" && w.size() >= 2) {
            if (!instruments.count(w[1])) fail("unknown instrument \"%s\"", w[1].c_str());
            if (!tokens.count(w[1])) order.push_back(w[1]);
            auto &t = tokens[w[1]];
            t.insert(t.end(), w.begin() + 2, w.end());
        } else {
            fail("expected gain, tempo, instrument or track");
        }
    }
    where = path;
    if (tempo <= 0) fail("no tempo");
    if (order.empty()) fail("no tracks");
    double beat = 60.0 / tempo;
    std::map<std::string, std::vector<note>> notes;
    double longest = 0;
    for (const auto &name : order) {
        size_t i = 0;
        double pos = 0, last_len = 1;
        read_notes(tokens[name], i, notes[name], pos, last_len, false);
        longest = std::max(longest, pos);
    }
    std::vector<double> out(static_cast<size_t>(longest * beat * RATE), 0.0);
    if (out.empty()) fail("the tune is empty");
    uint32_t seed = 1;
    for (const auto &name : order) {
        const voice &v = instruments[name];
        for (const note &n : notes[name])
            render(v, n.freq, n.beats * beat * v.legato, static_cast<size_t>(n.start * beat * RATE),
                   out, true, seed++);
    }
    for (double &s : out) s *= gain;
    return out;
}

// ---------------------------------------------------------------- output

void put16(std::FILE *f, unsigned v) {
    std::fputc(v & 0xff, f);
    std::fputc((v >> 8) & 0xff, f);
}
void put32(std::FILE *f, unsigned long v) {
    put16(f, v & 0xffff);
    put16(f, (v >> 16) & 0xffff);
}

// Writes 16-bit mono; levels beyond full scale are cut off there.
void write_wav(const std::string &path, const std::vector<double> &s) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) fail("cannot write %s", path.c_str());
    unsigned long bytes = s.size() * 2;
    std::fputs("RIFF", f);
    put32(f, 36 + bytes);
    std::fputs("WAVEfmt ", f);
    put32(f, 16);
    put16(f, 1);          // PCM
    put16(f, 1);          // mono
    put32(f, RATE);
    put32(f, RATE * 2);
    put16(f, 2);
    put16(f, 16);
    std::fputs("data", f);
    put32(f, bytes);
    for (double v : s) {
        long x = std::lround(v * 32767);
        x = std::clamp(x, -32768L, 32767L);
        put16(f, static_cast<unsigned>(x) & 0xffff);
    }
    if (std::fclose(f) != 0) fail("cannot write %s", path.c_str());
}

std::string dat_tool;

void run_dat(const std::vector<std::string> &args) {
    std::string command;
    if (!run_dat_tool(dat_tool, args, &command)) fail("%s failed", command.c_str());
}

std::string upper(std::string s) {
    for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: sfxc <source dir> <output .dat> <work dir> <dat tool>\n");
        return 2;
    }
    std::string src = argv[1], out = argv[2], work = argv[3];
    dat_tool = argv[4];

    std::vector<std::string> names;   // sorted, with extension
    DIR *d = opendir(src.c_str());
    if (!d) fail("cannot read %s", src.c_str());
    while (dirent *e = readdir(d)) {
        std::string n = e->d_name;
        auto ends = [&](const char *x) {
            size_t l = std::strlen(x);
            return n.size() > l && n.compare(n.size() - l, l, x) == 0;
        };
        if (ends(".sfx") || ends(".score")) names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    if (names.empty()) fail("no .sfx or .score files in %s", src.c_str());

    mkdir(work.c_str(), 0777);
    std::string tmp = work + "/sounds.dat";
    std::remove(tmp.c_str());
    std::vector<std::string> add = {"-n1", "-t", "SAMP", "-a", tmp};
    std::vector<std::pair<std::string, std::string>> renames;   // grabbed name, wanted name
    for (const auto &n : names) {
        std::string stem = n.substr(0, n.rfind('.'));
        bool music = n.size() > 6 && n.compare(n.size() - 6, 6, ".score") == 0;
        std::vector<double> s = music ? build_score(src + "/" + n) : build_effect(src + "/" + n);
        where.clear();
        std::string wav = work + "/" + stem + ".wav";
        write_wav(wav, s);
        add.push_back(wav);
        renames.push_back({upper(stem) + "_WAV", stem});
        std::printf("sfxc: %-12s %6.2f s\n", stem.c_str(), static_cast<double>(s.size()) / RATE);
    }
    run_dat(add);
    for (const auto &r : renames) run_dat({"-n1", tmp, r.first, "NAME=" + r.second});
    // Drop the grabber's file names and dates: the result depends on the
    // sources alone.
    run_dat({"-s1", "-n1", tmp});
    if (std::rename(tmp.c_str(), out.c_str()) != 0) fail("cannot write %s", out.c_str());
    std::printf("sfxc: wrote %s\n", out.c_str());
    return 0;
}
