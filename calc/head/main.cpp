// The head calculator: computes the combustion chamber of a cylinder head for three shape
// pairs of piston crown and squish band, draws its section and writes it to a print file.
#include "calc/head/operation_table.hpp"
#include "runtime/ui/program.hpp"

int main(int argc, char** argv) {
    return rt::ui::run(head::operation_table(), argc, argv);
}
