// Drawing: a full redraw of the largest time plot (65,536 points, two traces) and of the
// three-panel excitation response on a 1200 x 800 picture, beside a bare QPainter polyline of the
// same points; the cursor moving over the largest plot.
#ifdef QUELLON_WITH_QT

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <memory>

#include "model/session.h"
#include "plot/plot_graph.h"
#include "surfaces/painter_surface.h"

namespace quellon {
namespace {

void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quellon_bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // lives for the whole run
}

constexpr int kPoints = 65536;
const QSize kPicture(1200, 800);

// A session holding a 65,536-point time record: a ringing echo with noise, in-phase and
// quadrature, so that both traces have detail in every pixel column.
struct LargestPlot {
    ScriptedHost host;
    std::unique_ptr<Session> s = std::make_unique<Session>(host);

    explicit LargestPlot(int plotNo) {
        Design& d = s->design;
        d.NumTimePoints = kPoints;
        d.NumFreqPoints = 16000;
        d.FreqLow = 0;
        d.FreqHigh = 20e6;
        d.FreqUnitScale = 1e6f;
        d.FreqUnitName = "MHz";
        d.ExciteType = 1;
        d.GenFreq = 5e6f;
        s->sig.SampleFreq = 40e6;
        PlotState& p = s->plot;
        p.PlotNo = static_cast<int16_t>(plotNo);
        p.PlotTypeList = {"Waveform", "Envelope", "Log Envelope", "Re & Im Waveform"};
        p.PlotTypeListIndex = 3;  // Re & Im: two traces
        p.SecondTrace = kTrue;
        p.HasSpectrum = kFalse;
        p.AmplAuto = kTrue;
        p.LogRange = 60;
        p.PlotTitle = "Pulse-Echo (Two-way) Impulse Response - V(Rx)/V(Tx)";
        p.CursorBlank = std::string(102, ' ');
        p.PlotFirst = 0;
        p.PlotLast = kPoints - 1;
        p.TimeUnitName = "usec";
        p.TimeUnitScale = 1e-6;
        p.TStartText = "0.0";
        p.TStopText = "1638.375";
        uint32_t noise = 12345;
        for (int i = 0; i < kPoints; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const double n = ((noise >> 8) / 16777216.0 - 0.5) * 0.01;
            const double t = i / 40e6;
            const double env = std::exp(-std::pow((t - 200e-6) / 20e-6, 2)) +
                               0.3 * std::exp(-std::pow((t - 900e-6) / 40e-6, 2));
            const double ph = 2 * M_PI * 5e6 * t;
            p.PlotData[i] = p.ImpulseData[i] = {env * std::cos(ph) + n, env * std::sin(ph) - n};
            p.ExciteData[i] = {t < 1e-6 ? std::sin(ph) : 0.0, 0};
        }
    }
};

void Redraw(benchmark::State& state, int plotNo, bool decimate) {
    EnsureGuiApplication();
    LargestPlot plot(plotNo);
    PainterSurface surface(SurfaceKind::Picture, kPicture);
    surface.SetDecimation(decimate);
    for (auto _ : state) {
        if (!PlotGraphOn(*plot.s, surface)) state.SkipWithError("drawing failed");
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
    if (!plot.host.boxes.empty()) state.SkipWithError(plot.host.boxes[0].text.c_str());
}

void BM_RedrawLargestTimePlot(benchmark::State& state) { Redraw(state, 33, true); }
BENCHMARK(BM_RedrawLargestTimePlot)->Unit(benchmark::kMillisecond);

void BM_RedrawLargestTimePlotEverySegment(benchmark::State& state) { Redraw(state, 33, false); }
BENCHMARK(BM_RedrawLargestTimePlotEverySegment)->Unit(benchmark::kMillisecond);

void BM_RedrawExcitationResponse(benchmark::State& state) { Redraw(state, 34, true); }
BENCHMARK(BM_RedrawExcitationResponse)->Unit(benchmark::kMillisecond);

// The same two traces of 65,536 points as one bare QPainter polyline each, already in pixel
// coordinates, on the same picture: what drawing every segment through QPainter costs.
void BM_BareQPainterPolyline(benchmark::State& state) {
    EnsureGuiApplication();
    LargestPlot plot(33);
    QImage image(kPicture, QImage::Format_RGB32);
    QPolygonF traces[2];
    for (int m = 0; m < 2; ++m) {
        traces[m].reserve(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            const Cpx& c = plot.s->plot.PlotData[i];
            const double y = m == 0 ? c.re : c.im;
            traces[m].append(QPointF(171.4 + 857.1 * i / (kPoints - 1), 430 - 300 * y));
        }
    }
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 0));
        p.drawPolyline(traces[0]);
        p.setPen(QPen(Qt::blue, 0));
        p.drawPolyline(traces[1]);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_BareQPainterPolyline)->Unit(benchmark::kMillisecond);

// One step of the cursor over the largest plot: the old XOR line off, the new one on, the readout.
void BM_CursorMove(benchmark::State& state) {
    EnsureGuiApplication();
    LargestPlot plot(33);
    PainterSurface surface(SurfaceKind::Picture, kPicture);
    if (!PlotGraphOn(*plot.s, surface)) state.SkipWithError("drawing failed");
    CursorShow(*plot.s, surface, 1000);
    int32_t index = 1000;
    for (auto _ : state) {
        index = index == 1000 ? 30000 : 1000;
        CursorMove(*plot.s, surface, index);
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
}
BENCHMARK(BM_CursorMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quellon

#endif  // QUELLON_WITH_QT
