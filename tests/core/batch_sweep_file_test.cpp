// Sweep files: every faulty entry is refused by name before any work; input paths reach the
// design fields they name.
#include <gtest/gtest.h>

#include <string>

#include "batch/sweep_file.h"
#include "batch_fixtures.h"

namespace quellon::batch {
namespace {

// One malformed description and the start of the message it must raise.
struct BadCase {
    const char* json;
    const char* message;  // the start of the refusal
};

TEST(BatchSweepFile, MalformedFilesAreRefusedNamingTheEntry) {
    // The index checks differ by field: face[0] and piezo[3] are refused while parsing, while
    // piezo[2] and face[2] parse and are left to the base-design check further down.
    const BadCase cases[] = {
        {"", "the file is not valid JSON"},
        {"{\"base\": \"b.dat\", ", "the file is not valid JSON"},
        {"[1, 2]", "the file must hold one JSON object"},
        {R"({"inputs": [{"name": "xmtr_z", "values": [1]}]})", "base: missing"},
        {R"({"base": 3, "inputs": []})", "base: must be a text"},
        {R"({"base": "b.dat"})", "inputs: missing"},
        {R"({"base": "b.dat", "inputs": []})", "inputs: must be a list of one or more"},
        {R"({"base": "b.dat", "inputs": [{"name": "face[1].thickness_wl", "values": [0.25]}], "figure": []})",
         "figure: unknown entry"},
        {R"({"base": "b.dat", "inputs": [{"name": "face[0].thickness_wl", "values": [0.25]}]})",
         "inputs[0].name: unknown input \"face[0].thickness_wl\""},
        {R"({"base": "b.dat", "inputs": [{"name": "face[1].colour", "values": [1]}]})",
         "inputs[0].name: unknown input \"face[1].colour\" (no field \"colour\" in face layers)"},
        {R"({"base": "b.dat", "inputs": [{"name": "piezo[3].kt", "values": [0.5]}]})", "inputs[0].name: unknown input"},
        {R"({"base": "b.dat", "inputs": [{"name": "network[1].cost", "values": [1]}]})", "inputs[0].name: unknown input"},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "values": [50]}, {"name": "rcvr_z", "values": [50, "x"]}]})",
         "inputs[1].values[1]: must be a number"},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "values": [50, -1]}]})",
         "inputs[0].values[1]: the value must be above 0"},
        {R"({"base": "b.dat", "inputs": [{"name": "piezo[1].kt", "values": [1.5]}]})",
         "inputs[0].values[0]: kt must lie between 0 and 1"},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "from": 10, "to": 100, "steps": 0.5}]})",
         "inputs[0].steps: must be a whole number from 1 to 1000000"},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "from": 10, "to": 100, "steps": 1e12}]})",
         "inputs[0].steps: must be a whole number"},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "from": 10, "steps": 3}]})", "inputs[0].to: missing"},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "from": 10, "to": 20, "steps": 3, "scale": "ln"}]})",
         "inputs[0].scale: must be \"linear\" or \"log\""},
        {R"({"base": "b.dat", "inputs": [{"name": "face[1].loss_db_cm", "from": 0, "to": 2, "steps": 3, "scale": "log"}]})",
         "inputs[0].scale: a log scale needs from and to above 0"},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "values": [1], "from": 1}]})",
         "inputs[0]: give either values or from, to and steps"},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "values": [1]}, {"name": "xmtr_z", "values": [2]}]})",
         "inputs[1].name: \"xmtr_z\" is already varied by inputs[0]"},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "values": [1], "unit": "ohm"}]})", "inputs[0].unit: unknown entry"},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "values": [1]}], "figures": ["bandwidth"]})",
         "figures[0]: unknown figure \"bandwidth\""},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "values": [1]}], "frequency_points": 20000})",
         "frequency_points: must be a whole number from 2 to 16000"},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "values": [1]}], "time_points": 1000})",
         "time_points: must be a power of two"},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "values": [1]}], "bounds": [{"figure": "insertion_loss_db"}]})",
         "bounds[0]: give a min, a max or both"},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "values": [1]}], "maximize": "x"})",
         "maximize: unknown figure \"x\""},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "from": 1, "to": 1e6, "steps": 1000000},
            {"name": "rcvr_z", "from": 1, "to": 1e6, "steps": 1000000}, {"name": "load.back_mrayl", "from": 1, "to": 2, "steps": 10}]})",
         "inputs[2]: the sweep would hold more than 2^40 designs"},
    };
    // Each case must throw SweepFileError from parsing; a return is recorded as a failure and the
    // loop goes on to the next case.
    for (const BadCase& c : cases) {
        try {
            ParseSweepDescription(c.json, "/tmp");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const SweepFileError& e) {
            // Only the start of the message is compared, so details after it may vary.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what() << "\n  for " << c.json;
        }
    }
}

// A range without steps is the optimiser's form; a sweep refuses it by name.
TEST(BatchSweepFile, SweepNeedsAGridForEveryInput) {
    // A range without steps parses without complaint; only the sweep check refuses it.
    const SweepDescription s = ParseSweepDescription(
        R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "values": [50]}, {"name": "rcvr_z", "from": 50, "to": 100}]})", "");
    // With one input lacking steps the description counts zero designs.
    EXPECT_EQ(s.DesignCount(), 0u);
    try {
        CheckSweepable(s);
        ADD_FAILURE();
    } catch (const SweepFileError& e) {
        // Compared in full, including the explanation in brackets.
        EXPECT_EQ(std::string(e.what()), "inputs[1].steps: missing (a sweep needs the number of values of a range)");
    }
}

// Entries that only the base design can judge are refused by name too.
TEST(BatchSweepFile, InputsTheBaseDesignLacksAreRefused) {
    Design base;
    // The expected messages below show this base has one face layer, no back layer, one
    // piezoelectric layer and nothing in network row 1.
    batchtest::BuildBase(base);
    const BadCase cases[] = {
        {R"({"base": "b.dat", "inputs": [{"name": "face[2].thickness_mm", "values": [0.1]}]})",
         "inputs[0].name: \"face[2].thickness_mm\": the base design has 1 face layers"},
        {R"({"base": "b.dat", "inputs": [{"name": "back[1].velocity", "values": [3000]}]})",
         "inputs[0].name: \"back[1].velocity\": the base design has 0 back layers"},
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "values": [50]}, {"name": "network[1].value", "values": [1e-6]}]})",
         "inputs[1].name: \"network[1].value\": network row 1 of the base design holds no element"},
        {R"({"base": "b.dat", "inputs": [{"name": "piezo[2].kt", "values": [0.5]}]})",
         "inputs[0].name: \"piezo[2].kt\": the base design has 1 piezoelectric layers"},
    };
    for (const BadCase& c : cases) {
        // These descriptions parse; only PrepareBase, comparing them with the base, refuses them.
        const SweepDescription s = ParseSweepDescription(c.json, "");
        // A fresh copy per case, so nothing PrepareBase changes carries over to the next case.
        Design d = base;
        try {
            PrepareBase(s, d);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const SweepFileError& e) {
            // Exact equality here, unlike the prefix check of the parse-time cases.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(BatchSweepFile, MissingBaseDesignIsRefusedByName) {
    test::ScratchDir dir;
    test::Spit(dir.File("s.json"), R"({"base": "nowhere.dat", "inputs": [{"name": "xmtr_z", "values": [50]}]})");
    const SweepDescription s = ReadSweepFile(dir.File("s.json"));
    // The base path is resolved against the sweep file's directory, not the working directory.
    EXPECT_EQ(s.basePath, dir.File("nowhere.dat"));
    Design d;
    try {
        // The missing base is only noticed when LoadBase reads it, not when the sweep file is
        // read.
        LoadBase(s, d);
        ADD_FAILURE();
    } catch (const SweepFileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("base: the design file " + dir.File("nowhere.dat") + " cannot be read", 0), 0u)
            << e.what();
    }
    try {
        // A missing sweep file has its own message, with no entry name before it.
        ReadSweepFile(dir.File("none.json"));
        ADD_FAILURE();
    } catch (const SweepFileError& e) {
        EXPECT_EQ(std::string(e.what()), dir.File("none.json") + ": no such sweep file");
    }
}

// Each path writes the field it names, in the path's unit; impedances keep the velocity and
// wavelengths use the (possibly varied) velocity at the design frequency.
TEST(BatchSweepFile, InputPathsWriteTheNamedFields) {
    Design d;
    batchtest::BuildBase(d);
    // Fills network row 1 with an element so that network[1].value and network[1].value2 have
    // fields to write.
    d.ElNet[1] = {3, 1e-6, 0, 0, 0, 0};
    // A path, the value written through it, a reader of the field it should reach, and that
    // field's expected value in SI units.
    struct Case {
        const char* path;
        double value;
        double (*read)(const Design&);
        double want;
    };
    // The expected values show a face velocity of 2500 and a piezo velocity of 4600 at 2.3 MHz:
    // 0.5 wavelength is 0.5 * 2500 / 2.3e6, about 5.43e-4 m; 5 MRayl at the kept velocity 2500
    // gives a density of 5e6 / 2500 = 2000; the piezo thickness of 1e-3 m also appears as
    // BackThick[0] + FaceThick[0].
    const Case cases[] = {
        {"face[1].thickness_mm", 0.3, [](const Design& x) { return x.FaceThick[1]; }, 0.3e-3},
        {"face[1].thickness_wl", 0.5, [](const Design& x) { return x.FaceThick[1]; }, 0.5 * 2500 / 2.3e6},
        {"face[1].impedance_mrayl", 5.0, [](const Design& x) { return x.FaceMatl[1].Density; }, 2000.0},
        {"face[1].loss_db_cm", 2.5, [](const Design& x) { return double(x.FaceMatl[1].Loss); }, 2.5},
        {"piezo[1].thickness_wl", 0.5, [](const Design& x) { return x.PiezoThick[1]; }, 0.5 * 4600 / 2.3e6},
        {"piezo[1].thickness_wl", 0.5, [](const Design& x) { return x.BackThick[0] + x.FaceThick[0]; }, 0.5 * 4600 / 2.3e6},
        {"piezo[1].kt", 0.6, [](const Design& x) { return x.PZMatl[1].Coupling; }, 0.6},
        {"piezo[1].permittivity", 800, [](const Design& x) { return x.PZMatl[1].DielConst; }, 800},
        {"load.front_mrayl", 1.5, [](const Design& x) { return x.LoadFrontRe[200]; }, 1.5e6},
        {"load.back_mrayl", 3.0, [](const Design& x) { return x.ZLoadBack; }, 3.0e6},
        {"rcvr_z", 1000, [](const Design& x) { return x.RcvrZ; }, 1000},
        {"element.area_mm2", 20, [](const Design& x) { return x.ElementArea; }, 20e-6},
        {"network[1].value", 2e-6, [](const Design& x) { return x.ElNet[1][1]; }, 2e-6},
        {"network[1].value2", 7, [](const Design& x) { return x.ElNet[1][2]; }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        InputPath p;
        std::string why;
        // On failure ParseInputPath returns false and leaves the reason in why.
        ASSERT_TRUE(ParseInputPath(c.path, p, why)) << why;
        // A fresh copy per case, so each case starts from the same base values.
        Design x = d;
        ApplyInputs({p}, {c.value}, x);
        // A relative tolerance of 1e-12; no expected value here is zero.
        EXPECT_NEAR(c.read(x), c.want, 1e-12 * std::fabs(c.want));
        // Reading back through the same path must give the written value in the path's own unit.
        EXPECT_NEAR(InputValueOf(p, x), c.value, 1e-12 * std::fabs(c.value));
    }
    // Velocity and wavelength together: the wavelength uses the new velocity.
    InputPath v, w;
    std::string why;
    ASSERT_TRUE(ParseInputPath("face[1].thickness_wl", w, why));
    ASSERT_TRUE(ParseInputPath("face[1].velocity", v, why));
    // The wavelength comes before the velocity in the list, yet it must be converted with the new
    // velocity: 0.25 * 3000 / 2.3e6, about 3.26e-4 m.
    ApplyInputs({w, v}, {0.25, 3000}, d);
    EXPECT_DOUBLE_EQ(d.FaceThick[1], 0.25 * 3000 / 2.3e6);
}

}  // namespace
}  // namespace quellon::batch
