/*
 * Opens a VST3 module, builds one plug-in from its factory and drives float audio blocks through
 * it, with helpers to store or measure the sound. Module::load supplies the factory,
 * Plugin::create turns a class id into an initialised and connected plug-in, and setup, activate
 * and process then run in that order on a ProcessBlock, which carries its ParameterChanges to the
 * processor. Failures come back as null or false with a text in `error`. A Plugin's destructor
 * still calls code inside the module, so the Module must outlive every Plugin made from it.
 */
#include "kwhost.h"

#include "base/source/fstring.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <sndfile.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace kwhost {

// "/a/X.vst3/" loses its slash, the name "X.vst3" is cut to "X", and the result is
// "/a/X.vst3/Contents/x86_64-linux/X.so".
std::string modulePathOfBundle (const std::string& bundlePath)
{
	std::string path = bundlePath;
	while (path.size () > 1 && path.back () == '/')
		path.pop_back ();
	const std::string suffix = ".vst3";
	// The length test comes first because the subtraction is unsigned and would wrap for a short
	// path; a bare ".vst3" is also returned unchanged.
	if (path.size () <= suffix.size () ||
	    path.compare (path.size () - suffix.size (), suffix.size (), suffix) != 0)
		return path;
	size_t slash = path.find_last_of ('/');
	std::string name = path.substr (slash == std::string::npos ? 0 : slash + 1);
	name.resize (name.size () - suffix.size ());
	return path + "/Contents/x86_64-linux/" + name + ".so";
}

// ---------------------------------------------------------------------------
// Module

std::unique_ptr<Module> Module::load (const std::string& bundlePath, std::string& error)
{
	// Every early return below destroys this partly filled object, and the destructor undoes just
	// the steps that were reached.
	std::unique_ptr<Module> module (new Module);
	module->modulePath = modulePathOfBundle (bundlePath);
	// RTLD_NOW makes an unresolved symbol fail here instead of at its first call, and RTLD_LOCAL
	// keeps the module's symbols out of the lookup of modules loaded later.
	module->handle = dlopen (module->modulePath.c_str (), RTLD_NOW | RTLD_LOCAL);
	if (!module->handle)
	{
		const char* reason = dlerror ();
		error = "cannot load " + module->modulePath + ": " + (reason ? reason : "unknown error");
		return nullptr;
	}
	using EntryProc = bool (*) (void*);
	auto entry = reinterpret_cast<EntryProc> (module->symbol ("ModuleEntry"));
	if (!entry)
	{
		error = "the module has no ModuleEntry";
		return nullptr;
	}
	if (!entry (module->handle))
	{
		error = "ModuleEntry failed";
		return nullptr;
	}
	// Set only after ModuleEntry succeeded, so that ModuleExit is called just for a module that
	// was really entered.
	module->entered = true;
	auto getFactory = reinterpret_cast<GetFactoryProc> (module->symbol ("GetPluginFactory"));
	if (!getFactory)
	{
		error = "the module has no GetPluginFactory";
		return nullptr;
	}
	module->pluginFactory = getFactory ();
	if (!module->pluginFactory)
	{
		error = "GetPluginFactory returned null";
		return nullptr;
	}
	return module;
}

// The order matters: releasing the factory and calling ModuleExit both run module code, so dlclose
// comes last. After takeFactory the pointer is null and the new owner must release the factory
// before this destructor runs.
Module::~Module ()
{
	if (pluginFactory)
		pluginFactory->release ();
	if (entered)
	{
		using ExitProc = bool (*) ();
		if (auto exitProc = reinterpret_cast<ExitProc> (symbol ("ModuleExit")))
			exitProc ();
	}
	if (handle)
		dlclose (handle);
}

void* Module::symbol (const char* name) const
{
	return handle ? dlsym (handle, name) : nullptr;
}

// Takes the first match in factory order and skips classes whose info cannot be read. `cid` is
// written only when the result is true.
bool Module::findClass (const char* category, TUID cid) const
{
	if (!pluginFactory)
		return false;
	for (int32 i = 0, n = pluginFactory->countClasses (); i < n; ++i)
	{
		PClassInfo info;
		if (pluginFactory->getClassInfo (i, &info) != kResultOk)
			continue;
		// The comparison is bounded by the array's size, so it cannot run past a category that
		// fills the field without a terminator.
		if (std::strncmp (info.category, category, sizeof (info.category)) == 0)
		{
			std::memcpy (cid, info.cid, sizeof (TUID));
			return true;
		}
	}
	return false;
}

namespace {

// The host application: a name, and the messages and attribute lists that a
// plug-in may ask the host to create.
class HostContext : public RefCounted<Vst::IHostApplication>
{
public:
	tresult PLUGIN_API getName (Vst::String128 name) override
	{
		// At most 127 characters, which leaves the last of the 128 elements for the terminator.
		String ("kwhost").copyTo16 (name, 0, 127);
		return kResultOk;
	}

	// Succeeds only when both ids name the same supported interface; any other pair leaves `*obj`
	// null. The new object's first reference belongs to the caller.
	tresult PLUGIN_API createInstance (TUID cid, TUID iid, void** obj) override
	{
		if (!obj)
			return kInvalidArgument;
		*obj = nullptr;
		FUID classId = FUID::fromTUID (cid);
		FUID interfaceId = FUID::fromTUID (iid);
		if (classId == Vst::IMessage::iid && interfaceId == Vst::IMessage::iid)
		{
			*obj = static_cast<Vst::IMessage*> (new Vst::HostMessage);
			return kResultOk;
		}
		if (classId == Vst::IAttributeList::iid && interfaceId == Vst::IAttributeList::iid)
		{
			*obj = static_cast<Vst::IAttributeList*> (new Vst::HostAttributeList);
			return kResultOk;
		}
		return kResultFalse;
	}
};

} // namespace

// The object starts with a count of 1, and that reference is the caller's to release.
FUnknown* newHostContext ()
{
	return static_cast<Vst::IHostApplication*> (new HostContext);
}

// ---------------------------------------------------------------------------
// Parameter changes

void ValueQueue::reset (Vst::ParamID id)
{
	// Old points stay in the arrays but are out of reach, because getPoint refuses an index at or
	// above `count`.
	paramId = id;
	count = 0;
}

tresult PLUGIN_API ValueQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
	if (index < 0 || index >= count)
		return kResultFalse;
	sampleOffset = offsets[index];
	value = values[index];
	return kResultOk;
}

// Appends in call order without sorting, so callers add points by ascending sample offset. The
// 65th point is refused and `index` is left alone.
tresult PLUGIN_API ValueQueue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
{
	if (count >= kCapacity)
		return kResultFalse;
	offsets[count] = sampleOffset;
	values[count] = value;
	index = count++;
	return kResultOk;
}

ParameterChanges::ParameterChanges () {}

// Queues live inside this object and are reused after clear(), so a pointer kept from an earlier
// block may later show another parameter's points.
ValueQueue* ParameterChanges::addQueue (Vst::ParamID id)
{
	if (count >= kCapacity)
		return nullptr;
	ValueQueue* queue = &queues[count++];
	queue->reset (id);
	return queue;
}

// Searches backwards so that the newest of several queues for one id gets the point: after
// addQueue (5) twice, a point for 5 lands in the second. False means that the 16 queues or the
// chosen queue's 64 points are used up.
bool ParameterChanges::addPoint (Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value)
{
	ValueQueue* queue = nullptr;
	for (int32 i = count - 1; i >= 0 && !queue; --i)
		if (queues[i].getParameterId () == id)
			queue = &queues[i];
	if (!queue)
		queue = addQueue (id);
	int32 index = 0;
	return queue && queue->addPoint (sampleOffset, value, index) == kResultOk;
}

// No reference is added; the queue remains owned by this object.
Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
	if (index < 0 || index >= count)
		return nullptr;
	return &queues[index];
}

// Searches forwards, so with duplicate queues it returns the first one, where addPoint picks the
// last. When all queues are taken it returns null and leaves `index` unset.
Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id,
                                                                      int32& index)
{
	for (int32 i = 0; i < count; ++i)
		if (queues[i].getParameterId () == id)
		{
			index = i;
			return &queues[i];
		}
	ValueQueue* queue = addQueue (id);
	if (queue)
		index = count - 1;
	return queue;
}

// ---------------------------------------------------------------------------
// Process block

ProcessBlock::ProcessBlock (int32 maxSamples, int32 inputChannels, int32 outputChannels)
: capacity (maxSamples)
, inputs (static_cast<size_t> (inputChannels), std::vector<float> (static_cast<size_t> (maxSamples)))
, outputs (static_cast<size_t> (outputChannels), std::vector<float> (static_cast<size_t> (maxSamples)))
, inputPointers (static_cast<size_t> (inputChannels))
, outputPointers (static_cast<size_t> (outputChannels))
{
	prepare (maxSamples);
}

// Rebuilds every pointer and field, since a test may have changed them through data(). Sample
// contents are kept, so output from the previous block is still there until overwritten.
// `numSamples` must not exceed the capacity given to the constructor.
void ProcessBlock::prepare (int32 numSamples)
{
	for (size_t c = 0; c < inputs.size (); ++c)
		inputPointers[c] = inputs[c].data ();
	for (size_t c = 0; c < outputs.size (); ++c)
		outputPointers[c] = outputs[c].data ();
	// Assigning a fresh value also clears the silence flags that the previous block may have left.
	inputBus = Vst::AudioBusBuffers ();
	inputBus.numChannels = static_cast<int32> (inputs.size ());
	inputBus.channelBuffers32 = inputPointers.data ();
	outputBus = Vst::AudioBusBuffers ();
	outputBus.numChannels = static_cast<int32> (outputs.size ());
	outputBus.channelBuffers32 = outputPointers.data ();

	// Starting from an empty ProcessData leaves events, process context and output parameter
	// changes null; the processor gets one bus each way, holding all channels.
	processData = Vst::ProcessData ();
	processData.processMode = Vst::kRealtime;
	processData.symbolicSampleSize = Vst::kSample32;
	processData.numSamples = numSamples;
	processData.numInputs = 1;
	processData.numOutputs = 1;
	processData.inputs = &inputBus;
	processData.outputs = &outputBus;
	parameterChanges.clear ();
	processData.inputParameterChanges = &parameterChanges;
}

// ---------------------------------------------------------------------------
// Plugin

std::unique_ptr<Plugin> Plugin::create (IPluginFactory* factory, const TUID cid,
                                        Vst::IComponentHandler* handler, std::string& error)
{
	// As in Module::load, a failed return leaves the clean-up to the destructor, so each member
	// must be either null or fully set up at that point.
	std::unique_ptr<Plugin> plugin (new Plugin);
	plugin->hostContext = newHostContext ();
	if (factory->createInstance (cid, Vst::IComponent::iid, reinterpret_cast<void**> (&plugin->comp)) !=
	        kResultOk ||
	    !plugin->comp)
	{
		plugin->comp = nullptr;
		error = "the factory cannot create the component";
		return nullptr;
	}
	if (plugin->comp->initialize (plugin->hostContext) != kResultOk)
	{
		// Released and nulled here because the destructor would otherwise call terminate on a
		// component that never initialised.
		plugin->comp->release ();
		plugin->comp = nullptr;
		error = "the component does not initialise";
		return nullptr;
	}
	// The query adds a reference, so `proc` and `comp` each hold their own and the destructor
	// releases both.
	if (plugin->comp->queryInterface (Vst::IAudioProcessor::iid,
	                                  reinterpret_cast<void**> (&plugin->proc)) != kResultOk ||
	    !plugin->proc)
	{
		plugin->proc = nullptr;
		error = "the component is not an audio processor";
		return nullptr;
	}

	// The controller: the component itself, or its controller class.
	if (plugin->comp->queryInterface (Vst::IEditController::iid,
	                                  reinterpret_cast<void**> (&plugin->ctrl)) != kResultOk)
	{
		plugin->ctrl = nullptr;
		TUID controllerCid;
		if (plugin->comp->getControllerClassId (controllerCid) == kResultOk &&
		    factory->createInstance (controllerCid, Vst::IEditController::iid,
		                             reinterpret_cast<void**> (&plugin->ctrl)) == kResultOk &&
		    plugin->ctrl)
		{
			// The same rule as for the component: a controller that fails to initialise is dropped
			// here, without terminate.
			if (plugin->ctrl->initialize (plugin->hostContext) != kResultOk)
			{
				plugin->ctrl->release ();
				plugin->ctrl = nullptr;
				error = "the controller does not initialise";
				return nullptr;
			}
			plugin->separateController = true;
		}
		else
		{
			plugin->ctrl = nullptr;
			error = "the factory cannot create the controller";
			return nullptr;
		}
	}
	// Installed before the connection and the state transfer, so calls the controller makes during
	// those steps already reach the handler.
	if (handler)
		plugin->ctrl->setComponentHandler (handler);

	if (plugin->separateController)
	{
		Vst::IConnectionPoint* compPoint = nullptr;
		Vst::IConnectionPoint* ctrlPoint = nullptr;
		plugin->comp->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&compPoint));
		plugin->ctrl->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&ctrlPoint));
		// Connected only when both sides offer a connection point; having just one is not an
		// error.
		if (compPoint && ctrlPoint)
		{
			compPoint->connect (ctrlPoint);
			ctrlPoint->connect (compPoint);
			plugin->connected = true;
		}
		if (compPoint)
			compPoint->release ();
		if (ctrlPoint)
			ctrlPoint->release ();

		// The controller learns the component's state.
		MemoryStream state;
		if (plugin->comp->getState (&state) == kResultOk)
		{
			// getState leaves the stream at its end, so without this seek the controller would
			// find nothing to read.
			state.seek (0, IBStream::kIBSeekSet, nullptr);
			plugin->ctrl->setComponentState (&state);
		}
	}
	return plugin;
}

// Undoes create and activate in reverse: stop, disconnect, controller, processor, component, then
// the host context, which the plug-in may use until it is terminated.
Plugin::~Plugin ()
{
	if (active)
		deactivate ();
	if (connected)
	{
		Vst::IConnectionPoint* compPoint = nullptr;
		Vst::IConnectionPoint* ctrlPoint = nullptr;
		// create released its connection points after use, so they are queried again here.
		comp->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&compPoint));
		ctrl->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&ctrlPoint));
		if (compPoint && ctrlPoint)
		{
			compPoint->disconnect (ctrlPoint);
			ctrlPoint->disconnect (compPoint);
		}
		if (compPoint)
			compPoint->release ();
		if (ctrlPoint)
			ctrlPoint->release ();
	}
	if (ctrl)
	{
		// When the component is its own controller, terminate must run once, and the component's
		// branch below does it.
		if (separateController)
			ctrl->terminate ();
		ctrl->release ();
	}
	if (proc)
		proc->release ();
	if (comp)
	{
		comp->terminate ();
		comp->release ();
	}
	if (hostContext)
		hostContext->release ();
}

// Call it while the component is inactive, with `maxBlock` at least as large as any block
// processed later.
tresult Plugin::setup (double sampleRate, int32 maxBlock)
{
	Vst::ProcessSetup setup {};
	setup.processMode = Vst::kRealtime;
	setup.symbolicSampleSize = Vst::kSample32;
	setup.maxSamplesPerBlock = maxBlock;
	setup.sampleRate = sampleRate;
	return proc->setupProcessing (setup);
}

// Only setActive decides the outcome; the results of activateBus and setProcessing are not looked
// at. If it fails, `active` stays false and deactivate does nothing.
tresult Plugin::activate ()
{
	for (auto dir : {Vst::kInput, Vst::kOutput})
		for (int32 i = 0, n = comp->getBusCount (Vst::kAudio, dir); i < n; ++i)
			comp->activateBus (Vst::kAudio, dir, i, true);
	tresult result = comp->setActive (true);
	if (result != kResultOk)
		return result;
	active = true;
	proc->setProcessing (true);
	return kResultOk;
}

tresult Plugin::deactivate ()
{
	if (!active)
		return kResultOk;
	proc->setProcessing (false);
	// Cleared before setActive, so that the destructor does not try again even when that call
	// fails.
	active = false;
	return comp->setActive (false);
}

// ---------------------------------------------------------------------------
// Files and levels

bool writeWav (const std::string& path, double sampleRate,
               const std::vector<std::vector<float>>& channels, std::string& error)
{
	if (channels.empty ())
	{
		error = "no channels to write";
		return false;
	}
	// The interleaving loop indexes every channel up to this length, so a shorter one must be
	// refused first.
	const size_t frames = channels[0].size ();
	for (const auto& channel : channels)
		if (channel.size () != frames)
		{
			error = "channels of different lengths";
			return false;
		}
	SF_INFO info {};
	// Rounded, as a plain cast would turn 44099.9999 into 44099.
	info.samplerate = static_cast<int> (std::lround (sampleRate));
	info.channels = static_cast<int> (channels.size ());
	info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
	SNDFILE* file = sf_open (path.c_str (), SFM_WRITE, &info);
	if (!file)
	{
		error = std::string ("cannot write ") + path + ": " + sf_strerror (nullptr);
		return false;
	}
	std::vector<float> interleaved (frames * channels.size ());
	// Frame f of channel c goes to f * channels + c: in stereo, frame 3 of channel 1 is element 7.
	for (size_t f = 0; f < frames; ++f)
		for (size_t c = 0; c < channels.size (); ++c)
			interleaved[f * channels.size () + c] = channels[c][f];
	sf_count_t written = sf_writef_float (file, interleaved.data (), static_cast<sf_count_t> (frames));
	bool ok = written == static_cast<sf_count_t> (frames);
	// The message is fetched before sf_close, which invalidates the handle.
	if (!ok)
		error = std::string ("short write to ") + path + ": " + sf_strerror (file);
	// The file is closed in either case, but a close error is reported only if the write
	// succeeded, so the first error is kept.
	if (sf_close (file) != 0 && ok)
	{
		error = std::string ("cannot finish ") + path;
		ok = false;
	}
	return ok;
}

// A constant 0.5 has a root mean square of 0.5 and gives about -6.02 dB. `end` is clamped to the
// sample count.
double rmsDb (const std::vector<float>& samples, size_t begin, size_t end)
{
	if (end > samples.size ())
		end = samples.size ();
	// Also covers a range that became empty through the clamping, and avoids dividing by zero.
	if (begin >= end)
		return -std::numeric_limits<double>::infinity ();
	double sum = 0.0;
	for (size_t i = begin; i < end; ++i)
		sum += static_cast<double> (samples[i]) * samples[i];
	double rms = std::sqrt (sum / static_cast<double> (end - begin));
	return rms > 0.0 ? 20.0 * std::log10 (rms) : -std::numeric_limits<double>::infinity ();
}

std::string toUtf8 (const char16* text)
{
	if (!text)
		return std::string ();
	String converted (text);
	converted.toMultiByte (kCP_Utf8);
	// The returned string is a copy, since text8 points into the local `converted`.
	return converted.text8 ();
}

} // namespace kwhost
