// kwvarsel-host: loads a VST3 bundle and
//   info     lists its factory and classes;
//   sweep    renders a mono tone panned from -90 to +90 degrees ("Pan"
//            automated across the whole length) into a stereo WAV file and
//            prints the level of each channel at a few angles;
//   selftest runs the bundle's test classes on its effect.
#include "fakes.h"
#include "kwhost.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace kwhost;

namespace {

const Vst::ParamID kPanId = 100;

int usage ()
{
	std::fprintf (stderr,
	              "usage: kwvarsel-host info BUNDLE\n"
	              "       kwvarsel-host sweep BUNDLE OUT.wav [--rate HZ] [--seconds S] [--freq HZ] "
	              "[--block N]\n"
	              "       kwvarsel-host selftest BUNDLE\n");
	return 2;
}

// Writes value only on success, so a caller's default survives bad input. "48k" fails because
// parsing stops at the k. "inf" and "nan" parse whole and are stopped by isfinite; a NaN would
// otherwise slip through both range comparisons.
bool parseNumber (const char* text, double low, double high, double& value)
{
	char* end = nullptr;
	double v = std::strtod (text, &end);
	if (end == text || *end != 0 || !std::isfinite (v) || v < low || v > high)
		return false;
	value = v;
	return true;
}

// Prints the reason itself on failure and returns null, so callers only have to return 1.
std::unique_ptr<Module> loadModule (const char* bundle)
{
	std::string error;
	auto module = Module::load (bundle, error);
	if (!module)
		std::fprintf (stderr, "kwvarsel-host: %s\n", error.c_str ());
	return module;
}

int info (const char* bundle)
{
	auto module = loadModule (bundle);
	if (!module)
		return 1;
	IPluginFactory* factory = module->factory ();
	PFactoryInfo fi;
	factory->getFactoryInfo (&fi);
	std::printf ("module:  %s\nvendor:  %s\nurl:     %s\nemail:   %s\nflags:   %d\n",
	             module->path ().c_str (), fi.vendor, fi.url, fi.email, fi.flags);

	FUnknownPtr<IPluginFactory2> factory2 (factory);
	for (int32 i = 0, n = factory->countClasses (); i < n; ++i)
	{
		PClassInfo2 ci;
		// Class details come from IPluginFactory2 alone: with a factory that lacks it, the loop
		// prints no class at all.
		if (!factory2 || factory2->getClassInfo2 (i, &ci) != kResultOk)
			continue;
		// Room for 32 hexadecimal digits and the terminating NUL.
		char uid[33];
		FUID::fromTUID (ci.cid).toString (uid);
		std::printf ("class %d: %s\n  cid %s\n  category \"%s\", sub-categories \"%s\", flags %u\n"
		             "  version \"%s\", SDK \"%s\"\n",
		             i, ci.name, uid, ci.category, ci.subCategories, ci.classFlags, ci.version,
		             ci.sdkVersion);
	}
	return 0;
}

// The defaults give 48000 * 4 = 192000 frames, which is 375 blocks of 512.
struct SweepOptions
{
	double rate = 48000;
	double seconds = 4;
	double freq = 440;
	int32 block = 512;
};

// Runs the effect offline, block by block, collects both output channels in memory, and writes the
// WAV file only after the last block. The level table is then measured from the same memory, not
// from the file.
int sweep (const char* bundle, const char* outPath, const SweepOptions& options)
{
	auto module = loadModule (bundle);
	if (!module)
		return 1;
	TUID cid;
	if (!module->findClass (kVstAudioEffectClass, cid))
	{
		std::fprintf (stderr, "kwvarsel-host: the bundle has no audio effect\n");
		return 1;
	}
	std::string error;
	auto plugin = Plugin::create (module->factory (), cid, nullptr, error);
	if (!plugin)
	{
		std::fprintf (stderr, "kwvarsel-host: %s\n", error.c_str ());
		return 1;
	}
	if (plugin->setup (options.rate, options.block) != kResultOk || plugin->activate () != kResultOk)
	{
		std::fprintf (stderr, "kwvarsel-host: the effect does not start processing\n");
		return 1;
	}

	const size_t total = static_cast<size_t> (std::lround (options.seconds * options.rate));
	std::vector<std::vector<float>> out (2, std::vector<float> (total));
	ProcessBlock block (options.block);
	const double twoPi = 2.0 * M_PI;

	// Start hard left, then move "Pan" across the whole length: each block's
	// change is the value at its end, which the effect ramps towards.
	block.prepare (0);
	// A block of zero samples carries just the parameter change, so the starting position is
	// handed over without using up a frame of the output.
	block.changes ().addPoint (kPanId, 0, 0.0);
	plugin->process (block);

	for (size_t pos = 0; pos < total; pos += static_cast<size_t> (options.block))
	{
		// The last block may be shorter: 1000 frames in blocks of 512 run as 512 and 488.
		int32 n = static_cast<int32> (std::min<size_t> (static_cast<size_t> (options.block), total - pos));
		block.prepare (n);
		float* in = block.input (0);
		// The phase comes from the absolute frame number, not from a counter restarted with each
		// block, so the tone has no jump at block edges.
		for (int32 i = 0; i < n; ++i)
			in[i] = static_cast<float> (0.5 * std::sin (twoPi * options.freq * static_cast<double> (pos + static_cast<size_t> (i)) / options.rate));
		// The fraction of the whole length reached when this block ends. With 192000 frames the
		// first block of 512 ends at about 0.0027, and the last one ends at exactly 1.
		double endValue = static_cast<double> (pos + static_cast<size_t> (n)) / static_cast<double> (total);
		// The point sits on the block's last sample, n - 1, since sample offsets count from 0.
		block.changes ().addPoint (kPanId, n - 1, endValue);
		if (plugin->process (block) != kResultOk)
		{
			std::fprintf (stderr, "kwvarsel-host: process failed\n");
			return 1;
		}
		std::memcpy (&out[0][pos], block.output (0), static_cast<size_t> (n) * sizeof (float));
		std::memcpy (&out[1][pos], block.output (1), static_cast<size_t> (n) * sizeof (float));
	}
	plugin->deactivate ();

	if (!writeWav (outPath, options.rate, out, error))
	{
		std::fprintf (stderr, "kwvarsel-host: %s\n", error.c_str ());
		return 1;
	}
	std::printf ("wrote %s: %zu frames, 2 channels, %.0f Hz, %.0f Hz tone, pan -90 to +90 degrees\n",
	             outPath, total, options.rate, options.freq);
	std::printf ("  angle   left dBFS  right dBFS\n");
	// 50 ms of signal, 2400 frames at 48 kHz, and at least one frame.
	const size_t window = std::max<size_t> (1, static_cast<size_t> (options.rate * 0.05));
	for (double angle : {-90.0, -60.0, -30.0, 0.0, 30.0, 60.0, 90.0})
	{
		// The angle moves linearly with time; measure a window around it.
		double t = (angle + 90.0) / 180.0 * static_cast<double> (total);
		// With 192000 frames, -30 degrees gives 60 / 180 * 192000 = frame 64000.
		size_t centre = static_cast<size_t> (std::lround (t));
		size_t begin = centre > window / 2 ? centre - window / 2 : 0;
		// Keeps the window inside the sweep at its ends. For +90 degrees the centre is 192000, so
		// begin would be 190800 and the window of 2400 would overrun; it is moved back to 189600.
		// At -90 degrees the line above has already held begin at 0.
		if (begin + window > total)
			begin = total > window ? total - window : 0;
		std::printf ("  %+6.1f  %9.2f  %10.2f\n", angle, rmsDb (out[0], begin, begin + window),
		             rmsDb (out[1], begin, begin + window));
	}
	return 0;
}

// Creates the effect and the test factory from the same bundle. The factory fills the suite with
// tests that reach the effect through the provider, and the suite then runs them and collects
// their messages in the result object.
int selftest (const char* bundle)
{
	auto module = loadModule (bundle);
	if (!module)
		return 1;
	TUID effectCid;
	TUID testCid;
	if (!module->findClass (kVstAudioEffectClass, effectCid) || !module->findClass (kTestClass, testCid))
	{
		std::fprintf (stderr, "kwvarsel-host: the bundle has no effect or no test class\n");
		return 1;
	}
	std::string error;
	auto plugin = Plugin::create (module->factory (), effectCid, nullptr, error);
	if (!plugin)
	{
		std::fprintf (stderr, "kwvarsel-host: %s\n", error.c_str ());
		return 1;
	}
	ITestFactory* testFactory = nullptr;
	if (module->factory ()->createInstance (testCid, ITestFactory::iid,
	                                        reinterpret_cast<void**> (&testFactory)) != kResultOk)
	{
		std::fprintf (stderr, "kwvarsel-host: cannot create the test factory\n");
		return 1;
	}
	auto* provider = new FakePlugProvider (plugin->component (), plugin->controller ());
	auto* suite = new FakeTestSuite;
	tresult created = testFactory->createTests (provider, suite);
	// The factory is needed only to fill the suite, so it is released before the tests run.
	testFactory->release ();
	auto* result = new FakeTestResult;
	// If creating the tests failed, nothing runs and passed stays 0, even when some tests had
	// already been added to the suite.
	int passed = created == kResultOk ? suite->runAll (result) : 0;
	int count = static_cast<int> (suite->tests.size ());
	for (const auto& m : result->messages)
		std::printf ("  ok:    %s\n", m.c_str ());
	for (const auto& m : result->errors)
		std::printf ("  error: %s\n", m.c_str ());
	std::printf ("%d of %d tests passed\n", passed, count);
	result->release ();
	suite->release ();
	provider->release ();
	// An empty suite counts as a failure, so a bundle that registers no tests cannot pass by
	// having none fail.
	return count > 0 && passed == count ? 0 : 1;
}

} // namespace

int main (int argc, char** argv)
{
	if (argc < 3)
		return usage ();
	const std::string command = argv[1];
	if (command == "info" && argc == 3)
		return info (argv[2]);
	if (command == "selftest" && argc == 3)
		return selftest (argv[2]);
	if (command == "sweep" && argc >= 4)
	{
		SweepOptions options;
		// Options come in name and value pairs after the output path, so a name without a value
		// ends in the usage text. A repeated option overrides the earlier one.
		for (int i = 4; i < argc; i += 2)
		{
			if (i + 1 >= argc)
				return usage ();
			double v = 0;
			std::string name = argv[i];
			// parseNumber runs only for the name that matched. An unknown name and a value out of
			// range both end in usage; --block also refuses fractions such as 512.5.
			if (name == "--rate" && parseNumber (argv[i + 1], 8000, 384000, v))
				options.rate = v;
			else if (name == "--seconds" && parseNumber (argv[i + 1], 0.1, 600, v))
				options.seconds = v;
			else if (name == "--freq" && parseNumber (argv[i + 1], 1, 20000, v))
				options.freq = v;
			else if (name == "--block" && parseNumber (argv[i + 1], 1, 8192, v) && v == std::floor (v))
				options.block = static_cast<int32> (v);
			else
				return usage ();
		}
		return sweep (argv[2], argv[3], options);
	}
	return usage ();
}
