// The chamber computations with the numbers a tuner checks on the drawing.
#include "calc/head/chamber.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>

#include "runtime/error.hpp"

namespace {

using head::Chamber;
using head::MaybeNumber;
// A blank input field: an empty MaybeNumber.
constexpr std::nullopt_t none = std::nullopt;

// The default fields of the three input windows.
head::KkInput kk_defaults() {
    // The sixth field is left blank.
    return {63, 125.8, 14.5, 4, 1.2, none, 2, 50, 14};
}
head::DdInput dd_defaults() {
    return {57.5, 20, 6, 4, 1.3, 58.3, 2, 46, 10};
}
head::DkInput dk_defaults() {
    return {63, 125.8, 14.5, 4, 1.5, 63, 0, 50, 14};
}

// Dereferences dl and du, so both must be set; conical_crown's result is passed straight on, as
// the window would pass it.
Chamber dd(const head::DdInput& in) {
    return head::chamber_dd(in, head::conical_crown(*in.dl, *in.du, in.a1, in.hd));
}

// What the drawing prints for a value: two decimals.
std::string two(double x) {
    // Values are compared as printed text, so a result passes when it matches the drawing's two
    // decimals.
    return head::format_value(x);
}

// The texts of a drawing, in drawing order.
std::vector<std::string> texts(const Chamber& c) {
    // Only PlotText elements are collected; every other element kind is skipped.
    std::vector<std::string> out;
    for (const head::PlotElement& e : c.drawing)
        if (const auto* t = std::get_if<head::PlotText>(&e)) out.push_back(t->text);
    return out;
}

// Exact match of the whole string, so the leading padding of labels matters.
bool has_text(const Chamber& c, const std::string& text) {
    const auto all = texts(c);
    return std::find(all.begin(), all.end(), text) != all.end();
}

TEST(Chamber, SphericalCrownAndBandDefaults) {
    const Chamber c = head::chamber_kk(kk_defaults());
    EXPECT_EQ(two(c.a1), "14.50");
    EXPECT_EQ(two(c.hd), "4.01");
    EXPECT_EQ(two(c.r2), "110.90");
    EXPECT_EQ(two(c.db), "44.55");
    EXPECT_EQ(two(c.sv), "2.86");
    EXPECT_EQ(two(c.hb), "12.86");
    EXPECT_EQ(two(c.r3), "25.72");
    EXPECT_EQ(two(c.a5), "60.01");
    // The remaining miss of the bowl search stays within 0.014.
    EXPECT_LE(c.err, 14.0 / 1000);
    EXPECT_EQ(c.piston_points, 291u);
    EXPECT_EQ(c.bowl_points, 1201u);
    // Piston points, break, wall foot, left band, bowl, right band, wall foot.
    EXPECT_EQ(c.outline.x.size(), c.outline.y.size());
    // Exactly 291 piston points come first, so index 291 is the NaN break that separates the
    // piston from the head outline.
    EXPECT_TRUE(std::isnan(c.outline.x[291]) && std::isnan(c.outline.y[291]));
    // -31.5 is minus half the printed d = 63.00: the left wall foot.
    EXPECT_DOUBLE_EQ(c.outline.x[292], -31.5);
    EXPECT_EQ(c.outline.y[292], 0);
    EXPECT_EQ(c.outline.y.back(), 0);
    for (const char* t :
         {"     r1 = 125.80", " center : [0;-121.79]", "     r2 = 110.90", " center : [0;-105.70]",
          "     r3 = 25.72", " center : [0;-9.35]", "     d = 63.00", "     d_{bowl} = 44.54",
          "     d_{squish} = 9.23", "     x_{squish} = 1.21", "     x_{all} = 16.37",
          "     hd = 4.01", "     hb = 12.85", "\\alpha_{squish} = 16.50°",
          "\\alpha_{piston} = 14.50°", "Volume = 14.00ccm"})
        EXPECT_TRUE(has_text(c, t)) << t;
    // The depth dimension ends at the last sampled bowl point, short of the rim: 12.85, not
    // the 12.86 of the search.
    EXPECT_DOUBLE_EQ(c.xlim[0], 1.2 * -31.5);
}

TEST(Chamber, ConicalCrownAndBandDefaults) {
    const head::DdInput in = dd_defaults();
    // The crown is computed on its own so the test can check which field it filled in.
    const head::ConicalCrown crown = head::conical_crown(*in.dl, *in.du, in.a1, in.hd);
    // With an angle given, the dome height is the value computed.
    EXPECT_EQ(crown.written, head::ConicalCrown::Written::DomeHeight);
    EXPECT_EQ(two(crown.hd), "1.97");
    const Chamber c = head::chamber_dd(in, crown);
    EXPECT_EQ(two(c.db), "42.84");
    EXPECT_EQ(two(c.ds), "7.73");
    EXPECT_EQ(two(c.h1), "1.09");
    EXPECT_EQ(two(c.sv), "3.16");
    EXPECT_EQ(two(c.hb), "8.96");
    EXPECT_EQ(two(c.r3), "30.08");
    EXPECT_EQ(two(c.a5), "45.41");
    EXPECT_EQ(c.bowl_points, 909u);
    for (const char* t :
         {" center : [0;-18.73]", "     x_{all} = 11.35", "     d_{bowl} = 42.84",
          "     d_{squish} = 7.73", "     du = 20.00", "     dl = 57.50", "     x_{squish} = 1.30"})
        EXPECT_TRUE(has_text(c, t)) << t;
    // Crown trapezoid, break, then both wall feet twice.
    const auto& x = c.outline.x;
    // 4 crown trapezoid points, the break, 4 wall-foot points, the 909 bowl points, then 4 more
    // wall-foot points; the count must agree with bowl_points.
    ASSERT_EQ(x.size(), 4u + 1u + 4u + 909u + 4u);
    // Point 1 is the top of the trapezoid, at the crown height.
    EXPECT_EQ(c.outline.y[1], crown.hd);
    // Equal x neighbours are vertical wall segments at the feet.
    EXPECT_EQ(x[5], x[6]);
    EXPECT_EQ(x[x.size() - 1], x[x.size() - 2]);
    // The plot spans -0.6 times 58.3 to 58.3, that is -34.98 to 58.3.
    EXPECT_DOUBLE_EQ(c.xlim[0], -0.6 * 58.3);
    EXPECT_DOUBLE_EQ(c.xlim[1], 58.3);
}

TEST(Chamber, SphericalCrownConicalBandDefaults) {
    const Chamber c = head::chamber_dk(dk_defaults());
    EXPECT_EQ(two(c.a1), "14.50");
    EXPECT_EQ(two(c.hd), "4.01");
    EXPECT_EQ(two(c.sq), "1.45");
    EXPECT_EQ(two(c.db), "44.55");
    EXPECT_EQ(two(c.ds), "9.23");
    EXPECT_EQ(two(c.h1), "2.39");
    EXPECT_EQ(two(c.sv), "3.72");
    EXPECT_EQ(two(c.hb), "12.02");
    EXPECT_EQ(two(c.r3), "26.64");
    EXPECT_EQ(two(c.a5), "56.72");
    EXPECT_EQ(c.bowl_points, 1135u);
    for (const char* t : {" center : [0;-121.79]", " center : [0;-10.78]", " h_{all} = 15.86",
                          "d_{bowl} = 44.54", "d_{squish} = 9.23", "  h_{squish} = 1.45",
                          " X_{squish} = 1.50", " hb = 12.01", "d = 63.00"})
        EXPECT_TRUE(has_text(c, t)) << t;
}

// Which field decides among alternatives, and what the others become.
TEST(Chamber, AlternativeInputs) {
    // Without a radius, the angle and diameter give 125.81 rather than the 125.8 that was removed.
    head::KkInput kk = kk_defaults();
    kk.r1 = none;  // the angle decides
    Chamber c = head::chamber_kk(kk);
    EXPECT_EQ(two(c.r1), "125.81");
    EXPECT_EQ(two(c.hd), "4.01");
    // With both radius and angle blank, the dome height of 4 decides, giving an angle of 14.47
    // instead of 14.5.
    kk.a1 = none;  // the dome height decides
    c = head::chamber_kk(kk);
    EXPECT_EQ(two(c.r1), "126.03");
    EXPECT_EQ(two(c.a1), "14.47");
    kk = kk_defaults();
    // The squish angle is recomputed as 2.00 whether it was set to 7 or left blank.
    kk.r2 = 110.9;  // a squish radius wins over the squish angle
    kk.a2 = 7;
    EXPECT_EQ(two(head::chamber_kk(kk).a2), "2.00");
    kk.a2 = none;
    EXPECT_EQ(two(head::chamber_kk(kk).a2), "2.00");

    // Conical crown: the dome height decides only without an angle.
    head::DdInput d = dd_defaults();
    d.a1 = none;
    // With no angle, the dome height decides and the angle (12.04) is the value written.
    const head::ConicalCrown crown = head::conical_crown(*d.dl, *d.du, d.a1, d.hd);
    EXPECT_EQ(crown.written, head::ConicalCrown::Written::PistonAngle);
    EXPECT_EQ(two(crown.a1), "12.04");
    c = head::chamber_dd(d, crown);
    EXPECT_EQ(two(c.h1), "1.93");
    EXPECT_EQ(two(c.sv), "2.30");
    EXPECT_EQ(two(c.hb), "9.97");
    // With the angle written back, it decides again and gives the dome height back.
    d.a1 = crown.a1;
    // A dome height of 99 is ignored because the angle takes priority.
    EXPECT_EQ(two(head::conical_crown(*d.dl, *d.du, d.a1, 99).hd), "4.00");
    // Equal diameters with an angle: a flat crown of no volume.
    EXPECT_EQ(head::conical_crown(40, 40, 6, none).hd, 0);
}

// `field` is a pointer to member, so one table can check different Chamber outputs.
struct VariantCase {
    const char* name;
    std::function<Chamber()> run;
    double Chamber::*field;
    const char* expected;
};

// Each case changes one field of the defaults and checks one printed result.
TEST(Chamber, AcceptedVariants) {
    const VariantCase cases[] = {
        {"kk SquishArea 70",
         [] {
             auto in = kk_defaults();
             in.are = 70;
             return head::chamber_kk(in);
         },
         &Chamber::hb, "16.43"},
        {"dd HeadVolume 20",
         [] {
             auto in = dd_defaults();
             in.v = 20;
             return dd(in);
         },
         &Chamber::hb, "18.65"},
        {"dk HeadDiameter 65 sq",
         [] {
             auto in = dk_defaults();
             in.dh = 65;
             return head::chamber_dk(in);
         },
         &Chamber::sq, "1.19"},
        {"dk HeadDiameter 65 db",
         [] {
             auto in = dk_defaults();
             in.dh = 65;
             return head::chamber_dk(in);
         },
         &Chamber::db, "45.96"},
        {"dk HeadDiameter 65 hb",
         [] {
             auto in = dk_defaults();
             in.dh = 65;
             return head::chamber_dk(in);
         },
         &Chamber::hb, "11.47"},
        {"dk SquishAngle 2 sq",
         [] {
             auto in = dk_defaults();
             in.a2 = 2;
             return head::chamber_dk(in);
         },
         &Chamber::sq, "1.45"},
        {"dk SquishAngle 2 h1",
         [] {
             auto in = dk_defaults();
             in.a2 = 2;
             return head::chamber_dk(in);
         },
         &Chamber::h1, "2.73"},
        {"dk SquishAngle 2 hb",
         [] {
             auto in = dk_defaults();
             in.a2 = 2;
             return head::chamber_dk(in);
         },
         &Chamber::hb, "11.24"},
        // The printed depth of this case is 21.0448 mm, the exact cap root as well.
        {"dk HeadVolume 25",
         [] {
             auto in = dk_defaults();
             in.v = 25;
             return head::chamber_dk(in);
         },
         &Chamber::hb, "21.04"},
    };
    for (const VariantCase& c : cases) {
        // Labels any failure inside this iteration with the case name.
        SCOPED_TRACE(c.name);
        // `.*` reads the member that `field` points to from the returned Chamber.
        EXPECT_EQ(two(c.run().*c.field), c.expected);
    }
}

struct RefusalCase {
    const char* name;
    std::function<Chamber()> run;
    const char* message;
};

// Compared byte for byte with EXPECT_STREQ, so the text must match exactly.
constexpr const char* kNoVolume = "Could not found the right volume. Try less squish area.";

// Volumes that are too large, too small or infinite all give the same kNoVolume message.
TEST(Chamber, Refusals) {
    const RefusalCase cases[] = {
        {"kk HeadVolume 30",
         [] {
             auto in = kk_defaults();
             in.v = 30;
             return head::chamber_kk(in);
         },
         kNoVolume},
        {"kk SquishArea 80",
         [] {
             auto in = kk_defaults();
             in.are = 80;
             return head::chamber_kk(in);
         },
         kNoVolume},
        {"kk HeadVolume 2",
         [] {
             auto in = kk_defaults();
             in.v = 2;
             return head::chamber_kk(in);
         },
         kNoVolume},
        {"dd HeadVolume 25",
         [] {
             auto in = dd_defaults();
             in.v = 25;
             return dd(in);
         },
         kNoVolume},
        {"dd HeadVolume 2",
         [] {
             auto in = dd_defaults();
             in.v = 2;
             return dd(in);
         },
         kNoVolume},
        {"dk HeadVolume 30",
         [] {
             auto in = dk_defaults();
             in.v = 30;
             return head::chamber_dk(in);
         },
         kNoVolume},
        {"dk HeadVolume 2",
         [] {
             auto in = dk_defaults();
             in.v = 2;
             return head::chamber_dk(in);
         },
         kNoVolume},
        {"kk no crown",
         [] {
             auto in = kk_defaults();
             // The chained assignment blanks all three crown fields.
             in.r1 = in.a1 = in.hd = none;
             return head::chamber_kk(in);
         },
         "'Piston Angle' or 'Piston Radius' or 'Dome Height' is needed."},
        {"dk no crown",
         [] {
             auto in = dk_defaults();
             in.r1 = in.a1 = in.hd = none;
             return head::chamber_dk(in);
         },
         "'Piston Angle' or 'Piston Radius' or 'Dome Height' is needed."},
        {"dd no crown",
         [] { return head::chamber_dd(dd_defaults(), head::conical_crown(57.5, 20, none, none)); },
         "'Piston Angle' or 'Dome Height' is needed."},
        {"kk no band",
         [] {
             auto in = kk_defaults();
             in.a2 = none;
             return head::chamber_kk(in);
         },
         "'Squish Radius' or 'Squish Angle' is needed."},
        {"kk no diameter",
         [] {
             auto in = kk_defaults();
             in.dia = none;
             return head::chamber_kk(in);
         },
         "'Diameter' must be a number."},
        {"dd no head diameter",
         [] {
             auto in = dd_defaults();
             in.dh = none;
             return dd(in);
         },
         "'Head Diameter' must be a number."},
        {"dk no head volume",
         [] {
             auto in = dk_defaults();
             in.v = none;
             return head::chamber_dk(in);
         },
         "'Head Volume' must be a number."},
        {"kk squish area 100",
         [] {
             auto in = kk_defaults();
             in.are = 100;
             return head::chamber_kk(in);
         },
         "'Squish Area' must be a number below 100."},
        {"dd squish area 120",
         [] {
             auto in = dd_defaults();
             in.are = 120;
             return dd(in);
         },
         "'Squish Area' must be a number below 100."},
        {"kk negative squish area",
         [] {
             auto in = kk_defaults();
             in.are = -10;
             return head::chamber_kk(in);
         },
         "'Squish Area' must not be negative."},
        {"dk negative squish area",
         [] {
             auto in = dk_defaults();
             in.are = -10;
             return head::chamber_dk(in);
         },
         "'Squish Area' must not be negative."},
        {"kk band falling towards the wall",
         [] {
             auto in = kk_defaults();
             in.a2 = -20;
             return head::chamber_kk(in);
         },
         "The head data give no real squish band."},
        {"dd flat crown from a dome height",
         [] {
             // Equal diameters of 40 with no angle and a dome height of 0.
             return dd(head::DdInput{40, 40, none, 0, 1.3, 58.3, 2, 46, 10});
         },
         "The piston data give no real crown."},
        {"dk negative clearance",
         [] {
             auto in = dk_defaults();
             in.sq = -1;
             return head::chamber_dk(in);
         },
         "'Squish Clearance' must not be negative."},
        {"kk crown radius too small",
         [] {
             auto in = kk_defaults();
             // A radius of 30 allows a diameter of at most 60, less than the 63 used.
             in.r1 = 30;
             return head::chamber_kk(in);
         },
         "'Diameter' must not be larger than twice the 'Piston Radius'."},
        {"kk band radius too small",
         [] {
             auto in = kk_defaults();
             in.r2 = 30;
             return head::chamber_kk(in);
         },
         "'Diameter' must not be larger than twice the 'Squish Radius'."},
        {"dk head diameter far out",
         [] {
             auto in = dk_defaults();
             // Past the size at which the squish clearance at the head diameter would turn
             // negative.
             in.dh = 80;
             return head::chamber_dk(in);
         },
         "'Head Diameter' is too large: the squish clearance at the head diameter would be "
         "negative."},
        {"kk flat crown angle",
         [] {
             auto in = kk_defaults();
             in.r1 = none;
             in.a1 = 0;
             return head::chamber_kk(in);
         },
         "The piston data give no real crown."},
        {"dk flat band",
         [] {
             auto in = dk_defaults();
             in.r1 = none;
             in.a1 = 0;
             return head::chamber_dk(in);
         },
         "The piston data give no real crown."},
        {"kk infinite volume",
         [] {
             auto in = kk_defaults();
             in.v = INFINITY;
             return head::chamber_kk(in);
         },
         kNoVolume},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A case passes only if run throws rt::Error with exactly the expected message; any other
        // exception type escapes and fails the test.
        try {
            c.run();
            ADD_FAILURE() << "accepted";
        } catch (const rt::Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The bowl search reaches its objective through whatever the caller hands it, and keeps the
// objective's own value as the miss.
TEST(Chamber, BowlSearchCallsTheGivenObjective) {
    int calls = 0;
    // Forwards to vol_min unchanged and counts the calls.
    const auto counted = [&](double h, double db, double V) {
        ++calls;
        return head::vol_min(h, db, V);
    };
    // The second argument replaces the objective the bowl search uses.
    const Chamber c = head::chamber_kk(kk_defaults(), counted);
    EXPECT_GT(calls, 10);
    EXPECT_EQ(two(c.hb), "12.86");
    // The cap volume: pi*db^2*h/8 + pi*h^3/6.
    EXPECT_NEAR(head::vol_min(1, 2, 0), M_PI * 4 / 8 + M_PI / 6, 1e-12);
    EXPECT_EQ(head::vol_min(1, 2, M_PI * 4 / 8 + M_PI / 6), 0);
}

}  // namespace
