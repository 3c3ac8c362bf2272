#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace krn::cli {

// The sub-commands, one source file each (cmd_<name>.cpp). A new sub-command adds its file and one
// entry to the table in cli.cpp.

// krntools new --protocol apollo|hochiki|syssensor|nittan|vant -o FILE
int RunNew(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr);
// krntools check FILE
int RunCheck(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr);
// krntools import FILE.ZYL -o FILE.krn [--convert | --no-convert]
int RunImport(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr);

} // namespace krn::cli
