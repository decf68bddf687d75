#pragma once

namespace quellor {

// Makes SIGTERM (the session ending at logout, systemd stopping the service), SIGINT and SIGHUP
// end every event loop of the program, the modal loops of open windows included, so that it ends
// as if its windows had closed: a ringing alarm stops vibrating, puts a forced volume and the
// device's power settings back, and the alarm's bookkeeping is done. Call once the application
// object exists; a second call does nothing.
void QuitOnTerminationSignals();

} // namespace quellor
