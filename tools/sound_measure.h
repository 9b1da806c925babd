// Measures of a mono sound, levels from -1 to 1: its peak, its mean (DC),
// its integrated loudness as broadcasters measure it (ITU-R BS.1770:
// K-weighted, in 400 ms blocks, gated), the jump where a looped sound runs
// from its last sample into its first, and how much of a steady tone's
// energy lies off its harmonic series (aliasing). Used by sfxc, which prints
// them for every sound it makes, and by the test of the built datafile.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace sound_measure {

constexpr double PI = 3.14159265358979323846;

inline double peak(const std::vector<double> &s) {
    double p = 0;
    for (double v : s) p = std::max(p, std::fabs(v));
    return p;
}

inline double dc(const std::vector<double> &s) {
    double sum = 0;
    for (double v : s) sum += v;
    return s.empty() ? 0 : sum / static_cast<double>(s.size());
}

inline double db(double level) {
    return level > 0 ? 20 * std::log10(level) : -200;
}

// One biquad section, direct form I.
struct biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The K-weighting of BS.1770 at any sample rate: a shelf of +4 dB above
// about 1.5 kHz (the head) and a high-pass at about 38 Hz. The analogue
// prototypes are taken through the bilinear transform, which at 48 kHz gives
// the coefficients printed in the recommendation.
inline std::vector<double> k_weighted(const std::vector<double> &s, double rate) {
    double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(PI * f0 / rate);
    double vh = std::pow(10.0, gain_db / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    f0 = 38.13547087602444, q = 0.5003270373238773;
    k = std::tan(PI * f0 / rate);
    a0 = 1 + k / q + k * k;
    biquad high_pass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    std::vector<double> out(s.size());
    for (size_t i = 0; i < s.size(); i++) out[i] = high_pass.run(shelf.run(s[i]));
    return out;
}

// Integrated loudness in LUFS of one or more channels of the same length
// (their powers add, each with weight 1). Blocks of 400 ms overlap by three
// quarters; blocks under -70 LUFS are dropped, then those more than 10 LU
// under the loudness of the rest. A sound shorter than a block is measured
// over its own length: an effect's loudness while it sounds. Silence reads
// as -200.
inline double loudness(const std::vector<std::vector<double>> &channels, double rate) {
    if (channels.empty() || channels[0].empty()) return -200;
    size_t n = channels[0].size();
    std::vector<double> power(n, 0.0);
    for (const auto &c : channels) {
        std::vector<double> k = k_weighted(c, rate);
        for (size_t i = 0; i < n && i < k.size(); i++) power[i] += k[i] * k[i];
    }
    size_t block = static_cast<size_t>(0.4 * rate), step = static_cast<size_t>(0.1 * rate);
    std::vector<double> z;   // mean power of each block
    if (n < block) {
        double sum = 0;
        for (double p : power) sum += p;
        z.push_back(sum / static_cast<double>(n));
    } else {
        std::vector<double> prefix(n + 1, 0.0);
        for (size_t i = 0; i < n; i++) prefix[i + 1] = prefix[i] + power[i];
        for (size_t at = 0; at + block <= n; at += step)
            z.push_back((prefix[at + block] - prefix[at]) / static_cast<double>(block));
    }
    auto lufs = [](double p) { return p > 0 ? -0.691 + 10 * std::log10(p) : -200; };
    auto gated_mean = [&](double gate) {
        double sum = 0;
        size_t count = 0;
        for (double p : z)
            if (lufs(p) > gate) sum += p, count++;
        return count ? sum / static_cast<double>(count) : 0.0;
    };
    double absolute = gated_mean(-70);
    if (absolute <= 0) return -200;
    return lufs(gated_mean(lufs(absolute) - 10));
}

inline double loudness(const std::vector<double> &mono, double rate) {
    return loudness(std::vector<std::vector<double>>{mono}, rate);
}

// The largest step between neighbouring samples, and the step from the
// last sample to the first, as a share of the largest: a loop that joins
// cleanly steps there no further than anywhere else (1 or below).
inline double largest_step(const std::vector<double> &s) {
    double m = 0;
    for (size_t i = 1; i < s.size(); i++) m = std::max(m, std::fabs(s[i] - s[i - 1]));
    return m;
}

inline double seam_jump(const std::vector<double> &s) {
    if (s.size() < 2) return 0;
    double m = largest_step(s);
    return m > 0 ? std::fabs(s.front() - s.back()) / m : 0;
}

// The share of a steady tone's energy, in dB, that lies off the multiples
// of `f0` (its harmonics) below half the sample rate: aliases and noise.
// The tone is seen through a Hann window; each harmonic's amplitude is read
// from the window's projection on it, so the tone should last some dozens of
// periods. Below about -80 dB the figure is the limit of the method.
inline double off_harmonic_db(const std::vector<double> &s, double rate, double f0) {
    size_t n = s.size();
    if (n < 2 || f0 <= 0) return -200;
    std::vector<double> w(n), y(n);
    double sum_w = 0, sum_w2 = 0, total = 0;
    for (size_t i = 0; i < n; i++) {
        w[i] = 0.5 - 0.5 * std::cos(2 * PI * static_cast<double>(i) / static_cast<double>(n - 1));
        y[i] = s[i] * w[i];
        sum_w += w[i];
        sum_w2 += w[i] * w[i];
        total += y[i] * y[i];
    }
    if (total <= 0) return -200;
    double on = 0;
    for (int h = 1; h * f0 < rate / 2; h++) {
        // A harmonic of amplitude A projects as A * sum(w) / 2 and carries
        // A^2 * sum(w^2) / 2 of the windowed energy.
        double step = 2 * PI * h * f0 / rate, c = 0, q = 0;
        for (size_t i = 0; i < n; i++) {
            c += y[i] * std::cos(step * static_cast<double>(i));
            q += y[i] * std::sin(step * static_cast<double>(i));
        }
        double amp2 = (c * c + q * q) * 4 / (sum_w * sum_w);
        on += amp2 * sum_w2 / 2;
    }
    double off = std::max(total - on, total * 1e-10);
    return 10 * std::log10(off / total);
}

}  // namespace sound_measure
