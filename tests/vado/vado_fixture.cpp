#include "vado_fixture.hpp"

#include <QCoreApplication>
#include <QTimer>

namespace vado_test {

void serve_events() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void ScriptedUser::start(std::vector<Step> steps) {
    script_ = std::make_shared<Script>();
    script_->steps = std::move(steps);
    schedule(script_);
}

void ScriptedUser::schedule(const std::shared_ptr<Script>& script) {
    QTimer::singleShot(5, [weak = std::weak_ptr<Script>(script)] {
        const std::shared_ptr<Script> s = weak.lock();
        if (!s || s->next >= s->steps.size()) return;
        const Step& step = s->steps[s->next];
        if (!step.ready()) {
            schedule(s);  // not there yet: look again shortly
            return;
        }
        serve_events();
        ++s->next;
        step.act();
        // Looked for from now on: what the act started (a click, served later) may open the
        // window the next step acts in.
        schedule(s);
    });
}

}  // namespace vado_test
