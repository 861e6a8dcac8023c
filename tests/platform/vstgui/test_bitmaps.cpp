/*
 * Checks how a bitmap name turns into pixels: which names are accepted, where the resource folder
 * lies, and whether the registry or a PNG file supplies the image. The registry, its load counts
 * and the resource folder are shared by the whole process, so the Bitmaps fixture resets them
 * around each of its tests. A typical test writes a small PNG, points the resource folder at it,
 * constructs a CBitmap and reads pixels back. The folder has to be set before the bitmap is
 * constructed, since the image is looked up there and then.
 */
#include "support.h"
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vstgui_test {
namespace {

namespace fs = std::filesystem;

class Bitmaps : public LeakChecked
{
protected:
	void SetUp () override
	{
		LeakChecked::SetUp ();
		vstgui_standin::BitmapRegistry::clear ();
		vstgui_standin::BitmapRegistry::resetLoadCounts ();
		// One folder per test: CTest runs the tests in parallel processes.
		directory = fs::absolute (std::string ("resources-") +
		                          ::testing::UnitTest::GetInstance ()->current_test_info ()->name ());
		// Files left by a run that was cut short would otherwise still be found, for example by a
		// test that expects a name to be absent.
		fs::remove_all (directory);
		fs::create_directories (directory);
	}
	void TearDown () override
	{
		// Cleared before the base class counts, so that nothing the registry holds on to is
		// reported as a leak. The folder is deleted once nothing points at it.
		vstgui_standin::BitmapRegistry::clear ();
		vstgui_standin::setResourceDirectory ("");
		fs::remove_all (directory);
		LeakChecked::TearDown ();
	}
	// A 6 by 4 PNG: green, with a red pixel at (1, 2).
	void writePattern (const fs::path& path)
	{
		auto c = image (6, 4);
		c->setFillColor (kGreen);
		c->drawRect (CRect (0, 0, 6, 4), kDrawFilled);
		c->drawPoint (CPoint (1, 2), kRed);
		// A failed ASSERT leaves just this helper; the calling test goes on and fails later at its
		// own checks.
		ASSERT_TRUE (vstgui_standin::writePng (c.get (), path.string ()));
	}
	fs::path directory;
};

TEST (ResourceNames, OnlyPlainPngNamesAreAccepted)
{
	struct Case
	{
		const char* name;
		bool valid;
	} cases[] = {
	    {"knob.png", true},         {"background.PNG", true},   {"a.png", true},
	    {nullptr, false},           {"", false},                {".png", false},
	    {"/etc/x.png", false},      {"../knob.png", false},     {"dir/knob.png", false},
	    {"dir\\knob.png", false},   {"knob..png", false},       {"knob.jpg", false},
	    {"knob.png.exe", false},    {"knob", false},
	};
	// Streaming a null char pointer is undefined, so the null case prints a substitute.
	for (const auto& c : cases)
		EXPECT_EQ (vstgui_standin::isValidResourceName (c.name), c.valid) << (c.name ? c.name : "(null)");
}

TEST (ResourceNames, ResourceFolderComesFromTheBundleLayout)
{
	struct Case
	{
		const char* module;
		const char* resources;
	} cases[] = {
	    {"/x/Tarvex Varsel.vst3/Contents/x86_64-linux/Tarvex Varsel.so", "/x/Tarvex Varsel.vst3/Contents/Resources"},
	    {"/Contents/aarch64-linux/m.so", "/Contents/Resources"},
	    {"/usr/lib/libfoo.so", ""},
	    {"/x/Contents/x86_64-win/m.so", ""},
	    {"/x/NotContents/x86_64-linux/m.so", ""},
	    {"m.so", ""},
	    {"", ""},
	};
	// The module has to sit in a "-linux" folder directly inside "Contents"; that folder and the
	// file name are then replaced by "Resources". A Windows folder or "NotContents" gives an empty
	// string.
	for (const auto& c : cases)
		EXPECT_EQ (vstgui_standin::resourceDirectoryForModule (c.module), c.resources) << c.module;
}

TEST_F (Bitmaps, TestExecutablesHaveNoResourceFolderOfTheirOwn)
{
	EXPECT_EQ (vstgui_standin::getResourceDirectory (), "");
	// A name that cannot be resolved still gives a usable object, with size 0 by 0 and isLoaded ()
	// false.
	Owned<CBitmap> missing (new CBitmap ("knob.png"));
	EXPECT_FALSE (missing->isLoaded ());
	EXPECT_EQ (missing->getWidth (), 0);
	EXPECT_EQ (missing->getHeight (), 0);
}

TEST_F (Bitmaps, LoadsPngFilesFromTheResourceFolder)
{
	writePattern (directory / "pattern.png");
	vstgui_standin::setResourceDirectory (directory.string ());
	Owned<CBitmap> b (new CBitmap ("pattern.png"));
	ASSERT_TRUE (b->isLoaded ());
	EXPECT_EQ (b->getWidth (), 6);
	EXPECT_EQ (b->getHeight (), 4);
	EXPECT_EQ (pixelAt (b.get (), 1, 2), kRed);
	EXPECT_EQ (pixelAt (b.get (), 5, 3), kGreen);
	// The columns run from 0 to 5, so x = 6 lies outside and reads as transparent instead of
	// failing.
	EXPECT_EQ (pixelAt (b.get (), 6, 3), kNone);
	EXPECT_STREQ (b->getResourceDescription ().u.name, "pattern.png");
	EXPECT_EQ (vstgui_standin::BitmapRegistry::loadCount ("pattern.png"), 1);

	auto target = image (20, 20);
	// The red pixel at (1, 2) in the bitmap lands at (10 + 1, 10 + 2) in the target.
	b->draw (target.get (), CRect (10, 10, 16, 14));
	EXPECT_TRUE (pixelIs (target.get (), 11, 12, kRed, 0));
}

TEST_F (Bitmaps, RefusesNamesThatLeaveTheFolderAndBrokenFiles)
{
	// A real file waits one level above the folder used below, so "../pattern.png" is refused for
	// its name and not because nothing is there.
	writePattern (directory / "pattern.png");
	fs::create_directories (directory / "inner");
	writePattern (directory / "inner" / "pattern.png");
	{
		// The inner scope closes the stream, which puts the bytes on disk before a bitmap tries to
		// read them.
		std::ofstream junk (directory / "junk.png");
		junk << "not a png";
	}
	vstgui_standin::setResourceDirectory ((directory / "inner").string ());
	for (const char* name : {"../pattern.png", "inner/pattern.png", "junk.png", "absent.png"})
	{
		Owned<CBitmap> b (new CBitmap (name));
		EXPECT_FALSE (b->isLoaded ()) << name;
		EXPECT_EQ (b->getWidth (), 0) << name;
	}
	vstgui_standin::setResourceDirectory (directory.string ());
	Owned<CBitmap> junk (new CBitmap ("junk.png"));
	EXPECT_FALSE (junk->isLoaded ());
	Owned<CBitmap> numbered (new CBitmap (CResourceDescription (128)));
	EXPECT_FALSE (numbered->isLoaded ());
}

TEST_F (Bitmaps, RegistryComesFirstAndReportsFractionalSizes)
{
	// The file and the registry entry share a name but differ in width, 6 against 60, so the width
	// tells which one was used.
	writePattern (directory / "knob.png");
	vstgui_standin::setResourceDirectory (directory.string ());
	vstgui_standin::BitmapRegistry::add ("background.png", 260, 190.7);
	vstgui_standin::BitmapRegistry::add ("knob.png", 60, 61);
	{
		Owned<CBitmap> background (new CBitmap ("background.png"));
		EXPECT_EQ (background->getWidth (), 260);
		EXPECT_EQ (background->getHeight (), 190.7);
		// The reported height stays 190.7, while the surface needs whole rows and rounds up to
		// 191.
		EXPECT_EQ (cairo_image_surface_get_height (background->getSurface ()), 191);
		Owned<CBitmap> knob (new CBitmap ("knob.png"));
		EXPECT_EQ (knob->getWidth (), 60);
	}
	vstgui_standin::BitmapRegistry::remove ("knob.png");
	Owned<CBitmap> fromFile (new CBitmap ("knob.png"));
	EXPECT_EQ (fromFile->getWidth (), 6);
	// One load came from the registry and one from the file. Both count under the name, and
	// removing the entry does not reset the count.
	EXPECT_EQ (vstgui_standin::BitmapRegistry::loadCount ("knob.png"), 2);
	EXPECT_EQ (vstgui_standin::BitmapRegistry::loadCount ("background.png"), 1);

	EXPECT_TRUE (vstgui_standin::BitmapRegistry::addPngFile ("copy.png", (directory / "knob.png").string ()));
	EXPECT_FALSE (vstgui_standin::BitmapRegistry::addPngFile ("none.png", (directory / "none.png").string ()));
	Owned<CBitmap> copy (new CBitmap ("copy.png"));
	EXPECT_EQ (pixelAt (copy.get (), 1, 2), kRed);

	auto c = image (3, 3);
	c->drawPoint (CPoint (0, 0), kBlue);
	vstgui_standin::BitmapRegistry::add ("shared.png", c->getBitmap ());
	Owned<CBitmap> shared (new CBitmap ("shared.png"));
	EXPECT_EQ (pixelAt (shared.get (), 0, 0), kBlue);
}

TEST_F (Bitmaps, SizedBitmapsAreBlankAndBadSizesEmpty)
{
	Owned<CBitmap> b (new CBitmap (4.5, 2));
	EXPECT_TRUE (b->isLoaded ());
	EXPECT_EQ (b->getWidth (), 4.5);
	EXPECT_EQ (pixelAt (b.get (), 4, 1), kNone);
	// Zero, negative, not-a-number and oversized widths all end as an empty bitmap, without a
	// throw or a null surface being visible to the test.
	for (double bad : {0., -1., std::nan (""), 1e9})
	{
		Owned<CBitmap> e (new CBitmap (bad, 3));
		EXPECT_FALSE (e->isLoaded ()) << bad;
		EXPECT_EQ (e->getWidth (), 0) << bad;
	}
}

} // namespace
} // namespace vstgui_test
