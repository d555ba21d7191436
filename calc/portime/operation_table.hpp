#pragma once
// The port calculator's operation table: every operation a callback string can reach by name,
// with its declared numbers of inputs and outputs. The first entry is the start operation.
#include "runtime/script/operations.hpp"

namespace portime {

const rt::script::OperationTable& operation_table();

}  // namespace portime
