// Hash-table insert and find of 1e6 number and string keys, OsiHashTable
// beside std::unordered_map with the same bucket count, at load factors 1
// and 10 (the table never rehashes, so the bucket count is set for the
// load). After the runs, the ratio OsiHashTable / std::unordered_map of the
// real time per iteration is printed for each case.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cohash.h"

namespace {

// The key sets, the item array and every timed loop share this size, so the items per second in
// the report count single inserts or finds.
constexpr int kCount = 1000000;

// The data shared by every case: distinct numbers, distinct strings and one item per index.
// Duplicates are dropped while drawing, because std::unordered_map::emplace ignores a key it
// already holds and the map would then end up with fewer than kCount entries.
struct Keys
{
    std::vector<int> numbers;
    std::vector<std::string> strings;
    std::vector<int> items; // the item of key i is &items[i]

    Keys()
    {
        // The fixed seed gives the same numbers on each run. The strings also pass through
        // uniform_int_distribution, whose algorithm the standard leaves open, so they may differ
        // between standard libraries.
        std::mt19937 random(20240601u);
        std::unordered_set<int> seen;
        while (static_cast<int>(numbers.size()) < kCount) {
            // The 32-bit output is converted to int, so about half the keys are negative. With 1e6
            // draws from 2^32 values, roughly a hundred repeats are expected, which is why the
            // loop counts accepted numbers and not draws.
            const int n = static_cast<int>(random());
            if (seen.insert(n).second)
                numbers.push_back(n);
        }
        static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
        std::unordered_set<std::string> names;
        // The bounds are inclusive and sizeof counts the terminating null: 63 characters make a
        // sizeof of 64, so the last valid index is 62.
        std::uniform_int_distribution<int> letter(0, sizeof kAlphabet - 2);
        std::uniform_int_distribution<int> length(8, 24);
        while (static_cast<int>(strings.size()) < kCount) {
            std::string name = "Osi";
            // The length is drawn once, in the loop's initializer, so a name has 3 + 8 to 3 + 24
            // characters, that is 11 to 27.
            for (int i = length(random); i > 0; --i)
                name += kAlphabet[letter(random)];
            if (names.insert(name).second)
                strings.push_back(name);
        }
        // Sized once and never changed again, because the tables hold pointers to the elements and
        // a reallocation would leave them dangling.
        items.resize(kCount);
    }
    void* item(int i) { return &items[static_cast<size_t>(i)]; }
};

// Builds the key set on the first call and returns the same object afterwards. The first call is
// slow, so the benchmarks make it before their timed loop starts.
Keys& keys()
{
    static Keys k;
    return k;
}

enum class Kind { kNumber, kString };

// Gives 1000000 buckets at load factor 1 and 100000 at load factor 10.
int bucketsFor(int loadFactor)
{
    return kCount / loadFactor;
}

// Inserts every key with its item in index order. The string keys are passed as pointers into the
// strings of keys(), which stay in place until the program ends.
void fillOsi(OsiHashTable& table, Kind kind)
{
    Keys& k = keys();
    for (int i = 0; i < kCount; ++i) {
        if (kind == Kind::kNumber)
            table.insert(k.item(i), OsiNumberHashTableKey(k.numbers[static_cast<size_t>(i)]));
        else
            table.insert(k.item(i), OsiStringHashTableKey(k.strings[static_cast<size_t>(i)].c_str(), true));
    }
}

// The counterpart of fillOsi. keyOf returns a reference, and emplace copies the key into the new
// node, so for strings the measured time includes that copy.
template <class Map, class KeyOf>
void fillStd(Map& map, KeyOf keyOf)
{
    Keys& k = keys();
    for (int i = 0; i < kCount; ++i)
        map.emplace(keyOf(i), k.item(i));
}

// The constructor's argument is a minimum, so the library may round the bucket count up. Raising
// max_load_factor is what prevents a rehash: 100000 buckets at a limit of 10 hold 1000000 entries,
// whereas the default limit of 1 would make the map grow during the fill.
template <class Map>
std::unique_ptr<Map> makeMap(int loadFactor)
{
    std::unique_ptr<Map> map(new Map(static_cast<size_t>(bucketsFor(loadFactor))));
    map->max_load_factor(static_cast<float>(loadFactor));
    return map;
}

const int& numberKey(int i)
{
    return keys().numbers[static_cast<size_t>(i)];
}

// Returned by reference, so that a timed find does not also pay for copying a string.
const std::string& stringKey(int i)
{
    return keys().strings[static_cast<size_t>(i)];
}

// How the keys spread over the fixed buckets.
void countBuckets(benchmark::State& state, const OsiHashTable& table)
{
    int used = 0;
    int longest = 0;
    for (int b = 0; b < table.bucketCount(); ++b) {
        // A bucket counts as empty when it has no sentinel or when its sentinel links back to
        // itself.
        const OsiHashTableNode* sentinel = table.bucketSentinel(b);
        if (sentinel == nullptr || sentinel->next == sentinel)
            continue;
        int length = 0;
        // The chain is circular, so the walk ends on coming back to the sentinel and not at a null
        // pointer.
        for (const OsiListNode* n = sentinel->next; n != sentinel; n = n->next)
            ++length;
        ++used;
        longest = length > longest ? length : longest;
    }
    // Each iteration overwrites the counters, so the report shows the table of the last one.
    state.counters["used_buckets"] = used;
    state.counters["longest_chain"] = longest;
}

void osiInsert(benchmark::State& state, Kind kind, int loadFactor)
{
    keys();
    for (auto _ : state) {
        // Creating the table with its buckets is part of the measured time, as makeMap is in
        // stdInsert.
        std::unique_ptr<OsiHashTable> table(new OsiHashTable(true, bucketsFor(loadFactor)));
        fillOsi(*table, kind);
        // The clock stands still while the chains are counted and the table is destroyed, so only
        // construction and insertion are measured.
        state.PauseTiming();
        countBuckets(state, *table);
        table.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void osiFind(benchmark::State& state, Kind kind, int loadFactor)
{
    Keys& k = keys();
    // Filled once before the loop, so only lookups are timed. Every lookup is for a key that was
    // inserted, in the order of insertion; misses are not measured.
    OsiHashTable table(true, bucketsFor(loadFactor));
    fillOsi(table, kind);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            void* found;
            if (kind == Kind::kNumber)
                found = table.find(OsiNumberHashTableKey(k.numbers[static_cast<size_t>(i)]));
            else
                found = table.find(OsiStringHashTableKey(k.strings[static_cast<size_t>(i)].c_str(), true));
            // Makes the result count as used, so the compiler cannot drop the lookup.
            benchmark::DoNotOptimize(found);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

template <class Map, class KeyOf>
void stdInsert(benchmark::State& state, KeyOf keyOf, int loadFactor)
{
    keys();
    for (auto _ : state) {
        std::unique_ptr<Map> map = makeMap<Map>(loadFactor);
        fillStd(*map, keyOf);
        // Destroying the map frees a node per entry, which is kept out of the time as in
        // osiInsert.
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

template <class Map, class KeyOf>
void stdFind(benchmark::State& state, KeyOf keyOf, int loadFactor)
{
    std::unique_ptr<Map> map = makeMap<Map>(loadFactor);
    fillStd(*map, keyOf);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            auto found = map->find(keyOf(i));
            benchmark::DoNotOptimize(found);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// Records the real time of each run, so that the ratios can be printed
// after the console output.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            // function_name is the registered name alone, while benchmark_name() would append
            // "/iterations:3" and the lookups in printRatios would miss. Aggregates are skipped,
            // and with repetitions the last one stays.
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(reports);
    }

    // Rebuilds the names given in registerAll, so both must change together. The times are in
    // milliseconds because registerAll sets that unit; a ratio below 1 means OsiHashTable was
    // faster.
    void printRatios() const
    {
        std::printf("\nOsiHashTable / std::unordered_map, real time per %d operations:\n", kCount);
        std::printf("%-8s %-8s %-12s %12s %12s %8s\n", "op", "keys", "load factor", "osi ms", "std ms",
                    "ratio");
        for (const char* op : {"insert", "find"}) {
            for (const char* kind : {"number", "string"}) {
                for (int lf : {1, 10}) {
                    const std::string base = std::string(op) + "/" + kind + "/lf" + std::to_string(lf);
                    auto osi = times.find(base + "/osi");
                    auto std = times.find(base + "/std");
                    // A benchmark filter may have left out one side of the pair, and then there is
                    // no ratio to print.
                    if (osi == times.end() || std == times.end())
                        continue;
                    std::printf("%-8s %-8s %-12d %12.1f %12.1f %8.2f\n", op, kind, lf, osi->second,
                                std->second, osi->second / std->second);
                }
            }
        }
    }

private:
    std::map<std::string, double> times;
};

void registerAll()
{
    using NumberMap = std::unordered_map<int, void*>;
    using StringMap = std::unordered_map<std::string, void*>;
    for (int lf : {1, 10}) {
        const std::string suffix = "/lf" + std::to_string(lf);
        // Three fixed iterations replace the library's own search for a count, which keeps these
        // long cases bounded.
        auto add = [](const std::string& name, auto fn) {
            benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->Iterations(3);
        };
        // lf is captured by value because the benchmark runs after this loop has ended.
        add("insert/number" + suffix + "/osi", [lf](benchmark::State& s) { osiInsert(s, Kind::kNumber, lf); });
        add("insert/number" + suffix + "/std",
            [lf](benchmark::State& s) { stdInsert<NumberMap>(s, numberKey, lf); });
        add("insert/string" + suffix + "/osi", [lf](benchmark::State& s) { osiInsert(s, Kind::kString, lf); });
        add("insert/string" + suffix + "/std",
            [lf](benchmark::State& s) { stdInsert<StringMap>(s, stringKey, lf); });
        add("find/number" + suffix + "/osi", [lf](benchmark::State& s) { osiFind(s, Kind::kNumber, lf); });
        add("find/number" + suffix + "/std", [lf](benchmark::State& s) { stdFind<NumberMap>(s, numberKey, lf); });
        add("find/string" + suffix + "/osi", [lf](benchmark::State& s) { osiFind(s, Kind::kString, lf); });
        add("find/string" + suffix + "/std", [lf](benchmark::State& s) { stdFind<StringMap>(s, stringKey, lf); });
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Registration must come before RunSpecifiedBenchmarks, which runs only what is registered by
    // then.
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
