/*
 * Writes the settings file before composing the program, then sets the window pointer and starts
 * the shell.
 */
#include "support/realprogram.h"

#include "app/program.h"

RealProgram::RealProgram(const QString &quake2Dir, const QString &q3testDir)
{
    files.writeSettings("[settings]\r\nname=p\r\ntimes=1\r\n[dir]\r\nq2=" + quake2Dir.toUtf8() + "\r\nq3="
                        + q3testDir.toUtf8() + "\r\n");
    shell = composeProgram(desktop, probe, files.paths());
    main = &shell->window;
    shell->start();
}
