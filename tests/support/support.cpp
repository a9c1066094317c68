// Keeps TestSupport a real library while its first helpers are header-only.
