#pragma once
// The dyno program's operation table: every operation a callback string can reach by name,
// with its declared numbers of inputs and outputs. The first entry is the start operation.
#include "runtime/script/operations.hpp"

namespace vado {

const rt::script::OperationTable& operation_table();

}  // namespace vado
