// The built sound datafile run/sounds.dat: every event the game raises and
// every tune it plays has a sample there, of a sensible length and level:
// it starts at once, is neither silent nor clipped, carries no DC, sits in
// its class's loudness window, and a tune's loop joins. The measures
// themselves (loudness after BS.1770, energy off the harmonic series) and
// sfxc's clean oscillators are checked here too.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/sound_events.h"
#include "sound_measure.h"

namespace {

// The tests run in the build folder; the game's run folder is beside them.
const char *const sounds_path = "run/sounds.dat";

DATAFILE *sounds = nullptr;

class SoundsDat : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sounds = load_datafile(sounds_path); }
    static void TearDownTestSuite() {
        if (sounds) unload_datafile(sounds);
        sounds = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(sounds, nullptr) << "cannot load " << sounds_path
                                   << " (build the sounds target first)";
    }
};

double level(const SAMPLE *s, unsigned long i) {
    if (s->bits == 8) return (static_cast<const unsigned char *>(s->data)[i] - 128) / 128.0;
    return (static_cast<const unsigned short *>(s->data)[i] - 32768) / 32768.0;
}

struct measure {
    double seconds = 0, peak = 0, rms = 0, lead_in = 0, lufs = 0, dc = 0, seam = 0;
    unsigned long full_scale = 0;   // samples at the very top or bottom: clipped
};

measure measure_sample(const SAMPLE *s) {
    measure m;
    m.seconds = static_cast<double>(s->len) / s->freq;
    double sum = 0;
    unsigned long first_sound = s->len;
    for (unsigned long i = 0; i < s->len; i++) {
        double v = std::fabs(level(s, i));
        m.peak = std::max(m.peak, v);
        sum += v * v;
        if (v >= 0.999) m.full_scale++;
        if (v > 0.02 && first_sound == s->len) first_sound = i;
    }
    m.rms = s->len ? std::sqrt(sum / s->len) : 0;
    m.lead_in = static_cast<double>(first_sound) / s->freq;
    std::vector<double> all(s->len);
    for (unsigned long i = 0; i < s->len; i++) all[i] = level(s, i);
    m.lufs = sound_measure::loudness(all, s->freq);
    m.dc = sound_measure::dc(all);
    m.seam = sound_measure::seam_jump(all);
    return m;
}

const SAMPLE *find_sample(const char *name) {
    DATAFILE *d = find_datafile_object(sounds, name);
    if (!d || d->type != DAT_SAMPLE) return nullptr;
    return static_cast<const SAMPLE *>(d->dat);
}

// The loudness window of each class of sound, in LUFS, as the sample is
// stored: cues above the everyday effects, the music under them all.
struct window {
    double low, high;
};
constexpr window class_windows[] = {{-17, -13}, {-15, -11}, {-16, -12}, {-20, -16}};
constexpr const char *class_names[] = {"effect", "cue", "jingle", "music"};

void check_level(const char *name, const measure &m, sound_class c) {
    EXPECT_EQ(m.full_scale, 0ul) << name << " is clipped";
    EXPECT_LT(m.peak, 0.9) << name << " leaves no headroom";
    EXPECT_GT(m.rms, 0.02) << name << " is almost silent";
    EXPECT_LE(std::fabs(m.dc), 0.01) << name << " carries DC";
    EXPECT_GE(m.lufs, class_windows[c].low) << name << ", a " << class_names[c] << ", is too quiet";
    EXPECT_LE(m.lufs, class_windows[c].high) << name << ", a " << class_names[c] << ", is too loud";
}

TEST_F(SoundsDat, EveryEventHasAShortSoundThatStartsAtOnce) {
    for (int e = 0; e < SND_EVENT_COUNT; e++) {
        const char *name = sound_event_names[e];
        const SAMPLE *s = find_sample(name);
        ASSERT_NE(s, nullptr) << "no sample \"" << name << "\"";
        measure m = measure_sample(s);
        EXPECT_GE(m.seconds, 0.03) << name;
        EXPECT_LE(m.seconds, 3.0) << name << " would hold up play";
        EXPECT_LT(m.lead_in, 0.02) << name << " starts late";
        check_level(name, m, sound_event_classes[e]);
    }
}

TEST_F(SoundsDat, ImportantCuesAreNoQuieterThanTheMedianEffect) {
    std::vector<double> effects;
    for (int e = 0; e < SND_EVENT_COUNT; e++)
        if (sound_event_classes[e] == SOUND_EFFECT && find_sample(sound_event_names[e]))
            effects.push_back(measure_sample(find_sample(sound_event_names[e])).lufs);
    ASSERT_FALSE(effects.empty());
    std::sort(effects.begin(), effects.end());
    double median = effects[effects.size() / 2];
    for (sound_event e : {SND_KICK, SND_PILLAR_UP, SND_PILLAR_DOWN, SND_TIME_LOW, SND_HIVE, SND_THAW}) {
        const SAMPLE *s = find_sample(sound_event_names[e]);
        ASSERT_NE(s, nullptr) << sound_event_names[e];
        EXPECT_GE(measure_sample(s).lufs, median) << sound_event_names[e];
    }
}

TEST_F(SoundsDat, EveryTuneLoopsForAWhileAndJoinsWithoutAClick) {
    for (int t = MUSIC_NONE + 1; t < MUSIC_TUNE_COUNT; t++) {
        const char *name = music_tune_names[t];
        const SAMPLE *s = find_sample(name);
        ASSERT_NE(s, nullptr) << "no sample \"" << name << "\"";
        measure m = measure_sample(s);
        // A play tune holds a minute before it comes round again.
        EXPECT_GE(m.seconds, t >= MUSIC_PLAY1 ? 60.0 : 8.0) << name << " repeats too soon";
        EXPECT_LE(m.seconds, 180.0) << name;
        check_level(name, m, SOUND_MUSIC);
        // The last sample runs on into the first when the tune loops: no
        // bigger step there than anywhere in the tune.
        EXPECT_LE(m.seam, 0.5) << name;
    }
}

}  // namespace

// The measures on signals whose answers are known.
TEST(SoundMeasures, LoudnessFollowsTheRecommendation) {
    auto tone = [](double rate, double freq, double amplitude, double seconds) {
        std::vector<double> s(static_cast<size_t>(rate * seconds));
        for (size_t i = 0; i < s.size(); i++) s[i] = amplitude * std::sin(2 * sound_measure::PI * freq * i / rate);
        return s;
    };
    // A full-scale 1 kHz sine on one channel reads -3.01 LUFS, at any rate.
    EXPECT_NEAR(sound_measure::loudness(tone(48000, 1000, 1, 5), 48000), -3.01, 0.05);
    EXPECT_NEAR(sound_measure::loudness(tone(22050, 1000, 1, 5), 22050), -3.01, 0.1);
    EXPECT_NEAR(sound_measure::loudness(tone(48000, 1000, 0.1, 5), 48000), -23.01, 0.05);
    // Two channels add their powers.
    auto t = tone(48000, 1000, 0.1, 5);
    EXPECT_NEAR(sound_measure::loudness({t, t}, 48000), -20.0, 0.05);
    // The K-weighting: a 100 Hz tone counts a little less, 10 kHz more.
    EXPECT_LT(sound_measure::loudness(tone(48000, 100, 0.1, 5), 48000), -23.01);
    EXPECT_GT(sound_measure::loudness(tone(48000, 10000, 0.1, 5), 48000), -23.01 + 3);
    // Silence is gated away; a much quieter stretch too.
    std::vector<double> gapped = tone(48000, 1000, 0.1, 5);
    gapped.resize(gapped.size() * 2, 0.0);
    EXPECT_NEAR(sound_measure::loudness(gapped, 48000), -23.01, 0.2);
    std::vector<double> whisper = tone(48000, 1000, 0.001, 5), loud = tone(48000, 1000, 0.1, 5);
    loud.insert(loud.end(), whisper.begin(), whisper.end());
    EXPECT_NEAR(sound_measure::loudness(loud, 48000), -23.01, 0.2);
    EXPECT_EQ(sound_measure::loudness(std::vector<double>(48000, 0.0), 48000), -200);
}

TEST(SoundMeasures, OffHarmonicEnergyAndTheLoopSeam) {
    const double rate = 22050, f0 = 441;
    std::vector<double> harmonics(11025), aliased(11025);
    for (size_t i = 0; i < harmonics.size(); i++) {
        double x = 2 * sound_measure::PI * f0 * static_cast<double>(i) / rate, v = 0;
        for (int h = 1; h * f0 < rate / 2; h += 2) v += std::sin(h * x) / h;   // a band-limited square
        harmonics[i] = v;
        aliased[i] = v + 0.1 * std::sin(x * 2.5);   // a false tone between harmonics
    }
    EXPECT_LT(sound_measure::off_harmonic_db(harmonics, rate, f0), -60);
    double share = sound_measure::off_harmonic_db(aliased, rate, f0);
    EXPECT_GT(share, -23);
    EXPECT_LT(share, -17);
    // A loop of whole periods joins as smoothly as it runs; one cut at a
    // crest jumps there.
    std::vector<double> sine(600);
    for (size_t i = 0; i < sine.size(); i++) sine[i] = std::sin(2 * sound_measure::PI * f0 * static_cast<double>(i) / rate);
    std::vector<double> whole(sine.begin(), sine.begin() + 500), cut(sine.begin(), sine.begin() + 513);
    EXPECT_LE(sound_measure::seam_jump(whole), 1.0);
    EXPECT_GT(sound_measure::seam_jump(cut), 5.0);
}

namespace {

// Runs sfxc, giving its output and exit code.
int sfxc(const std::string &args, std::string &out) {
    std::string command = std::string(SFXC_PATH) + " " + args + " 2>&1";
    FILE *p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    out.clear();
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Sfxc, EveryPitchedVoiceIsBandLimited) {
    std::string out;
    ASSERT_EQ(sfxc("--measure " TUNDEL_SOURCE_DIR "/data/sounds", out), 0) << out;
    std::istringstream lines(out);
    std::string line;
    int sounds = 0;
    while (std::getline(lines, line)) {
        size_t at = line.find("off-harmonic ");
        if (at == std::string::npos) continue;
        sounds++;
        std::string figure = line.substr(at + 13);
        figure.erase(0, figure.find_first_not_of(' '));
        if (figure.rfind("- dB", 0) == 0) continue;   // no pitched voice
        EXPECT_LE(std::atof(figure.c_str()), -40.0) << line;
    }
    EXPECT_EQ(sounds, SND_EVENT_COUNT + MUSIC_TUNE_COUNT - 1) << out;
}

TEST(Sfxc, RefusesSoundsItCannotMakeCleanly) {
    struct {
        const char *what, *source, *message;
    } cases[] = {
        {"noise grain above half the rate", "layer wave=noise freq=12000 len=0.1\n", "above 11025 Hz"},
        {"a slide that takes it there", "layer wave=noise freq=8000 slide=7 len=0.1\n", "above 11025 Hz"},
        {"a tone above half the rate", "layer wave=square freq=11500 len=0.1\n", "above 11025 Hz"},
        {"louder than the headroom allows", "loudness -1\nlayer wave=sine freq=440 len=0.5\n", "above -1 dBFS"},
    };
    for (auto &c : cases) {
        std::string dir = "sfxc-refuses";
        std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
        std::ofstream(dir + "/x.sfx") << c.source;
        std::string out;
        EXPECT_EQ(sfxc("--measure " + dir, out), 1) << c.what << ": " << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
        EXPECT_NE(out.find("x.sfx"), std::string::npos) << c.what << ": " << out;
    }
    std::system("rm -rf sfxc-refuses");
}
