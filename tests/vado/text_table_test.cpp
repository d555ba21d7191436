// The edition's text table: exact texts, list rows and their padding widths.
#include <gtest/gtest.h>

#include <set>

#include "runtime/numeric/text_number.hpp"
#include "vado/text_table.hpp"
#include "vado_fixture.hpp"

namespace {

using vado_test::by_edition;

// Expected text of one field in each of the three editions. Only the edition the test was built
// for is compared.
struct TextCase {
    const char* field;
    const char* de;
    const char* en;
    const char* fr;
};

// Compared exactly, including punctuation, trailing periods, and the degree and superscript signs,
// which some editions carry and others do not.
const TextCase kTexts[] = {
    {"wait", "Bitte warten", "Pleas wait.", "Veuillez patienter."},
    {"air_temp", "Luft Temperatur [°C]", "Air Temperatur [C]", "Température air [°C]"},
    {"error_num2s", "Fehlerhaftes Zahlenformat von ", "Wrong Format of ", "Mauvais format de "},
    {"frontalA", "Stirnfläche [m²]:", "Frontal Area [m]:", "Surface frontale [m²]:"},
    {"total_tork",
     "Trägheitsmoment Rolle [kgm²]:", "Moment of Inertia [kgm]:", "Moment d'inertie [kgm]:"},
    {"titera", "Ausradieren der Störungen.", "Rub out the disturbances.",
     "Elliminieren les dérangements."},
    {"sup_file", "Unterstützte Bild Dateien (*.bmp,*,jpg,*.png,*.pdf)",
     "Supported Image Files (*.bmp,*,jpg,*.png,*.pdf)",
     "Fichier D'Image (*.bmp,*,jpg,*.png,*.pdf)"},
    {"file_overw", "Soll die Datei wirklich überschrieben werden?", "Overwriting WAV File?",
     "Voulez-vous vraiment écraser le fichier WAV ?"},
    {"print_files", "Screenshot Datei:", "Screenshot File:", "Fichier de sortie [BMP]:"},
    {"roll_sens", "Rollen Sensoren:", "Drum Sensors #:", "Nbre de capteurs (rouleau):"},
    {"get_file", "...", "...", "..."},
    {"cut_done", "Fertig", "Done", "Okay"},
    {"Wwheelcalc", "Reifenumfang Rechner", "Tyre Circumference Calculator",
     "Calculatrice De Circonférence De Pneu"},
    {"addask", "Soll der Eintrag der Liste hinzugefügt werden?",
     "Really add this entry to the list?", "L'entrée doit-elle être ajoutée dans la liste?"},
    {"fro_value", "Rollwiderstandsbeiwert:", "Rolling Friction Coefficient:",
     "Facteur de résistance au roulement:"},
};

TEST(TextTable, TextsStandExactlyAsWritten) {
    const auto st = vado::strings();
    // by_edition picks the column of the edition under test, and text_field looks the field up by
    // name.
    for (const auto& c : kTexts)
        EXPECT_EQ(vado::text_field(st, c.field).text(), by_edition(c.de, c.en, c.fr)) << c.field;
    // The error prefix ends in a space, so a label can be appended directly when a message is
    // built.
    EXPECT_EQ(st.error_num2s.back(), ' ');
}

TEST(TextTable, HasTheSameEightyTwoFieldsInEveryEdition) {
    const auto st = vado::strings();
    const auto& names = vado::text_field_names();
    EXPECT_EQ(names.size(), 82u);
    // The set has as many names as the list, which shows that no field name appears twice.
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), 82u);
    // Every field has text in the edition under test.
    for (auto name : names) EXPECT_FALSE(vado::text_field(st, name).is_empty()) << name;
    // An unknown field name throws instead of returning an empty value.
    EXPECT_THROW(vado::text_field(st, "frame_files"), rt::Error);
}

// Rows are stored unpadded here. The edition's width is the length that each delivered row must
// have after padding.
struct ListCase {
    const char* field;
    int de, en, fr;  // widths in characters
    std::vector<std::string> rows_de, rows_en, rows_fr;
};

TEST(TextTable, ListRowsArePaddedToTheEditionsWidthInCharacters) {
    const std::vector<ListCase> lists{
        {"popup_sig",
         19,
         22,
         22,
         {"Lichtmaschine/Micro", "Radsensoren", "Trägheitsrolle", "Zündzange", "Aus"},
         {"Dynamo/Micro", "Wheel Sensors", "Inertia Drum", "Ignition", "Off"},
         {"Dynamo/Micro", "Capteur de roue", "Rouleau d'inertie", "Ignition", "Off"}},
        {"popup_sig1",
         19,
         22,
         22,
         {"Lichtmaschine/Micro", "Radsensoren", "Trägheitsrolle", "Aus"},
         {"Dynamo/Micro", "Wheel Sensors", "Inertia Drum", "Off"},
         {"Dynamo/Micro", "Capteur de roue", "Rouleau d'inertie", "Off"}},
        {"popup_sig2",
         19,
         22,
         22,
         {"Lichtmaschine/Micro", "Radsensoren", "Zündzange", "Aus"},
         {"Dynamo/Micro", "Wheel Sensors", "Ignition", "Off"},
         {"Dynamo/Micro", "Capteur de roue", "Ignition", "Off"}},
        {"popup_sig3",
         19,
         22,
         22,
         {"Lichtmaschine/Micro", "Trägheitsrolle", "Zündzange", "Aus"},
         {"Dynamo/Micro", "Inertia Drum", "Ignition", "Off"},
         {"Dynamo/Micro", "Rouleau d'inertie", "Ignition", "Off"}},
        {"popup_sig4",
         19,
         22,
         22,
         {"Radsensoren", "Trägheitsrolle", "Zündzange", "Aus"},
         {"Wheel Sensors", "Inertia Drum", "Ignition", "Off"},
         {"Capteur de roue", "Rouleau d'inertie", "Ignition", "Off"}},
        {"popup_xaxis",
         22,
         15,
         14,
         {"RPM [1/min]", "Zeit [s]", "Strecke [m]", "Geschwindigkeit [km/h]"},
         {"RPM [1/min]", "Time [s]", "Distance [m]", "Velocity [km/h]"},
         {"tr/min [1/min]", "Temps [s]", "Distance [m]", "Vitesse [km/s]"}},
        {"popup_yaxis",
         26,
         22,
         26,
         {"Leistung[PS]/Drehm[Nm]", "Leistung[kW]/Drehm[Nm]", "Leistung [PS]", "Leistung [kW]",
          "Drehmoment [Nm]", "Geschwindigkeit [km/h]", "Beschleunigung [m/s²]", "Zeit [s]",
          "Strecke [m]", "RPM [1/min]", "Getriebe Übersetzung [1/1]"},
         {"Power [PS]/Torque [Nm]", "Power [kW]/Torque [Nm]", "Power [PS]", "Power [kW]",
          "Torque [Nm]", "Velocity [km/h]", "Acceleration [m/s]", "Time [s]", "Distance [m]",
          "RPM [1/min]", "Gear Ration [1/1]"},
         {"Puissance [CV]/Couple [Nm]", "Puissance [kW]/Couple [Nm]", "Puissance [CV]",
          "Puissance [kW]", "Couple [Nm]", "Vitesse [km/s]", "Acceleration [m/s]", "Temps [s]",
          "Distance [m]", "tr/min [1/min]", "Rapport de boite  [1/1]"}},
    };
    const auto st = vado::strings();
    for (const auto& list : lists) {
        // rows() gives the list as separate rows, each padded with trailing spaces.
        const auto rows = vado::text_field(st, list.field).rows();
        // The expected rows are chosen by the same edition as the widths below.
        const auto& expected = vado_test::kEdition == "de"   ? list.rows_de
                               : vado_test::kEdition == "en" ? list.rows_en
                                                             : list.rows_fr;
        const auto width = std::size_t(by_edition(list.de, list.en, list.fr));
        ASSERT_EQ(rows.size(), expected.size()) << list.field;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Counted in characters, not bytes, so a row containing ä or ² has the same width as a
            // plain one.
            EXPECT_EQ(rt::char_count(rows[i]), width) << list.field << " row " << i + 1;
            // Trailing padding is removed before the text is compared, so the padding is checked
            // only through the width above.
            EXPECT_EQ(rt::trim_right(rows[i]), expected[i]) << list.field << " row " << i + 1;
        }
    }
}

TEST(TextTable, EverySourceIsSpelledAlikeInEveryList) {
    const auto st = vado::strings();
    // Row of each source in the full list, and where it appears in the right-channel lists.
    const std::vector<std::pair<const std::vector<std::string>*, std::vector<int>>> lists{
        {&st.popup_sig1, {1, 2, 3, 5}},
        {&st.popup_sig2, {1, 2, 4, 5}},
        {&st.popup_sig3, {1, 3, 4, 5}},
        {&st.popup_sig4, {2, 3, 4, 5}}};
    for (const auto& [rows, sources] : lists)
        for (std::size_t i = 0; i < sources.size(); ++i)
            EXPECT_EQ((*rows)[i], st.popup_sig[std::size_t(sources[i]) - 1]);
}

}  // namespace
