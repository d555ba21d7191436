#pragma once
// The language of the platform's own texts: Qt's dialogs and the figure windows' menu,
// toolbar and print dialog. A program gives it once, at its start (run()).
#include <QString>
#include <string_view>

namespace rt::ui {

// Installs the translations for `language` ("de", "fr"; "en" is the texts' own), replacing
// those of an earlier call: Qt's own, so that the file, colour and message dialogs label their
// fields and buttons in it, and the platform's, which its windows take up at once. Returns
// whether Qt's own translations were found (they are not installed everywhere).
bool use_qt_and_platform_translations(std::string_view language);

// A text of the platform's own windows, given in English, in the language installed.
QString ui_text(const char* english);

}  // namespace rt::ui
