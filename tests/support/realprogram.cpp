#include "support/realprogram.h"

#include "app/program.h"

RealProgram::RealProgram()
{
    files.writeSettings("[settings]\r\nname=p\r\ntimes=1\r\n[dir]\r\nq2=/q2\r\nq3=/q3\r\n");
    shell = composeProgram(desktop, probe, files.paths());
    main = &shell->window;
    shell->start();
}
