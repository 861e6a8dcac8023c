// The module's hooks and GetPluginFactory, built into the test program.
#include "kwvarsel.h"

#include "public.sdk/source/main/moduleentry.h"
#include "public.sdk/source/main/pluginfactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Steinberg;

namespace {

TEST (ModuleHooks, TrivialBodies)
{
	const char* id = moduleID ();
	ASSERT_NE (id, nullptr);
	EXPECT_STREQ (id, "");
	EXPECT_EQ (moduleID (), id); // a static text
	registerModule ();
	EXPECT_TRUE (InitModule ());
	EXPECT_TRUE (DeinitModule ());
}

TEST (GetPluginFactory, ConcurrentFirstCallsMakeOneFactory)
{
	// The race is only tested if no factory exists yet, so any earlier test in this program must
	// have released its own.
	ASSERT_EQ (gPluginFactory, nullptr);
	std::vector<IPluginFactory*> got (8, nullptr);
	std::atomic<bool> go {false};
	std::vector<std::thread> threads;
	for (size_t i = 0; i < got.size (); ++i)
		threads.emplace_back ([&, i] {
			// Threads wait here until all have been started, so that their first calls overlap as
			// far as possible.
			while (!go.load ())
				std::this_thread::yield ();
			got[i] = GetPluginFactory ();
		});
	go = true;
	for (auto& t : threads)
		t.join ();
	for (IPluginFactory* f : got)
		EXPECT_EQ (f, got[0]);
	EXPECT_EQ (got[0]->countClasses (), 3);
	// Every call handed out a reference of its own. Only after all eight are released does the
	// global pointer return to null.
	for (IPluginFactory* f : got)
		f->release ();
	EXPECT_EQ (gPluginFactory, nullptr);
}

} // namespace
