// The French edition's texts.
#include "vado/text_table.hpp"

namespace vado {

// Sets the same fields as the English strings(), here in French; each call returns a new table by
// value.
TextTable strings() {
    TextTable st;
    st.wav_files = "Fichier WAV:";
    st.out_files = "Fichier de sortie [ASCII]:";
    st.print_files = "Fichier de sortie [BMP]:";
    st.frame_ch1 = "Signal gauche:";
    st.frame_ch2 = "Signal droit:";
    st.total_mass = "Poids total [kg]:";
    st.cw_value = "Valeur de Cw:";
    st.frontalA = "Surface frontale [m²]:";
    st.fro_value = "Facteur de résistance au roulement:";
    st.gear_ratio = "Rapport de boite:";
    st.wheel_perim = "Circonference pneu [m]:";
    st.lima = "Nbre de signal (Dynamo/Micro):";
    st.wheel_sens = "Nbre de capteurs (roue):";
    st.roll_sens = "Nbre de capteurs (rouleau):";
    st.add_par = "Ajouter aux commentaires";
    st.add_wav = "Ajouter fichier Wav aux commentaires";
    st.filt_length = "Longueur du filtre [s]:";
    st.cut_Vmax = "Dessiner courbe -> Vmax";
    st.cut_File = "Manipuler fichier WAV manuellement";
    st.total_tork = "Moment d'inertie [kgm]:";
    st.cylin_perim = "Circonference rouleau [m]:";
    st.air_temp = "Température air [°C]";
    st.air_pres = "Pression atmosphérique [mbar]";
    st.min_rpm = "Minimum T/MN:";
    st.max_rpm = "Maximum T/MN:";
    st.push_sdiag = "Calculer courbes >>";
    st.frame_xaxis = "Axe - X";
    st.frame_yaxis = "Axe - Y";
    st.fig_diag = "Courbes";
    st.wb_sdiag = "Calcul des Courbes";
    st.set_color = "Couleur";
    st.comment = "Commentaires";
    st.wait = "Veuillez patienter.";
    st.get_file = "...";
    st.file_not_f = "Fichier introuvable:";
    st.file_error = "Erreur de fichier";
    st.file_overw = "Voulez-vous vraiment écraser le fichier WAV ?";
    st.error_num2s = "Mauvais format de ";
    // Compared against the dialog's answer in tire_lists.cpp: only this exact text means yes, with
    // "Non" as the other choice.
    st.yes = "Oui";
    st.no = "Non";
    st.accept = "Accepter";
    st.cancel = "Abandonner";
    st.load = "Charger";
    st.save = "Sauver";
    st.sup_file = "Fichier D'Image (*.bmp,*,jpg,*.png,*.pdf)";
    st.wav_file = "Fichier WAV (*.wav)";
    st.asc_file = "Fichier ASCII (*.txt)";
    st.all_file = "Tous les Fichiers (*.*)";
    st.cfg_file = "Fichier CFG (*.cfg)";
    st.par_file = "Fichier de parametres";
    st.cut_next = "Après";
    st.cut_done = "Okay";
    st.clear_cache = "Supprimer mémoire";
    // Wwheelcalc names the calculator window; the next three return as its edits' tooltips, each
    // followed by a unit in brackets.
    st.Wwheelcalc = "Calculatrice De Circonférence De Pneu";
    st.Wtirewidth = "Largeur De Pneu";
    st.Waspectrat = "Allongement";
    st.Wwheelsize = "Taille De Jante";
    st.Wtiresize = "Taille De Pneu";
    st.Wwheellist = "Liste De Pneu";
    st.Wtirename = "Nom";
    st.Wtirecirc = "Circ.";
    st.Wtirerm = "Enlevez";
    st.Wtireadd = "Ajoutez";
    // Gearing list window name and column labels, reached through kGearing's member pointers;
    // Gname labels the first column, which the list is sorted by.
    st.Ggearlist = "Liste De Rapport De Boite";
    st.Ggear = "Vitesse";
    st.Gtype = "Type";
    st.Gname = "Véhicule";
    st.Gratio = "Rapport";
    st.printfig = "Screenshot";
    st.exportascii = "Exportation vers l'ASCII";
    st.meanvis = "Moyenne";
    // Both questions follow the record's text on a new line, and the dialog's title puts the
    // list's name between ¿ and ?.
    st.delask = "L'entrée doit-elle être éliminée vraiment de la liste ?";
    st.addask = "L'entrée doit-elle être ajoutée dans la liste?";
    st.titcut = "Choix de l'intervalle de temps.";
    st.titera = "Elliminieren les dérangements.";
    // The entry order matches the English edition: popup_sig1 leaves out Ignition, popup_sig2 the
    // drum, popup_sig3 the wheel sensors and popup_sig4 Dynamo/Micro.
    st.popup_sig = padded_list(
        22, {"Dynamo/Micro", "Capteur de roue", "Rouleau d'inertie", "Ignition", "Off"});
    st.popup_sig1 =
        padded_list(22, {"Dynamo/Micro", "Capteur de roue", "Rouleau d'inertie", "Off"});
    st.popup_sig2 = padded_list(22, {"Dynamo/Micro", "Capteur de roue", "Ignition", "Off"});
    st.popup_sig3 = padded_list(22, {"Dynamo/Micro", "Rouleau d'inertie", "Ignition", "Off"});
    st.popup_sig4 = padded_list(22, {"Capteur de roue", "Rouleau d'inertie", "Ignition", "Off"});
    // padded_list gets 14 and 26 here for the axis lists, where the English edition passes 15 and
    // 22.
    st.popup_xaxis =
        padded_list(14, {"tr/min [1/min]", "Temps [s]", "Distance [m]", "Vitesse [km/s]"});
    st.popup_yaxis = padded_list(
        26, {"Puissance [CV]/Couple [Nm]", "Puissance [kW]/Couple [Nm]", "Puissance [CV]",
             "Puissance [kW]", "Couple [Nm]", "Vitesse [km/s]", "Acceleration [m/s]", "Temps [s]",
             "Distance [m]", "tr/min [1/min]", "Rapport de boite  [1/1]"});
    return st;
}

// Returns this edition's code; only one edition file can be linked, since each defines strings,
// edition_language and edition_messages.
std::string_view edition_language() {
    return "fr";
}

// The {1} and {2} slots stay untranslated: filled puts the window's Tag in {1} and, for
// window_lacks, the control's Tag in {2}.
EditionMessages edition_messages() {
    EditionMessages m;
    m.no_common_range = "Les essais cochés n'ont pas de plage commune.";
    m.main_window_closed =
        "La fenêtre principale \"" + std::string(kProgramTitle) +
        "\" est nécessaire pour cela, mais elle a été fermée. Relancez le programme.";
    m.window_closed = "La fenêtre \"{1}\" n'est pas ouverte.";
    m.window_lacks = "La fenêtre \"{1}\" n'a pas d'élément \"{2}\".";
    m.recording_gone = "La fenêtre d'édition ne contient plus son enregistrement.";
    m.channel_choice = "Le canal doit être 1, 2 ou [1 2].";
    // The adjacent literals join into one string at compile time.
    m.unwritable_rate =
        "La fréquence d'échantillonnage de l'enregistrement ne peut pas être "
        "enregistrée dans un fichier WAV.";
    m.no_speed = "Le canal d'impulsions ne donne aucune vitesse.";
    return m;
}

}  // namespace vado
