// The class registry of the test executable: descriptors registered during
// static initialisation, as modules register theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "modregistry.h"

namespace {

// A descriptor whose objects are fixed texts (null: it makes nothing).
class TextClass : public OsiClass
{
public:
    // Only the pointer to text is stored, so the characters must outlive the descriptor. The
    // literals used here do.
    TextClass(const char* name, int version, const char* text, const char* versionName = nullptr)
        : OsiClass(name, version, versionName), text(text)
    {
    }
    // The text itself serves as the object: nothing is allocated, and callers must neither free it
    // nor write to it.
    void* create() const override { return const_cast<char*>(text); }

private:
    const char* text;
};

// Asks the registry again from inside its create.
class RecursiveClass : public OsiClass
{
public:
    RecursiveClass() : OsiClass("Recursive", 1, nullptr) {}
    // The registry is entered a second time while the outer create() is still running, so it must
    // not hold a plain lock across this call.
    void* create() const override { return OsiClassRegistry().create("Gain", 2); }
};

// The tail starts right after the 1024 characters that are compared, so names that differ only in
// their tails count as equal.
std::string longName(const char* tail)
{
    return std::string(1024, 'L') + tail;
}

// Must stay above Long, which takes its c_str(): objects in one source file are initialised in
// order and destroyed in reverse.
const std::string LongName = longName("-registered");

TextClass GainV1("Gain", 1, "gain-1");
TextClass GainV2("Gain", 2, "gain-2", "beta");
TextClass FilterBank("FilterBank", 1, "filter-bank");
// Found by name and version, but its create() gives null, which a caller cannot tell from an
// unknown class.
TextClass Silent("Silent", 1, nullptr);
// A descriptor without a name never shows up in the registry walk below and matches no request.
TextClass Nameless(nullptr, 1, "nameless");
TextClass Long(LongName.c_str(), 1, "long");
RecursiveClass Recursive;

// Turns null into a text, so that a missing object can be compared and printed like any other
// result.
std::string textOf(void* object)
{
    return object ? static_cast<const char*>(object) : "(none)";
}

struct Request
{
    const char* name;
    int version;
    const char* expected; // "(none)": no object
};

class RegistryCreate : public ::testing::TestWithParam<Request>
{
};

TEST_P(RegistryCreate, ServesByVersionAndNamePrefix)
{
    const Request& r = GetParam();
    EXPECT_EQ(textOf(OsiClassRegistry().create(r.name, r.version)), r.expected);
}

const std::string LongRequest = longName("-differs-later");
// One character shorter than the compared length, so the registered long name is not a prefix of
// it. Request stores bare pointers, which is why both strings live at namespace scope.
const std::string ShortRequest(1023, 'L');

INSTANTIATE_TEST_SUITE_P(
    Requests, RegistryCreate,
    ::testing::Values(Request{"Gain", 1, "gain-1"}, Request{"Gain", 2, "gain-2"}, Request{"Gain", 3, "(none)"},
                      // No descriptor under the name: one whose name is a prefix serves it.
                      Request{"GainStage", 1, "gain-1"}, Request{"GainStage", 2, "gain-2"},
                      Request{"gain", 1, "(none)"}, Request{"Gai", 1, "(none)"},
                      Request{"Filter", 1, "(none)"}, Request{"FilterBank", 1, "filter-bank"},
                      Request{"FilterBankWide", 1, "filter-bank"}, Request{"FilterBank", 2, "(none)"},
                      Request{"Silent", 1, "(none)"}, Request{"SilentMode", 1, "(none)"},
                      Request{"", 1, "(none)"}, Request{nullptr, 1, "(none)"},
                      // Only the first 1024 characters of a name are compared.
                      Request{LongRequest.c_str(), 1, "long"}, Request{ShortRequest.c_str(), 1, "(none)"},
                      Request{"Recursive", 1, "gain-2"}));

TEST(ClassDescriptor, KeepsItsFields)
{
    EXPECT_STREQ(GainV2.className(), "Gain");
    EXPECT_EQ(GainV2.classVersion(), 2);
    EXPECT_STREQ(GainV2.versionName(), "beta");
    EXPECT_EQ(GainV1.versionName(), nullptr);

    EXPECT_EQ(Nameless.className(), nullptr);
    // The constructor was given version 1, but without a name the descriptor drops its other
    // fields too.
    EXPECT_EQ(Nameless.classVersion(), 0);
    EXPECT_EQ(Nameless.versionName(), nullptr);
    // Version 0 is tried as well, because it equals the stored value and must still not match.
    for (const char* name : {"", "Gain", "nameless"})
        for (int version : {0, 1})
            EXPECT_FALSE(Nameless.isClass(name, version)) << name << " " << version;
}

TEST(ClassDescriptor, MatchesVersionNamesByPrefix)
{
    EXPECT_TRUE(GainV2.hasVersionName("beta"));
    // The descriptor's own version name is the prefix: "beta" serves a request for "beta-2", but a
    // request for "bet" is too short.
    EXPECT_TRUE(GainV2.hasVersionName("beta-2"));
    EXPECT_FALSE(GainV2.hasVersionName("bet"));
    EXPECT_FALSE(GainV2.hasVersionName("Beta"));
    EXPECT_FALSE(GainV2.hasVersionName(nullptr));
    EXPECT_FALSE(GainV1.hasVersionName("beta"));
    EXPECT_FALSE(GainV1.isClass(nullptr, 1));
}

TEST(ClassDescriptor, PrefixRule)
{
    struct Case
    {
        const char* prefix;
        const char* text;
        bool match;
    };
    // The two longer strings differ only in character 1025, past the compared length, so they are
    // expected to match.
    const std::string limit(1024, 'x');
    const std::string beyond = limit + "a";
    const std::string other = limit + "b";
    // An empty prefix matches only an empty text. Otherwise a descriptor with an empty name would
    // serve every request of its version.
    const Case cases[] = {
        {"", "", true},        {"", "a", false},     {"a", "", false},   {"ab", "abc", true},
        {"ab", "ab", true},    {"abc", "ab", false}, {"ab", "aB", false}, {nullptr, "a", false},
        {"a", nullptr, false}, {nullptr, nullptr, false}, {beyond.c_str(), other.c_str(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OsiClass::isMatch(c.prefix, c.text), c.match)
            << (c.prefix ? c.prefix : "(null)") << " / " << (c.text ? c.text : "(null)");

    EXPECT_EQ(GainV1.length(nullptr), 0);
    EXPECT_EQ(GainV1.length(""), 0);
    EXPECT_EQ(GainV1.length("Gain"), 4);
}

// Returning false keeps the walk going. The name must not be null, as a std::string cannot be
// built from a null pointer.
bool collectName(const MdlClass* descriptor, void* data)
{
    static_cast<std::vector<std::string>*>(data)->push_back(descriptor->className());
    return false;
}

// Returning true ends the walk and makes this descriptor its result.
bool isVersion2(const MdlClass* descriptor, void*)
{
    return descriptor->classVersion() == 2;
}

TEST(ClassRegistryWalks, VisitEveryRegisteredDescriptor)
{
    std::vector<std::string> names;
    EXPECT_EQ(OsiClassRegistry().forAllClassesDo(collectName, &names), nullptr);
    // The order of the walk is not part of the contract, so the names are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    // "Gain" appears once for each version. A static descriptor added anywhere in this executable
    // has to be listed here too, in sorted order.
    const std::vector<std::string> expected = {
        "FilterBank", "Gain",      "Gain",   "HostObject", LongName,
        "MdlClassRegistry", "MdlYieldHandler", "Recursive", "Silent",
    };
    EXPECT_EQ(names, expected);
}

TEST(ClassRegistryWalks, StopAtTheFirstDescriptorChosen)
{
    EXPECT_EQ(OsiClassRegistry().forAllNamedClassesDo("Gain", isVersion2, nullptr), &GainV2);
    // This holds only while GainV2 is the single version 2 descriptor in the executable; with
    // another one the result would depend on the walk order.
    EXPECT_EQ(OsiClassRegistry().forAllClassesDo(isVersion2, nullptr), &GainV2);

    std::vector<std::string> names;
    // The shorter name selects no descriptor, so the callback does not run and names stays empty.
    EXPECT_EQ(OsiClassRegistry().forAllNamedClassesDo("Gai", collectName, &names), nullptr);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(OsiClassRegistry().forAllNamedClassesDo("gain", collectName, &names), nullptr);
    EXPECT_TRUE(names.empty());

    EXPECT_EQ(OsiClassRegistry().forAllClassesDo(nullptr, nullptr), nullptr);
    EXPECT_EQ(OsiClassRegistry().forAllNamedClassesDo("Gain", nullptr, nullptr), nullptr);
    EXPECT_EQ(OsiClassRegistry().forAllNamedClassesDo(nullptr, isVersion2, nullptr), nullptr);
}

TEST(ClassRegistry, IgnoresANullDescriptor)
{
    // Counting before and after avoids a fixed number that would change with each new descriptor.
    int before = 0;
    auto count = [](const MdlClass*, void* data) {
        ++*static_cast<int*>(data);
        return false;
    };
    OsiClassRegistry().forAllClassesDo(count, &before);
    OsiClassRegistry().registerClass(nullptr);
    int after = 0;
    OsiClassRegistry().forAllClassesDo(count, &after);
    EXPECT_EQ(after, before);
}

TEST(ClassRegistry, ADestroyedDescriptorLeavesTheRegistry)
{
    // Allocated on the heap so that the test decides when the destructor takes it out of the
    // registry.
    auto* temporary = new TextClass("Temporary", 1, "temporary");
    EXPECT_EQ(textOf(OsiClassRegistry().create("Temporary", 1)), "temporary");
    delete temporary;
    EXPECT_EQ(textOf(OsiClassRegistry().create("Temporary", 1)), "(none)");
    // Removing one descriptor must leave the others reachable.
    EXPECT_EQ(textOf(OsiClassRegistry().create("Gain", 1)), "gain-1");
}

// Flushing empties the process-wide registry: in a child process.
TEST(ClassRegistryDeathTest, FlushForgetsEveryDescriptorUntilTheNextRegistration)
{
    // The child reports through its exit code, 0 if all checks held. The late registration builds
    // a new table that holds only "Late", so "Gain" stays unknown although its descriptors still
    // exist. std::_Exit() skips the static destructors, which would otherwise run for descriptors
    // that were flushed.
    EXPECT_EXIT(
        {
            OsiClassRegistry().flush();
            bool ok = OsiClassRegistry::ClassHashTable == nullptr &&
                      OsiClassRegistry().create("Gain", 1) == nullptr &&
                      OsiClassRegistry().forAllClassesDo(isVersion2, nullptr) == nullptr;
            auto* late = new TextClass("Late", 1, "late");
            ok = ok && textOf(OsiClassRegistry().create("Late", 1)) == "late" &&
                 OsiClassRegistry().create("Gain", 1) == nullptr;
            delete late;
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
