// The German edition's texts.
#include "vado/text_table.hpp"

namespace vado {

// Builds the German edition's text table anew at each call. The single texts are set first, then
// the seven popup lists through padded_list, each to the width of its longest row.
// edition_language and edition_messages give this edition's language code and the messages the
// table does not hold, with {1} and {2} marks kept for filled().
TextTable strings() {
    TextTable st;
    st.wav_files = "WAV Datei:";
    st.out_files = "Ausgabe Datei [ASCII]:";
    st.print_files = "Screenshot Datei:";
    st.frame_ch1 = "Linker Kanal:";
    st.frame_ch2 = "Rechter Kanal:";
    st.total_mass = "Gesamt Gewicht [kg]:";
    st.cw_value = "Cw Wert:";
    st.frontalA = "Stirnfläche [m²]:";
    st.fro_value = "Rollwiderstandsbeiwert:";
    st.gear_ratio = "Getriebe Übersetzung:";
    st.wheel_perim = "Reifen Umfang [m]:";
    st.lima = "LiMa/Micro Signale pro Umd.:";
    st.wheel_sens = "Rad Sensoren:";
    st.roll_sens = "Rollen Sensoren:";
    st.add_par = "Parameter zum Kommentar hinzufügen";
    st.add_wav = "Wav Datei zum Kommentar hinzufügen";
    st.filt_length = "Filter Länge [s]:";
    st.cut_Vmax = "Diagramme nur bis Vmax zeigen";
    st.cut_File = "WAV Datei von Hand bearbeiten";
    st.total_tork = "Trägheitsmoment Rolle [kgm²]:";
    st.cylin_perim = "Rollen Umfang [m]:";
    st.air_temp = "Luft Temperatur [°C]";
    st.air_pres = "Luft Druck [mbar]";
    st.min_rpm = "Minimale Drehzahl [RPM]:";
    st.max_rpm = "Maximale Drehzahl [RPM]:";
    st.push_sdiag = "Berechne Diagramm >>";
    st.frame_xaxis = "X - Achse";
    st.frame_yaxis = "Y - Achse";
    st.fig_diag = "Diagramme";
    st.wb_sdiag = "Berechne Diagramm";
    st.set_color = "Farbe";
    st.comment = "Kommentar";
    st.wait = "Bitte warten";
    st.get_file = "...";
    st.file_not_f = "Datei nicht gefunden:";
    st.file_error = "Datei Fehler";
    st.file_overw = "Soll die Datei wirklich überschrieben werden?";
    // The text ends in a blank, so anything written straight after it reads as a separate word.
    st.error_num2s = "Fehlerhaftes Zahlenformat von ";
    st.yes = "Ja";
    st.no = "Nein";
    st.accept = "Übernehmen";
    st.cancel = "Abbrechen";
    st.load = "Laden";
    st.save = "Speichern";
    st.sup_file = "Unterstützte Bild Dateien (*.bmp,*,jpg,*.png,*.pdf)";
    st.wav_file = "WAV Dateien (*.wav)";
    st.asc_file = "ASCII Dateien (*.txt)";
    st.all_file = "Alle Dateien (*.*)";
    st.cfg_file = "CFG Dateien (*.cfg)";
    st.par_file = "Parameter Datei";
    st.cut_next = "Weiter";
    st.cut_done = "Fertig";
    st.clear_cache = "Zwischenspeicher löschen";
    st.Wwheelcalc = "Reifenumfang Rechner";
    st.Wtirewidth = "Reifenbreite";
    st.Waspectrat = "Verhältnis";
    st.Wwheelsize = "Felgengröße";
    st.Wtiresize = "Reifengröße";
    st.Wwheellist = "Reifen Tabelle";
    st.Wtirename = "Name";
    st.Wtirecirc = "Umfang";
    st.Wtirerm = "Entfernen";
    st.Wtireadd = "Hinzufügen";
    st.Ggearlist = "Getriebe Tabelle";
    st.Ggear = "Gang";
    st.Gtype = "Typ";
    st.Gname = "Fahrzeug";
    st.Gratio = "Übersetzung";
    st.printfig = "Screenshot";
    st.exportascii = "ASCII Export";
    st.meanvis = "Mittel";
    st.delask = "Soll der Eintrag wirklich aus der Liste entfernt werden?";
    st.addask = "Soll der Eintrag der Liste hinzugefügt werden?";
    st.titcut = "Auswahl des Zeit-Intervalls.";
    st.titera = "Ausradieren der Störungen.";
    // Width 19 is the length of "Lichtmaschine/Micro", the longest row. Padding counts code
    // points, so "Trägheitsrolle" gets 5 blanks, although its ä takes two bytes in UTF-8.
    st.popup_sig = padded_list(
        19, {"Lichtmaschine/Micro", "Radsensoren", "Trägheitsrolle", "Zündzange", "Aus"});
    // popup_sig1 to popup_sig4 each leave out one of the first four sources of popup_sig. They
    // keep the others in the same order and end with "Aus".
    st.popup_sig1 =
        padded_list(19, {"Lichtmaschine/Micro", "Radsensoren", "Trägheitsrolle", "Aus"});
    st.popup_sig2 = padded_list(19, {"Lichtmaschine/Micro", "Radsensoren", "Zündzange", "Aus"});
    st.popup_sig3 = padded_list(19, {"Lichtmaschine/Micro", "Trägheitsrolle", "Zündzange", "Aus"});
    st.popup_sig4 = padded_list(19, {"Radsensoren", "Trägheitsrolle", "Zündzange", "Aus"});
    // Width 22 is the length of "Geschwindigkeit [km/h]": 15 letters, a blank and 6 characters.
    st.popup_xaxis =
        padded_list(22, {"RPM [1/min]", "Zeit [s]", "Strecke [m]", "Geschwindigkeit [km/h]"});
    // Width 26 is the length of the longest row, "Getriebe Übersetzung [1/1]", counted in code
    // points: 8 + 1 + 11 + 1 + 5.
    st.popup_yaxis = padded_list(
        26, {"Leistung[PS]/Drehm[Nm]", "Leistung[kW]/Drehm[Nm]", "Leistung [PS]", "Leistung [kW]",
             "Drehmoment [Nm]", "Geschwindigkeit [km/h]", "Beschleunigung [m/s²]", "Zeit [s]",
             "Strecke [m]", "RPM [1/min]", "Getriebe Übersetzung [1/1]"});
    return st;
}

std::string_view edition_language() {
    return "de";
}

EditionMessages edition_messages() {
    EditionMessages m;
    m.no_common_range = "Die angekreuzten Läufe haben keinen gemeinsamen Bereich.";
    // The main window is named by kProgramTitle, the title it shows, which is the same in every
    // edition.
    m.main_window_closed =
        "Das Hauptfenster \"" + std::string(kProgramTitle) +
        "\" wird dafür gebraucht, ist aber geschlossen. Starten Sie das Programm neu.";
    // The {1} and {2} marks stay in place until filled() puts in the window's name and the
    // object's tag.
    m.window_closed = "Das Fenster \"{1}\" ist nicht geöffnet.";
    m.window_lacks = "Im Fenster \"{1}\" fehlt das Element \"{2}\".";
    m.recording_gone = "Das Bearbeitungsfenster enthält seine Aufnahme nicht mehr.";
    m.channel_choice = "Der Kanal muss 1, 2 oder [1 2] sein.";
    m.unwritable_rate =
        "Die Abtastrate der Aufnahme lässt sich nicht in einer WAV-Datei speichern.";
    m.no_speed = "Aus dem Impulskanal ergibt sich keine Geschwindigkeit.";
    return m;
}

}  // namespace vado
