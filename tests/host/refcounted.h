// A reference-counted implementation of FUnknown for host-side objects and
// test fakes: derive from RefCounted<IOne, ITwo, ...>; queryInterface answers
// FUnknown and each listed interface. The count starts at 1.
#pragma once

#include "pluginterfaces/base/funknown.h"

#include <atomic>

namespace kwhost {

template <class First, class... Rest>
class RefCounted : public First, public Rest...
{
public:
	RefCounted () = default;
	RefCounted (const RefCounted&) = delete;
	RefCounted& operator= (const RefCounted&) = delete;
	virtual ~RefCounted () = default;

	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
	{
		if (!obj)
			return Steinberg::kInvalidArgument;
		if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
		{
			*obj = static_cast<Steinberg::FUnknown*> (static_cast<First*> (this));
			addRef ();
			return Steinberg::kResultOk;
		}
		if (query<First, Rest...> (iid, obj))
			return Steinberg::kResultOk;
		*obj = nullptr;
		return Steinberg::kNoInterface;
	}

	Steinberg::uint32 PLUGIN_API addRef () override
	{
		return static_cast<Steinberg::uint32> (++refCount);
	}

	Steinberg::uint32 PLUGIN_API release () override
	{
		int left = --refCount;
		if (left == 0)
			delete this;
		return static_cast<Steinberg::uint32> (left);
	}

	// The current count (for tests).
	int references () const { return refCount.load (); }

private:
	template <class I, class... More>
	bool query (const Steinberg::TUID iid, void** obj)
	{
		if (Steinberg::FUnknownPrivate::iidEqual (iid, I::iid))
		{
			*obj = static_cast<I*> (this);
			addRef ();
			return true;
		}
		if constexpr (sizeof... (More) > 0)
			return query<More...> (iid, obj);
		return false;
	}

	std::atomic<int> refCount {1};
};

} // namespace kwhost
