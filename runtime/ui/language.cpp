#include "runtime/ui/language.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <array>
#include <cstring>
#include <map>
#include <string>

namespace rt::ui {

namespace {

// The context under which the platform's texts are looked up.
constexpr const char* kContext = "rt::ui";

// The platform's own texts in German and French, by their English text.
const std::map<std::string, std::array<const char*, 2>, std::less<>>& platform_texts() {
    static const std::map<std::string, std::array<const char*, 2>, std::less<>> texts{
        {"&File", {"&Datei", "&Fichier"}},
        {"Print to file\u2026", {"In Datei drucken\u2026", "Imprimer dans un fichier\u2026"}},
        {"Print to file", {"In Datei drucken", "Imprimer dans un fichier"}},
        {"Close", {"Schließen", "Fermer"}},
        {"Zoom In", {"Vergrößern", "Zoom avant"}},
        {"Zoom Out", {"Verkleinern", "Zoom arrière"}},
        {"Restore", {"Wiederherstellen", "Restaurer"}},
        {"PNG Image", {"PNG-Bild", "Image PNG"}},
        {"JPEG Image", {"JPEG-Bild", "Image JPEG"}},
        {"BMP Image", {"BMP-Bild", "Image BMP"}},
        {"TIFF Image", {"TIFF-Bild", "Image TIFF"}},
        {"PS Files", {"PS-Dateien", "Fichiers PS"}},
        {"PDF Files", {"PDF-Dateien", "Fichiers PDF"}},
        {"All Files", {"Alle Dateien", "Tous les fichiers"}},
    };
    return texts;
}

// Looks the platform's texts up the way Qt looks up its own, so that one installation serves
// both and the windows hear of a change as Qt's widgets do.
class PlatformTranslator : public QTranslator {
  public:
    explicit PlatformTranslator(std::size_t column) : column_(column) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override {
        if (!context || std::strcmp(context, kContext) != 0 || !source) return {};
        const auto& texts = platform_texts();
        auto it = texts.find(std::string_view(source));
        return it == texts.end() ? QString() : QString::fromUtf8(it->second[column_]);
    }

  private:
    std::size_t column_;
};

}  // namespace

bool use_qt_translations(std::string_view language) {
    static QTranslator* qt = nullptr;
    static QTranslator* platform = nullptr;
    for (QTranslator** t : {&qt, &platform}) {
        if (!*t) continue;
        QCoreApplication::removeTranslator(*t);
        delete *t;
        *t = nullptr;
    }
    if (language == "de" || language == "fr") {
        platform = new PlatformTranslator(language == "de" ? 0 : 1);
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
