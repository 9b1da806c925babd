// sfxc: builds the sound datafile sounds.dat from the text sources in
// data/sounds, with a small synthesizer of its own.
//
//   sfxc <source dir> <output .dat> <work dir> <path of Allegro's dat tool>
//   sfxc --measure <source dir>
//   sfxc --recording <raw file> <rate> <channels>
//
// Every sound is rendered to a 16-bit mono WAV file at 22050 Hz in the work
// folder, then `dat` grabs them all as SAMP objects, each named after its
// source file without the extension ("breath.sfx" gives the object "breath").
// Both forms print one line of measures per sound (see sound_measure.h):
// length, peak (dBFS), integrated loudness (LUFS), DC, the share of energy
// off the harmonic series of its worst pitched voice (dB; "-" without one)
// and, for tunes, the loop seam's jump against the largest step elsewhere
// and the loudness of each track against the whole tune.
// --measure makes no files. --recording measures what the game played, as
// 16-bit little-endian samples (channels interleaved): its integrated
// loudness, peak, samples at full scale and largest step, then every half
// second the loudness of the 400 ms around it and the largest step in it.
//
// How a sound is made: the voices are rendered at twice the output rate,
// the square, saw and triangle waves with their corners smoothed the way a
// band-limited wave has them (polyBLEP and polyBLAMP), then a low-pass
// filter takes the sum down to 22050 Hz, so no harmonic folds back into the
// audible range as a false tone. A high-pass at 20 Hz then takes out any
// DC, and "loudness" scales the result to its figure.
//
// Sources ('#' starts a comment):
//   *.sfx    one effect each, made of layers that sound together:
//              gain <g>                   scales the whole effect (default 1)
//              loudness <LUFS>            scales the finished effect to this
//                                         integrated loudness instead
//              layer key=value ...        one voice; keys below
//   *.score  one tune each, played looped by the game:
//              gain <g>                   scales the whole tune (default 1)
//              loudness <LUFS>            or brings it to this loudness
//              tempo <beats per minute>   a beat is a quarter note
//              instrument <name> key=value ...
//              section <name>             the tracks below belong to it
//              track <instrument> <notes...>
//              form <section> ...         the sections in the order played
//            Tracks play together from the start (of their section); several
//            "track" lines with the same instrument continue one track. A
//            section lasts as long as its longest track; without "form" the
//            tracks outside any section are the whole tune. Notes: a letter a-g, an
//            optional # or b, an octave 0-8, then an optional /N length (N=4
//            is a quarter, 8 an eighth; the last length is kept) and "." to
//            make it half as long again. "r" is a rest, "|" a bar line (ignored),
//            "[" ... "]N" repeats what is between N times. The tune lasts as
//            long as its longest track; tails ringing past the end wrap round to
//            the start, so the loop joins without a click.
//
// Voice keys (layers and instruments):
//   wave=sine|square|triangle|saw|noise   noise is a random level held for one
//                                         period: freq sets how grainy it is;
//                                         no voice may reach above 11025 Hz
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
#include "sound_measure.h"

namespace {

constexpr int RATE = 22050;
constexpr int OVER = 2;              // voices are rendered at OVER * RATE
constexpr int HI_RATE = RATE * OVER;
constexpr double PI = 3.14159265358979323846;
constexpr double MAX_PEAK = 0.891;   // -1 dBFS: "loudness" may not push past it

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

// How far above its note a voice's pitch goes (slide, vibrato, arpeggio),
// in semitones.
double top_semitones(const voice &v) {
    double top = std::max(0.0, v.slide) + std::fabs(v.vib_depth);
    double arp = 0;
    for (double a : v.arp) arp = std::max(arp, a);
    return top + arp;
}

// A voice at `freq` that would reach above half the output rate cannot be
// made: its tone, or the grain of its noise, would fold back as a false one.
void check_pitch(const voice &v, double freq) {
    double top = freq * std::pow(2.0, top_semitones(v) / 12);
    if (top > RATE / 2.0)
        fail("%s at up to %.0f Hz is above %d Hz, half the sample rate", v.w == wave::noise ? "noise" : "a tone",
             top, RATE / 2);
}

// The polyBLEP and polyBLAMP residuals: what a step (or a bend) in the
// naive wave lacks, over the sample on each side of it, to be band-limited.
// t is the phase (0 to 1) since the corner, dt the phase advance per sample.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double blamp(double t, double dt) {
    if (t < dt) {
        t = t / dt - 1;
        return -t * t * t / 3;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt + 1;
        return t * t * t / 3;
    }
    return 0;
}

double wrap_phase(double p) {
    return p - std::floor(p);
}

// Adds one voice to out, a buffer at HI_RATE: it is held for `gate` seconds,
// then fades over its release, starting at sample `start`. Samples past the
// end wrap round to the start when `wrap` is set, else the buffer grows.
void render(const voice &v, double freq, double gate, size_t start, std::vector<double> &out,
            bool wrap, uint32_t seed) {
    check_pitch(v, freq);
    double total = gate + v.release;
    size_t n = static_cast<size_t>(total * HI_RATE);
    if (!wrap && out.size() < start + n) out.resize(start + n, 0.0);
    double phase = 0, held = 0;
    uint32_t rng = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < n; i++) {
        double t = static_cast<double>(i) / HI_RATE;
        double env = v.attack > 0 && t < v.attack ? t / v.attack : 1;
        if (v.decay > 0 && t >= v.attack)
            env *= v.sustain + (1 - v.sustain) * std::exp(-(t - v.attack) / v.decay);
        if (t > gate) env *= v.release > 0 ? std::max(0.0, 1 - (t - gate) / v.release) : 0;
        double semis = v.slide * t / total;
        if (v.vib_depth != 0) semis += v.vib_depth * std::sin(2 * PI * v.vib_rate * t);
        if (!v.arp.empty()) semis += v.arp[static_cast<size_t>(t / v.arp_step) % v.arp.size()];
        double f = semis != 0 ? freq * std::pow(2.0, semis / 12) : freq;
        double dt = f / HI_RATE, s = 0;
        switch (v.w) {
        case wave::sine: s = std::sin(2 * PI * phase); break;
        case wave::square:
            // A pulse less its mean: narrow pulses carry no DC.
            s = (phase < v.duty ? 1 : -1) + blep(phase, dt) - blep(wrap_phase(phase - v.duty), dt) -
                (2 * v.duty - 1);
            break;
        case wave::triangle:
            // Peaks at phase 0, troughs at 0.5, where the slope turns.
            s = 4 * std::fabs(phase - 0.5) - 1 - 4 * dt * blamp(phase, dt) +
                4 * dt * blamp(wrap_phase(phase - 0.5), dt);
            break;
        case wave::saw: s = 2 * phase - 1 - blep(phase, dt); break;
        case wave::noise: s = held; break;
        }
        phase += dt;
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

// Takes a HI_RATE buffer down to RATE: a windowed-sinc low-pass that passes
// up to about 9.5 kHz and stops from 11.5 kHz (more than 70 dB down), then
// every OVER-th sample. A looped buffer is filtered round its seam.
std::vector<double> decimate(const std::vector<double> &hi, bool wrap) {
    constexpr int TAPS = 127, HALF = TAPS / 2;
    static std::vector<double> kernel;
    if (kernel.empty()) {
        double cut = 10500.0 / HI_RATE, sum = 0;
        for (int k = 0; k < TAPS; k++) {
            double x = k - HALF;
            double sinc = x == 0 ? 2 * cut : std::sin(2 * PI * cut * x) / (PI * x);
            double w = 0.42 - 0.5 * std::cos(2 * PI * k / (TAPS - 1)) + 0.08 * std::cos(4 * PI * k / (TAPS - 1));
            kernel.push_back(sinc * w);
            sum += sinc * w;
        }
        for (double &k : kernel) k /= sum;
    }
    long n = static_cast<long>(hi.size());
    std::vector<double> out(static_cast<size_t>((n + OVER - 1) / OVER), 0.0);
    for (size_t o = 0; o < out.size(); o++) {
        long c = static_cast<long>(o) * OVER;
        double acc = 0;
        for (int k = 0; k < TAPS; k++) {
            long j = c + k - HALF;
            if (wrap) j = ((j % n) + n) % n;
            else if (j < 0 || j >= n) continue;
            acc += kernel[static_cast<size_t>(k)] * hi[static_cast<size_t>(j)];
        }
        out[o] = acc;
    }
    return out;
}

// A one-pole high-pass at 20 Hz: takes out any DC and the slow drift under
// it. A looped sound is filtered in its steady state, round and round, so
// the seam stays clean; an effect first gets room for the filter to settle.
void block_dc(std::vector<double> &s, bool wrap) {
    if (s.empty()) return;
    const double r = std::exp(-2 * PI * 20 / RATE);
    if (!wrap) s.resize(s.size() + RATE / 20, 0.0);
    double x1 = wrap ? s.back() : 0, y1 = 0;
    if (wrap)
        for (double x : s) y1 = x - x1 + r * y1, x1 = x;
    for (double &x : s) {
        double y = x - x1 + r * y1;
        x1 = x, y1 = y;
        x = y;
    }
}

// Finishes a sound rendered at HI_RATE: down to RATE, DC out, then scaled
// by `gain`, or to `lufs` when that is given (above -100).
std::vector<double> finish(const std::vector<double> &hi, bool wrap, double gain, double lufs) {
    std::vector<double> s = decimate(hi, wrap);
    block_dc(s, wrap);
    // An effect ends where the filter's tail has died away.
    if (!wrap)
        while (s.size() > 1 && std::fabs(s.back()) < 1e-4) s.pop_back();
    if (lufs > -100) {
        double now = sound_measure::loudness(s, RATE);
        if (now < -100) fail("silent: no loudness to scale");
        gain = std::pow(10.0, (lufs - now) / 20);
    }
    for (double &v : s) v *= gain;
    double peak = sound_measure::peak(s);
    if (peak >= MAX_PEAK)
        fail("peaks at %.2f dBFS, above -1 dBFS: lower its loudness or gain", sound_measure::db(peak));
    return s;
}

// How clean the oscillator of a pitched voice is: a steady tone of it at
// `freq`, half a second, made the way the sound is made, and its energy off
// the harmonic series. Noise has no harmonic series: -200.
double voice_aliasing(voice v, double freq) {
    if (v.w == wave::noise) return -200;
    v.slide = v.vib_depth = 0;
    v.arp.clear();
    v.attack = 0.005, v.decay = 0, v.sustain = 1, v.release = 0.01;
    std::vector<double> hi;
    render(v, freq, 0.5, 0, hi, false, 1);
    std::vector<double> s = decimate(hi, false);
    // The middle, clear of the start and the end.
    std::vector<double> mid(s.begin() + RATE / 20, s.begin() + RATE * 9 / 20);
    return sound_measure::off_harmonic_db(mid, RATE, freq);
}

struct made {
    std::vector<double> samples;
    double aliasing = -200;   // the worst pitched voice's off-harmonic share, dB
    bool looped = false;
    std::string tracks;       // each track's loudness against the whole tune, LU
};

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

made build_effect(const std::string &path) {
    std::vector<std::pair<int, std::vector<std::string>>> lines;
    open_source(path, lines);
    std::vector<double> hi;
    made m;
    double gain = 1, lufs = -200;
    uint32_t seed = 1;
    for (const auto &l : lines) {
        where = path + ":" + std::to_string(l.first);
        const auto &w = l.second;
        if (w[0] == "gain" && w.size() == 2) {
            gain = number(w[1]);
        } else if (w[0] == "loudness" && w.size() == 2) {
            lufs = number(w[1]);
            if (lufs < -60 || lufs > 0) fail("loudness must lie between -60 and 0 LUFS");
        } else if (w[0] == "layer") {
            voice v;
            for (size_t i = 1; i < w.size(); i++) set_key(v, w[i]);
            double gate = std::max(0.0, v.len - v.release);
            render(v, v.freq, gate, static_cast<size_t>(v.at * HI_RATE), hi, false, seed++);
            m.aliasing = std::max(m.aliasing, voice_aliasing(v, v.freq * std::pow(2.0, top_semitones(v) / 12)));
        } else {
            fail("expected \"gain <g>\", \"loudness <LUFS>\" or \"layer key=value...\"");
        }
    }
    where = path;
    if (hi.empty()) fail("no layers");
    m.samples = finish(hi, false, gain, lufs);
    return m;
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

made build_score(const std::string &path) {
    std::vector<std::pair<int, std::vector<std::string>>> lines;
    open_source(path, lines);
    double tempo = 0, gain = 1, lufs = -200;
    std::map<std::string, voice> instruments;
    std::vector<std::string> order;   // instruments in first-seen order
    // Tokens of each section's tracks, by instrument; "" holds the tracks
    // outside any section.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> sections;
    std::vector<std::string> form;
    std::string section;
    for (const auto &l : lines) {
        where = path + ":" + std::to_string(l.first);
        const auto &w = l.second;
        if (w[0] == "gain" && w.size() == 2) {
            gain = number(w[1]);
        } else if (w[0] == "loudness" && w.size() == 2) {
            lufs = number(w[1]);
            if (lufs < -60 || lufs > 0) fail("loudness must lie between -60 and 0 LUFS");
        } else if (w[0] == "tempo" && w.size() == 2) {
            tempo = number(w[1]);
            if (tempo <= 0) fail("tempo must be above 0");
        } else if (w[0] == "instrument" && w.size() >= 2) {
            voice v;
            for (size_t i = 2; i < w.size(); i++) set_key(v, w[i]);
            instruments[w[1]] = v;
        } else if (w[0] == "section" && w.size() == 2) {
            section = w[1];
            if (sections.count(section)) fail("section \"%s\" given twice", section.c_str());
            sections[section];
        } else if (w[0] == "track" && w.size() >= 2) {
            if (!instruments.count(w[1])) fail("unknown instrument \"%s\"", w[1].c_str());
            if (std::find(order.begin(), order.end(), w[1]) == order.end()) order.push_back(w[1]);
            auto &t = sections[section][w[1]];
            t.insert(t.end(), w.begin() + 2, w.end());
        } else if (w[0] == "form" && w.size() >= 2) {
            form.insert(form.end(), w.begin() + 1, w.end());
        } else {
            fail("expected gain, loudness, tempo, instrument, section, track or form");
        }
    }
    where = path;
    if (tempo <= 0) fail("no tempo");
    if (order.empty()) fail("no tracks");
    if (form.empty()) form.push_back("");
    for (const auto &f : form)
        if (!sections.count(f)) fail("the form names no section \"%s\"", f.c_str());
    double beat = 60.0 / tempo;
    std::map<std::string, std::vector<note>> notes;   // the whole tune, by instrument
    double length = 0;                                // in beats
    for (const auto &f : form) {
        double longest = 0;
        for (const auto &name : order) {
            auto it = sections[f].find(name);
            if (it == sections[f].end()) continue;
            size_t i = 0;
            double pos = 0, last_len = 1;
            std::vector<note> part;
            read_notes(it->second, i, part, pos, last_len, false);
            for (note n : part) {
                n.start += length;
                notes[name].push_back(n);
            }
            longest = std::max(longest, pos);
        }
        length += longest;
    }
    size_t frames = static_cast<size_t>(std::lround(length * beat * RATE));
    if (frames == 0) fail("the tune is empty");
    std::vector<double> hi(frames * OVER, 0.0);
    made m;
    m.looped = true;
    uint32_t seed = 1;
    std::vector<std::pair<std::string, double>> track_loudness;
    for (const auto &name : order) {
        const voice &v = instruments[name];
        double top = 0;
        std::vector<double> track(hi.size(), 0.0);
        for (const note &n : notes[name]) {
            render(v, n.freq, n.beats * beat * v.legato, static_cast<size_t>(n.start * beat * HI_RATE), track,
                   true, seed++);
            top = std::max(top, n.freq);
        }
        track_loudness.push_back({name, sound_measure::loudness(track, HI_RATE)});
        for (size_t i = 0; i < hi.size(); i++) hi[i] += track[i];
        if (top > 0) m.aliasing = std::max(m.aliasing, voice_aliasing(v, top * std::pow(2.0, top_semitones(v) / 12)));
    }
    double whole = sound_measure::loudness(hi, HI_RATE);
    for (const auto &t : track_loudness) m.tracks += " " + t.first + std::string(t.second - whole < 0 ? " " : " +") +
                                                     std::to_string(std::lround(t.second - whole));
    m.samples = finish(hi, true, gain, lufs);
    return m;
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

// One line of measures of a finished sound.
void print_measures(const std::string &name, const made &m) {
    const std::vector<double> &s = m.samples;
    std::printf("sfxc: %-12s %6.2f s  peak %6.2f dBFS  %6.1f LUFS  DC %+.4f  off-harmonic ",
                name.c_str(), static_cast<double>(s.size()) / RATE, sound_measure::db(sound_measure::peak(s)),
                sound_measure::loudness(s, RATE), sound_measure::dc(s));
    if (m.aliasing > -199) std::printf("%6.1f dB", m.aliasing);
    else std::printf("     - dB");
    if (m.looped) std::printf("  seam %.2f\n      tracks (LU against the tune):%s", sound_measure::seam_jump(s),
                              m.tracks.c_str());
    std::printf("\n");
}

// Measures a recording of the game's output; see the head of this file.
int measure_recording(const char *path, double rate, int channels) {
    std::FILE *f = std::fopen(path, "rb");
    if (!f) fail("cannot read %s", path);
    std::vector<std::vector<double>> ch(static_cast<size_t>(channels));
    unsigned char frame[16];
    size_t full_scale = 0;
    while (std::fread(frame, 2, static_cast<size_t>(channels), f) == static_cast<size_t>(channels)) {
        for (int c = 0; c < channels; c++) {
            int v = static_cast<int16_t>(frame[2 * c] | frame[2 * c + 1] << 8);
            if (v >= 32767 || v <= -32768) full_scale++;
            ch[static_cast<size_t>(c)].push_back(v / 32768.0);
        }
    }
    std::fclose(f);
    size_t n = ch[0].size();
    if (n < static_cast<size_t>(rate)) fail("%s holds less than a second", path);
    double peak = 0, step = 0;
    for (const auto &c : ch) {
        peak = std::max(peak, sound_measure::peak(c));
        step = std::max(step, sound_measure::largest_step(c));
    }
    std::printf("recording: %.1f s  %.1f LUFS  peak %.2f dBFS  %zu samples at full scale  largest step %.3f\n",
                static_cast<double>(n) / rate, sound_measure::loudness(ch, rate), sound_measure::db(peak), full_scale,
                step);
    size_t half = static_cast<size_t>(rate / 2), block = static_cast<size_t>(rate * 0.4);
    for (size_t at = 0; at + half <= n; at += half) {
        size_t from = at + half / 2 > block / 2 ? at + half / 2 - block / 2 : 0;
        std::vector<std::vector<double>> window;
        double jump = 0;
        for (const auto &c : ch) {
            window.emplace_back(c.begin() + static_cast<long>(from),
                                c.begin() + static_cast<long>(std::min(n, from + block)));
            std::vector<double> part(c.begin() + static_cast<long>(at), c.begin() + static_cast<long>(at + half));
            jump = std::max(jump, sound_measure::largest_step(part));
        }
        std::printf("%7.1f s  %6.1f LUFS  step %.3f\n", static_cast<double>(at) / rate,
                    sound_measure::loudness(window, rate), jump);
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 5 && std::strcmp(argv[1], "--recording") == 0) {
        int channels = std::atoi(argv[4]);
        if (channels < 1 || channels > 8) fail("channels must be 1 to 8");
        return measure_recording(argv[2], number(argv[3]), channels);
    }
    bool measure_only = argc == 3 && std::strcmp(argv[1], "--measure") == 0;
    if (argc != 5 && !measure_only) {
        std::fprintf(stderr, "usage: sfxc <source dir> <output .dat> <work dir> <dat tool>\n"
                             "       sfxc --measure <source dir>\n"
                             "       sfxc --recording <raw file> <rate> <channels>\n");
        return 2;
    }
    std::string src = measure_only ? argv[2] : argv[1];
    std::string out = measure_only ? "" : argv[2], work = measure_only ? "" : argv[3];
    if (!measure_only) dat_tool = argv[4];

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

    std::string tmp = work + "/sounds.dat";
    if (!measure_only) {
        mkdir(work.c_str(), 0777);
        std::remove(tmp.c_str());
    }
    std::vector<std::string> add = {"-n1", "-t", "SAMP", "-a", tmp};
    std::vector<std::pair<std::string, std::string>> renames;   // grabbed name, wanted name
    for (const auto &n : names) {
        std::string stem = n.substr(0, n.rfind('.'));
        bool music = n.size() > 6 && n.compare(n.size() - 6, 6, ".score") == 0;
        made m = music ? build_score(src + "/" + n) : build_effect(src + "/" + n);
        where.clear();
        print_measures(stem, m);
        if (measure_only) continue;
        std::string wav = work + "/" + stem + ".wav";
        write_wav(wav, m.samples);
        add.push_back(wav);
        renames.push_back({upper(stem) + "_WAV", stem});
    }
    if (measure_only) return 0;
    run_dat(add);
    for (const auto &r : renames) run_dat({"-n1", tmp, r.first, "NAME=" + r.second});
    // Drop the grabber's file names and dates: the result depends on the
    // sources alone.
    run_dat({"-s1", "-n1", tmp});
    if (std::rename(tmp.c_str(), out.c_str()) != 0) fail("cannot write %s", out.c_str());
    std::printf("sfxc: wrote %s\n", out.c_str());
    return 0;
}
