#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "runtime/ui/dialogs.hpp"

namespace rt::ui {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QStringList name_filters(const std::vector<FileFilter>& filters) {
    QStringList out;
    for (const auto& f : filters) {
        // Qt takes the patterns from the parentheses; ";" separates several in one row
        QStringList parts;
        for (const QString& p : qs(f.pattern).split(';', Qt::SkipEmptyParts))
            // "all files" means every file here too, also those without a dot in the name
            parts << (p.trimmed() == "*.*" ? QString("*") : p.trimmed());
        QString patterns = parts.join(' ');
        // a label that shows its pattern already ("CFG Files (*.cfg)") keeps one place for it
        QString label = qs(f.label).trimmed();
        const QString shown = "(" + qs(f.pattern).trimmed() + ")";
        if (label.endsWith(shown)) label = label.chopped(shown.size()).trimmed();
        out << (label.isEmpty() ? patterns : label + " (" + patterns + ")");
    }
    return out;
}

// The question Qt's own save dialog asks, in its words and language, about the file the
// caller will write (which may carry an extension that the typed name lacks).
bool replace_confirmed(const QString& file, const QString& title) {
    QMessageBox box(
        QMessageBox::Warning, title,
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QFileInfo(file).fileName()),
        QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Yes;
}

FileChoice file_dialog(bool save, const std::vector<FileFilter>& filters, const std::string& title,
                       const std::string& folder, const ReplaceCheck& replace = {}) {
    QFileDialog d(nullptr, qs(title));
    d.setWindowModality(Qt::ApplicationModal);
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // the dialog's own question would ask about the name as typed, also when the caller asks
    // itself: the question is asked below, once, about the file that will be written
    d.setOption(QFileDialog::DontConfirmOverwrite);
    QString dir = qs(folder);
    d.setDirectory(!dir.isEmpty() && QDir(dir).exists() ? dir : QDir::currentPath());
    QStringList f = name_filters(filters);
    if (!f.isEmpty()) {
        d.setNameFilters(f);
        d.selectNameFilter(f.front());
    }
    // the programs add their own extensions: the dialog must not
    d.setDefaultSuffix(QString());
    for (;;) {
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return FileChoice{};
        QFileInfo info(d.selectedFiles().front());
        QString path = info.absolutePath();
        if (!path.endsWith('/')) path += '/';
        FileChoice choice{false, info.fileName().toStdString(), path.toStdString(),
                          std::size_t(std::max<qsizetype>(0, f.indexOf(d.selectedNameFilter())))};
        if (!save || replace.caller_asks()) return choice;
        const QString written = qs(replace.file(choice));
        // declined: the dialog again, as Qt's own question leaves it
        if (!QFileInfo::exists(written) || replace_confirmed(written, d.windowTitle()))
            return choice;
    }
}

class ProgressWindow : public QWidget {
  public:
    ProgressWindow(double fraction, const std::string& message, const std::string& name) {
        setWindowTitle(qs(name));
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        label_ = new QLabel(this);
        label_->setWordWrap(true);
        label_->setTextFormat(Qt::PlainText);
        bar_ = new QProgressBar(this);
        bar_->setRange(0, 1000);
        bar_->setTextVisible(false);
        layout->addWidget(label_);
        layout->addWidget(bar_);
        resize(360, 90);
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            QRect g = s->availableGeometry();
            move(g.center() - QPoint(180, 45));
        }
        set(fraction, message);
        show();
        repaint();
    }
    void set(double fraction, const std::string& message) {
        double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
        bar_->setValue(int(std::lround(f * 1000)));
        if (!message.empty()) label_->setText(qs(message));
    }

  private:
    QLabel* label_;
    QProgressBar* bar_;
};

}  // namespace

FileChoice QtDialogs::open_file(const std::vector<FileFilter>& filters, const std::string& title,
                                const std::string& folder) {
    return file_dialog(false, filters, title, folder);
}

FileChoice QtDialogs::save_file(const std::vector<FileFilter>& filters, const std::string& title,
                                const std::string& folder, const ReplaceCheck& replace) {
    return file_dialog(true, filters, title, folder, replace);
}

std::optional<Rgb> QtDialogs::color(const Rgb& start) {
    QColorDialog d(QColor::fromRgbF(float(start[0]), float(start[1]), float(start[2])));
    d.setWindowModality(Qt::ApplicationModal);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    QColor c = d.selectedColor();
    if (!c.isValid()) return std::nullopt;
    return Rgb{c.redF(), c.greenF(), c.blueF()};
}

std::string QtDialogs::question(const std::string& message, const std::string& title,
                                const std::string& button1, const std::string& button2,
                                const std::string& default_button) {
    // The platform's question dialog: its margins, its icon, the buttons in the given order.
    QMessageBox box(QMessageBox::Question, qs(title), qs(message), QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    std::vector<std::pair<QAbstractButton*, const std::string*>> buttons;
    for (const std::string* b : {&button1, &button2}) {
        QPushButton* button = box.addButton(qs(*b), QMessageBox::ActionRole);
        buttons.emplace_back(button, b);
        if (*b == default_button) box.setDefaultButton(button);
    }
    // closing the dialog answers nothing: it "presses" a button nobody sees
    QPushButton* closed = box.addButton(QMessageBox::Cancel);
    closed->hide();
    box.setEscapeButton(closed);
    box.exec();
    for (const auto& [button, text] : buttons)
        if (box.clickedButton() == button) return *text;
    return {};
}

namespace {

QMessageBox* message_box(QMessageBox::Icon icon, const std::string& message,
                         const std::string& title, Qt::WindowModality modality) {
    auto* box = new QMessageBox(icon, qs(title), qs(message), QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(modality);
    box->show();
    return box;
}
void message_box(QMessageBox::Icon icon, const std::string& message, const std::string& title) {
    message_box(icon, message, title, Qt::NonModal);
}

// The one callback error dialog on screen, if any.
QPointer<QMessageBox> g_callback_error;

}  // namespace

void QtDialogs::callback_error(const std::string& message) {
    // Modal, so that no other control starts a callback while it is open; shown without
    // waiting, so that the event loop goes on as after any callback. A second error while it
    // is open (a timer, a queued callback) reaches only the console: never a storm of dialogs.
    if (g_callback_error) return;
    g_callback_error =
        message_box(QMessageBox::Critical, message, kErrorTitle, Qt::ApplicationModal);
}

QWidget* QtDialogs::open_callback_error() const {
    return g_callback_error.data();
}

void QtDialogs::error(const std::string& message, const std::string& title) {
    message_box(QMessageBox::Critical, message, title);
}

void QtDialogs::warning(const std::string& message, const std::string& title) {
    message_box(QMessageBox::Warning, message, title);
}

double QtDialogs::progress_open(double fraction, const std::string& message,
                                const std::string& name) {
    double h = next_progress_++;
    auto* w = new ProgressWindow(fraction, message, name);
    progress_->emplace(h, w);
    // The window may be deleted after this object is gone (closed by the user, or the deferred
    // delete of progress_close), so the handler holds the table weakly, never this object.
    QObject::connect(w, &QObject::destroyed, [open = std::weak_ptr(progress_), h] {
        if (auto table = open.lock()) table->erase(h);
    });
    return h;
}

void QtDialogs::progress_update(double handle, double fraction, const std::string& message) {
    auto it = progress_->find(handle);
    if (it == progress_->end()) return;  // closed by the user: the work goes on without it
    auto* w = static_cast<ProgressWindow*>(it->second);
    w->set(fraction, message);
    // painted now, without serving events: no other callback may run in between
    w->repaint();
}

void QtDialogs::progress_close(double handle) {
    auto it = progress_->find(handle);
    if (it == progress_->end()) return;
    QWidget* w = it->second;
    progress_->erase(it);
    w->hide();
    w->deleteLater();
}

}  // namespace rt::ui
