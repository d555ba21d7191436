/*
 * Tests the graphics object tree held by tree(). Figures, axes, lines and controls are made
 * through free functions, their properties are read and written with get and set, and they are
 * searched with findobj. Further tests cover the current figure and axes, root defaults, unit
 * conversion, automatic limits and ticks, program data and observers. The fixture resets the tree
 * before each test, so figure handles start again from 1 and no objects or root defaults carry
 * over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"

namespace {

using namespace rt::gfx;

class ObjectTree : public ::testing::Test {
  protected:
    void SetUp() override { tree().reset(); }
};

// Fails first on a length mismatch, then compares element by element within tol; streaming the
// index makes a failure name the element.
void expect_near(const Value& v, std::vector<double> want, double tol = 1e-9) {
    ASSERT_EQ(v.numbers().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(v.numbers()[i], want[i], tol) << i;
}

// Property names match in any case and by any unique prefix ("Render" gives Renderer,
// "paperorient" gives PaperOrientation). Enumerated values are stored in their full spelling: "a4"
// becomes "A4" and "land" becomes "landscape".
TEST_F(ObjectTree, PropertiesKeepWhatWasSetAndReadByAnyCaseOrPrefix) {
    Handle f =
        figure({{"NumberTitle", "off"}, {"Name", "QOR Vado V0.1.19"}, {"Tag", "Main Figure"}});
    EXPECT_EQ(get(f, "name").text(), "QOR Vado V0.1.19");
    EXPECT_EQ(get(f, "NUMBERTITLE").text(), "off");
    set(f, {{"Render", "painters"}, {"PaperType", "a4"}, {"paperorient", "land"}});
    EXPECT_EQ(get(f, "Renderer").text(), "painters");
    EXPECT_EQ(get(f, "PaperType").text(), "A4");
    EXPECT_EQ(get(f, "PaperOrientation").text(), "landscape");
    Handle c = uicontrol(f, {{"Style", "edit"}, {"String", "200.0"}, {"Units", "Pixel"}});
    EXPECT_EQ(get(c, "Units").text(), "pixels");
    EXPECT_EQ(get(c, "Type").text(), "uicontrol");
    // unknown and ambiguous names, bad enumerated values
    EXPECT_THROW(get(f, "Nonsense"), rt::Error);
    // "Paper" begins several property names, so it is refused as ambiguous.
    EXPECT_THROW(get(f, "Paper"), rt::Error);
    EXPECT_THROW(set(c, {{"Enable", "sometimes"}}), rt::Error);
    // A refused set keeps the old value, so Enable still reads its default "on".
    EXPECT_EQ(get(c, "Enable").text(), "on");
    set(c, {{"Enable", "inact"}});
    EXPECT_EQ(get(c, "Enable").text(), "inactive");
    // colours by letter are kept as RGB
    set(c, {{"BackgroundColor", "b"}});
    // The colour letter "b" is stored and read back as the triple [0 0 1].
    expect_near(get(c, "BackgroundColor"), {0, 0, 1});
}

// Figures take window numbers 1, 2, … in order, while other objects take handles above 1e6, so the
// two kinds never collide.
TEST_F(ObjectTree, HandlesAreWindowNumbersAndNeverReused) {
    Handle f1 = figure(), f2 = figure();
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(f2, 2);
    Handle ax = axes(f1);
    EXPECT_NE(ax, 3);
    EXPECT_GT(ax, 1e6);
    close(f2);
    // After f2 is closed the next figure is 3, not 2, and the closed handle throws.
    EXPECT_EQ(figure(), 3);
    EXPECT_THROW(get(f2, "Name"), rt::Error);
}

TEST_F(ObjectTree, ChildrenAndSearchesAreNewestFirst) {
    Handle f = figure();
    Handle ax = axes(f, {{"Tag", "A"}});
    Handle l1 = line(ax, {{"Tag", "run"}});
    Handle l2 = line(ax, {{"Tag", "run"}});
    Handle l3 = line(ax, {{"Tag", "other"}});
    title(ax, "Title");
    xlabel(ax, "x");
    // Children lists the newest first, and the title and label objects are not among them.
    EXPECT_EQ(get(ax, "Children").numbers(), (std::vector<double>{l3, l2, l1}));
    EXPECT_EQ(findobj(ax, {{"Tag", "run"}}), (std::vector<Handle>{l2, l1}));
    // findobj without a starting object searches the whole tree.
    EXPECT_EQ(findobj({{"Tag", "run"}}), (std::vector<Handle>{l2, l1}));
    set(findobj({{"Tag", "run"}}), {{"Visible", "off"}});
    // get on a vector of handles gives one Value per handle, in the order given.
    auto visible = get(std::vector<Handle>{l1, l2, l3}, "Visible");
    ASSERT_EQ(visible.size(), 3u);
    EXPECT_EQ(visible[0].text() + visible[1].text() + visible[2].text(), "offoffon");
    // ANDed criteria, exact and case-sensitive text, missing properties do not match
    set(l1, {{"Color", {1, 0, 0}}});
    // Criteria are ANDed; only l1 has both the Tag and the exact colour.
    EXPECT_EQ(findobj({{"Tag", "run"}, {"Color", {1, 0, 0}}}), (std::vector<Handle>{l1}));
    EXPECT_TRUE(findobj({{"Tag", "RUN"}}).empty());
    // Lines have no Style property, so the criterion excludes them instead of throwing.
    EXPECT_TRUE(findobj({{"Style", "edit"}}).empty());
    // a search by Name finds windows only; a search from an object includes it
    set(f, {{"Name", "Head Plot"}});
    // A Name search returns only the figure.
    EXPECT_EQ(findobj({{"Name", "Head Plot"}}), (std::vector<Handle>{f}));
    // A search from ax includes ax itself, because its own Tag matches.
    EXPECT_EQ(findobj(ax, {{"Tag", "A"}}), (std::vector<Handle>{ax}));
    // titles and labels are not content
    EXPECT_TRUE(findobj(ax, {{"String", "Title"}}).empty());
    // Title holds the text object's handle, read as a number and passed back to get.
    EXPECT_EQ(get(get(ax, "Title").number(), "String").text(), "Title");
}

// gcf is the newest figure unless another one is chosen. gca makes axes on demand and records them
// as the figure's CurrentAxes.
TEST_F(ObjectTree, CurrentWindowAndAxes) {
    Handle f1 = figure();
    Handle a1 = axes(f1);
    Handle f2 = figure();
    EXPECT_EQ(gcf(), f2);
    Handle a2 = gca();  // made on demand
    EXPECT_EQ(get(f2, "CurrentAxes").number(), a2);
    figure(f1);
    EXPECT_EQ(gcf(), f1);
    EXPECT_EQ(gca(), a1);
    // Parent 0 places the line in the current axes, which is a1 after figure(f1).
    Handle l = line(0, {{"XData", {1, 2}}, {"YData", {3, 4}}});
    EXPECT_EQ(get(l, "Parent").number(), a1);
    set(kRoot, {{"CurrentFigure", f2}});
    EXPECT_EQ(gca(), a2);
    close(f2);
    // Closing the current figure makes the remaining f1 current.
    EXPECT_EQ(gcf(), f1);
}

TEST_F(ObjectTree, ClfCloseDeleteAndHold) {
    Handle f = figure({{"Name", "keep"}});
    Handle ax = axes(f);
    uicontrol(f);
    line(ax);
    // clf deletes every child, including axes, but keeps the figure's own properties such as Name.
    clf(f);
    EXPECT_TRUE(get(f, "Children").is_empty());
    EXPECT_EQ(get(f, "Name").text(), "keep");
    EXPECT_FALSE(tree().exists(ax));
    Handle ax2 = axes(f);
    EXPECT_FALSE(is_held(ax2));
    hold(ax2, true);
    EXPECT_TRUE(is_held(ax2));
    Handle l = line(ax2);
    // remove takes a list of handles, and the line leaves its axes' Children.
    remove({l});
    EXPECT_TRUE(get(ax2, "Children").is_empty());
    figure();
    close_all();
    EXPECT_TRUE(tree().figures().empty());
    // After close_all the current figure is 0, meaning none.
    EXPECT_EQ(tree().current_figure(), 0);
}

// A root property Default<Type><Property> gives the starting value of that property for objects
// made afterwards.
TEST_F(ObjectTree, RootDefaultsApplyToNewObjects) {
    set(kRoot, {{"DefaultFigurePaperType", "A4"},
                {"DefaultFigureUnits", "centimeters"},
                {"DefaultFigurePaperUnits", "centimeters"}});
    Handle f = figure();
    EXPECT_EQ(get(f, "Units").text(), "centimeters");
    EXPECT_EQ(get(f, "PaperType").text(), "A4");
    EXPECT_EQ(get(f, "PaperUnits").text(), "centimeters");
    // the factory paper position [0.25 2.5 8 6] inches, now in centimetres
    expect_near(get(f, "PaperPosition"), {0.635, 6.35, 20.32, 15.24});
    set(kRoot, {{"DefaultUIcontrolUnits", "normalized"}});
    Handle c = uicontrol(f, {{"Position", {0.1, 0.2, 0.3, 0.4}}});
    EXPECT_EQ(get(c, "Units").text(), "normalized");
    expect_near(get(c, "Position"), {0.1, 0.2, 0.3, 0.4});
    // Default names also match in any case: "DefaultUIcontrolUnits" was set and
    // "DefaultUicontrolUnits" is read.
    EXPECT_EQ(get(kRoot, "DefaultUicontrolUnits").text(), "normalized");
    // lists start at their first row
    EXPECT_EQ(get(uicontrol(f, {{"Style", "popupmenu"}}), "Value").number(), 1);
    EXPECT_EQ(get(uicontrol(f, {{"Style", "checkbox"}}), "Value").number(), 0);
}

// Root defaults are checked and normalised when set, just like the property itself.
TEST_F(ObjectTree, RootDefaultsAreCheckedWhenSet) {
    set(kRoot, {{"DefaultFigurePaperType", "a4"}, {"DefaultAxesColor", "w"}});
    EXPECT_EQ(get(kRoot, "DefaultFigurePaperType").text(), "A4");
    expect_near(get(kRoot, "DefaultAxesColor"), {1, 1, 1});
    // a value the property does not take is refused at once, not at every later creation
    EXPECT_THROW(set(kRoot, {{"DefaultFigureUnits", "furlongs"}}), rt::Error);
    EXPECT_THROW(set(kRoot, {{"DefaultUicontrolEnable", "sometimes"}}), rt::Error);
    Handle f = figure();
    // The refused defaults left the factory values, pixels and "on".
    EXPECT_EQ(get(f, "Units").text(), "pixels");
    EXPECT_EQ(get(uicontrol(f), "Enable").text(), "on");
}

// Pairs in one set apply left to right, so Units before Position means the position is read in the
// new units. Changing Units alone converts the stored position.
TEST_F(ObjectTree, UnitConversionsFollowTheOrderOfPairs) {
    Handle f = figure({{"Units", "pixels"}, {"Position", {100, 100, 960, 480}}});
    // Units before Position: the position is taken in the new units
    set(f, {{"Units", "centimeters"}, {"Position", {2.54, 2.54, 25.4, 12.7}}});
    set(f, {{"Units", "pixels"}});
    // 2.54 cm is 1 in, which is 96 pixels, so [2.54 2.54 25.4 12.7] cm gives [96 96 960 480] px.
    // At 72 points per inch the same position is [72 72 720 360].
    expect_near(get(f, "Position"), {96, 96, 960, 480});
    set(f, {{"Units", "inches"}});
    expect_near(get(f, "Position"), {1, 1, 10, 5});
    set(f, {{"Units", "points"}});
    expect_near(get(f, "Position"), {72, 72, 720, 360});
    Handle c = uicontrol(f, {{"Units", "normalized"}, {"Position", {0.5, 0.25, 0.25, 0.5}}});
    set(c, {{"Units", "pixels"}});
    // A normalized position scales against the figure's 960×480 px: 0.5×960=480, 0.25×480=120,
    // 0.25×960=240 and 0.5×480=240.
    expect_near(get(c, "Position"), {480, 120, 240, 240});
    Handle ax = axes(f, {{"Position", {0.1, 0.1, 0.5, 0.5}}});
    set(ax, {{"Units", "pixels"}});
    // These axes got no Units and their position was taken as fractions of the figure: 0.1×960=96,
    // 0.1×480=48, 0.5×960=480, 0.5×480=240.
    expect_near(get(ax, "Position"), {96, 48, 480, 240});
    // paper units convert the stored paper position
    set(f, {{"PaperUnits", "inches"}, {"PaperPosition", {0.25, 0.25, 11.1, 7.7}}});
    set(f, {{"PaperUnits", "centimeters"}});
    // 11.1 in × 2.54 = 28.194 cm and 7.7 in × 2.54 = 19.558 cm.
    expect_near(get(f, "PaperPosition"), {0.635, 0.635, 28.194, 19.558});
    set(f, {{"PaperType", "A4"}, {"PaperOrientation", "landscape"}, {"PaperUnits", "normalized"}});
    // Normalized paper units divide by the paper size, which is 29.7 × 21.0 cm for A4 in
    // landscape.
    expect_near(get(f, "PaperPosition"),
                {0.635 / 29.7, 0.635 / 21.0, 28.194 / 29.7, 19.558 / 21.0});
    set(f, {{"PaperUnits", "centimeters"}});
    expect_near(get(f, "PaperSize"), {29.7, 21.0});
}

// Automatic limits round the data outward to tick steps: y data from 0.3 to 77 gives YLim [0 80]
// with steps of 10.
TEST_F(ObjectTree, LimitsAndTicks) {
    Handle ax = axes(figure());
    line(ax, {{"XData", {0, 80}}, {"YData", {0.3, 77}}});
    expect_near(get(ax, "XLim"), {0, 80});
    expect_near(get(ax, "XTick"), {0, 10, 20, 30, 40, 50, 60, 70, 80});
    expect_near(get(ax, "YLim"), {0, 80});
    // NaN points are skipped, so the second line widens XLim only to 500.
    line(ax, {{"XData", {NAN, 500}}, {"YData", {NAN, -3}}});
    expect_near(get(ax, "XLim"), {0, 500});
    set(ax, {{"XLim", {1, 2}}});
    EXPECT_EQ(get(ax, "XLimMode").text(), "manual");
    expect_near(get(ax, "XLim"), {1, 2});
    expect_near(get(ax, "XTick"), {1, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2});
    set(ax, {{"XTick", std::vector<double>{}}});
    EXPECT_TRUE(get(ax, "XTick").is_empty());
    // Decreasing limits are refused.
    EXPECT_THROW(set(ax, {{"YLim", {2, 1}}}), rt::Error);
    set(ax, {{"XLimMode", "auto"}});
    expect_near(get(ax, "XLim"), {0, 500});
}

// Records each observer call as text so the whole sequence can be compared at once.
struct Log : TreeObserver {
    std::vector<std::string> events;
    // created gets only a handle, so the type is looked up in the tree; deleted receives the type
    // as an argument.
    void created(Handle h) override { events.push_back("created " + type_name(tree().type_of(h))); }
    void deleted(Handle, Type t) override { events.push_back("deleted " + type_name(t)); }
    void changed(Handle, const std::string& p) override { events.push_back("changed " + p); }
};

// Program data is held by a shared pointer inside a Value, compared by identity and released when
// its window closes.
TEST_F(ObjectTree, AppDataIsSharedWithoutACopyAndGoesWithItsObject) {
    const Handle f = figure();
    auto samples = std::make_shared<const std::vector<double>>(1000, 0.5);
    setappdata(f, "samples", Value::program_data(samples));
    setappdata(f, "rate", 8820.0);

    {
        const Value kept = getappdata(f, "samples");
        // program_data<T> returns the stored pointer itself, and asking for the wrong type gives
        // null.
        EXPECT_EQ(kept.program_data<std::vector<double>>(), samples);  // the same data, not a copy
        EXPECT_EQ(kept.program_data<std::string>(), nullptr);
        EXPECT_FALSE(kept.is_empty());
        EXPECT_TRUE(kept.text().empty());
        // Program data is not a number, so number() throws, while text() is empty.
        EXPECT_THROW(kept.number(), rt::Error);
        EXPECT_EQ(kept, getappdata(f, "samples"));
        // A copy with equal contents is a different pointer and so a different value.
        EXPECT_NE(kept, Value::program_data(std::make_shared<const std::vector<double>>(*samples)));
        EXPECT_EQ(getappdata(f, "rate").number(), 8820);
        EXPECT_TRUE(getappdata(f, "none").is_empty());
        // A null pointer makes an empty value.
        EXPECT_TRUE(Value::program_data(std::shared_ptr<const int>()).is_empty());
        // the program's data is no property: a search by it finds nothing
        EXPECT_TRUE(findobj({{"samples", kept}}).empty());
    }

    // The weak pointer shows when the last owner lets go: after samples.reset the window alone
    // keeps the data alive until close.
    const std::weak_ptr<const std::vector<double>> watch = samples;
    samples.reset();
    rmappdata(f, "rate");
    EXPECT_TRUE(getappdata(f, "rate").is_empty());
    EXPECT_FALSE(watch.expired());
    close(f);
    EXPECT_TRUE(watch.expired());  // freed with its window
    EXPECT_THROW(getappdata(f, "samples"), rt::Error);
    EXPECT_THROW(setappdata(f, "samples", 1.0), rt::Error);
}

// set reports the full name "String" although "str" was given, appdata changes produce no events,
// and closing reports the child before the figure.
TEST_F(ObjectTree, ObserverHearsEveryChange) {
    Log log;
    tree().add_observer(&log);
    Handle f = figure();
    Handle c = uicontrol(f);
    set(c, {{"str", "x"}});
    setappdata(f, "kept", 1.0);  // data of the program's own is nothing to show
    rmappdata(f, "kept");
    close(f);
    tree().remove_observer(&log);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"created figure", "created uicontrol", "changed String",
                                        "deleted uicontrol", "deleted figure"}));
}

}  // namespace
