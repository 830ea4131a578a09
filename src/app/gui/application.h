#pragma once
// The program's entry: sets up Qt and the dialog service, reads the command
// line, creates the windows and runs until the main window closes.
#include <functional>

namespace customers {
class TFormKunde;
}
namespace mailing {
class TFormNewMail;
}

namespace app {

// The windows of a run, created once in their fixed order.
struct Windows {
    customers::TFormKunde& kunde;
    mailing::TFormNewMail& newMail;
};

// `started`, when given, is called once the main window is shown, before the
// event loop runs (code that drives the windows of a whole program run).
int runApplication(int argc, char** argv, const std::function<void(const Windows&)>& started = {});

} // namespace app
