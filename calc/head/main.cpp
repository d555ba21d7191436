// The head calculator: computes the combustion chamber of a cylinder head for three shape
// pairs of piston crown and squish band, draws its section and writes it to a print file.
#include "calc/head/operations.hpp"
#include "runtime/ui/event_loop.hpp"

int main(int argc, char** argv) {
    const rt::script::OperationTable table = head::head_table();
    return rt::ui::run(table, argc, argv);
}
