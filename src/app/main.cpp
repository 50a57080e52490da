/*
 * Hands the whole run to LumoraApp::Run and returns its exit code.
 */
#include "LumoraApp.h"

int main(int argc, char *argv[])
{
    return LumoraApp::Run(argc, argv);
}
