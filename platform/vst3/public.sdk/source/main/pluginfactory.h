// The plug-in factory: the class list that a module hands to its host.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>
#include <vector>

namespace Steinberg {

class CPluginFactory : public IPluginFactory3
{
public:
	using CreateFunction = FUnknown* (*)(void* context);

	// Starts with one reference, which the creator holds.
	explicit CPluginFactory (const PFactoryInfo& info);
	virtual ~CPluginFactory ();

	// Appends a class; the record is copied. False for a null record or create
	// function. `context` is handed to the create function.
	bool registerClass (const PClassInfo* info, CreateFunction createFunc, void* context = nullptr);
	bool registerClass (const PClassInfo2* info, CreateFunction createFunc, void* context = nullptr);
	bool registerClass (const PClassInfoW* info, CreateFunction createFunc, void* context = nullptr);

	bool isClassRegistered (const FUID& cid) const;
	void removeAllClasses ();

	// FUnknown
	tresult PLUGIN_API queryInterface (const TUID iid, void** obj) SMTG_OVERRIDE;
	uint32 PLUGIN_API addRef () SMTG_OVERRIDE;
	uint32 PLUGIN_API release () SMTG_OVERRIDE;

	// IPluginFactory
	tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) SMTG_OVERRIDE;
	int32 PLUGIN_API countClasses () SMTG_OVERRIDE;
	tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) SMTG_OVERRIDE;
	// Creates the class `cid` and hands out its `iid` interface, holding one
	// reference; kNoInterface (and a null object) for an unknown class or an
	// interface the object does not have.
	tresult PLUGIN_API createInstance (FIDString cid, FIDString iid, void** obj) SMTG_OVERRIDE;

	// IPluginFactory2
	tresult PLUGIN_API getClassInfo2 (int32 index, PClassInfo2* info) SMTG_OVERRIDE;

	// IPluginFactory3
	tresult PLUGIN_API getClassInfoUnicode (int32 index, PClassInfoW* info) SMTG_OVERRIDE;
	// Keeps a reference to the host's context until replaced or destroyed.
	tresult PLUGIN_API setHostContext (FUnknown* context) SMTG_OVERRIDE;

protected:
	struct ClassEntry
	{
		PClassInfo2 info8;
		PClassInfoW info16;
		CreateFunction createFunc;
		void* context;
	};

	const ClassEntry* entryAt (int32 index) const;

	std::atomic<int32> refCount {1};
	PFactoryInfo factoryInfo;
	std::vector<ClassEntry> classes;
	FUnknown* hostContext = nullptr;
};

// The module's one factory, set by GetPluginFactory; the factory clears it
// when it is destroyed.
extern CPluginFactory* gPluginFactory;

} // namespace Steinberg
