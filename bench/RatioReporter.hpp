#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console report, followed by the ratios between benchmarks of this one run: on a shared
// machine only figures measured side by side compare. With --benchmark_repetitions the ratios use
// each benchmark's fastest repetition.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the report is meant to be pasted into notes and compared.
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    struct Figure {
        double seconds = 0.; // per iteration: real time where the benchmark asked for it, else CPU time
        double cpuSeconds = 0.;
        std::map<std::string, double> counters;
    };
    const Figure* find(const std::string& name) const;

    std::map<std::string, Figure> figures;
};
