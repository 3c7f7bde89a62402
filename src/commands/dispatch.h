// Dispatch: finds the command a request names, converts its arguments and runs its
// handler, giving the response the handler built.
#pragma once

#include <string>
#include <vector>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::commands {

// The command a request names and the parameter text the command works on.
struct CommandCall {
  std::string name;    // decoded; empty when the request names none
  std::string params;  // the parameter text without the command's item, undecoded
};

// The command is the first "&"-separated item of the query string, or the value of a
// "MfcISAPICommand" item (which then leaves the parameters). A POST with a form body
// takes its parameters from the body; its command comes from the query string, else
// from "MfcISAPICommand" in the body. A first item holding "=" is a parameter.
CommandCall SplitCommand(const frame::Request& request);

// Runs the named command (Default when none is named). An unknown command, a missing
// required argument or a malformed int answers 400 with a short page naming it. A
// handler's exception answers 500.
frame::Response Dispatch(frame::SearchExtension& ext, const frame::Request& request);

struct Command;
// As above, over the commands of `table`.
frame::Response Dispatch(frame::SearchExtension& ext, const frame::Request& request, const std::vector<Command>& table);

}  // namespace lawsearch::commands
