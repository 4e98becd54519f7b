#pragma once
// Where an application of the service type ("Application Type=service")
// takes its own way: installing or removing itself, or running as the
// service when the service manager started the process.
class Launcher;

// False when none of these applies (no service type, or a process that the
// service manager did not start): the launcher then starts as any other.
// Otherwise result is the process's exit code.
bool runAsService(Launcher& launcher, int& result);
