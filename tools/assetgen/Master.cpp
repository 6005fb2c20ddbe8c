/*
 * Brings a rendered stereo sound to a target loudness under a peak ceiling, trims its quiet end
 * and encodes it as Ogg Vorbis. Normalise repeats measuring, scaling and limiting on the same
 * buffer, and turns a true-peak overshoot into a lower sample ceiling for the next Limit. Heard
 * hands the measurement the channels that will be heard, so the mono flag has to be the same for
 * Normalise and WriteOgg. No state is kept between calls.
 */
#include "Master.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>

namespace sound {

namespace {

// What a listener hears: a mono file plays on both speakers, so it is measured as two equal channels.
std::vector<float> Heard(const Stereo& s, bool mono) {
    if (!mono) {
        return s.Interleaved();
    }
    // The right channel is ignored, as WriteOgg stores the left alone for mono. BS.1770 reads two
    // equal channels about 3 LU louder than one.
    std::vector<float> out(2 * s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        out[2 * i] = s.l[i];
        out[2 * i + 1] = s.l[i];
    }
    return out;
}

// Gain under 1 wherever a sample would pass `ceiling`: the per-sample gain needed, its minimum
// over a window each side, then a moving average over the same window, which never lets a
// sample through above the ceiling and has no steps a listener hears.
void Limit(Stereo& s, double ceiling, bool loop, bool mono) {
    const size_t n = s.size();
    if (n == 0) {
        return;
    }
    const size_t half = kRate * 3 / 1000; // 3 ms
    std::vector<double> need(n);
    for (size_t i = 0; i < n; ++i) {
        // Both channels share one gain, taken from the louder of them, so the stereo image does
        // not shift. With a ceiling of 0.84, a peak of 1.2 needs 0.84 / 1.2 = 0.7.
        const double peak = mono ? std::abs(s.l[i]) : std::max(std::abs(s.l[i]), std::abs(s.r[i]));
        need[i] = peak > ceiling ? ceiling / peak : 1.0;
    }
    auto at = [&](const std::vector<double>& v, long i) {
        const long len = static_cast<long>(n);
        if (loop) {
            // Adding len makes negative indices wrap too: with 100 frames, -3 becomes 97. The end
            // of a loop is thus already turned down for a peak just after its start.
            return v[static_cast<size_t>(((i % len) + len) % len)];
        }
        return i < 0 || i >= len ? 1.0 : v[static_cast<size_t>(i)];
    };
    // Sliding minimum (a monotonic queue) over [i - half, i + half].
    std::vector<double> low(n);
    std::deque<std::pair<long, double>> queue;
    const long h = static_cast<long>(half);
    for (long j = -h; j < static_cast<long>(n) + h; ++j) {
        const double v = at(need, j);
        // Older values that are no smaller can never be the minimum again, since the new one stays
        // in the window longer. What is left rises from front to back, so the front is the
        // minimum.
        while (!queue.empty() && queue.back().second >= v) {
            queue.pop_back();
        }
        queue.emplace_back(j, v);
        const long i = j - h;
        // The entry for j was just added and lies inside the window, so the queue cannot run empty
        // here.
        while (queue.front().first < i - h) {
            queue.pop_front();
        }
        if (i >= 0 && i < static_cast<long>(n)) {
            low[static_cast<size_t>(i)] = queue.front().second;
        }
    }
    // Moving average over the same window.
    double sum = 0.0;
    for (long j = -h; j <= h; ++j) {
        sum += at(low, j);
    }
    const auto width = static_cast<double>(2 * half + 1);
    for (size_t i = 0; i < n; ++i) {
        const double g = sum / width;
        s.l[i] = static_cast<float>(s.l[i] * g);
        s.r[i] = static_cast<float>(s.r[i] * g);
        const long li = static_cast<long>(i);
        // Slides the window on by one frame: with h = 2, going from frame 0 to 1 adds position 3
        // and drops -2.
        sum += at(low, li + h + 1) - at(low, li - h);
    }
}

} // namespace

LoudnessReport Normalise(Stereo& sound, bool mono, const LoudnessTarget& target, bool loop) {
    LoudnessReport report;
    double ceiling = std::pow(10.0, target.truePeakCeilingDb / 20.0);
    // Round 12 only measures, so at most 12 corrections are made and the returned report describes
    // the sound as it is left. Silence stays at -200 however it is scaled, and ends this way.
    for (int round = 0;; ++round) {
        report = MeasureLoudness(Heard(sound, mono), 2, kRate);
        const double now = target.integrated ? report.integrated : report.maxMomentary;
        const bool loudnessOk = std::abs(now - target.lufs) < 0.2;
        const bool peakOk = report.truePeakDb < target.truePeakCeilingDb + 0.2;
        if ((loudnessOk && peakOk) || round == 12) {
            break;
        }
        // The ceiling can only go down: a true peak 0.5 dB over the target multiplies it by about
        // 0.944.
        if (!peakOk) {
            // The sample peaks are limited; the curve between them can still rise a little above.
            ceiling *= std::pow(10.0, (target.truePeakCeilingDb - report.truePeakDb) / 20.0);
        }
        // Scaling comes before limiting because a gain above 1 can push samples over the ceiling
        // again.
        sound.Scale(std::pow(10.0, (target.lufs - now) / 20.0));
        Limit(sound, ceiling, loop, mono);
    }
    return report;
}

void TrimTail(Stereo& sound) {
    const float floor = 0.0005f; // -66 dBFS
    size_t end = sound.size();
    // A frame goes only if both channels are under the floor. A sound that is quiet throughout
    // ends up empty, and the fade then has no frames to touch.
    while (end > 0 && std::abs(sound.l[end - 1]) < floor && std::abs(sound.r[end - 1]) < floor) {
        --end;
    }
    sound.Resize(end);
    const size_t fade = std::min(end, static_cast<size_t>(kRate / 200));
    for (size_t i = 0; i < fade; ++i) {
        // Counts back from the end: the last frame gets gain 0, the one before it 1 / fade, so the
        // sound ends on zero.
        const double g = static_cast<double>(i) / static_cast<double>(fade);
        sound.l[end - 1 - i] = static_cast<float>(sound.l[end - 1 - i] * g);
        sound.r[end - 1 - i] = static_cast<float>(sound.r[end - 1 - i] * g);
    }
}

bool WriteOgg(const std::filesystem::path& file, const Stereo& sound, bool mono, double quality,
              std::string* error) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        *error = "cannot open " + file.string();
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, mono ? 1 : 2, kRate, static_cast<float>(quality)) != 0) {
        vorbis_info_clear(&info);
        *error = "the Vorbis encoder refuses its settings";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "rollway-assetgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x526f6c6c); // any fixed serial: the same bytes on every build
    ogg_page page;
    ogg_packet packet;
    // The page points into memory owned by the Ogg stream, so it is written out before the next
    // page is asked for.
    auto writePage = [&]() {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    {
        ogg_packet header, headerComment, headerCode;
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        // Flushing forces the three headers out without waiting for a full page, because Vorbis
        // audio has to start on a fresh page.
        while (ogg_stream_flush(&stream, &page) != 0) {
            writePage();
        }
    }
    const size_t chunk = 4096;
    size_t at = 0;
    bool done = false;
    while (!done) {
        const size_t n = std::min(chunk, sound.size() - at);
        // Writing 0 samples tells the encoder that the input has ended. A sound of 10000 frames
        // goes in as 4096, 4096, 1808 and then 0, and the end-of-stream page that follows stops
        // the outer loop.
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy(sound.l.begin() + static_cast<long>(at), sound.l.begin() + static_cast<long>(at + n),
                      buffer[0]);
            if (!mono) {
                std::copy(sound.r.begin() + static_cast<long>(at),
                          sound.r.begin() + static_cast<long>(at + n), buffer[1]);
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here: the block goes through the bitrate manager, which hands out
            // the packets in the inner loop.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page) != 0) {
                        done = true;
                    }
                }
            }
        }
    }
    // The block and the encoder state refer to the info, so the info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!out) {
        *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace sound
