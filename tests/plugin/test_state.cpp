// The stored state of the processor and the controller: its exact bytes,
// round trips, and what broken or foreign streams do (nothing).
#include "kwvarsel_controller.h"
#include "kwvarsel_ids.h"
#include "kwvarsel_processor.h"

#include "kwhost.h"
#include "test_stream.h"
#include "typed_stream_cases.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using kwtest::TestStream;
using Bytes = std::vector<uint8_t>;

namespace {

// The processor's state at 0.5, byte for byte as hosts store it.
const Bytes kStateAtHalf = {
    0x1A, 0x00, 0x00, 0x00,                                                  // 26
    'V', 's', 't', 'S', 't', 'r', 'u', 'c', 't', 'u', 'r', 'e', 'd',         //
    'F', 'i', 'l', 'e', 'R', 'e', 'l', 'a', 't', 'i', 'v', 'e', 0x00,        //
    0xFF, 0x01, 0x00, 0x00, 0x01, 0x02, 0x02, 0x08,                          // sizeof header
    0x08, 0x04, 0x04, 0x04, 0x08, 0x10, 0x08, 0x08,                          //
    0x09, 0x00, 0x00, 0x00,                                                  // 9
    'K', 'w', 'V', 'a', 'r', 's', 'e', 'l', 0x00,                            //
    0x01, 0x00, 0x00, 0x00,                                                  // version
    0x01, 0x00, 0x00, 0x00,                                                  // complete
    0x2B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                          // block length 43
    0x0B, 0x00, 0x00, 0x00,                                                  // 11
    'P', 'a', 'r', 'a', 'm', 'e', 't', 'e', 'r', 's', 0x00,                  //
    0x01, 0x00, 0x00, 0x00,                                                  // block version
    0x01, 0x00, 0x00, 0x00,                                                  // count
    0x64, 0x00, 0x00, 0x00,                                                  // id 100
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F,                          // 0.5
};

// A state of the given entries, with the count as stored (which may differ
// from the number of entries), and a block version.
Bytes stateWith(const std::vector<std::pair<uint32_t, double>>& entries, int32_t count, int32_t blockVersion = 1,
                const char* className = "KwVarsel", int32_t complete = 1)
{
    // The content is the block's name, its version, the count and then 12 bytes an entry: a 4-byte
    // id and an 8-byte value. The count is written as given, so a test can make it disagree with
    // the entries.
    Bytes content = kwtest::cat(kwtest::stringBytes("Parameters"), kwtest::int32Bytes(blockVersion));
    content = kwtest::cat(content, kwtest::int32Bytes(count));
    for (auto& e : entries) {
        const Bytes id = kwtest::bytesOf(e.first);
        const Bytes value = kwtest::bytesOf(e.second);
        content.insert(content.end(), id.begin(), id.end());
        content.insert(content.end(), value.begin(), value.end());
    }
    Bytes b = kwtest::structuredStart("VstStructuredFileRelative", className, 1, complete);
    // The length field counts its own 8 bytes. For one entry the content is 15 + 4 + 4 + 12 = 35
    // bytes, so 43 is stored, the 0x2B in the bytes above.
    b = kwtest::cat(b, kwtest::int64Bytes(static_cast<int64_t>(8 + content.size())));
    return kwtest::cat(b, content);
}

Bytes stateWith(const std::vector<std::pair<uint32_t, double>>& entries)
{
    // The ordinary case, where the stored count is the real number of entries.
    return stateWith(entries, static_cast<int32_t>(entries.size()));
}

// Streams that are not a state this plug-in can take a value from.
std::vector<std::pair<const char*, Bytes>> foreignStates()
{
    Bytes bigEndianCount = stateWith({{100, 0.9}});
    // Each stream departs from a good state in one respect. For "other magic" the block is cut
    // from the stored bytes at 67, where the header ends: 30 bytes of magic, 16 of sizes, 13 of
    // class name and 8 of version and completeness. The values inside are 0.9 or 0.5, so a test
    // should start from something else.
    return {
        {"empty", {}},
        {"block version 2", stateWith({{100, 0.9}}, 1, 2)},
        {"other class", stateWith({{100, 0.9}}, 1, 1, "KwVarsel2")},
        {"not complete", stateWith({{100, 0.9}}, 1, 1, "KwVarsel", 0)},
        {"no block", kwtest::structuredStart("VstStructuredFileRelative", "KwVarsel", 1, 1)},
        {"other magic", kwtest::cat(kwtest::structuredStart("OsiStructuredFileRelative", "KwVarsel", 1, 1),
                                    Bytes(kStateAtHalf.begin() + 67, kStateAtHalf.end()))},
    };
}

// Holds an initialised processor that is not active: saving and loading need no audio set-up. A
// test that processes audio does the set-up and deactivation itself.
class Processor : public ::testing::Test
{
protected:
    void SetUp() override { proc = newProcessor(); }
    void TearDown() override { release(proc); }

    static KwVarselProcessor* newProcessor()
    {
        auto* p = new KwVarselProcessor;
        // EXPECT, because ASSERT can only be used in functions that return nothing.
        EXPECT_EQ(p->initialize(nullptr), kResultOk);
        return p;
    }
    // Counterpart of newProcessor, for the fixture's processor and for the extra ones made inside
    // tests.
    static void release(KwVarselProcessor* p)
    {
        p->terminate();
        p->release();
    }

    Bytes save()
    {
        // A new stream for each save, so the result holds this state and nothing from an earlier
        // one.
        TestStream s;
        EXPECT_EQ(proc->getState(&s), kResultOk);
        return s.data;
    }

    tresult load(const Bytes& bytes)
    {
        // Each load reads its own copy from the start, so the same bytes can be loaded again and
        // again.
        TestStream s(bytes);
        return proc->setState(&s);
    }

    KwVarselProcessor* proc = nullptr;
};

TEST_F(Processor, StateAtHalfIsTheStoredLayout)
{
    // The size is checked first: 67 bytes of header and a block of 43. The loops over failing
    // writes below also rely on it.
    ASSERT_EQ(kStateAtHalf.size(), 110u);
    EXPECT_DOUBLE_EQ(proc->panValue(), 0.5);
    // Projects already saved contain these bytes, so a failure here means that the format has
    // changed, even if save and load still agree with each other.
    EXPECT_EQ(save(), kStateAtHalf);
}

TEST_F(Processor, SaveThenRestore)
{
    // 0.25 differs from the default 0.5, so a value that was not restored would show.
    proc->restorePanValue(0.25);
    const Bytes saved = save();
    EXPECT_EQ(saved, stateWith({{100, 0.25}}));

    // On another processor, and back on the same one.
    KwVarselProcessor* other = newProcessor();
    TestStream s(saved);
    EXPECT_EQ(other->setState(&s), kResultOk);
    EXPECT_DOUBLE_EQ(other->panValue(), 0.25);
    release(other);

    // The processor already holds 0.25; loading its own state has to leave both the value and the
    // next save as they were.
    EXPECT_EQ(load(saved), kResultOk);
    EXPECT_DOUBLE_EQ(proc->panValue(), 0.25);
    EXPECT_EQ(save(), saved);
}

TEST_F(Processor, TakesTheFirstEntryWhateverItsId)
{
    // The processor does not look at the id and takes 0.125 from entry 7. The controller differs:
    // it looks for id 100, as EntryCases shows.
    EXPECT_EQ(load(stateWith({{7, 0.125}, {100, 0.75}})), kResultOk);
    EXPECT_DOUBLE_EQ(proc->panValue(), 0.125);
    // A value above the range is brought back to 1.0 instead of being refused.
    EXPECT_EQ(load(stateWith({{100, 1.5}})), kResultOk);
    EXPECT_DOUBLE_EQ(proc->panValue(), 1.0);
}

TEST_F(Processor, StreamsWithoutAValueChangeNothing)
{
    // 0.3 is neither the default 0.5 nor a value in the streams below, so a reset and a wrongly
    // accepted value would both be noticed.
    proc->restorePanValue(0.3);
    auto cases = foreignStates();
    cases.push_back({"count 0", stateWith({}, 0)});
    // With a count of 0 the entry that follows must not be read, although its bytes are there.
    cases.push_back({"count 0 before an entry", stateWith({{100, 0.9}}, 0)});
    cases.push_back({"not a number", stateWith({{100, std::numeric_limits<double>::quiet_NaN()}})});
    cases.push_back({"infinite", stateWith({{100, std::numeric_limits<double>::infinity()}})});
    for (const auto& c : cases) {
        // A stream without a usable value is not reported as an error: the load returns kResultOk
        // and the pan stays as it was.
        EXPECT_EQ(load(c.second), kResultOk) << c.first;
        EXPECT_DOUBLE_EQ(proc->panValue(), 0.3) << c.first;
    }
    EXPECT_EQ(proc->setState(nullptr), kResultOk);
    EXPECT_DOUBLE_EQ(proc->panValue(), 0.3);
}

TEST_F(Processor, EveryTruncatedStateChangesNothing)
{
    const Bytes full = stateWith({{100, 0.9}});
    proc->restorePanValue(0.3);
    // Tries every shorter prefix, 0 to 109 bytes. The value is the last 8 bytes, so each cut
    // leaves it incomplete at best, and a partly read number must not be used.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        EXPECT_EQ(load(Bytes(full.begin(), full.begin() + static_cast<long>(cut))), kResultOk);
        EXPECT_DOUBLE_EQ(proc->panValue(), 0.3) << "cut at " << cut;
    }
    // The uncut bytes do load, which shows that the cuts were the reason for the refusals above.
    EXPECT_EQ(load(full), kResultOk);
    EXPECT_DOUBLE_EQ(proc->panValue(), 0.9);
}

TEST_F(Processor, AFailedSaveIsReportedAndNeverLoads)
{
    proc->restorePanValue(0.9);
    // Runs through every write limit below the full 110 bytes, with both settings of refuseWrites.
    // The state at 0.9 has the same length as the one at 0.5, since only the value differs.
    for (bool refuse : {false, true}) {
        for (size_t cap = 0; cap < kStateAtHalf.size(); ++cap) {
            TestStream s;
            s.writeCap = cap;
            s.refuseWrites = refuse;
            EXPECT_EQ(proc->getState(&s), kResultFalse) << cap;
            // Whatever reached the stream is refused by a later load.
            KwVarselProcessor* other = newProcessor();
            // What did arrive goes to a new processor at the default 0.5. If a partial file were
            // accepted, the 0.9 being saved could show up there.
            TestStream back(s.data);
            other->setState(&back);
            EXPECT_DOUBLE_EQ(other->panValue(), 0.5) << cap;
            release(other);
        }
    }
    EXPECT_EQ(proc->getState(nullptr), kResultFalse);
}

TEST_F(Processor, RestoredValueRampsInTheNextBlockLikeAChange)
{
    // One processor restores +90 degrees, another gets the same value as a
    // parameter change: their next blocks are the same ramp.
    KwVarselProcessor* viaQueue = newProcessor();
    ProcessSetup setup {kRealtime, kSample32, 64, 48000};
    // Both get the same set-up and start from the same angle and a fresh filter, so only the way
    // the value arrives differs.
    for (KwVarselProcessor* p : {proc, viaQueue}) {
        ASSERT_EQ(p->setupProcessing(setup), kResultOk);
        ASSERT_EQ(p->setActive(true), kResultOk);
    }
    EXPECT_EQ(load(stateWith({{100, 1.0}})), kResultOk);

    kwhost::ProcessBlock a(16);
    kwhost::ProcessBlock b(16);
    for (kwhost::ProcessBlock* block : {&a, &b}) {
        block->prepare(16);
        for (int i = 0; i < 16; ++i)
            block->input(0)[i] = 0.5f;
    }
    // Only this block carries a change; the other processor got its value from the state. The
    // point is added after prepare, as part of this block.
    b.changes().addPoint(kPanParamId, 0, 1.0);
    ASSERT_EQ(proc->process(a.data()), kResultOk);
    ASSERT_EQ(viaQueue->process(b.data()), kResultOk);
    // Exact equality is right here: both outputs should come from the same calculation on the same
    // input.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(a.output(ch)[i], b.output(ch)[i]) << ch << " " << i;
    // It was a ramp: the first sample is still at the centre.
    EXPECT_FLOAT_EQ(a.output(0)[0], a.output(1)[0]);
    // By sample 15 the angle is 15 * 90 / 16 = 84.375 degrees, so the channels must differ.
    // Without this check, two processors that both stayed at the centre would pass.
    EXPECT_NE(a.output(0)[15], a.output(1)[15]);

    // Deactivated before it is terminated; the fixture's own processor is terminated later, in
    // TearDown.
    viaQueue->setActive(false);
    release(viaQueue);
    proc->setActive(false);
}

// Holds an initialised controller, which is what gives it the "Pan" parameter. A controller that
// skips this step has none, as a later test uses.
class Controller : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ctrl = new KwVarselController;
        ASSERT_EQ(ctrl->initialize(nullptr), kResultOk);
    }
    void TearDown() override
    {
        ctrl->terminate();
        ctrl->release();
    }

    Bytes save()
    {
        TestStream s;
        EXPECT_EQ(ctrl->getState(&s), kResultOk);
        return s.data;
    }
    tresult load(const Bytes& bytes)
    {
        TestStream s(bytes);
        return ctrl->setState(&s);
    }
    // The normalized value, 0 to 1, not degrees.
    double pan() { return ctrl->getParamNormalized(kPanParamId); }

    KwVarselController* ctrl = nullptr;
};

TEST_F(Controller, DefaultStateIsTheProcessorsLayout)
{
    EXPECT_DOUBLE_EQ(pan(), 0.5);
    // Compared with the same bytes as the processor's state, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(save(), kStateAtHalf);
}

TEST_F(Controller, FollowsTheProcessorsState)
{
    KwVarselProcessor* proc = new KwVarselProcessor;
    ASSERT_EQ(proc->initialize(nullptr), kResultOk);
    proc->restorePanValue(0.25);
    TestStream s;
    ASSERT_EQ(proc->getState(&s), kResultOk);
    // Saving leaves the stream at its end; without going back to the start, the controller would
    // find nothing to read.
    s.rewind();
    EXPECT_EQ(ctrl->setComponentState(&s), kResultOk);
    EXPECT_DOUBLE_EQ(pan(), 0.25);
    // The plain value is in degrees: 0.25 * 180 - 90 = -45.
    EXPECT_DOUBLE_EQ(ctrl->getParameterObject(kPanParamId)->toPlain(pan()), -45.0);
    proc->terminate();
    proc->release();
}

TEST_F(Controller, SaveThenRestore)
{
    ctrl->setParamNormalized(kPanParamId, 0.8);
    const Bytes saved = save();
    EXPECT_EQ(saved, stateWith({{100, 0.8}}));
    // Moves the value away, so that 0.8 can only come back from the loaded state.
    ctrl->setParamNormalized(kPanParamId, 0.1);
    EXPECT_EQ(load(saved), kResultOk);
    EXPECT_DOUBLE_EQ(pan(), 0.8);
}

TEST_F(Controller, EntryCases)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Bytes state;
        // The expected value; 0.6 means that the state left the parameter alone.
        double pan;
    };
    // The count is an upper limit: reading stops after that many entries or where the stream ends,
    // whichever comes first. So a count of 3 over one entry still gives 0.25, while 0 and -4 read
    // none. Unknown ids and values that are not finite are passed over and the reading goes on,
    // but finite values out of range are clamped.
    const Case cases[] = {
        {"count 3, one entry", stateWith({{100, 0.25}}, 3), 0.25},
        {"unknown id first", stateWith({{7, 0.9}, {100, 0.125}}), 0.125},
        {"clamped", stateWith({{100, 1.5}}), 1.0},
        {"clamped below", stateWith({{100, -2.0}}), 0.0},
        {"not a number skipped", stateWith({{100, nan}, {100, 0.375}}), 0.375},
        {"infinity skipped", stateWith({{100, -std::numeric_limits<double>::infinity()}}), 0.6},
        {"count 1 of two entries", stateWith({{100, 0.25}, {100, 0.75}}, 1), 0.25},
        {"count 0", stateWith({{100, 0.25}}, 0), 0.6},
        {"negative count", stateWith({{100, 0.25}}, -4), 0.6},
        {"huge count", stateWith({{100, 0.25}}, 0x7FFFFFFF), 0.25},
    };
    for (const Case& c : cases) {
        // Set again for every case, so none sees what the case before it loaded.
        ctrl->setParamNormalized(kPanParamId, 0.6);
        EXPECT_EQ(load(c.state), kResultOk) << c.name;
        EXPECT_DOUBLE_EQ(pan(), c.pan) << c.name;
    }
}

TEST_F(Controller, AHugeCountOverManyEntriesEnds)
{
    // 20000 entries to pass over, with the one that matters at the very end. The stored count of
    // 2147483647 must not keep the loop going after the data has run out, nor may the reading give
    // up before the last entry.
    std::vector<std::pair<uint32_t, double>> entries(20000, {7, 0.0});
    entries.push_back({100, 0.875});
    EXPECT_EQ(load(stateWith(entries, 0x7FFFFFFF)), kResultOk);
    EXPECT_DOUBLE_EQ(pan(), 0.875);
}

TEST_F(Controller, StreamsThatAreNotAStateChangeNothing)
{
    ctrl->setParamNormalized(kPanParamId, 0.6);
    for (const auto& c : foreignStates()) {
        EXPECT_EQ(load(c.second), kResultOk) << c.first;
        EXPECT_DOUBLE_EQ(pan(), 0.6) << c.first;
        // load used up a stream of its own, so the second way in, setComponentState, gets a new
        // one over the same bytes.
        TestStream s(c.second);
        EXPECT_EQ(ctrl->setComponentState(&s), kResultOk) << c.first;
        EXPECT_DOUBLE_EQ(pan(), 0.6) << c.first;
    }
    EXPECT_EQ(ctrl->setState(nullptr), kResultOk);
}

TEST_F(Controller, EveryTruncatedStateChangesNothing)
{
    // The entry for "Pan" comes second. Even a cut that leaves entry 7 whole offers the controller
    // nothing it may use, so 0.1 must not appear either.
    const Bytes full = stateWith({{7, 0.1}, {100, 0.9}});
    ctrl->setParamNormalized(kPanParamId, 0.3);
    for (size_t cut = 0; cut < full.size(); ++cut) {
        EXPECT_EQ(load(Bytes(full.begin(), full.begin() + static_cast<long>(cut))), kResultOk);
        EXPECT_DOUBLE_EQ(pan(), 0.3) << "cut at " << cut;
    }
}

TEST_F(Controller, AFailedSaveIsReported)
{
    // The same write limits as for the processor. The controller has to report each failure,
    // because the return value is how the host learns that the state was not saved.
    for (bool refuse : {false, true}) {
        for (size_t cap = 0; cap < kStateAtHalf.size(); ++cap) {
            TestStream s;
            s.writeCap = cap;
            s.refuseWrites = refuse;
            EXPECT_EQ(ctrl->getState(&s), kResultFalse) << cap;
        }
    }
    EXPECT_EQ(ctrl->getState(nullptr), kResultFalse);
}

TEST(ControllerWithoutParameters, WritesCountZeroWhichTheProcessorIgnores)
{
    // Not initialised on purpose: without parameters the controller still writes a well-formed
    // state, with a count of 0.
    auto* bare = new KwVarselController;
    TestStream s;
    EXPECT_EQ(bare->getState(&s), kResultOk);
    EXPECT_EQ(s.data, stateWith({}, 0));
    bare->release();

    auto* proc = new KwVarselProcessor;
    // Neither restoring a value nor loading a state needs initialize, so this processor is
    // released without terminate.
    proc->restorePanValue(0.7);
    s.rewind();
    // A count of 0 means that there is no value to take, so 0.7 stays.
    EXPECT_EQ(proc->setState(&s), kResultOk);
    EXPECT_DOUBLE_EQ(proc->panValue(), 0.7);
    proc->release();
}

// Through the built bundle, as a host saves and loads a project.
class BundleState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Loads the built plug-in from the directory the build passes in. Everything else depends
        // on it, so a failed load or an unknown class ends the test here.
        std::string error;
        module = kwhost::Module::load(KW_BUNDLE_DIR, error);
        ASSERT_TRUE(module) << error;
        ASSERT_TRUE(module->findClass(kVstAudioEffectClass, cid));
    }
    std::unique_ptr<kwhost::Plugin> newPlugin()
    {
        std::string error;
        // Returns null when creation fails, and EXPECT does not stop the caller, so callers check
        // the pointer before using it.
        auto plugin = kwhost::Plugin::create(module->factory(), cid, nullptr, error);
        EXPECT_TRUE(plugin) << error;
        return plugin;
    }
    static Bytes bytesOf(MemoryStream& s)
    {
        // Takes the whole buffer by its size, wherever the stream's position is at that moment.
        return Bytes(s.getData(), s.getData() + s.getSize());
    }

    // Must outlive every plug-in made from it, because their code lives in the loaded library. The
    // tests keep plug-ins in local variables, which are gone before the fixture is destroyed.
    std::unique_ptr<kwhost::Module> module;
    TUID cid;
};

TEST_F(BundleState, ProcessorStateRoundTrips)
{
    auto first = newPlugin();
    ASSERT_TRUE(first);
    MemoryStream saved;
    ASSERT_EQ(first->component()->getState(&saved), kResultOk);
    EXPECT_EQ(bytesOf(saved), kStateAtHalf);

    // A project with "Pan" at 0.25 is loaded into a new instance: its
    // processor and controller both take the value.
    MemoryStream project;
    const Bytes quarter = stateWith({{100, 0.25}});
    int32 written = 0;
    // write takes a pointer to non-const, although the bytes are only read here; hence the cast.
    project.write(const_cast<uint8_t*>(quarter.data()), static_cast<int32>(quarter.size()), &written);
    auto second = newPlugin();
    ASSERT_TRUE(second);
    project.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(second->component()->setState(&project), kResultOk);
    // Loading the processor moved the stream on, so it goes back to the start before the
    // controller reads the same state.
    project.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(second->controller()->setComponentState(&project), kResultOk);
    // The literal 100 is the id as it is stored in projects.
    EXPECT_DOUBLE_EQ(second->controller()->getParamNormalized(100), 0.25);

    MemoryStream again;
    ASSERT_EQ(second->component()->getState(&again), kResultOk);
    EXPECT_EQ(bytesOf(again), quarter);

    // The processor's own state, handed to another instance's controller.
    again.seek(0, IBStream::kIBSeekSet, nullptr);
    // The first instance is still at its default, so 0.25 can only have come through the stream.
    ASSERT_EQ(first->controller()->setComponentState(&again), kResultOk);
    EXPECT_DOUBLE_EQ(first->controller()->getParamNormalized(100), 0.25);
}

TEST_F(BundleState, ControllerStateRoundTrips)
{
    auto first = newPlugin();
    ASSERT_TRUE(first);
    // 0.625 is not the default, so the second instance shows it only if its controller took the
    // state.
    ASSERT_EQ(first->controller()->setParamNormalized(100, 0.625), kResultOk);
    MemoryStream saved;
    ASSERT_EQ(first->controller()->getState(&saved), kResultOk);
    EXPECT_EQ(bytesOf(saved), stateWith({{100, 0.625}}));

    auto second = newPlugin();
    ASSERT_TRUE(second);
    saved.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(second->controller()->setState(&saved), kResultOk);
    EXPECT_DOUBLE_EQ(second->controller()->getParamNormalized(100), 0.625);
}

TEST_F(BundleState, RestoredValueRampsInTheNextBlock)
{
    auto plugin = newPlugin();
    ASSERT_TRUE(plugin);
    ASSERT_EQ(plugin->setup(48000, 64), kResultOk);
    // Comes after setup, since activation needs the sample rate.
    ASSERT_EQ(plugin->activate(), kResultOk);
    kwhost::ProcessBlock block(32);
    // An ASSERT inside a lambda leaves only the lambda, so the test goes on with its next check
    // after a failure here.
    auto run = [&] {
        block.prepare(32);
        for (int i = 0; i < 32; ++i)
            block.input(0)[i] = 0.5f;
        ASSERT_EQ(plugin->process(block), kResultOk);
    };
    run();
    // The input is constant and the centre is not filtered, so any sample of this block can serve
    // as the reference for the next one.
    const float centre = block.output(0)[31];
    EXPECT_FLOAT_EQ(block.output(1)[31], centre);

    MemoryStream left;
    const Bytes hardLeft = stateWith({{100, 0.0}});
    int32 written = 0;
    left.write(const_cast<uint8_t*>(hardLeft.data()), static_cast<int32>(hardLeft.size()), &written);
    left.seek(0, IBStream::kIBSeekSet, nullptr);
    // The state is loaded while the plug-in is active, between two blocks. The jump from centre to
    // hard left must not reach the output at once.
    ASSERT_EQ(plugin->component()->setState(&left), kResultOk);

    // The next block starts at the centre and moves left.
    run();
    EXPECT_FLOAT_EQ(block.output(0)[0], centre);
    EXPECT_FLOAT_EQ(block.output(1)[0], centre);
    // By sample 31 the angle is -90 * 31 / 32, about -87.2 degrees, so the left channel is clearly
    // the louder one.
    EXPECT_GT(block.output(0)[31], block.output(1)[31]);
    // The one after stays hard left.
    run();
    // The first sample is already on the left, so this block does not start again at the centre.
    EXPECT_GT(block.output(0)[0], block.output(1)[0]);
    EXPECT_GT(block.output(0)[31], block.output(1)[31]);
}

} // namespace
