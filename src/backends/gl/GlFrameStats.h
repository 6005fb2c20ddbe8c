#pragma once
// What a frame of the GL renderer costs, pass by pass, for --fps-report and --overdraw-report:
// the CPU time spent issuing each pass, its GPU time from timer queries (GL_TIME_ELAPSED, where
// the GL has them) and, for the overdraw report, per pass and per batch the fragments shaded
// (GL_ARB_pipeline_statistics_query) and the samples that passed the depth test (occlusion
// queries). The queries of a frame are read some frames later, once the GL says they are ready,
// so reading them never waits for the GPU; a frame whose results are not ready when its slot
// comes round again is left out (counted as dropped).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "backends/gl/GlApi.h"

namespace engine::gl {

class GlFrameStats {
public:
    // Needs the context current. Timing: CPU and GPU time per pass; overdraw: the per-pass and
    // per-batch counts.
    void Enable(bool timing, bool overdraw);
    void Release();
    bool enabled() const { return timing_ || overdraw_; }
    bool overdraw() const { return overdraw_; }

    // A frame: passes in the order drawn, each ended by the next or by EndFrame; inside a pass,
    // batches (overdraw only).
    void BeginFrame();
    // batched: the pass's counts are the sums of its batches' (their queries cannot nest in one).
    void Pass(const char* name, bool batched = false);
    void BeginBatch(const std::string& label);
    void EndBatch();
    void EndFrame();
    // Forget what was counted so far (the warm-up's frames).
    void Reset();

    // {"frames":N,"dropped":N,"gpuTimer":bool,"passes":{"sky":{"cpuMs":..,"gpuMs":..},...}}
    std::string TimingJson() const;
    // {"frames":N,"pipelineStatistics":bool,"passes":{...},"batches":{"label":{"fragments":..,
    // "samples":..,"draws":..},...}} per frame.
    std::string OverdrawJson() const;

private:
    struct Query {
        int label = 0;   // into labels_
        int parent = -1; // a batch's pass
        bool batch = false;
        bool counted = false; // carries the fragment and sample queries
        GLuint time = 0;
        GLuint fragments = 0;
        GLuint samples = 0;
        double cpuSeconds = 0.0;
    };
    // The fragment and sample counts of a pass or batch (fragments where the driver counts them).
    void BeginCounting(Query& q);
    void EndCounting();
    struct Slot {
        std::vector<Query> queries;
        size_t used = 0;
        bool pending = false;
    };
    struct Sums {
        double cpuSeconds = 0.0;
        double gpuSeconds = 0.0;
        double fragments = 0.0;
        double samples = 0.0;
        long count = 0;
        bool batch = false;
    };
    static constexpr int kSlots = 5;

    int Label(const std::string& name);
    Query& Next(int label);
    void EndPass();
    void Collect(Slot& slot);

    bool timing_ = false;
    bool overdraw_ = false;
    bool timer_ = false;
    bool statistics_ = false;
    bool occlusion_ = false;
    std::array<Slot, kSlots> slots_{};
    int current_ = 0;
    bool inPass_ = false;
    bool inBatch_ = false;
    bool passCounted_ = false;
    size_t passQuery_ = 0;
    size_t batchQuery_ = 0;
    double batchStart_ = 0.0;
    double passStart_ = 0.0;
    std::vector<std::string> labels_;
    std::map<std::string, int> labelIndex_;
    std::vector<Sums> sums_;
    long frames_ = 0;
    long dropped_ = 0;
};

} // namespace engine::gl
