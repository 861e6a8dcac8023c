// A small VST3 host for tests and command-line tools: loads a bundle, creates
// and connects a plug-in's component and controller, and runs blocks of
// 32-bit audio with parameter changes through its processor.
#pragma once

#include "refcounted.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <memory>
#include <string>
#include <vector>

namespace kwhost {

using namespace Steinberg;

// The module file inside a bundle: "<dir>/X.vst3" gives
// "<dir>/X.vst3/Contents/x86_64-linux/X.so". A path that does not end in
// ".vst3" is taken as the module file itself.
std::string modulePathOfBundle (const std::string& bundlePath);

// A loaded module: dlopen, ModuleEntry and GetPluginFactory; the destructor
// releases the factory, calls ModuleExit and unloads.
class Module
{
public:
	// Null on failure, with the reason in `error`.
	static std::unique_ptr<Module> load (const std::string& bundlePath, std::string& error);
	~Module ();

	IPluginFactory* factory () const { return pluginFactory; }
	// Hands the module's factory reference to the caller.
	IPluginFactory* takeFactory ()
	{
		IPluginFactory* f = pluginFactory;
		pluginFactory = nullptr;
		return f;
	}
	// An exported symbol of the module, or null.
	void* symbol (const char* name) const;
	const std::string& path () const { return modulePath; }

	// The identifier of the first class of `category` ("Audio Module Class",
	// "Test Class", ...); false when there is none.
	bool findClass (const char* category, TUID cid) const;

private:
	Module () = default;
	void* handle = nullptr;
	bool entered = false;
	IPluginFactory* pluginFactory = nullptr;
	std::string modulePath;
};

// The host context handed to initialize: an IHostApplication named
// "kwhost" that can create messages and attribute lists.
FUnknown* newHostContext ();

// One parameter queue of fixed capacity.
class ValueQueue : public RefCounted<Vst::IParamValueQueue>
{
public:
	static constexpr int32 kCapacity = 64;

	void reset (Vst::ParamID id);
	Vst::ParamID PLUGIN_API getParameterId () override { return paramId; }
	int32 PLUGIN_API getPointCount () override { return count; }
	tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override;
	tresult PLUGIN_API addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index) override;

private:
	Vst::ParamID paramId = 0;
	int32 count = 0;
	int32 offsets[kCapacity] = {};
	Vst::ParamValue values[kCapacity] = {};
};

// The parameter changes of one block: up to kCapacity queues, allocated once.
class ParameterChanges : public RefCounted<Vst::IParameterChanges>
{
public:
	static constexpr int32 kCapacity = 16;

	ParameterChanges ();
	void clear () { count = 0; }
	// Appends a new queue for `id`, even when one exists already; null when
	// full.
	ValueQueue* addQueue (Vst::ParamID id);
	// Adds a point to the last queue of `id` (a new queue if there is none).
	bool addPoint (Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value);

	int32 PLUGIN_API getParameterCount () override { return count; }
	Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override;
	Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override;

private:
	int32 count = 0;
	ValueQueue queues[kCapacity];
};

// The buffers and ProcessData of one block, allocated once for up to
// maxSamples samples. data() may be edited freely before a process call.
class ProcessBlock
{
public:
	ProcessBlock (int32 maxSamples, int32 inputChannels = 1, int32 outputChannels = 2);
	ProcessBlock (const ProcessBlock&) = delete;
	ProcessBlock& operator= (const ProcessBlock&) = delete;

	int32 maxSamples () const { return capacity; }
	float* input (int32 channel) { return inputs[static_cast<size_t> (channel)].data (); }
	float* output (int32 channel) { return outputs[static_cast<size_t> (channel)].data (); }

	// Restores a block of n samples with all buffers and no changes.
	void prepare (int32 numSamples);
	ParameterChanges& changes () { return parameterChanges; }
	Vst::ProcessData& data () { return processData; }

private:
	int32 capacity;
	std::vector<std::vector<float>> inputs;
	std::vector<std::vector<float>> outputs;
	std::vector<float*> inputPointers;
	std::vector<float*> outputPointers;
	Vst::AudioBusBuffers inputBus {};
	Vst::AudioBusBuffers outputBus {};
	Vst::ProcessData processData;
	ParameterChanges parameterChanges;
};

// A plug-in's component, processor and controller, created from a module's
// factory, initialised and connected as a host does it.
class Plugin
{
public:
	// Creates the class `cid`; its controller comes from the component's
	// controller class (or is the component itself). `handler` (may be null)
	// becomes the controller's component handler. Null on failure, with the
	// reason in `error`.
	static std::unique_ptr<Plugin> create (IPluginFactory* factory, const TUID cid,
	                                       Vst::IComponentHandler* handler, std::string& error);
	// Deactivates, disconnects, terminates and releases.
	~Plugin ();

	Vst::IComponent* component () const { return comp; }
	Vst::IAudioProcessor* processor () const { return proc; }
	Vst::IEditController* controller () const { return ctrl; }

	// setupProcessing for real-time 32-bit blocks.
	tresult setup (double sampleRate, int32 maxBlock);
	// Activates the buses and the component, then starts processing.
	tresult activate ();
	tresult deactivate ();
	tresult process (ProcessBlock& block) { return proc->process (block.data ()); }

private:
	Plugin () = default;
	FUnknown* hostContext = nullptr;
	Vst::IComponent* comp = nullptr;
	Vst::IAudioProcessor* proc = nullptr;
	Vst::IEditController* ctrl = nullptr;
	bool separateController = false;
	bool connected = false;
	bool active = false;
};

// Writes interleaved-by-channel float samples as a 32-bit float WAV file.
bool writeWav (const std::string& path, double sampleRate,
               const std::vector<std::vector<float>>& channels, std::string& error);

// Root mean square level of samples[begin, end) in dB full scale (-inf for
// silence).
double rmsDb (const std::vector<float>& samples, size_t begin, size_t end);

// UTF-16 to UTF-8 for reporting.
std::string toUtf8 (const char16* text);

} // namespace kwhost
