#pragma once
// The program's entry and the session-end signals.
class TForm1;

int ProgramMain(int argc, char** argv);
// SIGTERM, and SIGINT and SIGHUP unless the program was started with them ignored, run the
// window's session end on the window thread.
void InstallSessionEndSignals(TForm1& form);
void RemoveSessionEndSignals();
