// Times a subject against its floor (the bare work done without the engine)
// in the same run, one after the other in every iteration, so both see the
// same machine load. The benchmark's time is the subject's; the counters
// "floor_us" and "ratio" (subject / floor) go into the report.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

class FloorComparison {
public:
    explicit FloorComparison(benchmark::State& state) : m_state(state) {}
    FloorComparison(const FloorComparison&) = delete;
    FloorComparison& operator=(const FloorComparison&) = delete;

    // Each returns the seconds this one run took.
    template <class Work> double subject(Work work)
    {
        const double seconds = timed(work);
        m_subject += seconds;
        m_state.SetIterationTime(seconds);
        return seconds;
    }
    template <class Work> double floor(Work work)
    {
        const double seconds = timed(work);
        m_floor += seconds;
        return seconds;
    }

    double subjectSeconds() const { return m_subject; }
    double floorSeconds() const { return m_floor; }

    // Call once the loop is over.
    void report()
    {
        const double iterations = static_cast<double>(m_state.iterations());
        if (iterations <= 0 || m_floor <= 0) return;
        m_state.counters["floor_us"] = m_floor / iterations * 1e6;
        m_state.counters["ratio"] = m_subject / m_floor;
    }
    // For work that grows with a count: the cost per item of the subject
    // (`items` per iteration) against the floor's (`floorItems`).
    void reportPerItem(double items, double floorItems)
    {
        const double iterations = static_cast<double>(m_state.iterations());
        if (iterations <= 0 || m_floor <= 0) return;
        const double subjectEach = m_subject / iterations / items;
        const double floorEach = m_floor / iterations / floorItems;
        m_state.counters["ns_per_item"] = subjectEach * 1e9;
        m_state.counters["floor_ns_per_item"] = floorEach * 1e9;
        m_state.counters["ratio"] = subjectEach / floorEach;
    }

private:
    template <class Work> static double timed(Work& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    benchmark::State& m_state;
    double m_subject = 0;
    double m_floor = 0;
};

} // namespace bench
