#pragma once

// Times a piece of work against its baseline in the same run and prints the ratio.
//
// The machine these run on is shared, so absolute times drift by a factor of two within
// minutes. Rounds alternate the two (baseline first in even rounds, second in odd ones),
// every round runs both the same number of times, and the figure is the median of the
// per-round ratios: a drift that slows both alike cancels out.
//
// ZELVANE_BENCH_ROUNDS sets the rounds (default 21); ZELVANE_BENCH_ONLY=baseline or
// =subject runs one side only, ZELVANE_BENCH_ROUNDS times (default 20), for an instruction
// count under callgrind.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>

struct PairedTiming
{
    double baselineMicros = 0; // median time of one baseline run
    double subjectMicros = 0;  // median time of one subject run
    double ratio = 0;          // median of the per-round ratios subject / baseline
};

namespace paired_timing_detail {

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0.0 : (n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2);
}

template<typename Work>
qint64 timeBatch(Work &work, int runs)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        work();
    return timer.nsecsElapsed();
}

// Times `runs` runs of the subject, each followed by `untimed`, which the time leaves out.
template<typename Work, typename Untimed>
qint64 timeBatchLeavingOut(Work &work, Untimed &untimed, int runs)
{
    qint64 total = 0;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        work();
        total += timer.nsecsElapsed();
        untimed();
    }
    return total;
}

// `subjectBatch(runs)` runs the subject `runs` times and answers the nanoseconds they took.
template<typename Baseline, typename SubjectBatch>
PairedTiming comparePairedBatches(const char *name, const char *baselineName, Baseline baseline, SubjectBatch subjectBatch)
{
    const QByteArray only = qgetenv("ZELVANE_BENCH_ONLY");
    const bool roundsSet = qEnvironmentVariableIsSet("ZELVANE_BENCH_ROUNDS");
    if (only == "baseline" || only == "subject") {
        const int times = roundsSet ? qEnvironmentVariableIntValue("ZELVANE_BENCH_ROUNDS") : 20;
        for (int i = 0; i < times; ++i)
            only == "baseline" ? baseline() : (void)subjectBatch(1);
        std::printf("%s: ran the %s %d times\n", name, only.constData(), times);
        return {};
    }
    const int rounds = qMax(1, roundsSet ? qEnvironmentVariableIntValue("ZELVANE_BENCH_ROUNDS") : 21);
    // A batch of the baseline takes about 20 ms, so the timer's own cost does not count.
    baseline();
    subjectBatch(1);
    int runs = 1;
    while (runs < (1 << 20) && timeBatch(baseline, runs) < 20'000'000)
        runs *= 2;

    QList<double> baselineTimes, subjectTimes, ratios;
    for (int round = 0; round < rounds; ++round) {
        qint64 b = 0, s = 0;
        if (round % 2 == 0) {
            b = timeBatch(baseline, runs);
            s = subjectBatch(runs);
        } else {
            s = subjectBatch(runs);
            b = timeBatch(baseline, runs);
        }
        baselineTimes.append(double(b) / runs / 1000.0);
        subjectTimes.append(double(s) / runs / 1000.0);
        ratios.append(double(s) / double(qMax<qint64>(b, 1)));
    }
    const PairedTiming result{median(baselineTimes), median(subjectTimes), median(ratios)};
    std::printf("%s: %s %.1f us, read %.1f us, ratio %.2f (median of %d rounds of %d runs; ratio min %.2f max %.2f)\n",
                name, baselineName, result.baselineMicros, result.subjectMicros, result.ratio, rounds, runs,
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    std::fflush(stdout);
    return result;
}

} // namespace paired_timing_detail

template<typename Baseline, typename Subject>
PairedTiming comparePaired(const char *name, const char *baselineName, Baseline baseline, Subject subject)
{
    using namespace paired_timing_detail;
    return comparePairedBatches(name, baselineName, baseline, [&](int runs) { return timeBatch(subject, runs); });
}

// The same for a subject whose every run is followed by `untimed` (a teardown, or work the
// subject leaves for later), which the subject's time leaves out.
template<typename Baseline, typename Subject, typename Untimed>
PairedTiming comparePaired(const char *name, const char *baselineName, Baseline baseline, Subject subject, Untimed untimed)
{
    using namespace paired_timing_detail;
    return comparePairedBatches(name, baselineName, baseline,
                                [&](int runs) { return timeBatchLeavingOut(subject, untimed, runs); });
}
