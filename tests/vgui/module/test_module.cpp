// The plug-in module carries the graph library: every load makes its global
// graph properties and default fonts, and every unload gives them back.
//
// The library's statics are hidden inside the module; the test finds them
// through the module file's symbol table, placed by the offset of an
// exported entry point, and reads them through the library's headers
// (fields and inline accessors only, so the test program uses no code of
// its own copy of the library).
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kwhost.h"
#include "vguigraphcontrol.h"
#include "vguigraphcursor.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define VGUI_MODULE_TEST_LSAN 1
#endif

namespace {

// The values of the named symbols in an ELF64 file's symbol table (.symtab);
// false when the file cannot be read or has no symbol table.
bool readSymbolValues(const std::string& path, std::map<std::string, uint64_t>& symbols)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto fits = [&](uint64_t offset, uint64_t size) {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    };
    Elf64_Ehdr header;
    if (!fits(0, sizeof header))
        return false;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shentsize != sizeof(Elf64_Shdr) || !fits(header.e_shoff, uint64_t(header.e_shnum) * sizeof(Elf64_Shdr)))
        return false;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::memcpy(sections.data(), bytes.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
    for (const Elf64_Shdr& table : sections) {
        if (table.sh_type != SHT_SYMTAB || table.sh_link >= sections.size() || !fits(table.sh_offset, table.sh_size))
            continue;
        const Elf64_Shdr& strings = sections[table.sh_link];
        if (!fits(strings.sh_offset, strings.sh_size))
            return false;
        for (uint64_t at = 0; at + sizeof(Elf64_Sym) <= table.sh_size; at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, bytes.data() + table.sh_offset + at, sizeof symbol);
            if (symbol.st_name >= strings.sh_size)
                continue;
            const char* name = bytes.data() + strings.sh_offset + symbol.st_name;
            const size_t length = strnlen(name, strings.sh_size - symbol.st_name);
            auto found = symbols.find(std::string(name, length));
            if (found != symbols.end() && symbol.st_shndx != SHN_UNDEF)
                found->second = symbol.st_value;
        }
        return true;
    }
    return false;
}

const char* const kEntry = "ModuleEntry";
const char* const kInstance = "GlobalGraphProperties";
const char* const kFontsInitialised = "_ZN25VGuiGlobalGraphProperties23DefaultFontsInitialisedE";
const char* const kTitleFont = "_ZN25VGuiGlobalGraphProperties16DefaultTitleFontE";
const char* const kUnitsFont = "_ZN25VGuiGlobalGraphProperties16DefaultUnitsFontE";
const char* const kMarkerFont = "_ZN25VGuiGlobalGraphProperties17DefaultMarkerFontE";
const char* const kCursorColour = "_ZN21VGuiGraphCursorColour6ColourE";

// The graph library's statics inside one loaded copy of the module.
struct LibraryStatics
{
    VGuiGlobalGraphProperties** instance;
    bool* fontsInitialised;
    VGuiFont** titleFont;
    VGuiFont** unitsFont;
    VGuiFont** markerFont;
    VGuiColour* cursorColour;
};

class ModuleCycles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modulePath = kwhost::modulePathOfBundle(KW_BUNDLE_DIR);
        for (const char* name : {kEntry, kInstance, kFontsInitialised, kTitleFont, kUnitsFont, kMarkerFont, kCursorColour})
            symbols[name] = 0;
        ASSERT_TRUE(readSymbolValues(modulePath, symbols)) << modulePath;
        for (const auto& symbol : symbols)
            ASSERT_NE(symbol.second, 0u) << symbol.first << " not in " << modulePath;
    }

    bool isLoaded() const
    {
        void* handle = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (!handle)
            return false;
        dlclose(handle);
        return true;
    }

    LibraryStatics staticsOf(const kwhost::Module& module)
    {
        const uintptr_t bias = reinterpret_cast<uintptr_t>(module.symbol(kEntry)) - symbols[kEntry];
        auto at = [&](const char* name) { return reinterpret_cast<void*>(bias + symbols[name]); };
        return {static_cast<VGuiGlobalGraphProperties**>(at(kInstance)), static_cast<bool*>(at(kFontsInitialised)),
                static_cast<VGuiFont**>(at(kTitleFont)),  static_cast<VGuiFont**>(at(kUnitsFont)),
                static_cast<VGuiFont**>(at(kMarkerFont)), static_cast<VGuiColour*>(at(kCursorColour))};
    }

    std::string modulePath;
    std::map<std::string, uint64_t> symbols;
};

void expectFont(const VGuiFont* font, const char* name, double size, int style, const char* what)
{
    ASSERT_NE(font, nullptr) << what;
    ASSERT_NE(font->description(), nullptr) << what;
    EXPECT_STREQ(font->description()->getName(), name) << what;
    EXPECT_EQ(font->description()->getSize(), size) << what;
    EXPECT_EQ(font->description()->getStyle(), style) << what;
}

TEST_F(ModuleCycles, EveryLoadMakesTheStaticsAndEveryUnloadGivesThemBack)
{
    ASSERT_FALSE(isLoaded());
    for (int cycle = 0; cycle < 4; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        std::string error;
        std::unique_ptr<kwhost::Module> module = kwhost::Module::load(KW_BUNDLE_DIR, error);
        ASSERT_TRUE(module) << error;
        ASSERT_TRUE(isLoaded());
        const LibraryStatics statics = staticsOf(*module);

        // The one instance, with the factory palette pushed into its
        // property objects and the cursor colour.
        VGuiGlobalGraphProperties* const p = *statics.instance;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->referenceCount(), 1);
        EXPECT_EQ(p->palette[kVGuiPaletteWindowBackground], VGuiColour(192, 192, 192, 255));
        EXPECT_EQ(p->palette[kVGuiPaletteCursor], VGuiColour(239, 239, 239, 255));
        EXPECT_EQ(p->palette[kVGuiPaletteFilterAdjust], VGuiColour(160, 255, 255, 255));
        EXPECT_EQ(p->palette[25], VGuiColour(251, 169, 169, 255));
        EXPECT_EQ(*statics.cursorColour, VGuiColour(239, 239, 239, 255));
        ASSERT_NE(p->plotProperties[14], nullptr);
        EXPECT_EQ(p->plotProperties[14]->lineColour, VGuiColour(36, 244, 36, 255));
        EXPECT_EQ(p->plotProperties[14]->lineWidth, 0.0);
        ASSERT_NE(p->gridProperties, nullptr);
        EXPECT_EQ(p->gridProperties->colour, VGuiColour(64, 64, 64, 255));
        ASSERT_NE(p->axisProperties, nullptr);
        expectFont(&p->axisProperties->titleFont, "Arial", 10, VSTGUI::kBoldFace, "axis title");
        expectFont(&p->axisProperties->labelFont, "Arial", 7.5, VSTGUI::kNormalFace, "axis label");
        ASSERT_NE(p->markerProperties, nullptr);
        EXPECT_EQ(p->markerProperties->crossColour, VGuiColour(239, 239, 239, 255));
        ASSERT_NE(p->frameProperties, nullptr);

        // The default fonts.
        EXPECT_TRUE(*statics.fontsInitialised);
        expectFont(*statics.titleFont, "Arial", 10, VSTGUI::kBoldFace, "default title");
        expectFont(*statics.unitsFont, "Arial", 7.5, VSTGUI::kNormalFace, "default units");
        expectFont(*statics.markerFont, "Arial", 7.5, VSTGUI::kNormalFace, "default marker");

        // Edited here; the next load starts again from the factory palette,
        // so the module was really unloaded and its statics made afresh.
        p->palette[kVGuiPaletteWindowBackground] = VGuiColour(1, 2, 3, 255);
        *statics.cursorColour = VGuiColour(4, 5, 6, 255);

        module.reset(); // ModuleExit and dlclose
        EXPECT_FALSE(isLoaded());
    }
#ifdef VGUI_MODULE_TEST_LSAN
    // Nothing that the module cycles allocated is left without a reference.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

} // namespace
