// Leaving at once with exit code 1 when the X server goes away, rather than hanging in Xlib's own exit.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstring>

#include "os/display_lost.h"

namespace os {
namespace {

// Xlib's own handler calls exit(), whose static destructors then talk to the
// server that is gone and wait for it for ever. Nothing can be shown any
// more: leave at once.
int DisplayLost(::Display*) {
    static const char text[] = "tovan: the connection to the display was lost\n";
    ssize_t ignored = write(STDERR_FILENO, text, sizeof text - 1);
    (void)ignored;
    _exit(1);
}

}  // namespace

void LeaveWhenTheDisplayIsLost() { XSetIOErrorHandler(DisplayLost); }

}  // namespace os
