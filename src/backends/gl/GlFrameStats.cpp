/*
 * Measures passes and batches with CPU clocks and GL queries, and averages them into JSON reports.
 * Each frame records into one slot of a ring; BeginFrame moves to the next slot and first collects
 * what that slot held from kSlots frames before. Collect adds the results to sums_, which runs
 * parallel to labels_, so one label gathers its totals over all collected frames. Calls go
 * BeginFrame, Pass, optional batches, EndFrame, and a new pass or batch closes the one before it.
 */
#include "backends/gl/GlFrameStats.h"

#include <fmt/format.h>

#include <chrono>

namespace engine::gl {

namespace {

#if defined(__EMSCRIPTEN__)
// WebGL 2 has neither timer nor pipeline statistics queries in its core, and its occlusion query
// only tells whether any sample passed: the page reports CPU times.
constexpr bool kQueries = false;
constexpr GLenum kTimeElapsed = 0;
constexpr GLenum kFragments = 0;
constexpr GLenum kSamples = 0;
#else
constexpr bool kQueries = true;
constexpr GLenum kTimeElapsed = GL_TIME_ELAPSED;
constexpr GLenum kFragments = GL_FRAGMENT_SHADER_INVOCATIONS_ARB;
constexpr GLenum kSamples = GL_SAMPLES_PASSED;
#endif

double Now() {
    // The steady clock never jumps back, so differences between two readings are not negative.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

GLuint NewQuery() {
    GLuint q = 0;
    glGenQueries(1, &q);
    return q;
}

// GL_QUERY_RESULT waits for the GPU when the result is not there yet, which is why Collect asks
// Ready first.
std::uint64_t Result(GLuint query) {
#if defined(__EMSCRIPTEN__)
    (void)query;
    return 0;
#else
    GLuint64 value = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &value);
    return value;
#endif
}

bool Ready(GLuint query) {
    GLuint available = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
    return available != 0;
}

} // namespace

// The flags that choose queries are settled here once. In the browser timer_ and statistics_ stay
// false, so the reports show null GPU times and zero fragments.
void GlFrameStats::Enable(bool timing, bool overdraw) {
    timing_ = timing;
    overdraw_ = overdraw;
#if !defined(__EMSCRIPTEN__)
    // Timer queries are core from GL 3.3; pipeline statistics come with the extension (core 4.6).
    timer_ = timing_ && epoxy_gl_version() >= 33;
    statistics_ = overdraw_ && epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    occlusion_ = overdraw_;
#endif
}

// Deletes the GL queries but keeps labels and sums, so a report can still be written afterwards.
void GlFrameStats::Release() {
    for (Slot& slot : slots_) {
        for (Query& q : slot.queries) {
            for (GLuint* id : {&q.time, &q.fragments, &q.samples}) {
                if (*id != 0) {
                    glDeleteQueries(1, id);
                    *id = 0;
                }
            }
        }
        slot.queries.clear();
    }
}

// labels_ and sums_ grow together, so an index is valid in both. Indices are never reused or
// removed, which lets recorded queries refer to a label by number.
int GlFrameStats::Label(const std::string& name) {
    const auto found = labelIndex_.find(name);
    if (found != labelIndex_.end()) {
        return found->second;
    }
    const int index = static_cast<int>(labels_.size());
    labels_.push_back(name);
    labelIndex_.emplace(name, index);
    sums_.emplace_back();
    return index;
}

// Hands out the slot's next entry, growing the vector only when a frame needs more than any before
// it in this slot. The GL query ids are left in place for reuse; the other fields are reset.
// Growing can move the entries, so callers keep an index across calls, not the reference.
GlFrameStats::Query& GlFrameStats::Next(int label) {
    Slot& slot = slots_[static_cast<size_t>(current_)];
    if (slot.used == slot.queries.size()) {
        slot.queries.emplace_back();
    }
    Query& q = slot.queries[slot.used++];
    q.label = label;
    q.parent = -1;
    q.batch = false;
    q.counted = false;
    q.cpuSeconds = 0.0;
    return q;
}

void GlFrameStats::BeginFrame() {
    if (!enabled()) {
        return;
    }
    // With five slots, a frame recorded in slot 1 is read when the ring comes back to slot 1, five
    // frames later.
    current_ = (current_ + 1) % kSlots;
    Slot& slot = slots_[static_cast<size_t>(current_)];
    if (slot.pending) {
        Collect(slot);
    }
    slot.used = 0;
    slot.pending = false;
}

void GlFrameStats::Collect(Slot& slot) {
    slot.pending = false;
    // The frame's last query is the last to finish: when it is ready, all are.
    if (kQueries && slot.used > 0) {
        const Query& last = slot.queries[slot.used - 1];
        const GLuint probe = last.time != 0 && timer_ ? last.time : last.counted ? last.samples : 0;
        if (probe != 0 && !Ready(probe)) {
            // Giving up the whole frame keeps the averages right: neither frames_ nor any sum has
            // been touched yet.
            ++dropped_;
            return;
        }
    }
    ++frames_;
    for (size_t i = 0; i < slot.used; ++i) {
        const Query& q = slot.queries[i];
        Sums& s = sums_[static_cast<size_t>(q.label)];
        s.batch = q.batch;
        // Counts how often the label was recorded. A batch label drawn 3 times in each of 100
        // frames reaches 300, which OverdrawJson reports as 3.00 draws.
        ++s.count;
        s.cpuSeconds += q.cpuSeconds;
        // A reused entry may still hold the timer of a pass from an earlier frame; the batch test
        // keeps that old time out. Results are in nanoseconds, so 2500000 becomes 0.0025 s.
        if (kQueries && timer_ && !q.batch && q.time != 0) {
            s.gpuSeconds += static_cast<double>(Result(q.time)) * 1e-9;
        }
        if (kQueries && q.counted) {
            const double fragments = statistics_ ? static_cast<double>(Result(q.fragments)) : 0.0;
            const double samples = occlusion_ ? static_cast<double>(Result(q.samples)) : 0.0;
            s.fragments += fragments;
            s.samples += samples;
            // parent is a label index, not a query index, so the batch's counts go straight into
            // its pass's totals.
            if (q.parent >= 0) {
                Sums& pass = sums_[static_cast<size_t>(q.parent)];
                pass.fragments += fragments;
                pass.samples += samples;
            }
        }
    }
}

void GlFrameStats::Pass(const char* name, bool batched) {
    if (!enabled()) {
        return;
    }
    // GL allows one active query per target, so the previous pass must end before this one begins
    // its own.
    EndPass();
    const int label = Label(name);
    passQuery_ = slots_[static_cast<size_t>(current_)].used;
    Query& q = Next(label);
    if (kQueries && timer_) {
        if (q.time == 0) {
            q.time = NewQuery();
        }
        glBeginQuery(kTimeElapsed, q.time);
    }
    // Either the pass counts as a whole or its batches do. A batched pass leaves the counting
    // queries free for BeginBatch, which does nothing while passCounted_ is set.
    passCounted_ = overdraw_ && !batched;
    if (kQueries && passCounted_) {
        BeginCounting(q);
    }
    inPass_ = true;
    passStart_ = Now();
}

void GlFrameStats::EndPass() {
    if (!inPass_) {
        return;
    }
    // An open batch holds the counting queries, so it is closed before the pass.
    EndBatch();
    Slot& slot = slots_[static_cast<size_t>(current_)];
    slot.queries[passQuery_].cpuSeconds = Now() - passStart_;
    if (kQueries && timer_) {
        glEndQuery(kTimeElapsed);
    }
    if (kQueries && passCounted_) {
        EndCounting();
    }
    inPass_ = false;
    passCounted_ = false;
}

void GlFrameStats::BeginBatch(const std::string& label) {
    if (!overdraw_ || !inPass_ || passCounted_) {
        return;
    }
    EndBatch();
    Slot& slot = slots_[static_cast<size_t>(current_)];
    const int parent = slot.queries[passQuery_].label;
    // The pass name in front keeps equal batch labels in different passes apart: "decals" and
    // "road" give "decals road".
    const int index = Label(labels_[static_cast<size_t>(parent)] + " " + label);
    batchQuery_ = slot.used;
    Query& q = Next(index);
    q.batch = true;
    q.parent = parent;
    if (kQueries) {
        BeginCounting(q);
    }
    inBatch_ = true;
    batchStart_ = Now();
}

void GlFrameStats::EndBatch() {
    if (!inBatch_) {
        return;
    }
    slots_[static_cast<size_t>(current_)].queries[batchQuery_].cpuSeconds = Now() - batchStart_;
    if (kQueries) {
        EndCounting();
    }
    inBatch_ = false;
}

// Must be paired with EndCounting before the next call, since both queries use fixed targets.
void GlFrameStats::BeginCounting(Query& q) {
    q.counted = true;
    if (statistics_) {
        if (q.fragments == 0) {
            q.fragments = NewQuery();
        }
        glBeginQuery(kFragments, q.fragments);
    }
    if (q.samples == 0) {
        q.samples = NewQuery();
    }
    glBeginQuery(kSamples, q.samples);
}

void GlFrameStats::EndCounting() {
    if (statistics_) {
        glEndQuery(kFragments);
    }
    glEndQuery(kSamples);
}

void GlFrameStats::EndFrame() {
    if (!enabled()) {
        return;
    }
    EndPass();
    // Only now may Collect read the slot; a frame that never reached this point is overwritten
    // without being counted.
    slots_[static_cast<size_t>(current_)].pending = true;
}

// Labels stay, as frames still waiting in the slots refer to them by index. Those frames join the
// new totals when they are collected.
void GlFrameStats::Reset() {
    for (Sums& s : sums_) {
        s = Sums{};
    }
    frames_ = 0;
    dropped_ = 0;
}

std::string GlFrameStats::TimingJson() const {
    std::string passes;
    double cpu = 0.0;
    double gpu = 0.0;
    // With no frame collected yet, dividing by 1 gives zeros instead of NaN.
    const double n = frames_ > 0 ? static_cast<double>(frames_) : 1.0;
    for (size_t i = 0; i < labels_.size(); ++i) {
        const Sums& s = sums_[i];
        // A batch's CPU time is already inside its pass's, so adding it would count it twice.
        // Labels with no count since the last Reset are left out.
        if (s.batch || s.count == 0) {
            continue;
        }
        cpu += s.cpuSeconds;
        gpu += s.gpuSeconds;
        passes += fmt::format("{}\"{}\":{{\"cpuMs\":{:.3f},\"gpuMs\":{}}}", passes.empty() ? "" : ",",
                              labels_[i], 1000.0 * s.cpuSeconds / n,
                              timer_ ? fmt::format("{:.3f}", 1000.0 * s.gpuSeconds / n) : "null");
    }
    return fmt::format(
        "{{\"frames\":{},\"dropped\":{},\"gpuTimer\":{},\"cpuMs\":{:.3f},\"gpuMs\":{},\"passes\":{{{}}}}}",
        frames_, dropped_, timer_ ? "true" : "false", 1000.0 * cpu / n,
        timer_ ? fmt::format("{:.3f}", 1000.0 * gpu / n) : "null", passes);
}

std::string GlFrameStats::OverdrawJson() const {
    const double n = frames_ > 0 ? static_cast<double>(frames_) : 1.0;
    std::string passes;
    std::string batches;
    for (size_t i = 0; i < labels_.size(); ++i) {
        const Sums& s = sums_[i];
        if (s.count == 0) {
            continue;
        }
        std::string& out = s.batch ? batches : passes;
        out += fmt::format("{}\"{}\":{{\"fragments\":{:.0f},\"samples\":{:.0f},\"draws\":{:.2f}}}",
                           out.empty() ? "" : ",", labels_[i], s.fragments / n, s.samples / n,
                           static_cast<double>(s.count) / n);
    }
    // pipelineStatistics tells a reader whether a fragment count of 0 was measured or simply not
    // available.
    return fmt::format(
        "{{\"frames\":{},\"dropped\":{},\"pipelineStatistics\":{},\"passes\":{{{}}},\"batches\":{{{}}}}}",
        frames_, dropped_, statistics_ ? "true" : "false", passes, batches);
}

} // namespace engine::gl
