// quellon-cli render: the plot as the main window's picture shows it, into a PNG, PDF or SVG file.
#include <QCoreApplication>
#include <QGuiApplication>
#include <charconv>
#include <iostream>
#include <memory>
#include <optional>

#include "app/cli_common.h"
#include "app/cli_plot.h"
#include "model/file_utils.h"
#include "model/session.h"
#include "plot/plot_graph.h"
#include "surfaces/picture_files.h"
#include "util/error.h"

namespace quellon::cli {

namespace {

// Allowed pixel range for each side given to --size.
constexpr int kMinSide = 16, kMaxSide = 16384;

// "WxH" (or "WXH") with both sides within the limits.
std::optional<QSize> ParseSize(const std::string& text) {
    // The text is split at the first 'x' or 'X'. Both parts must parse completely: "1200x800"
    // passes, while "1200x800px", "x800" and "1200 x800" fail.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    int w = 0, h = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto r1 = std::from_chars(begin, begin + x, w);
    auto r2 = std::from_chars(begin + x + 1, end, h);
    if (r1.ec != std::errc() || r1.ptr != begin + x || r2.ec != std::errc() || r2.ptr != end)
        return std::nullopt;
    // The size must be within the limits in both directions.
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return std::nullopt;
    return QSize(w, h);
}

}  // namespace

int CmdRender(int argc, char** argv) {
    auto args =
        Parse(argc, argv, 2, {"--plot", "--form", "--settings", "--cursor", "-o", "--size"}, {"--yes"});
    if (!args) return kExitUsage;
    const auto out = args->Get("-o");
    if (!out || out->empty()) return UsageError("render needs -o OUT");
    const PictureFormat format = PictureFormatOf(*out);
    if (format == PictureFormat::Unknown) return UsageError("OUT must end in .png, .pdf or .svg: " + *out);
    // The picture size used when --size is absent.
    QSize size(1200, 800);
    if (auto text = args->Get("--size")) {
        auto parsed = ParseSize(*text);
        if (!parsed)
            return UsageError("--size needs WxH with sides from " + std::to_string(kMinSide) + " to " +
                              std::to_string(kMaxSide) + ", not '" + *text + "'");
        size = *parsed;
    }
    std::optional<long> cursor;
    if (args->Has("--cursor")) {
        cursor = IntValue(*args, "--cursor");
        if (!cursor) return kExitUsage;
    }

    // The GUI application must exist before the session draws anything.
    EnsureGuiApplication();
    ConsoleHost host(args->Has("--yes"));
    Session s(host);
    // The selection converts without a picture; the one drawing below goes into the file.
    if (const int rc = ShowPlotForCommand(s, *args, "render"); rc != kExitOk) return rc;
    const PlotState& p = s.plot;
    // --cursor must be a point index within the range the plot actually shows.
    if (cursor && (*cursor < p.PlotFirst || *cursor > p.PlotLast))
        return UsageError("--cursor " + std::to_string(*cursor) + " is outside the plotted points " +
                          std::to_string(p.PlotFirst) + " to " + std::to_string(p.PlotLast));

    // An existing OUT is replaced only when the host answers Yes. The default button is the second
    // one, No.
    if (FileExists(*out) &&
        host.MsgBox("Overwrite existing file?", kMbYesNo + kMbQuestion + kMbDefaultButton2, "Save Picture") !=
            Answer::Yes) {
        std::cerr << "quellon-cli: " << *out << " exists and was not overwritten (use --yes to replace it)\n";
        return kExitFailed;
    }

    std::string error;
    const bool written = WritePicture(
        *out, format, SurfaceKind::Picture, size, WindowPictureDpi(size),
        [&](Surface& surface) {
            // The picture surface is set only for this drawing and cleared afterwards, so the
            // session does not keep a pointer to a surface that ends with WritePicture.
            s.render.Picture = &surface;
            bool drawn = PlotGraphOn(s, surface);
            if (drawn && cursor) {
                // After the range check above, the index fits the plot's point numbers.
                const auto index = static_cast<int32_t>(*cursor);
                // The cursor is drawn with the errors trapped as the desktop's click handler would
                // trap them; a trapped error makes the whole write fail.
                drawn = Trapped(host, "Cursor1_Click", "frmPzMain", [&] { CursorShow(s, surface, index); });
            }
            s.render.Picture = nullptr;
            return drawn;
        },
        error);
    if (!written) {
        std::cerr << "quellon-cli: could not write " << *out << ": " << error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace quellon::cli
