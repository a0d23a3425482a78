// quellon-cli: the headless front end. Each subcommand lives in its own file.
#include <cstring>
#include <iostream>
#include <string>

#include "app/cli_common.h"

namespace quellon::cli {
// Each subcommand entry point receives the whole argv with the subcommand name still at index 1.
// Convert, calc, fit, graph-data and inputs start parsing at index 2.
int CmdConvert(int argc, char** argv);
int CmdCalc(int argc, char** argv);
int CmdGraphData(int argc, char** argv);
int CmdStats(int argc, char** argv);
int CmdRender(int argc, char** argv);
int CmdNetwork(int argc, char** argv);
int CmdMatch(int argc, char** argv);
int CmdMaterials(int argc, char** argv);
int CmdInputs(int argc, char** argv);
int CmdReport(int argc, char** argv);
int CmdSweep(int argc, char** argv);
int CmdOptimize(int argc, char** argv);
int CmdFit(int argc, char** argv);
}  // namespace quellon::cli

namespace {

// The help text is printed verbatim on stdout. The options it lists per command must match those
// passed to Parse, since Parse refuses any other option with exit 2. For example, graph-data
// accepts only --plot, --form, --settings, -o, --clipboard and --yes. The exit statuses it states
// are kExitOk, kExitFailed and kExitUsage.
const char* kHelp = R"(Usage: quellon-cli COMMAND [ARGS]

Headless front end of Quellon, the piezoelectric transducer design program. Every question the
desktop program would ask is printed to stderr with its title and answered with its default button,
unless --yes answers Yes/OK.

Commands:
  convert IN OUT [--yes]
      Read the design file IN (format 3 or 4) as File Open does and write it to OUT as Save As
      does (format 4). An existing OUT is replaced only with --yes.
  calc IN OUT [--yes]
      Read the design IN, calculate its responses from its inputs and write it to OUT.
  calc --samples DIR [--yes]
      Build the bundled sample designs, calculate them and write them into the folder DIR.
  graph-data DESIGN --plot N [--form E] [--settings FILE] [--clipboard] [-o OUT] [--yes]
      Open DESIGN, show plot N in display form E (an index of the plot-type list; default: the
      form remembered in the settings) and write the graph data file to OUT, or with --clipboard
      print the text Copy Graph Data would put on the clipboard.
  stats DESIGN --plot N [--form E] [--settings FILE] [--yes]
      Print the Copy Statistics text of plot N.
  render DESIGN --plot N [--form E] [--settings FILE] [--cursor INDEX] -o OUT [--size WxH] [--yes]
      Draw the plot as the main window shows it into OUT (.png, .pdf or .svg; default 1200x800).
  inputs DESIGN [--detail full|partial] [--plot N] [--settings FILE] [--yes]
      Print the text Copy Input Data puts on the clipboard: every input of the design, tab
      separated, CR LF line ends (full detail; --detail partial leaves out the material-property
      rows of the piezoelectric table, as the input list window's Partial does). The excitation
      waveform is listed when plot N (default: the plot remembered in the settings) is an
      excitation response.
  report DESIGN [--plot N] [--form E] [--detail full|partial] [--settings FILE] -o OUT.pdf [--yes]
      Write the design report as Print Report prints it (A4): plot N in form E with its
      statistics, the page header on every page and the input report from mid-page on, at the
      details level of the settings unless --detail says otherwise. An existing OUT is replaced
      only with --yes.
  network DESIGN [--yes]
      Print the design's electrical matching network as the network editor lists it, one entry
      per line (the last line is the editor's closing entry).
  match DESIGN [--at FREQ] [-o OUT [--pick N]] [--yes]
      Suggest two-element L-networks (series and shunt L or C, in both orders) that match the
      electrical input impedance at FREQ (default: the design centre frequency; Hz, or with a unit
      such as 5MHz) to the transmitter impedance, each with its -6 dB two-way bandwidth and peak
      insertion loss. With -o, insert suggestion N (default: the one with the highest two-way
      peak) before the network's first element, calculate the responses and write the design to OUT.
  fit DESIGN MEASURED --params LIST [--band LOW:HIGH] [--layer N] [-o OUT] [--yes]
      Fit constants of piezoelectric layer N (default 1) to the measured electrical impedance in
      MEASURED (Touchstone .s1p/.z1p/.y1p or CSV) over the band (default: every measured point;
      Hz, or with a unit such as 1MHz:3MHz) and print start, fitted value and standard error of
      each. LIST is a comma list of kt, eps, tande, tandm, vel, thick, rlead, llead. With -o,
      write the fitted design (a fitted lead becomes a series R and L before the network's first
      row) with its responses calculated. A fit that does not converge writes nothing.
  materials list [--db piezo|acoustic] [--file DB]
      List the tables of the materials databases: database, table and row count, tab separated.
  materials show TABLE [--db piezo|acoustic] [--file DB]
      Print the table as CSV with a header row of its column names.
  materials export TABLE FILE.csv [--db piezo|acoustic] [--file DB] [--yes]
      Write the table to FILE.csv as show prints it; an existing file is replaced only with --yes.
  materials import TABLE FILE.csv [--db piezo|acoustic] [--file DB]
      Append the rows of FILE.csv to the table. The header row must name the table's columns in
      order; every row is checked (column count, a name, numbers where numbers are due) and the
      rows are imported all together or, when any row has a problem, not at all.
      The databases are the program's (made from their seeds when missing); --db picks one and
      --file DB, with --db, names another database file.
  sweep SWEEP.json -o RESULTS.csv [--threads N] [--shard I/N] [--quiet]
      Calculate every design of the sweep file (docs/sweeps.md) on every core and write one CSV
      row per design, in a fixed order. Rerun with the same output to resume an interrupted sweep.
      --shard I/N calculates only the I-th of N interleaved shares.
  sweep SWEEP.json -o RESULTS.csv --slurm N [--partition P] [--time T] [--cpus-per-task C]
        [--then-merge]
      Write a Slurm job array of N tasks (task I calculates shard I), submit it with sbatch and
      print its job id and the merge command; --then-merge also submits the merge as a job that
      runs after the array succeeded.
  sweep merge SWEEP.json -o RESULTS.csv SHARD.csv...
      Join shard files into the file a single run writes; a missing or incomplete shard is refused.
  optimize SWEEP.json [-o DESIGN] [--evaluations N] [--yes]
      Maximise or minimise the sweep file's figure over the ranges of its inputs, subject to its
      bounds (a global search, then a local one), print the best design's inputs and figures and
      write it to DESIGN (or the file's design_output). Exit status 1 when no design met the bounds.

Settings are read from FILE (else the bundled defaults) and never written by the command line.

Exit status: 0 success, 1 the work failed (the error message is on stderr), 2 usage error.
)";

}  // namespace

// Dispatch is by exact, case-sensitive comparison of the first argument. Each subcommand's return
// value becomes the process exit status unchanged.
int main(int argc, char** argv) {
    using namespace quellon::cli;
    // With no command at all, the usage message is printed on stderr and the exit status is 2.
    if (argc < 2) return UsageError("missing command");
    std::string cmd = argv[1];
    // Help is recognised only as the first argument. For example, "quellon-cli calc --help"
    // reaches Parse, which refuses --help as an unknown option.
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::cout << kHelp;
        return kExitOk;
    }
    // The tests are independent, so their order matters only for readability. Adding a subcommand
    // needs a declaration above, a branch here and a help entry.
    if (cmd == "convert") return CmdConvert(argc, argv);
    if (cmd == "calc") return CmdCalc(argc, argv);
    if (cmd == "graph-data") return CmdGraphData(argc, argv);
    if (cmd == "stats") return CmdStats(argc, argv);
    if (cmd == "render") return CmdRender(argc, argv);
    if (cmd == "network") return CmdNetwork(argc, argv);
    if (cmd == "match") return CmdMatch(argc, argv);
    if (cmd == "materials") return CmdMaterials(argc, argv);
    if (cmd == "inputs") return CmdInputs(argc, argv);
    if (cmd == "report") return CmdReport(argc, argv);
    if (cmd == "sweep") return CmdSweep(argc, argv);
    if (cmd == "optimize") return CmdOptimize(argc, argv);
    if (cmd == "fit") return CmdFit(argc, argv);
    // Anything else, including an option such as "--yes" given before any command, is reported as
    // an unknown command with exit 2.
    return UsageError("unknown command '" + cmd + "'");
}
