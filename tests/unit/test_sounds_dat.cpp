// The built sound datafile run/sounds.dat: every event the game raises and
// every tune it plays has a sample there, of a sensible length and level:
// it starts at once, is neither silent nor clipped, and a tune's loop joins.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/sound_events.h"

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
    double seconds = 0, peak = 0, rms = 0, lead_in = 0;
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
    return m;
}

const SAMPLE *find_sample(const char *name) {
    DATAFILE *d = find_datafile_object(sounds, name);
    if (!d || d->type != DAT_SAMPLE) return nullptr;
    return static_cast<const SAMPLE *>(d->dat);
}

void check_level(const char *name, const measure &m) {
    EXPECT_EQ(m.full_scale, 0ul) << name << " is clipped";
    EXPECT_LT(m.peak, 0.99) << name;
    EXPECT_GT(m.peak, 0.1) << name << " is too quiet to hear over the music";
    EXPECT_GT(m.rms, 0.02) << name << " is almost silent";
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
        check_level(name, m);
    }
}

TEST_F(SoundsDat, EveryTuneLoopsForAWhileAndJoinsWithoutAClick) {
    for (int t = MUSIC_NONE + 1; t < MUSIC_TUNE_COUNT; t++) {
        const char *name = music_tune_names[t];
        const SAMPLE *s = find_sample(name);
        ASSERT_NE(s, nullptr) << "no sample \"" << name << "\"";
        measure m = measure_sample(s);
        EXPECT_GE(m.seconds, 8.0) << name << " repeats too soon";
        EXPECT_LE(m.seconds, 180.0) << name;
        check_level(name, m);
        // The last sample runs on into the first when the tune loops.
        EXPECT_LT(std::fabs(level(s, s->len - 1) - level(s, 0)), 0.1) << name;
    }
}

}  // namespace
