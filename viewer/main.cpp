// Entry point: the runtime applies the settings, starts, and runs the main body.
#include "gfx.h"
#include "main_body.h"

int main(int, char** argv) {
    runtime_run(argv[0], project_settings, main_program);
}
