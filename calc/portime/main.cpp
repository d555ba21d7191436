// `portime`: the exhaust port time-area calculator.
#include "calc/portime/operation_table.hpp"
#include "runtime/ui/program.hpp"

int main(int argc, char** argv) {
    return rt::ui::run(portime::operation_table(), argc, argv);
}
