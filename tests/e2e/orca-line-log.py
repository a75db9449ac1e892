# Runs Orca (/usr/bin/orca) with the arguments given, its debug file written
# a line at a time: Orca opens it block-buffered, and a test that reads what
# Orca said after each key would otherwise read it kilobytes late.
import builtins
import runpy
import sys

debug_file = sys.argv[sys.argv.index("--debug-file") + 1]
opened = builtins.open


def line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == debug_file and "w" in mode:
        buffering = 1
    return opened(file, mode, buffering, *args, **kwargs)


builtins.open = line_buffered
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
