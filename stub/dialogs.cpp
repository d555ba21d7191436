/*
 * Two implementations of the same two dialog calls. QtDialogs shows modal Qt message boxes.
 * ScriptedDialogs records every box it is asked to show and answers questions in order from a
 * queue that answer() fills.
 */
#include "stub/dialogs.hpp"

#include <QMessageBox>
#include <QString>
#include <stdexcept>

namespace stub {

bool QtDialogs::ask_ok_cancel(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok | QMessageBox::Cancel);
    // Only Ok gives true; Cancel, or closing the box, gives false.
    return box.exec() == QMessageBox::Ok;
}

void QtDialogs::show_error(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
}

void ScriptedDialogs::answer(bool ok, std::function<void()> before) {
    answers_.push_back({ok, std::move(before)});
}

bool ScriptedDialogs::ask_ok_cancel(const std::string& caption, const std::string& text) {
    shown_.push_back({"ok_cancel", caption, text});
    // A question with no queued answer throws rather than inventing one.
    if (answers_.empty())
        throw std::logic_error("no scripted answer for the box \"" + caption + "\": " + text);
    Answer next = std::move(answers_.front());
    answers_.pop_front();
    // before runs while the box is being answered, so it can change state as if the box were on
    // screen.
    if (next.before) next.before();
    return next.ok;
}

void ScriptedDialogs::show_error(const std::string& caption, const std::string& text) {
    // An error needs no answer, so it is only recorded.
    shown_.push_back({"error", caption, text});
}

}  // namespace stub
