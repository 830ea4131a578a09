/*
 * Defines the interfaces' virtual destructors out of line.
 */
#include "platform/print_canvas.h"

namespace platform {

PrintCanvas::~PrintCanvas() = default;
PrintTarget::~PrintTarget() = default;

} // namespace platform
