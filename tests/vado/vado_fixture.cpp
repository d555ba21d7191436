#include "vado_fixture.hpp"

#include <QCoreApplication>

namespace vado_test {

void serve_events() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace vado_test
