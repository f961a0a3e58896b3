/*
 * Keeps two replaceable sample series in one process-wide object, which is made on first use with
 * built-in numbers. Getters and setters take the same mutex, so a series can be swapped on one
 * thread while another asks for it. The lock covers the two pointers and not the numbers inside a
 * series.
 */
#include "app/charts/TestData.hpp"

#include <mutex>

namespace {

struct Samples {
    std::mutex mutex;
    std::shared_ptr<ChartData> data =
        std::make_shared<ChartData>(std::vector<double>{37, 72, 51, 22, 39, 47, 66, 85, 50});
    std::shared_ptr<ChartData> values =
        std::make_shared<ChartData>(std::vector<std::pair<std::string, int>>{{"2017 Q3", 220},
                                                                             {"2017 Q4", 1550},
                                                                             {"2018 Q1", 8180},
                                                                             {"2018 Q2", 18440},
                                                                             {"2018 Q3", 55840},
                                                                             {"2018 Q4", 63150},
                                                                             {"2019 Q1", 50900},
                                                                             {"2019 Q2", 77550},
                                                                             {"2019 Q3", 79600},
                                                                             {"2019 Q4", 92550}});
};

Samples& samples() {
    // Left alive on purpose, so code that runs while the process exits can still lock the mutex
    // and read the series.
    static auto* s = new Samples; // never destroyed
    return *s;
}

} // namespace

// The pointer is copied under the lock, so a caller keeps its series even if setData replaces it
// right afterwards.
std::shared_ptr<ChartData> TestData::data() {
    std::lock_guard lock(samples().mutex);
    return samples().data;
}

// A null pointer is stored as it is, and data() then returns null.
void TestData::setData(std::shared_ptr<ChartData> data) {
    std::lock_guard lock(samples().mutex);
    samples().data = std::move(data);
}

std::shared_ptr<ChartData> TestData::values() {
    std::lock_guard lock(samples().mutex);
    return samples().values;
}

void TestData::setValues(std::shared_ptr<ChartData> values) {
    std::lock_guard lock(samples().mutex);
    samples().values = std::move(values);
}
