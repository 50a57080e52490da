#pragma once

// Builds the application (locale, translations, fonts, icon, home folder),
// handles the command line and runs the session.
namespace LumoraApp {
int Run(int argc, char *argv[]);
}
