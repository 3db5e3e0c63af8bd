// Start-up on a display that cannot be opened.
#pragma once

namespace Window {

// Call before the application object is built. While it connects to the
// display, Qt's platform messages are held back; if it cannot connect, the
// program says so in one line on stderr and exits with status 1, instead of
// Qt's page of diagnostics and an abort. Once the application object exists,
// the held messages go out as usual and the previous message handler is back.
void ReportAnUnopenableDisplay();

} // namespace Window
