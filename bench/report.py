"""Prints the benchmarks' JSON results as one Markdown table with the goals."""
import json
import platform
import sys


def load(paths):
    runs = {}
    context = None
    for path in paths:
        with open(path) as file:
            data = json.load(file)
        context = context or data["context"]
        for run in data["benchmarks"]:
            runs[run["name"].split("/iterations")[0]] = run
    return runs, context


def ms(run):
    factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
    return run["real_time"] * factor


def main(paths):
    runs, context = load(paths)
    rows = []

    def row(measure, vexto, reference="", result=""):
        rows.append((measure, vexto, reference, result))

    for count in (1000, 10000, 100000):
        row(f"write a list of {count:,} servers", f"{ms(runs[f'BM_WriteList/{count}']):.1f} ms")
    for count in (1000, 10000, 100000):
        opened = ms(runs[f"BM_OpenListIntoTheView/{count}"])
        plain = ms(runs[f"BM_PlainLineLoop/{count}"])
        goal = " (goal: at most 1.3)"
        row(f"open a list of {count:,} servers into the list view", f"{opened:.1f} ms",
            f"plain line loop {plain:.1f} ms", f"{opened / plain:.2f} times{goal}")
    growth = ms(runs["BM_OpenListIntoTheView/100000"]) / ms(runs["BM_OpenListIntoTheView/1000"])
    row("open: 100,000 servers against 1,000", "", "", f"{growth:.0f} times (goal: at most 120)")

    loopback = runs["BM_EchoLoopback"]
    row("one echo on loopback, waited for", f"{ms(loopback) * 1000:.0f} µs",
        f"ping's round trip {loopback.get('iputils_rtt_ms', float('nan')):.3f} ms")
    for delay in (0, 5, 50, 150):
        run = runs[f"BM_PingInjectedDelay/{delay}"]
        row(f"measured time, responder delay {delay} ms", f"{run['vexto_ms']:.1f} ms",
            f"ping {run.get('iputils_ms', float('nan')):.3f} ms",
            f"{run.get('difference_ms', float('nan')):+.2f} ms (goal: within 1 ms)")
    row("silent host: longest wait", f"{runs['BM_SilentHostTimeOut']['longest_wait_ms']:.1f} ms", "",
        "goal: at most 205 ms")

    thousand = runs["BM_PingAllThousandServers"]
    row("ping all, 1,000 servers (a third silent, the rest after 5, 50 or 150 ms)",
        f"{thousand['wall_ms']:.0f} ms",
        f"one after the other (estimated from 100) {thousand['sequential_estimate_ms'] / 1000:.1f} s",
        "goal: at most 1,000 ms")
    row("ping all: longest the window waited for its events", f"{thousand['longest_stall_ms']:.0f} ms", "",
        "goal: at most 20 ms")
    row("ping all: measured times against one echo after the other", "", "",
        f"at most {thousand['worst_against_sequential_ms']:.2f} ms apart (goal: within 1 ms)")
    row("ping all: measured times against ping's", "", "",
        f"at most {thousand.get('worst_against_iputils_ms', float('nan')):.2f} ms apart (goal: within 1 ms)")
    together = runs["BM_SixtyFourAnsweringAfter50ms"]
    row("64 servers at once, each answering after 50 ms", "", "",
        f"at most {together['worst_difference_ms']:.0f} ms from 50 (goal: within 1 ms)")

    names = runs.get("BM_PingAllByNameAgainstDotted")
    if names:
        row("ping all, 1,000 servers by host name (a third silent, the rest after 20 ms)",
            f"{names['named_wall_ms']:.0f} ms", f"the same by dotted address {names['dotted_wall_ms']:.0f} ms",
            f"{names['named_against_dotted']:.2f} times (goal: at most 1.5); longest stall "
            f"{names['longest_stall_ms']:.0f} ms (goal: at most 20)")

    for count in (1000, 10000, 100000):
        ours = runs.get(f"BM_PingAllSizes/{count}")
        fping = runs.get(f"BM_FpingSizes/{count}")
        if not ours:
            continue
        goal = "at most 4,000 ms" if count == 100000 else "at most 1.15 times fping"
        reference = f"fping {ms(fping):.0f} ms" if fping and "error_occurred" not in fping else "no fping"
        against = f"{ms(ours) / ms(fping):.2f} times" if fping and "error_occurred" not in fping else ""
        row(f"ping all, {count:,} game servers (a third down, the rest answering echo and status after 20 ms), "
            "Ctrl+A in the window",
            f"{ms(ours):.0f} ms, the window's thread busy {ours['window_cpu_ms']:.0f} ms",
            f"{reference}; the limit {ours['limit_ms']:.0f} ms", f"{against} (goal: {goal})")
        row(f"ping all, {count:,} servers: longest stall, peak memory over the idle program",
            f"{ours['longest_stall_ms']:.0f} ms, {ours['peak_over_idle_mib']:.1f} MiB", "",
            "goal: at most 20 ms" + (", at most 20 MiB" if count == 100000 else ""))
        row(f"ping all, {count:,} servers: how late the responders answered",
            f"echo {ours['responder_late_ms']:.1f} ms, status {ours['game_late_ms']:.1f} ms behind vexto",
            f"{fping['responder_late_ms']:.1f} ms behind fping" if fping and "error_occurred" not in fping else "")

    vexto_query = runs.get("BM_QueryThousandServers")
    if vexto_query:
        for together, name in ((0, "as it comes"), (500, "-maxsim 500")):
            qstat = runs.get(f"BM_QstatThousandServers/{together}")
            if qstat and "error_occurred" not in qstat:
                row(f"status query of 1,000 servers (a third silent, the rest after 5 to 150 ms)",
                    f"{ms(vexto_query):.0f} ms, {vexto_query['answered']:.0f} answered",
                    f"qstat {name} {ms(qstat):.0f} ms, {qstat['answered']:.0f} answered",
                    f"{ms(vexto_query) / ms(qstat):.2f} times (goal: at most 1, and 1,500 ms)")

    vexto_find = runs.get("BM_FindThousandServers")
    if vexto_find:
        for together, name in ((0, "as it comes"), (500, "-maxsim 500")):
            qstat = runs.get(f"BM_QstatMaster/{together}")
            if qstat and "error_occurred" not in qstat:
                row("find servers: a master listing 1,000 (a third silent, the rest after 5 to 150 ms), to a full table",
                    f"{ms(vexto_find):.0f} ms, {vexto_find['answered']:.0f} answered",
                    f"quakestat -q3m {name} {ms(qstat):.0f} ms, {qstat['answered']:.0f} answered",
                    f"{ms(vexto_find) / ms(qstat):.3f} times (goal: at most 1, and 2,500 ms)")

    every = runs.get("BM_FindAllMasters")
    if every and vexto_find:
        row("find servers: all masters, three listing 1,000 each (the same 500 and 500 of their own), to a full table",
            f"{ms(every):.0f} ms, {every['answered']:.0f} answered",
            f"one master of 1,000 {ms(vexto_find):.0f} ms, {vexto_find['answered']:.0f} answered",
            f"{ms(every) / ms(vexto_find):.2f} times (goal: at most 1.3)")
        qstat = runs.get("BM_QstatThreeMasters/0")
        if qstat and "error_occurred" not in qstat:
            row("find servers: all masters, three listing 1,000 each (the same 500 and 500 of their own), to a full table",
                f"{ms(every):.0f} ms, {every['answered']:.0f} answered",
                f"quakestat -q3m of the three {ms(qstat):.0f} ms, {qstat['answered']:.0f} answered",
                f"{ms(every) / ms(qstat):.3f} times")

    hostile = runs.get("BM_FindHostileServers")
    if hostile:
        row("find servers: 1,000 listed, each answering with 64 KB of \"<\" as its players' names",
            f"{ms(hostile):.0f} ms, {hostile['answered']:.0f} answered",
            f"{hostile['kept_kib_per_row']:.1f} KiB kept a row",
            f"longest stall {hostile['longest_stall_ms']:.0f} ms (goal: at most 50 ms)")

    idle = runs.get("BM_IdleWithFindServersOpen/60")
    if idle:
        row("idle: find servers open on 1,000 rows, 60 s after the search "
            f"({'xcb' if idle['platform'] else 'offscreen'})",
            f"{idle['wake_ups']:.0f} wake-ups, {idle['cpu_ms_per_min']:.1f} ms CPU a minute", "",
            "goal: no wake-up")

    for count in (1000, 100000):
        round_ = runs.get(f"BM_HistoryRound/{count}")
        if round_:
            window = round_["heard_us_per_server"] * count / 1000 + round_["hand_over_ms"]
            row(f"history: a round of {count:,} servers kept (one transaction, on its own thread)",
                f"{ms(round_) - window:.0f} ms", f"Python's sqlite3, the same rows {round_['python_sqlite3_ms']:.0f} ms",
                f"the window's part: {round_['heard_us_per_server']:.1f} µs an answer, "
                f"{round_['hand_over_ms']:.1f} ms to hand the round over (goal: within 5 ms)")

    minimal = runs["BM_StartupMinimalQt"]
    with_text = runs["BM_StartupMinimalQtWithText"]
    empty = runs["BM_StartupVexto/0"]
    full = runs["BM_StartupVexto/100000"]
    with_exit = runs["BM_StartupAndExitVexto/0"]
    full_exit = runs.get("BM_StartupAndExitVexto/100000")
    row("start-up to the main window shown", f"{ms(empty):.1f} ms", f"minimal Qt window {ms(minimal):.1f} ms",
        f"{ms(empty) / ms(minimal):.2f} times")
    row("start-up to the main window shown", f"{ms(empty):.1f} ms",
        f"minimal Qt window with a line of text {ms(with_text):.1f} ms",
        f"{ms(empty) / ms(with_text):.2f} times (goal: at most 1.1)")
    for kind, name in ((0, "xcb under Xvfb"), (1, "offscreen")):
        pairs = runs.get(f"BM_StartupPairs/{kind}")
        if pairs and "error_occurred" not in pairs:
            row(f"start-up, empty list, 15 pairs on {name} (medians)", f"{pairs['vexto_median_ms']:.1f} ms",
                f"minimal window with a line of text {pairs['minimal_text_median_ms']:.1f} ms",
                f"{pairs['ratio']:.2f} times (goal: at most 1.1); peak memory {pairs['peak_ratio']:.2f} times "
                f"(goal: at most 1.2)")
            if "window_alone_median_ms" in pairs:
                row(f"start-up, empty list, on {name}, against vexto's window alone (same runs)",
                    f"{pairs['vexto_median_ms']:.1f} ms",
                    f"the window's controls, menus and icon without the program {pairs['window_alone_median_ms']:.1f} ms",
                    f"{pairs['ratio_to_window_alone']:.2f} times; the window alone "
                    f"{pairs['window_alone_median_ms'] / pairs['minimal_text_median_ms']:.2f} times the minimal one")
    row("start-up with 100,000 servers auto-loaded", f"{ms(full):.1f} ms", f"empty list {ms(empty):.1f} ms",
        f"{ms(full) / ms(empty):.2f} times (goal: at most 150 ms)")
    row("start-up and exit (settings written, no list)", f"{ms(with_exit):.1f} ms",
        f"minimal Qt window {ms(minimal):.1f} ms", f"{ms(with_exit) / ms(minimal):.2f} times; "
        f"the exit alone {ms(with_exit) - ms(empty):.1f} ms")
    if full_exit:
        row("start-up and exit with 100,000 servers saved", f"{ms(full_exit):.1f} ms", "",
            f"the exit alone {ms(full_exit) - ms(full):.1f} ms (goal: at most 150 ms)")
    row("peak memory, empty list", f"{empty['peak_rss_kb'] / 1024:.1f} MiB",
        f"minimal Qt window with a line of text {with_text['peak_rss_kb'] / 1024:.1f} MiB",
        f"{empty['peak_rss_kb'] / with_text['peak_rss_kb']:.2f} times (goal: at most 1.2)")
    row("peak memory, 100,000 servers", f"{full['peak_rss_kb'] / 1024:.1f} MiB")

    print(f"Machine: {context.get('num_cpus')} CPUs at {context.get('mhz_per_cpu')} MHz, "
          f"Linux {platform.release()}, {context.get('date', '')}")
    print()
    print("| measure | vexto | reference | result |")
    print("|---|---|---|---|")
    for measure, vexto, reference, result in rows:
        print(f"| {measure} | {vexto} | {reference} | {result} |")


if __name__ == "__main__":
    main(sys.argv[1:])
