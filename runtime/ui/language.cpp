#include "runtime/ui/language.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>
#include <map>
#include <string>

namespace rt::ui {

namespace {

// The context under which the platform's texts are looked up.
constexpr const char* kContext = "rt::ui";

// The platform's own texts by their English text, in one table per language.
using Texts = std::map<std::string, const char*, std::less<>>;

// Every language the platform's windows speak besides English, by its code: a new language is
// a new table here.
const std::map<std::string, Texts, std::less<>>& platform_texts() {
    static const std::map<std::string, Texts, std::less<>> by_language{
        {"de",
         {
             {"&File", "&Datei"},
             {"Print to file\u2026", "In Datei drucken\u2026"},
             {"Print to file", "In Datei drucken"},
             {"Close", "Schließen"},
             {"Zoom In", "Vergrößern"},
             {"Zoom Out", "Verkleinern"},
             {"Restore", "Wiederherstellen"},
             {"PNG Image", "PNG-Bild"},
             {"JPEG Image", "JPEG-Bild"},
             {"BMP Image", "BMP-Bild"},
             {"TIFF Image", "TIFF-Bild"},
             {"PS Files", "PS-Dateien"},
             {"PDF Files", "PDF-Dateien"},
             {"All Files", "Alle Dateien"},
         }},
        {"fr",
         {
             {"&File", "&Fichier"},
             {"Print to file\u2026", "Imprimer dans un fichier\u2026"},
             {"Print to file", "Imprimer dans un fichier"},
             {"Close", "Fermer"},
             {"Zoom In", "Zoom avant"},
             {"Zoom Out", "Zoom arrière"},
             {"Restore", "Restaurer"},
             {"PNG Image", "Image PNG"},
             {"JPEG Image", "Image JPEG"},
             {"BMP Image", "Image BMP"},
             {"TIFF Image", "Image TIFF"},
             {"PS Files", "Fichiers PS"},
             {"PDF Files", "Fichiers PDF"},
             {"All Files", "Tous les fichiers"},
         }},
    };
    return by_language;
}

// Looks the platform's texts up the way Qt looks up its own, so that one installation serves
// both and the windows hear of a change as Qt's widgets do.
class PlatformTranslator : public QTranslator {
  public:
    explicit PlatformTranslator(const Texts& texts) : texts_(texts) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override {
        if (!context || std::strcmp(context, kContext) != 0 || !source) return {};
        auto it = texts_.find(std::string_view(source));
        return it == texts_.end() ? QString() : QString::fromUtf8(it->second);
    }

  private:
    const Texts& texts_;
};

}  // namespace

bool use_qt_and_platform_translations(std::string_view language) {
    static QTranslator* qt = nullptr;
    static QTranslator* platform = nullptr;
    for (QTranslator** t : {&qt, &platform}) {
        if (!*t) continue;
        QCoreApplication::removeTranslator(*t);
        delete *t;
        *t = nullptr;
    }
    const auto& tables = platform_texts();
    if (auto it = tables.find(language); it != tables.end()) {
        platform = new PlatformTranslator(it->second);
        QCoreApplication::installTranslator(platform);
    }
    if (language.empty() || language == "en") return false;
    auto* t = new QTranslator;
    // "qt_<language>" gathers the translations of every Qt module that has them
    if (!t->load(QLocale(QString::fromUtf8(language.data(), qsizetype(language.size()))), "qt", "_",
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qt = t;
    return true;
}

QString ui_text(const char* english) {
    return QCoreApplication::translate(kContext, english);
}

}  // namespace rt::ui
