// The English edition's texts.
#include "vado/text_table.hpp"

namespace vado {

// Fills a fresh TextTable on every call, and callers keep their own copy. tire_lists.cpp reaches
// the list labels, window names and questions through member pointers into it, so a renamed field
// must be renamed in every edition file.
TextTable strings() {
    TextTable st;
    st.wav_files = "WAV file:";
    st.out_files = "Output File [ASCII]:";
    st.print_files = "Screenshot File:";
    st.frame_ch1 = "Left Channel:";
    st.frame_ch2 = "Right Channel:";
    st.total_mass = "Total Weight [kg]:";
    st.cw_value = "Cd Value:";
    st.frontalA = "Frontal Area [m]:";
    st.fro_value = "Rolling Friction Coefficient:";
    st.gear_ratio = "Gear Ratio:";
    st.wheel_perim = "Tyre Circumference [m]:";
    st.lima = "Dynamo/Mic Signal per Rot.:";
    st.wheel_sens = "Wheel Sensors #:";
    st.roll_sens = "Drum Sensors #:";
    st.add_par = "Add Parameter to Comment";
    st.add_wav = "Add Wav File to Comment";
    st.filt_length = "Filter Length [s]:";
    st.cut_Vmax = "Plot Graphs only to Vmax";
    st.cut_File = "Edit WAV File by Hand";
    st.total_tork = "Moment of Inertia [kgm]:";
    st.cylin_perim = "Drum Circumference [m]:";
    st.air_temp = "Air Temperatur [C]";
    st.air_pres = "Air Pressure [mbar]";
    st.min_rpm = "Minimal RPM:";
    st.max_rpm = "Maximal RPM:";
    st.push_sdiag = "Calculate Graphs >>";
    st.frame_xaxis = "X - Axis";
    st.frame_yaxis = "Y - Axis";
    st.fig_diag = "Graphs";
    st.wb_sdiag = "Calculating Graph";
    st.set_color = "Color";
    st.comment = "Comment";
    st.wait = "Pleas wait.";
    st.get_file = "...";
    st.file_not_f = "file not found:";
    st.file_error = "file error";
    st.file_overw = "Overwriting WAV File?";
    st.error_num2s = "Wrong Format of ";
    // confirmed() counts a question as answered yes only when the dialog returns exactly this
    // text, so yes and no must stay different.
    st.yes = "Yes";
    st.no = "No";
    st.accept = "Accept";
    st.cancel = "Cancel";
    st.load = "Load";
    st.save = "Save";
    st.sup_file = "Supported Image Files (*.bmp,*,jpg,*.png,*.pdf)";
    st.wav_file = "WAV Files (*.wav)";
    st.asc_file = "ASCII Files (*.txt)";
    st.all_file = "All Files (*.*)";
    st.cfg_file = "CFG Files (*.cfg)";
    st.par_file = "Parameter File";
    st.cut_next = "Next";
    st.cut_done = "Done";
    st.clear_cache = "Clear Cache";
    st.Wwheelcalc = "Tyre Circumference Calculator";
    // The calculator's edits show Wtirewidth, Waspectrat and Wwheelsize again as tooltips, with "
    // [mm]", " [%]" and " [inch]" appended.
    st.Wtirewidth = "Tyre Width";
    st.Waspectrat = "Aspect Ratio";
    st.Wwheelsize = "Wheel Size";
    st.Wtiresize = "Tyre Size";
    st.Wwheellist = "Tyre List";
    // These label the tire list's four edits. When the add check rejects a field, that field's
    // label, trimmed on the right, starts the error text.
    st.Wtirename = "Name";
    st.Wtirecirc = "Circum.";
    st.Wtirerm = "Remove";
    st.Wtireadd = "Add to List";
    st.Ggearlist = "Gearing List";
    st.Ggear = "Gear";
    st.Gtype = "Type";
    st.Gname = "Vehicle";
    st.Gratio = "Ratio";
    st.printfig = "Screenshot";
    st.exportascii = "Export to ASCII";
    st.meanvis = "Mean";
    // Both questions are shown under the record's ';'-joined text, in a dialog titled with the
    // list's name between ¿ and ?.
    st.delask = "Really remove this entry from the list?";
    st.addask = "Really add this entry to the list?";
    st.titcut = "Selection of the time interval.";
    st.titera = "Rub out the disturbances.";
    // popup_sig1 to popup_sig4 each repeat popup_sig with one entry left out: Ignition, Inertia
    // Drum, Wheel Sensors and Dynamo/Micro in turn. The English and French editions keep this same
    // entry order.
    st.popup_sig =
        padded_list(22, {"Dynamo/Micro", "Wheel Sensors", "Inertia Drum", "Ignition", "Off"});
    st.popup_sig1 = padded_list(22, {"Dynamo/Micro", "Wheel Sensors", "Inertia Drum", "Off"});
    st.popup_sig2 = padded_list(22, {"Dynamo/Micro", "Wheel Sensors", "Ignition", "Off"});
    st.popup_sig3 = padded_list(22, {"Dynamo/Micro", "Inertia Drum", "Ignition", "Off"});
    st.popup_sig4 = padded_list(22, {"Wheel Sensors", "Inertia Drum", "Ignition", "Off"});
    st.popup_xaxis =
        padded_list(15, {"RPM [1/min]", "Time [s]", "Distance [m]", "Velocity [km/h]"});
    st.popup_yaxis =
        padded_list(22, {"Power [PS]/Torque [Nm]", "Power [kW]/Torque [Nm]", "Power [PS]",
                         "Power [kW]", "Torque [Nm]", "Velocity [km/h]", "Acceleration [m/s]",
                         "Time [s]", "Distance [m]", "RPM [1/min]", "Gear Ration [1/1]"});
    return st;
}

// Each edition file defines these same three functions, so a program links exactly one edition,
// and this code tells which one.
std::string_view edition_language() {
    return "en";
}

// {1} and {2} are slots: window_control fills window_closed with the window's Tag, and
// window_lacks with that Tag and the control's Tag.
EditionMessages edition_messages() {
    EditionMessages m;
    m.no_common_range = "The checked runs have no common range.";
    m.main_window_closed =
        "The main window \"" + std::string(kProgramTitle) +
        "\" is needed for this, but it has been closed. Start the program again.";
    m.window_closed = "The window \"{1}\" is not open.";
    m.window_lacks = "The window \"{1}\" has no element \"{2}\".";
    m.recording_gone = "The editor window no longer holds its recording.";
    m.channel_choice = "The channel must be 1, 2 or [1 2].";
    m.unwritable_rate = "The recording's sample rate cannot be written to a WAV file.";
    m.no_speed = "The pulse channel gives no speed.";
    return m;
}

}  // namespace vado
