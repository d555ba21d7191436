// The right-channel lists: every source pair through adj_par, the row key, the drum fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "vado/channel_lists.hpp"
#include "vado/text_table.hpp"
#include "vado_fixture.hpp"

namespace {

namespace gfx = rt::gfx;

// What each left choice offers on the right, by source code, and the row chosen when the
// previous right source is not offered.
const std::vector<std::vector<int>> kSources{
    {1, 2, 3, 5}, {1, 2, 4, 5}, {1, 3, 4, 5}, {2, 3, 4, 5}, {1, 2, 3, 4, 5}};
const int kDefaultRow[] = {1, 2, 2, 3, 1};

const std::vector<std::string>& expected_list(const vado::TextTable& st, int left) {
    const std::vector<std::string>* lists[] = {&st.popup_sig1, &st.popup_sig2, &st.popup_sig3,
                                               &st.popup_sig4, &st.popup_sig};
    return *lists[left - 1];
}

class ChannelLists : public vado_test::StartedProgram {
  protected:
    // A user's choice on the left popup, then on the right one.
    void choose(int left, int right) {
        set_value("popup_sig_ch1", left);
        vado::adj_par();
        set_value("popup_sig_ch2", right);
        vado::adj_par();
    }
    void expect_state(int left, int row, const std::string& what) {
        SCOPED_TRACE(what);
        const auto st = vado::strings();
        EXPECT_EQ(prop("popup_sig_ch2", "String").rows(), expected_list(st, left));
        EXPECT_EQ(prop("popup_sig_ch2", "Value").number(), row);
        const int source = kSources[std::size_t(left - 1)][std::size_t(row - 1)];
        const bool drum = left == 3 || source == 3;
        for (const char* tag : {"total_tork_txt", "total_tork", "cylin_perim_txt", "cylin_perim"})
            EXPECT_EQ(prop(tag, "Visible").text(), drum ? "on" : "off") << tag;
        EXPECT_EQ(prop("wheel_sens_txt", "String").text(), drum ? st.roll_sens : st.wheel_sens);
    }
};

TEST_F(ChannelLists, EveryOneOfTheTwentyOnePairsKeepsItsRowAndShowsTheDrumExactlyWithIt) {
    int pairs = 0, drum_pairs = 0;
    for (int left = 1; left <= 5; ++left) {
        for (int row = 1; row <= int(kSources[std::size_t(left - 1)].size()); ++row) {
            choose(left, row);
            expect_state(left, row, "pair " + std::to_string(left) + "/" + std::to_string(row));
            ++pairs;
            drum_pairs += prop("total_tork", "Visible").text() == "on";
        }
    }
    EXPECT_EQ(pairs, 21);
    EXPECT_EQ(drum_pairs, 7);
}

TEST_F(ChannelLists, ChangingTheLeftKeepsTheRightSourceWhereTheNewListOffersIt) {
    for (int left = 1; left <= 5; ++left) {
        const auto& sources = kSources[std::size_t(left - 1)];
        for (int row = 1; row <= int(sources.size()); ++row) {
            for (int next = 1; next <= 5; ++next) {
                choose(left, row);
                set_value("popup_sig_ch1", next);
                vado::adj_par();
                const auto& offered = kSources[std::size_t(next - 1)];
                const auto it =
                    std::find(offered.begin(), offered.end(), sources[std::size_t(row - 1)]);
                const int expected =
                    it == offered.end() ? kDefaultRow[next - 1] : int(it - offered.begin()) + 1;
                expect_state(next, expected,
                             "from " + std::to_string(left) + "/" + std::to_string(row) +
                                 " to left " + std::to_string(next));
            }
        }
    }
}

TEST_F(ChannelLists, NamedCasesOfTheSwitch) {
    // Alternator with the drum, then left off: the drum stays, now at row 3 of the full list.
    choose(1, 3);
    set_value("popup_sig_ch1", 5);
    vado::adj_par();
    expect_state(5, 3, "alternator/drum to off");
    // Then wheel sensors on the left: no drum offered, the right falls back to wheel sensors.
    set_value("popup_sig_ch1", 2);
    vado::adj_par();
    expect_state(2, 2, "off/drum to wheel sensors");
    // Ignition with wheel sensors (row 1), then alternator: wheel sensors become row 2.
    choose(4, 1);
    set_value("popup_sig_ch1", 1);
    vado::adj_par();
    expect_state(1, 2, "ignition/wheel to alternator");
    // Off with off can be chosen.
    choose(5, 5);
    expect_state(5, 5, "off/off");
}

TEST_F(ChannelLists, ALeftValueThatIsNoSourceIsRefusedAndChangesNothing) {
    choose(1, 3);
    set_value("popup_sig_ch1", 7);
    EXPECT_THROW(vado::adj_par(), rt::Error);
    expect_state(1, 3, "after the refusal");
}

TEST(RowKey, CountsCharactersNotBytes) {
    // "Trägh": the a-umlaut counts once, with its code 228.
    EXPECT_EQ(vado::row_key("Trägheitsrolle     "), 84u + 114 + 228 + 103 + 104);
    EXPECT_EQ(vado::row_key("Aus                "), 65u + 117 + 115 + 32 + 32);
    EXPECT_EQ(vado::row_key("Off"), 79u + 102 + 102);
}

TEST(RowKey, TellsEverySourceApartWithinEachListOfTheEdition) {
    const auto st = vado::strings();
    for (int left = 1; left <= 5; ++left) {
        std::vector<std::uint64_t> keys;
        for (const auto& row : expected_list(st, left)) keys.push_back(vado::row_key(row));
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "left " << left;
    }
}

TEST(SourcePair, DecodesTheRightRowThroughTheLeftChoicesList) {
    for (int left = 1; left <= 5; ++left) {
        const auto& sources = kSources[std::size_t(left - 1)];
        for (std::size_t row = 1; row <= sources.size(); ++row)
            EXPECT_EQ(vado::right_source(left, int(row)), sources[row - 1]);
        EXPECT_THROW(vado::right_source(left, int(sources.size()) + 1), rt::Error);
        EXPECT_THROW(vado::right_source(left, 0), rt::Error);
    }
    EXPECT_THROW(vado::right_source(6, 1), rt::Error);
}

}  // namespace
