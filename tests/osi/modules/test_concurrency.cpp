// Loads, frees and handed-out objects from several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "module.h"
#include "testobject.h"
#include "testsupport.h"

namespace {

// With four threads and three paths, threads 0 and 3 use the same path in each round, so one
// library is loaded and freed by two threads at about the same time.
const int kThreads = 4;
const int kRounds = 40;

TEST(ModuleConcurrency, LoadsAndFreesFromSeveralThreads)
{
    // The second path is a link, and its module is expected to report the id "full" just like the
    // first.
    const std::string paths[] = {mdltest::modulePath("mdltest_full.so"), mdltest::modulePath("links/full-link.so"),
                                 mdltest::modulePath("mdltest_other.so")};
    std::atomic<int> failures{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // The threads wait here until all have been created, so that their first loads
            // overlap.
            while (!go.load())
                std::this_thread::yield();
            for (int round = 0; round < kRounds; ++round) {
                // Thread 1, for example, takes paths 1, 2, 0 and then 1 again.
                const std::string& path = paths[(t + round) % 3];
                OsiModule module(path.c_str());
                auto* object = static_cast<MdlTestObject*>(module.create("MdlTestObject", 1));
                auto* handler = static_cast<MdlYieldHandler*>(module.create("MdlYieldHandler", 1));
                if (object == nullptr || handler == nullptr) {
                    // Whichever object was made is still destroyed, since it would otherwise keep
                    // its library loaded and spoil the checks at the end.
                    ++failures;
                    if (object != nullptr)
                        object->destroy();
                    if (handler != nullptr)
                        handler->destroy();
                } else {
                    if (std::string(object->moduleId()) != (path == paths[2] ? "other" : "full"))
                        ++failures;
                    // Every other round the handed-out object outlives the
                    // handle.
                    object->destroy();
                    // In even rounds the handler is the last to let go of the module, in odd
                    // rounds the handle's destructor is.
                    if (round % 2 == 0)
                        module.free();
                    handler->destroy();
                }
            }
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    // The libraries released last on the threads.
    OsiModule::closePendingLibraries();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_FALSE(mdltest::isLoaded(paths[0]));
    EXPECT_FALSE(mdltest::isLoaded(paths[2]));
    // Once the last instance has gone, the table itself is removed as well.
    EXPECT_EQ(OsiModule::ModuleInstanceHashTable, nullptr);
    EXPECT_EQ(OsiModule::InstanceCount, 0);
}

TEST(ModuleConcurrency, SharedHandlesCreateFromSeveralThreads)
{
    OsiModule module(mdltest::modulePath("mdltest_full.so").c_str());
    ASSERT_TRUE(module.isValid());
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                auto* registry = static_cast<MdlClassRegistry*>(module.create("MdlClassRegistry", 1));
                if (registry == nullptr) {
                    ++failures;
                    continue;
                }
                // The object is created through the handed-out registry, so two objects from the
                // module are alive at once, and the registry goes last.
                auto* object = static_cast<MdlTestObject*>(registry->create("MdlTestObject", 1));
                if (object == nullptr)
                    ++failures;
                else
                    object->destroy();
                registry->destroy();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    // After 160 rounds in total only the handle's own lock may remain. A higher count would mean
    // that a destroyed object had kept its lock.
    EXPECT_EQ(module.moduleInstance()->lockCount(), 1);
}

} // namespace
